/*
 * Presents the document's words as a one-column table and turns the document's change notices into
 * model signals. Insertions and removals arrive in pairs, before and after the change: the first
 * half decides from the count whether the number of rows changes, and the second half follows that
 * decision.
 */
#include "editor/qt/EditorGridModel.h"

#include "platform/qt/QtText.h"

#include <algorithm>
#include <climits>

namespace pelorin::editor {

EditorGridModel::EditorGridModel(QObject *parent) : QAbstractTableModel(parent) {
    m_document.setObserver(this);
}

EditorGridModel::~EditorGridModel() {
    m_document.setObserver(nullptr);
}

int EditorGridModel::rowCount(const QModelIndex &parent) const {
    if (parent.isValid())
        return 0;
    // An empty list still has one row, so 0 words and 1 word both give 1.
    return static_cast<int>(std::clamp<std::size_t>(m_document.count(), 1, INT_MAX));
}

int EditorGridModel::columnCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : 1;
}

QVariant EditorGridModel::data(const QModelIndex &index, int role) const {
    if (role != Qt::DisplayRole || !index.isValid() || index.row() < 0)
        return {};
    return toQString(m_document.word(static_cast<std::size_t>(index.row())));
}

Qt::ItemFlags EditorGridModel::flags(const QModelIndex &index) const {
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

void EditorGridModel::wordsAboutToBeReset() {
    beginResetModel();
}

void EditorGridModel::wordsReset() {
    endResetModel();
}

void EditorGridModel::wordAboutToBeInserted(std::size_t index) {
    // Read before the word goes in: from 0 to 1 words the single row stays, and announcing an
    // insertion would contradict rowCount.
    m_onlyRowChanges = m_document.count() == 0;
    if (!m_onlyRowChanges)
        beginInsertRows(QModelIndex(), static_cast<int>(index), static_cast<int>(index));
}

void EditorGridModel::wordInserted(std::size_t) {
    if (m_onlyRowChanges)
        Q_EMIT dataChanged(this->index(0, 0), this->index(0, 0));
    else
        endInsertRows();
}

void EditorGridModel::wordAboutToBeRemoved(std::size_t index) {
    // From 1 word to 0 the row stays too, so only its contents are reported as changed.
    m_onlyRowChanges = m_document.count() == 1;
    if (!m_onlyRowChanges)
        beginRemoveRows(QModelIndex(), static_cast<int>(index), static_cast<int>(index));
}

void EditorGridModel::wordRemoved(std::size_t) {
    if (m_onlyRowChanges)
        Q_EMIT dataChanged(this->index(0, 0), this->index(0, 0));
    else
        endRemoveRows();
}

} // namespace pelorin::editor
