#include "platform/qt/KeyboardLayout.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>

#include <iterator>

namespace pelorin {
namespace {

// Character yielded by each key of the US layout, and the one on the same key of the
// standard Russian layout.
constexpr char16_t kLatin[] = u"qwertyuiop[]asdfghjkl;'zxcvbnm,./`"
                              u"QWERTYUIOP{}ASDFGHJKL:\"ZXCVBNM<>?~"
                              u"@#$^&|";
constexpr char16_t kRussian[] = u"йцукенгшщзхъфывапролджэячсмитьбю.ё"
                                u"ЙЦУКЕНГШЩЗХЪФЫВАПРОЛДЖЭЯЧСМИТЬБЮ,Ё"
                                u"\"№;:?/";
static_assert(std::size(kLatin) == std::size(kRussian));

constexpr Qt::KeyboardModifiers kShortcutModifiers =
    Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;

Qt::KeyboardModifier modifierOfKey(int key) {
    switch (key) {
    case Qt::Key_Shift:
        return Qt::ShiftModifier;
    case Qt::Key_Control:
        return Qt::ControlModifier;
    case Qt::Key_Alt:
        return Qt::AltModifier;
    case Qt::Key_Meta:
        return Qt::MetaModifier;
    default:
        return Qt::NoModifier;
    }
}

// The key code a Russian layout reports for the character: the upper-case letter's code for
// letters (as Qt does for Cyrillic keys), the character's own code otherwise.
int keyFor(QChar ch) {
    return static_cast<int>(ch.toUpper().unicode());
}

} // namespace

KeyboardLayout &KeyboardLayout::instance() {
    static KeyboardLayout layout;
    return layout;
}

void KeyboardLayout::activateRussian() {
    if (auto *app = QCoreApplication::instance()) {
        // Installing again is harmless: Qt keeps one entry per filter object.
        app->installEventFilter(this);
        m_installed = true;
    }
    setRussian(true);
}

void KeyboardLayout::setRussian(bool on) {
    m_switchArmed = false;
    if (m_russian == on)
        return;
    m_russian = on;
    Q_EMIT layoutChanged(on);
}

void KeyboardLayout::registerField(QWidget *field) {
    if (!field || m_fields.contains(field))
        return;
    m_fields.insert(field);
    connect(field, &QObject::destroyed, this, [this](QObject *gone) { m_fields.remove(gone); });
}

QChar KeyboardLayout::russianFor(QChar latin) {
    for (std::size_t i = 0; i + 1 < std::size(kLatin); ++i) {
        if (kLatin[i] == latin.unicode())
            return QChar(kRussian[i]);
    }
    return latin;
}

bool KeyboardLayout::isField(QObject *watched) const {
    if (m_fields.contains(watched))
        return true;
    // A registered compound field (a spin box, a combo box) passes keys on to its inner
    // edit; those count as typed into the field.
    auto *widget = qobject_cast<QWidget *>(watched);
    for (; widget && !widget->isWindow(); widget = widget->parentWidget()) {
        if (m_fields.contains(widget->parentWidget()))
            return true;
    }
    return false;
}

// Alt+Shift or Ctrl+Shift switches when the second of the two keys goes up with no other key
// pressed since both went down; a third modifier or any other key spoils the switch.
void KeyboardLayout::trackSwitch(const QKeyEvent &event) {
    const Qt::KeyboardModifier own = modifierOfKey(event.key());
    if (event.type() == QEvent::KeyPress) {
        if (own == Qt::NoModifier) {
            m_switchArmed = false;
            return;
        }
        const Qt::KeyboardModifiers held =
            (event.modifiers() | own) &
            (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
        m_switchArmed = held == (Qt::ShiftModifier | Qt::AltModifier) ||
                        held == (Qt::ShiftModifier | Qt::ControlModifier);
        return;
    }
    if (event.type() == QEvent::KeyRelease && own != Qt::NoModifier && m_switchArmed &&
        !event.isAutoRepeat())
        setRussian(!m_russian);
}

bool KeyboardLayout::deliverRussian(QObject *watched, QKeyEvent &event) {
    if (event.modifiers() & (kShortcutModifiers | Qt::KeypadModifier))
        return false;
    const QString latin = event.text();
    if (latin.isEmpty())
        return false;
    QString russian = latin;
    for (QChar &ch : russian)
        ch = russianFor(ch);
    if (russian == latin)
        return false;

    const int key = russian.size() == 1 ? keyFor(russian.front()) : event.key();
    QKeyEvent translated(event.type(), key, event.modifiers(), event.nativeScanCode(),
                         event.nativeVirtualKey(), event.nativeModifiers(), russian,
                         event.isAutoRepeat(), static_cast<quint16>(event.count()), event.device());
    translated.setTimestamp(event.timestamp());
    m_delivering.append(&translated);
    QCoreApplication::sendEvent(watched, &translated);
    m_delivering.removeLast();
    // The translated key has been delivered and propagated on its own; the Latin one must
    // not follow it up the parent chain.
    event.accept();
    return true;
}

bool KeyboardLayout::eventFilter(QObject *watched, QEvent *event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease) {
        if (type == QEvent::MouseButtonPress)
            m_switchArmed = false;
        return false;
    }
    if (m_delivering.contains(event))
        return false;
    auto &key = static_cast<QKeyEvent &>(*event);
    trackSwitch(key);
    if (type == QEvent::KeyPress && m_russian && isField(watched))
        return deliverRussian(watched, key);
    return false;
}

} // namespace pelorin
