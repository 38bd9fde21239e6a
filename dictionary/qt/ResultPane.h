#pragma once

class QListView;
class QPlainTextEdit;
class TProgressBar;
class TStatusBar;

namespace pelorin {

class WordListModel;

// The main window's shared results, which the searches and the game fill: the list box of
// found words and its items, the computer's words in the same place during a game, the
// progress bar under them and the status bar, whose second panel shows the count. The main
// window builds and owns the controls; a panel holds this view of them.
struct ResultPane {
    QListView *list = nullptr;
    WordListModel *items = nullptr;
    QPlainTextEdit *computerWords = nullptr;
    TProgressBar *progress = nullptr;
    TStatusBar *status = nullptr;

    // Empties the list and shows the count "0", both painted at once: a search or a mode
    // switch that follows runs without handling events.
    void clear() const;
    // The count in the status bar.
    void showCount(int count) const;
};

} // namespace pelorin
