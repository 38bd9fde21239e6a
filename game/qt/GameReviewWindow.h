#pragma once

#include "game/WordGame.h"

#include <QDialog>
#include <string>
#include <vector>

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;

namespace pelorin {

// «Итоги игры»: what an ended game came to, in a window of its own that is not modal. It
// shows the source word and level, how many of the source's words the player found, the
// computer's words, the hints, the words that neither side named (grouped by length, longest
// first) and the source's longest word. The missed words can be copied or saved as the tool
// bar saves a list. Esc and «Закрыть» close it; its check box turns the window off for the
// next games ([Game] ShowReview in the settings file).
class GameReviewWindow : public QDialog {
    Q_OBJECT
public:
    explicit GameReviewWindow(QWidget *owner);

    // Fills the window with `review` of a game played at `levelName` and shows it; called only
    // while the settings file has the review on.
    void showReview(const GameReview &review, const QString &levelName);

    // The missed words, in the order shown.
    const std::vector<std::string> &missedWords() const { return m_missed; }

    void CopyBtnClick();
    void SaveBtnClick();
    void ShowAgainClick();

    QLabel *LblSource = nullptr;
    QLabel *LblFound = nullptr;
    QLabel *LblComputer = nullptr;
    QLabel *LblHints = nullptr;
    QLabel *LblLongest = nullptr;
    QLabel *LblMissed = nullptr;
    QListWidget *MissedList = nullptr;
    QPushButton *CopyBtn = nullptr;
    QPushButton *SaveBtn = nullptr;
    QPushButton *CloseBtn = nullptr;
    QCheckBox *ShowAgain = nullptr;

private:
    void placeBesideOwner();

    std::vector<std::string> m_missed;
    bool m_placed = false;
    QString m_lastSaveName;
};

// "N букв" with the genitive after a number: "1 буква", "2 буквы", "5 букв".
QString lettersCount(int n);

} // namespace pelorin
