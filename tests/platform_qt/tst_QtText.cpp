/*
 * Checks the conversions between code page 1251 bytes and QString, the test that recognises a list
 * saved in another encoding, and the filter that keeps a QLineEdit within the code page. Apart
 * from the round trip, each check is a pair: the slot ending in _data fills a table, and QtTest
 * runs the slot of the same name without that ending once per row. QFETCH finds a value by column
 * name and type, so both must agree with the addColumn call. A failing row stops only that row.
 */
#include "platform/Cp1251.h"
#include "platform/qt/Cp1251Validator.h"
#include "platform/qt/QtText.h"
#include "tests/qtsupport/Typing.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

using namespace pelorin;

class TestQtText : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Sends all 256 byte values through both directions, byte 0 included, so a conversion that
    // stopped at a zero byte would fail the size check before any index is used.
    void everyByteSurvivesTheRoundTrip() {
        std::string all;
        // The counter is an int because an unsigned char would wrap from 255 to 0 and the loop
        // would not end.
        for (int b = 0; b < 256; ++b)
            all += static_cast<char>(b);
        const QString text = toQString(all);
        QCOMPARE(text.size(), 256);
        for (int b = 0; b < 256; ++b)
            QCOMPARE(text[b].unicode(), cp1251::toUnicode(static_cast<unsigned char>(b)));
        // Windows-1251 assigns no character to 0x98. Mapping it to the control character of the
        // same number keeps the round trip complete.
        QCOMPARE(text[0x98].unicode(), u'\u0098');
        QCOMPARE(text[0xA8], QChar(u'Ё'));
        QCOMPARE(text[0xFF], QChar(u'я'));
        const auto back = toCp1251(text);
        QVERIFY(back.has_value());
        QCOMPARE(QByteArray::fromStdString(*back), QByteArray::fromStdString(all));
        QCOMPARE(QByteArray::fromStdString(toCp1251Lossless(text)), QByteArray::fromStdString(all));
    }

    void conversion_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("representable");
        QTest::addColumn<QByteArray>(
            "bytes"); // of toCp1251Lossless, and of toCp1251 if representable
        QTest::newRow("euro is in the code page")
            << QStringLiteral("€") << true << QByteArray("\x88");
        QTest::newRow("Ё and ё") << QStringLiteral("Ёё") << true << QByteArray("\xA8\xB8");
        QTest::newRow("empty") << QString() << true << QByteArray();
        QTest::newRow("umlaut") << QStringLiteral("aäb") << false << QByteArray("ab");
        // The emoji is two UTF-16 units. Both must vanish without a placeholder, leaving exactly
        // "ab".
        QTest::newRow("emoji (surrogate pair)")
            << QStringLiteral("a😀b") << false << QByteArray("ab");
        QTest::newRow("lone surrogate") << QString(QChar(0xD800)) << false << QByteArray();
    }
    void conversion() {
        QFETCH(QString, text);
        QFETCH(bool, representable);
        QFETCH(QByteArray, bytes);
        const auto converted = toCp1251(text);
        QCOMPARE(converted.has_value(), representable);
        // An unrepresentable text gives no value to dereference, so only the lossless form is
        // compared for such rows.
        if (converted)
            QCOMPARE(QByteArray::fromStdString(*converted), bytes);
        QCOMPARE(QByteArray::fromStdString(toCp1251Lossless(text)), bytes);
    }

    // A list's first bytes in another encoding than the code page the lists are read in.
    void otherEncodingOfAList_data() {
        QTest::addColumn<QByteArray>("head");
        QTest::addColumn<QString>("encoding"); // empty: the code page
        // "кот" and "ток" as code page bytes. This is not valid UTF-8: 0xEA would open a
        // three-byte sequence, but 0xEE is no continuation byte.
        QTest::newRow("code page") << QByteArray("\xEA\xEE\xF2\r\n\xF2\xEE\xEA\r\n") << QString();
        QTest::newRow("ASCII") << QByteArray("abc\r\n") << QString();
        QTest::newRow("empty") << QByteArray() << QString();
        QTest::newRow("UTF-8") << QStringLiteral("кот\r\nток\r\n").toUtf8()
                               << QStringLiteral("UTF-8");
        // A head may end anywhere in the file. Here the last "т" (D1 82) loses its second byte,
        // and the lone D1 must not rule out UTF-8.
        QTest::newRow("UTF-8 cut inside a letter")
            << QStringLiteral("кот\r\nт").toUtf8().chopped(1) << QStringLiteral("UTF-8");
        // The literal is split because a, b and c are hex digits and would otherwise be read as
        // part of the \xBF escape.
        QTest::newRow("UTF-8 byte order mark") << QByteArray("\xEF\xBB\xBF"
                                                             "abc")
                                               << QStringLiteral("UTF-8");
        QTest::newRow("UTF-16 byte order mark")
            << QByteArray("\xFF\xFE:\x04") << QStringLiteral("UTF-16");
        // As pelorin-cli names it: every other byte zero or 4, without a byte order mark.
        const QString cat = QStringLiteral("кот\r\n");
        // The length is given in bytes, two per unit, because the zero high bytes of CR and LF
        // would end a plain C string early.
        QTest::newRow("UTF-16 without a byte order mark")
            << QByteArray(reinterpret_cast<const char *>(cat.utf16()), cat.size() * 2)
            << QStringLiteral("UTF-16");
    }
    void otherEncodingOfAList() {
        QFETCH(QByteArray, head);
        QFETCH(QString, encoding);
        QCOMPARE(otherEncodingOf(std::string_view(head.constData(), head.size())), encoding);
    }

    void validatorRefusesWhatTheCodePageCannotHold_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("Cyrillic") << QStringLiteral("ёжик") << true;
        QTest::newRow("euro") << QStringLiteral("€") << true;
        QTest::newRow("numero, guillemets") << QStringLiteral("№«»") << true;
        QTest::newRow("umlaut") << QStringLiteral("ä") << false;
        QTest::newRow("emoji") << QStringLiteral("😀") << false;
        QTest::newRow("Greek") << QStringLiteral("λ") << false;
    }
    void validatorRefusesWhatTheCodePageCannotHold() {
        QFETCH(QString, typed);
        QFETCH(bool, accepted);
        QLineEdit edit;
        acceptOnlyCp1251(&edit);
        edit.setText(QStringLiteral("до"));
        // Puts the cursor behind "до" with nothing selected, so typing appends and does not
        // replace.
        edit.end(false);

        // Goes in one UTF-16 unit at a time, so the emoji arrives as two separate surrogates and
        // each has to be refused.
        test::typeText(&edit, typed);
        QCOMPARE(edit.text(), accepted ? QStringLiteral("до") + typed : QStringLiteral("до"));

        // A paste holding one bad character is refused as a whole.
        edit.setText(QStringLiteral("до"));
        edit.end(false);
        // insert() offers the whole string to the validator at once. With "ä" even the valid "ж"
        // is dropped and "до" stays.
        edit.insert(QStringLiteral("ж") + typed);
        QCOMPARE(edit.text(), accepted ? QStringLiteral("дож") + typed : QStringLiteral("до"));
    }
};

QTEST_MAIN(TestQtText)
#include "tst_QtText.moc"
