/*
 * Serves the slots of a word list as rows of a Qt list model, replacing m_words and m_rows
 * together inside a reset so that no row points into a previous list.
 */
#include "platform/qt/WordListModel.h"

#include "platform/qt/QtText.h"

#include <numeric>

namespace pelorin {

void WordListModel::setWords(WordList words) {
    beginResetModel();
    m_words = std::move(words);
    // Slot 0 gets no row here: four slots give m_rows 1, 2, 3. The size test keeps an empty list
    // from wrapping round to a huge count.
    m_rows.resize(m_words.size() > 1 ? m_words.size() - 1 : 0);
    std::iota(m_rows.begin(), m_rows.end(), 1);
    endResetModel();
}

void WordListModel::setWords(WordList words, std::vector<std::int32_t> shownSlots) {
    beginResetModel();
    m_words = std::move(words);
    m_rows = std::move(shownSlots);
    // A slot the list does not have would be read out of bounds; it is not shown.
    const auto size = static_cast<std::int64_t>(m_words.size());
    std::erase_if(m_rows, [size](std::int32_t slot) { return slot < 0 || slot >= size; });
    endResetModel();
}

void WordListModel::clear() {
    beginResetModel();
    m_words.clear();
    m_rows.clear();
    endResetModel();
}

int WordListModel::rowCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : count();
}

QVariant WordListModel::data(const QModelIndex &index, int role) const {
    // word() checks no bounds, so the row is checked here first.
    if (role != Qt::DisplayRole || !index.isValid() || index.row() < 0 || index.row() >= count())
        return {};
    return toQString(word(index.row()));
}

} // namespace pelorin
