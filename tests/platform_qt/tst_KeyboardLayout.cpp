#include "platform/qt/KeyboardLayout.h"
#include "tests/qtsupport/Typing.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <memory>

using namespace pelorin;

namespace {

// Remembers the key presses (other than of modifier keys) it receives, as the handlers of a
// window would see them.
class RecordingEdit : public QLineEdit {
public:
    struct Press {
        int key;
        Qt::KeyboardModifiers modifiers;
        QString text;
    };
    std::vector<Press> presses;

protected:
    void keyPressEvent(QKeyEvent *event) override {
        const int key = event->key();
        if (key != Qt::Key_Shift && key != Qt::Key_Control && key != Qt::Key_Alt)
            presses.push_back({key, event->modifiers(), event->text()});
        QLineEdit::keyPressEvent(event);
    }
};

KeyboardLayout &layout() {
    return KeyboardLayout::instance();
}

} // namespace

class TestKeyboardLayout : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() {
        layout().activateRussian();
        m_field = std::make_unique<RecordingEdit>();
        m_plain = std::make_unique<QLineEdit>();
        layout().registerField(m_field.get());
    }
    void cleanup() {
        m_field.reset();
        m_plain.reset();
    }

    void latinKeysTypeRussianInRegisteredFieldsOnly() {
        QVERIFY(layout().isRussian());
        QTest::keyClicks(m_field.get(), "ghbdtn");
        QTest::keyClicks(m_plain.get(), "ghbdtn");
        QCOMPARE(m_field->text(), QStringLiteral("привет"));
        QCOMPARE(m_plain->text(), QStringLiteral("ghbdtn"));
    }

    void everyKeyOfTheLayout_data() {
        QTest::addColumn<QString>("latin");
        QTest::addColumn<QString>("russian");
        QTest::newRow("letters") << QStringLiteral("qwertyuiop[]asdfghjkl;'zxcvbnm,./`")
                                 << QStringLiteral("йцукенгшщзхъфывапролджэячсмитьбю.ё");
        QTest::newRow("shifted letters") << QStringLiteral("QWERTYUIOP{}ASDFGHJKL:\"ZXCVBNM<>?~")
                                         << QStringLiteral("ЙЦУКЕНГШЩЗХЪФЫВАПРОЛДЖЭЯЧСМИТЬБЮ,Ё");
        QTest::newRow("digit row") << QStringLiteral("1!2@3#4$5%6^7&8*9(0)-_=+")
                                   << QStringLiteral("1!2\"3№4;5%6:7?8*9(0)-_=+");
        QTest::newRow("backslash key") << QStringLiteral("\\|") << QStringLiteral("\\/");
        QTest::newRow("blank") << QStringLiteral("a b") << QStringLiteral("ф и");
    }
    void everyKeyOfTheLayout() {
        QFETCH(QString, latin);
        QFETCH(QString, russian);
        QTest::keyClicks(m_field.get(), latin);
        QCOMPARE(m_field->text(), russian);
        for (qsizetype i = 0; i < latin.size(); ++i)
            QCOMPARE(KeyboardLayout::russianFor(latin[i]), russian[i]);
    }

    void cyrillicAndKeysWithoutTextPassUnchanged() {
        test::typeText(m_field.get(), QStringLiteral("ёжик"));
        QCOMPARE(m_field->text(), QStringLiteral("ёжик"));
        QTest::keyClick(m_field.get(), Qt::Key_Backspace);
        QTest::keyClick(m_field.get(), Qt::Key_Left);
        QTest::keyClicks(m_field.get(), "f");
        QCOMPARE(m_field->text(), QStringLiteral("ёжаи"));
        // The keypad's keys are not letter keys.
        QTest::keyClick(m_field.get(), '/', Qt::KeypadModifier);
        QCOMPARE(m_field->text(), QStringLiteral("ёжа/и"));
    }

    void translatedKeyLooksLikeARussianKey() {
        QTest::keyClicks(m_field.get(), "q");
        QCOMPARE(m_field->presses.size(), 1u);
        QCOMPARE(m_field->presses[0].text, QStringLiteral("й"));
        QCOMPARE(m_field->presses[0].key, 0x0419); // Й
    }

    void shortcutsStayKeys() {
        QTest::keyClick(m_field.get(), Qt::Key_C, Qt::ControlModifier);
        QTest::keyClick(m_field.get(), Qt::Key_F, Qt::AltModifier);
        QCOMPARE(m_field->presses.size(), 2u);
        QCOMPARE(m_field->presses[0].key, int(Qt::Key_C));
        QCOMPARE(m_field->presses[0].modifiers, Qt::ControlModifier);
        QCOMPARE(m_field->presses[0].text, QStringLiteral("c"));
        QCOMPARE(m_field->presses[1].key, int(Qt::Key_F));
        QCOMPARE(m_field->presses[1].text, QStringLiteral("f"));
        QCOMPARE(m_field->text(), QStringLiteral("f")); // Qt's line edit types Alt+F as it is
    }

    void altShiftAndCtrlShiftSwitch_data() {
        QTest::addColumn<Qt::KeyboardModifier>("with");
        QTest::newRow("Alt+Shift") << Qt::AltModifier;
        QTest::newRow("Ctrl+Shift") << Qt::ControlModifier;
    }
    void altShiftAndCtrlShiftSwitch() {
        QFETCH(Qt::KeyboardModifier, with);
        QSignalSpy changed(&layout(), &KeyboardLayout::layoutChanged);

        QTest::keyClick(m_field.get(), Qt::Key_Shift, with);
        QVERIFY(!layout().isRussian());
        QTest::keyClicks(m_field.get(), "ghbdtn");
        QCOMPARE(m_field->text(), QStringLiteral("ghbdtn"));

        QTest::keyClick(m_field.get(), Qt::Key_Shift, with);
        QVERIFY(layout().isRussian());
        QTest::keyClicks(m_field.get(), "ghbdtn");
        QCOMPARE(m_field->text(), QStringLiteral("ghbdtnпривет"));

        QCOMPARE(changed.size(), 2);
        QCOMPARE(changed[0][0].toBool(), false);
        QCOMPARE(changed[1][0].toBool(), true);
    }

    void switchNeedsBothKeysAlone() {
        QSignalSpy changed(&layout(), &KeyboardLayout::layoutChanged);
        // Each alone.
        QTest::keyClick(m_field.get(), Qt::Key_Shift);
        QTest::keyClick(m_field.get(), Qt::Key_Alt);
        QTest::keyClick(m_field.get(), Qt::Key_Control);
        // Another key pressed while both are down: a shortcut, not a switch.
        QTest::keyPress(m_field.get(), Qt::Key_Alt);
        QTest::keyPress(m_field.get(), Qt::Key_Shift, Qt::AltModifier);
        QTest::keyClick(m_field.get(), Qt::Key_X, Qt::AltModifier | Qt::ShiftModifier);
        QTest::keyRelease(m_field.get(), Qt::Key_Shift, Qt::AltModifier | Qt::ShiftModifier);
        QTest::keyRelease(m_field.get(), Qt::Key_Alt, Qt::AltModifier);
        // Three modifiers.
        QTest::keyClick(m_field.get(), Qt::Key_Shift, Qt::AltModifier | Qt::ControlModifier);
        QCOMPARE(changed.size(), 0);
        QVERIFY(layout().isRussian());
    }

    void keysInsideARegisteredComboBoxAreTranslatedOnce() {
        QComboBox combo;
        combo.setEditable(true);
        layout().registerField(&combo);
        QTest::keyClicks(&combo, "ghbdtn/");
        QCOMPARE(combo.currentText(), QStringLiteral("привет."));
    }

    void aDestroyedFieldIsForgotten() {
        auto *edit = new QLineEdit;
        layout().registerField(edit);
        QVERIFY(layout().isRegistered(edit));
        const QObject *gone = edit;
        delete edit;
        QVERIFY(!layout().isRegistered(gone));
    }

private:
    std::unique_ptr<RecordingEdit> m_field;
    std::unique_ptr<QLineEdit> m_plain;
};

QTEST_MAIN(TestKeyboardLayout)
#include "tst_KeyboardLayout.moc"
