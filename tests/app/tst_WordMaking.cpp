// The word-making panel: typing a source word, choosing a filter, searching, and what the
// list, the count, the progress bar and the beep then show.
#include "app/Unit1.h"
#include "dictionary/qt/WordListModel.h"
#include "tests/app/AppTestSupport.h"
#include "tests/qtsupport/FakeDialogService.h"
#include "tests/qtsupport/Typing.h"
#include "widgets/Controls.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QRadioButton>
#include <QTest>

using namespace pelorin;
using namespace pelorin::test;

namespace {

// Line k of the dictionary is slot k. With the source "абаа" (three А, one Б) the words
// built are АБА, АБА, АБ, БА, "АБ ", ААБ, БААА and "БААА "; БАБ and АБАБ need a second Б,
// " АБ" a blank in the source, and КОТ other letters.
const QStringList kDictionary = {"аба", "АБА", "баб",  "аб",  "ба",   "аб ",  " аб",
                                 "кот", "",    "абаб", "ааб", "бааа", "бааа "};

// The values travel through the data table as int, so the enum needs no registration with Qt's
// meta-type system. The range filter is not among them because it needs a second counter and has
// its own case.
enum Filter { AllWords, Anagram, NotLess, NotMore, AmountTo };

// Turns a filter from the data table into its button; AllWords has no case of its own and is
// answered by the default.
QRadioButton *radioFor(TForm1 &f, int filter) {
    switch (filter) {
    case Anagram:
        return f.wordMakingPanel().RadioAnagramm;
    case NotLess:
        return f.wordMakingPanel().RadioNotLess;
    case NotMore:
        return f.wordMakingPanel().RadioNotMore;
    case AmountTo:
        return f.wordMakingPanel().RadioAmountTo;
    default:
        return f.wordMakingPanel().RarioAllWords;
    }
}

} // namespace

// Every case starts with a new form over kDictionary and a new count of beeps, so the expected
// numbers hold for one case alone. The cases work the panel's controls and read the result from
// the list, the status panel and the bar.
class TestWordMaking : public QObject, public WindowFixture<TForm1> {
    Q_OBJECT

private Q_SLOTS:
    void init() { startCase(kDictionary); }

    void cleanup() { endCase(); }

    void filters_data() {
        QTest::addColumn<QString>("source");
        QTest::addColumn<int>("filter");
        // The filter length is 3 plus this number: 2 steps give 5.
        QTest::addColumn<int>("steps"); // Counter steps up from 3
        QTest::addColumn<QStringList>("listed");
        QTest::addColumn<QString>("count");

        // The order is that of the dictionary and repeats are kept: "аба" and "АБА" stand on two
        // lines and give АБА twice. The empty line is not listed.
        const QStringList all = {"АБА", "АБА", "АБ", "БА", "АБ ", "ААБ", "БААА", "БААА "};
        QTest::newRow("all words, lower-case source") << "абаа" << int(AllWords) << 0 << all << "8";
        QTest::newRow("all words, upper-case source") << "АБАА" << int(AllWords) << 0 << all << "8";
        // An anagram uses all the letters of the source, so only a word of four characters fits;
        // "БААА " has five because the blank counts.
        QTest::newRow("anagram") << "абаа" << int(Anagram) << 0 << QStringList{"БААА"} << "1";
        // The blank makes the source five characters long, so now "БААА " matches and БААА no
        // longer does.
        QTest::newRow("anagram, trailing blank in the source")
            << "абаа " << int(Anagram) << 0 << QStringList{"БААА "} << "1";
        // Lengths include the trailing blank, so "АБ " counts as 3 and stays while АБ and БА drop
        // out.
        QTest::newRow("not less than 3")
            << "абаа" << int(NotLess) << 0
            << QStringList{"АБА", "АБА", "АБ ", "ААБ", "БААА", "БААА "} << "6";
        QTest::newRow("not less than 5")
            << "абаа" << int(NotLess) << 2 << QStringList{"БААА "} << "1";
        QTest::newRow("not more than 3")
            << "абаа" << int(NotMore) << 0 << QStringList{"АБА", "АБА", "АБ", "БА", "АБ ", "ААБ"}
            << "6";
        QTest::newRow("exactly 3")
            << "абаа" << int(AmountTo) << 0 << QStringList{"АБА", "АБА", "АБ ", "ААБ"} << "4";
        // АБАБ has four letters as well but fails on its second Б.
        QTest::newRow("exactly 4") << "абаа" << int(AmountTo) << 1 << QStringList{"БААА"} << "1";
        // A blank at the end of a word needs none in the source, but one at the start does. So "
        // АБ" joins the eight others, in its dictionary place before ААБ.
        QTest::newRow("a blank in the source builds a leading blank")
            << "абаа " << int(AllWords) << 0
            << QStringList{"АБА", "АБА", "АБ", "БА", "АБ ", " АБ", "ААБ", "БААА", "БААА "} << "9";
        // This source has only two А, so БААА and "БААА " drop out as well.
        QTest::newRow("one Б is not enough for БАБ")
            << "баа" << int(AllWords) << 0 << QStringList{"АБА", "АБА", "АБ", "БА", "АБ ", "ААБ"}
            << "6";
        // An empty source does not match the empty dictionary line.
        QTest::newRow("empty source") << "" << int(AllWords) << 0 << QStringList{} << "0";
        // Five steps ask for exactly 8 characters, and the longest word has 5.
        QTest::newRow("nothing fits") << "абаа" << int(AmountTo) << 5 << QStringList{} << "0";
    }

    void filters() {
        QFETCH(QString, source);
        QFETCH(int, filter);
        QFETCH(int, steps);
        QFETCH(QStringList, listed);
        QFETCH(QString, count);
        TForm1 &f = *m_form;

        QTest::mouseClick(radioFor(f, filter), Qt::LeftButton);
        QVERIFY(radioFor(f, filter)->isChecked());
        // The length is set with the arrow key because Counter takes no typed digits.
        for (int i = 0; i < steps; ++i)
            QTest::keyClick(f.wordMakingPanel().Counter, Qt::Key_Up);
        // There is no line end here: Enter would search as well as the button, and the beeps would
        // then be 2 instead of 1.
        typeText(f.wordMakingPanel().TxtRes, source);
        QCOMPARE(f.wordMakingPanel().TxtRes->text(), source);
        QTest::mouseClick(f.wordMakingPanel().BeginSearch, Qt::LeftButton);

        QCOMPARE(listedWords(f), listed);
        QCOMPARE(f.Status->panelText(1), count);
        QCOMPARE(f.ProgressBar->Position(), 0);
        QCOMPARE(m_fake->beeps, 1);
        QVERIFY(!f.wordMakingPanel().LblWait->isVisible());
        QCOMPARE(f.wordMakingPanel().TxtRes->text(),
                 source); // the source stays for the next search
    }

    // From Counter to CounterTo letters; a range the wrong way round lists nothing.
    void aRangeOfLengths() {
        TForm1 &f = *m_form;
        QTest::mouseClick(f.wordMakingPanel().RadioRange, Qt::LeftButton);
        QVERIFY(f.wordMakingPanel().RadioRange->isChecked());
        QVERIFY(!f.wordMakingPanel().RarioAllWords->isChecked());
        // CounterTo starts at 15, the highest value Counter can reach, so an untouched range is
        // open at the top.
        QCOMPARE(f.wordMakingPanel().CounterTo->value(), 15);
        f.wordMakingPanel().CounterTo->setValue(4);
        typeText(f.wordMakingPanel().TxtRes, QStringLiteral("абаа\n"));
        // With 3 to 4, АБ and БА are too short, and "БААА " is too long with its five characters.
        QCOMPARE(listedWords(f), (QStringList{"АБА", "АБА", "АБ ", "ААБ", "БААА"}));
        QCOMPARE(f.Status->panelText(1), QStringLiteral("5"));
        // Now the range runs from 5 down to 4. "БААА " would satisfy the lower bound, yet nothing
        // is listed.
        f.wordMakingPanel().Counter->setValue(5);
        QTest::mouseClick(f.wordMakingPanel().BeginSearch, Qt::LeftButton);
        QCOMPARE(listedWords(f), QStringList{});
    }

    void searchingAgainReplacesTheList() {
        TForm1 &f = *m_form;
        typeText(f.wordMakingPanel().TxtRes, QStringLiteral("абаа\n"));
        QCOMPARE(f.ListWordItems->count(), 8);
        f.wordMakingPanel().TxtRes->clear();
        typeText(f.wordMakingPanel().TxtRes, QStringLiteral("кто\n"));
        QCOMPARE(listedWords(f), QStringList{"КОТ"});
        f.wordMakingPanel().TxtRes->clear();
        // Enter on the empty edit is still a search: it clears the list and beeps.
        QTest::keyClick(f.wordMakingPanel().TxtRes, Qt::Key_Return);
        QCOMPARE(f.ListWordItems->count(), 0);
        QCOMPARE(f.Found.FoundCount, 0);
        // The store keeps one slot even when FoundCount is 0, so its size is not the number of
        // words.
        QCOMPARE(f.Found.FoundWords.size(), std::size_t(1));
        QCOMPARE(m_fake->beeps, 3);
    }

    // All words sets the bar's maximum; the other filters leave it.
    void progressBarMaximum() {
        TForm1 &f = *m_form;
        typeText(f.wordMakingPanel().TxtRes, QStringLiteral("абаа"));
        f.wordMakingPanel().RadioAnagramm->setChecked(true);
        f.wordMakingPanel().BeginSearch->click();
        // The anagram search finds one word, yet the maximum keeps the 100 it had before.
        QCOMPARE(f.ProgressBar->Max(), 100);
        f.wordMakingPanel().RarioAllWords->setChecked(true);
        f.wordMakingPanel().BeginSearch->click();
        // The new maximum is the number of words found, here 8.
        QCOMPARE(f.ProgressBar->Max(), 8);
        f.wordMakingPanel().RadioNotLess->setChecked(true);
        f.wordMakingPanel().BeginSearch->click();
        // This search finds 6 words, so an unchanged 8 shows that the maximum was not set again.
        QCOMPARE(f.ProgressBar->Max(), 8);
        QCOMPARE(f.ProgressBar->Position(), 0);
        f.wordMakingPanel().TxtRes->clear();
        f.wordMakingPanel().RarioAllWords->setChecked(true);
        f.wordMakingPanel().BeginSearch->click();
        // Max() reports the 0 that was set, but the range of the Qt bar must not become 0 to 0,
        // since QProgressBar shows that as a busy indicator. Hence the check that maximum() stays
        // above minimum().
        QCOMPARE(f.ProgressBar->Max(), 0);
        QCOMPARE(f.ProgressBar->value(), 0); // an empty bar, not a busy one
        QVERIFY(f.ProgressBar->maximum() > f.ProgressBar->minimum());
    }

    // The search blocks the thread, so what must show during it is painted before it runs.
    void waitLabelEmptyListAndZeroArePaintedBeforeTheSearch() {
        TForm1 &f = *m_form;
        // The first search fills the list and sets the count to 8, so a 0 painted later can only
        // come from the clearing at the start of the second search.
        typeText(f.wordMakingPanel().TxtRes, QStringLiteral("абаа\n"));
        QCOMPARE(f.Status->panelText(1), QStringLiteral("8"));
        // Carries out the paints still pending from the first search, so that the probes see only
        // those of the second.
        QApplication::processEvents();

        PaintProbe wait(f.wordMakingPanel().LblWait,
                        [&] { return QString::number(f.wordMakingPanel().LblWait->isVisible()); });
        // A scroll area paints its content on the viewport, so the probe has to sit there and not
        // on the list itself.
        PaintProbe list(f.ListWord->viewport(),
                        [&] { return QString::number(f.ListWordItems->count()); });
        PaintProbe status(f.Status, [&] { return f.Status->panelText(1); });
        f.wordMakingPanel()
            .BeginSearch->click(); // nothing is processed in between: only explicit paints count
        // The label is painted exactly once, while visible. The list and the status bar may be
        // painted more often, so for them it is enough that 0 was among the values.
        QCOMPARE(wait.seen, QStringList{"1"});
        QVERIFY(list.seen.contains("0"));
        QVERIFY(status.seen.contains("0"));
        QVERIFY(!f.wordMakingPanel().LblWait->isVisible());
    }

    void counterCanOnlyBeStepped() {
        TForm1 &f = *m_form;
        f.wordMakingPanel().Counter->setFocus();
        QCOMPARE(f.wordMakingPanel().Counter->value(), 3);
        typeText(f.wordMakingPanel().Counter, QStringLiteral("9"));
        QTest::keyClick(f.wordMakingPanel().Counter, Qt::Key_Backspace);
        QCOMPARE(f.wordMakingPanel().Counter->value(), 3);
        QCOMPARE(f.wordMakingPanel().Counter->text(), QStringLiteral("3"));
        // 3 is the lowest value, so Down changes nothing.
        QTest::keyClick(f.wordMakingPanel().Counter, Qt::Key_Down);
        QCOMPARE(f.wordMakingPanel().Counter->value(), 3);
        // Twelve steps lead from 3 to 15; the other eight show that the value stops there and does
        // not wrap.
        for (int i = 0; i < 20; ++i)
            QTest::keyClick(f.wordMakingPanel().Counter, Qt::Key_Up);
        QCOMPARE(f.wordMakingPanel().Counter->value(), 15);
    }

    // The two other length filters keep the focus on their own button when clicked; only this one
    // passes it on.
    void amountToPutsTheFocusIntoTheCounter() {
        TForm1 &f = *m_form;
        QTest::mouseClick(f.wordMakingPanel().RadioNotLess, Qt::LeftButton);
        QCOMPARE(QApplication::focusWidget(),
                 static_cast<QWidget *>(f.wordMakingPanel().RadioNotLess));
        QTest::mouseClick(f.wordMakingPanel().RadioNotMore, Qt::LeftButton);
        QCOMPARE(QApplication::focusWidget(),
                 static_cast<QWidget *>(f.wordMakingPanel().RadioNotMore));
        QTest::mouseClick(f.wordMakingPanel().RadioAmountTo, Qt::LeftButton);
        // A spin box may hand the focus to the line edit inside it, so either widget is accepted.
        QVERIFY(f.wordMakingPanel().Counter->isAncestorOf(QApplication::focusWidget()) ||
                QApplication::focusWidget() == f.wordMakingPanel().Counter);
        // The key goes to whichever widget has the focus, so the step from 3 to 4 shows that the
        // user can set the length without another click.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
        QCOMPARE(f.wordMakingPanel().Counter->value(), 4);
        QVERIFY(f.wordMakingPanel().RadioAmountTo->isChecked());
    }

    void editsRefuseWhatTheCodePageCannotHold() {
        TForm1 &f = *m_form;
        // The euro sign is in the code page and stays, while the check mark is not and is dropped
        // without harm to the text before it.
        typeText(f.wordMakingPanel().TxtRes, QStringLiteral("ко€т✓"));
        QCOMPARE(f.wordMakingPanel().TxtRes->text(), QStringLiteral("ко€т"));
    }
};

// QTEST_MAIN calls init() and cleanup() around every test slot, and for filters() around each data
// row, so each row gets its own form.
QTEST_MAIN(TestWordMaking)
#include "tst_WordMaking.moc"
