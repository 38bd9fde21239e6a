// The context menus of the word lists: their items, copying the selected or all words of
// each list, the order of the result list (kept in Pelorin.ini), and saving in the order
// shown, in code page 1251 or in UTF-8.
#include "app/ListMenus.h"
#include "app/Unit1.h"
#include "dictionary/qt/WordListModel.h"
#include "platform/Cp1251.h"
#include "settings/ListSettings.h"
#include "tests/app/AppTestSupport.h"
#include "tests/qtsupport/FakeDialogService.h"
#include "tests/qtsupport/Typing.h"
#include "tests/settings/DefaultSettingsFile.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDir>
#include <QGroupBox>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextBlock>
#include <QToolButton>

using namespace pelorin;
using namespace pelorin::test;

namespace {

// The dictionary in its order; "*" in the crossword lists it whole.
const QStringList kWords = {"кот", "окно", "ток", "колос", "кто", "сок", "лоск", "оса"};
const QStringList kAsFound = {"КОТ", "ОКНО", "ТОК", "КОЛОС", "КТО", "СОК", "ЛОСК", "ОСА"};
const QStringList kByLength = {"КОЛОС", "ОКНО", "ЛОСК", "КОТ", "ТОК", "КТО", "СОК", "ОСА"};

QStringList itemTexts(const QMenu *menu) {
    QStringList texts;
    for (const QAction *a : menu->actions())
        texts << (a->isSeparator() ? QStringLiteral("---") : a->text());
    return texts;
}

QMenu *openMenu() {
    return qobject_cast<QMenu *>(QApplication::activePopupWidget());
}

void closeMenu() {
    if (QMenu *menu = openMenu())
        menu->close();
}

// A right click, as the platform reports it: a context-menu request to the list's viewport.
void rightClick(QAbstractScrollArea *list, QPoint at = QPoint(5, 5)) {
    QContextMenuEvent request(QContextMenuEvent::Mouse, at, list->viewport()->mapToGlobal(at));
    QApplication::sendEvent(list->viewport(), &request);
}

QString clipboard() {
    return QGuiApplication::clipboard()->text();
}

// Selects in a memo from the start of line `from` to `offset` characters into line `to`.
void selectLines(QPlainTextEdit *memo, int from, int to, int offset) {
    QTextCursor c(memo->document()->findBlockByNumber(from));
    c.setPosition(memo->document()->findBlockByNumber(to).position() + offset,
                  QTextCursor::KeepAnchor);
    memo->setTextCursor(c);
}

std::string cp1251Of(const std::string &utf8) {
    return *cp1251::fromUtf8(utf8);
}

std::string utf8Lines(const QStringList &lines) {
    std::string bytes;
    for (const QString &line : lines)
        bytes += line.toStdString() + "\n";
    return bytes;
}

} // namespace

class TestListMenus : public QObject, public WindowFixture<TForm1> {
    Q_OBJECT

    void crossword(const QString &pattern) {
        if (form().MnuCrs->isEnabled())
            form().MnuCrs->trigger();
        form().crosswordPanel().CrsWrd->setText(pattern);
        form().BtnCrossClick();
    }

    void wordMaking(const QString &source) {
        if (form().MnuMake->isEnabled())
            form().MnuMake->trigger();
        form().wordMakingPanel().TxtRes->setText(source);
        typeText(form().wordMakingPanel().TxtRes, QStringLiteral("\n"));
    }

    // A game started, its two memos filled as turns fill them.
    void gameWithWords() {
        form().MnuGame->trigger();
        typeText(form().gamePanel().WordGame, QStringLiteral("колос\n"));
        QVERIFY(form().gamePanel().GameGroup->isEnabled());
        for (const char *w : {"КОТ", "ТОК", "КТО"})
            form().WordContainer->appendPlainText(QString::fromUtf8(w));
        for (const char *w : {"СОК", "ОСА"})
            form().gamePanel().GameWords->appendPlainText(QString::fromUtf8(w));
    }

    ListMenus &menus() { return *form().WordListMenus; }

    // Chooses an item of the menu that is open, with a click.
    void choose(QAction *item) {
        QMenu *menu = openMenu();
        QVERIFY(menu);
        QVERIFY(menu->actions().contains(item));
        QVERIFY(item->isEnabled());
        const QPoint at = menu->actionGeometry(item).center();
        QTest::mouseMove(menu, at);
        QTest::mouseClick(menu, Qt::LeftButton, {}, at);
        QVERIFY(!openMenu());
    }

private Q_SLOTS:
    void init() {
        startCase(kWords);
        QGuiApplication::clipboard()->clear();
    }

    void cleanup() {
        closeMenu();
        endCase();
    }

    void theMenusAndTheirItems() {
        const ListMenus &m = menus();
        QCOMPARE(form().findChild<QMenu *>("ListWordMenu"), m.ListWordMenu.menu);
        QCOMPARE(itemTexts(m.ListWordMenu.menu),
                 (QStringList{"Копировать", "Копировать все", "---", "Синонимы",
                              "Открыть в Викисловаре", "---", "По алфавиту", "По длине",
                              "По частоте", "---", "Сохранить список…"}));
        QVERIFY(m.MnuAlphabet->isCheckable() && m.MnuLength->isCheckable() &&
                m.MnuFrequency->isCheckable());
        QVERIFY(m.MnuAlphabet->isChecked() && !m.MnuLength->isChecked());
        QVERIFY(!m.ListWordMenu.MnuCopy->isCheckable());
        QCOMPARE(itemTexts(m.WordContainerMenu.menu),
                 (QStringList{"Копировать", "Копировать все", "---", "Синонимы",
                              "Открыть в Викисловаре", "---", "Сохранить список…"}));
        QCOMPARE(itemTexts(m.GameWordsMenu.menu),
                 (QStringList{"Копировать", "Копировать все", "---", "Синонимы",
                              "Открыть в Викисловаре", "---", "Сохранить слова игрока…"}));
        QCOMPARE(form().findChild<QMenu *>("WordContainerMenu"), m.WordContainerMenu.menu);
        QCOMPARE(form().findChild<QMenu *>("GameWordsMenu"), m.GameWordsMenu.menu);
    }

    // A right click, Shift+F10 and the menu key open the list's own menu; the copy items are
    // enabled only when there is something to copy.
    void openedByMouseAndKeyboard() {
        const ListMenus &m = menus();
        rightClick(form().ListWord);
        QCOMPARE(openMenu(), m.ListWordMenu.menu);
        QVERIFY(!m.ListWordMenu.MnuCopy->isEnabled() && !m.ListWordMenu.MnuCopyAll->isEnabled());
        QVERIFY(m.MnuAlphabet->isEnabled() && m.MnuLength->isEnabled());
        closeMenu();

        crossword(QStringLiteral("*"));
        form().ListWord->setFocus();
        QTest::keyClick(form().ListWord, Qt::Key_F10, Qt::ShiftModifier);
        QCOMPARE(openMenu(), m.ListWordMenu.menu);
        QVERIFY(!m.ListWordMenu.MnuCopy->isEnabled() && m.ListWordMenu.MnuCopyAll->isEnabled());
        closeMenu();
        QTest::keyClick(form().ListWord, Qt::Key_Down); // the first word becomes current
        QTest::keyClick(form().ListWord, Qt::Key_Menu);
        QCOMPARE(openMenu(), m.ListWordMenu.menu);
        QVERIFY(m.ListWordMenu.MnuCopy->isEnabled());
        // Below the current word, inside the list.
        const QRect item = form().ListWord->visualRect(form().ListWord->currentIndex());
        const QPoint at = form().ListWord->viewport()->mapFromGlobal(openMenu()->pos());
        QVERIFY2(
            at.y() >= item.top() && at.y() <= item.bottom() + 1,
            qPrintable(
                QStringLiteral("%1 in %2..%3").arg(at.y()).arg(item.top()).arg(item.bottom())));
        closeMenu();

        // The menu key's request that some platforms send beside the key press opens nothing
        // by itself, so the key opens one menu, not two.
        QContextMenuEvent announced(QContextMenuEvent::Keyboard, QPoint(1, 1),
                                    form().ListWord->mapToGlobal(QPoint(1, 1)));
        QApplication::sendEvent(form().ListWord, &announced);
        QVERIFY(!openMenu());
        // Other keys and other modifiers do nothing.
        QTest::keyClick(form().ListWord, Qt::Key_F10);
        QTest::keyClick(form().ListWord, Qt::Key_F10, Qt::ControlModifier);
        QVERIFY(!openMenu());

        gameWithWords();
        rightClick(form().WordContainer);
        QCOMPARE(openMenu(), m.WordContainerMenu.menu);
        QVERIFY(!m.WordContainerMenu.MnuCopy->isEnabled());
        QVERIFY(m.WordContainerMenu.MnuCopyAll->isEnabled());
        closeMenu();
        form().gamePanel().GameWords->setFocus();
        QTest::keyClick(form().gamePanel().GameWords, Qt::Key_F10, Qt::ShiftModifier);
        QCOMPARE(openMenu(), m.GameWordsMenu.menu);
        closeMenu();
        form().gamePanel().GameWords->clear();
        QTest::keyClick(form().gamePanel().GameWords, Qt::Key_Menu);
        QCOMPARE(openMenu(), m.GameWordsMenu.menu);
        QVERIFY(!m.GameWordsMenu.MnuCopyAll->isEnabled());
        closeMenu();
    }

    void copiesTheResultList() {
        const ListMenus &m = menus();
        wordMaking(QStringLiteral("тко"));
        QCOMPARE(listedWords(form()), (QStringList{"КОТ", "ТОК", "КТО"}));
        // A click, then Ctrl+click: two words selected, copied in the order shown.
        QListView *list = form().ListWord;
        const QRect last = list->visualRect(form().ListWordItems->index(2));
        const QRect first = list->visualRect(form().ListWordItems->index(0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, last.center());
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier, first.center());
        rightClick(list, last.center());
        choose(m.ListWordMenu.MnuCopy);
        QCOMPARE(clipboard(), QStringLiteral("КОТ\nКТО"));

        rightClick(list, last.center());
        choose(m.ListWordMenu.MnuCopyAll);
        QCOMPARE(clipboard(), QStringLiteral("КОТ\nТОК\nКТО"));
        QVERIFY(m_fake->messageBoxes.empty());
    }

    void copiesTheGameMemos() {
        const ListMenus &m = menus();
        gameWithWords();
        // A selection from the middle of the first line into the second takes both words.
        selectLines(form().WordContainer, 0, 1, 2);
        rightClick(form().WordContainer);
        choose(m.WordContainerMenu.MnuCopy);
        QCOMPARE(clipboard(), QStringLiteral("КОТ\nТОК"));
        // One that ends at the start of a line does not take that line.
        selectLines(form().WordContainer, 1, 2, 0);
        QCOMPARE(menus().selectedWords(form().WordContainer), QStringList{"ТОК"});
        selectLines(form().WordContainer, 2, 2, 1);
        QCOMPARE(menus().selectedWords(form().WordContainer), QStringList{"КТО"});

        rightClick(form().WordContainer);
        choose(m.WordContainerMenu.MnuCopyAll);
        QCOMPARE(clipboard(), QStringLiteral("КОТ\nТОК\nКТО"));

        form().gamePanel().GameWords->setFocus();
        QTest::keyClick(form().gamePanel().GameWords, Qt::Key_F10, Qt::ShiftModifier);
        choose(m.GameWordsMenu.MnuCopyAll);
        QCOMPARE(clipboard(), QStringLiteral("СОК\nОСА"));
        selectLines(form().gamePanel().GameWords, 1, 1, 3);
        QTest::keyClick(form().gamePanel().GameWords, Qt::Key_Menu);
        choose(m.GameWordsMenu.MnuCopy);
        QCOMPARE(clipboard(), QStringLiteral("ОСА"));
    }

    // By length: longest first, dictionary order within a length; for both searches, for
    // the words listed after the choice, and back to the order found.
    void ordersTheResultList() {
        const ListMenus &m = menus();
        crossword(QStringLiteral("*"));
        QCOMPARE(listedWords(form()), kAsFound);
        rightClick(form().ListWord);
        choose(m.MnuLength);
        QVERIFY(m.MnuLength->isChecked() && !m.MnuAlphabet->isChecked());
        QCOMPARE(listedWords(form()), kByLength);

        crossword(QStringLiteral("к*"));
        QCOMPARE(listedWords(form()), (QStringList{"КОЛОС", "КОТ", "КТО"}));
        wordMaking(QStringLiteral("сокол"));
        QCOMPARE(listedWords(form()), (QStringList{"КОЛОС", "ЛОСК", "СОК"}));

        rightClick(form().ListWord);
        choose(m.MnuAlphabet);
        QCOMPARE(listedWords(form()), (QStringList{"КОЛОС", "СОК", "ЛОСК"}));
        QVERIFY(m.MnuAlphabet->isChecked() && !m.MnuLength->isChecked());
    }

    // Commonest first; words of one count and the rare ones keep the found order, and the
    // choice is kept like the others.
    void ordersTheResultListByCommonness() {
        writeFile("counts.txt", cp1251Of("ток\t50\r\nоса\t900\r\nокно\t50\r\n"));
        menus().useCommonness(Commonness::read("counts.txt"));
        crossword(QStringLiteral("*"));
        rightClick(form().ListWord);
        choose(menus().MnuFrequency);
        QCOMPARE(listedWords(form()),
                 (QStringList{"ОСА", "ОКНО", "ТОК", "КОТ", "КОЛОС", "КТО", "СОК", "ЛОСК"}));
        QCOMPARE(ReadListOrder("Pelorin.ini"), ListOrder::Commonness);
        rightClick(form().ListWord);
        choose(menus().MnuAlphabet);
        QCOMPARE(listedWords(form()), kAsFound);
    }

    // The word at the cursor or the first selected: its page opens through the dialog
    // service, the address percent-encoded; the thesaurus's answer shows in a message.
    void looksTheWordUp() {
        crossword(QStringLiteral("*"));
        form().ListWord->setCurrentIndex(form().ListWord->model()->index(2, 0)); // ТОК
        rightClick(form().ListWord);
        choose(menus().ListWordMenu.MnuWiktionary);
        QCOMPARE(m_fake->openedUrls,
                 QStringList{"https://ru.wiktionary.org/wiki/%D1%82%D0%BE%D0%BA"});

        m_fake->openUrlResult = false;
        rightClick(form().ListWord);
        choose(menus().ListWordMenu.MnuWiktionary);
        QVERIFY(m_fake->lastMessageBox());
        QVERIFY(m_fake->lastMessageBox()->text.contains(QStringLiteral("браузер")));

        rightClick(form().ListWord);
        choose(menus().ListWordMenu.MnuSynonyms);
        QVERIFY(m_fake->lastMessageBox());
        const bool installed = QFile::exists("/usr/share/mythes/th_ru_RU_v2.idx");
        QVERIFY2(m_fake->lastMessageBox()->text.contains(
                     installed ? QStringLiteral("Слова «ток» нет в тезаурусе")
                               : QStringLiteral("mythes-ru")),
                 qPrintable(m_fake->lastMessageBox()->text));
        if (installed) {
            gameWithWords();
            form().WordContainer->appendPlainText(QStringLiteral("СОБАКА"));
            const int last = form().WordContainer->document()->blockCount() - 1;
            selectLines(form().WordContainer, last, last, 2);
            rightClick(form().WordContainer);
            choose(menus().WordContainerMenu.MnuSynonyms);
            QVERIFY2(m_fake->lastMessageBox()->text.contains(QStringLiteral("дворняжка")),
                     qPrintable(m_fake->lastMessageBox()->text));
        }
    }

    // The order is kept in a section of its own; the section "Options" keeps its bytes.
    void theOrderIsKeptAndAppliedAtStartUp() {
        writeFile("Pelorin.ini", kDefaultSettingsFile);
        rightClick(form().ListWord);
        choose(menus().MnuLength);
        QCOMPARE(readFile("Pelorin.ini"),
                 std::string(kDefaultSettingsFile) + "[Pelorin]\r\nOrder=Length\r\n");

        m_form.reset();
        m_form = openMainWindow(); // the next start
        QVERIFY(menus().MnuLength->isChecked());
        crossword(QStringLiteral("*"));
        QCOMPARE(listedWords(form()), kByLength);
        rightClick(form().ListWord);
        choose(menus().MnuAlphabet);
        QCOMPARE(readFile("Pelorin.ini"),
                 std::string(kDefaultSettingsFile) + "[Pelorin]\r\nOrder=Alphabet\r\n");
        QCOMPARE(listedWords(form()), kAsFound);

        // Choosing the order already shown writes nothing.
        QFile::remove("Pelorin.ini");
        rightClick(form().ListWord);
        choose(menus().MnuAlphabet);
        QVERIFY(!QFile::exists("Pelorin.ini"));
        QVERIFY(m_fake->messageBoxes.empty());
    }

    // A settings file that cannot be written is reported; the list shows the order chosen.
    void anUnwritableSettingsFile() {
        QVERIFY(QDir().mkdir(QStringLiteral("Pelorin.ini")));
        crossword(QStringLiteral("*"));
        rightClick(form().ListWord);
        choose(menus().MnuLength);
        QCOMPARE(m_fake->messageBoxes.size(), std::size_t(1));
        QCOMPARE(m_fake->messageBoxes[0].text,
                 QStringLiteral("Не могу записать в ") +
                     QDir(QString::fromStdString(dir().path().string()))
                         .filePath(QStringLiteral("Pelorin.ini")) +
                     QLatin1Char('.'));
        QCOMPARE(m_fake->messageBoxes[0].caption, QStringLiteral("Pelorin 4"));
        QCOMPARE(listedWords(form()), kByLength);
        QVERIFY(menus().MnuLength->isChecked());
    }

    // Saving writes the order shown; the second type of the dialog writes UTF-8 with LF.
    void savesInTheOrderShownInEitherType() {
        crossword(QStringLiteral("*"));
        menus().chooseOrder(ListOrder::Length);
        m_fake->saveAs(QStringLiteral("cp.txt"));
        QTest::mouseClick(form().ToolButton5, Qt::LeftButton);
        QCOMPARE(readFile("cp.txt"), cpLines(kByLength));
        const auto &request = m_fake->saveRequests.back();
        QCOMPARE(request.filter, QStringLiteral("Текстовый файл|*.txt"));
        QCOMPARE(request.moreFilters, QStringLiteral("Текстовый файл UTF-8|*.txt"));

        m_fake->saveAs(QStringLiteral("utf8.txt"), 2);
        QTest::mouseClick(form().ToolButton5, Qt::LeftButton);
        QCOMPARE(readFile("utf8.txt"), utf8Lines(kByLength));
        QCOMPARE(m_fake->saveRequests.back().initialName, QStringLiteral("cp.txt"));

        gameWithWords();
        m_fake->saveAs(QStringLiteral("computer.txt"), 2);
        QTest::mouseClick(form().ToolButton5, Qt::LeftButton);
        QCOMPARE(readFile("computer.txt"), utf8Lines({"КОТ", "ТОК", "КТО"}));
        m_fake->saveAs(QStringLiteral("player.txt"), 2);
        QTest::mouseClick(form().ToolButton10, Qt::LeftButton);
        QCOMPARE(readFile("player.txt"), utf8Lines({"СОК", "ОСА"}));
        m_fake->saveAs(QStringLiteral("player.txt"), 1);
        QTest::mouseClick(form().ToolButton10, Qt::LeftButton);
        QCOMPARE(readFile("player.txt"), cpLines({"СОК", "ОСА"}));
        form().gamePanel().GameWords->clear();
        m_fake->saveAs(QStringLiteral("player.txt"), 2);
        form().ToolButton10Click();
        QCOMPARE(readFile("player.txt"), std::string());

        // A target that cannot be created is reported as for the first type.
        QVERIFY(QDir().mkdir(QStringLiteral("folder")));
        m_fake->saveAs(QStringLiteral("folder"), 2);
        QTest::mouseClick(form().ToolButton10, Qt::LeftButton);
        QCOMPARE(m_fake->messageBoxes.size(), std::size_t(1));
        QVERIFY2(m_fake->messageBoxes[0].text.startsWith(QStringLiteral("Не могу создать файл ")),
                 qPrintable(m_fake->messageBoxes[0].text));
    }
};

QTEST_MAIN(TestListMenus)
#include "tst_ListMenus.moc"
