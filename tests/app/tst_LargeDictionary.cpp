// The main window over the big list of word forms (about 1.3 million lines): the program
// starts with every line read and paints its window, and a word-making search lists more
// than 100 000 words, every word found. Skipped when the list has not been built (target
// pelorin-forms). The timings are printed; they are measured, not asserted, since they
// depend on the machine and the build.
#include "app/Startup.h"
#include "app/Unit1.h"
#include "app/Unit4.h"
#include "dictionary/qt/WordListModel.h"
#include "platform/qt/QtText.h"
#include "tests/app/AppTestSupport.h"
#include "tests/qtsupport/FakeDialogService.h"
#include "widgets/Controls.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QListView>
#include <QTest>

using namespace pelorin;
using namespace pelorin::test;

namespace {

const char *const kForms = PELORIN_FORMS_LIST;

// Notes when the main window's client area is first painted, wherever that happens.
class FirstPaint : public QObject {
public:
    explicit FirstPaint(const QElapsedTimer &clock) : m_clock(clock) {
        qApp->installEventFilter(this);
    }
    qint64 at = -1;

protected:
    bool eventFilter(QObject *watched, QEvent *e) override {
        if (at < 0 && e->type() == QEvent::Paint &&
            watched->objectName() == QLatin1String("ClientArea"))
            at = m_clock.elapsed();
        return false;
    }

private:
    const QElapsedTimer &m_clock;
};

} // namespace

class TestLargeDictionary : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() {
        if (!QFile::exists(QString::fromLocal8Bit(kForms)))
            QSKIP("the list of word forms has not been built (target pelorin-forms)");
    }

    void startsAndPaintsWithTheWholeList() {
        WorkDir dir;
        QVERIFY(QFile::copy(QString::fromLocal8Bit(kForms), "Words.txt"));
        FakeDialogService fake;
        QElapsedTimer clock;
        FirstPaint painted(clock);
        qint64 created = -1, loop = -1;
        std::int32_t lines = 0;
        StartupHooks hooks;
        hooks.splashStep = [&](TOKBottomDlg &, int step, PelorinWindows &) {
            if (step == 1)
                created = clock.elapsed();
        };
        hooks.messageLoopStarted = [&](PelorinWindows &w) {
            loop = clock.elapsed();
            while (painted.at < 0 && clock.elapsed() < 10000)
                QApplication::processEvents(QEventLoop::AllEvents, 5);
            lines = w.Form1->Dict.DictLineCount;
            w.Form1->Exit1Click();
        };
        clock.start();
        QCOMPARE(RunPelorin(static_cast<QApplication &>(*qApp), hooks), 0);
        QVERIFY(painted.at >= 0);
        QVERIFY(lines > 1000000);
        qInfo("start-up with %d lines: main window created (dictionary read) after %lld ms, "
              "message loop after %lld ms, main window painted after %lld ms",
              lines - 1, created, loop, std::max(loop, painted.at));
    }

    void aBigSearchListsEveryWordFound() {
        WorkDir dir;
        QVERIFY(QFile::copy(QString::fromLocal8Bit(kForms), "Words.txt"));
        FakeDialogService fake;
        auto form = openMainWindow();
        TForm1 &f = *form;
        f.wordMakingPanel().TxtRes->setText(
            QStringLiteral("ПЕРЕРАСПРЕДЕЛЕНИЕОБОРОТНЫХСТОИМОСТЕЙВЫСОКОКВ"));
        QApplication::processEvents();

        QElapsedTimer clock;
        clock.start();
        f.wordMakingPanel().BeginSearch->click();
        const qint64 searched = clock.elapsed();
        f.ListWord->repaint();
        const qint64 shown = clock.elapsed();

        const int listed = f.ListWordItems->count();
        QCOMPARE(QString::number(listed), f.Status->panelText(1));
        QVERIFY2(listed >= 100000, qPrintable(QString::number(listed)));
        qInfo("search listing %d words: handler %lld ms, list repainted after %lld ms", listed,
              searched, shown);

        clock.restart();
        ComposeResult alone;
        ComposeWords(toCp1251Lossless(f.wordMakingPanel().TxtRes->text()), f.Dict.DictWords, alone);
        qInfo("of which the matcher alone takes about %lld ms", clock.elapsed());

        // Scrolling to the end converts only the rows shown.
        clock.restart();
        f.ListWord->scrollToBottom();
        f.ListWord->repaint();
        qInfo("scrolled to the last row and repainted in %lld ms", clock.elapsed());
    }
};

QTEST_MAIN(TestLargeDictionary)
#include "tst_LargeDictionary.moc"
