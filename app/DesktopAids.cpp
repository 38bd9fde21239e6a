#include "app/DesktopAids.h"

#include "app/ListMenus.h"
#include "app/Unit1.h"
#include "platform/qt/KeyboardLayout.h"
#include "widgets/Accessible.h"
#include "widgets/Controls.h"

#include <QAction>
#include <QEvent>
#include <QGroupBox>
#include <QMenu>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QToolButton>
#include <utility>

namespace pelorin {
namespace {

void nameControls(TForm1 &f) {
    for (QToolButton *button : {f.ToolButton1, f.ToolButton2, f.ToolButton3, f.ToolButton5,
                                f.ToolButton10, f.ToolButton7, f.ToolButton9})
        nameAfterHint(button);

    // The results pane shows the found words, in game mode the computer's words, each under
    // the caption the pane has then.
    nameAfterLabel(f.ListWord, QStringLiteral("Готовые слова"));
    nameAfterLabel(f.WordContainer, QStringLiteral("Слова компьютера"));
    nameAfterLabel(f.TxtRes, f.SourseWord->title());
    nameAfterLabel(f.Counter, QStringLiteral("Число букв"));
    nameAfterLabel(f.CrsWrd, f.Label3->text());
    nameAfterLabel(f.WordGame, f.Label5->text());
    // The player's pane: the word field, its hidden button and the words played, named as
    // the options dialog and the save command name the player's words.
    nameAfterLabel(f.GameTxt, QStringLiteral("Слово игрока"));
    nameAfterLabel(f.GameBtn, QStringLiteral("Назвать слово"));
    nameAfterLabel(f.GameWords, QStringLiteral("Слова игрока"));
}

// The menu items of the tool-bar commands are enabled as their buttons are.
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

// The save commands by keyboard: in «Файл» and at the end of each list's own menu, the
// command that saves that list.
void addSaveCommands(TForm1 &f) {
    new EnabledMirror(f.ToolButton5, f.MnuSaveList);
    new EnabledMirror(f.ToolButton10, f.MnuSavePlayerWords);
    const std::pair<const ListMenus::Menu *, QAction *> menus[] = {
        {&f.WordListMenus->ListWordMenu, f.MnuSaveList},
        {&f.WordListMenus->WordContainerMenu, f.MnuSaveList},
        {&f.WordListMenus->GameWordsMenu, f.MnuSavePlayerWords},
    };
    for (const auto &[menu, item] : menus) {
        menu->menu->addSeparator();
        menu->menu->addAction(item);
    }
}

void showLayer(TStatusBar *status, bool russian) {
    status->setPanelText(2, russian ? QStringLiteral("РУС") : QStringLiteral("LAT"));
}

} // namespace

void addDesktopAids(TForm1 &form) {
    nameControls(form);
    addSaveCommands(form);
    showCutTextAsToolTip(form.ListWord);
    for (QAbstractScrollArea *list : {static_cast<QAbstractScrollArea *>(form.ListWord),
                                      static_cast<QAbstractScrollArea *>(form.WordContainer),
                                      static_cast<QAbstractScrollArea *>(form.GameWords)})
        markFocusWhenEmpty(list);

    auto &layout = KeyboardLayout::instance();
    TStatusBar *status = form.Status;
    showLayer(status, layout.isRussian());
    QObject::connect(&layout, &KeyboardLayout::layoutChanged, status,
                     [status](bool russian) { showLayer(status, russian); });
}

QWidget *typingField(const TForm1 &form) {
    if (!form.GameStatus->isHidden())
        return form.GameGroup->isEnabled() ? form.GameTxt : form.WordGame;
    if (!form.CrsFrm->isHidden())
        return form.CrsWrd;
    return form.TxtRes;
}

} // namespace pelorin
