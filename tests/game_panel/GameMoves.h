#pragma once

// A player's moves in the game panel, as the window tests make them.
#include "game/qt/GamePanel.h"
#include "tests/qtsupport/FakeDialogService.h"
#include "tests/qtsupport/Typing.h"
#include "widgets/Controls.h"

#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

namespace pelorin::test {

inline void chooseLevel(GamePanel &game, int level) {
    QTest::mouseClick(game.RadioDif->item(level), Qt::LeftButton);
}

// Types the source word and presses Enter.
inline void startGame(GamePanel &game, const QString &source) {
    QTest::mouseClick(game.WordGame, Qt::LeftButton);
    typeText(game.WordGame, source + QLatin1Char('\n'));
}

// Types a word over the selected text of the entry and presses Enter; a leading "+" answers
// Yes to the question whether to add the word.
inline void playWord(GamePanel &game, FakeDialogService &fake, QString word) {
    if (word.startsWith(QLatin1Char('+'))) {
        fake.answer(DialogService::Answer::Yes);
        word.remove(0, 1);
    }
    typeText(game.GameTxt, word + QLatin1Char('\n'));
}

} // namespace pelorin::test
