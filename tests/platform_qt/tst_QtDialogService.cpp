/*
 * Tests the dialog service built on Qt in two ways: the build functions return a box or dialog
 * that can be inspected without running it, and the blocking calls are driven by a timer, armed
 * beforehand, that operates the dialog from inside its event loop. The slots run in the order they
 * are declared, on one object in one process. The first needs Qt's translation not yet loaded, the
 * second loads it and records that in m_translated, and later tests read the flag to know whether
 * Qt's own texts are Russian. The save tests create folders in the current directory and need them
 * not to exist beforehand.
 */
#include "platform/qt/QtDialogService.h"
#include "platform/qt/Translations.h"
#include "tests/qtsupport/FakeDialogService.h"

#include <QAbstractButton>
#include <QApplication>
#include <QColorDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <functional>

using namespace pelorin;
using Icon = DialogService::Icon;
using Buttons = DialogService::Buttons;
using Answer = DialogService::Answer;

namespace {

// Runs `act` on the first modal dialog of type T once it is up (from inside its exec()).
template <typename T> void whenShown(std::function<void(T *)> act) {
    // The timer has no parent and lives until a fitting dialog appears, so a call with no dialog
    // to follow would leave it polling and acting on a later one.
    auto *poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, poll, [poll, act] {
        // A modal widget of another type gives null and polling goes on. This lets a waiter for a
        // QMessageBox be armed while a QFileDialog is still in front.
        if (auto *dialog = qobject_cast<T *>(QApplication::activeModalWidget())) {
            poll->deleteLater();
            // Stopping has to come before act: act may open a nested event loop, as accepting a
            // save dialog does when it asks about overwriting, and a running timer would call act
            // again from there. deleteLater leaves the timer alive while act runs.
            poll->stop();
            act(dialog);
        }
    });
    // Ticks arrive only once an event loop runs, so whenShown returns at once and has to be called
    // before the blocking call it serves.
    poll->start(10);
}

QString withoutAccessKey(QString text) {
    return text.remove(QLatin1Char('&'));
}

QStringList buttonTexts(QMessageBox &box) {
    QStringList texts;
    // The fixed list sets the order of the result, so it does not depend on how the platform's
    // style arranges the buttons. Those the box lacks come back null and are left out.
    for (auto b : {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel, QMessageBox::Ok}) {
        if (QAbstractButton *button = box.button(b))
            texts << withoutAccessKey(button->text());
    }
    return texts;
}

DialogService::SaveRequest saveRequest(const QString &initialName = QString()) {
    // The values go by position and must follow the order of the fields in SaveRequest. A filter
    // is a label and its patterns with a bar between them.
    return {QStringLiteral("Сохранить файл"), QStringLiteral("Текстовый файл|*.txt"),
            QStringLiteral("*.txt"), initialName, true};
}

// The file name chosen in the save dialog of `service`, or nothing when it was cancelled.
std::optional<QString> savedName(DialogService &service,
                                 const DialogService::SaveRequest &request) {
    // The choice also holds filterIndex, which is dropped here; the test of further types calls
    // getSaveFile itself to see it.
    const auto choice = service.getSaveFile(nullptr, request);
    return choice ? std::optional<QString>(choice->fileName) : std::nullopt;
}

} // namespace

class TestQtDialogService : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs first, before the translation is installed: our own texts stand in.
    void buttonsAreRussianWithoutQtsTranslation() {
        auto box = QtDialogService::buildMessageBox(nullptr, QStringLiteral("Добавить слово?"),
                                                    QStringLiteral("Незнакомое слово"),
                                                    Icon::Question, Buttons::YesNoCancel);
        QCOMPARE(buttonTexts(*box), (QStringList{QStringLiteral("Да"), QStringLiteral("Нет"),
                                                 QStringLiteral("Отмена")}));
        auto ok = QtDialogService::buildMessageBox(nullptr, QString(), QString(), Icon::Warning,
                                                   Buttons::Ok);
        QCOMPARE(buttonTexts(*ok), QStringList{QStringLiteral("OK")});
    }

    void buttonsAreRussianWithQtsTranslation() {
        // When the file is absent the skip leaves m_translated false, and the later tests then
        // check less or skip as well.
        if (!QFile::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) +
                           QStringLiteral("/qtbase_ru.qm")))
            QSKIP("Qt's Russian translation (qt6-translations-l10n) is not installed");
        QVERIFY(installRussianTranslations(*qApp));
        m_translated = true; // for the rest of the program
        // A default-constructed QLocale takes the program's default locale, so this shows that
        // installing the translation also switched that to Russian.
        QCOMPARE(QLocale().language(), QLocale::Russian);
        // The texts now come from Qt's translation.
        QVERIFY(QCoreApplication::translate("QPlatformTheme", "&Yes") != QStringLiteral("&Yes"));
        auto box = QtDialogService::buildMessageBox(nullptr, QString(), QString(), Icon::Question,
                                                    Buttons::YesNoCancel);
        QCOMPARE(buttonTexts(*box), (QStringList{QStringLiteral("Да"), QStringLiteral("Нет"),
                                                 QStringLiteral("Отмена")}));
    }

    void messageBoxLooksAsAsked_data() {
        QTest::addColumn<Icon>("icon");
        QTest::addColumn<Buttons>("buttons");
        QTest::addColumn<QMessageBox::Icon>("qtIcon");
        QTest::addColumn<int>("buttonCount");
        // Yes is the default wherever it is offered, so Enter agrees.
        QTest::addColumn<QMessageBox::StandardButton>("defaultButton");
        QTest::newRow("error") << Icon::Error << Buttons::Ok << QMessageBox::Critical << 1
                               << QMessageBox::Ok;
        QTest::newRow("warning") << Icon::Warning << Buttons::Ok << QMessageBox::Warning << 1
                                 << QMessageBox::Ok;
        QTest::newRow("information")
            << Icon::Information << Buttons::Ok << QMessageBox::Information << 1 << QMessageBox::Ok;
        QTest::newRow("question") << Icon::Question << Buttons::YesNo << QMessageBox::Question << 2
                                  << QMessageBox::Yes;
        QTest::newRow("no icon") << Icon::None << Buttons::YesNoCancel << QMessageBox::NoIcon << 3
                                 << QMessageBox::Yes;
    }
    void messageBoxLooksAsAsked() {
        QFETCH(Icon, icon);
        QFETCH(Buttons, buttons);
        QFETCH(QMessageBox::Icon, qtIcon);
        QFETCH(int, buttonCount);
        QFETCH(QMessageBox::StandardButton, defaultButton);
        // Text that looks like markup is shown as it stands.
        const QString text = QStringLiteral("Не могу открыть файл <b>x</b>.txt");
        auto box = QtDialogService::buildMessageBox(nullptr, text, QStringLiteral("Pelorin"), icon,
                                                    buttons);
        QCOMPARE(box->text(), text);
        // With Qt's default text format the <b> tags could be taken as markup and vanish from the
        // file name shown.
        QCOMPARE(box->textFormat(), Qt::PlainText);
        QCOMPARE(box->windowTitle(), QStringLiteral("Pelorin"));
        QCOMPARE(box->icon(), qtIcon);
        QCOMPARE(box->buttons().size(), buttonCount);
        QCOMPARE(box->defaultButton(), qobject_cast<QPushButton *>(box->button(defaultButton)));
    }

    void messageBoxAnswersWithTheButtonPressed_data() {
        QTest::addColumn<Buttons>("buttons");
        QTest::addColumn<int>("key");
        QTest::addColumn<Answer>("answer");
        QTest::newRow("OK by Enter") << Buttons::Ok << int(Qt::Key_Return) << Answer::Ok;
        // Esc on a box with a single button presses that button, so the answer is Ok and not some
        // sign of cancelling.
        QTest::newRow("OK by Esc") << Buttons::Ok << int(Qt::Key_Escape) << Answer::Ok;
        QTest::newRow("Yes by Enter") << Buttons::YesNo << int(Qt::Key_Return) << Answer::Yes;
        QTest::newRow("No by N") << Buttons::YesNo << int(Qt::Key_N) << Answer::No;
        QTest::newRow("Cancel by Esc")
            << Buttons::YesNoCancel << int(Qt::Key_Escape) << Answer::Cancel;
    }
    void messageBoxAnswersWithTheButtonPressed() {
        QFETCH(Buttons, buttons);
        QFETCH(int, key);
        QFETCH(Answer, answer);
        if (key == Qt::Key_N) {
            // The access key of "&Нет" is Н, on the N key of the Latin layout only as "Y";
            // press the button itself instead.
            whenShown<QMessageBox>([](QMessageBox *box) { box->button(QMessageBox::No)->click(); });
        } else {
            // The key goes to the box itself, which turns Enter into a click on the default button
            // and Esc into one on its escape button.
            whenShown<QMessageBox>([key](QMessageBox *box) { QTest::keyClick(box, Qt::Key(key)); });
        }
        QtDialogService service;
        QCOMPARE(service.messageBox(nullptr, QStringLiteral("?"), QStringLiteral("Pelorin"),
                                    Icon::Question, buttons),
                 answer);
    }

    void theServiceInUseIsQtsUnlessATestInstalledAnother() {
        QVERIFY(dynamic_cast<QtDialogService *>(&dialogs()));
        {
            // Creating the fake is enough to make dialogs() return it, and the end of this block
            // puts Qt's service back. The block therefore sets how long the replacement lasts.
            test::FakeDialogService fake;
            QCOMPARE(&dialogs(), static_cast<DialogService *>(&fake));
            // Unscripted, the fake gives the answer that changes least.
            QCOMPARE(
                dialogs().messageBox(nullptr, QString(), QString(), Icon::Question, Buttons::YesNo),
                Answer::No);
            QCOMPARE(savedName(dialogs(), saveRequest()), std::nullopt);
        }
        QVERIFY(dynamic_cast<QtDialogService *>(&dialogs()));
    }

    void answerOfABoxClosedWithoutAButton() {
        // NoButton stands for a box that went away without a click. The answer is still one the
        // button set offers, and the one that commits to least: No for YesNo, Cancel for
        // YesNoCancel, and Ok where nothing else exists.
        QCOMPARE(QtDialogService::answerFor(QMessageBox::NoButton, Buttons::Ok), Answer::Ok);
        QCOMPARE(QtDialogService::answerFor(QMessageBox::NoButton, Buttons::YesNo), Answer::No);
        QCOMPARE(QtDialogService::answerFor(QMessageBox::NoButton, Buttons::YesNoCancel),
                 Answer::Cancel);
    }

    void saveDialogIsSetUpFromTheRequest() {
        QCOMPARE(QtDialogService::qtNameFilters(QStringLiteral("Текстовый файл|*.txt")),
                 QStringList{QStringLiteral("Текстовый файл (*.txt)")});
        // Labels and patterns alternate between the bars, and semicolons become the blanks Qt
        // expects: "Списки|*.txt;*.lst" turns into "Списки (*.txt *.lst)".
        QCOMPARE(QtDialogService::qtNameFilters(QStringLiteral("Списки|*.txt;*.lst|Все|*")),
                 (QStringList{QStringLiteral("Списки (*.txt *.lst)"), QStringLiteral("Все (*)")}));
        QCOMPARE(QtDialogService::plainSuffix(QStringLiteral("*.txt")), QStringLiteral("txt"));
        QCOMPARE(QtDialogService::plainSuffix(QStringLiteral(".txt")), QStringLiteral("txt"));
        QCOMPARE(QtDialogService::plainSuffix(QStringLiteral("txt")), QStringLiteral("txt"));

        auto dialog = QtDialogService::buildSaveDialog(nullptr, saveRequest());
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Сохранить файл"));
        QCOMPARE(dialog->acceptMode(), QFileDialog::AcceptSave);
        // The tests below find the name field and the file list by the object names of Qt's own
        // dialog, which a native dialog would not have.
        QVERIFY(dialog->testOption(QFileDialog::DontUseNativeDialog));
        // The option is a negative one: leaving it unset is what makes Qt ask before an existing
        // file is replaced.
        QVERIFY(!dialog->testOption(QFileDialog::DontConfirmOverwrite));
        QCOMPARE(dialog->nameFilters(), QStringList{QStringLiteral("Текстовый файл (*.txt)")});
        QCOMPARE(dialog->defaultSuffix(), QStringLiteral("txt"));
        QVERIFY(dialog->isSizeGripEnabled());
    }

    void saveDialogReturnsTheNameAndKeepsTheCurrentDirectory() {
        const QString home = QDir::currentPath();
        // mkdir also returns false for a folder that already exists, so the test needs a working
        // directory without "lists".
        QVERIFY(QDir().mkdir(QStringLiteral("lists")));
        const QString folder = QDir(QStringLiteral("lists")).absolutePath();
        QtDialogService service;

        // The first time: the name typed without extension gets ".txt".
        whenShown<QFileDialog>([folder](QFileDialog *d) {
            // Moving the dialog to another folder must not move the process: relative paths
            // elsewhere depend on the current directory, which is compared with home after each
            // accepted dialog.
            d->setDirectory(folder);
            d->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))
                ->setText(QStringLiteral("words"));
            static_cast<QDialog *>(d)->accept(); // QFileDialog::accept, reached as QDialog's
        });
        const auto first = savedName(service, saveRequest());
        QCOMPARE(first, std::optional<QString>(folder + QStringLiteral("/words.txt")));
        QCOMPARE(QDir::currentPath(), home);

        // The next time the last name is offered; replacing an existing file is asked first.
        QFile existing(*first);
        // Opening for writing creates an empty words.txt, which is what brings up the question
        // about replacing it.
        QVERIFY(existing.open(QIODevice::WriteOnly));
        existing.close();
        QString offered, question, questionYes;
        whenShown<QFileDialog>([&](QFileDialog *d) {
            offered = d->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->text();
            // accept() does not return until the question is answered, so the waiter for the
            // question has to be armed before it.
            whenShown<QMessageBox>([&](QMessageBox *box) {
                question = box->text();
                questionYes = withoutAccessKey(box->button(QMessageBox::Yes)->text());
                box->button(QMessageBox::Yes)->click();
            });
            static_cast<QDialog *>(d)->accept();
        });
        // The full path goes in and the same path comes out, though the name field shows only
        // "words.txt": the folder is taken from the initial name too.
        QCOMPARE(savedName(service, saveRequest(*first)), first);
        QCOMPARE(offered, QStringLiteral("words.txt"));
        QVERIFY2(question.contains(QStringLiteral("words.txt")), qPrintable(question));
        // Without the translation Qt asks in its own language, so only the file name in the
        // question can be checked.
        if (m_translated) {
            QVERIFY2(question.contains(QStringLiteral("существует")), qPrintable(question));
            QCOMPARE(questionYes, QStringLiteral("Да"));
        }
        QCOMPARE(QDir::currentPath(), home);

        whenShown<QFileDialog>([](QFileDialog *d) { d->reject(); });
        QCOMPARE(savedName(service, saveRequest(*first)), std::nullopt);
    }

    // Further types follow the first, which the dialog opens on; the answer names the type
    // chosen.
    void saveDialogOffersFurtherTypes() {
        DialogService::SaveRequest request = saveRequest();
        // Both types have the pattern *.txt, so the file name cannot tell which was chosen; only
        // filterIndex can.
        request.moreFilters = QStringLiteral("Текстовый файл UTF-8|*.txt");
        const QStringList types{QStringLiteral("Текстовый файл (*.txt)"),
                                QStringLiteral("Текстовый файл UTF-8 (*.txt)")};
        QCOMPARE(QtDialogService::qtNameFilters(request), types);
        auto dialog = QtDialogService::buildSaveDialog(nullptr, request);
        QCOMPARE(dialog->nameFilters(), types);
        QCOMPARE(dialog->selectedNameFilter(), types[0]);

        QVERIFY(QDir().mkdir(QStringLiteral("types")));
        const QString folder = QDir(QStringLiteral("types")).absolutePath();
        QtDialogService service;
        // filterIndex counts from 1, so type 2 is types[1]. Taking 2 first lets the second round
        // show that the dialog opens on the first type again, not on the one chosen last. No file
        // is written between the rounds, so the repeated name raises no question.
        for (int type : {2, 1}) {
            QString offered;
            whenShown<QFileDialog>([&](QFileDialog *d) {
                d->setDirectory(folder);
                offered = d->selectedNameFilter();
                d->selectNameFilter(types[type - 1]);
                d->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))
                    ->setText(QStringLiteral("words"));
                static_cast<QDialog *>(d)->accept();
            });
            const auto choice = service.getSaveFile(nullptr, request);
            QVERIFY(choice);
            QCOMPARE(offered, types[0]);
            QCOMPARE(choice->filterIndex, type);
            QCOMPARE(choice->fileName, folder + QStringLiteral("/words.txt"));
        }
        whenShown<QFileDialog>([](QFileDialog *d) { d->reject(); });
        QVERIFY(!service.getSaveFile(nullptr, request));
    }

    // Under any system locale (the tests run under C) the file dialog shows sizes, dates and
    // the kind of a folder in Russian.
    void theSaveDialogShowsSizesDatesAndKindsInRussian() {
        if (!m_translated)
            QSKIP("Qt's Russian translation (qt6-translations-l10n) is not installed");
        QVERIFY(QDir().mkdir(QStringLiteral("details")));
        QDir folder(QStringLiteral("details"));
        QVERIFY(folder.mkdir(QStringLiteral("sub")));
        // 2270 / 1024 is about 2.217, shown as "2,22" with the Russian decimal comma, while 187 is
        // below 1024 and stays in bytes.
        for (const auto &[name, bytes] : {std::pair{"a.txt", 2270}, std::pair{"b.txt", 187}}) {
            QFile file(folder.filePath(QLatin1String(name)));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(QByteArray(bytes, 'a'));
        }
        auto dialog = QtDialogService::buildSaveDialog(nullptr, saveRequest());
        dialog->setDirectory(folder.absolutePath());
        dialog->show();
        auto *view = dialog->findChild<QTreeView *>(QStringLiteral("treeView"));
        QVERIFY(view);
        const QAbstractItemModel *model = view->model();
        // The file model reads the folder in the background, so the rows (two files and "sub") are
        // waited for.
        QTRY_COMPARE(model->rowCount(view->rootIndex()), 3);
        // Keyed by the name in column 0, so the order in which the view sorts the rows does not
        // matter. The other columns are size (1), kind (2) and date (3).
        QMap<QString, QStringList> rows;
        for (int r = 0; r < 3; ++r) {
            QStringList cells;
            for (int c = 0; c < 4; ++c)
                cells << model->data(model->index(r, c, view->rootIndex())).toString();
            rows.insert(cells.front(), cells);
        }
        QCOMPARE(rows.value(QStringLiteral("a.txt")).value(1), QStringLiteral("2,22 кБ"));
        QCOMPARE(rows.value(QStringLiteral("b.txt")).value(1), QStringLiteral("187 байт"));
        QCOMPARE(rows.value(QStringLiteral("sub")).value(1), QString());
        QCOMPARE(rows.value(QStringLiteral("sub")).value(2), QStringLiteral("Папка"));
        // The files have only just been written, so the expected date is read from the file and
        // formatted with an explicit Russian locale, whatever the default is.
        const QDateTime modified =
            QFileInfo(folder.filePath(QStringLiteral("a.txt"))).lastModified();
        QCOMPARE(rows.value(QStringLiteral("a.txt")).value(3),
                 QLocale(QLocale::Russian).toString(modified, QLocale::ShortFormat));
        // Every size, kind and date fits its column whole (Qt's default widths cut them).
        const QFontMetrics metrics(view->font());
        for (const QStringList &cells : rows)
            for (int c = 1; c < 4; ++c)
                QVERIFY2(view->header()->sectionSize(c) > metrics.horizontalAdvance(cells[c]),
                         qPrintable(cells[c]));
    }

    void colourDialog() {
        QtDialogService service;
        whenShown<QColorDialog>([](QColorDialog *d) {
            // The colour differs from the white passed in, so the result can only come from the
            // dialog.
            d->setCurrentColor(QColor(10, 20, 30));
            d->accept();
        });
        QCOMPARE(service.chooseColor(nullptr, Qt::white),
                 std::optional<QColor>(QColor(10, 20, 30)));
        // Cancelling gives no colour at all, rather than handing back the initial white.
        whenShown<QColorDialog>([](QColorDialog *d) { d->reject(); });
        QCOMPARE(service.chooseColor(nullptr, Qt::white), std::nullopt);
    }

private:
    // Set once the translation is installed and not reset, since one object runs all the slots.
    bool m_translated = false;
};

QTEST_MAIN(TestQtDialogService)
#include "tst_QtDialogService.moc"
