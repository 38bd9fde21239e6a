// The dictionary editor as a user meets it: showing the dictionary, adding, deleting,
// finding and saving words, and leaving with and without unsaved changes.
#include "editor/EditorDocument.h"
#include "editor/qt/EditorControls.h"
#include "editor/qt/dic.h"
#include "platform/Cp1251.h"
#include "platform/DictionaryLines.h"
#include "platform/qt/KeyboardLayout.h"
#include "tests/app/AppTestSupport.h"
#include "tests/qtsupport/FakeDialogService.h"
#include "tests/qtsupport/Typing.h"
#include "widgets/Controls.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QClipboard>
#include <QFrame>
#include <QGroupBox>
#include <QLineEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <filesystem>

using namespace pelorin;
using namespace pelorin::test;
using Answer = DialogService::Answer;
namespace fs = std::filesystem;

namespace {

// Turns the document's own list into QStrings so a case can set it beside gridWords(e): a change
// that reached only the grid or only the document then shows up. The two differ by design when
// there are no words, as the grid still has one empty row while the document counts 0.
QStringList documentWords(const TSlovarFrm &e) {
    QStringList out;
    for (const std::string &w : e.document().words())
        out << QString::fromStdString(cp1251::toUtf8(w));
    return out;
}

void writeLines(const char *name, const QStringList &lines) {
    writeFile(name, cpLines(lines));
}

// Converts the file's bytes from code page 1251 to UTF-8 but leaves the line ends alone, so
// expected texts must spell out each "\r\n".
std::string fileText(const char *name) {
    return cp1251::toUtf8(readFile(name));
}

} // namespace

// Drives one TSlovarFrm through real clicks and keys and compares three views of the same data:
// the grid, the document's list and the files on disk. A case first writes its files with files(),
// then calls open(), because the editor reads them when it is shown. Message boxes go to the
// fixture's fake service, which records them and gives the answer set beforehand. The window comes
// from init() and goes with cleanup(), so cases share no words or unsaved changes.
class TestEditorWindow : public QObject, public WindowFixture<TSlovarFrm> {
    Q_OBJECT

    TSlovarFrm &editor() { return form(); }

    // Writes "send.txt" even when a case names no new words, since showing the editor with that
    // file absent ends in an error report and closed lists.
    void files(const QStringList &words, const QStringList &newWords = {}) {
        writeLines("Words.txt", words);
        writeLines("send.txt", newWords);
    }

    // Shows the editor as the main window's command does, and makes it the active window.
    void open() {
        editor().show();
        // Keys and focus checks depend on this: a widget reports hasFocus() only while its window
        // is the active one.
        editor().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&editor()));
    }

    // Clicks into an edit, as a user does before typing.
    void clickInto(QWidget *w) {
        // A real click matters here, not just the focus: which button Enter presses depends on the
        // edit entered last.
        QTest::mouseClick(w, Qt::LeftButton);
        QVERIFY(w->hasFocus());
    }

    // Panels 0 and 2 hold fixed captions. Panel 1 holds the number of words and panel 3 the
    // current word in lower case, so a row "КОТ" is expected here as "кот".
    QString panel(int i) { return editor().Status->panelText(i); }

private Q_SLOTS:
    // Runs once before all cases. With the Russian layout active, Latin keys typed into the word
    // fields come out as Russian letters, which the cases typing "ghbdtn" and "ljv" rely on.
    void initTestCase() { KeyboardLayout::instance().activateRussian(); }

    // Qt Test calls this before each case and again before each data row, so every row starts with
    // a window that has not been shown yet.
    void init() {
        startCase();
        openWindow();
    }

    // Qt Test calls this after a failed case too, so one failure does not leave its window to the
    // next case.
    void cleanup() { endCase(); }

    // Does not call open(), so it checks the window as it is built, before any list is read.
    void theWindowAndItsControls() {
        TSlovarFrm &e = editor();
        QCOMPARE(e.objectName(), QStringLiteral("SlovarFrm"));
        QCOMPARE(e.windowTitle(), QStringLiteral("Редактор словаря"));
        QCOMPARE(e.size(), QSize(455, 363));
        // Equal limits mean the user cannot resize the window, which is what lets the exact places
        // below hold.
        QCOMPARE(e.minimumSize(), e.maximumSize());
        // `place` is relative to `parent`, as QWidget::geometry() is. For example, newword at (15,
        // 10) in Panel1, itself at (238, 15) in GroupBox1 at (0, 0), lies at (253, 25) in the
        // window.
        struct Control {
            QWidget *widget;
            const char *name;
            QWidget *parent;
            QRect place;
            QString caption;
            QString hint;
        };
        const Control controls[] = {
            {e.GroupBox1, "GroupBox1", &e, {0, 0, 455, 344}, "Словарь", ""},
            {e.Grid, "Grid", e.GroupBox1, {7, 15, 224, 320}, "", ""},
            {e.Panel1, "Panel1", e.GroupBox1, {238, 15, 209, 70}, "", ""},
            {e.newword, "newword", e.Panel1, {15, 10, 179, 21}, "", ""},
            {e.Addbutton,
             "Addbutton",
             e.Panel1,
             {56, 37, 97, 23},
             "&Добавить слово",
             "Добавить слово в список"},
            {e.Panel2, "Panel2", e.GroupBox1, {238, 126, 209, 70}, "", ""},
            {e.FindWord, "FindWord", e.Panel2, {15, 10, 179, 21}, "", ""},
            {e.FindButton,
             "FindButton",
             e.Panel2,
             {59, 37, 91, 23},
             "&Найти в словаре",
             "Найти слово в словаре"},
            {e.DelButton,
             "DelButton",
             e.GroupBox1,
             {264, 223, 161, 39},
             "&Удалить выделенное",
             "Удалить выделенную строчку из списка, ещё можно использовать клавишу Del"},
            {e.SaveButton, "SaveButton", e.GroupBox1, {239, 297, 96, 38}, "&Сохранить", ""},
            {e.BitBtn1,
             "BitBtn1",
             e.GroupBox1,
             {349, 297, 98, 38},
             "&Выход",
             "Выход - он и в Африке выход ;-)"},
            {e.Status, "Status", &e, {0, 344, 455, 19}, "", ""},
        };
        for (const Control &c : controls) {
            QCOMPARE(c.widget->objectName(), QLatin1String(c.name));
            QCOMPARE(c.widget->parentWidget(), c.parent);
            QCOMPARE(c.widget->geometry(), c.place);
            QCOMPARE(c.widget->toolTip(), c.hint);
            // Captions are compared for push buttons and group boxes only; for the other kinds of
            // control the empty caption in the table is not checked.
            if (auto *b = qobject_cast<QPushButton *>(c.widget))
                QCOMPARE(b->text(), c.caption);
            if (auto *g = qobject_cast<QGroupBox *>(c.widget))
                QCOMPARE(g->title(), c.caption);
        }
        QCOMPARE(e.GroupBox1->palette().color(QPalette::Window), QColor(242, 235, 196));
        QCOMPARE(e.Panel1->palette().color(QPalette::Window), QColor(234, 245, 194));
        QCOMPARE(e.Panel2->palette().color(QPalette::Window), QColor(228, 226, 154));
        QCOMPARE(e.SaveButton->focusPolicy(), Qt::NoFocus);
        QVERIFY(e.SaveButton->font().bold());
        // Neither button is the default until an edit has been entered, so Enter in a freshly
        // shown grid does nothing.
        QVERIFY(!e.Addbutton->isDefault());
        QVERIFY(!e.FindButton->isDefault());
        QCOMPARE(e.Status->panelCount(), 4);
        QCOMPARE(e.Status->panelText(0), QStringLiteral("Всего слов:"));
        QCOMPARE(e.Status->panelText(2), QStringLiteral("Текущее слово:"));
        QCOMPARE(e.Status->panel(0).width, 80);
        QCOMPARE(e.Status->panel(1).width, 70);
        QCOMPARE(e.Status->panel(2).width, 110);
        QCOMPARE(e.Grid->columnWidth(0), 206);
        // Row 0 exists although nothing is loaded, because a grid without words keeps one empty
        // row. Without that row the view would report a height of 0.
        QCOMPARE(e.Grid->rowHeight(0), 16);
        QVERIFY(e.Grid->showGrid());
        // A word cannot be changed in place in the grid.
        QCOMPARE(e.Grid->editTriggers(), QAbstractItemView::NoEditTriggers);
        QVERIFY(KeyboardLayout::instance().isRegistered(e.newword));
        QVERIFY(KeyboardLayout::instance().isRegistered(e.FindWord));
    }

    // Right after showing: the file's words one per row, nothing to save, and both ways of
    // leaving hide the window without a question. Hiding frees the lists.
    void showingReadsTheFilesAndLeavingAsksNothing() {
        // "кот" and "КОТ" are both in the file and both must stay as rows of their own: the
        // case-blind check for duplicates applies to words being added, not to words being read.
        files({"АБА", "кот", "КОТ", "ТОК"}, {"ТОК"});
        // The spy has to exist before open(), or the first signal would be missed.
        QSignalSpy shown(&editor(), &TSlovarFrm::shown);
        open();
        TSlovarFrm &e = editor();
        QCOMPARE(shown.count(), 1);
        QCOMPARE(e.pos(), QPoint(204, 132));
        QCOMPARE(gridWords(e), (QStringList{"АБА", "кот", "КОТ", "ТОК"}));
        QCOMPARE(panel(1), QStringLiteral("4"));
        QCOMPARE(e.currentRow(), 0);
        QCOMPARE(panel(3), QStringLiteral("аба"));
        QVERIFY(!e.SaveButton->isEnabled());
        QVERIFY(e.Grid->hasFocus());

        e.BitBtn1->click();
        QVERIFY(!e.isVisible());
        QVERIFY(!e.document().isOpen());
        // The lists are gone, yet the grid still reports its one empty row, not zero rows.
        QCOMPARE(gridWords(e), QStringList{""});

        // Showing a hidden editor is a new showing with a new reading of the files, hence the
        // second signal. This pass leaves through close(), the first one through the button.
        open();
        QCOMPARE(shown.count(), 2);
        QVERIFY(e.close());
        QVERIFY(!e.isVisible());
        QVERIFY(fake().messageBoxes.empty());
    }

    // `row` counts from 0 in the list "", "АБА", "ЕЖ", "КОТ", "ТОК" after the insertion. "кит"
    // falls between "ЕЖ" at 2 and "КОТ" at 3, so it takes row 3 and pushes "КОТ" to 4. Digits sort
    // ahead of letters but behind the empty word, so "2 кота" gets row 1. "ток " with its blank is
    // a different word from "ТОК" and follows it at row 5.
    void addingAWordPutsItAtItsPlace_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("stored");
        QTest::newRow("middle") << "кит" << 3 << "КИТ";
        QTest::newRow("first") << "а" << 1 << "А";
        QTest::newRow("last") << "яма" << 5 << "ЯМА";
        QTest::newRow("digits first") << "2 кота" << 1 << "2 КОТА";
        QTest::newRow("blank counts") << "ток " << 5 << "ТОК ";
        QTest::newRow("Ё is not Е") << "ёж" << 3 << "ЁЖ";
    }
    void addingAWordPutsItAtItsPlace() {
        QFETCH(QString, typed);
        QFETCH(int, row);
        QFETCH(QString, stored);
        files({"", "АБА", "ЕЖ", "КОТ", "ТОК"});
        open();
        TSlovarFrm &e = editor();
        clickInto(e.newword);
        // The line end in the typed text acts as Enter, which presses Addbutton because clicking
        // into newword made it the default.
        typeText(e.newword, typed + "\n");
        QStringList expected{"", "АБА", "ЕЖ", "КОТ", "ТОК"};
        // QStringList::insert puts the word before the given index, so an index equal to the size,
        // 5 for "яма", appends it.
        expected.insert(row, stored);
        QCOMPARE(gridWords(e), expected);
        QCOMPARE(documentWords(e), expected);
        QCOMPARE(e.currentRow(), row);
        // Comparing with `typed` works because the data rows are typed in lower case, as the panel
        // shows words. A new row typed in capitals would fail here.
        QCOMPARE(panel(3), typed);
        // Five lines from the file plus the new one; the empty line counts as a word.
        QCOMPARE(panel(1), QStringLiteral("6"));
        QCOMPARE(e.newword->text(), QString());
        QVERIFY(e.SaveButton->isEnabled());
        QVERIFY(fake().messageBoxes.empty());
    }

    // The field turns "Кот" into "КОТ" while the file holds "кот", so the refusal proves that the
    // check ignores case. A refused word stays in the field to be corrected, and as nothing
    // changed there is nothing to save.
    void aWordThatIsThereInOtherCaseIsRefused() {
        files({"АБА", "кот"});
        open();
        TSlovarFrm &e = editor();
        clickInto(e.newword);
        // Nothing typed: Enter does nothing.
        QTest::keyClick(e.newword, Qt::Key_Return);
        QVERIFY(fake().messageBoxes.empty());
        typeText(e.newword, QStringLiteral("Кот"));
        QCOMPARE(e.newword->text(), QStringLiteral("КОТ"));
        e.Addbutton->click();
        QCOMPARE(fake().messageBoxes.size(), std::size_t{1});
        const auto &box = fake().messageBoxes.back();
        QCOMPARE(box.text, QStringLiteral("Такое слово в словаре уже есть"));
        QCOMPARE(box.caption, QStringLiteral("Словарь"));
        QCOMPARE(box.icon, DialogService::Icon::Warning);
        QCOMPARE(box.buttons, DialogService::Buttons::Ok);
        QCOMPARE(gridWords(e), (QStringList{"АБА", "кот"}));
        QCOMPARE(panel(1), QStringLiteral("2"));
        QCOMPARE(e.newword->text(), QStringLiteral("КОТ"));
        QVERIFY(!e.SaveButton->isEnabled());
    }

    // Deleting row 2 of three leaves no row at that index, so the current row has to step back to
    // 1 and the status bar has to follow it.
    void deletingTheLastRowMakesTheNewLastRowCurrent() {
        files({"АБА", "КОТ", "ТОК"});
        open();
        TSlovarFrm &e = editor();
        QTest::keyClick(e.Grid, Qt::Key_End, Qt::ControlModifier);
        QCOMPARE(e.currentRow(), 2);
        QCOMPARE(panel(3), QStringLiteral("ток"));
        QTest::keyClick(e.Grid, Qt::Key_Delete);
        QCOMPARE(gridWords(e), (QStringList{"АБА", "КОТ"}));
        QCOMPARE(documentWords(e), (QStringList{"АБА", "КОТ"}));
        QCOMPARE(e.currentRow(), 1);
        QCOMPARE(panel(3), QStringLiteral("кот"));
        QCOMPARE(panel(1), QStringLiteral("2"));
        QVERIFY(e.SaveButton->isEnabled());
    }

    void deletingAMiddleRowShowsTheWordThatFollowed() {
        // Two equal words side by side show that a deletion removes one entry by its row, not
        // every entry with that text.
        files({"АБА", "КОТ", "КОТ", "ТОК"});
        open();
        TSlovarFrm &e = editor();
        QTest::keyClick(e.Grid, Qt::Key_Down);
        e.DelButton->click();
        QCOMPARE(gridWords(e), (QStringList{"АБА", "КОТ", "ТОК"}));
        // The row number stays 1 while the entry below moves up into it, so here the second "КОТ"
        // becomes current, and after the next deletion "ТОК" does.
        QCOMPARE(e.currentRow(), 1);
        QCOMPARE(panel(3), QStringLiteral("кот"));
        // Any modifier with the Delete key deletes too.
        QTest::keyClick(e.Grid, Qt::Key_Delete, Qt::ShiftModifier);
        QCOMPARE(gridWords(e), (QStringList{"АБА", "ТОК"}));
        QCOMPARE(documentWords(e), (QStringList{"АБА", "ТОК"}));
        QCOMPARE(e.currentRow(), 1);
        QCOMPARE(panel(3), QStringLiteral("ток"));
        QCOMPARE(panel(1), QStringLiteral("2"));
    }

    void deletingEveryWordLeavesOneEmptyRowAndNothingToDelete() {
        files({"АБА", "КОТ"});
        open();
        TSlovarFrm &e = editor();
        // Four presses for two words: the last two meet only the empty row and must change
        // nothing, neither the count nor the grid.
        for (int i = 0; i < 4; ++i)
            QTest::keyClick(e.Grid, Qt::Key_Delete);
        QCOMPARE(gridWords(e), QStringList{""});
        QCOMPARE(e.document().count(), std::size_t{0});
        QCOMPARE(panel(1), QStringLiteral("0"));
        QCOMPARE(panel(3), QString());
        // A word added now fills the one row.
        clickInto(e.newword);
        typeText(e.newword, QStringLiteral("кит\n"));
        // The word takes the place of the empty row and does not join it. The saved file below has
        // a single line for the same reason: that row is a matter of display, not an entry.
        QCOMPARE(gridWords(e), QStringList{"КИТ"});
        QCOMPARE(panel(3), QStringLiteral("кит"));
        e.SaveButton->click();
        QCOMPARE(fileText("Words.txt"), std::string("КИТ\r\n"));
    }

    void findingAWord() {
        files({"", "АБА", "КОТ", "ТОК"});
        open();
        TSlovarFrm &e = editor();
        clickInto(e.FindWord);
        // The find field keeps the case as typed, unlike newword, and the search ignores case, so
        // "кот" reaches "КОТ" at row 2.
        typeText(e.FindWord, QStringLiteral("кот\n"));
        QCOMPARE(e.currentRow(), 2);
        QCOMPARE(panel(3), QStringLiteral("кот"));
        QVERIFY(e.FindWord->hasFocus());
        // After a search, found or not, the text stays selected with the focus in the field, so
        // the next word typed replaces it.
        QCOMPARE(e.FindWord->selectedText(), QStringLiteral("кот"));
        QVERIFY(fake().messageBoxes.empty());

        // Typed over the selected word.
        typeText(e.FindWord, QStringLiteral("кит\n"));
        QCOMPARE(fake().messageBoxes.size(), std::size_t{1});
        const auto &box = fake().messageBoxes.back();
        QCOMPARE(box.text, QStringLiteral("Слово не найдено"));
        QCOMPARE(box.caption, QStringLiteral("Словарь"));
        QCOMPARE(box.icon, DialogService::Icon::Information);
        QCOMPARE(box.buttons, DialogService::Buttons::Ok);
        // A failed search leaves the current row where the last successful one put it.
        QCOMPARE(e.currentRow(), 2);
        QVERIFY(e.FindWord->hasFocus());
        QCOMPARE(e.FindWord->selectedText(), QStringLiteral("кит"));

        // The empty text finds the empty row.
        e.FindWord->clear();
        QTest::keyClick(e.FindWord, Qt::Key_Return);
        QCOMPARE(e.currentRow(), 0);
        // Still the one box from the search for "кит", so the empty search succeeded quietly.
        QCOMPARE(fake().messageBoxes.size(), std::size_t{1});
    }

    // The counterpart of the end of findingAWord(): with no empty entry in the dictionary, an
    // empty search is an ordinary miss.
    void theEmptyTextIsNotFoundWithoutEmptyRows() {
        files({"АБА"});
        open();
        editor().FindButton->click();
        QCOMPARE(fake().messageBoxes.size(), std::size_t{1});
        QCOMPARE(fake().messageBoxes.back().text, QStringLiteral("Слово не найдено"));
    }

    // Enter presses the button of the edit entered last, from either edit or the grid.
    void enterPressesTheButtonOfTheEditEnteredLast() {
        files({"АБА", "КОТ"});
        open();
        TSlovarFrm &e = editor();
        QTest::keyClick(e.Grid, Qt::Key_Return);
        QVERIFY(fake().messageBoxes.empty());
        QCOMPARE(gridWords(e), (QStringList{"АБА", "КОТ"}));

        // Both fields hold text from here on, so the result shows which button Enter pressed:
        // finding would move to "КОТ", adding makes a new row "ТОК".
        clickInto(e.FindWord);
        typeText(e.FindWord, QStringLiteral("кот"));
        clickInto(e.newword);
        QVERIFY(e.Addbutton->isDefault());
        QVERIFY(!e.FindButton->isDefault());
        typeText(e.newword, QStringLiteral("ток"));
        // Moving the focus to the grid must not clear the default button; only entering the other
        // edit changes it.
        e.Grid->setFocus();
        QTest::keyClick(e.Grid, Qt::Key_Return);
        QCOMPARE(gridWords(e), (QStringList{"АБА", "КОТ", "ТОК"}));

        clickInto(e.FindWord);
        QVERIFY(e.FindButton->isDefault());
        QVERIFY(!e.Addbutton->isDefault());
        e.Grid->setFocus();
        // The keypad's Enter is a separate key in Qt and must work like Return. FindWord still
        // holds "кот" from before, so the search goes to row 1.
        QTest::keyClick(e.Grid, Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(e.currentRow(), 1);
    }

    // LF-only line ends in, CR LF out; blank lines at the top; duplicates kept; a word added
    // and deleted again before saving is in "send.txt" only.
    void savingWritesBothFiles() {
        // Four lines, "ток", "кот", "" and "кот", are sorted into "", "кот", "кот", "ток".
        writeFile("Words.txt", cp("ток\nкот\n\nкот\n"));
        // The two spellings differ only in case and come out as the single line "КИТ" below,
        // whereas "Words.txt" keeps its repeated "кот".
        writeFile("send.txt", cp("КИТ\nкит\n"));
        open();
        TSlovarFrm &e = editor();
        QCOMPARE(gridWords(e), (QStringList{"", "кот", "кот", "ток"}));
        clickInto(e.newword);
        typeText(e.newword, QStringLiteral("юг\n"));
        QCOMPARE(e.currentRow(), 4);
        e.Grid->setFocus();
        QTest::keyClick(e.Grid, Qt::Key_Delete);
        // Adding "юг" and deleting it leaves the word list as it was read, but "send.txt" has
        // gained a word, so there is still something to save.
        QVERIFY(e.SaveButton->isEnabled());
        QTest::mouseClick(e.SaveButton, Qt::LeftButton);
        QVERIFY(!e.SaveButton->isEnabled());
        QCOMPARE(fileText("Words.txt"), std::string("\r\nкот\r\nкот\r\nток\r\n"));
        QCOMPARE(fileText("send.txt"), std::string("КИТ\r\nЮГ\r\n"));
        // The main window's reader takes the saved file line by line.
        QCOMPARE(textfile::countLines(readFile("Words.txt")), std::size_t{4});
        // Checks that no temporary file is left beside the saved one.
        QVERIFY(fs::exists("Words.txt") && !fs::exists("words.txt.tmp"));
        // Nothing left to save: leaving asks nothing.
        e.BitBtn1->click();
        QVERIFY(!e.isVisible());
        QVERIFY(fake().messageBoxes.empty());
    }

    // Each of the two ways of leaving meets each of the three answers, six rows in all. The answer
    // travels as an int and is cast back in the case, so the enum needs no metatype of its own.
    void leavingWithUnsavedChangesAsks_data() {
        QTest::addColumn<bool>("byButton");
        QTest::addColumn<int>("answer");
        for (const bool byButton : {true, false}) {
            const char *how = byButton ? "Выход" : "close";
            QTest::addRow("%s, yes", how) << byButton << int(Answer::Yes);
            QTest::addRow("%s, no", how) << byButton << int(Answer::No);
            QTest::addRow("%s, cancel", how) << byButton << int(Answer::Cancel);
        }
    }
    void leavingWithUnsavedChangesAsks() {
        QFETCH(bool, byButton);
        QFETCH(int, answer);
        files({"АБА"});
        open();
        TSlovarFrm &e = editor();
        clickInto(e.newword);
        typeText(e.newword, QStringLiteral("кит\n"));
        // The answer has to be set before leaving, because the question is asked inside click() or
        // close().
        fake().answer(static_cast<Answer>(answer));
        if (byButton)
            e.BitBtn1->click();
        else
            e.close();
        QCOMPARE(fake().messageBoxes.size(), std::size_t{1});
        const auto &box = fake().messageBoxes.back();
        QCOMPARE(box.text, QStringLiteral("Сохранить изменения в словаре?"));
        QCOMPARE(box.caption, QStringLiteral("Pelorin"));
        QCOMPARE(box.icon, DialogService::Icon::Question);
        QCOMPARE(box.buttons, DialogService::Buttons::YesNoCancel);

        switch (static_cast<Answer>(answer)) {
        case Answer::Cancel:
            QVERIFY(e.isVisible());
            QVERIFY(e.SaveButton->isEnabled());
            QCOMPARE(gridWords(e), (QStringList{"АБА", "КИТ"}));
            QCOMPARE(fileText("Words.txt"), std::string("АБА\r\n"));
            break;
        // The window is opened again to prove that the added word was dropped from memory too: the
        // fresh reading gives the old list with nothing to save.
        case Answer::No:
            QVERIFY(!e.isVisible());
            QCOMPARE(fileText("Words.txt"), std::string("АБА\r\n"));
            open();
            QCOMPARE(gridWords(e), QStringList{"АБА"});
            QVERIFY(!e.SaveButton->isEnabled());
            break;
        // This is the answer Yes. "Words.txt" gets the whole list, "send.txt" only the word added
        // in the editor.
        default:
            QVERIFY(!e.isVisible());
            QCOMPARE(fileText("Words.txt"), std::string("АБА\r\nКИТ\r\n"));
            QCOMPARE(fileText("send.txt"), std::string("КИТ\r\n"));
            break;
        }
    }

    void aFailedSaveKeepsTheChangesAndTheWindow() {
        files({"АБА"});
        open();
        TSlovarFrm &e = editor();
        clickInto(e.newword);
        typeText(e.newword, QStringLiteral("кит\n"));
        // A directory under the same name makes creating the file fail without relying on access
        // rights, which may not bind a privileged user. It has to be done after open(), which
        // needs to read "send.txt".
        fs::remove("send.txt");
        fs::create_directory("send.txt");

        QTest::mouseClick(e.SaveButton, Qt::LeftButton);
        QCOMPARE(fake().messageBoxes.size(), std::size_t{1});
        QCOMPARE(fake().messageBoxes.back().text, QStringLiteral("Не могу создать файл send.txt."));
        QCOMPARE(fake().messageBoxes.back().caption, QStringLiteral("Pelorin 4"));
        QCOMPARE(fake().messageBoxes.back().icon, DialogService::Icon::Error);
        QVERIFY(e.SaveButton->isEnabled());
        // Both files or neither: "words.txt" is as it was.
        QCOMPARE(fileText("Words.txt"), std::string("АБА\r\n"));

        // Leaving with "Yes": the save fails again and the window stays open, on both paths.
        for (const bool byButton : {true, false}) {
            // The records are cleared on each pass, so the count of 2 below means this pass alone:
            // first the question, then the error report.
            fake().clearRecords();
            fake().answer(Answer::Yes);
            if (byButton)
                e.BitBtn1->click();
            else
                QVERIFY(!e.close());
            QCOMPARE(fake().messageBoxes.size(), std::size_t{2});
            QCOMPARE(fake().messageBoxes.back().text,
                     QStringLiteral("Не могу создать файл send.txt."));
            QVERIFY(e.isVisible());
            QVERIFY(e.SaveButton->isEnabled());
        }
    }

    // A file that cannot be read: the report, the loading notice still goes, and no command
    // works on lists that were never made.
    void aFileThatCannotBeReadLeavesNothingToWorkOn() {
        // "send.txt" is deliberately not written; one absent file is enough to keep both lists
        // closed, even though "Words.txt" can be read.
        writeLines("Words.txt", {"АБА"});
        QSignalSpy shown(&editor(), &TSlovarFrm::shown);
        open();
        TSlovarFrm &e = editor();
        // The signal comes even when reading fails, so whatever waits for the showing to finish is
        // not left waiting.
        QCOMPARE(shown.count(), 1);
        QCOMPARE(fake().messageBoxes.size(), std::size_t{1});
        QCOMPARE(fake().messageBoxes.back().text, QStringLiteral("Не могу открыть файл send.txt."));
        QCOMPARE(fake().messageBoxes.back().caption, QStringLiteral("Pelorin 4"));
        QVERIFY(!e.document().isOpen());
        QCOMPARE(gridWords(e), QStringList{""});
        QVERIFY(!e.Addbutton->isEnabled());
        QVERIFY(!e.FindButton->isEnabled());
        QVERIFY(!e.DelButton->isEnabled());
        QVERIFY(!e.SaveButton->isEnabled());
        // The Delete key reaches the grid without going through the disabled DelButton, so it
        // needs its own check that no lists are open.
        QTest::keyClick(e.Grid, Qt::Key_Delete);
        QCOMPARE(fileText("Words.txt"), std::string("АБА\r\n"));
        e.BitBtn1->click();
        QVERIFY(!e.isVisible());
        QCOMPARE(fake().messageBoxes.size(), std::size_t{1});

        // An empty file is enough. Showing the editor again tries the reading afresh, enables the
        // commands and adds no second report.
        writeLines("send.txt", {});
        open();
        QCOMPARE(gridWords(e), QStringList{"АБА"});
        QVERIFY(e.Addbutton->isEnabled());
        QCOMPARE(fake().messageBoxes.size(), std::size_t{1});
    }

    // A file out of the locale order is shown sorted, so a deleted row is the deleted entry.
    void aFileOutOfOrderIsShownInOrder() {
        // "ТОК" is the file's first line but "АБА" is shown at row 0. If the grid were sorted and
        // the document were not, Delete would remove "ТОК".
        files({"ТОК", "АБА", "КОТ"});
        open();
        TSlovarFrm &e = editor();
        QCOMPARE(gridWords(e), (QStringList{"АБА", "КОТ", "ТОК"}));
        QTest::keyClick(e.Grid, Qt::Key_Delete);
        QCOMPARE(gridWords(e), (QStringList{"КОТ", "ТОК"}));
        QCOMPARE(documentWords(e), (QStringList{"КОТ", "ТОК"}));
    }

    // Showing the open editor again only brings it to the front.
    void showingAgainKeepsTheChanges() {
        files({"АБА"});
        QSignalSpy shown(&editor(), &TSlovarFrm::shown);
        open();
        TSlovarFrm &e = editor();
        clickInto(e.newword);
        typeText(e.newword, QStringLiteral("кит\n"));
        // A second reading here would bring back the file's single word "АБА" and lose "КИТ"; the
        // signal count staying at 1 confirms that none took place.
        e.show();
        e.raise();
        QCOMPARE(shown.count(), 1);
        QCOMPARE(gridWords(e), (QStringList{"АБА", "КИТ"}));
        QVERIFY(e.SaveButton->isEnabled());
    }

    void theWordFieldsTakeRussianAndCodePage1251Only() {
        files({"АБА"});
        open();
        TSlovarFrm &e = editor();
        // The same keys give capitals in newword and lower case in FindWord.
        typeText(e.newword, QStringLiteral("ghbdtn"));
        QCOMPARE(e.newword->text(), QStringLiteral("ПРИВЕТ"));
        typeText(e.FindWord, QStringLiteral("ghbdtn"));
        QCOMPARE(e.FindWord->text(), QStringLiteral("привет"));
        // Neither character exists in code page 1251, so both are dropped one by one and the text
        // already in the field stays.
        typeText(e.FindWord, QStringLiteral("中ā"));
        typeText(e.newword, QStringLiteral("中ā"));
        QCOMPARE(e.FindWord->text(), QStringLiteral("привет"));
        QCOMPARE(e.newword->text(), QStringLiteral("ПРИВЕТ"));

        // A line copied with its line end, a byte 0, a Ctrl+Z or a tab still gives one word.
        e.newword->clear();
        // Pasting has to pass the same filter as typing. The control characters between and after
        // the letters are dropped, leaving "кот", which the field turns into "КОТ"; the word is
        // then added as one row.
        QApplication::clipboard()->setText(QStringLiteral("к") + QChar(0x1A) +
                                           QStringLiteral("о\tт\r\n") + QChar(0) + QChar(0x7F));
        e.newword->paste();
        QCOMPARE(e.newword->text(), QStringLiteral("КОТ"));
        e.Addbutton->click();
        QCOMPARE(gridWords(e), (QStringList{"АБА", "КОТ"}));
    }

    // However the current row moves (arrows, PageDown, Ctrl+End, Ctrl+Home, Find, Add), it
    // is scrolled into view and drawn highlighted, so Delete removes a word the user sees.
    void theCurrentRowIsAlwaysInViewAndHighlighted() {
        // Zero padding to three digits makes text order the same as number order, so "СЛОВО080" is
        // at row 80. Unpadded, "СЛОВО10" would sort before "СЛОВО2" and rows would no longer match
        // numbers.
        QStringList words;
        for (int i = 0; i < 100; ++i)
            words << QStringLiteral("СЛОВО%1").arg(i, 3, 10, QLatin1Char('0'));
        files(words);
        open();
        TSlovarFrm &e = editor();
        // Empty when `row` is current, in view and selected; else what is wrong.
        auto shown = [&](int row) {
            const QModelIndex current = e.Grid->model()->index(row, 0);
            if (e.currentRow() != row)
                return QStringLiteral("row %1 is current, not %2").arg(e.currentRow()).arg(row);
            // contains() asks for the whole rectangle, so a row cut off at the edge counts as out
            // of view.
            if (!e.Grid->viewport()->rect().contains(e.Grid->visualRect(current)))
                return QStringLiteral("row %1 is out of view").arg(row);
            if (!e.Grid->selectionModel()->isSelected(current))
                return QStringLiteral("row %1 is not highlighted").arg(row);
            return QString();
        };
// A macro and not a function, so that a failure reports the line of the step that failed and ends
// the case there.
#define VERIFY_SHOWN(row) QVERIFY2(shown(row).isEmpty(), qPrintable(shown(row)))
        // The grid is 320 pixels high with rows of 16, so at most 20 rows fit and row 30 can be in
        // view only if the grid has scrolled.
        for (int i = 0; i < 30; ++i)
            QTest::keyClick(e.Grid, Qt::Key_Down);
        VERIFY_SHOWN(30);
        QTest::keyClick(e.Grid, Qt::Key_PageDown);
        QTest::keyClick(e.Grid, Qt::Key_PageDown);
        // How far PageDown goes depends on the visible height, so only the direction is checked.
        QVERIFY(e.currentRow() > 30);
        VERIFY_SHOWN(e.currentRow());
        QTest::keyClick(e.Grid, Qt::Key_End, Qt::ControlModifier);
        VERIFY_SHOWN(99);
        QTest::keyClick(e.Grid, Qt::Key_Home, Qt::ControlModifier);
        VERIFY_SHOWN(0);
        // In Qt's extended selection, Ctrl with an arrow moves the current row without selecting
        // it. Here the highlight has to move along.
        QTest::keyClick(e.Grid, Qt::Key_Down, Qt::ControlModifier);
        VERIFY_SHOWN(1);
        // Ctrl with the space bar or a click would take the highlight off the current row.
        QTest::keyClick(e.Grid, Qt::Key_Space, Qt::ControlModifier);
        VERIFY_SHOWN(1);
        const QRect second = e.Grid->visualRect(e.Grid->model()->index(1, 0));
        QTest::mouseClick(e.Grid->viewport(), Qt::LeftButton, Qt::ControlModifier, second.center());
        VERIFY_SHOWN(1);

        clickInto(e.FindWord);
        typeText(e.FindWord, QStringLiteral("слово080\n"));
        VERIFY_SHOWN(80);
        clickInto(e.newword);
        // "А" sorts ahead of "СЛОВО000", so the grid goes from row 80 back to the top.
        typeText(e.newword, QStringLiteral("а\n"));
        VERIFY_SHOWN(0);
        e.Grid->setFocus();
        // With "А" added there are 101 rows, the last being row 100 with "СЛОВО099". Deleting it
        // makes row 99 current, which holds "СЛОВО098" because "А" shifted each word down by one.
        QTest::keyClick(e.Grid, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClick(e.Grid, Qt::Key_Delete);
        VERIFY_SHOWN(99);
        QCOMPARE(panel(3), QStringLiteral("слово098"));

        // The view scrolled away with its scroll bar: finding the current word brings it back.
        QTest::keyClick(e.Grid, Qt::Key_Home, Qt::ControlModifier);
        // The scroll bar moves the view but not the current row. The search then lands on the row
        // that is already current, so no change of row takes place, and the view comes back only
        // if finding scrolls in its own right.
        e.Grid->verticalScrollBar()->setValue(e.Grid->verticalScrollBar()->maximum());
        e.FindWord->setText(QStringLiteral("а"));
        e.FindButton->click();
        QVERIFY(fake().messageBoxes.empty());
        VERIFY_SHOWN(0);
#undef VERIFY_SHOWN
    }

    // Arrows and Tab move the current cell within the grid; the status bar follows.
    void theGridsKeysMoveTheCurrentCell() {
        files({"АБА", "КОТ", "ТОК"});
        open();
        TSlovarFrm &e = editor();
        QTest::keyClick(e.Grid, Qt::Key_Down);
        QCOMPARE(e.currentRow(), 1);
        QCOMPARE(panel(3), QStringLiteral("кот"));
        // The grid has a single column, so Tab to the next cell means the next row, and the focus
        // stays inside the grid.
        QTest::keyClick(e.Grid, Qt::Key_Tab);
        QCOMPARE(e.currentRow(), 2);
        QVERIFY(e.Grid->hasFocus());
        QTest::keyClick(e.Grid, Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(e.currentRow(), 1);
        QTest::keyClick(e.Grid, Qt::Key_Up);
        QCOMPARE(e.currentRow(), 0);
        QCOMPARE(panel(3), QStringLiteral("аба"));
        const QRect third = e.Grid->visualRect(e.Grid->model()->index(2, 0));
        // The click goes to the viewport because visualRect() gives its coordinates, not those of
        // the table itself.
        QTest::mouseClick(e.Grid->viewport(), Qt::LeftButton, {}, third.center());
        QCOMPARE(e.currentRow(), 2);
        QCOMPARE(panel(3), QStringLiteral("ток"));
    }

    // By keyboard alone: Ctrl+Tab and Ctrl+Shift+Tab leave the grid, the buttons answer their
    // access keys (Alt with the Latin key of the Russian letter), and Esc leaves as the close
    // box does, with its question about unsaved changes.
    void theKeyboardReachesEveryControlAndLeaves() {
        files({"АБА", "КОТ", "ТОК"});
        open();
        TSlovarFrm &e = editor();
        QVERIFY(e.Grid->hasFocus());
        QTest::keyClick(e.Grid, Qt::Key_Tab, Qt::ControlModifier);
        QVERIFY(e.newword->hasFocus());
        QCOMPARE(e.currentRow(), 0);
        e.Grid->setFocus();
        // Going back from the grid, the first control in the tab order, wraps round to the last
        // one, BitBtn1.
        QTest::keyClick(e.Grid, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(e.BitBtn1->hasFocus());

        typeText(e.newword, QStringLiteral("ljv"));             // «дом»
        QTest::keyClick(e.newword, Qt::Key_L, Qt::AltModifier); // Д of &Добавить
        // A button pressed by its access key may act only once the event loop has run, so these
        // results are waited for and not checked at once.
        QTRY_COMPARE(documentWords(e), QStringList({"АБА", "ДОМ", "КОТ", "ТОК"}));
        typeText(e.FindWord, QStringLiteral("ток"));
        QTest::keyClick(e.FindWord, Qt::Key_Y, Qt::AltModifier); // Н of &Найти
        // "ТОК" was at row 2 in the file and is at 3 now that "ДОМ" has been added. That row is
        // then the one the next access key deletes.
        QTRY_COMPARE(e.currentRow(), 3);
        QTest::keyClick(e.FindWord, Qt::Key_E, Qt::AltModifier); // У of &Удалить
        QTRY_COMPARE(documentWords(e), QStringList({"АБА", "ДОМ", "КОТ"}));
        // SaveButton takes no focus, so Tab cannot reach it; its access key is the way to it by
        // keyboard.
        QTest::keyClick(e.FindWord, Qt::Key_C, Qt::AltModifier); // С of &Сохранить
        QTRY_VERIFY(!e.SaveButton->isEnabled());
        QCOMPARE(fileText("Words.txt"), std::string("АБА\r\nДОМ\r\nКОТ\r\n"));

        QTest::keyClick(e.FindWord, Qt::Key_D, Qt::AltModifier); // В of &Выход
        QTRY_VERIFY(!e.isVisible());
        QVERIFY(fake().messageBoxes.empty());

        open();
        e.Grid->setFocus();
        // Makes an unsaved change, so that Esc has something to ask about. Cancel keeps the window
        // open and No then closes it, one question each, which gives the final count of 2.
        QTest::keyClick(e.Grid, Qt::Key_Delete);
        fake().answer(Answer::Cancel);
        QTest::keyClick(e.Grid, Qt::Key_Escape);
        QCOMPARE(fake().lastMessageBox()->text, QStringLiteral("Сохранить изменения в словаре?"));
        QVERIFY(e.isVisible());
        fake().answer(Answer::No);
        QTest::keyClick(e.newword, Qt::Key_Escape);
        QVERIFY(!e.isVisible());
        QCOMPARE(fake().messageBoxes.size(), std::size_t{2});
    }
};

// Supplies main() with the application object that widgets need. The moc output is included after
// it because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestEditorWindow)
#include "tst_EditorWindow.moc"
