#pragma once

// What the window tests share: a fresh current directory per test (WorkDir), a dictionary
// fixture, a main window that is shown and active as a user would find it, and the fixture
// of a window test made of these.
#include "app/Unit1.h"
#include "crossword/qt/CrosswordPanel.h"
#include "game/qt/GamePanel.h"
#include "settings/qt/Unit5.h"
#include "tests/qtsupport/FakeDialogService.h"
#include "tests/support/Files.h"
#include "tests/support/WorkDir.h"
#include "wordmaking/qt/WordMakingPanel.h"

#include <QDir>
#include <QEvent>
#include <QLineEdit>
#include <QListView>
#include <QObject>
#include <QPlainTextEdit>
#include <QStringList>
#include <QTest>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

class TSlovarFrm;

namespace pelorin::test {

// The lines (UTF-8 here) as a code page 1251 file, each line ended by CR LF.
inline std::string cpLines(const QStringList &lines) {
    std::string bytes;
    for (const QString &line : lines)
        bytes += cp(line.toStdString()) + "\r\n";
    return bytes;
}

inline void writeWords(const QStringList &lines) {
    writeFile("Words.txt", cpLines(lines));
}

// A main window created in the current directory, shown and active.
inline std::unique_ptr<TForm1> openMainWindow() {
    auto form = std::make_unique<TForm1>();
    form->show();
    form->activateWindow();
    if (!QTest::qWaitForWindowActive(form.get()))
        qWarning("the main window did not become active");
    return form;
}

// The fixture of a window test: a fresh current directory, the fake dialog service in use,
// and the window under test, made in this order and dropped in the reverse one, so that a
// window never outlives the fake it reports through or the directory of its files.
//
// A QtTest class derives from it after QObject, starts a case in init() and ends it in
// cleanup(); the fixture of a single test function starts its case as it is made
// (Start::Now). What differs from test to test goes between the steps: the files a window
// reads as it opens, and hooks on the fake, come after startCase() and before openWindow().
template <class Window> class WindowFixture {
public:
    WindowFixture(const WindowFixture &) = delete;
    WindowFixture &operator=(const WindowFixture &) = delete;

    const WorkDir &dir() const { return *m_dir; }
    FakeDialogService &fake() const { return *m_fake; }
    Window &form() const { return *m_form; }

protected:
    enum class Start { Later, Now };
    explicit WindowFixture(Start start = Start::Later) {
        if (start == Start::Now)
            startCase();
    }
    ~WindowFixture() { endCase(); }

    // A fresh current directory and the fake dialog service; no window yet.
    void startCase() {
        endCase();
        m_dir = std::make_unique<WorkDir>();
        m_fake = std::make_unique<FakeDialogService>();
    }
    // A case whose window opens at once, over `dictionary` as Words.txt.
    void startCase(const QStringList &dictionary) {
        startCase();
        writeWords(dictionary);
        openWindow();
    }

    // Opens the window under test, in place of one already open: a main window shown and
    // active as a user finds it; another window created hidden, as the program creates it
    // at start-up (a test shows it as its command does).
    Window &openWindow() {
        m_form.reset();
        if constexpr (std::is_same_v<Window, TForm1>)
            m_form = openMainWindow();
        else
            m_form = std::make_unique<Window>();
        return *m_form;
    }

    void endCase() {
        m_form.reset();
        m_fake.reset();
        m_dir.reset();
    }

    std::unique_ptr<WorkDir> m_dir;
    std::unique_ptr<FakeDialogService> m_fake;
    std::unique_ptr<Window> m_form;
};

// A main window with its options dialog, in a fresh current directory holding a dictionary
// of two words; a test writes what else the program reads at start-up, then calls start().
struct OptionsProgram : WindowFixture<TForm1> {
    OptionsProgram() : WindowFixture(Start::Now) {
        writeWords({QStringLiteral("кот"), QStringLiteral("ток")});
    }
    // A start of the program in the current directory, in place of one already running.
    void start() {
        options.reset();
        openWindow();
        options = std::make_unique<TFrmOptions>();
        form().setFrmOptions(options.get());
        options->setWordBoxes(form().wordBoxes());
    }
    // The six word boxes the appearance settings style.
    std::vector<QWidget *> boxes() const {
        return {form().ListWord,
                form().WordContainer,
                form().wordMakingPanel().TxtRes,
                form().gamePanel().WordGame,
                form().gamePanel().GameTxt,
                form().gamePanel().GameWords};
    }

    std::unique_ptr<TFrmOptions> options;
};

// Records, at every paint of a watched widget, a fact about the window at that moment.
class PaintProbe : public QObject {
public:
    PaintProbe(QWidget *watched, std::function<QString()> fact) : m_fact(std::move(fact)) {
        watched->installEventFilter(this);
    }
    QStringList seen;

protected:
    bool eventFilter(QObject *, QEvent *e) override {
        if (e->type() == QEvent::Paint)
            seen << m_fact();
        return false;
    }

private:
    std::function<QString()> m_fact;
};

// The words ListWord shows, as shown.
QStringList listedWords(const TForm1 &form);

// The words the dictionary editor's grid shows, row by row.
QStringList gridWords(const TSlovarFrm &editor);

// Whether `widget` lies inside `container`.
inline bool inside(const QWidget *widget, const QWidget *container) {
    return widget && container && container->isAncestorOf(widget);
}

} // namespace pelorin::test
