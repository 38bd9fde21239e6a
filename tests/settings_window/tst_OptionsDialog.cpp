// The options dialog and the settings file as a user meets them: a first start without the
// file, choosing colours and a typeface, "ОК" and "Отмена", a file edited by hand, and a
// file that cannot be written.
#include "app/Unit1.h"
#include "platform/TextFile.h"
#include "settings/qt/AppearanceView.h"
#include "settings/qt/Unit5.h"
#include "tests/app/AppTestSupport.h"
#include "tests/qtsupport/FakeDialogService.h"
#include "tests/settings/DefaultSettingsFile.h"
#include "widgets/Controls.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <cerrno>
#include <filesystem>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

using namespace pelorin;
using namespace pelorin::test;

namespace {

const char *const kDefaultFile = pelorin::test::kDefaultSettingsFile;

const QColor kWhite(255, 255, 255);
const QColor kRed(255, 0, 0);

QColor windowText() {
    return QApplication::palette().color(QPalette::Active, QPalette::Text);
}

QColor base(const QWidget *w) {
    return w->palette().color(QPalette::Active, QPalette::Base);
}
QColor text(const QWidget *w) {
    return w->palette().color(QPalette::Active, QPalette::Text);
}
QColor caption(const QPushButton *b) {
    return b->palette().color(QPalette::Active, QPalette::ButtonText);
}

// The program over the settings file, when given, started as the test begins.
struct Program : OptionsProgram {
    explicit Program(const std::string &settings = {}) {
        if (!settings.empty())
            writeFile("Pelorin.ini", settings);
        start();
    }

    // Opens the dialog with its menu command and runs `actions` while it is up; closes it
    // with "Отмена" afterwards unless the actions closed it.
    void withDialog(const std::function<void()> &actions) {
        bool ran = false;
        QTimer::singleShot(0, options.get(), [&] {
            ran = QApplication::activeModalWidget() == options.get();
            if (ran)
                actions();
            if (options->isVisible())
                options->CancelBtn->click();
        });
        form().MnuOptions->trigger();
        QVERIFY2(ran, "the options dialog was not the modal window");
        QVERIFY(!options->isVisible());
    }
};

void pressKey(Qt::Key key) {
    QWidget *focus = QApplication::focusWidget();
    QVERIFY(focus);
    QTest::keyClick(focus, key);
}

} // namespace

class TestOptionsDialog : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void theDialogAsDesigned();
    void aFirstStartWithoutTheFile();
    void okWithoutChangesWritesEveryKey();
    void colourChoicesAndTheColourDialogsOwnColour();
    void cancelWritesAndAppliesNothing();
    void aFontNameInOtherCaseAndAnUnknownOne();
    void theFontListNamesFamiliesOnly();
    void aHandEditedFile();
    void theKeyboard();
    void theFileOfTheCurrentDirectory();
    void noSettingsWithoutADictionary();
    void anUnwritableFile();
};

void TestOptionsDialog::theDialogAsDesigned() {
    Program p;
    TFrmOptions &o = *p.options;
    QCOMPARE(o.windowTitle(), QStringLiteral("Настройка"));
    QCOMPARE(o.size(), QSize(298, 255));
    QCOMPARE(o.minimumSize(), o.maximumSize());
    QVERIFY(o.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!o.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    QCOMPARE(o.pos(), QPoint(253, 162));

    const struct {
        QWidget *w;
        QWidget *parent;
        QRect place;
        QString text;
    } controls[] = {
        {o.GroupBox1, &o, {0, 0, 297, 225}, QStringLiteral("Вид")},
        {o.rvclr,
         o.GroupBox1,
         {8, 27, 187, 31},
         QStringLiteral("Фон окошка \"Готовые слова\" ...")},
        {o.resclr,
         o.GroupBox1,
         {8, 64, 187, 31},
         QStringLiteral("Фон окошка \"Исходное слово\" ...")},
        {o.Gameclr,
         o.GroupBox1,
         {8, 101, 187, 31},
         QStringLiteral("Фон окошка \"Cлова игрока\" ...")},
        {o.RVFNT, o.GroupBox1, {203, 27, 86, 31}, QStringLiteral("Цвет шрифта ...")},
        {o.RESFNT, o.GroupBox1, {203, 64, 86, 31}, QStringLiteral("Цвет шрифта ...")},
        {o.GAMEFNT, o.GroupBox1, {203, 101, 86, 31}, QStringLiteral("Цвет шрифта ...")},
        {o.Label1,
         o.GroupBox1,
         {15, 149, 188, 13},
         QStringLiteral("Шрифр вышеперечисленных окошек:")},
        {o.FontPicker, o.GroupBox1, {8, 163, 186, 20}, QStringLiteral("Arial")},
        {o.OkBtn, &o, {125, 230, 83, 24}, QStringLiteral("ОК")},
        {o.CancelBtn, &o, {215, 230, 82, 24}, QStringLiteral("Отмена")},
        {o.Bevel1, &o, {124, 229, 85, 25}, {}},
        {o.Bevel2, &o, {214, 229, 84, 25}, {}},
    };
    for (const auto &c : controls) {
        QVERIFY(c.w);
        QCOMPARE(c.w->parentWidget(), c.parent);
        QString shown;
        if (auto *l = qobject_cast<QLabel *>(c.w)) {
            // A label is as wide as its text needs, at least as designed.
            QCOMPARE(c.w->pos(), c.place.topLeft());
            QVERIFY(c.w->width() >= c.place.width());
            QVERIFY(c.w->width() >= l->sizeHint().width());
        } else {
            QCOMPARE(c.w->geometry(), c.place);
        }
        if (auto *b = qobject_cast<QPushButton *>(c.w)) {
            shown = b->text();
            // No caption is cut off.
            QVERIFY2(QFontMetrics(b->font()).horizontalAdvance(shown) <= b->width() - 6,
                     qPrintable(shown));
        } else if (auto *g = qobject_cast<QGroupBox *>(c.w))
            shown = g->title();
        else if (auto *l = qobject_cast<QLabel *>(c.w))
            shown = l->text();
        else if (auto *f = qobject_cast<QComboBox *>(c.w))
            shown = f->currentText();
        QCOMPARE(shown, c.text);
    }
    // The Latin C of the third caption, and the Cyrillic letters of "ОК".
    QCOMPARE(o.Gameclr->text().at(12), QLatin1Char('C'));
    QCOMPARE(o.OkBtn->text(), QString::fromUtf8("\xD0\x9E\xD0\x9A"));
    QVERIFY(o.OkBtn->isDefault());

    // A list of installed fonts to choose from, not to type into; Arial renders with its twin.
    QVERIFY(!o.FontPicker->isEditable());
    QVERIFY(o.FontPicker->count() > 1);
    QVERIFY(o.FontPicker->findText(QStringLiteral("Liberation Sans")) >= 0);
    QCOMPARE(QFontInfo(QFont(QStringLiteral("Arial"))).family(), QStringLiteral("Liberation Sans"));
}

void TestOptionsDialog::aFirstStartWithoutTheFile() {
    Program p;
    for (QWidget *box : p.boxes()) {
        QCOMPARE(base(box), kWhite);
        QCOMPARE(text(box), windowText());
        QCOMPARE(box->font().family(), QStringLiteral("Arial"));
    }
    QCOMPARE(p.form().AppearanceSettings, AppearanceSettings{});
    QVERIFY(!QFile::exists(QStringLiteral("Pelorin.ini")));

    // At the first showing the captions show the defaults: white on the background buttons.
    p.withDialog([&] {
        TFrmOptions &o = *p.options;
        for (QPushButton *b : {o.rvclr, o.resclr, o.Gameclr})
            QCOMPARE(caption(b), kWhite);
        for (QPushButton *b : {o.RVFNT, o.RESFNT, o.GAMEFNT})
            QCOMPARE(caption(b), windowText());
        QCOMPARE(o.FontPicker->currentText(), QStringLiteral("Arial"));
    });
    QVERIFY(!QFile::exists(QStringLiteral("Pelorin.ini")));
}

void TestOptionsDialog::okWithoutChangesWritesEveryKey() {
    Program p;
    p.withDialog([&] { QTest::mouseClick(p.options->OkBtn, Qt::LeftButton); });
    QCOMPARE(p.options->result(), int(QDialog::Accepted));
    QCOMPARE(readFile("Pelorin.ini"), std::string(kDefaultFile));
    QVERIFY(p.fake().messageBoxes.empty());
}

void TestOptionsDialog::colourChoicesAndTheColourDialogsOwnColour() {
    Program p;
    const QColor green(0, 128, 0);
    p.withDialog([&] {
        TFrmOptions &o = *p.options;
        // Cancelled before any colour was confirmed: white, the colour dialog's own colour.
        p.fake().cancelColor();
        QTest::mouseClick(o.GAMEFNT, Qt::LeftButton);
        QCOMPARE(o.DialogSettings.GameFont, 16777215);
        QCOMPARE(caption(o.GAMEFNT), kWhite);

        p.fake().pickColor(kRed);
        QTest::mouseClick(o.rvclr, Qt::LeftButton);
        QCOMPARE(o.DialogSettings.RVColor, 255);
        QCOMPARE(caption(o.rvclr), kRed);

        // The next run opens on red, the colour last confirmed, whatever the button's value;
        // a cancel gives that colour to this button too.
        p.fake().cancelColor();
        QTest::mouseClick(o.RVFNT, Qt::LeftButton);
        QCOMPARE(o.DialogSettings.RVFont, 255);
        QCOMPARE(caption(o.RVFNT), kRed);

        p.fake().pickColor(green);
        QTest::mouseClick(o.resclr, Qt::LeftButton);
        QCOMPARE(o.DialogSettings.RESColor, 0x008000);

        QTest::mouseClick(o.OkBtn, Qt::LeftButton);
    });
    QCOMPARE(p.fake().colorRequests, (std::vector<QColor>{kWhite, kWhite, kRed, kRed}));
    QCOMPARE(readFile("Pelorin.ini"), std::string("[Options]\r\n"
                                                  "RVFont=255\r\n"
                                                  "RESFont=-2147483640\r\n"
                                                  "GameFont=16777215\r\n"
                                                  "RVColor=255\r\n"
                                                  "RESColor=32768\r\n"
                                                  "GameColor=16777215\r\n"
                                                  "FontName=Arial\r\n"));
    // Applied at once: backgrounds and text colours, line by line.
    TForm1 &f = p.form();
    for (QWidget *box :
         {static_cast<QWidget *>(f.ListWord), static_cast<QWidget *>(f.WordContainer)}) {
        QCOMPARE(base(box), kRed);
        QCOMPARE(text(box), kRed);
    }
    for (QWidget *box : {static_cast<QWidget *>(f.wordMakingPanel().TxtRes),
                         static_cast<QWidget *>(f.gamePanel().WordGame)}) {
        QCOMPARE(base(box), green);
        QCOMPARE(text(box), windowText());
    }
    for (QWidget *box : {static_cast<QWidget *>(f.gamePanel().GameTxt),
                         static_cast<QWidget *>(f.gamePanel().GameWords)}) {
        QCOMPARE(base(box), kWhite);
        QCOMPARE(text(box), kWhite);
    }
    // The start-up copy stays as it was read.
    QCOMPARE(f.AppearanceSettings, AppearanceSettings{});

    // The colour dialog keeps its colour into the next showing; the values come from the file.
    p.withDialog([&] {
        QCOMPARE(caption(p.options->resclr), green);
        p.fake().cancelColor();
        QTest::mouseClick(p.options->Gameclr, Qt::LeftButton);
        QCOMPARE(p.options->DialogSettings.GameColor, 0x008000);
    });
    QCOMPARE(p.fake().colorRequests.back(), green);
}

void TestOptionsDialog::cancelWritesAndAppliesNothing() {
    Program p;
    p.withDialog([&] {
        p.fake().pickColor(kRed);
        QTest::mouseClick(p.options->rvclr, Qt::LeftButton);
        QTest::mouseClick(p.options->CancelBtn, Qt::LeftButton);
    });
    QCOMPARE(p.options->result(), int(QDialog::Rejected));
    // The title bar's close button, too.
    p.withDialog([&] {
        QCOMPARE(caption(p.options->rvclr), kWhite); // read afresh, not the cancelled choice
        p.fake().pickColor(kRed);
        QTest::mouseClick(p.options->resclr, Qt::LeftButton);
        p.options->close();
    });
    QVERIFY(!QFile::exists(QStringLiteral("Pelorin.ini")));
    QCOMPARE(base(p.form().ListWord), kWhite);
    QCOMPARE(base(p.form().wordMakingPanel().TxtRes), kWhite);
}

void TestOptionsDialog::aFontNameInOtherCaseAndAnUnknownOne() {
    Program p("[Options]\r\nFontName=liberation MONO\r\n");
    for (QWidget *box : p.boxes())
        QCOMPARE(QFontInfo(box->font()).family(), QStringLiteral("Liberation Mono"));
    p.withDialog([&] {
        QCOMPARE(p.options->FontPicker->currentText(), QStringLiteral("Liberation Mono"));
        // Another typeface chosen from the list reaches the file and the boxes.
        TFrmOptions &o = *p.options;
        o.FontPicker->setCurrentIndex(o.FontPicker->findText(QStringLiteral("Liberation Serif")));
        QTest::mouseClick(o.OkBtn, Qt::LeftButton);
    });
    QVERIFY(readFile("Pelorin.ini").find("FontName=Liberation Serif\r\n") != std::string::npos);
    for (QWidget *box : p.boxes())
        QCOMPARE(box->font().family(), QStringLiteral("Liberation Serif"));

    // A name no installed font has: nothing chosen; "ОК" writes it empty and changes no
    // typeface.
    writeFile("Pelorin.ini", "[Options]\r\nFontName=No Such Font\r\n");
    p.withDialog([&] {
        QCOMPARE(p.options->FontPicker->currentIndex(), -1);
        QCOMPARE(p.options->FontPicker->currentText(), QString());
        QTest::mouseClick(p.options->OkBtn, Qt::LeftButton);
    });
    QVERIFY(readFile("Pelorin.ini").find("FontName=\r\n") != std::string::npos);
    for (QWidget *box : p.boxes())
        QCOMPARE(box->font().family(), QStringLiteral("Liberation Serif"));

    // From the next start on the empty name is read: the boxes keep the layout's typefaces.
    p.start();
    QCOMPARE(p.form().AppearanceSettings.FontName, std::string());
    QCOMPARE(p.form().ListWord->font().family(), QStringLiteral("MS Sans Serif"));
    QCOMPARE(p.form().wordMakingPanel().TxtRes->font().family(),
             p.form().wordMakingPanel().SourseWord->font().family());
}

// A family that several foundries make is listed once, by its name alone: that is what
// "ОК" writes to the file and what the word boxes take.
void TestOptionsDialog::theFontListNamesFamiliesOnly() {
    QCOMPARE(
        pelorin::fontListEntries(
            {QStringLiteral("C059 [UKWN]"), QStringLiteral("C059 [URW ]"),
             QStringLiteral("D050000L [URW ]"), QStringLiteral("Liberation Sans [1ASC]"),
             QStringLiteral("liberation sans [UKWN]"), QStringLiteral("Noto Sans CJK JP"),
             QStringLiteral("\u4E2D\u6587 [UKWN]")}),
        (QStringList{QStringLiteral("Arial"), QStringLiteral("C059"), QStringLiteral("D050000L"),
                     QStringLiteral("Liberation Sans"), QStringLiteral("Noto Sans CJK JP")}));
    const QStringList installed = pelorin::installedFontNames();
    for (const QString &name : installed)
        QVERIFY2(!name.contains(QLatin1Char('[')), qPrintable(name));
}

void TestOptionsDialog::aHandEditedFile() {
    Program p("[options]\n"
              "RVColor=0xFF\n"
              "rescolor=$80000005\n"
              "GameColor=not a colour\n"
              "RVFont = 16711680 \n");
    TForm1 &f = p.form();
    QCOMPARE(base(f.ListWord), kRed);
    QCOMPARE(text(f.ListWord), QColor(0, 0, 255));
    QCOMPARE(base(f.wordMakingPanel().TxtRes),
             QApplication::palette().color(QPalette::Active, QPalette::Base));
    QCOMPARE(base(f.gamePanel().GameTxt), kWhite);

    // Edited while the program runs: the dialog sees it at its next showing, the main window
    // only after "ОК".
    writeFile("Pelorin.ini", "[Options]\r\nGameColor=65280\r\n; a note\r\n");
    QCOMPARE(base(f.gamePanel().GameTxt), kWhite);
    p.withDialog([&] {
        QCOMPARE(p.options->DialogSettings.GameColor, 65280);
        QCOMPARE(p.options->DialogSettings.RVColor, 16777215);
        QCOMPARE(caption(p.options->Gameclr), QColor(0, 255, 0));
    });
    QCOMPARE(base(f.gamePanel().GameTxt), kWhite);
    p.withDialog([&] { QTest::mouseClick(p.options->OkBtn, Qt::LeftButton); });
    QCOMPARE(base(f.gamePanel().GameTxt), QColor(0, 255, 0));
    QCOMPARE(readFile("Pelorin.ini"), std::string("[Options]\r\n"
                                                  "GameColor=65280\r\n"
                                                  "; a note\r\n"
                                                  "RVFont=-2147483640\r\n"
                                                  "RESFont=-2147483640\r\n"
                                                  "GameFont=-2147483640\r\n"
                                                  "RVColor=16777215\r\n"
                                                  "RESColor=16777215\r\n"
                                                  "FontName=Arial\r\n"));
}

void TestOptionsDialog::theKeyboard() {
    Program p;
    // Esc does nothing; Enter on a colour button presses that button.
    p.withDialog([&] {
        TFrmOptions &o = *p.options;
        QVERIFY(QTest::qWaitForWindowActive(&o));
        pressKey(Qt::Key_Escape);
        QVERIFY(o.isVisible());
        o.RVFNT->setFocus();
        QCOMPARE(QApplication::focusWidget(), o.RVFNT);
        p.fake().pickColor(kRed);
        pressKey(Qt::Key_Return);
        QVERIFY(o.isVisible());
        QCOMPARE(o.DialogSettings.RVFont, 255);
        // Elsewhere Enter presses "ОК".
        o.FontPicker->setFocus();
        pressKey(Qt::Key_Return);
        QVERIFY(!o.isVisible());
    });
    QCOMPARE(p.options->result(), int(QDialog::Accepted));
    QVERIFY(readFile("Pelorin.ini").find("RVFont=255\r\n") != std::string::npos);
    QCOMPARE(text(p.form().ListWord), kRed);
}

void TestOptionsDialog::theFileOfTheCurrentDirectory() {
    Program p;
    QVERIFY(QDir().mkdir(QStringLiteral("later")));
    QVERIFY(QDir::setCurrent(QStringLiteral("later")));
    p.withDialog([&] { QTest::mouseClick(p.options->OkBtn, Qt::LeftButton); });
    QVERIFY(QDir::setCurrent(QDir(p.dir().path()).path()));
    QVERIFY(QFile::exists(QStringLiteral("later/Pelorin.ini")));
    QVERIFY(!QFile::exists(QStringLiteral("Pelorin.ini")));
}

// The settings step comes after the dictionary's load: a start that is ending for want of a
// dictionary does not read the file.
void TestOptionsDialog::noSettingsWithoutADictionary() {
    WorkDir dir;
    FakeDialogService dialogs;
    writeFile("Pelorin.ini", "[Options]\r\nRVColor=255\r\n");
    TForm1 form;
    QCOMPARE(dialogs.messageBoxes.size(), std::size_t(1));
    QCOMPARE(form.AppearanceSettings, AppearanceSettings{});
    QVERIFY(base(form.ListWord) != kRed);
}

// The file cannot be written: a folder in its place and a read-only file (which refuses
// users other than root), and what a user meets at a step of the write (no right to the
// folder, a read-only file system, a full disk), injected at that step so that the report is
// tested whoever runs the test. The dialog reports it, closes, and the file stays as it was.
void TestOptionsDialog::anUnwritableFile() {
    using textfile::faults::Step;
    static int faultError = 0;
    static Step faultStep{};
    const struct {
        const char *name;
        bool folder = false;
        bool readOnly = false;
        Step step{};
        int error = 0;
    } cases[] = {
        {"a folder in its place", true},
        {"a read-only file", false, true},
        {"no right to replace it", false, false, Step::Rename, EACCES},
        {"a read-only file system", false, false, Step::Rename, EROFS},
        {"a full disk", false, false, Step::Write, ENOSPC},
        {"a full disk at the flush", false, false, Step::Fsync, ENOSPC},
    };
    for (const auto &c : cases) {
        if (c.readOnly && ::geteuid() == 0)
            continue;
        Program p;
        const std::string before = "[Options]\r\nRVColor=65280\r\n";
        if (c.folder) {
            QVERIFY(QDir().mkdir(QStringLiteral("Pelorin.ini")));
        } else {
            writeFile("Pelorin.ini", before);
            if (c.readOnly)
                ::chmod("Pelorin.ini", 0444);
        }
        bool openWhileReported = false;
        p.fake().onMessageBox = [&](const FakeDialogService::MessageBoxCall &) {
            openWhileReported = p.options->isVisible();
        };
        faultStep = c.step;
        faultError = c.error;
        p.withDialog([&] {
            p.fake().pickColor(kRed);
            QTest::mouseClick(p.options->rvclr, Qt::LeftButton);
            if (c.error)
                textfile::faults::setHook([](Step step, const std::filesystem::path &) {
                    return step == faultStep ? faultError : 0;
                });
            QTest::mouseClick(p.options->OkBtn, Qt::LeftButton);
            textfile::faults::setHook(nullptr);
        });
        QVERIFY2(p.fake().messageBoxes.size() == 1, c.name);
        const auto &box = p.fake().messageBoxes.front();
        QCOMPARE(box.text, QStringLiteral("Не могу записать в ") +
                               QDir(p.dir().path()).filePath("Pelorin.ini") + QLatin1Char('.'));
        QCOMPARE(box.caption, QStringLiteral("Pelorin 4"));
        QCOMPARE(box.icon, DialogService::Icon::Error);
        QVERIFY2(openWhileReported, c.name);
        // The dialog closes all the same, and nothing reaches the main window.
        QCOMPARE(p.options->result(), int(QDialog::Accepted));
        QCOMPARE(base(p.form().ListWord), kWhite);
        if (!c.folder) {
            QVERIFY2(readFile("Pelorin.ini") == before, c.name);
            ::chmod("Pelorin.ini", 0644);
        }
    }
}

QTEST_MAIN(TestOptionsDialog)
#include "tst_OptionsDialog.moc"
