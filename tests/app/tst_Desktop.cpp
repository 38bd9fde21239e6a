// The windows on a desktop of today: names for a screen reader, the focus mark of an empty
// list, the keyboard layer's state in the status bar, where the focus goes after a list's
// menu and windows kept on the screen.
#include "app/DesktopAids.h"
#include "app/ListMenus.h"
#include "app/Unit1.h"
#include "app/Unit2.h"
#include "dictionary/qt/WordListModel.h"
#include "editor/qt/dic.h"
#include "settings/qt/Unit5.h"
#include "tests/app/AppTestSupport.h"
#include "tests/qtsupport/Typing.h"
#include "widgets/Controls.h"
#include "widgets/WindowPlacement.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QGroupBox>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTest>
#include <QToolButton>
#include <QToolTip>

using namespace pelorin;
using namespace pelorin::test;

namespace {

QString accessibleText(QWidget *w, QAccessible::Text what) {
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(w);
    return iface ? iface->text(what) : QStringLiteral("(no interface)");
}

// A label the screen reader announces with the control: its own name or, for a drop-down
// list (whose name on Linux is the entry chosen), the label it is labelled by.
QString announcedLabel(QWidget *w) {
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(w);
    if (!iface)
        return QString();
    if (qobject_cast<QComboBox *>(w)) {
        for (const auto &[label, relation] : iface->relations(QAccessible::Label))
            return label->text(QAccessible::Name);
        return QString();
    }
    return iface->text(QAccessible::Name);
}

// The controls of `window` shown now that take the focus or act: those a user reaches with
// the keyboard or the mouse (not the inner edit of a spin box or drop-down list, which speak
// for their control).
QList<QWidget *> actingControls(QWidget *window) {
    QList<QWidget *> controls;
    for (QWidget *w : window->findChildren<QWidget *>()) {
        if (!w->isVisibleTo(window) || !w->isEnabledTo(window))
            continue;
        if (qobject_cast<QAbstractSpinBox *>(w->parentWidget()) ||
            qobject_cast<QComboBox *>(w->parentWidget()))
            continue;
        if (w->focusPolicy() != Qt::NoFocus || qobject_cast<QAbstractButton *>(w))
            controls << w;
    }
    return controls;
}

void verifyEveryControlNamed(QWidget *window) {
    for (QWidget *w : actingControls(window)) {
        QVERIFY2(!announcedLabel(w).isEmpty(),
                 qPrintable(window->objectName() + QLatin1Char('.') + w->objectName() +
                            QStringLiteral(" has no accessible name")));
    }
}

QAccessible::Role roleOf(QWidget *w) {
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(w);
    return iface ? iface->role() : QAccessible::NoRole;
}

// Whether a reader tells `w` at all: a name, and not marked unseen while its window shows.
bool heard(QWidget *w) {
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(w);
    return iface && !iface->text(QAccessible::Name).isEmpty() &&
           (!iface->state().invisible || !w->isVisibleTo(w->window()));
}

QMenu *openMenu() {
    return qobject_cast<QMenu *>(QApplication::activePopupWidget());
}

} // namespace

class TestDesktop : public QObject, public WindowFixture<TForm1> {
    Q_OBJECT

private Q_SLOTS:
    // From СОКОЛ the game's candidates are КОЛ, ЛОСК, ОКО and СОК.
    void init() { startCase({"кол", "лоск", "око", "сок", "сокол"}); }
    void cleanup() {
        if (QMenu *menu = openMenu())
            menu->close();
        endCase();
    }

    // Every control that takes the focus or acts has a name in every mode and in the other
    // windows; the names the user sees beside the controls, the tool buttons' hints among
    // them (also the save button's, which changes with the mode).
    void screenReadersHearEveryControl() {
        TForm1 &f = form();
        struct Expected {
            QWidget *control;
            const char *name;
        };
        const Expected names[] = {
            {f.ToolButton1, "Решение кроссвордов"},
            {f.ToolButton5, "Сохранить готовые слова"},
            {f.ToolButton9, "Выход :("},
            {f.ListWord, "Готовые слова"},
            {f.wordMakingPanel().TxtRes, "Исходное слово"},
            {f.crosswordPanel().CrsWrd, "Буквы для кроссворда"},
            {f.gamePanel().WordGame, "Исходное слово"},
            {f.WordContainer, "Слова компьютера"},
            {f.wordMakingPanel().BeginSearch, "Поиск"},
        };
        for (const Expected &e : names)
            QCOMPARE(accessibleText(e.control, QAccessible::Name), QString::fromUtf8(e.name));
        QCOMPARE(accessibleText(f.wordMakingPanel().TxtRes, QAccessible::Description),
                 QStringLiteral("Сюда вводится исходное слово"));

        verifyEveryControlNamed(&f);
        f.MnuCrs->trigger();
        verifyEveryControlNamed(&f);
        f.MnuGame->trigger();
        QCOMPARE(accessibleText(f.ToolButton5, QAccessible::Name),
                 QStringLiteral("Сохранить слова компьютера"));
        typeText(f.gamePanel().WordGame, QStringLiteral("сокол\n"));
        QVERIFY(f.gamePanel().GameGroup->isEnabled());
        verifyEveryControlNamed(&f);

        TSlovarFrm editor;
        f.setSlovarFrm(&editor);
        f.MnuEditClick();
        QTRY_VERIFY(editor.isVisible());
        verifyEveryControlNamed(&editor);
        editor.hide();

        TFrmOptions options;
        verifyEveryControlNamed(&options);
        QCOMPARE(announcedLabel(options.FontPicker), options.Label1->text());
        // The three text-colour buttons share a caption; each tells its boxes.
        QCOMPARE(accessibleText(options.RESFNT, QAccessible::Description),
                 QStringLiteral("Цвет шрифта окошка \"Исходное слово\""));
        TAboutBox about;
        verifyEveryControlNamed(&about);
    }

    // An empty list with the focus draws a focus frame; without the focus, or with words,
    // it looks as before.
    void anEmptyListShowsItHasTheFocus() {
        TForm1 &f = form();
        QWidget *viewport = f.ListWord->viewport();
        f.wordMakingPanel().TxtRes->setFocus();
        QTRY_VERIFY(f.wordMakingPanel().TxtRes->hasFocus());
        const QImage unfocused = viewport->grab().toImage();
        QTest::keyClick(f.wordMakingPanel().TxtRes, Qt::Key_Tab, Qt::ShiftModifier);
        QTRY_VERIFY(f.ListWord->hasFocus());
        QVERIFY(viewport->grab().toImage() != unfocused);
        f.wordMakingPanel().TxtRes->setFocus();
        QTRY_VERIFY(!f.ListWord->hasFocus());
        QCOMPARE(viewport->grab().toImage(), unfocused);
    }

    // Status panel 2 tells whether the Russian layer is on, changed by each switch at once,
    // and what the keys type follows it.
    void theStatusBarShowsTheLayer() {
        TForm1 &f = form();
        QCOMPARE(f.Status->panelText(2), QStringLiteral("РУС"));
        auto switchLayer = [&](Qt::Key first, Qt::KeyboardModifier firstModifier) {
            QTest::keyPress(f.wordMakingPanel().TxtRes, first);
            QTest::keyPress(f.wordMakingPanel().TxtRes, Qt::Key_Shift, firstModifier);
            QTest::keyRelease(f.wordMakingPanel().TxtRes, Qt::Key_Shift,
                              firstModifier | Qt::ShiftModifier);
            QTest::keyRelease(f.wordMakingPanel().TxtRes, first, firstModifier);
        };
        switchLayer(Qt::Key_Control, Qt::ControlModifier);
        QCOMPARE(f.Status->panelText(2), QStringLiteral("LAT"));
        QTest::keyClicks(f.wordMakingPanel().TxtRes, "abc");
        QCOMPARE(f.wordMakingPanel().TxtRes->text(), QStringLiteral("abc"));
        switchLayer(Qt::Key_Alt, Qt::AltModifier);
        QCOMPARE(f.Status->panelText(2), QStringLiteral("РУС"));
        QTest::keyClicks(f.wordMakingPanel().TxtRes, "f");
        QCOMPARE(f.wordMakingPanel().TxtRes->text(), QStringLiteral("abcа"));
        // The panels keep their places; the layer's text is in the third.
        QCOMPARE(f.Status->panelText(0), QStringLiteral("Слов найдено:"));
    }

    // When a list's menu closes, chosen from or not, the keys go where the user types.
    void afterAListsMenuTheFocusIsWhereTheUserTypes() {
        TForm1 &f = form();
        auto menuOn = [&](QAbstractScrollArea *list, QWidget *expected, bool choose) {
            list->setFocus();
            f.activateWindow();
            QTRY_VERIFY(list->hasFocus());
            QTest::keyClick(list, Qt::Key_Menu);
            QMenu *menu = openMenu();
            QVERIFY(menu);
            if (choose) {
                const QRect item = menu->actionGeometry(menu->actions().constLast());
                QTest::mouseClick(menu, Qt::LeftButton, {}, item.center());
            } else {
                QTest::keyClick(menu, Qt::Key_Escape);
            }
            // The test platform leaves no window active once a popup has closed, as a
            // desktop does not: the main window is made active again, as it would be.
            QTRY_VERIFY(!openMenu());
            f.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&f));
            QTRY_COMPARE(QApplication::focusWidget(), expected);
        };
        menuOn(f.ListWord, f.wordMakingPanel().TxtRes, false);
        f.MnuCrs->trigger();
        menuOn(f.ListWord, f.crosswordPanel().CrsWrd, true);
        f.MnuGame->trigger();
        menuOn(f.WordContainer, f.gamePanel().WordGame, false);
        f.gamePanel().RadioDif->setItemIndex(0); // the computer answers the first of the shortest
        typeText(f.gamePanel().WordGame, QStringLiteral("сокол\n"));
        typeText(f.gamePanel().GameTxt, QStringLiteral("лоск\n"));
        QCOMPARE(f.WordContainer->toPlainText(), QStringLiteral("КОЛ"));
        menuOn(f.gamePanel().GameWords, f.gamePanel().GameTxt, false);
        menuOn(f.WordContainer, f.gamePanel().GameTxt, true);
        // The next word typed is a turn of its own, not the last one again.
        typeText(f.gamePanel().GameTxt, QStringLiteral("сок\n"));
        QCOMPARE(f.gamePanel().GameWords->toPlainText(), QStringLiteral("ЛОСК\nСОК"));
        QVERIFY(m_fake->messageBoxes.empty());
    }

    // The status bar tells its panels and is heard
    // anew when a search ends; groups are named after their own captions; an embossed caption
    // is heard once, a bevel not at all; the editor is a frame, the about box's links are
    // links, the font list is named after its label; the player's pane out of sight is not
    // shown.
    void whatAScreenReaderHears() {
        TForm1 &f = form();
        QCOMPARE(roleOf(f.Status), QAccessible::StatusBar);
        QCOMPARE(accessibleText(f.Status, QAccessible::Name),
                 QStringLiteral("Слов найдено: 0 РУС"));
        typeText(f.wordMakingPanel().TxtRes, QStringLiteral("сокол\n"));
        QCOMPARE(accessibleText(f.Status, QAccessible::Name),
                 QStringLiteral("Слов найдено: 5 РУС"));

        const std::pair<QWidget *, const char *> groups[] = {
            {f.wordMakingPanel().SourseWord, "Исходное слово"},
            {f.wordMakingPanel().WhatToFind, "Что искать"},
            {f.gamePanel().RadioDif, "Сложность"},
            {f.gamePanel().GameStatus, "Состояние игры"},
            {f.gamePanel().GameGroup, "Игра"},
            {f.crosswordPanel().CrsFrm, "Кроссворд"},
        };
        for (const auto &[group, name] : groups) {
            QCOMPARE(roleOf(group), QAccessible::Grouping);
            QCOMPARE(accessibleText(group, QAccessible::Name), QString::fromUtf8(name));
        }
        for (QWidget *bevel : {static_cast<QWidget *>(f.wordMakingPanel().Bevel1),
                               static_cast<QWidget *>(f.wordMakingPanel().Bevel2),
                               static_cast<QWidget *>(f.wordMakingPanel().Bevel3),
                               static_cast<QWidget *>(f.crosswordPanel().Bevel5)})
            QVERIFY2(!heard(bevel), qPrintable(bevel->objectName()));
        const std::pair<QLabel *, QLabel *> embossed[] = {
            {f.crosswordPanel().Label2, f.crosswordPanel().Label8},
            {f.crosswordPanel().Label3, f.crosswordPanel().Label9},
            {f.gamePanel().Label6, f.gamePanel().Label7}};
        for (const auto &[heardOne, silentOne] : embossed) {
            QVERIFY2(heard(heardOne), qPrintable(heardOne->objectName()));
            QVERIFY2(!heard(silentOne), qPrintable(silentOne->objectName()));
        }
        QVERIFY(QAccessible::queryAccessibleInterface(f.gamePanel().GameGroup)->state().invisible);
        f.MnuGame->trigger();
        QVERIFY(!QAccessible::queryAccessibleInterface(f.gamePanel().GameGroup)->state().invisible);
        QCOMPARE(accessibleText(f.ReadyWordsFrame, QAccessible::Name),
                 QStringLiteral("Слова компьютера"));

        TSlovarFrm editor;
        QCOMPARE(roleOf(&editor), QAccessible::Window);
        QCOMPARE(roleOf(editor.Status), QAccessible::StatusBar);
        TFrmOptions options;
        QCOMPARE(accessibleText(options.FontPicker, QAccessible::Name),
                 QStringLiteral("Шрифр вышеперечисленных окошек"));
        QCOMPARE(accessibleText(options.FontPicker, QAccessible::Value),
                 options.FontPicker->currentText());
        QVERIFY(!heard(options.Bevel1));
        TAboutBox about;
        for (QLabel *link : {about.LblEmail, about.LblHomePage, about.LblEmailDic}) {
            QCOMPARE(roleOf(link), QAccessible::Link);
            QCOMPARE(accessibleText(link, QAccessible::Name), link->text());
            QVERIFY(link->focusPolicy() & Qt::TabFocus);
        }
    }

    // A word cut short in the found words shows whole as its tool tip; a reader hears it
    // whole; a word that fits keeps the window's hint.
    void aLongWordIsReadWhole() {
        endCase();
        const QString longWord = QStringLiteral("высокопроизводительность");
        startCase({longWord, "воз"});
        TForm1 &f = form();
        typeText(f.wordMakingPanel().TxtRes, longWord + QLatin1Char('\n'));
        QCOMPARE(listedWords(f), QStringList({"ВЫСОКОПРОИЗВОДИТЕЛЬНОСТЬ", "ВОЗ"}));
        const QModelIndex cut = f.ListWordItems->index(0, 0);
        const QModelIndex fits = f.ListWordItems->index(1, 0);
        const auto tipAt = [&](const QModelIndex &index) -> QString {
            QToolTip::hideText();
            QTest::qWait(50);
            const QPoint at = f.ListWord->visualRect(index).center();
            QHelpEvent help(QEvent::ToolTip, at, f.ListWord->viewport()->mapToGlobal(at));
            QApplication::sendEvent(f.ListWord->viewport(), &help);
            return QToolTip::isVisible() ? QToolTip::text() : QString();
        };
        QCOMPARE(tipAt(cut), QStringLiteral("ВЫСОКОПРОИЗВОДИТЕЛЬНОСТЬ"));
        QCOMPARE(tipAt(fits), QStringLiteral("Pelorin"));
        QAccessibleInterface *list = QAccessible::queryAccessibleInterface(f.ListWord);
        QStringList names;
        for (int i = 0; i < list->childCount(); ++i)
            names << list->child(i)->text(QAccessible::Name);
        QVERIFY2(names.contains(QStringLiteral("ВЫСОКОПРОИЗВОДИТЕЛЬНОСТЬ")),
                 qPrintable(names.join(',')));
        QToolTip::hideText();
    }

    void placesOnTheScreen_data() {
        QTest::addColumn<QRect>("frame");
        QTest::addColumn<QPoint>("place");
        // 640 x 512 is a screen of 1280 x 1024 at scale factor 2.
        QTest::newRow("fits") << QRect(196, 108, 300, 200) << QPoint(196, 108);
        QTest::newRow("fits exactly") << QRect(0, 0, 640, 512) << QPoint(0, 0);
        QTest::newRow("past the right and bottom edges")
            << QRect(196, 108, 463, 440) << QPoint(177, 72);
        QTest::newRow("past the bottom only") << QRect(10, 300, 200, 300) << QPoint(10, 212);
        QTest::newRow("left of and above the area") << QRect(-50, -20, 200, 100) << QPoint(0, 0);
        QTest::newRow("larger than the area") << QRect(100, 100, 700, 600) << QPoint(0, 0);
    }
    void placesOnTheScreen() {
        QFETCH(QRect, frame);
        QFETCH(QPoint, place);
        QCOMPARE(placeOnScreen(frame, QRect(0, 0, 640, 512)), place);
    }

    // A window that would open partly off the screen opens on it, at its own size; the main
    // window, which fits, opens at its place.
    void windowsOpenOnTheScreen() {
        keepWindowsOnScreen();
        QCOMPARE(form().pos(), QPoint(196, 108));
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        QWidget window;
        window.setWindowFlag(Qt::FramelessWindowHint);
        window.setFixedSize(300, 200);
        window.move(area.right() - 100, area.bottom() - 50);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(window.size(), QSize(300, 200));
        QCOMPARE(window.frameGeometry().bottomRight(), area.bottomRight());
        window.hide();
        window.move(area.topLeft() + QPoint(5, 5));
        window.show();
        QCOMPARE(window.pos(), area.topLeft() + QPoint(5, 5));

        // A resizable window larger than the area (a save dialog at scale factor 2) opens as
        // large as the area lets it, all of it on the screen.
        QWidget large;
        large.setWindowFlag(Qt::FramelessWindowHint);
        large.setMinimumSize(100, 100);
        large.resize(area.width() + 400, area.height() + 300);
        large.move(area.topLeft() + QPoint(50, 50));
        large.show();
        QVERIFY(QTest::qWaitForWindowExposed(&large));
        QVERIFY2(area.contains(large.frameGeometry()), qPrintable(QString("%1x%2+%3+%4")
                                                                      .arg(large.width())
                                                                      .arg(large.height())
                                                                      .arg(large.x())
                                                                      .arg(large.y())));
    }

    // A window whose layout is larger than the screen takes the room there is, and a scroll
    // bar's breadth more the other way; one whose layout fits takes the layout's size.
    void aLayoutTooLargeForTheScreenScrolls() {
        QWidget window;
        window.setWindowFlag(Qt::FramelessWindowHint);
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        QCOMPARE(fittedWindowSize(&window, QSize(300, 200), 16), QSize(300, 200));
        QCOMPARE(fittedWindowSize(&window, QSize(area.width() + 20, 200), 16),
                 QSize(area.width(), 216));
        QCOMPARE(fittedWindowSize(&window, QSize(area.width() + 20, area.height() + 5), 16),
                 area.size());
    }
};

QTEST_MAIN(TestDesktop)
#include "tst_Desktop.moc"
