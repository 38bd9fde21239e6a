#include "app/DesktopAids.h"

#include "dictionary/qt/ResultPane.h"
#include "platform/qt/KeyboardLayout.h"
#include "widgets/Accessible.h"
#include "widgets/Controls.h"

#include <QListView>
#include <QPlainTextEdit>
#include <QToolButton>

namespace pelorin {
namespace {

void showLayer(TStatusBar *status, bool russian) {
    status->setPanelText(2, russian ? QStringLiteral("РУС") : QStringLiteral("LAT"));
}

} // namespace

void addDesktopAids(std::initializer_list<QToolButton *> toolButtons, const ResultPane &results) {
    for (QToolButton *button : toolButtons)
        nameAfterHint(button);

    // The results pane shows the found words, in game mode the computer's words, each under
    // the caption the pane has then.
    nameAfterLabel(results.list, QStringLiteral("Готовые слова"));
    nameAfterLabel(results.computerWords, QStringLiteral("Слова компьютера"));
    markFocusWhenEmpty(results.list);
    markFocusWhenEmpty(results.computerWords);

    auto &layout = KeyboardLayout::instance();
    TStatusBar *status = results.status;
    showLayer(status, layout.isRussian());
    QObject::connect(&layout, &KeyboardLayout::layoutChanged, status,
                     [status](bool russian) { showLayer(status, russian); });
}

} // namespace pelorin
