// The main window on a screen too small for it, as at scale factor 2 (this test runs with
// QT_SCALE_FACTOR=2: the test screen of 800 x 600 has room for 400 x 300): the window fits
// the screen, its layout keeps its size and scrolls, and the control that gets the keyboard
// focus scrolls into view, so the game can be played in full.
#include "app/Unit1.h"
#include "tests/app/AppTestSupport.h"
#include "tests/qtsupport/Typing.h"

#include <QAction>
#include <QGroupBox>
#include <QLineEdit>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

using namespace pelorin;
using namespace pelorin::test;

class TestLargeScale : public QObject, public WindowFixture<TForm1> {
    Q_OBJECT

    // Whether all of `w` shows in the scroll area's viewport.
    static bool inView(const QScrollArea &area, const QWidget *w) {
        const QRect shown(w->mapTo(area.viewport(), QPoint(0, 0)), w->size());
        return area.viewport()->rect().contains(shown);
    }

private Q_SLOTS:
    void init() { startCase({"кол", "лоск", "око", "сок", "сокол"}); }
    void cleanup() { endCase(); }

    void theGameIsPlayedOnASmallScreen() {
        TForm1 &f = form();
        const QRect area = f.screen()->availableGeometry();
        QVERIFY2(area.width() < 457, "the test needs a small screen (QT_SCALE_FACTOR=2)");
        const auto *scroller = f.findChild<QScrollArea *>(QStringLiteral("ClientScroller"));
        QVERIFY(scroller);
        QVERIFY(area.contains(f.frameGeometry()));
        QCOMPARE(scroller->widget()->size(), QSize(457, 393));

        QTest::keyClick(f.wordMakingPanel().TxtRes, Qt::Key_G, Qt::ControlModifier);
        QVERIFY(area.contains(f.frameGeometry()));
        QCOMPARE(scroller->widget()->size(), QSize(652, 393));
        typeText(f.gamePanel().WordGame, QStringLiteral("сокол\n"));
        QVERIFY(f.gamePanel().GameTxt->hasFocus());
        QVERIFY(inView(*scroller, f.gamePanel().GameTxt));
        typeText(f.gamePanel().GameTxt, QStringLiteral("лоск\n"));
        QCOMPARE(f.gamePanel().GameWords->toPlainText(), QStringLiteral("ЛОСК"));
        f.gamePanel().WordGame->setFocus();
        QVERIFY(inView(*scroller, f.gamePanel().WordGame));
    }
};

QTEST_MAIN(TestLargeScale)
#include "tst_LargeScale.moc"
