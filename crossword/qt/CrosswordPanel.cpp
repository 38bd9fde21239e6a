// The crossword panel of the main window: the live preview of the pattern and the search.
#include "app/Unit1.h"
#include "crossword/qt/WildMatch.h"
#include "dictionary/qt/WordListModel.h"
#include "platform/qt/DialogService.h"
#include "platform/qt/QtText.h"
#include "widgets/Controls.h"

#include <QLabel>
#include <QLineEdit>
#include <QListView>

namespace {

// Width of one preview cell; a 16-character pattern's 17 cells overrun the 247-pixel bar, and
// the blank last cell is cut off.
constexpr int kCellWidth = 15;

// The most words the result list takes from one crossword search.
constexpr std::int32_t kMaxListed = 32000;

} // namespace

// One cell per character as typed, then one blank cell; no cells for an empty pattern. The
// bar repaints once for the whole rebuild.
void TForm1::CrsWrdChange() {
    const QString s = CrsWrd->text();
    const auto n = static_cast<int>(s.size()); // the edit holds code page 1251 characters only
    cross->beginUpdate();
    cross->clearPanels();
    if (n > 0) {
        for (int i = 0; i <= n; ++i)
            cross->addPanel({i < n ? QString(s.at(i)) : QString(), kCellWidth});
    }
    cross->endUpdate();
    Lblnum->setText(QString::number(n));
}

// The search runs on the GUI thread without handling events, so the emptied list and the "0"
// count are painted explicitly before it starts. Words are listed upper-cased, in dictionary
// order, duplicates kept; more than kMaxListed of them are counted but not listed.
void TForm1::BtnCrossClick() {
    const std::string pattern = pelorin::toCp1251Lossless(CrsWrd->text());
    const std::int32_t lineCount = Dict.DictLineCount;
    clearResultList();

    // The upper-cased words of the list's index make every search after the first one fast;
    // the index lives until the list next changes (a game start reloads it).
    Dict.DictWords.index();
    pelorin::WordList found = pelorin::CrosswordSearch(Dict.DictWords, lineCount, pattern,
                                                       WildMatch->settings(), Letters);
    const std::int32_t count = found.highestIndex();

    if (count <= kMaxListed) {
        ProgressBar->setMax(count);
        for (std::int32_t i = 1; i <= count; ++i)
            ProgressBar->setPosition(i);
        // One step: the list view lays out and paints once.
        ListWordItems->setWords(std::move(found));
    } else {
        pelorin::dialogs().messageBox(
            this, QStringLiteral("Найдено слишком много слов, попробуйте сузить диапазон поиска"),
            QStringLiteral("Pelorin 4"), pelorin::DialogService::Icon::None,
            pelorin::DialogService::Buttons::Ok);
    }
    Status->setPanelText(1, QString::number(count));
    ProgressBar->setPosition(0);
    pelorin::dialogs().beep();
}
