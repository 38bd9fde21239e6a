/*
 * Checks that errors end up as message boxes and do not stop the program. showErrorReport shows
 * one text, adding a full stop where its rule asks for one, and guarded runs a handler and reports
 * whatever it throws in the same way. Each test first creates a FakeDialogService, which records
 * the boxes in messageBoxes, so the outcome is read from that list once the call has returned.
 */
#include "platform/InOutError.h"
#include "platform/qt/ErrorReport.h"
#include "tests/qtsupport/FakeDialogService.h"

#include <QTemporaryFile>
#include <QTest>
#include <cstdio>
#include <stdexcept>
#include <unistd.h>

using namespace pelorin;
using pelorin::test::FakeDialogService;

class TestErrorReport : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The stop depends on the order of character codes, not on what counts as punctuation: it is
    // added when the last character lies above "." (0x2E). So "/" (0x2F) gets one, while "-"
    // (0x2D), ")" (0x29) and "!" (0x21) do not.
    void fullStopRule_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        QTest::newRow("Cyrillic letter")
            << QStringLiteral("Файл не найден") << QStringLiteral("Файл не найден.");
        QTest::newRow("digit") << QStringLiteral("Ошибка ввода/вывода 5")
                               << QStringLiteral("Ошибка ввода/вывода 5.");
        QTest::newRow("full stop itself") << QStringLiteral("x.") << QStringLiteral("x.");
        QTest::newRow("bracket is below") << QStringLiteral("(a)") << QStringLiteral("(a)");
        QTest::newRow("minus is below") << QStringLiteral("a-") << QStringLiteral("a-");
        QTest::newRow("exclamation is below") << QStringLiteral("Стоп!") << QStringLiteral("Стоп!");
        QTest::newRow("slash is above") << QStringLiteral("a/") << QStringLiteral("a/.");
        // There is no last character to compare here; the box still appears, with an empty text.
        QTest::newRow("empty stays empty") << QString() << QString();
    }
    void fullStopRule() {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        FakeDialogService fake;
        showErrorReport(text);
        QCOMPARE(fake.messageBoxes.size(), 1u);
        const auto &box = fake.messageBoxes.front();
        QCOMPARE(box.text, shown);
        QCOMPARE(box.caption, QStringLiteral("Pelorin 4"));
        QCOMPARE(box.icon, DialogService::Icon::Error);
        QCOMPARE(box.buttons, DialogService::Buttons::Ok);
    }

    void guardedStopsTheHandlerAtTheThrow() {
        FakeDialogService fake;
        QStringList steps;
        guarded([&] {
            steps << QStringLiteral("before");
            throw InOutError::fromErrno(ENOENT);
            steps << QStringLiteral("after");
        });
        QCOMPARE(steps, QStringList{QStringLiteral("before")});
        QCOMPARE(fake.messageBoxes.size(), 1u);
        QCOMPARE(fake.messageBoxes.front().text, QStringLiteral("Файл не найден."));
        QCOMPARE(fake.messageBoxes.front().caption, QStringLiteral("Pelorin 4"));

        // The program goes on: the next handler runs normally.
        guarded([&] { steps << QStringLiteral("next"); });
        QCOMPARE(steps.size(), 2);
        QCOMPARE(fake.messageBoxes.size(), 1u);
    }

    void guardedReportsAnExceptionOfAnyKind() {
        FakeDialogService fake;
        // An int carries no message, so a fixed text is reported for it.
        guarded([] { throw 42; });
        guarded([] { throw std::runtime_error("Не могу создать файл out.txt"); });
        QCOMPARE(fake.messageBoxes.size(), 2u);
        QCOMPARE(fake.messageBoxes[0].text, QStringLiteral("Неизвестная ошибка."));
        QCOMPARE(fake.messageBoxes[1].text, QStringLiteral("Не могу создать файл out.txt."));
    }

    // A report that fails in its turn (here its dialog throws) does not end the program: the
    // error's text goes to standard error, and the next handler runs and reports as usual.
    void aReportThatThrowsIsNotTheEnd() {
        FakeDialogService fake;
        fake.onMessageBox = [](const FakeDialogService::MessageBoxCall &) {
            throw std::runtime_error("no dialog");
        };
        QTemporaryFile err;
        QVERIFY(err.open());
        // Text still buffered for the real standard error must leave before descriptor 2 points at
        // the file, or it would be read back as part of the result.
        std::fflush(stderr);
        const int saved = ::dup(2);
        ::dup2(err.handle(), 2);
        guarded([] { throw std::runtime_error("Не могу создать файл out.txt"); });
        guarded([] { throw 42; });
        std::fflush(stderr);
        ::dup2(saved, 2);
        ::close(saved);
        // Descriptor 2 shared its file position with err, so the writes left it at the end. The
        // checks wait until standard error is restored, because a failing one returns from the
        // test at once.
        QVERIFY(err.seek(0));
        // These lines carry the program's name and get no full stop, unlike the text in a box.
        QCOMPARE(QString::fromUtf8(err.readAll()),
                 QStringLiteral("Pelorin 4: Не могу создать файл out.txt\n"
                                "Pelorin 4: Неизвестная ошибка\n"));

        fake.onMessageBox = nullptr;
        QStringList steps;
        guarded([&] {
            steps << QStringLiteral("next");
            throw std::runtime_error("x");
        });
        QCOMPARE(steps, QStringList{QStringLiteral("next")});
        QCOMPARE(fake.messageBoxes.back().text, QStringLiteral("x."));
    }
};

QTEST_MAIN(TestErrorReport)
#include "tst_ErrorReport.moc"
