#pragma once

#include "dictionary/Commonness.h"
#include "dictionary/ListOrder.h"
#include "dictionary/WordList.h"

#include <QAbstractListModel>
#include <cstdint>
#include <string_view>
#include <vector>

namespace pelorin {

// The items of a result list box: words of a WordList (slots 1.. or a chosen selection of
// slots), converted to QString only when a row is shown, so a million items cost no more
// than the list itself. Use it under a QListView with uniform item sizes.
//
// The rows stand in the model's order: as given (ListOrder::Alphabet, the default) or longest
// first. The order holds for every later setWords() until it is changed.
class WordListModel : public QAbstractListModel {
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;

    // Shows slots 1..highest of `words`, empty slots included as empty rows.
    void setWords(WordList words);
    // Shows the given slots of `words`, in that order.
    void setWords(WordList words, std::vector<std::int32_t> shownSlots);
    void clear();

    ListOrder order() const { return m_order; }
    // Shows the same words in `order`, in one reset; back to Alphabet gives the rows exactly
    // as they were given.
    void setOrder(ListOrder order);
    // How common the words are, for ListOrder::Commonness (not owned; without it that order
    // keeps the words as given).
    void setCommonness(const Commonness *commonness) { m_commonness = commonness; }

    int count() const { return static_cast<int>(m_rows.size()); }
    std::string_view word(int row) const {
        return m_words[static_cast<std::size_t>(m_rows[static_cast<std::size_t>(row)])];
    }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

private:
    const Commonness *m_commonness = nullptr;
    WordList m_words;
    std::vector<std::int32_t> m_rows;  // as shown
    std::vector<std::int32_t> m_given; // as given, kept only while another order is shown
    ListOrder m_order = ListOrder::Alphabet;

    void showInOrder(std::vector<std::int32_t> given);
};

} // namespace pelorin
