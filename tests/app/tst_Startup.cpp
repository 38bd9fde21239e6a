// The program's start-up as a user meets it: with and without the dictionary, with and
// without the file of added words.
#include "app/Startup.h"
#include "app/Unit1.h"
#include "app/Unit2.h"
#include "app/Unit4.h"
#include "editor/qt/dic.h"
#include "platform/qt/KeyboardLayout.h"
#include "settings/qt/Unit5.h"
#include "tests/app/AppTestSupport.h"
#include "tests/qtsupport/FakeDialogService.h"
#include "widgets/Controls.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>
#include <QToolButton>
#include <atomic>
#include <csignal>
#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace pelorin;
using namespace pelorin::test;

namespace {

// A copy of the state at one splash step. Values are stored instead of pointers because the splash
// window is gone by the time the test checks them.
struct SplashStep {
    int percent;
    bool visible;
    bool onTop;
    QSize size;
    bool slovarFrm, frmOptions, aboutBox; // which windows exist at this step
    // Tells whether the dictionary block has been carried out: it disables MnuMake, so this is
    // false with a dictionary and true without one.
    bool makeEnabled;
};

// Filled by the hooks from observe() while the program runs and read after RunPelorin has
// returned. The flags start at the opposite of what a good start-up gives, for example makeEnabled
// at true, so a value that was not recorded fails its check.
struct Seen {
    std::vector<SplashStep> steps;
    // QPointer turns null when the window is deleted, so its end can be tested without touching
    // freed memory.
    QPointer<TOKBottomDlg> splash;
    bool loopRan = false;
    bool splashGoneAtLoop = false;
    QString title;
    bool makeEnabled = true, tb3Enabled = true, crsEnabled = false, tb1Enabled = false,
         gameEnabled = false, tb2Enabled = false, tb10Enabled = true;
    bool wordMakingShown = false, crossHidden = false, gameHidden = false, listShown = false,
         containerHidden = false;
    // These two are only compared with each other after the run, not dereferenced. Both start as
    // null and would then be equal, which is why loopRan is checked first.
    QWidget *focus = nullptr;
    QLineEdit *txtRes = nullptr;
    QSize clientSize;
    bool russian = false;
    bool otherWindowsHidden = false;
    bool active = false;
};

// Writes to a FIFO whenever a reader has opened it, from a few seconds on: a reader that
// waits for a writer (as the program once did, for ever) gets a line and the end of the file,
// so the test fails instead of hanging.
class FifoFeeder {
public:
    explicit FifoFeeder(const char *path) : m_path(path), m_thread([this] { run(); }) {}
    // The flag has to be set before the join, or the loop would not end. The join is needed
    // because destroying a std::thread that is still joinable terminates the process.
    ~FifoFeeder() {
        m_stop = true;
        m_thread.join();
    }

private:
    void run() {
        // Writing to a FIFO whose reader has just closed it raises SIGPIPE, which by default kills
        // the process. Blocked in this thread, it leaves only a failed write, and that is ignored.
        sigset_t pipe;
        sigemptyset(&pipe);
        sigaddset(&pipe, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &pipe, nullptr);
        // The time is counted in sleeps of 20 ms, so the first attempt to open comes after 151 of
        // them, about three seconds. Short sleeps also let the destructor return quickly.
        for (int waited = 0; !m_stop; waited += 20) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            if (waited < 3000)
                continue;
            // With O_NONBLOCK, opening for writing fails at once when no reader is there. A
            // blocking open would hang this thread and with it the join in the destructor.
            const int fd = ::open(m_path, O_WRONLY | O_NONBLOCK);
            if (fd >= 0) {
                [[maybe_unused]] const auto n = ::write(fd, "x\r\n", 3);
                ::close(fd);
            }
        }
    }
    // Only the pointer is kept, so the string must outlive the feeder; a literal does.
    const char *m_path;
    std::atomic<bool> m_stop{false};
    // Declared last because members are initialised in this order: the thread starts running at
    // once and reads m_path and m_stop.
    std::thread m_thread;
};

// The hooks hold a reference to seen, so it must live until RunPelorin has returned. The first
// hook adds one entry per gauge step, the second takes a picture of the running program and then
// closes it.
StartupHooks observe(Seen &seen) {
    StartupHooks hooks;
    hooks.splashStep = [&seen](TOKBottomDlg &splash, int, PelorinWindows &w) {
        seen.splash = &splash;
        // The later windows are still null at the early steps, so they are only compared with
        // nullptr, while Form1 is used directly and must already exist.
        seen.steps.push_back({splash.prog->percentDone(), splash.isVisible(),
                              splash.windowFlags().testFlag(Qt::WindowStaysOnTopHint),
                              splash.size(), w.SlovarFrm != nullptr, w.FrmOptions != nullptr,
                              w.AboutBox != nullptr, w.Form1->MnuMake->isEnabled()});
    };
    hooks.messageLoopStarted = [&seen](PelorinWindows &w) {
        TForm1 &f = *w.Form1;
        seen.loopRan = true;
        seen.splashGoneAtLoop = seen.splash.isNull();
        seen.title = f.windowTitle();
        seen.makeEnabled = f.MnuMake->isEnabled();
        seen.tb3Enabled = f.ToolButton3->isEnabled();
        seen.crsEnabled = f.MnuCrs->isEnabled();
        seen.tb1Enabled = f.ToolButton1->isEnabled();
        seen.gameEnabled = f.MnuGame->isEnabled();
        seen.tb2Enabled = f.ToolButton2->isEnabled();
        seen.tb10Enabled = f.ToolButton10->isEnabled();
        seen.wordMakingShown = f.wordMakingPanel().SourseWord->isVisible();
        seen.crossHidden = !f.crosswordPanel().CrsFrm->isVisible();
        seen.gameHidden = !f.gamePanel().GameStatus->isVisible();
        seen.listShown = f.ListWord->isVisible();
        seen.containerHidden = !f.WordContainer->isVisible();
        // focusWidget() gives null while no window of the program is active, so activation is
        // requested and awaited before the focus is read.
        f.activateWindow();
        seen.active = QTest::qWaitForWindowActive(&f);
        seen.focus = QApplication::focusWidget();
        seen.txtRes = f.wordMakingPanel().TxtRes;
        seen.clientSize = f.centralWidget()->size();
        seen.russian = KeyboardLayout::instance().isRussian();
        seen.otherWindowsHidden =
            !w.SlovarFrm->isVisible() && !w.FrmOptions->isVisible() && !w.AboutBox->isVisible();
        // Must stay last: it ends the message loop, and nothing else in the test would make
        // RunPelorin return.
        f.Exit1Click();
    };
    return hooks;
}

// The cast holds because QTEST_MAIN creates a QApplication in a test that uses widgets.
QApplication &app() {
    return static_cast<QApplication &>(*QCoreApplication::instance());
}

} // namespace

// There is no shared fixture: each case makes its own WorkDir first, as the program looks for its
// files in the current directory, then the fake dialogs, and only then starts the program or the
// form.
class TestStartup : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void startsWithTheDictionary_data() {
        QTest::addColumn<bool>("sendExists");
        QTest::newRow("send.txt missing") << false;
        QTest::newRow("send.txt present") << true;
    }

    void startsWithTheDictionary() {
        QFETCH(bool, sendExists);
        WorkDir dir;
        writeWords({"аба", "кот"});
        const std::string added = cp("СЛОН\r\n");
        if (sendExists)
            writeFile("send.txt", added);
        FakeDialogService fake;
        // Set to the other layout on purpose, so that seen.russian can only be true if the
        // start-up switched it.
        KeyboardLayout::instance().setRussian(false);

        Seen seen;
        QCOMPARE(RunPelorin(app(), observe(seen)), 0);

        QVERIFY(fake.messageBoxes.empty());
        QVERIFY(seen.loopRan);
        QCOMPARE(QFile::exists("send.txt"), true);
        // A file that was there keeps its bytes, and a missing one is created empty.
        QCOMPARE(readFile("send.txt"), sendExists ? added : std::string());

        // The gauge steps through its four values while the later windows are created.
        QCOMPARE(seen.steps.size(), std::size_t(4));
        const int percents[] = {25, 50, 75, 100};
        for (std::size_t i = 0; i < 4; ++i) {
            QCOMPARE(seen.steps[i].percent, percents[i]);
            QVERIFY(seen.steps[i].visible);
            QVERIFY(seen.steps[i].onTop);
            QCOMPARE(seen.steps[i].size, QSize(315, 99));
            // SlovarFrm exists and MnuMake is disabled at every step, so both are done before the
            // gauge first shows 25.
            QVERIFY(seen.steps[i].slovarFrm);
            QVERIFY(!seen.steps[i].makeEnabled);
        }
        // FrmOptions appears between 25 and 50 and AboutBox between 50 and 75, which fixes the
        // order of creation.
        QVERIFY(!seen.steps[0].frmOptions);
        QVERIFY(seen.steps[1].frmOptions && !seen.steps[1].aboutBox);
        QVERIFY(seen.steps[2].aboutBox);
        QVERIFY(seen.splashGoneAtLoop);

        QCOMPARE(seen.title, QStringLiteral("Pelorin 4 - beta"));
        // Word making is the panel shown at the start, so its own menu item and button are
        // disabled while those of the other two modes can be used.
        QVERIFY(!seen.makeEnabled);
        QVERIFY(!seen.tb3Enabled);
        QVERIFY(seen.crsEnabled && seen.tb1Enabled);
        QVERIFY(seen.gameEnabled && seen.tb2Enabled);
        QVERIFY(!seen.tb10Enabled);
        QVERIFY(seen.wordMakingShown && seen.crossHidden && seen.gameHidden);
        QVERIFY(seen.listShown && seen.containerHidden);
        QCOMPARE(seen.focus, static_cast<QWidget *>(seen.txtRes));
        QCOMPARE(seen.clientSize, QSize(457, 393));
        QVERIFY(seen.russian);
        QVERIFY(seen.otherWindowsHidden);
        QVERIFY(seen.active);
    }

    // The directory is left without Words.txt. Even so the run returns 0, and the message box is
    // the only sign of the failure.
    void endsWithoutTheDictionary() {
        WorkDir dir;
        FakeDialogService fake;

        Seen seen;
        QCOMPARE(RunPelorin(app(), observe(seen)), 0);

        QCOMPARE(fake.messageBoxes.size(), std::size_t(1));
        const auto &box = fake.messageBoxes.front();
        QCOMPARE(box.text, QStringLiteral("Словарь не найден, Pelorin завершает работу!"));
        QCOMPARE(box.caption, QStringLiteral("Ошибка"));
        QCOMPARE(box.icon, DialogService::Icon::Error);
        QCOMPARE(box.buttons, DialogService::Buttons::Ok);

        // The file of added words is still made and the splash sequence still runs; then the
        // program ends without running its message loop.
        QVERIFY(QFile::exists("send.txt"));
        QCOMPARE(readFile("send.txt"), std::string());
        QCOMPARE(seen.steps.size(), std::size_t(4));
        QCOMPARE(seen.steps.back().percent, 100);
        QVERIFY(seen.steps.back().aboutBox);
        // The rest of the dictionary block was skipped: word making stays enabled.
        QVERIFY(seen.steps.front().makeEnabled);
        QVERIFY(!seen.loopRan);
        // The splash window is deleted on this path too, although no message loop ran.
        QVERIFY(seen.splash.isNull());
    }

    // A dictionary that is no text file the program can hold ends the start-up as a missing
    // one does, at once: a FIFO (its open waited for a writer for ever) or a file too large
    // for the word list's 32-bit offsets (they wrapped round).
    void endsWhenTheDictionaryIsNoTextFile_data() {
        QTest::addColumn<bool>("fifo");
        QTest::newRow("FIFO") << true;
        QTest::newRow("over 4 GiB") << false;
    }

    void endsWhenTheDictionaryIsNoTextFile() {
        QFETCH(bool, fifo);
        WorkDir dir;
        std::unique_ptr<FifoFeeder> feeder;
        if (fifo) {
            // The FIFO must exist before the feeder starts, since the feeder opens the path
            // without creating it.
            QCOMPARE(::mkfifo("Words.txt", 0644), 0);
            feeder = std::make_unique<FifoFeeder>("Words.txt");
        } else {
            const int fd = ::open("Words.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
            QVERIFY(fd >= 0);
            // The size is 4294967296 bytes, one more than 32 bits can hold. The off_t is needed
            // because the same sum in 32-bit unsigned arithmetic would wrap to 0.
            QCOMPARE(::ftruncate(fd, off_t{0xFFFFFFFF} + 1), 0); // sparse: takes no disk space
            ::close(fd);
        }
        FakeDialogService fake;
        Seen seen;
        QCOMPARE(RunPelorin(app(), observe(seen)), 0);
        // Stops and joins the writer before the checks. Should the run's own check fail, the
        // unique_ptr does the same on leaving, before the directory goes.
        feeder.reset();
        QCOMPARE(fake.messageBoxes.size(), std::size_t(1));
        QCOMPARE(fake.messageBoxes.front().text,
                 QStringLiteral("Словарь не найден, Pelorin завершает работу!"));
        QVERIFY(!seen.loopRan);
    }

    // Here the form is built alone, without RunPelorin, to show that its constructor already loads
    // the dictionary.
    void creatingTheWindowReadsTheCurrentDirectory() {
        WorkDir dir;
        writeWords({"аба", "", "кот"});
        FakeDialogService fake;
        TForm1 form;
        // Three lines give a count of 4 and five slots. The blank second line keeps its place, so
        // "кот" is in slot 3, and slot 4 follows it.
        QCOMPARE(form.Dict.DictLineCount, 4);
        QCOMPARE(form.Dict.DictWords.size(), std::size_t(5));
        QCOMPARE(std::string(form.Dict.DictWords[3]), cp("кот"));
        QVERIFY(form.Dict.DictWords[4].empty()); // the spare slot
        QVERIFY(!form.terminateRequested());
        QVERIFY(fake.messageBoxes.empty());
    }
};

QTEST_MAIN(TestStartup)
#include "tst_Startup.moc"
