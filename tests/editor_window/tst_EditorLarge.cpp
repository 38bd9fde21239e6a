// The editor over the big list of word forms (about 1.3 million lines): the grid holds every
// word, and finding, adding and deleting a word and saving work on it. Skipped when the
// list has not been built (target pelorin-forms). The timings are printed; they are
// measured, not asserted, since they depend on the machine and the build.
#include "editor/qt/EditorControls.h"
#include "editor/EditorDocument.h"
#include "editor/qt/dic.h"
#include "platform/ListFile.h"
#include "tests/app/AppTestSupport.h"
#include "tests/qtsupport/FakeDialogService.h"
#include "tests/qtsupport/Typing.h"
#include "widgets/Controls.h"

#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <algorithm>

using namespace pelorin;
using namespace pelorin::test;

namespace {
const char *const kForms = PELORIN_FORMS_LIST;
}

class TestEditorLarge : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() {
        if (!QFile::exists(QString::fromLocal8Bit(kForms)))
            QSKIP("the list of word forms has not been built (target pelorin-forms)");
    }

    void aBigDictionaryShowsEveryWordAndTakesEdits() {
        WorkDir dir;
        QVERIFY(QFile::copy(QString::fromLocal8Bit(kForms), "Words.txt"));
        writeFile("send.txt", "");
        FakeDialogService fake;
        TSlovarFrm editor;

        QElapsedTimer clock;
        clock.start();
        editor.show();
        editor.repaint();
        const qint64 shown = clock.elapsed();
        const std::size_t count = editor.document().count();
        QVERIFY(count > 1000000);
        QCOMPARE(editor.Grid->model()->rowCount(), static_cast<int>(count));
        QCOMPARE(editor.Status->panelText(1), QString::number(count));
        qInfo("shown with %zu words (read, sorted, first rows painted) in %lld ms", count, shown);

        // The last word of the list, looked up from the find field.
        const QString last =
            editor.Grid->model()->index(static_cast<int>(count) - 1, 0).data().toString();
        editor.FindWord->setText(last);
        clock.restart();
        editor.FindButton->click();
        editor.repaint();
        QCOMPARE(editor.currentRow(), static_cast<int>(count) - 1);
        qInfo("found the last word and scrolled to it in %lld ms", clock.elapsed());

        editor.newword->setText(QStringLiteral("ААААБВ"));
        clock.restart();
        editor.Addbutton->click();
        editor.repaint();
        QVERIFY(fake.messageBoxes.empty());
        QCOMPARE(editor.document().count(), count + 1);
        qInfo("added a word near the top in %lld ms", clock.elapsed());

        clock.restart();
        editor.DelButton->click();
        editor.repaint();
        QCOMPARE(editor.document().count(), count);
        qInfo("deleted it again in %lld ms", clock.elapsed());

        clock.restart();
        editor.SaveButton->click();
        QVERIFY(!editor.SaveButton->isEnabled());
        qInfo("saved both files in %lld ms", clock.elapsed());

        clock.restart();
        editor.hide();
        qInfo("hidden (lists freed) in %lld ms", clock.elapsed());
    }

    // The worst case: every line out of order, so the whole list is sorted at the showing.
    void aBigDictionaryOutOfOrderIsSortedWhenShown() {
        WorkDir dir;
        std::vector<std::string> lines = textfile::readList(kForms);
        std::reverse(lines.begin(), lines.end());
        textfile::writeList("Words.txt", lines);
        writeFile("send.txt", "");
        FakeDialogService fake;
        TSlovarFrm editor;

        QElapsedTimer clock;
        clock.start();
        editor.show();
        editor.repaint();
        const qint64 shown = clock.elapsed();
        QCOMPARE(editor.document().count(), lines.size());
        QVERIFY(editor::isInLocaleOrder(editor.document().words()));
        qInfo("shown with %zu words out of order (read, sorted, first rows painted) in %lld ms",
              lines.size(), shown);
    }
};

QTEST_MAIN(TestEditorLarge)
#include "tst_EditorLarge.moc"
