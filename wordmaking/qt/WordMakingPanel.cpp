// The word-making panel of the main window: the search and its filters.
#include "app/Unit1.h"
#include "dictionary/qt/WordListModel.h"
#include "platform/qt/DialogService.h"
#include "platform/qt/QtText.h"
#include "widgets/Controls.h"

#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QRadioButton>

namespace {

pelorin::WordFilter selectedFilter(const TForm1 &form) {
    using pelorin::WordFilter;
    if (form.RadioAnagramm->isChecked())
        return WordFilter::Anagram;
    if (form.RadioNotLess->isChecked())
        return WordFilter::NotLess;
    if (form.RadioNotMore->isChecked())
        return WordFilter::NotMore;
    if (form.RadioAmountTo->isChecked())
        return WordFilter::AmountTo;
    return WordFilter::AllWords;
}

} // namespace

// The search runs on the GUI thread without handling events, so the wait label, the emptied
// list and the "0" count are painted explicitly before it starts.
void TForm1::BeginSearchClick() {
    LblWait->show();
    LblWait->repaint();
    clearResultList();

    // The letter masks of the list's index make every search after the first one fast; the
    // index lives until the list next changes (a game start reloads it).
    Dict.DictWords.index();
    pelorin::ComposeWords(pelorin::toCp1251Lossless(TxtRes->text()), Dict.DictWords, Found,
                          Letters);
    LblWait->hide();

    const pelorin::WordFilter filter = selectedFilter(*this);
    pelorin::FilteredWords listed = pelorin::FilterFoundWords(Found, filter, Counter->value());
    if (filter == pelorin::WordFilter::AllWords)
        ProgressBar->setMax(Found.FoundCount);
    for (const std::int32_t slot : listed.listed)
        ProgressBar->setPosition(slot);
    Status->setPanelText(1, QString::number(listed.statusCount));

    // One step: the list view lays out and paints once.
    ListWordItems->setWords(Found.FoundWords, std::move(listed.listed));
    ProgressBar->setPosition(0);
    pelorin::dialogs().beep();
}

void TForm1::RadioAmountToClick() {
    Counter->setFocus();
}
