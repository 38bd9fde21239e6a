#include "app/DesktopAids.h"

#include "app/Unit1.h"
#include "platform/qt/KeyboardLayout.h"
#include "widgets/Accessible.h"
#include "widgets/Controls.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QToolButton>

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

void showLayer(TStatusBar *status, bool russian) {
    status->setPanelText(2, russian ? QStringLiteral("РУС") : QStringLiteral("LAT"));
}

} // namespace

void addDesktopAids(TForm1 &form) {
    nameControls(form);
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
