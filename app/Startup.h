#pragma once

#include <functional>
#include <memory>

class QApplication;
class TForm1;
class TOKBottomDlg;
class TSlovarFrm;
class TFrmOptions;
class TAboutBox;

namespace pelorin {

// The windows created at start-up, owned by the program until it ends (the splash window is
// not among them: it is destroyed as soon as the start-up ends).
struct PelorinWindows {
    std::unique_ptr<TForm1> Form1;
    std::unique_ptr<TSlovarFrm> SlovarFrm;
    std::unique_ptr<TFrmOptions> FrmOptions;
    std::unique_ptr<TAboutBox> AboutBox;
    ~PelorinWindows();
};

// Observers of the start-up, for tests and the screenshot tool; the program passes none.
struct StartupHooks {
    // After the gauge has taken `step` (1 to 4) and the splash window has been repainted;
    // `windows` holds the windows created so far.
    std::function<void(TOKBottomDlg &splash, int step, PelorinWindows &windows)> splashStep;
    // Once the message loop runs.
    std::function<void(PelorinWindows &windows)> messageLoopStarted;
};

// The program: sets the application's title, creates the windows in their order while the
// splash window shows the progress, then runs the message loop until an exit command. When
// the main window's creation asked the program to end (no dictionary), the program ends
// right after the splash sequence. Returns the program's exit code.
int RunPelorin(QApplication &app, const StartupHooks &hooks = {});

} // namespace pelorin
