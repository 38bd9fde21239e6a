#include "platform/qt/KeyboardLayout.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QWidget>
#include <QWindow>

#include <iterator>

namespace pelorin {
namespace {

// Character yielded by each key of the US layout, and the one on the same key of the
// standard Russian layout. The first row holds every key that carries a Russian letter.
constexpr char16_t kLatin[] = u"qwertyuiop[]asdfghjkl;'zxcvbnm,./`"
                              u"QWERTYUIOP{}ASDFGHJKL:\"ZXCVBNM<>?~"
                              u"@#$^&|";
constexpr char16_t kRussian[] = u"йцукенгшщзхъфывапролджэячсмитьбю.ё"
                                u"ЙЦУКЕНГШЩЗХЪФЫВАПРОЛДЖЭЯЧСМИТЬБЮ,Ё"
                                u"\"№;:?/";
static_assert(std::size(kLatin) == std::size(kRussian));
constexpr std::size_t kKeyRow = 34; // the keys of the first row, unshifted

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

bool isRussianLetter(QChar ch) {
    const char16_t c = ch.unicode();
    return c == u'ё' || c == u'Ё' || (c >= u'А' && c <= u'я');
}

// The Russian letter on the key that a US layout reports as `key` (Qt::Key_G: п), or a null
// character when that key carries none.
QChar russianLetterOfKey(int key) {
    if (key < 0x20 || key >= 0x7f)
        return QChar();
    const QChar latin = QChar(key).toLower();
    const QChar russian = KeyboardLayout::russianFor(latin);
    return isRussianLetter(russian) ? russian : QChar();
}

// A menu, the menu bar or a message box: they choose an entry or a button by the letter
// typed, not by a shortcut.
bool choosesByLetter(const QObject *watched) {
    if (qobject_cast<const QMenu *>(watched) || qobject_cast<const QMenuBar *>(watched))
        return true;
    const auto *widget = qobject_cast<const QWidget *>(watched);
    return widget && qobject_cast<const QMessageBox *>(widget->window());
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

void KeyboardLayout::registerField(QWidget *field, const QString &kept) {
    if (!field)
        return;
    const bool known = m_fields.contains(field);
    m_fields.insert(field, kept);
    if (!known)
        connect(field, &QObject::destroyed, this, [this](QObject *gone) { m_fields.remove(gone); });
}

QChar KeyboardLayout::russianFor(QChar latin) {
    for (std::size_t i = 0; i + 1 < std::size(kLatin); ++i) {
        if (kLatin[i] == latin.unicode())
            return QChar(kRussian[i]);
    }
    return latin;
}

int KeyboardLayout::latinKeyFor(QChar russian) {
    if (!isRussianLetter(russian))
        return 0;
    const char16_t lower = russian.toLower().unicode();
    for (std::size_t i = 0; i < kKeyRow; ++i) {
        if (kRussian[i] == lower)
            return keyFor(QChar(kLatin[i]));
    }
    return 0;
}

QObject *KeyboardLayout::fieldOf(QObject *watched) const {
    if (m_fields.contains(watched))
        return watched;
    // A registered compound field (a spin box, a combo box) passes keys on to its inner
    // edit; those count as typed into the field.
    auto *widget = qobject_cast<QWidget *>(watched);
    for (; widget && !widget->isWindow(); widget = widget->parentWidget()) {
        if (m_fields.contains(widget->parentWidget()))
            return widget->parentWidget();
    }
    return nullptr;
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

namespace {

// Hands `watched` the key as `key` with `text` in place of the event; the event itself then
// goes no further (the translated key has been delivered and propagated on its own).
void deliverAs(QObject *watched, QKeyEvent &event, int key, const QString &text,
               QVarLengthArray<const QEvent *, 4> &delivering) {
    QKeyEvent translated(event.type(), key, event.modifiers(), event.nativeScanCode(),
                         event.nativeVirtualKey(), event.nativeModifiers(), text,
                         event.isAutoRepeat(), static_cast<quint16>(event.count()), event.device());
    translated.setTimestamp(event.timestamp());
    delivering.append(&translated);
    QCoreApplication::sendEvent(watched, &translated);
    delivering.removeLast();
    event.accept();
}

} // namespace

bool KeyboardLayout::deliverRussian(QObject *watched, QKeyEvent &event, const QString &kept) {
    const QString latin = event.text();
    if (latin.isEmpty())
        return false;
    QString russian = latin;
    for (QChar &ch : russian) {
        if (!kept.contains(ch))
            ch = russianFor(ch);
    }
    if (russian == latin)
        return false;
    const int key = russian.size() == 1 ? keyFor(russian.front()) : event.key();
    deliverAs(watched, event, key, russian, m_delivering);
    return true;
}

bool KeyboardLayout::deliverLatinShortcut(QObject *watched, QKeyEvent &event, int latinKey) {
    deliverAs(watched, event, latinKey, event.text(), m_delivering);
    return true;
}

// A key about to be tried as a shortcut: Alt with a Latin key while the layer is on is tried
// as Alt with its Russian letter (the access keys), Ctrl with a Cyrillic letter as Ctrl with
// its Latin key. Qt hands the offer up the parent chain while nobody takes it; it is made
// once, to the first receiver, the focused widget.
bool KeyboardLayout::offerShortcut(QObject *watched, QKeyEvent &event) {
    if (&event == m_offerSeen)
        return false;
    m_offerSeen = &event;
    const Qt::KeyboardModifiers mods = event.modifiers();
    if (mods & Qt::MetaModifier)
        return false;
    int key = 0;
    QString text;
    if (mods & Qt::ControlModifier) {
        key = event.key() < 0x10000 ? latinKeyFor(QChar(event.key())) : 0;
        text = event.text();
    } else if ((mods & Qt::AltModifier) && m_russian) {
        const QChar russian = russianLetterOfKey(event.key());
        if (!russian.isNull()) {
            key = keyFor(russian);
            text = QString(mods & Qt::ShiftModifier ? russian.toUpper() : russian);
        }
    }
    if (key == 0)
        return false;

    // The translated key is offered as a key press sent to the focused widget: Qt tries a
    // key press that does not come from the system as a shortcut before delivering it (so
    // that recorded input replays as it was typed), but only when it is sent to a widget. A
    // key from the system reaches the window first, so the press goes to the window's focus
    // object. When no shortcut takes it, the press reaches this filter, which stops it. The
    // translated key passes this filter untranslated (it is no Latin key with Alt and no
    // Cyrillic letter with Ctrl). The shortcut it finds may run a modal dialog whose keys
    // come here in the meantime.
    QObject *target = watched;
    if (auto *window = qobject_cast<QWindow *>(watched))
        target = window->focusObject();
    if (!target || !target->isWidgetType())
        return false;
    QKeyEvent probe(QEvent::KeyPress, key, mods, event.nativeScanCode(), event.nativeVirtualKey(),
                    event.nativeModifiers(), text, event.isAutoRepeat(),
                    static_cast<quint16>(event.count()), event.device());
    probe.setTimestamp(event.timestamp());
    m_probes.append({&probe, false});
    QCoreApplication::sendEvent(target, &probe);
    const bool taken = !m_probes.back().reached;
    m_probes.removeLast();
    m_offerSeen = &event;
    if (!taken)
        return false;
    // The shortcut has acted; the key press that Qt still delivers must do nothing more.
    m_fired = {event.key(), mods, event.timestamp()};
    event.accept();
    return true;
}

bool KeyboardLayout::filterKeyPress(QObject *watched, QKeyEvent &event) {
    const Qt::KeyboardModifiers mods = event.modifiers();
    const FiredKey fired = m_fired;
    m_fired = {};
    if (fired.key != 0 && fired.key == event.key() && fired.modifiers == mods &&
        fired.timestamp == event.timestamp()) {
        event.accept();
        return true;
    }
    if (mods & Qt::MetaModifier)
        return false;
    if (mods & Qt::ControlModifier) {
        // The keys of the fields (Ctrl+V, Ctrl+A) are keys too.
        const int latin = event.key() < 0x10000 ? latinKeyFor(QChar(event.key())) : 0;
        return latin != 0 && deliverLatinShortcut(watched, event, latin);
    }
    const bool menu = choosesByLetter(watched);
    if (mods & Qt::AltModifier) {
        if (menu) {
            const QChar russian = russianLetterOfKey(event.key());
            if (!m_russian || russian.isNull())
                return false;
            deliverAs(watched, event, keyFor(russian),
                      QString(mods & Qt::ShiftModifier ? russian.toUpper() : russian),
                      m_delivering);
            return true;
        }
        // No Alt combination types a character.
        const QString text = event.text();
        if (!text.isEmpty() && text.front().isPrint()) {
            event.accept();
            return true;
        }
        return false;
    }
    if (!m_russian)
        return false;
    if (mods & Qt::KeypadModifier) {
        // The keypad's keys are no letter keys; only its decimal key differs in the Russian
        // layout, where it gives the decimal comma.
        if (event.text() != QLatin1String(".") || !fieldOf(watched))
            return false;
        deliverAs(watched, event, Qt::Key_Comma, QStringLiteral(","), m_delivering);
        return true;
    }
    if (menu)
        return deliverRussian(watched, event, QString());
    if (QObject *field = fieldOf(watched))
        return deliverRussian(watched, event, m_fields.value(field));
    return false;
}

bool KeyboardLayout::eventFilter(QObject *watched, QEvent *event) {
    const QEvent::Type type = event->type();
    if (type == QEvent::MouseButtonPress) {
        m_switchArmed = false;
        return false;
    }
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease && type != QEvent::ShortcutOverride)
        return false;
    if (m_delivering.contains(event))
        return false;
    for (Probe &probe : m_probes) {
        if (probe.event == event) {
            // No shortcut took the translated key: it does nothing else.
            probe.reached = true;
            return true;
        }
    }
    auto &key = static_cast<QKeyEvent &>(*event);
    if (type == QEvent::ShortcutOverride)
        return offerShortcut(watched, key);
    m_offerSeen = nullptr;
    trackSwitch(key);
    return type == QEvent::KeyPress && filterKeyPress(watched, key);
}

} // namespace pelorin
