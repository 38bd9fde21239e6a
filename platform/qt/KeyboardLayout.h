#pragma once

#include <QObject>
#include <QSet>
#include <QVarLengthArray>

class QKeyEvent;
class QWidget;

namespace pelorin {

// The program's own Russian keyboard layout, the stand-in for activating layout
// "00000419": while it is on, a key typed into one of the registered word fields that
// yields a Latin letter (or one of the punctuation keys that carry letters, such as [ ; , .)
// yields the Russian character on the same key of the standard ЙЦУКЕН layout. Cyrillic text
// passes unchanged, keys with Ctrl or Alt are never changed (shortcuts stay keys), and
// other widgets (the file dialog) are not touched. Alt+Shift or Ctrl+Shift, pressed and
// released alone, turn it off and on.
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
    // field's.
    void registerField(QWidget *field);
    bool isRegistered(const QObject *field) const {
        return m_fields.contains(const_cast<QObject *>(field));
    }

    // The Russian character on the key that yields `latin` in the US layout, or `latin`.
    static QChar russianFor(QChar latin);

Q_SIGNALS:
    void layoutChanged(bool russian);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    KeyboardLayout() = default;
    bool isField(QObject *watched) const;
    void trackSwitch(const QKeyEvent &event);
    bool deliverRussian(QObject *watched, QKeyEvent &event);

    bool m_installed = false;
    bool m_russian = false;
    bool m_switchArmed = false;
    QSet<QObject *> m_fields;
    // The translated key events on their way, which the layer must let pass untouched.
    QVarLengthArray<const QEvent *, 4> m_delivering;
};

} // namespace pelorin
