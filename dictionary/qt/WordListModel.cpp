/*
 * Keeps a word list and a vector of slot numbers, one per visible row, and turns a row's bytes
 * into a QString only on request. New contents and a changed order both pass through showInOrder,
 * which sorts slot numbers and leaves the words in place. Changes sit between beginResetModel and
 * endResetModel, so views drop their old rows.
 */
#include "dictionary/qt/WordListModel.h"

#include "platform/qt/QtText.h"

#include <numeric>

namespace pelorin {

void WordListModel::setWords(WordList words) {
    beginResetModel();
    m_words = std::move(words);
    // Slot 0 holds no word: 4 slots give rows 1, 2, 3. The size test keeps an empty list from
    // wrapping 0 - 1 to a huge count.
    std::vector<std::int32_t> rows(m_words.size() > 1 ? m_words.size() - 1 : 0);
    std::iota(rows.begin(), rows.end(), 1);
    showInOrder(std::move(rows));
    endResetModel();
}

void WordListModel::setWords(WordList words, std::vector<std::int32_t> shownSlots) {
    beginResetModel();
    m_words = std::move(words);
    // A slot the list does not have would be read out of bounds; it is not shown.
    const auto size = static_cast<std::int64_t>(m_words.size());
    std::erase_if(shownSlots, [size](std::int32_t slot) { return slot < 0 || slot >= size; });
    showInOrder(std::move(shownSlots));
    endResetModel();
}

void WordListModel::clear() {
    beginResetModel();
    m_words.clear();
    m_rows.clear();
    m_given.clear();
    endResetModel();
}

// The rows as given stay as they are in the default order; another order keeps them aside.
void WordListModel::showInOrder(std::vector<std::int32_t> given) {
    if (m_order == ListOrder::Alphabet) {
        m_rows = std::move(given);
        m_given.clear();
        return;
    }
    m_given = std::move(given);
    m_rows = m_given;
    if (m_order == ListOrder::Length)
        OrderLongestFirst(m_words, m_rows);
    else if (m_commonness)
        m_commonness->orderCommonestFirst(m_words, m_rows);
}

void WordListModel::setOrder(ListOrder order) {
    if (order == m_order)
        return;
    beginResetModel();
    // Chosen by the old order, so this must precede the assignment to m_order: under Alphabet
    // m_given is empty and m_rows itself is the given order.
    std::vector<std::int32_t> given =
        m_order == ListOrder::Alphabet ? std::move(m_rows) : std::move(m_given);
    m_order = order;
    showInOrder(std::move(given));
    endResetModel();
}

int WordListModel::rowCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : count();
}

QVariant WordListModel::data(const QModelIndex &index, int role) const {
    if (role != Qt::DisplayRole || !index.isValid() || index.row() < 0 || index.row() >= count())
        return {};
    return toQString(word(index.row()));
}

} // namespace pelorin
