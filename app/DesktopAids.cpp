#include "app/DesktopAids.h"

#include "app/ListMenus.h"
#include "dictionary/qt/ResultPane.h"
#include "platform/qt/KeyboardLayout.h"
#include "widgets/Accessible.h"
#include "widgets/Controls.h"

#include <QAction>
#include <QEvent>
#include <QListView>
#include <QMenu>
#include <QPlainTextEdit>
#include <QToolButton>
#include <utility>

namespace pelorin {
namespace {

// A menu item enabled as its tool-bar button is.
class EnabledMirror : public QObject {
public:
    EnabledMirror(QWidget *button, QAction *item) : QObject(item), m_item(item) {
        button->installEventFilter(this);
        item->setEnabled(button->isEnabled());
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() == QEvent::EnabledChange)
            m_item->setEnabled(static_cast<QWidget *>(watched)->isEnabled());
        return false;
    }

private:
    QAction *m_item;
};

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
    // A word cut short at the list's width shows whole in its tool tip.
    showCutTextAsToolTip(results.list);

    auto &layout = KeyboardLayout::instance();
    TStatusBar *status = results.status;
    showLayer(status, layout.isRussian());
    QObject::connect(&layout, &KeyboardLayout::layoutChanged, status,
                     [status](bool russian) { showLayer(status, russian); });
}

void addSaveCommands(QAction *saveList, QToolButton *listButton, QAction *savePlayerWords,
                     QToolButton *playerWordsButton, const ListMenus &menus) {
    new EnabledMirror(listButton, saveList);
    new EnabledMirror(playerWordsButton, savePlayerWords);
    const std::pair<const ListMenus::Menu *, QAction *> ends[] = {
        {&menus.ListWordMenu, saveList},
        {&menus.WordContainerMenu, saveList},
        {&menus.GameWordsMenu, savePlayerWords},
    };
    for (const auto &[menu, item] : ends) {
        menu->menu->addSeparator();
        menu->menu->addAction(item);
    }
}

} // namespace pelorin
