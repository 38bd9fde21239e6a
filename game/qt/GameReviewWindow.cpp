/*
 * Shows the results of a finished game in a non-modal dialog: the source word and level, the
 * counts, the longest word, and the words nobody named, grouped by length. The constructor lays
 * out empty controls once; showReview then fills the same window anew for each game and places it
 * beside its owner the first time. The missed words kept in m_missed feed the list as well as Copy
 * and Save, so these work from the game last shown. The check box writes the setting that
 * GamePanel reads before it calls showReview.
 */
#include "game/qt/GameReviewWindow.h"

#include "platform/ListFile.h"
#include "platform/Utf8List.h"
#include "platform/qt/DialogService.h"
#include "platform/qt/ErrorReport.h"
#include "platform/qt/QtText.h"
#include "settings/AppearanceSettings.h"
#include "settings/GameSettings.h"
#include "widgets/Fonts.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>

namespace pelorin {

namespace {

// The save dialog's second type writes UTF-8 with LF, as the tool bar's.
constexpr int kUtf8SaveType = 2;

} // namespace

// The noun follows the Russian count rule: the last digit picks the form, except that 11 to 14
// keep the default. So 21 gives "21 буква" and 3 gives "3 буквы", while 12 and 112 (both 12 in
// `tens`) give "букв", as do 5 and 20.
QString lettersCount(int n) {
    const int tens = n % 100;
    const int ones = n % 10;
    const char *word = "букв";
    if (tens < 11 || tens > 14) {
        if (ones == 1)
            word = "буква";
        else if (ones >= 2 && ones <= 4)
            word = "буквы";
    }
    return QString::number(n) + QLatin1Char(' ') + QString::fromUtf8(word);
}

GameReviewWindow::GameReviewWindow(QWidget *owner) : QDialog(owner) {
    setObjectName(QStringLiteral("GameReview"));
    setWindowTitle(QStringLiteral("Итоги игры"));
    setFont(windowFont());
    setModal(false);
    // The main window keeps the keyboard when the review comes up: Enter there starts the
    // next game, as it does without the review.
    setAttribute(Qt::WA_ShowWithoutActivating);

    auto *layout = new QVBoxLayout(this);
    // Each call also appends to the layout, so the order of the calls below is the order of the
    // lines on screen.
    auto label = [this, layout](const char *name) {
        auto *l = new QLabel(this);
        l->setObjectName(QLatin1String(name));
        l->setTextInteractionFlags(Qt::TextSelectableByMouse);
        layout->addWidget(l);
        return l;
    };
    LblSource = label("LblSource");
    QFont bold = windowFont();
    bold.setBold(true);
    LblSource->setFont(bold);
    LblFound = label("LblFound");
    LblComputer = label("LblComputer");
    LblHints = label("LblHints");
    LblLongest = label("LblLongest");
    LblMissed = label("LblMissed");

    MissedList = new QListWidget(this);
    MissedList->setObjectName(QStringLiteral("MissedList"));
    MissedList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    MissedList->setMinimumSize(260, 220);
    MissedList->setAccessibleName(QStringLiteral("Не названные слова"));
    LblMissed->setBuddy(MissedList);
    layout->addWidget(MissedList, 1);

    auto *buttons = new QHBoxLayout;
    CopyBtn = new QPushButton(QStringLiteral("Копировать"), this);
    CopyBtn->setObjectName(QStringLiteral("CopyBtn"));
    SaveBtn = new QPushButton(QStringLiteral("Сохранить..."), this);
    SaveBtn->setObjectName(QStringLiteral("SaveBtn"));
    CloseBtn = new QPushButton(QStringLiteral("Закрыть"), this);
    CloseBtn->setObjectName(QStringLiteral("CloseBtn"));
    CloseBtn->setDefault(true);
    buttons->addWidget(CopyBtn);
    buttons->addWidget(SaveBtn);
    buttons->addStretch(1);
    buttons->addWidget(CloseBtn);
    layout->addLayout(buttons);

    ShowAgain = new QCheckBox(QStringLiteral("Показывать итоги после каждой игры"), this);
    ShowAgain->setObjectName(QStringLiteral("ShowAgain"));
    ShowAgain->setChecked(true);
    layout->addWidget(ShowAgain);

    connectGuarded(CopyBtn, &QPushButton::clicked, this, &GameReviewWindow::CopyBtnClick);
    connectGuarded(SaveBtn, &QPushButton::clicked, this, &GameReviewWindow::SaveBtnClick);
    // reject only hides the dialog, so GamePanel's pointer stays valid and the next game reuses
    // this window.
    connect(CloseBtn, &QPushButton::clicked, this, &QDialog::reject);
    // `clicked` rather than `toggled`: the setChecked calls in the constructor and in showReview
    // must not write the settings file.
    connectGuarded(ShowAgain, &QCheckBox::clicked, this, &GameReviewWindow::ShowAgainClick);
}

void GameReviewWindow::showReview(const GameReview &review, const QString &levelName) {
    m_missed = review.missed;
    LblSource->setText(QStringLiteral("Исходное слово: ") + toQString(review.source) +
                       QStringLiteral(", уровень «") + levelName + QStringLiteral("»"));
    LblFound->setText(
        QStringLiteral("Найдено словами игрока: %1 из %2").arg(review.found).arg(review.possible));
    LblComputer->setText(QStringLiteral("Слов компьютера: %1").arg(review.computerWords));
    LblHints->setText(QStringLiteral("Подсказок (открыто букв): %1").arg(review.hints));
    LblLongest->setText(
        QStringLiteral("Самое длинное слово: ") +
        (review.longestWord.empty() ? QStringLiteral("—") : toQString(review.longestWord)));
    LblMissed->setText(m_missed.empty() ? QStringLiteral("Названы все слова.")
                                        : QStringLiteral("Не названы (%1):").arg(m_missed.size()));

    // A heading for each length, then its words; only the words can be selected.
    MissedList->clear();
    // Starting from 0 makes the first word open a heading. A heading is added whenever the length
    // changes, so words of one length must stand together: lengths 7, 7, 5 give two headings and
    // five rows. The words are CP1251, one byte a letter, hence size() is the number of letters.
    std::size_t length = 0;
    for (const std::string &word : m_missed) {
        if (word.size() != length) {
            length = word.size();
            auto *heading = new QListWidgetItem(lettersCount(static_cast<int>(length)));
            QFont f = MissedList->font();
            f.setBold(true);
            heading->setFont(f);
            heading->setFlags(Qt::ItemIsEnabled);
            MissedList->addItem(heading);
        }
        auto *item = new QListWidgetItem(toQString(word));
        // Marks the row as a word; a heading has no such data, which reads as false in
        // CopyBtnClick.
        item->setData(Qt::UserRole, true);
        MissedList->addItem(item);
    }
    CopyBtn->setEnabled(!m_missed.empty());
    SaveBtn->setEnabled(!m_missed.empty());
    // The window comes up only while the setting is on (the game panel has just read it).
    ShowAgain->setChecked(true);
    // Done before the first show, so the window appears in its place. The flag is set even when no
    // place was found, and the search is not repeated.
    if (!m_placed) {
        placeBesideOwner();
        m_placed = true;
    }
    if (!isVisible())
        show();
    raise();
}

// The first time: to the right of the main window, else to its left, where the screen has
// room, so that the game stays in sight; after that where the player leaves it.
void GameReviewWindow::placeBesideOwner() {
    const QWidget *owner = parentWidget();
    const QScreen *screen = owner ? owner->screen() : nullptr;
    if (!screen)
        return;
    // The window has not been shown yet, so its size must be brought to the layout's before its
    // width is measured.
    adjustSize();
    const QRect main = owner->frameGeometry();
    const QRect room = screen->availableGeometry();
    // The frame the window manager will add is not known yet: a margin stands for it.
    constexpr int kGap = 8;
    // With a 300-pixel window the width needed is 308. On a screen from 0 to 1919, an owner
    // spanning 100 to 900 puts the review at x = 908; one spanning 900 to 1700 leaves no room on
    // the right (2008), so it goes to 592. If neither side fits, the window is not moved.
    const int width = frameGeometry().width() + kGap;
    const int y = std::max(room.top(), main.top());
    if (main.right() + width < room.right())
        move(main.right() + kGap, y);
    else if (main.left() - width > room.left())
        move(main.left() - width, y);
}

// The selected words, else all of them, one a line.
void GameReviewWindow::CopyBtnClick() {
    // Walking the rows keeps the copied words in the order of the list, whatever order they were
    // selected in.
    QStringList words;
    for (int row = 0; row < MissedList->count(); ++row) {
        const QListWidgetItem *item = MissedList->item(row);
        if (item->data(Qt::UserRole).toBool() && item->isSelected())
            words << item->text();
    }
    if (words.isEmpty()) {
        for (const std::string &word : m_missed)
            words << toQString(word);
    }
    QGuiApplication::clipboard()->setText(words.join(QLatin1Char('\n')));
}

// Saves the whole of m_missed, whatever is selected in the list, unlike Copy.
void GameReviewWindow::SaveBtnClick() {
    DialogService::SaveRequest request;
    request.title = QStringLiteral("Сохранить файл");
    request.filter = QStringLiteral("Текстовый файл|*.txt");
    request.defaultSuffix = QStringLiteral("*.txt");
    request.confirmOverwrite = true;
    request.moreFilters = QStringLiteral("Текстовый файл UTF-8|*.txt");
    request.initialName = m_lastSaveName;
    const auto chosen = dialogs().getSaveFile(this, request);
    if (!chosen || chosen->fileName.isEmpty())
        return;
    // Kept before writing, so the next save starts from this name even if the write fails, also in
    // a later game's review.
    m_lastSaveName = chosen->fileName;
    const std::filesystem::path path(QFile::encodeName(chosen->fileName).toStdString());
    if (chosen->filterIndex == kUtf8SaveType)
        textfile::writeListUtf8(path, m_missed);
    else
        textfile::writeList(path, m_missed);
}

// Unticking leaves the open window alone; it takes effect when the next game ends.
void GameReviewWindow::ShowAgainClick() {
    WriteShowReview(settingsFilePath(), ShowAgain->isChecked());
}

} // namespace pelorin
