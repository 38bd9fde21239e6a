#include "platform/qt/KeyboardLayout.h"
#include "tests/qtsupport/Typing.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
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

    // The keypad's decimal key gives the decimal comma of the Russian layout in a word field
    // with the layer on, and its own full stop anywhere else.
    void theKeypadsDecimalKeyTypesAComma() {
        auto decimal = [](QWidget *w) {
            QTest::sendKeyEvent(QTest::Click, w, Qt::Key_Period, QStringLiteral("."),
                                Qt::KeypadModifier);
        };
        decimal(m_field.get());
        decimal(m_plain.get());
        QCOMPARE(m_field->text(), QStringLiteral(","));
        QCOMPARE(m_plain->text(), QStringLiteral("."));
        layout().setRussian(false);
        decimal(m_field.get());
        QCOMPARE(m_field->text(), QStringLiteral(",."));
    }

    void translatedKeyLooksLikeARussianKey() {
        QTest::keyClicks(m_field.get(), "q");
        QCOMPARE(m_field->presses.size(), 1u);
        QCOMPARE(m_field->presses[0].text, QStringLiteral("й"));
        QCOMPARE(m_field->presses[0].key, 0x0419); // Й
    }

    // Ctrl with a key reaches the field as that key; Alt with a key never types.
    void shortcutsStayKeys() {
        QTest::keyClick(m_field.get(), Qt::Key_C, Qt::ControlModifier);
        QTest::keyClick(m_field.get(), Qt::Key_F, Qt::AltModifier);
        QTest::keyClick(m_plain.get(), Qt::Key_F, Qt::AltModifier);
        QTest::sendKeyEvent(QTest::Click, m_field.get(), Qt::Key(0x0424), QStringLiteral("ф"),
                            Qt::AltModifier);
        QCOMPARE(m_field->presses.size(), 1u);
        QCOMPARE(m_field->presses[0].key, int(Qt::Key_C));
        QCOMPARE(m_field->presses[0].modifiers, Qt::ControlModifier);
        QCOMPARE(m_field->presses[0].text, QStringLiteral("c"));
        QCOMPARE(m_field->text(), QString());
        QCOMPARE(m_plain->text(), QString());
        layout().setRussian(false);
        QTest::keyClick(m_field.get(), Qt::Key_F, Qt::AltModifier);
        QCOMPARE(m_field->text(), QString());
    }

    // With the layer on, Alt with a key is Alt with the Russian letter on it: the access key
    // П of "&Поиск" answers Alt+G, and an access key with no button shown does
    // nothing. Off, the key is Alt+G and finds no access key.
    void altWithAKeyIsTheAccessKeyOfItsRussianLetter() {
        QWidget window;
        auto *field = new QLineEdit(&window);
        layout().registerField(field);
        auto *search = new QPushButton(QStringLiteral("&Поиск"), &window);
        search->move(0, 30);
        auto *hidden = new QPushButton(QStringLiteral("&Искать"), &window);
        hidden->hide();
        QSignalSpy searched(search, &QPushButton::clicked);
        QSignalSpy other(hidden, &QPushButton::clicked);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        field->setFocus();

        QTest::keyClick(field, Qt::Key_G, Qt::AltModifier);
        QTRY_COMPARE(searched.count(), 1); // an access key clicks after a short delay
        QTest::keyClick(field, Qt::Key_B, Qt::AltModifier); // И: its button is hidden
        QCOMPARE(field->text(), QString());

        layout().setRussian(false);
        QTest::keyClick(field, Qt::Key_G, Qt::AltModifier);
        QTest::qWait(300);
        QCOMPARE(searched.count(), 1);
        QCOMPARE(other.count(), 0);
        QCOMPARE(field->text(), QString());

        // A key from the system reaches the window before its focused field: the access key
        // still answers, once.
        layout().setRussian(true);
        QTest::keyClick(window.windowHandle(), Qt::Key_G, Qt::AltModifier);
        QTRY_COMPARE(searched.count(), 2);
        QTest::qWait(300);
        QCOMPARE(searched.count(), 2);
        QCOMPARE(field->text(), QString());
    }

    // A system layout without a Latin group reports Ctrl+П for the G key: the shortcuts and
    // a field's own keys (Ctrl+V) take it as the key it is, whether the layer is on or off.
    void ctrlWithACyrillicLetterIsTheLatinKeyItLiesOn() {
        QWidget window;
        auto *edit = new QLineEdit(&window);
        QAction game(&window);
        game.setShortcut(QKeySequence(Qt::CTRL | Qt::Key_G));
        window.addAction(&game);
        QSignalSpy triggered(&game, &QAction::triggered);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        edit->setFocus();
        QApplication::clipboard()->setText(QStringLiteral("кот"));

        for (const bool russian : {true, false}) {
            layout().setRussian(russian);
            QTest::sendKeyEvent(QTest::Click, edit, Qt::Key(0x041F), QString(),
                                Qt::ControlModifier); // П
            QTest::sendKeyEvent(QTest::Click, edit, Qt::Key(0x041C), QString(),
                                Qt::ControlModifier); // М: Ctrl+V
        }
        QCOMPARE(triggered.count(), 2);
        QCOMPARE(edit->text(), QStringLiteral("коткот"));
        QCOMPARE(KeyboardLayout::latinKeyFor(QChar(u'ё')), int(Qt::Key_QuoteLeft));
        QCOMPARE(KeyboardLayout::latinKeyFor(QChar(u'Х')), int(Qt::Key_BracketLeft));
        QCOMPARE(KeyboardLayout::latinKeyFor(QChar(u'?')), 0);
    }

    // In an open menu a letter key chooses the entry of its Russian letter, with or without
    // Alt.
    void anOpenMenuChoosesByTheRussianLetter() {
        QMenu menu;
        QAction *crossword = menu.addAction(QStringLiteral("&Кроссворд"));
        QAction *game = menu.addAction(QStringLiteral("&Игра"));
        QSignalSpy crosswordChosen(crossword, &QAction::triggered);
        QSignalSpy gameChosen(game, &QAction::triggered);
        menu.popup(QPoint(10, 10));
        QVERIFY(QTest::qWaitForWindowExposed(&menu));
        QTest::keyClick(&menu, Qt::Key_R);
        QCOMPARE(crosswordChosen.count(), 1);
        menu.popup(QPoint(10, 10));
        QVERIFY(QTest::qWaitForWindowExposed(&menu));
        QTest::keyClick(&menu, Qt::Key_B, Qt::AltModifier);
        QCOMPARE(gameChosen.count(), 1);
    }

    // A message box takes the letter of a button's access key without Alt.
    void aMessageBoxChoosesByTheRussianLetter() {
        QMessageBox box(QMessageBox::Question, QStringLiteral("Pelorin"), QStringLiteral("?"));
        QPushButton *yes = box.addButton(QStringLiteral("&Да"), QMessageBox::YesRole);
        QPushButton *no = box.addButton(QStringLiteral("&Нет"), QMessageBox::NoRole);
        box.setDefaultButton(yes);
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        QTest::keyClick(yes, Qt::Key_Y); // the focused button passes the letter to the box
        QTRY_COMPARE(box.clickedButton(), static_cast<QAbstractButton *>(no));
    }

    // A field may keep characters as the system's layout types them: the pattern keeps "?",
    // and Shift+7, the "?" of the Russian layout, still gives it.
    void aFieldKeepsItsOwnCharacters() {
        QLineEdit pattern;
        layout().registerField(&pattern, QStringLiteral("?"));
        QTest::keyClicks(&pattern, "g?b*&");
        QCOMPARE(pattern.text(), QStringLiteral("п?и*?"));
        QTest::keyClicks(m_field.get(), "g?b");
        QCOMPARE(m_field->text(), QStringLiteral("п,и"));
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
