/*
 * Sets up the application, builds its windows behind a splash gauge and runs the message loop.
 * Form1 comes first; each later window is handed to it as a plain pointer while PelorinWindows
 * keeps the ownership, and the gauge then moves on. A request to end made while Form1 was being
 * built is read once the splash window is gone, and the loop is then not entered.
 */
#include "app/Startup.h"

#include "app/Unit1.h"
#include "app/Unit2.h"
#include "app/Unit4.h"
#include "editor/dic.h"
#include "platform/qt/Translations.h"
#include "settings/Unit5.h"
#include "widgets/Controls.h"
#include "widgets/Fonts.h"
#include "widgets/Pictures.h"
#include "widgets/WindowPlacement.h"

#include <QApplication>
#include <QStyle>
#include <QStyleFactory>
#include <QTimer>

namespace pelorin {
namespace {

// The result of the splash pause; kept so that the computation is not optimised away.
volatile double SplashPauseValue = 0.0;

// Keeps the splash window at its first gauge step for a moment.
void splashPause() {
    // The value settles near 0.555549 after two passes; the remaining passes only take time, how
    // much depends on the machine.
    double g = 1.0;
    for (int i = 0; i < 3000001; ++i)
        g = g * 1.5e-7 + 0.555549;
    SplashPauseValue = g;
}

void showStep(TOKBottomDlg &splash, int step, int repaints, PelorinWindows &windows,
              const StartupHooks &hooks) {
    splash.prog->setProgress(step);
    // repaint draws at once, which is needed because no event loop is running yet.
    for (int i = 0; i < repaints; ++i)
        splash.repaint();
    if (hooks.splashStep)
        hooks.splashStep(splash, step, windows);
}

} // namespace

// Defined here, where the window classes are complete, as unique_ptr needs to delete them. Form1,
// which points to the others, is destroyed last.
PelorinWindows::~PelorinWindows() = default;

int RunPelorin(QApplication &app, const StartupHooks &hooks) {
    QApplication::setApplicationName(QStringLiteral("Pelorin 4"));
    QApplication::setWindowIcon(pictures::windowIcon());
    installRussianTranslations(app);
    installFontSubstitutions();
    // The classic look the windows were laid out for: captions on the frames of group boxes,
    // three-dimensional bevels.
    if (QStyle *classic = QStyleFactory::create(QStringLiteral("Windows")))
        QApplication::setStyle(classic);

    keepWindowsOnScreen();

    PelorinWindows windows;
    windows.Form1 = std::make_unique<TForm1>();
    windows.Form1->show();

    auto splash = std::make_unique<TOKBottomDlg>();
    splash->show();
    splash->raise();
    splash->repaint();

    windows.SlovarFrm = std::make_unique<TSlovarFrm>();
    windows.Form1->setSlovarFrm(windows.SlovarFrm.get());
    showStep(*splash, 1, 1, windows, hooks);
    splashPause();

    windows.FrmOptions = std::make_unique<TFrmOptions>();
    windows.Form1->setFrmOptions(windows.FrmOptions.get());
    windows.FrmOptions->setWordBoxes(windows.Form1->wordBoxes());
    showStep(*splash, 2, 1, windows, hooks);

    windows.AboutBox = std::make_unique<TAboutBox>();
    windows.Form1->setAboutBox(windows.AboutBox.get());
    showStep(*splash, 3, 2, windows, hooks);

    // No window belongs to this last step, and it asks for no repaint.
    showStep(*splash, 4, 0, windows, hooks);
    splash->close();
    splash.reset();

    if (windows.Form1->terminateRequested())
        return 0;

    QObject::connect(windows.Form1.get(), &TForm1::programEndRequested, &app,
                     &QCoreApplication::quit);
    // The zero timer fires only once exec runs. Its references stay good because `windows` and
    // `hooks` outlive that call.
    if (hooks.messageLoopStarted)
        QTimer::singleShot(0, &app, [&] { hooks.messageLoopStarted(windows); });
    return app.exec();
}

} // namespace pelorin
