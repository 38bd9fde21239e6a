/*
 * Shows the history of games as a table by level, two lines of text and a chart of the share found
 * over time. The widgets are built once, empty; each show event reads the history file again and
 * fills them. A refresh ends in one of two states: a single sentence alone, when there are no
 * games or the file cannot be read, or the table, lines and chart without it. The records are
 * dropped after each refresh, and the chart is built anew each time.
 */
#include "history/qt/StatisticsWindow.h"

#include "widgets/Fonts.h"

#include <QChart>
#include <QChartView>
#include <QDateTime>
#include <QDateTimeAxis>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineSeries>
#include <QPalette>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QValueAxis>
#include <algorithm>

namespace pelorin {

namespace {

QString percent(double share) {
    return QString::number(qRound(share * 100)) + QStringLiteral(" %");
}

// Changing the time spec keeps the clock reading and only marks it as UTC, so a text without "Z"
// is not taken for local time. A text that does not parse gives an invalid time, which the caller
// must check.
QDateTime timeOf(const std::string &iso) {
    QDateTime t = QDateTime::fromString(QString::fromStdString(iso), Qt::ISODate);
    t.setTimeSpec(Qt::UTC);
    return t.toLocalTime();
}

// A dark window colour asks for the chart's dark theme.
bool darkPalette(const QPalette &palette) {
    return palette.color(QPalette::Window).lightness() < 128;
}

// The time axis spans the games, at least an hour (a single game, a few in one sitting), and
// writes its ticks so that no two read the same: the hours within one day, with the day in
// the title; the day and hour over a few days; the day over longer spans.
void fitTimeAxis(QDateTimeAxis &axis, QDateTime first, QDateTime last) {
    constexpr qint64 kLeastSpanSecs = 3600;
    if (const qint64 span = first.secsTo(last); span < kLeastSpanSecs) {
        // A single game has a span of 0, so the axis runs from 1800 s before it to 1800 s after.
        // With an odd remainder, such as 3599, the start moves by 1799 and the end by 1800, which
        // still makes a full hour.
        const qint64 widen = (kLeastSpanSecs - span) / 2;
        first = first.addSecs(-widen);
        last = last.addSecs(kLeastSpanSecs - span - widen);
    }
    axis.setRange(first, last);
    // Five ticks make four intervals: two days give a step of 12 hours, which needs the hour in
    // the label, while eight days give 48 hours, where the day is enough.
    const qint64 step = first.secsTo(last) / std::max(1, axis.tickCount() - 1);
    QString title = QStringLiteral("Конец игры");
    // Tested on the widened range: a lone game at 23:50 spans 23:20 to 00:20 and so gets the
    // labels with day and hour.
    if (first.date() == last.date()) {
        axis.setFormat(QStringLiteral("HH:mm"));
        title += QStringLiteral(", ") + first.date().toString(QStringLiteral("dd.MM.yyyy"));
    } else if (step < 24 * 3600) {
        axis.setFormat(QStringLiteral("dd.MM HH:mm"));
    } else {
        axis.setFormat(QStringLiteral("dd.MM.yy"));
    }
    axis.setTitleText(title);
}

} // namespace

// levelNames is indexed by level, 0 to 2; it labels the table's rows here and the chart's lines
// later.
StatisticsWindow::StatisticsWindow(QWidget *owner, QStringList levelNames)
    : QDialog(owner), m_levelNames(std::move(levelNames)) {
    setObjectName(QStringLiteral("Statistics"));
    setWindowTitle(QStringLiteral("Статистика"));
    setFont(windowFont());
    setModal(false);

    auto *layout = new QVBoxLayout(this);
    LblEmpty = new QLabel(this);
    LblEmpty->setObjectName(QStringLiteral("LblEmpty"));
    LblEmpty->setWordWrap(true);
    LblEmpty->setAlignment(Qt::AlignCenter);
    LblEmpty->setTextInteractionFlags(Qt::TextSelectableByMouse);
    LblEmpty->setMinimumSize(360, 80);
    layout->addWidget(LblEmpty);

    LevelTable = new QTableWidget(3, 5, this);
    LevelTable->setObjectName(QStringLiteral("LevelTable"));
    LevelTable->setHorizontalHeaderLabels({QStringLiteral("Игр"), QStringLiteral("Побед"),
                                           QStringLiteral("Поражений"), QStringLiteral("Ничьих"),
                                           QStringLiteral("Сдался")});
    LevelTable->setVerticalHeaderLabels(m_levelNames);
    LevelTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    LevelTable->setSelectionMode(QAbstractItemView::NoSelection);
    LevelTable->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    LevelTable->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    LevelTable->setAccessibleName(QStringLiteral("Игры по уровням"));
    // No scroll bars are needed, as showGames fixes the height to exactly the header and three
    // rows.
    LevelTable->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    LevelTable->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    layout->addWidget(LevelTable);

    LblShares = new QLabel(this);
    LblShares->setObjectName(QStringLiteral("LblShares"));
    layout->addWidget(LblShares);
    LblLongest = new QLabel(this);
    LblLongest->setObjectName(QStringLiteral("LblLongest"));
    layout->addWidget(LblLongest);

    Chart = new QChartView(this);
    Chart->setObjectName(QStringLiteral("Chart"));
    Chart->setRenderHint(QPainter::Antialiasing);
    Chart->setMinimumSize(480, 280);
    Chart->setAccessibleName(QStringLiteral("Доля найденных слов по играм"));
    layout->addWidget(Chart, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    CloseBtn = new QPushButton(QStringLiteral("Закрыть"), this);
    CloseBtn->setObjectName(QStringLiteral("CloseBtn"));
    CloseBtn->setDefault(true);
    connect(CloseBtn, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(CloseBtn);
    layout->addLayout(buttons);
}

// Games that ended while the window was hidden appear when it is opened again.
void StatisticsWindow::showEvent(QShowEvent *event) {
    refresh();
    QDialog::showEvent(event);
}

void StatisticsWindow::refresh() {
    const std::filesystem::path file = history::historyFilePath();
    std::vector<history::GameRecord> games;
    try {
        // A missing file, or one without its table yet, comes back as an empty list and not as an
        // error, so a new player gets the friendly sentence below.
        games = history::ReadGames(file);
    } catch (const history::HistoryError &e) {
        showOnly(QStringLiteral("История игр не прочитана: ") + QString::fromUtf8(e.what()) +
                 QLatin1Char('.'));
        return;
    }
    if (games.empty()) {
        showOnly(QStringLiteral("Вы ещё не сыграли ни одной игры. Статистика появится, когда "
                                "закончится первая игра."));
        return;
    }
    showGames(games);
}

// Whatever is hidden here must be shown again by showGames, and a widget added to one has to be
// handled in the other.
void StatisticsWindow::showOnly(const QString &sentence) {
    LblEmpty->setText(sentence);
    LblEmpty->show();
    LevelTable->hide();
    LblShares->hide();
    LblLongest->hide();
    Chart->hide();
    adjustSize();
}

void StatisticsWindow::showGames(const std::vector<history::GameRecord> &games) {
    const history::GameStatistics s = history::ComputeStatistics(games);
    LblEmpty->hide();
    for (int level = 0; level < 3; ++level) {
        const history::LevelCounts &c = s.perLevel[static_cast<std::size_t>(level)];
        // The order must match the column headings set in the constructor.
        const int values[] = {c.games, c.won, c.lost, c.draws, c.gaveUp};
        for (int column = 0; column < 5; ++column) {
            auto *item = new QTableWidgetItem(QString::number(values[column]));
            item->setTextAlignment(Qt::AlignCenter);
            // The table owns its items and deletes the one previously in the cell, so repeated
            // refreshes do not pile them up.
            LevelTable->setItem(level, column, item);
        }
    }
    // As high as its three rows, no more.
    LevelTable->resizeRowsToContents();
    // The size hint is used because the header may not have been laid out yet while the table is
    // hidden.
    int height = LevelTable->horizontalHeader()->sizeHint().height() + 2 * LevelTable->frameWidth();
    for (int row = 0; row < 3; ++row)
        height += LevelTable->rowHeight(row);
    LevelTable->setFixedHeight(height);
    LevelTable->show();

    LblShares->setText(s.bestShare ? QStringLiteral("Доля найденных слов: лучшая %1, средняя %2")
                                         .arg(percent(*s.bestShare), percent(*s.meanShare))
                                   : QStringLiteral("Доля найденных слов: —"));
    LblShares->show();
    LblLongest->setText(
        QStringLiteral("Самое длинное найденное слово: ") +
        (s.longestFound.empty() ? QStringLiteral("—") : QString::fromStdString(s.longestFound)));
    LblLongest->show();

    auto *chart = new QChart;
    // The theme goes first, since applying one overwrites fonts and colours set earlier. The
    // palette is read at each refresh, so a changed colour scheme shows at the next one.
    chart->setTheme(darkPalette(palette()) ? QChart::ChartThemeDark : QChart::ChartThemeLight);
    chart->setTitle(QStringLiteral("Доля найденных слов по играм"));
    chart->legend()->setAlignment(Qt::AlignBottom);
    auto *timeAxis = new QDateTimeAxis;
    timeAxis->setTickCount(5);
    auto *shareAxis = new QValueAxis;
    shareAxis->setRange(0, 100);
    shareAxis->setLabelFormat(QStringLiteral("%d %%"));
    shareAxis->setTitleText(QStringLiteral("Найдено, %"));
    chart->addAxis(timeAxis, Qt::AlignBottom);
    chart->addAxis(shareAxis, Qt::AlignLeft);

    // The earliest and latest drawn times over all three levels; both stay invalid when no game
    // gives a point, and the axis is then left as it is.
    QDateTime first;
    QDateTime last;
    for (int level = 0; level < 3; ++level) {
        // A level without games still gets its line, so the legend names all three and each level
        // keeps its place in the theme's colours.
        auto *series = new QLineSeries;
        series->setName(m_levelNames.value(level));
        // A level with one game has no line segment to draw; the point marker makes it visible.
        series->setPointsVisible(true);
        // In the order of time, whatever the order the games were written in (the clocks of
        // two programs may differ).
        QList<QPointF> points;
        for (const history::GameRecord &g : games) {
            const std::optional<double> share = history::shareFound(g);
            if (g.level != level || !share)
                continue;
            const QDateTime t = timeOf(g.endedAt);
            if (!t.isValid())
                continue;
            // The time axis takes milliseconds since the epoch, and the share is scaled to the 0
            // to 100 axis: 0.25 is drawn at 25.
            points.append(QPointF(static_cast<qreal>(t.toMSecsSinceEpoch()), *share * 100));
            if (!first.isValid() || t < first)
                first = t;
            if (!last.isValid() || t > last)
                last = t;
        }
        // Times are stored to the second, so equal ones can occur; a stable sort leaves those in
        // the order they were written.
        std::stable_sort(points.begin(), points.end(),
                         [](const QPointF &a, const QPointF &b) { return a.x() < b.x(); });
        series->append(points);
        chart->addSeries(series);
        // A series can be attached only to axes of the chart it already belongs to, so both axes
        // and the series are added before this.
        series->attachAxis(timeAxis);
        series->attachAxis(shareAxis);
    }
    if (first.isValid())
        fitTimeAxis(*timeAxis, first, last);
    // The window's own type in either theme (the dark theme's is larger than the window's).
    QFont text = windowFont();
    QFont heading = text;
    heading.setBold(true);
    chart->setTitleFont(heading);
    chart->legend()->setFont(text);
    for (QAbstractAxis *axis : chart->axes()) {
        axis->setLabelsFont(text);
        axis->setTitleFont(heading);
    }
    // The view gives up ownership of the chart it is handed a replacement for, so the old one is
    // deleted here, after the swap, along with its series and axes. The first time, it is the
    // empty chart the view made itself.
    QChart *old = Chart->chart();
    Chart->setChart(chart);
    delete old;
    Chart->show();
    adjustSize();
}

} // namespace pelorin
