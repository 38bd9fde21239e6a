#include "crossword/qt/CrosswordPanel.h"

#include "crossword/CrosswordSearch.h"
#include "crossword/PatternSyntax.h"
#include "crossword/qt/WildMatch.h"
#include "dictionary/qt/WordListModel.h"
#include "platform/Cp1251.h"
#include "platform/qt/Cp1251Validator.h"
#include "platform/qt/DialogService.h"
#include "platform/qt/ErrorReport.h"
#include "platform/qt/KeyboardLayout.h"
#include "platform/qt/QtText.h"
#include "widgets/Accessible.h"
#include "widgets/Controls.h"
#include "widgets/Fonts.h"
#include "widgets/Labels.h"
#include "widgets/Pictures.h"

#include <QAction>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QValidator>
#include <tuple>
#include <utility>

namespace pelorin {

namespace {

const QColor kGreen(0, 128, 0);

// Width of one preview cell; a 16-character pattern's 17 cells overrun the 247-pixel bar, and
// the blank last cell is cut off.
constexpr int kCellWidth = 15;

// The most words the result list takes from one crossword search.
constexpr std::int32_t kMaxListed = 32000;

// The pattern takes the code page's characters and the two class characters.
class PatternValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString &input, int &) const override {
        for (const QChar ch : input) {
            const char32_t c = ch.unicode();
            if (c != kVowelClass && c != kConsonantClass && !cp1251::fromUnicode(c))
                return Invalid;
        }
        return Acceptable;
    }
};

// Where the pattern or the letters cannot be read: the message names the place and the
// cursor goes there.
void showPatternError(QLineEdit *field, const QString &what, const PatternError &error) {
    dialogs().messageBox(field->window(),
                         what + QStringLiteral(", знак ") + QString::number(error.place) +
                             QStringLiteral(": ") + QString::fromStdString(error.message),
                         QStringLiteral("Pelorin 4"), DialogService::Icon::Warning,
                         DialogService::Buttons::Ok);
    field->setFocus();
    field->setCursorPosition(static_cast<int>(error.place) - 1);
}

} // namespace

CrosswordPanel::CrosswordPanel(QWidget *client, Dictionary &dict, const TWildMatch &matcher,
                               const LetterRules &letters, const ResultPane &results)
    : QObject(client), m_dict(dict), m_matcher(matcher), m_letters(letters), m_results(results) {
    CrsFrm = named(new TGroupBox(QStringLiteral("Кроссворд"), client), "CrsFrm", 192, 48, 265, 321);
    QFont captionFont = windowFont();
    captionFont.setBold(true);
    CrsFrm->setFont(captionFont);
    CrsFrm->setCaptionColor(Qt::white);
    buildPreview();
    buildSearch();
    CrsFrm->hide();
    // The pattern's "?" comes from the key that gives "?" on the system's layout (Shift+7,
    // where the Russian layout has it, gives it too).
    KeyboardLayout::instance().registerField(CrsWrd, QStringLiteral("?"));
    nameAfterLabel(CrsWrd, Label3->text());

    connectGuarded(CrsWrd, &QLineEdit::textChanged, this, &CrosswordPanel::CrsWrdChange);
    connectGuarded(BtnCross, &QPushButton::clicked, this, &CrosswordPanel::BtnCrossClick);
}

// The raised panel: the preview bar of the pattern's characters and the pattern's edit,
// each under an embossed caption.
void CrosswordPanel::buildPreview() {
    Panel1 = named(new QFrame(CrsFrm), "Panel1", 5, 32, 255, 113);
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Panel1->setLineWidth(1);
    Panel1->setFont(windowFont());

    const QColor highlight = QPalette().color(QPalette::Highlight);
    const QFont captionPair = pixelFont(QStringLiteral("MS Sans Serif"), 15);
    auto embossed = [&](const char *lowerName, const char *upperName, const QString &text, int x,
                        int y, const QColor &upperColor) {
        // The lower label, in the highlight colour, lies one pixel up and left of the upper.
        QLabel *lower = label(Panel1, lowerName, text, captionPair, x - 1, y - 1);
        setTextColor(lower, highlight);
        // The caption is heard once, from the upper label.
        silenceForReader(lower);
        QLabel *upper = label(Panel1, upperName, text, captionPair, x, y);
        setDesignTextColor(upper, upperColor);
        return std::pair{upper, lower};
    };
    std::tie(Label2, Label8) =
        embossed("Label8", "Label2", QStringLiteral("Предварительный просмотр:"), 34, 8, kGreen);

    cross = named(new TStatusBar(Panel1), "cross", 4, 31, 247, 21);
    {
        QPalette pal = cross->palette();
        pal.setColor(QPalette::Window, pal.color(QPalette::ToolTipBase));
        pal.setColor(QPalette::WindowText, pal.color(QPalette::ToolTipText));
        cross->setPalette(pal);
    }

    std::tie(Label3, Label9) =
        embossed("Label9", "Label3", QStringLiteral("Буквы для кроссворда:"), 50, 61, Qt::black);

    CrsWrd = named(new QLineEdit(Panel1), "CrsWrd", 3, 80, 249, 21);
    QFont fixed = pixelFont(QStringLiteral("Courier New"), 13);
    fixed.setStyleHint(QFont::TypeWriter);
    fixed.setFixedPitch(true);
    CrsWrd->setFont(fixed);
    // The theme's text colour where it reads on the pattern's own light background.
    const QColor patternBackground(240, 202, 166);
    setEditColors(CrsWrd, readableTextColor(QPalette().color(QPalette::Text), patternBackground),
                  patternBackground);
    CrsWrd->setMaxLength(16);
    CrsWrd->setValidator(new PatternValidator(CrsWrd));
    CrsWrd->setToolTip(QStringLiteral(
        "? - одна буква, * - любые буквы, [оа] - одна из этих букв, [^оа] - любая, кроме них, "
        "α - гласная (Ctrl+1), β - согласная (Ctrl+2)"));
    // No keyboard layout types α or β: two keys of the field's own put them at the cursor,
    // and its context menu lists them with the edit's own commands.
    auto insertKey = [this](const QString &text, const QString &what, Qt::Key key) {
        auto *action = new QAction(what + QStringLiteral(" (") + text + QLatin1Char(')'), CrsWrd);
        action->setShortcut(QKeySequence(Qt::CTRL | key));
        action->setShortcutContext(Qt::WidgetShortcut);
        QObject::connect(action, &QAction::triggered, CrsWrd,
                         [this, text] { CrsWrd->insert(text); });
        CrsWrd->addAction(action);
    };
    insertKey(QString(QChar(static_cast<char16_t>(kVowelClass))), QStringLiteral("Гласная"),
              Qt::Key_1);
    insertKey(QString(QChar(static_cast<char16_t>(kConsonantClass))), QStringLiteral("Согласная"),
              Qt::Key_2);
    CrsWrd->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(CrsWrd, &QWidget::customContextMenuRequested, CrsWrd, [this](QPoint at) {
        QMenu *menu = CrsWrd->createStandardContextMenu();
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->addSeparator();
        menu->addActions(CrsWrd->actions());
        menu->popup(CrsWrd->mapToGlobal(at));
    });
}

// The pattern's length, the search button and the hint below.
void CrosswordPanel::buildSearch() {
    const QFont plain = windowFont();
    Label4 = label(CrsFrm, "Label4", QStringLiteral("Количество букв:"), plain, 8, 152);
    Lblnum = label(CrsFrm, "Lblnum", QStringLiteral("0"), plain, 120, 152);
    Lblnum->setMinimumWidth(40);
    CrsLetters = named(new QLineEdit(CrsFrm), "CrsLetters", 160, 149, 97, 21);
    CrsLetters->setPlaceholderText(QStringLiteral("+есть -нет"));
    CrsLetters->setToolTip(QStringLiteral(
        "Буквы, которые должны быть в слове (после «+») и которых быть не должно (после «-»)"));
    acceptOnlyCp1251(CrsLetters);
    // Unnamed, a reader would call it after its group («Кроссворд»).
    nameAfterLabel(CrsLetters, QStringLiteral("Буквы ") + CrsLetters->placeholderText());

    Bevel5 = named(new TBevel(TBevel::Shape::Box, TBevel::Style::Raised, CrsFrm), "Bevel5", 8, 184,
                   249, 54);
    BtnCross = named(new TBitBtn(QStringLiteral("&Искать"), CrsFrm), "BtnCross", 16, 191, 233, 41);
    BtnCross->setFont(plain);
    BtnCross->setIcon(pictures::search(24));
    BtnCross->setIconSize(QSize(24, 24));
    BtnCross->setFocusPolicy(Qt::ClickFocus);

    Label10 = named(new QLabel(CrsFrm), "Label10", 8, 248, 247, 65);
    Label10->setFont(plain);
    Label10->setWordWrap(true);
    Label10->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label10->setText(QStringLiteral("Подсказка:\n"
                                    "Вместо одной неизвестной буквы ставьте - \" ? \"\n"
                                    "Вместо нескольких неизвестных букв - \" * \"\n"
                                    "Пример: \"к*со\" = \"колесо\"\n"
                                    "\"п?и*\" = \"принтер\""));
}

void CrosswordPanel::enter() {
    BtnCross->setDefault(true);
    CrsWrd->clear(); // the pattern-change handling follows through textChanged
    cross->clearPanels();
    CrsFrm->show();
    CrsWrd->setFocus();
}

void CrosswordPanel::leave() {
    BtnCross->setDefault(false);
    CrsFrm->hide();
}

QWidget *CrosswordPanel::typingField() const {
    return CrsWrd;
}

// One cell per character as typed, then one blank cell; no cells for an empty pattern. The
// bar repaints once for the whole rebuild.
void CrosswordPanel::CrsWrdChange() {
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
void CrosswordPanel::BtnCrossClick() {
    const ParsedPattern pattern = ParsePattern(CrsWrd->text().toStdString());
    if (pattern.error) {
        showPatternError(CrsWrd, QStringLiteral("Ошибка в шаблоне"), *pattern.error);
        return;
    }
    WordConditions conditions;
    if (const auto error =
            ParseLetterDemand(CrsLetters->text().toStdString(), conditions.letters)) {
        showPatternError(CrsLetters, QStringLiteral("Ошибка в буквах"), *error);
        return;
    }
    const std::int32_t lineCount = m_dict.DictLineCount;
    m_results.clear();

    // The upper-cased words of the list's index make every search after the first one fast;
    // the index lives until the list next changes (a game start reloads it).
    m_dict.DictWords.index();
    WordList found = CrosswordSearch(m_dict.DictWords, lineCount, pattern.units, conditions,
                                     m_matcher.settings(), m_letters);
    const std::int32_t count = found.highestIndex();

    if (count <= kMaxListed) {
        m_results.progress->setMax(count);
        for (std::int32_t i = 1; i <= count; ++i)
            m_results.progress->setPosition(i);
        // One step: the list view lays out and paints once.
        m_results.items->setWords(std::move(found));
    } else {
        dialogs().messageBox(
            CrsFrm->window(),
            QStringLiteral("Найдено слишком много слов, попробуйте сузить диапазон поиска"),
            QStringLiteral("Pelorin 4"), DialogService::Icon::None, DialogService::Buttons::Ok);
    }
    m_results.showCount(count);
    m_results.progress->setPosition(0);
    dialogs().beep();
}

} // namespace pelorin
