#pragma once

#include "history/GameStatistics.h"

#include <QDialog>
#include <filesystem>
#include <vector>

class QLabel;
class QTableWidget;
class QPushButton;

class QChartView;

namespace pelorin {

// «Статистика»: the history of games (Pelorin.db in the current directory) summed up. Per
// level the games won, lost, drawn and given up; the best and the mean share of the source's
// words found; the longest word found; and a chart of the share found in each game over
// time, one series per level. Without any game a sentence says so in place of the figures.
// The window is not modal and reads the history again each time it is shown; a history
// that cannot be read is named in its place.
class StatisticsWindow : public QDialog {
    Q_OBJECT
public:
    // `levelNames`: the three levels as the game names them.
    StatisticsWindow(QWidget *owner, QStringList levelNames);

    // Reads the history and shows it.
    void refresh();

    QLabel *LblEmpty = nullptr;
    QTableWidget *LevelTable = nullptr;
    QLabel *LblShares = nullptr;
    QLabel *LblLongest = nullptr;
    QChartView *Chart = nullptr;
    QPushButton *CloseBtn = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void showGames(const std::vector<history::GameRecord> &games);
    void showOnly(const QString &sentence);

    QStringList m_levelNames;
};

} // namespace pelorin
