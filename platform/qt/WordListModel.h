#pragma once

#include "dictionary/WordList.h"

#include <QAbstractListModel>
#include <cstdint>
#include <string_view>
#include <vector>

namespace pelorin {

// The items of a result list box: words of a WordList (slots 1.. or a chosen selection of
// slots), converted to QString only when a row is shown, so a million items cost no more
// than the list itself. Use it under a QListView with uniform item sizes.
class WordListModel : public QAbstractListModel {
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;

    // Shows slots 1..highest of `words`, empty slots included as empty rows.
    void setWords(WordList words);
    // Shows the given slots of `words`, in that order.
    void setWords(WordList words, std::vector<std::int32_t> shownSlots);
    void clear();

    int count() const { return static_cast<int>(m_rows.size()); }
    std::string_view word(int row) const {
        return m_words[static_cast<std::size_t>(m_rows[static_cast<std::size_t>(row)])];
    }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

private:
    WordList m_words;
    std::vector<std::int32_t> m_rows;
};

} // namespace pelorin
