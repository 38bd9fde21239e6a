#include "dictionary/qt/WordListModel.h"
#include "tests/support/Files.h"

#include <QListView>
#include <QSignalSpy>
#include <QTest>
#include <set>

using namespace pelorin;
using pelorin::test::cp;

namespace {

QString shown(const WordListModel &model, int row) {
    return model.data(model.index(row)).toString();
}

// Slots 1..n hold "w1".."wn" (slot 0 empty), built in one buffer as the dictionary is.
WordList numberedWords(std::int32_t n) {
    std::string bytes;
    std::vector<WordList::Span> spans(static_cast<std::size_t>(n) + 1);
    for (std::int32_t i = 1; i <= n; ++i) {
        const std::string w = "w" + std::to_string(i);
        spans[static_cast<std::size_t>(i)] = {static_cast<std::uint32_t>(bytes.size()),
                                              static_cast<std::uint32_t>(w.size())};
        bytes += w;
    }
    WordList list;
    list.assign(std::move(bytes), std::move(spans));
    return list;
}

// A WordListModel that counts the calls of data() and notes the rows they asked for.
class CountingModel : public WordListModel {
public:
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override {
        ++calls;
        rows.insert(index.row());
        return WordListModel::data(index, role);
    }
    mutable int calls = 0;
    mutable std::set<int> rows;
};

} // namespace

class TestWordListModel : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void showsSlotsOneToHighest() {
        WordList words(5);
        words.set(1, cp("кот"));
        words.set(3, cp("Ёж"));
        words.set(4, std::string("a\x98"));
        WordListModel model;
        QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
        model.setWords(words);
        QCOMPARE(reset.size(), 1);
        QCOMPARE(model.rowCount(), 4);
        QCOMPARE(shown(model, 0), QStringLiteral("кот"));
        QCOMPARE(shown(model, 1), QString()); // an empty slot is an empty row
        QCOMPARE(shown(model, 2), QStringLiteral("Ёж"));
        QCOMPARE(shown(model, 3), QStringLiteral("a\u0098"));
        QCOMPARE(model.word(2), cp("Ёж"));
        QVERIFY(!model.data(model.index(4)).isValid());
        QVERIFY(!model.data(model.index(0), Qt::DecorationRole).isValid());
        QCOMPARE(model.rowCount(model.index(0)), 0); // a list has no children

        model.setWords(WordList(1)); // slot 0 only
        QCOMPARE(model.rowCount(), 0);
        model.setWords(WordList());
        QCOMPARE(model.rowCount(), 0);
    }

    void showsChosenSlotsInTheirOrder() {
        WordList words(4);
        words.set(1, "one");
        words.set(2, "two");
        words.set(3, "three");
        WordListModel model;
        model.setWords(words, {3, 1, 3, 7, -1});
        QCOMPARE(model.rowCount(), 3); // slots the list does not have are left out
        QCOMPARE(shown(model, 0), QStringLiteral("three"));
        QCOMPARE(shown(model, 1), QStringLiteral("one"));
        QCOMPARE(shown(model, 2), QStringLiteral("three"));

        QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
        model.clear();
        QCOMPARE(reset.size(), 1);
        QCOMPARE(model.rowCount(), 0);
    }

    // Longest first holds for the words shown now and for every later list; back to the
    // order given restores the rows exactly, chosen slots and duplicates included.
    void ordersLongestFirstAndBack() {
        WordList words(5);
        words.set(1, "one");
        words.set(2, "three");
        words.set(3, "two");
        words.set(4, "seven");
        WordListModel model;
        model.setWords(words, {3, 1, 2, 4, 3});
        QCOMPARE(model.order(), ListOrder::Alphabet);
        QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
        model.setOrder(ListOrder::Length);
        QCOMPARE(reset.size(), 1);
        auto rows = [&model] {
            QStringList texts;
            for (int row = 0; row < model.rowCount(); ++row)
                texts << shown(model, row);
            return texts;
        };
        QCOMPARE(rows(), (QStringList{"three", "seven", "two", "one", "two"}));
        model.setOrder(ListOrder::Length); // no change, no reset
        QCOMPARE(reset.size(), 1);

        model.setWords(words);
        QCOMPARE(rows(), (QStringList{"three", "seven", "one", "two"}));
        model.setOrder(ListOrder::Alphabet);
        QCOMPARE(rows(), (QStringList{"one", "three", "two", "seven"}));
        model.setWords(words, {3, 1, 3});
        QCOMPARE(rows(), (QStringList{"two", "one", "two"}));

        model.clear();
        model.setOrder(ListOrder::Length);
        QCOMPARE(model.rowCount(), 0);
        model.setOrder(ListOrder::Alphabet);
        QCOMPARE(model.rowCount(), 0);
    }

    // What makes a long list slow is work per row: the view measuring every row, or rows
    // converted that nobody sees. Counting the rows the model is asked for shows it exactly:
    // after the list is handed over and the view scrolled to its end, the view has asked
    // only for rows it shows.
    void aMillionWordsAskOnlyForTheRowsShown() {
        constexpr std::int32_t n = 1'000'000;
        const WordList words = numberedWords(n);
        CountingModel model;
        QListView view;
        view.setUniformItemSizes(true);
        view.setModel(&model);
        view.resize(200, 300);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));

        model.setWords(words); // a copy, as the windows hand over their lists
        QCOMPARE(model.rowCount(), n);
        QCOMPARE(model.calls, 0);

        view.scrollToBottom();
        QCoreApplication::processEvents();
        view.repaint();
        const int rowHeight = view.visualRect(model.index(0)).height();
        QVERIFY(rowHeight > 0);
        const int perPage = view.viewport()->height() / rowHeight + 1;
        qInfo("%d calls of data() for %zu rows, %d rows a page", model.calls, model.rows.size(),
              perPage);
        QVERIFY2(model.calls > 0, "the view showed no row");
        // The first row gives the uniform size; beyond it at most a page at the top and the
        // page at the end, each row asked for its roles (a delegate asks for about eight to
        // paint one).
        const int mostRows = 2 * perPage + 1;
        QVERIFY2(model.rows.size() <= std::size_t(mostRows),
                 qPrintable(QString::number(model.rows.size())));
        QVERIFY2(model.calls <= 16 * mostRows, qPrintable(QString::number(model.calls)));
        QVERIFY(model.rows.count(n - 1));

        for (int row = 0; row < n; row += 997)
            QCOMPARE(shown(model, row), QStringLiteral("w%1").arg(row + 1));
        QCOMPARE(shown(model, n - 1), QStringLiteral("w1000000"));

        // Ordering by length and back touches no row's text: the view again asks only for
        // the rows it shows.
        model.calls = 0;
        model.rows.clear();
        model.setOrder(ListOrder::Length);
        model.setOrder(ListOrder::Alphabet);
        view.scrollToBottom();
        QCoreApplication::processEvents();
        view.repaint();
        QVERIFY2(model.rows.size() <= std::size_t(mostRows),
                 qPrintable(QString::number(model.rows.size())));
        QCOMPARE(shown(model, n - 1), QStringLiteral("w1000000"));
    }
};

QTEST_MAIN(TestWordListModel)
#include "tst_WordListModel.moc"
