// Ending the program from the main window while the editor holds unsaved changes: the editor
// closes with it, without asking, and the files stay as they were.
#include "app/Startup.h"
#include "app/Unit1.h"
#include "editor/qt/EditorControls.h"
#include "editor/EditorDocument.h"
#include "editor/qt/dic.h"
#include "tests/app/AppTestSupport.h"
#include "tests/qtsupport/FakeDialogService.h"
#include "tests/qtsupport/Typing.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

using namespace pelorin;
using namespace pelorin::test;

class TestEditorProgramEnd : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void endingTheProgramClosesTheEditorWithoutItsQuestion_data() {
        QTest::addColumn<bool>("byExitCommand");
        QTest::newRow("Выход") << true;
        QTest::newRow("closing the main window") << false;
    }
    void endingTheProgramClosesTheEditorWithoutItsQuestion() {
        QFETCH(bool, byExitCommand);
        WorkDir dir;
        writeWords({"АБА", "КОТ"});
        const std::string before = readFile("Words.txt");
        FakeDialogService fake;
        bool editorOpen = false, editorActive = false, unsaved = false, editorHiddenAtEnd = false;
        StartupHooks hooks;
        hooks.messageLoopStarted = [&](PelorinWindows &w) {
            TSlovarFrm &editor = *w.SlovarFrm;
            w.Form1->MnuEdit->trigger();
            editorOpen = editor.isVisible() && editor.document().isOpen();
            editor.activateWindow();
            editorActive = QTest::qWaitForWindowActive(&editor);
            QTest::mouseClick(editor.newword, Qt::LeftButton);
            typeText(editor.newword, QStringLiteral("кит\n"));
            unsaved = editor.SaveButton->isEnabled();
            // A question would be answered "Cancel", which would keep the program running;
            // the loop then ends a few seconds later with another exit code.
            fake.answer(DialogService::Answer::Cancel);
            QTimer::singleShot(5000, &editor, [] { QCoreApplication::exit(1); });
            QObject::connect(qApp, &QCoreApplication::aboutToQuit, &editor,
                             [&] { editorHiddenAtEnd = !editor.isVisible(); });
            if (byExitCommand)
                w.Form1->Exit1->trigger();
            else
                w.Form1->close();
        };
        QCOMPARE(RunPelorin(static_cast<QApplication &>(*qApp), hooks), 0);
        QVERIFY(editorOpen);
        QVERIFY(editorActive);
        QVERIFY(unsaved);
        QVERIFY(editorHiddenAtEnd);
        QVERIFY(fake.messageBoxes.empty());
        QCOMPARE(readFile("Words.txt"), before);
    }
};

QTEST_MAIN(TestEditorProgramEnd)
#include "tst_EditorProgramEnd.moc"
