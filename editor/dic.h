#pragma once

#include <QWidget>
#include <string>
#include <string_view>

class QCloseEvent;
class QFrame;
class QGroupBox;
class QHideEvent;
class QKeyEvent;
class QLineEdit;
class QModelIndex;
class QPushButton;
class QShowEvent;
class QTableView;
class TBitBtn;
class TSpeedButton;
class TStatusBar;

namespace pelorin::editor {
class EditorDocument;
class EditorGridModel;
} // namespace pelorin::editor

// The dictionary editor window, shown without being modal by the main window's editor
// command; created once at start-up and hidden between showings. Each showing reads
// "words.txt" and "send.txt" into the editor's own lists (EditorWords, shown in the grid,
// and EditorNewWords); the files are written only by the save command; hiding the window
// frees the lists. While the lists hold unsaved changes, leaving asks whether to save them,
// except when the program ends.
//
// The controls are public members named as in the window's design, each with its name as
// objectName.
class TSlovarFrm : public QWidget {
    Q_OBJECT
public:
    explicit TSlovarFrm(QWidget *parent = nullptr);
    ~TSlovarFrm() override;

    // The lists: EditorWords and EditorNewWords; they exist only while the window is shown
    // (isOpen()).
    const pelorin::editor::EditorDocument &document() const;

    // The grid's current row; -1 when there is none.
    int currentRow() const;

    // --- handlers ---
    void FormShow();
    void FormHide();
    // Whether the window may close now (Leave, answering a close request).
    void FormCloseQuery(bool &CanClose);
    void BitBtn1Click();
    void AddbuttonClick();
    void DelButtonClick();
    void GridKeyDown(const QKeyEvent &key);
    void FindButtonClick();
    void SaveButtonClick();
    void GridSelectCell(int ACol, int ARow);
    void newwordEnter();
    void FindWordEnter();

    // A word that the game has just added to both files: while the lists exist it appears
    // in them and in the grid as the editor's own Add would show it (the current row, the
    // count), without becoming an unsaved change.
    void takeAddedWord(std::string_view word);

    // --- controls ---
    QGroupBox *GroupBox1 = nullptr;
    QTableView *Grid = nullptr;
    QFrame *Panel1 = nullptr;
    QLineEdit *newword = nullptr;
    QPushButton *Addbutton = nullptr;
    QFrame *Panel2 = nullptr;
    QLineEdit *FindWord = nullptr;
    QPushButton *FindButton = nullptr;
    TBitBtn *DelButton = nullptr;
    TSpeedButton *SaveButton = nullptr;
    QPushButton *BitBtn1 = nullptr;
    TStatusBar *Status = nullptr;

Q_SIGNALS:
    // The window has become visible and its show handling is done, whether or not the files
    // could be read; the main window hides its loading notice then.
    void shown();
    // The save command has written both files; the main window reads the dictionary again.
    void saved();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // After a save: when the lists have been read anew (the grid then has no current cell),
    // makes `word`, current before the save at `row`, current again, or the row of the same
    // index when the word has gone.
    void followWord(const std::string &word, int row);

    void buildControls();
    void connectHandlers();

    // Leave: true when the window may be hidden now, after asking about unsaved changes.
    bool confirmLeave();
    // Makes row `row` current and scrolls it into view, also when it is current already.
    void makeCurrent(int row);
    // Highlights the new current cell and scrolls it into view.
    void followCurrent(const QModelIndex &current);
    // "Select row": only when `row` differs from the current row.
    void selectRow(int row);
    void showWordCount();
    void showCurrentWord();
    // Add, delete and find work only on lists that were created.
    void setCommandsAvailable(bool available);

    pelorin::editor::EditorGridModel *m_grid = nullptr;
    // The program is ending: the window closes without its question.
    bool m_programEnding = false;
    // A change of the lists is under way; the grid's own moves of the current cell during
    // it are not reported.
    bool m_changing = false;
};
