#include "app/Unit2.h"

#include "platform/qt/DialogService.h"
#include "platform/qt/ErrorReport.h"
#include "widgets/Accessible.h"
#include "widgets/Fonts.h"
#include "widgets/Labels.h"
#include "widgets/Pictures.h"

#include <QEvent>
#include <QFrame>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <algorithm>

// The project's page and mail address are settings of the build (PELORIN_HOME_PAGE,
// PELORIN_CONTACT_MAIL). A mail target is one string, not percent-encoded: the display name
// in quotes, the address in angle brackets, then the subject.
const QString TAboutBox::HomePageUrl = QString::fromUtf8(PELORIN_HOME_PAGE);
const QString TAboutBox::AuthorMail = QStringLiteral("mailto:\"Pelorin\" <") +
                                      QString::fromUtf8(PELORIN_CONTACT_MAIL) +
                                      QStringLiteral(">?subject=О программе Pelorin");
// The shipped dictionary comes from OpenCorpora, a project rather than a person to write
// to: its link opens the dictionary's page.
const QString TAboutBox::DictionaryPageUrl = QStringLiteral("http://opencorpora.org/dict.php");

using pelorin::label;
using pelorin::setDesignTextColor;

namespace {

const QColor kLinkBlue(0, 0, 255);
const QColor kLinkAqua(0, 255, 255);

QLabel *linkLabel(QWidget *parent, const char *name, const QString &text, int x, int y, int w,
                  int h) {
    QFont font = pelorin::pixelFont(QStringLiteral("MS Sans Serif"), 12);
    font.setUnderline(true);
    QLabel *l = label(parent, name, text, font, x, y, {w, h});
    setDesignTextColor(l, kLinkBlue);
    l->setCursor(Qt::PointingHandCursor);
    l->setMouseTracking(true);
    return l;
}

// A label whose text lies on a thin dark shadow, so that white text stays readable on the
// button face.
class ShadowedLabel : public QLabel {
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        p.setRenderHint(QPainter::TextAntialiasing);
        p.setFont(font());
        const QRect r = contentsRect();
        const int flags = static_cast<int>(alignment()) | (wordWrap() ? Qt::TextWordWrap : 0);
        p.setPen(QColor(0, 0, 0, 140));
        p.drawText(r.translated(1, 1), flags, text());
        p.setPen(palette().color(QPalette::WindowText));
        p.drawText(r, flags, text());
    }
};

// The banner: the program's name on seven letter tiles above what it is for, on a
// transparent ground, 180 x 55; the rule and the motto in `motto`.
QPixmap banner(const QColor &motto) {
    QPixmap pm(180, 55);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);

    const QString name = QStringLiteral("PELORIN");
    const int tile = 22, gap = 3;
    const int left = (180 - (7 * tile + 6 * gap)) / 2;
    QFont letters = pelorin::pixelFont(QStringLiteral("Arial"), 15, true);
    p.setFont(letters);
    for (int i = 0; i < name.size(); ++i) {
        const QRectF r(left + i * (tile + gap), 3, tile, tile);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0, 70));
        p.drawRoundedRect(r.translated(1.5, 1.5), 3, 3);
        QLinearGradient fill(r.topLeft(), r.bottomLeft());
        fill.setColorAt(0, QColor(255, 246, 214));
        fill.setColorAt(1, QColor(232, 206, 150));
        p.setBrush(fill);
        p.setPen(QPen(QColor(150, 105, 40), 1));
        p.drawRoundedRect(r, 3, 3);
        p.setPen(QColor(90, 40, 10));
        p.drawText(r, Qt::AlignCenter, name.mid(i, 1));
    }

    p.setPen(QPen(motto, 1));
    p.drawLine(QPointF(left, 32.5), QPointF(180 - left, 32.5));
    p.setFont(pelorin::pixelFont(QStringLiteral("Arial"), 12, true, true));
    p.setPen(motto);
    p.drawText(QRectF(0, 35, 180, 18), Qt::AlignCenter, QStringLiteral("слова из букв"));
    return pm;
}

} // namespace

TAboutBox::TAboutBox(QWidget *parent) : QDialog(parent) {
    pelorin::installAccessibility();
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(QStringLiteral("О Pelorin'е"));
    setWindowIcon(pelorin::pictures::windowIcon());
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setFont(pelorin::windowFont());
    setFixedSize(298, 285);

    GroupBox1 = new QGroupBox(this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    GroupBox1->setGeometry(0, 8, 297, 241);
    GroupBox1->setMouseTracking(true);

    Image1 = new QLabel(GroupBox1);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(2, 15, 293, 55);
    Image1->setAlignment(Qt::AlignCenter);
    // The motto lies on the group box's ground: navy, made lighter on a dark theme's.
    Image1->setPixmap(banner(
        pelorin::themedTextColor(QColor(0, 0, 128), Image1->palette().color(QPalette::Window))));

    Version = label(GroupBox1, "Version", QStringLiteral("Версия: 4.0.2"), pelorin::windowFont(),
                    104, 80, {67, 13});

    const QFont twelve = pelorin::pixelFont(QStringLiteral("MS Sans Serif"), 12);
    Label1 = label(GroupBox1, "Label1", QStringLiteral("Автор: проект Pelorin"), twelve, 16, 104,
                   {140, 13});
    setDesignTextColor(Label1, Qt::black);
    LblEmail = linkLabel(GroupBox1, "LblEmail", QStringLiteral("e-mail"), 176, 104, 27, 13);
    LblHomePage = linkLabel(GroupBox1, "LblHomePage", QStringLiteral("HomePage"), 232, 104, 53, 13);
    LblDictionary = label(GroupBox1, "LblDictionary", QStringLiteral("Словарь: OpenCorpora"),
                          twelve, 16, 128, {146, 13});
    LblEmailDic = linkLabel(GroupBox1, "LblEmailDic", QStringLiteral("сайт"), 176, 128, 27, 13);

    Panel1 = new QFrame(GroupBox1);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setGeometry(8, 160, 281, 73);
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Panel1->setLineWidth(1);

    Comments = new ShadowedLabel(QStringLiteral("Программа для составления слов из букв\n"
                                                "другого слова, отгадывания кроссвордов\n"
                                                "и для игры в слова."),
                                 Panel1);
    Comments->setObjectName(QStringLiteral("Comments"));
    Comments->setGeometry(1, 1, 279, 71);
    Comments->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    Comments->setWordWrap(true);
    Comments->setFont(pelorin::pixelFont(QStringLiteral("Arial"), 12, false, true));
    setDesignTextColor(Comments, Qt::white);

    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    OKButton->setGeometry(152, 255, 138, 25);
    OKButton->setDefault(true);
    // The button's result comes first: the showing ends with OK once the handler has run.
    connect(OKButton, &QPushButton::clicked, this, [this] {
        setResult(QDialog::Accepted);
        pelorin::guarded([this] { OKButtonClick(); });
    });

    for (QObject *o : {static_cast<QObject *>(GroupBox1), static_cast<QObject *>(LblEmail),
                       static_cast<QObject *>(LblHomePage), static_cast<QObject *>(LblEmailDic)})
        o->installEventFilter(this);

    // The links by keyboard: after OK in the order of Tab, opened by Enter or the space bar.
    pelorin::makeLink(LblEmail, [this] { pelorin::guarded([this] { LblEmailClick(); }); });
    pelorin::makeLink(LblHomePage, [this] { pelorin::guarded([this] { LblHomePageClick(); }); });
    pelorin::makeLink(LblEmailDic, [this] { pelorin::guarded([this] { LblEmailDicClick(); }); });
    setTabOrder(OKButton, LblEmail);
    setTabOrder(LblEmail, LblHomePage);
    setTabOrder(LblHomePage, LblEmailDic);
    OKButton->setFocus();
}

void TAboutBox::showEvent(QShowEvent *event) {
    // Centred on the screen at the first showing; later ones keep the place it was last at.
    if (!m_placed && !event->spontaneous()) {
        m_placed = true;
        if (const QScreen *screen = QGuiApplication::primaryScreen()) {
            const QRect area = screen->geometry();
            move(area.center() - QPoint(width() / 2, height() / 2));
        }
    }
    QDialog::showEvent(event);
}

void TAboutBox::keyPressEvent(QKeyEvent *event) {
    // No button of the box answers Esc.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool TAboutBox::eventFilter(QObject *watched, QEvent *event) {
    // A link that has the keyboard focus shows as under the mouse.
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
        if (auto *link = qobject_cast<QLabel *>(watched); link && watched != GroupBox1)
            setDesignTextColor(link, event->type() == QEvent::FocusIn ? kLinkAqua : kLinkBlue);
        return QDialog::eventFilter(watched, event);
    }
    if (event->type() == QEvent::MouseMove) {
        if (watched == GroupBox1)
            pelorin::guarded([this] { GroupBox1MouseMove(); });
        else if (watched == LblHomePage)
            pelorin::guarded([this] { LblHomePageMouseMove(); });
        else if (watched == LblEmail)
            pelorin::guarded([this] { LblEmailMouseMove(); });
        else if (watched == LblEmailDic)
            pelorin::guarded([this] { LblEmailDicMouseMove(); });
        // Each control answers the moves over it alone; a move over a link is not passed on
        // to the group box, which would turn the links blue again.
        event->accept();
        return true;
    }
    if (event->type() == QEvent::MouseButtonRelease && watched != GroupBox1) {
        // A click: the left button released over the label it was pressed on.
        auto *mouse = static_cast<QMouseEvent *>(event);
        auto *link = static_cast<QWidget *>(watched);
        if (mouse->button() != Qt::LeftButton ||
            !link->rect().contains(mouse->position().toPoint()))
            return false;
        if (watched == LblHomePage)
            pelorin::guarded([this] { LblHomePageClick(); });
        else if (watched == LblEmail)
            pelorin::guarded([this] { LblEmailClick(); });
        else if (watched == LblEmailDic)
            pelorin::guarded([this] { LblEmailDicClick(); });
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TAboutBox::OKButtonClick() {
    hide();
}

void TAboutBox::openLink(const QString &target, const QString &failureText) {
    if (!pelorin::dialogs().openUrl(target))
        pelorin::dialogs().messageBox(this, failureText, QStringLiteral("Ошибка"),
                                      pelorin::DialogService::Icon::Error,
                                      pelorin::DialogService::Buttons::Ok);
}

void TAboutBox::LblHomePageClick() {
    openLink(HomePageUrl, QStringLiteral("Не могу открыть страницу"));
}

void TAboutBox::LblEmailClick() {
    openLink(AuthorMail, QStringLiteral("Не могу запустить почтовую программу"));
}

void TAboutBox::LblEmailDicClick() {
    openLink(DictionaryPageUrl, QStringLiteral("Не могу открыть страницу"));
}

void TAboutBox::LblHomePageMouseMove() {
    setDesignTextColor(LblHomePage, kLinkAqua);
}

void TAboutBox::LblEmailMouseMove() {
    setDesignTextColor(LblEmail, kLinkAqua);
}

void TAboutBox::LblEmailDicMouseMove() {
    setDesignTextColor(LblEmailDic, kLinkAqua);
}

void TAboutBox::GroupBox1MouseMove() {
    for (QLabel *link : {LblEmail, LblHomePage, LblEmailDic})
        setDesignTextColor(link, kLinkBlue);
}
