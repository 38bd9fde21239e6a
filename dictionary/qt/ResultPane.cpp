/*
 * Resets the result list through its model and reuses showCount for the zero, with repaint()
 * bypassing the event queue.
 */
#include "dictionary/qt/ResultPane.h"

#include "dictionary/qt/WordListModel.h"
#include "widgets/Controls.h"

#include <QListView>

namespace pelorin {

void ResultPane::clear() const {
    items->clear();
    list->repaint();
    showCount(0);
    status->repaint();
}

void ResultPane::showCount(int count) const {
    status->setPanelText(1, QString::number(count));
}

} // namespace pelorin
