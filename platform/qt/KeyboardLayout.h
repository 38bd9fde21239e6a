#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <QVarLengthArray>

class QKeyEvent;
class QWidget;

namespace pelorin {

// The program's own Russian keyboard layout, the stand-in for activating layout
// "00000419" on a system whose layout is Latin. While it is on:
// - a key typed into one of the registered word fields that yields a Latin letter (or one
//   of the punctuation keys that carry letters, such as [ ; , .) yields the Russian
//   character on the same key of the standard ЙЦУКЕН layout; Cyrillic text passes
//   unchanged, and so do the characters a field keeps as typed (the crossword pattern keeps
//   "?"); the keypad's decimal key gives the decimal comma there, as in the Russian layout;
// - Alt with a key acts as Alt with the Russian letter of that key, so an access key such
//   as the П of "&Поиск" answers Alt+G; letters typed into an open menu, the menu bar or a
//   message box choose by their Russian letter likewise (the Y key is Н of "&Нет").
// Whether it is on or off, no Alt combination types a character into a field, and a
// shortcut with Ctrl is a key, not a letter: Ctrl with a Cyrillic letter (a system layout
// without a Latin group) acts as Ctrl with the Latin key it lies on, so Ctrl+С is Ctrl+C.
// Other widgets (the file dialog) take their typed text untouched. Alt+Shift or Ctrl+Shift,
// pressed and released alone, turn the layer off and on.
class KeyboardLayout : public QObject {
    Q_OBJECT
public:
    static KeyboardLayout &instance();

    // LoadKeyboardLayoutA("00000419", KLF_ACTIVATE): installs the layer and turns it on.
    void activateRussian();
    bool isRussian() const { return m_russian; }
    void setRussian(bool on);

    // Word fields the layer applies to; a field unregisters itself when destroyed. Keys
    // reaching a widget inside a registered field (the edit of a combo box) count as the
    // field's. `kept`: characters the field takes as the system layout types them.
    void registerField(QWidget *field, const QString &kept = QString());
    bool isRegistered(const QObject *field) const {
        return m_fields.contains(const_cast<QObject *>(field));
    }

    // The Russian character on the key that yields `latin` in the US layout, or `latin`.
    static QChar russianFor(QChar latin);
    // The key of the US layout that carries the Russian letter `russian` (either case), as
    // a key code (Qt::Key_C for С); 0 when `russian` is no Russian letter.
    static int latinKeyFor(QChar russian);

Q_SIGNALS:
    void layoutChanged(bool russian);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    KeyboardLayout() = default;
    QObject *fieldOf(QObject *watched) const;
    void trackSwitch(const QKeyEvent &event);
    bool deliverRussian(QObject *watched, QKeyEvent &event, const QString &kept);
    bool deliverLatinShortcut(QObject *watched, QKeyEvent &event, int latinKey);
    bool offerShortcut(QObject *watched, QKeyEvent &event);
    bool filterKeyPress(QObject *watched, QKeyEvent &event);

    bool m_installed = false;
    bool m_russian = false;
    bool m_switchArmed = false;
    QHash<QObject *, QString> m_fields;
    // The translated key events on their way, which the layer must let pass untouched.
    QVarLengthArray<const QEvent *, 4> m_delivering;
    // The translated shortcut offers on their way, and whether each reached a widget as a
    // plain key press (no shortcut took it).
    struct Probe {
        const QEvent *event = nullptr;
        bool reached = false;
    };
    QVarLengthArray<Probe, 2> m_probes;
    // The shortcut offer seen last, which Qt hands up the parent chain: offered once only.
    const QEvent *m_offerSeen = nullptr;
    // A key whose translated shortcut has fired: its key press that follows does nothing.
    struct FiredKey {
        int key = 0;
        Qt::KeyboardModifiers modifiers;
        quint64 timestamp = 0;
    };
    FiredKey m_fired;
};

} // namespace pelorin
