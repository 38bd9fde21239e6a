/*
 * Reads the words a window lists straight from the item models, top row first, so tests can
 * compare them as plain strings.
 */
#include "tests/app/AppTestSupport.h"

#include "dictionary/qt/WordListModel.h"
#include "editor/qt/dic.h"

#include <QAbstractItemModel>
#include <QTableView>

namespace pelorin::test {

QStringList listedWords(const TForm1 &form) {
    QStringList words;
    const auto *model = form.ListWordItems;
    for (int row = 0; row < model->rowCount(); ++row)
        words << model->data(model->index(row)).toString();
    return words;
}

QStringList gridWords(const TSlovarFrm &editor) {
    QStringList out;
    const QAbstractItemModel *m = editor.Grid->model();
    // Just column 0 is read; a model without rows gives an empty list.
    for (int r = 0; r < m->rowCount(); ++r)
        out << m->data(m->index(r, 0)).toString();
    return out;
}

} // namespace pelorin::test
