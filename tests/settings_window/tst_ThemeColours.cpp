// The six word boxes and the options dialog's colour buttons under a light and a dark
// theme: the defaults read under both, a light theme shows them as always, what the user
// chose shows as chosen, and the settings file keeps its bytes. The labels and captions of
// the design's own colours on the theme's window: as designed under a light theme, readable
// in the same hue under a dark one.
#include "app/Unit1.h"
#include "app/Unit2.h"
#include "editor/qt/EditorControls.h"
#include "editor/qt/dic.h"
#include "settings/ColorValue.h"
#include "settings/qt/AppearanceView.h"
#include "settings/qt/Unit5.h"
#include "tests/app/AppTestSupport.h"
#include "tests/settings/DefaultSettingsFile.h"
#include "widgets/Accessible.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTest>
#include <QTimer>
#include <cmath>
#include <tuple>
#include <vector>

using namespace pelorin;
using namespace pelorin::test;

namespace {

namespace cv = pelorin::colorvalue;

// A dark theme as desktop themes make them: light text on dark windows and fields.
QPalette darkPalette() {
    QPalette p;
    const QColor window(53, 53, 53), base(35, 35, 35), text(230, 230, 230);
    for (const auto group : {QPalette::Active, QPalette::Inactive}) {
        p.setColor(group, QPalette::Window, window);
        p.setColor(group, QPalette::WindowText, text);
        p.setColor(group, QPalette::Base, base);
        p.setColor(group, QPalette::Text, text);
        p.setColor(group, QPalette::Button, window);
        p.setColor(group, QPalette::ButtonText, text);
    }
    p.setColor(QPalette::Disabled, QPalette::WindowText, QColor(127, 127, 127));
    p.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(127, 127, 127));
    return p;
}

QPalette lightPalette() {
    return QApplication::style()->standardPalette();
}

double luminance(const QColor &c) {
    auto linear = [](double v) {
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
}

double contrast(const QColor &a, const QColor &b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor role(const QWidget *w, QPalette::ColorRole r) {
    return w->palette().color(QPalette::Active, r);
}

// The application's palette for the life of a test case.
class ThemeScope {
public:
    explicit ThemeScope(const QPalette &palette) : m_before(QApplication::palette()) {
        QApplication::setPalette(palette);
    }
    ~ThemeScope() { QApplication::setPalette(m_before); }

private:
    QPalette m_before;
};

struct Program : OptionsProgram {
    // Runs `actions` while the options dialog is up, then leaves it with `button`.
    void withDialog(const std::function<void()> &actions, bool ok) {
        QTimer::singleShot(0, options.get(), [&] {
            if (QApplication::activeModalWidget() == options.get())
                actions();
            (ok ? options->OkBtn : options->CancelBtn)->click();
        });
        form().MnuOptions->trigger();
    }
};

} // namespace

class TestThemeColours : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The text colour of a box for its two colour values, under each theme.
    void boxTextColours_data() {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<int>("text");
        QTest::addColumn<int>("background");
        QTest::addColumn<QColor>("shown");
        const QColor black(0, 0, 0);
        const int navy = cv::rgb(0, 0, 128);
        QTest::newRow("light: the theme's text on white")
            << false << cv::kWindowText << cv::kWhite << lightPalette().color(QPalette::Text);
        QTest::newRow("light: the theme's text on a chosen dark colour, as always")
            << false << cv::kWindowText << navy << lightPalette().color(QPalette::Text);
        QTest::newRow("dark: black on white") << true << cv::kWindowText << cv::kWhite << black;
        QTest::newRow("dark: black on a chosen light green")
            << true << cv::kWindowText << cv::rgb(128, 255, 128) << black;
        QTest::newRow("dark: the theme's text on a dark colour")
            << true << cv::kWindowText << navy << QColor(230, 230, 230);
        QTest::newRow("dark: white chosen on white stays")
            << true << cv::kWhite << cv::kWhite << QColor(255, 255, 255);
        QTest::newRow("dark: the theme's text on the theme's field")
            << true << cv::kWindowText << cv::systemColor(cv::kSysWindow) << QColor(230, 230, 230);
    }
    void boxTextColours() {
        QFETCH(bool, dark);
        QFETCH(int, text);
        QFETCH(int, background);
        QFETCH(QColor, shown);
        ThemeScope theme(dark ? darkPalette() : lightPalette());
        QCOMPARE(boxTextColor(text, background), shown);
    }

    // Without a settings file the six boxes are white with text that reads on white; under
    // a light theme that is the theme's own text colour, as it always was.
    void theSixBoxesUnderEitherTheme_data() {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }
    void theSixBoxesUnderEitherTheme() {
        QFETCH(bool, dark);
        ThemeScope theme(dark ? darkPalette() : lightPalette());
        Program p;
        p.start();
        for (const QWidget *box : p.boxes()) {
            QCOMPARE(role(box, QPalette::Base), QColor(255, 255, 255));
            const QColor text = role(box, QPalette::Text);
            QVERIFY2(contrast(text, Qt::white) >= 4.5, qPrintable(box->objectName()));
            if (!dark)
                QCOMPARE(text, QApplication::palette().color(QPalette::Active, QPalette::Text));
        }
        // The crossword pattern keeps its own light background.
        QVERIFY(contrast(role(p.form().crosswordPanel().CrsWrd, QPalette::Text),
                         role(p.form().crosswordPanel().CrsWrd, QPalette::Base)) >= 4.5);
    }

    // Every text of a fixed colour that lies on the theme's window or button face, in each
    // window that has one: exactly its colour under a light theme; under a dark theme the
    // same hue, as it was where it reads already, else lighter until it reads.
    void designColoursOnTheTheme_data() {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QColor>("design");
        const QColor black(0, 0, 0), navy(0, 0, 128), blue(0, 0, 255);
        const std::vector<std::tuple<const char *, const char *, QColor>> texts{
            {"main", "Label6", navy},                  // «Счет»
            {"main", "Label7", QColor(128, 128, 128)}, // its shadow
            {"main", "LblScore", QColor(128, 0, 0)},
            {"main", "LblWait", QColor(255, 0, 0)},
            {"main", "Label2", QColor(0, 128, 0)}, // «Предварительный просмотр:»
            {"main", "Label3", black},             // «Буквы для кроссворда:»
            {"editor", "SaveButton", black},
            {"about", "Label1", black},
            {"about", "LblEmail", blue},
            {"about", "LblHomePage", blue},
            {"about", "LblEmailDic", blue},
            {"about", "Comments", QColor(255, 255, 255)},
            {"about", "Image1", navy}, // the banner's rule and motto
        };
        for (const bool dark : {false, true})
            for (const auto &[window, name, design] : texts)
                QTest::addRow("%s: %s %s", dark ? "dark" : "light", window, name)
                    << dark << QString::fromLatin1(window) << QString::fromLatin1(name) << design;
    }
    void designColoursOnTheTheme() {
        QFETCH(bool, dark);
        QFETCH(QString, window);
        QFETCH(QString, name);
        QFETCH(QColor, design);
        ThemeScope theme(dark ? darkPalette() : lightPalette());
        Program p;
        p.start();
        TSlovarFrm editor;
        TAboutBox about;
        // The links as they are after the mouse has been over one and left it.
        about.LblHomePageMouseMove();
        about.GroupBox1MouseMove();
        const QWidget *top = window == u"main"     ? static_cast<QWidget *>(&p.form())
                             : window == u"editor" ? static_cast<QWidget *>(&editor)
                                                   : static_cast<QWidget *>(&about);
        const auto *w = top->findChild<QWidget *>(name);
        QVERIFY(w);
        QColor shown = role(w, w->foregroundRole());
        if (const auto *image = qobject_cast<const QLabel *>(w); image && !image->pixmap().isNull())
            shown = image->pixmap().toImage().pixelColor(90, 32); // on the rule
        const QColor background = role(w, w->backgroundRole());
        if (!dark || contrast(design, background) >= 4.5) {
            QCOMPARE(shown, design);
            return;
        }
        QVERIFY2(contrast(shown, background) >= 4.5, qPrintable(shown.name()));
        QVERIFY2(std::abs(shown.hslHue() - design.hslHue()) <= 1, qPrintable(shown.name()));
        QCOMPARE(shown.hslSaturation(), design.hslSaturation());
    }

    // Under a dark theme an enabled black caption (the editor's «Сохранить», the about box's
    // author line) shows in the theme's own text colour, not in a grey like its disabled
    // text; under a light theme it stays black.
    void enabledBlackTextIsTheThemesText() {
        for (const bool dark : {false, true}) {
            ThemeScope theme(dark ? darkPalette() : lightPalette());
            TSlovarFrm editor;
            TAboutBox about;
            const QColor expected = dark ? QColor(230, 230, 230) : QColor(0, 0, 0);
            QCOMPARE(role(editor.SaveButton, QPalette::ButtonText), expected);
            QCOMPARE(role(about.Label1, QPalette::WindowText), expected);
        }
    }

    // A caption that reads poorly on the button face (the white background buttons) is
    // drawn over a dark outline.
    void lightCaptionsHaveAnOutline() {
        Program p;
        p.start();
        const TFrmOptions &o = *p.options;
        const auto darkPixels = [](QWidget *button) {
            const QImage image = button->grab().toImage();
            int dark = 0;
            // Inside the bevel, where only the caption is drawn.
            for (int y = 6; y < image.height() - 6; ++y)
                for (int x = 6; x < image.width() - 6; ++x)
                    dark += luminance(image.pixelColor(x, y)) < 0.2 ? 1 : 0;
            return dark;
        };
        for (QPushButton *b : {o.rvclr, o.resclr, o.Gameclr})
            QVERIFY2(darkPixels(b) > 20, qPrintable(b->objectName()));
        // A text-colour button too, once its colour is white.
        setCaptionColor(o.RVFNT, cv::rgb(255, 255, 255));
        QVERIFY(darkPixels(o.RVFNT) > 20);
    }

    // The colour buttons show their values as the dialog always did: the text-colour
    // buttons in the theme's text colour, which reads on the theme's buttons; the background
    // buttons in white. "ОК" writes the file as it was, byte for byte, under a dark theme too.
    void theOptionsDialogUnderEitherTheme_data() { theSixBoxesUnderEitherTheme_data(); }
    void theOptionsDialogUnderEitherTheme() {
        QFETCH(bool, dark);
        ThemeScope theme(dark ? darkPalette() : lightPalette());
        Program p;
        const std::string file =
            std::string("[Pelorin]\r\nOrder=Length\r\n") + kDefaultSettingsFile;
        writeFile("Pelorin.ini", file);
        p.start();
        p.withDialog(
            [&] {
                const TFrmOptions &o = *p.options;
                const QColor themeText =
                    QApplication::palette().color(QPalette::Active, QPalette::Text);
                for (const QPushButton *b : {o.RVFNT, o.RESFNT, o.GAMEFNT}) {
                    QCOMPARE(role(b, QPalette::ButtonText), themeText);
                    if (dark)
                        QVERIFY(contrast(role(b, QPalette::ButtonText),
                                         role(b, QPalette::Button)) >= 4.5);
                }
                for (const QPushButton *b : {o.rvclr, o.resclr, o.Gameclr})
                    QCOMPARE(role(b, QPalette::ButtonText), QColor(255, 255, 255));
            },
            true);
        QCOMPARE(readFile("Pelorin.ini"), file);
        for (const QWidget *box : p.boxes())
            QVERIFY(contrast(role(box, QPalette::Text), role(box, QPalette::Base)) >= 4.5);
    }
};

QTEST_MAIN(TestThemeColours)
#include "tst_ThemeColours.moc"
