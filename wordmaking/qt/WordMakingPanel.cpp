/*
 * Builds the word-making controls and runs the search behind them. A click on the search button
 * takes the typed text through ComposeWords, which fills the shared result, and then through
 * FilterFoundWords, which picks the slots to show in the result pane. The filter comes from the
 * radio buttons and the two spin boxes at that moment. The controls are created once, in the
 * constructor; enter() and leave() only show, hide and reset them. Dictionary, rules and result
 * are held by reference, so a search works on their current state.
 */
#include "wordmaking/qt/WordMakingPanel.h"

#include "dictionary/qt/WordListModel.h"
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

#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <limits>

namespace pelorin {

namespace {

const QColor kAqua(0, 255, 255);
const QColor kLime(0, 255, 0);
const QColor kFuchsia(255, 0, 255);
const QColor kRed(255, 0, 0);

} // namespace

WordMakingPanel::WordMakingPanel(QWidget *client, Dictionary &dict, ComposeResult &found,
                                 const LetterRules &letters, const ResultPane &results)
    : QObject(client), m_dict(dict), m_found(found), m_letters(letters), m_results(results) {
    // The order matters: buildWhatToFind() places its group inside SourseWord, and the lines after
    // it use the controls both have made. Qt parents own the controls, so the panel deletes none
    // of them itself.
    buildSourceWord(client);
    buildWhatToFind();
    KeyboardLayout::instance().registerField(TxtRes);
    nameAfterLabel(TxtRes, SourseWord->title());
    nameAfterLabel(Counter, QStringLiteral("Число букв"));
    // Unnamed, a reader would call it after its group («Что искать»).
    nameAfterHint(CounterTo);
    connectGuarded(BeginSearch, &QPushButton::clicked, this, &WordMakingPanel::BeginSearchClick);
    connectGuarded(RadioAmountTo, &QRadioButton::clicked, this,
                   &WordMakingPanel::RadioAmountToClick);
}

void WordMakingPanel::buildSourceWord(QWidget *client) {
    SourseWord = named(new TGroupBox(QStringLiteral("Исходное слово"), client), "SourseWord", 192,
                       48, 265, 321);
    SourseWord->setFont(pixelFont(QStringLiteral("Arial"), 11, true, true));
    SourseWord->setCaptionColor(kAqua);

    TxtRes = named(new QLineEdit(SourseWord), "TxtRes", 16, 24, 233, 21);
    TxtRes->setToolTip(QStringLiteral("Сюда вводится исходное слово"));
    setEditColors(TxtRes, QPalette().color(QPalette::Text), Qt::white);
    // QLineEdit would otherwise stop at 32767 characters.
    TxtRes->setMaxLength(std::numeric_limits<int>::max()); // no length limit
    acceptOnlyCp1251(TxtRes);

    LblWait = named(new QLabel(QStringLiteral("Pelorin думает, подождите"), SourseWord), "LblWait",
                    10, 56, 119, 65);
    LblWait->setAlignment(Qt::AlignCenter);
    LblWait->setWordWrap(true);
    LblWait->setFont(pixelFont(QStringLiteral("Arial"), 13, true, true));
    setDesignTextColor(LblWait, kRed);
    LblWait->setToolTip(QStringLiteral("Подождите чуть-чуть"));
    LblWait->hide();

    // One pixel larger than BeginSearch on each side (139 to 246 against 140 to 245 across), so it
    // shows as a frame. It is created first because later siblings are stacked on top.
    Bevel1 = named(new TBevel(TBevel::Shape::Frame, TBevel::Style::Lowered, SourseWord), "Bevel1",
                   139, 55, 107, 67);
    BeginSearch =
        named(new TBitBtn(QStringLiteral("&Поиск"), SourseWord), "BeginSearch", 140, 56, 105, 65);
    BeginSearch->setGlyphOnTop(true);
    BeginSearch->setIcon(pictures::search(32));
    BeginSearch->setIconSize(QSize(32, 32));
    BeginSearch->setFont(pixelFont(QStringLiteral("Arial"), 13, true, true));
    BeginSearch->setToolTip(QStringLiteral("Начать поиск"));
    // Only a click gives the button the focus; Tab passes it by.
    BeginSearch->setFocusPolicy(Qt::ClickFocus);
}

void WordMakingPanel::buildWhatToFind() {
    WhatToFind = named(new TGroupBox(QStringLiteral("Что искать"), SourseWord), "WhatToFind", 8,
                       144, 249, 161);
    WhatToFind->setFont(pixelFont(QStringLiteral("Arial"), 12, false, true));
    WhatToFind->setCaptionColor(kLime);

    // Radio buttons with the same parent exclude one another, so each choice has to be a child of
    // WhatToFind, RadioRange included, though it stands apart from the others.
    auto radio = [this](const char *name, const QString &text, int x, int y, int w) {
        auto *r = named(new QRadioButton(text, WhatToFind), name, x, y, w, 17);
        r->setFont(pixelFont(QStringLiteral("Arial"), 11));
        return r;
    };
    RarioAllWords = radio("RarioAllWords", QStringLiteral("Все возможные слова"), 8, 24, 161);
    RadioAnagramm = radio("RadioAnagramm", QStringLiteral("Анаграмму"), 8, 48, 145);
    Bevel3 = named(new TBevel(TBevel::Shape::TopLine, TBevel::Style::Lowered, WhatToFind), "Bevel3",
                   1, 72, 247, 2);
    RadioNotLess = radio("RadioNotLess", QStringLiteral("Слова не менее"), 24, 80, 113);
    RadioNotMore = radio("RadioNotMore", QStringLiteral("Слова не более"), 24, 104, 113);
    RadioAmountTo = radio("RadioAmountTo", QStringLiteral("Слова из"), 24, 128, 113);
    RadioRange = radio("RadioRange", QStringLiteral("от N до"), 164, 24, 81);
    RadioRange->setToolTip(
        QStringLiteral("Слова не менее N букв (справа внизу) и не более стольких"));
    // One choice must be checked from the start; after that a click can only move the check to
    // another button.
    RarioAllWords->setChecked(true);

    Bevel2 = named(new TBevel(TBevel::Shape::Frame, TBevel::Style::Raised, WhatToFind), "Bevel2",
                   144, 85, 65, 59);
    Counter = named(new TSpinEdit(WhatToFind), "Counter", 150, 102, 54, 26);
    // Counter serves four filters: it is the n of not less, not more and exactly, and the lower
    // end of the range. CounterTo is read for the range alone. Their starting values, 3 and 15,
    // span the widest range the boxes allow.
    Counter->setRange(3, 15);
    Counter->setValue(3);
    Counter->setFont(pixelFont(QStringLiteral("Arial"), 13, true, true));
    setEditColors(Counter, kFuchsia, Qt::white);
    Label1 = named(new QLabel(QStringLiteral("букв"), WhatToFind), "Label1", 219, 104, 24, 15);
    CounterTo = named(new TSpinEdit(WhatToFind), "CounterTo", 180, 42, 54, 26);
    CounterTo->setRange(3, 15);
    CounterTo->setValue(15);
    // Copies Counter's font, so Counter must have been given its font before this.
    CounterTo->setFont(Counter->font());
    CounterTo->setToolTip(QStringLiteral("Не более стольких букв"));
    setEditColors(CounterTo, kFuchsia, Qt::white);
    setTextColor(Label1, QPalette().color(QPalette::WindowText));
}

// Only the source word is reset. The chosen filter and both lengths stay as the user left them,
// and so does the result of the last search.
void WordMakingPanel::enter() {
    BeginSearch->setDefault(true);
    TxtRes->clear();
    SourseWord->show();
    TxtRes->setFocus();
}

void WordMakingPanel::leave() {
    BeginSearch->setDefault(false);
    SourseWord->hide();
}

QWidget *WordMakingPanel::typingField() const {
    return TxtRes;
}

// RarioAllWords is not tested: it is what remains when none of the other five is checked.
WordFilter WordMakingPanel::selectedFilter() const {
    if (RadioAnagramm->isChecked())
        return WordFilter::Anagram;
    if (RadioNotLess->isChecked())
        return WordFilter::NotLess;
    if (RadioNotMore->isChecked())
        return WordFilter::NotMore;
    if (RadioAmountTo->isChecked())
        return WordFilter::AmountTo;
    if (RadioRange->isChecked())
        return WordFilter::Range;
    return WordFilter::AllWords;
}

// The search runs on the GUI thread without handling events, so the wait label, the emptied
// list and the "0" count are painted explicitly before it starts.
void WordMakingPanel::BeginSearchClick() {
    LblWait->show();
    LblWait->repaint();
    m_results.clear();

    // The letter masks of the list's index make every search after the first one fast; the
    // index lives until the list next changes (a game start reloads it).
    m_dict.DictWords.index();
    // With the index built, ComposeWords takes its mask path. The conversion comes first because
    // the search compares single bytes of code page 1251. An empty field finds nothing, and the
    // steps below then show an empty list and a count of 0.
    ComposeWords(toCp1251Lossless(TxtRes->text()), m_dict.DictWords, m_found, m_letters);
    LblWait->hide();

    // The filter narrows only what is listed; m_found keeps each word that was built, whatever its
    // length.
    const WordFilter filter = selectedFilter();
    FilteredWords listed = FilterFoundWords(m_found, filter, Counter->value(), CounterTo->value());
    if (filter == WordFilter::AllWords)
        m_results.progress->setMax(m_found.FoundCount);
    // The position is the slot number in FoundWords, not a running count: if slots 2 and 5 are
    // listed, it goes to 2 and then 5. The loop has to come before setWords, as listed.listed is
    // moved away there.
    for (const std::int32_t slot : listed.listed)
        m_results.progress->setPosition(slot);
    m_results.showCount(listed.statusCount);

    // One step: the list view lays out and paints once.
    m_results.items->setWords(m_found.FoundWords, std::move(listed.listed));
    // Back to the start, so the bar does not stay at the last slot listed.
    m_results.progress->setPosition(0);
    dialogs().beep();
}

// Takes the user straight to the number this choice needs. The clicked signal comes from user
// action, not from setChecked(), so checking the button in code leaves the focus alone.
void WordMakingPanel::RadioAmountToClick() {
    Counter->setFocus();
}

} // namespace pelorin
