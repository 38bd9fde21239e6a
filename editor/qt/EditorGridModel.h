#pragma once

#include "editor/EditorDocument.h"

#include <QAbstractTableModel>

namespace pelorin::editor {

// The cells of the editor's grid: one column, row i showing entry i of the document's
// EditorWords. A grid keeps at least one row, so with no entries (or no lists at all) it
// shows one empty row. Words become QStrings only when a row is drawn, so a million entries
// cost no more than the document itself. The model owns the document and follows its every
// change.
class EditorGridModel : public QAbstractTableModel, private EditorDocument::Observer {
    Q_OBJECT
public:
    explicit EditorGridModel(QObject *parent = nullptr);
    ~EditorGridModel() override;

    EditorDocument &document() { return m_document; }
    const EditorDocument &document() const { return m_document; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    void wordsAboutToBeReset() override;
    void wordsReset() override;
    void wordAboutToBeInserted(std::size_t index) override;
    void wordInserted(std::size_t index) override;
    void wordAboutToBeRemoved(std::size_t index) override;
    void wordRemoved(std::size_t index) override;

    EditorDocument m_document;
    // The change only fills or empties the grid's one remaining row.
    bool m_onlyRowChanges = false;
};

} // namespace pelorin::editor
