#pragma once

#include "dictionary/Dictionary.h"
#include "dictionary/LetterRules.h"
#include "dictionary/qt/ResultPane.h"

#include <QObject>

class QFrame;
class QLabel;
class QLineEdit;
class QWidget;
class TBevel;
class TBitBtn;
class TGroupBox;
class TStatusBar;
class TWildMatch;

namespace pelorin {

// The crossword panel: the pattern with its live preview, and the search. It searches the
// dictionary it is given with the matcher's settings under the given letter rules and lists
// what fits in the result pane; all of them belong to the main window and outlive the
// panel. The main window creates the panel on its client area and runs enter() and leave() as
// its mode commands switch to crossword and away from it.
//
// The controls are public members named as in the window's design, each with its name as
// objectName.
class CrosswordPanel : public QObject {
    Q_OBJECT
public:
    CrosswordPanel(QWidget *client, Dictionary &dict, const TWildMatch &matcher,
                   const LetterRules &letters, const ResultPane &results);

    // The panel's part of the mode commands, in their order of steps. Entering crossword:
    // BtnCross becomes the default button, the pattern is emptied (its change handling shows
    // the count "0"), the preview has no cells, the panel is shown and CrsWrd takes the focus.
    // Leaving it: BtnCross is no default button and the panel hides.
    void enter();
    void leave();
    // Where the user types in this mode.
    QWidget *typingField() const;

    // --- handlers ---
    void CrsWrdChange();
    void BtnCrossClick();

    // --- controls ---
    TGroupBox *CrsFrm = nullptr;
    QFrame *Panel1 = nullptr;
    QLabel *Label2 = nullptr;
    QLabel *Label8 = nullptr;
    TStatusBar *cross = nullptr;
    QLabel *Label3 = nullptr;
    QLabel *Label9 = nullptr;
    QLineEdit *CrsWrd = nullptr;
    QLabel *Label4 = nullptr;
    QLabel *Lblnum = nullptr;
    TBevel *Bevel5 = nullptr;
    TBitBtn *BtnCross = nullptr;
    QLabel *Label10 = nullptr;
    // Letters the word must hold and must not: "+ко -т".
    QLineEdit *CrsLetters = nullptr;

private:
    void buildPreview();
    void buildSearch();

    Dictionary &m_dict;
    const TWildMatch &m_matcher;
    const LetterRules &m_letters;
    const ResultPane &m_results;
};

} // namespace pelorin
