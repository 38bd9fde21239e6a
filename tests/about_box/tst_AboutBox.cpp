// The about box as a user meets it: opened from the main window, its texts, its three links
// with their hover colours, and the keys and buttons that close it.
#include "app/Unit1.h"
#include "app/Unit2.h"
#include "tests/app/AppTestSupport.h"
#include "tests/qtsupport/FakeDialogService.h"

#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <functional>

using namespace pelorin;
using namespace pelorin::test;

namespace {

const QColor kBlue(0, 0, 255);
const QColor kAqua(0, 255, 255);

QColor colorOf(const QLabel *l) {
    return l->palette().color(QPalette::Active, QPalette::WindowText);
}

struct Program : WindowFixture<TForm1> {
    Program() : WindowFixture(Start::Now) {
        writeWords({QStringLiteral("кот")});
        openWindow().setAboutBox(&box);
    }
    ~Program() { m_form.reset(); } // before the box it refers to
    // Runs `actions` while the box is the modal window, opened by `open`; afterwards the
    // box must be closed (by the actions, or here with "OK").
    void whileShown(const std::function<void()> &open, const std::function<void()> &actions) {
        // The commands act on the main window as the user finds it: active.
        form().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form()));
        bool ran = false;
        QTimer::singleShot(0, &box, [&] {
            ran = QApplication::activeModalWidget() == &box && QTest::qWaitForWindowActive(&box);
            if (ran)
                actions();
            if (box.isVisible())
                box.OKButton->click();
        });
        open();
        QVERIFY2(ran, "the about box was not the modal window");
        QVERIFY(!box.isVisible());
    }
    void whileShown(const std::function<void()> &actions) {
        whileShown([this] { form().N5->trigger(); }, actions);
    }

    TAboutBox box;
};

// Notes a mouse move delivered to a widget. It watches at the application, which sees the
// move also where the widget does not track the mouse and Qt drops it.
class MoveSeen : public QObject {
public:
    explicit MoveSeen(const QWidget *w) : m_widget(w) { qApp->installEventFilter(this); }
    bool seen = false;

protected:
    bool eventFilter(QObject *watched, QEvent *e) override {
        if (watched == m_widget && e->type() == QEvent::MouseMove)
            seen = true;
        return false;
    }

private:
    const QWidget *m_widget;
};

// Moves the mouse pointer to `pos` of the box, as the system reports it to the window, and
// waits until the move has been delivered to the widget under the pointer.
void moveTo(TAboutBox &box, const QPoint &pos) {
    const QWidget *under = box.childAt(pos);
    const MoveSeen move(under ? under : &box);
    QTest::mouseMove(box.windowHandle(), pos);
    QTRY_VERIFY2(move.seen, "the move was not delivered to the widget under the pointer");
}

// The centre of a widget in the coordinates of `to`.
QPoint centreIn(const QWidget *w, const QWidget *to) {
    return w->mapTo(to, w->rect().center());
}

} // namespace

class TestAboutBox : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void theBoxAsDesigned();
    void openedByTheMenuTheToolBarAndF1();
    void linksHandOverTheirFixedTargets();
    void aLinkThatCannotBeOpened();
    void hoverColoursLastIntoTheNextShowing();
    void enterClosesEscDoesNothing();
};

void TestAboutBox::theBoxAsDesigned() {
    Program p;
    TAboutBox &b = p.box;
    QCOMPARE(b.windowTitle(), QStringLiteral("О Pelorin'е"));
    QCOMPARE(b.size(), QSize(298, 285));
    QCOMPARE(b.minimumSize(), b.maximumSize());
    QVERIFY(!b.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!b.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));

    const struct {
        QWidget *w;
        QWidget *parent;
        QPoint place;
        QString text;
    } controls[] = {
        {b.GroupBox1, &b, {0, 8}, {}},
        {b.Image1, b.GroupBox1, {2, 15}, {}},
        {b.Version, b.GroupBox1, {104, 80}, QStringLiteral("Версия: 4.0.2")},
        {b.Label1, b.GroupBox1, {16, 104}, {}},
        {b.LblEmail, b.GroupBox1, {176, 104}, QStringLiteral("e-mail")},
        {b.LblHomePage, b.GroupBox1, {232, 104}, QStringLiteral("HomePage")},
        {b.LblDictionary, b.GroupBox1, {16, 128}, {}},
        {b.LblEmailDic, b.GroupBox1, {176, 128}, QStringLiteral("сайт")},
        {b.Panel1, b.GroupBox1, {8, 160}, {}},
        {b.Comments, b.Panel1, {1, 1}, {}},
        {b.OKButton, &b, {152, 255}, QStringLiteral("OK")},
    };
    for (const auto &c : controls) {
        QVERIFY(c.w);
        QCOMPARE(c.w->parentWidget(), c.parent);
        QCOMPARE(c.w->pos(), c.place);
        if (!c.text.isEmpty()) {
            if (auto *l = qobject_cast<QLabel *>(c.w))
                QCOMPARE(l->text(), c.text);
            else
                QCOMPARE(qobject_cast<QPushButton *>(c.w)->text(), c.text);
        }
    }
    QCOMPARE(b.GroupBox1->size(), QSize(297, 241));
    QCOMPARE(b.GroupBox1->title(), QString());
    QCOMPARE(b.Image1->size(), QSize(293, 55));
    QCOMPARE(b.Image1->pixmap().size(), QSize(180, 55));
    QCOMPARE(b.Panel1->size(), QSize(281, 73));
    QCOMPARE(b.OKButton->size(), QSize(138, 25));
    QVERIFY(b.OKButton->isDefault());
    // The credits name the project and the real source of the dictionary, no person.
    QCOMPARE(b.Label1->text(), QStringLiteral("Автор: проект Pelorin"));
    QCOMPARE(b.LblDictionary->text(), QStringLiteral("Словарь: OpenCorpora"));
    QCOMPARE(b.Comments->text(), QStringLiteral("Программа для составления слов из букв\n"
                                                "другого слова, отгадывания кроссвордов\n"
                                                "и для игры в слова."));
    QCOMPARE(colorOf(b.Comments), QColor(Qt::white));
    QVERIFY(b.Comments->font().italic());

    // No label's text is cut off by the label's size.
    for (QLabel *l : b.findChildren<QLabel *>()) {
        if (!l->text().isEmpty() && !l->wordWrap())
            QVERIFY2(l->width() >= l->sizeHint().width(), qPrintable(l->objectName()));
    }
    // Each line's text ends before its links begin.
    QVERIFY(b.Label1->geometry().right() < b.LblEmail->x());
    QVERIFY(b.LblEmail->geometry().right() < b.LblHomePage->x());
    QVERIFY(b.LblHomePage->geometry().right() < b.GroupBox1->width());
    QVERIFY(b.LblDictionary->geometry().right() < b.LblEmailDic->x());
    for (QLabel *link : {b.LblEmail, b.LblHomePage, b.LblEmailDic}) {
        QCOMPARE(colorOf(link), kBlue);
        QVERIFY(link->font().underline());
        QCOMPARE(link->cursor().shape(), Qt::PointingHandCursor);
    }
}

void TestAboutBox::openedByTheMenuTheToolBarAndF1() {
    Program p;
    QPoint first;
    p.whileShown([&] {
        // Centred on the screen at the first showing.
        const QRect screen = p.box.screen()->geometry();
        QVERIFY(qAbs(p.box.geometry().center().x() - screen.center().x()) <= 3);
        QVERIFY(qAbs(p.box.geometry().center().y() - screen.center().y()) <= 3);
        p.box.move(p.box.pos() + QPoint(30, 20));
        first = p.box.pos();
    });
    QCOMPARE(p.box.result(), int(QDialog::Accepted));
    // Closing hides the box, and it comes back where it was last.
    p.whileShown([&] { QTest::mouseClick(p.form().ToolButton7, Qt::LeftButton); },
                 [&] {
                     QCOMPARE(p.box.pos(), first);
                     p.box.close();
                 });
    QCOMPARE(p.box.result(), int(QDialog::Rejected));
    p.whileShown([&] { QTest::keyClick(p.form().wordMakingPanel().TxtRes, Qt::Key_F1); }, [] {});
}

void TestAboutBox::linksHandOverTheirFixedTargets() {
    Program p;
    p.whileShown([&] {
        QTest::mouseClick(p.box.LblHomePage, Qt::LeftButton);
        QTest::mouseClick(p.box.LblEmail, Qt::LeftButton);
        QTest::mouseClick(p.box.LblEmailDic, Qt::LeftButton);
        QTest::mouseClick(p.box.LblEmail, Qt::RightButton); // not a click
        QTest::mouseClick(p.box.Version, Qt::LeftButton);   // not a link
        QVERIFY(p.box.isVisible());
    });
    QCOMPARE(p.fake().openedUrls, (QStringList{TAboutBox::HomePageUrl, TAboutBox::AuthorMail,
                                               TAboutBox::DictionaryPageUrl}));
    QVERIFY(QUrl(TAboutBox::HomePageUrl, QUrl::StrictMode).isValid());
    QVERIFY(TAboutBox::HomePageUrl.startsWith(QStringLiteral("https://")) ||
            TAboutBox::HomePageUrl.startsWith(QStringLiteral("http://")));
    // The mail target: the project's name in quotes, the address in angle brackets, the
    // subject, nothing percent-encoded.
    const QRegularExpression mail(
        QStringLiteral("^mailto:\"Pelorin\" <[^<>@ ]+@[^<> ]+>\\?subject=(.*)$"));
    const auto author = mail.match(TAboutBox::AuthorMail);
    QVERIFY(author.hasMatch());
    QCOMPARE(author.captured(1), QStringLiteral("О программе Pelorin"));
    // The dictionary line opens the page of the dictionary's source.
    QCOMPARE(TAboutBox::DictionaryPageUrl, QStringLiteral("http://opencorpora.org/dict.php"));
    QVERIFY(p.fake().messageBoxes.empty());
}

void TestAboutBox::aLinkThatCannotBeOpened() {
    Program p;
    p.fake().openUrlResult = false;
    p.whileShown([&] {
        QTest::mouseClick(p.box.LblHomePage, Qt::LeftButton);
        QTest::mouseClick(p.box.LblEmail, Qt::LeftButton);
        QTest::mouseClick(p.box.LblEmailDic, Qt::LeftButton);
        QVERIFY(p.box.isVisible());
    });
    QCOMPARE(p.fake().messageBoxes.size(), std::size_t(3));
    const QString texts[] = {QStringLiteral("Не могу открыть страницу"),
                             QStringLiteral("Не могу запустить почтовую программу"),
                             QStringLiteral("Не могу открыть страницу")};
    for (std::size_t i = 0; i < 3; ++i) {
        const auto &m = p.fake().messageBoxes[i];
        QCOMPARE(m.text, texts[i]);
        QCOMPARE(m.caption, QStringLiteral("Ошибка"));
        QCOMPARE(m.icon, DialogService::Icon::Error);
        QCOMPARE(m.buttons, DialogService::Buttons::Ok);
    }
}

void TestAboutBox::hoverColoursLastIntoTheNextShowing() {
    Program p;
    TAboutBox &b = p.box;
    p.whileShown([&] {
        moveTo(b, centreIn(b.LblHomePage, &b));
        QTRY_COMPARE(colorOf(b.LblHomePage), kAqua);
        QCOMPARE(colorOf(b.LblEmail), kBlue);
        // Over the other labels and the panel nothing changes; the bare group box turns all blue.
        moveTo(b, centreIn(b.Label1, &b));
        moveTo(b, centreIn(b.Panel1, &b));
        QCOMPARE(colorOf(b.LblHomePage), kAqua);
        moveTo(b, b.GroupBox1->mapTo(&b, QPoint(150, 150)));
        QTRY_COMPARE(colorOf(b.LblHomePage), kBlue);

        moveTo(b, centreIn(b.LblEmail, &b));
        moveTo(b, centreIn(b.LblEmailDic, &b));
        QTRY_COMPARE(colorOf(b.LblEmailDic), kAqua);
        QCOMPARE(colorOf(b.LblEmail), kAqua);
        // Straight off the box: the links stay aqua.
        moveTo(b, QPoint(b.width() - 2, 270));
    });
    p.whileShown([&] {
        QCOMPARE(colorOf(b.LblEmail), kAqua);
        QCOMPARE(colorOf(b.LblEmailDic), kAqua);
        QCOMPARE(colorOf(b.LblHomePage), kBlue);
    });
}

void TestAboutBox::enterClosesEscDoesNothing() {
    Program p;
    p.whileShown([&] {
        QCOMPARE(QApplication::focusWidget(), p.box.OKButton);
        QTest::keyClick(p.box.OKButton, Qt::Key_Escape);
        QVERIFY(p.box.isVisible());
        QTest::keyClick(p.box.OKButton, Qt::Key_Return);
        QVERIFY(!p.box.isVisible());
    });
    QCOMPARE(p.box.result(), int(QDialog::Accepted));
}

QTEST_MAIN(TestAboutBox)
#include "tst_AboutBox.moc"
