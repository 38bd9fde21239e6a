// The main window as a user drives it: the three modes, the widening for the game, the
// keyboard (default and cancel buttons, menu shortcuts, Tab, access keys) and the commands
// that open other windows or end the program.
#include "app/Unit1.h"
#include "app/Unit2.h"
#include "dictionary/qt/WordListModel.h"
#include "editor/qt/dic.h"
#include "tests/app/AppTestSupport.h"
#include "tests/qtsupport/FakeDialogService.h"
#include "tests/qtsupport/Typing.h"
#include "widgets/Controls.h"
#include "widgets/Fonts.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleFactory>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using namespace pelorin;
using namespace pelorin::test;

namespace {

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget *w) { w->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject *, QEvent *e) override {
        if (e->type() == QEvent::Paint)
            ++count;
        return false;
    }
};

void pressKey(QWidget *target, Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QTest::keyClick(target, key, mods);
}

// Alt with a letter, also one beyond Latin-1 (QTest::keyClick takes only those).
void pressAlt(QWidget *target, QChar letter) {
    const auto key = static_cast<Qt::Key>(letter.toUpper().unicode());
    QTest::sendKeyEvent(QTest::Press, target, key, QString(letter), Qt::AltModifier);
    QTest::sendKeyEvent(QTest::Release, target, key, QString(letter), Qt::AltModifier);
}

struct ModeState {
    bool make, crs, game;
};

ModeState commands(const TForm1 &f) {
    return {f.MnuMake->isEnabled(), f.MnuCrs->isEnabled(), f.MnuGame->isEnabled()};
}

} // namespace

class TestMainWindow : public QObject, public WindowFixture<TForm1> {
    Q_OBJECT

    void verifyToolButtonsMirror() {
        QCOMPARE(form().ToolButton1->isEnabled(), form().MnuCrs->isEnabled());
        QCOMPARE(form().ToolButton2->isEnabled(), form().MnuGame->isEnabled());
        QCOMPARE(form().ToolButton3->isEnabled(), form().MnuMake->isEnabled());
    }

private Q_SLOTS:
    void init() { startCase({"аба", "АБ", "кот", "ток"}); }

    void cleanup() { endCase(); }

    void windowPlaceAndControls() {
        TForm1 &f = form();
        QCOMPARE(f.centralWidget()->size(), QSize(457, 393));
        QCOMPARE(f.outerWidth(), 457 + f.frameAllowance());
        QCOMPARE(f.pos(), QPoint(196, 108));
        QVERIFY(f.minimumSize() == f.maximumSize()); // fixed border
        QVERIFY(!f.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
        // Every control is found by its name.
        for (const char *name :
             {"CoolBar1",      "ToolBar1",   "ReadyWordsFrame", "ListWord",  "WordContainer",
              "ProgressBar",   "SourseWord", "TxtRes",          "LblWait",   "BeginSearch",
              "RarioAllWords", "Counter",    "CrsFrm",          "CrsWrd",    "cross",
              "BtnCross",      "Lblnum",     "GameStatus",      "WordGame",  "RadioDif",
              "BitBtn1",       "GiveUpBtn",  "LblScore",        "GameGroup", "GameTxt",
              "GameWords",     "GameBtn",    "Status",          "loading"})
            QVERIFY2(f.findChild<QWidget *>(QLatin1String(name)), name);
        QCOMPARE(f.wordMakingPanel().SourseWord->geometry(), f.crosswordPanel().CrsFrm->geometry());
        QCOMPARE(f.wordMakingPanel().SourseWord->geometry(), f.gamePanel().GameStatus->geometry());
        QCOMPARE(f.gamePanel().GameBtn->geometry(), QRect(173, 28, 0, 13));
        QCOMPARE(f.Status->panelText(0), QStringLiteral("Слов найдено:"));
        QCOMPARE(f.Status->panelText(1), QStringLiteral("0"));
        QCOMPARE(f.MnuCrs->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_C));
        QCOMPARE(f.N5->shortcut(), QKeySequence(Qt::Key_F1));
        QCOMPARE(f.ProgressBar->Max(), 100);
    }

    // Each mode switch: what it shows, what it empties, the commands' states, the width.
    void modeSwitches() {
        TForm1 &f = form();
        QSignalSpy steps(&f, &TForm1::layoutStep);
        auto *client = f.centralWidget();
        PaintCounter clientPaints(client);

        typeText(f.wordMakingPanel().TxtRes, QStringLiteral("аба\n"));
        QVERIFY(f.ListWordItems->count() > 0);
        QCOMPARE(f.Status->panelText(1), QStringLiteral("2"));

        // → crossword; the narrow window stays as it is.
        f.crosswordPanel().CrsWrd->setText(QStringLiteral("к*"));
        f.crosswordPanel().cross->addPanel({QStringLiteral("к"), 15});
        f.MnuCrs->trigger();
        QCOMPARE(steps.count(), 0);
        QCOMPARE(f.ListWordItems->count(), 0);
        QCOMPARE(f.Status->panelText(1), QStringLiteral("0"));
        QCOMPARE(f.crosswordPanel().CrsWrd->text(), QString());
        QCOMPARE(f.crosswordPanel().cross->panelCount(), 0);
        QCOMPARE(f.crosswordPanel().Lblnum->text(), QStringLiteral("0"));
        QVERIFY(f.crosswordPanel().CrsFrm->isVisible() &&
                !f.wordMakingPanel().SourseWord->isVisible() &&
                !f.gamePanel().GameStatus->isVisible());
        ModeState s = commands(f);
        QVERIFY(s.make && !s.crs && s.game);
        verifyToolButtonsMirror();
        QVERIFY(f.isDefaultButton(f.crosswordPanel().BtnCross) &&
                !f.isDefaultButton(f.wordMakingPanel().BeginSearch));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(f.crosswordPanel().CrsWrd));

        // → game: the window widens in 5-pixel steps to just beyond 653. The outer width
        // counts the frame the platform reports (3 pixels a side assumed when it reports
        // none), so the steps are checked against the narrow window's outer width.
        const int narrow = f.outerWidth();
        QVERIFY(narrow >= 461 && narrow <= 463);
        f.Game.ComputerScore = 7;
        f.Game.PlayerScore = 9;
        const int clientPaintsBefore = clientPaints.count;
        const QPoint place = f.pos();
        const int height = f.height();
        f.MnuGame->trigger();
        QCOMPARE(steps.count(), 39);
        for (int i = 0; i < steps.count(); ++i)
            QCOMPARE(steps.at(i).at(0).toInt(), narrow + 5 * (i + 1));
        QVERIFY(steps.last().at(0).toInt() > 653 && steps.last().at(0).toInt() - 5 <= 653);
        QVERIFY(clientPaints.count - clientPaintsBefore >= 39); // repainted at every step
        QCOMPARE(f.width(), 652);
        QCOMPARE(f.outerWidth(), narrow + 195);
        QCOMPARE(f.height(), height);
        QCOMPARE(f.pos(), place);
        QCOMPARE(f.CoolBar1->width(), 652);
        QCOMPARE(f.Status->width(), 652);
        QCOMPARE(f.Game.ComputerScore, 0);
        QCOMPARE(f.Game.PlayerScore, 0);
        QCOMPARE(f.ReadyWordsFrame->title(), QStringLiteral("Слова компьютера"));
        QVERIFY(f.ToolButton10->isEnabled());
        QCOMPARE(f.ToolButton5->toolTip(), QStringLiteral("Сохранить слова компьютера"));
        QVERIFY(f.WordContainer->isVisible() && !f.ListWord->isVisible());
        QVERIFY(f.gamePanel().GameStatus->isVisible() && !f.crosswordPanel().CrsFrm->isVisible() &&
                !f.wordMakingPanel().SourseWord->isVisible());
        QVERIFY(!f.gamePanel().GameGroup->isEnabled());
        QVERIFY(f.gamePanel().BitBtn1->isEnabled() && f.isDefaultButton(f.gamePanel().BitBtn1));
        QVERIFY(f.isDefaultButton(f.gamePanel().GameBtn));
        QCOMPARE(f.gamePanel().LblScore->text(), QStringLiteral("0:0"));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(f.gamePanel().WordGame));
        s = commands(f);
        QVERIFY(s.make && s.crs && !s.game);
        verifyToolButtonsMirror();

        // → word making: back in 39 steps to 463; the game's lists and the source are emptied.
        f.WordContainer->setPlainText(QStringLiteral("КОТ"));
        f.gamePanel().GameWords->setPlainText(QStringLiteral("ТОК"));
        f.gamePanel().GameTxt->setText(QStringLiteral("ОКТ"));
        f.wordMakingPanel().TxtRes->setText(QStringLiteral("старое"));
        f.gamePanel().GiveUpBtn->setEnabled(true);
        f.Status->setPanelText(1, QStringLiteral("12"));
        steps.clear();
        f.MnuMake->trigger();
        QCOMPARE(steps.count(), 39);
        QCOMPARE(steps.first().at(0).toInt(), narrow + 190);
        QCOMPARE(steps.last().at(0).toInt(), narrow);
        QCOMPARE(f.width(), 457);
        QCOMPARE(f.ReadyWordsFrame->title(), QStringLiteral("Готовые слова"));
        QVERIFY(!f.ToolButton10->isEnabled());
        QVERIFY(!f.gamePanel().GiveUpBtn->isEnabled());
        QCOMPARE(f.Status->panelText(1), QStringLiteral("0"));
        QCOMPARE(f.ToolButton5->toolTip(), QStringLiteral("Сохранить готовые слова"));
        QCOMPARE(f.WordContainer->toPlainText(), QString());
        QCOMPARE(f.gamePanel().GameWords->toPlainText(), QString());
        QCOMPARE(f.gamePanel().GameTxt->text(), QString());
        QCOMPARE(f.wordMakingPanel().TxtRes->text(), QString());
        QVERIFY(!f.WordContainer->isVisible() && f.ListWord->isVisible());
        QVERIFY(f.wordMakingPanel().SourseWord->isVisible());
        QVERIFY(f.isDefaultButton(f.wordMakingPanel().BeginSearch) &&
                !f.isDefaultButton(f.gamePanel().GameBtn));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(f.wordMakingPanel().TxtRes));
        s = commands(f);
        QVERIFY(!s.make && s.crs && s.game);
        verifyToolButtonsMirror();
    }

    void narrowingTheNarrowWindowStillResets() {
        TForm1 &f = form();
        QSignalSpy steps(&f, &TForm1::layoutStep);
        f.ReadyWordsFrame->setTitle(QStringLiteral("Слова компьютера"));
        f.ToolButton10->setEnabled(true);
        f.gamePanel().GiveUpBtn->setEnabled(true);
        f.Status->setPanelText(1, QStringLiteral("5"));
        f.SwitchGameLayout(QStringLiteral("decrice"));
        QCOMPARE(steps.count(), 0);
        QCOMPARE(f.width(), 457);
        QCOMPARE(f.ReadyWordsFrame->title(), QStringLiteral("Готовые слова"));
        QVERIFY(!f.ToolButton10->isEnabled());
        QVERIFY(!f.gamePanel().GiveUpBtn->isEnabled());
        QCOMPARE(f.Status->panelText(1), QStringLiteral("0"));
    }

    // Leaving the game returns the window exactly to its narrow client width, whatever the
    // frame adds: the 5-pixel steps stop at the narrow width, and a thin frame ends with one
    // shorter step.
    void narrowingEndsAtTheNarrowWidthUnderAnyFrame_data() {
        QTest::addColumn<int>("frame"); // both sides together
        QTest::addColumn<int>("steps");
        QTest::newRow("1-pixel border") << 2 << 39;
        QTest::newRow("odd frame") << 3 << 39;
        QTest::newRow("3-pixel border") << 6 << 39;
        QTest::newRow("5-pixel border") << 10 << 38;
    }
    void narrowingEndsAtTheNarrowWidthUnderAnyFrame() {
        QFETCH(int, frame);
        QFETCH(int, steps);
        class FramedForm : public TForm1 {
        public:
            explicit FramedForm(int frame) : m_frame(frame) {}
            int frameAllowance() const override { return m_frame; }

        private:
            int m_frame;
        };
        m_form.reset();
        FramedForm f(frame);
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        QSignalSpy widths(&f, &TForm1::layoutStep);
        f.MnuGame->trigger();
        QCOMPARE(widths.count(), steps);
        widths.clear();
        f.MnuMake->trigger();
        QCOMPARE(widths.count(), steps);
        QCOMPARE(f.width(), 457);
        QCOMPARE(widths.last().at(0).toInt(), 457 + frame);
        for (int i = 0; i + 1 < widths.count(); ++i)
            QVERIFY(widths.at(i).at(0).toInt() - widths.at(i + 1).at(0).toInt() <= 5);
    }

    // In the program's classic style the mode's default button has the dark frame of a
    // default button around its bevel; the other buttons have none.
    void theDefaultButtonIsDrawnAsSuch() {
        TForm1 &f = form();
        std::unique_ptr<QStyle> classic(QStyleFactory::create(QStringLiteral("Windows")));
        QVERIFY(classic);
        const QList<QPushButton *> buttons{f.wordMakingPanel().BeginSearch,
                                           f.crosswordPanel().BtnCross, f.gamePanel().BitBtn1,
                                           f.gamePanel().GiveUpBtn};
        for (QPushButton *b : buttons)
            b->setStyle(classic.get());
        auto framed = [](QPushButton *b) {
            const QImage image = b->grab().toImage();
            const QRgb shadow = b->palette().color(QPalette::Shadow).rgb();
            return image.pixel(0, 0) == shadow && image.pixel(b->width() / 2, 0) == shadow;
        };
        QVERIFY(framed(f.wordMakingPanel().BeginSearch));
        QVERIFY(!framed(f.crosswordPanel().BtnCross));
        f.MnuCrs->trigger();
        QVERIFY(framed(f.crosswordPanel().BtnCross));
        QVERIFY(!framed(f.wordMakingPanel().BeginSearch));
        f.MnuGame->trigger();
        QVERIFY(framed(f.gamePanel().BitBtn1));
        QVERIFY(!framed(f.gamePanel().GiveUpBtn));
        for (QPushButton *b : buttons)
            b->setStyle(nullptr);
    }

    void toolButtonsRunTheModeCommands() {
        TForm1 &f = form();
        QTest::mouseClick(f.ToolButton3, Qt::LeftButton); // disabled: nothing happens
        QVERIFY(f.wordMakingPanel().SourseWord->isVisible());
        QTest::mouseClick(f.ToolButton1, Qt::LeftButton);
        QVERIFY(f.crosswordPanel().CrsFrm->isVisible());
        QTest::mouseClick(f.ToolButton2, Qt::LeftButton);
        QVERIFY(f.gamePanel().GameStatus->isVisible());
        QTest::mouseClick(f.ToolButton3, Qt::LeftButton);
        QVERIFY(f.wordMakingPanel().SourseWord->isVisible());
    }

    void enterPressesTheModesDefaultButton() {
        TForm1 &f = form();
        QSignalSpy search(f.wordMakingPanel().BeginSearch, &QPushButton::clicked);
        QSignalSpy crossSearch(f.crosswordPanel().BtnCross, &QPushButton::clicked);
        QSignalSpy start(f.gamePanel().BitBtn1, &QPushButton::clicked);
        QSignalSpy turn(f.gamePanel().GameBtn, &QPushButton::clicked);

        // word making: from the edit, a radio button and the spin edit
        for (QWidget *w : {static_cast<QWidget *>(f.wordMakingPanel().TxtRes),
                           static_cast<QWidget *>(f.wordMakingPanel().RadioNotMore),
                           static_cast<QWidget *>(f.wordMakingPanel().Counter)}) {
            w->setFocus();
            pressKey(w, Qt::Key_Return);
        }
        pressKey(f.wordMakingPanel().TxtRes, Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(search.count(), 4);
        QCOMPARE(m_fake->beeps, 4);
        QCOMPARE(crossSearch.count(), 0);

        f.MnuCrs->trigger();
        pressKey(f.crosswordPanel().CrsWrd, Qt::Key_Return);
        QCOMPARE(crossSearch.count(), 1);
        QCOMPARE(search.count(), 4);

        // game, before a game: the pane is disabled, so BitBtn1 acts
        f.MnuGame->trigger();
        pressKey(f.gamePanel().WordGame, Qt::Key_Return);
        QCOMPARE(start.count(), 1);
        QCOMPARE(turn.count(), 0);
        // during a game: BitBtn1 disabled, the pane enabled, so GameBtn acts
        f.gamePanel().GameGroup->setEnabled(true);
        f.gamePanel().BitBtn1->setEnabled(false);
        f.gamePanel().GameTxt->setFocus();
        pressKey(f.gamePanel().GameTxt, Qt::Key_Return);
        QCOMPARE(turn.count(), 1);
        QCOMPARE(start.count(), 1);
        QCOMPARE(crossSearch.count(), 1);
    }

    void escapePressesGiveUpOnlyWhileItCanAct() {
        TForm1 &f = form();
        QSignalSpy giveUp(f.gamePanel().GiveUpBtn, &QPushButton::clicked);
        f.MnuGame->trigger();
        pressKey(f.gamePanel().WordGame, Qt::Key_Escape); // disabled
        QCOMPARE(giveUp.count(), 0);
        f.gamePanel().GiveUpBtn->setEnabled(true);
        pressKey(f.gamePanel().WordGame, Qt::Key_Escape);
        QCOMPARE(giveUp.count(), 1);

        f.MnuMake->trigger();
        f.gamePanel().GiveUpBtn->setEnabled(true); // enabled but hidden with its panel
        pressKey(f.wordMakingPanel().TxtRes, Qt::Key_Escape);
        QCOMPARE(giveUp.count(), 1);
    }

    // Ctrl+C in an edit is the crossword command, never a copy.
    void ctrlCSwitchesModeAndCopiesNothing() {
        TForm1 &f = form();
        QClipboard *clipboard = QGuiApplication::clipboard();
        clipboard->setText(QStringLiteral("прежнее"));

        typeText(f.wordMakingPanel().TxtRes, QStringLiteral("слово"));
        f.wordMakingPanel().TxtRes->selectAll();
        pressKey(f.wordMakingPanel().TxtRes, Qt::Key_C, Qt::ControlModifier);
        QVERIFY(f.crosswordPanel().CrsFrm->isVisible());
        QCOMPARE(clipboard->text(), QStringLiteral("прежнее"));

        // In crossword mode the command is disabled: the key does nothing at all.
        typeText(f.crosswordPanel().CrsWrd, QStringLiteral("к*со"));
        f.crosswordPanel().CrsWrd->selectAll();
        pressKey(f.crosswordPanel().CrsWrd, Qt::Key_C, Qt::ControlModifier);
        QVERIFY(f.crosswordPanel().CrsFrm->isVisible());
        QCOMPARE(f.crosswordPanel().CrsWrd->text(), QStringLiteral("к*со"));
        QCOMPARE(clipboard->text(), QStringLiteral("прежнее"));

        // The other shortcuts win over the edit as well.
        pressKey(f.crosswordPanel().CrsWrd, Qt::Key_G, Qt::ControlModifier);
        QVERIFY(f.gamePanel().GameStatus->isVisible());
        pressKey(f.gamePanel().WordGame, Qt::Key_W, Qt::ControlModifier);
        QVERIFY(f.wordMakingPanel().SourseWord->isVisible());
    }

    void tabReachesOnlyTheShownPanel_data() {
        QTest::addColumn<int>("mode"); // 0 word making, 1 crossword, 2 game
        QTest::newRow("word making") << 0;
        QTest::newRow("crossword") << 1;
        QTest::newRow("game") << 2;
    }

    void tabReachesOnlyTheShownPanel() {
        QFETCH(int, mode);
        TForm1 &f = form();
        if (mode == 1)
            f.MnuCrs->trigger();
        if (mode == 2)
            f.MnuGame->trigger();
        QList<QWidget *> hidden = {f.crosswordPanel().CrsFrm, f.gamePanel().GameStatus,
                                   f.wordMakingPanel().SourseWord};
        hidden.removeAt(mode == 0 ? 2 : mode == 1 ? 0 : 1);
        if (mode != 2)
            hidden << f.gamePanel().GameGroup;
        QSet<QWidget *> reached;
        for (int i = 0; i < 40; ++i) {
            QWidget *focused = QApplication::focusWidget();
            QVERIFY(focused);
            reached << focused;
            pressKey(focused, Qt::Key_Tab);
        }
        for (QWidget *w : reached) {
            for (QWidget *panel : hidden)
                QVERIFY2(!inside(w, panel), qPrintable(w->objectName()));
        }
    }

    void accessKeysReachOnlyTheShownPanel() {
        TForm1 &f = form();
        QSignalSpy search(f.wordMakingPanel().BeginSearch, &QPushButton::clicked);
        QSignalSpy crossSearch(f.crosswordPanel().BtnCross, &QPushButton::clicked);
        QSignalSpy start(f.gamePanel().BitBtn1, &QPushButton::clicked);
        pressAlt(f.wordMakingPanel().TxtRes, QChar(u'и')); // &Искать
        pressAlt(f.wordMakingPanel().TxtRes, QChar(u'е')); // По&ехали
        pressAlt(f.wordMakingPanel().TxtRes, QChar(u'п')); // &Поиск
        // An access key presses its button at once and clicks it a moment later: a button
        // is down from the key to its click, so one neither down nor clicked was not reached.
        QTRY_COMPARE(search.count(), 1);
        QVERIFY(!f.crosswordPanel().BtnCross->isDown());
        QVERIFY(!f.gamePanel().BitBtn1->isDown());
        QCOMPARE(crossSearch.count(), 0);
        QCOMPARE(start.count(), 0);
    }

    // On a Latin keyboard with the Russian layer on, Alt with a key is the access key of the
    // Russian letter on it, and types nothing; the access keys of hidden panels do nothing.
    void accessKeysOnALatinKeyboard() {
        TForm1 &f = form();
        QSignalSpy search(f.wordMakingPanel().BeginSearch, &QPushButton::clicked);
        QSignalSpy crossSearch(f.crosswordPanel().BtnCross, &QPushButton::clicked);
        QSignalSpy start(f.gamePanel().BitBtn1, &QPushButton::clicked);
        typeText(f.wordMakingPanel().TxtRes, QStringLiteral("аба"));
        pressKey(f.wordMakingPanel().TxtRes, Qt::Key_B, Qt::AltModifier); // И of &Искать, hidden
        pressKey(f.wordMakingPanel().TxtRes, Qt::Key_T, Qt::AltModifier); // Е of По&ехали, hidden
        pressKey(f.wordMakingPanel().TxtRes, Qt::Key_G, Qt::AltModifier); // П of &Поиск
        QTRY_COMPARE(search.count(), 1);
        QTest::qWait(300);
        QCOMPARE(crossSearch.count(), 0);
        QCOMPARE(start.count(), 0);
        QCOMPARE(f.wordMakingPanel().TxtRes->text(), QStringLiteral("аба"));
        QCOMPARE(f.Status->panelText(1), QStringLiteral("2"));

        f.MnuGame->trigger();
        typeText(f.gamePanel().WordGame, QStringLiteral("кот"));
        pressKey(f.gamePanel().WordGame, Qt::Key_T, Qt::AltModifier);
        QTRY_COMPARE(start.count(), 1);
        QCOMPARE(search.count(), 1);
        QCOMPARE(f.gamePanel().WordGame->text(), QStringLiteral("КОТ"));

        // Alt+A opens "&Файл"; in "&Режим работы" (Alt+H) the R key is К of "&Кроссворд".
        pressKey(QApplication::focusWidget(), Qt::Key_A, Qt::AltModifier);
        QTRY_VERIFY(f.N1->isVisible());
        pressKey(f.N1, Qt::Key_Escape);
        QTRY_VERIFY(!f.N1->isVisible());
        pressKey(QApplication::focusWidget(), Qt::Key_H, Qt::AltModifier);
        QTRY_VERIFY(f.N2->isVisible());
        pressKey(f.N2, Qt::Key_R);
        QTRY_VERIFY(f.crosswordPanel().CrsFrm->isVisible());
        QVERIFY(!f.N2->isVisible());
    }

    // A system layout without a Latin group reports the C and G keys as С and П; the menu
    // shortcuts are keys all the same, and a disabled command's key still copies nothing.
    void shortcutsOnARussianOnlyKeyboard() {
        TForm1 &f = form();
        auto ctrl = [](QWidget *w, char16_t russian) {
            QTest::sendKeyEvent(QTest::Click, w, Qt::Key(QChar(russian).unicode()), QString(),
                                Qt::ControlModifier);
        };
        ctrl(f.wordMakingPanel().TxtRes, u'С');
        QVERIFY(f.crosswordPanel().CrsFrm->isVisible());
        QClipboard *clipboard = QGuiApplication::clipboard();
        clipboard->setText(QStringLiteral("прежнее"));
        typeText(f.crosswordPanel().CrsWrd, QStringLiteral("к*со"));
        f.crosswordPanel().CrsWrd->selectAll();
        ctrl(f.crosswordPanel().CrsWrd, u'С');
        QCOMPARE(clipboard->text(), QStringLiteral("прежнее"));
        ctrl(f.crosswordPanel().CrsWrd, u'П');
        QVERIFY(f.gamePanel().GameStatus->isVisible());
        ctrl(f.gamePanel().WordGame, u'Ц');
        QVERIFY(f.wordMakingPanel().SourseWord->isVisible());
    }

    void f1OpensTheAboutBox() {
        TForm1 &f = form();
        TAboutBox box;
        f.setAboutBox(&box);
        QWidget *modal = nullptr;
        QTimer::singleShot(0, [&] {
            modal = QApplication::activeModalWidget();
            if (modal)
                modal->close();
        });
        pressKey(f.wordMakingPanel().TxtRes, Qt::Key_F1);
        QCOMPARE(modal, static_cast<QWidget *>(&box));
        QCOMPARE(box.windowTitle(), QStringLiteral("О Pelorin'е"));
        QVERIFY(!box.isVisible());
    }

    void editorCommandShowsTheNoticeUntilTheEditorIsUp() {
        TForm1 &f = form();
        TSlovarFrm editor;
        bool noticeWhileShowing = false;
        connect(&editor, &TSlovarFrm::shown, this,
                [&] { noticeWhileShowing = f.loading->isVisible(); });
        f.setSlovarFrm(&editor);
        QVERIFY(!f.loading->isVisible());
        pressKey(f.wordMakingPanel().TxtRes, Qt::Key_E, Qt::ControlModifier);
        QVERIFY(editor.isVisible());
        QVERIFY(noticeWhileShowing);
        QVERIFY(!f.loading->isVisible());
        // Again while it is open: no notice is left standing.
        f.MnuEdit->trigger();
        QVERIFY(!f.loading->isVisible());
        QVERIFY(editor.isVisible());
    }

    // The word fields take Russian from the program's own layout, code page 1251 only, and
    // their own rules (upper case and 27 characters for the game's source word, 16 for the
    // pattern).
    void wordFieldsAndTheirRules() {
        TForm1 &f = form();
        typeText(f.wordMakingPanel().TxtRes, QStringLiteral("ghbdtn"));
        QCOMPARE(f.wordMakingPanel().TxtRes->text(), QStringLiteral("привет"));
        // The source word has no length limit.
        QApplication::clipboard()->setText(QString(40000, QChar(u'а')));
        f.wordMakingPanel().TxtRes->selectAll();
        f.wordMakingPanel().TxtRes->paste();
        QCOMPARE(f.wordMakingPanel().TxtRes->text().size(), 40000);
        f.wordMakingPanel().TxtRes->clear();
        f.MnuGame->trigger();
        typeText(f.gamePanel().WordGame, QStringLiteral("кот ёж"));
        QCOMPARE(f.gamePanel().WordGame->text(), QStringLiteral("КОТ ЁЖ"));
        f.gamePanel().WordGame->clear();
        typeText(f.gamePanel().WordGame, QString(30, QChar(u'а')));
        QCOMPARE(f.gamePanel().WordGame->text(), QString(27, QChar(u'А')));
        f.MnuCrs->trigger();
        typeText(f.crosswordPanel().CrsWrd, QString(20, QLatin1Char('?')));
        QCOMPARE(f.crosswordPanel().CrsWrd->text().size(), 16);
        QCOMPARE(QFontInfo(pelorin::windowFont()).family(), QStringLiteral("Liberation Sans"));
    }

    void exitCommandsEndTheProgram() {
        TForm1 &f = form();
        QSignalSpy ended(&f, &TForm1::programEndRequested);
        pressKey(f.wordMakingPanel().TxtRes, Qt::Key_Q, Qt::ControlModifier);
        QCOMPARE(ended.count(), 1);
        QTest::mouseClick(f.ToolButton9, Qt::LeftButton);
        QCOMPARE(ended.count(), 2);
        f.close();
        QCOMPARE(ended.count(), 3);
        QVERIFY(m_fake->messageBoxes.empty()); // no question asked
    }
};

QTEST_MAIN(TestMainWindow)
#include "tst_MainWindow.moc"
