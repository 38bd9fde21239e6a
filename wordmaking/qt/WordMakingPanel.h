#pragma once

#include "dictionary/Dictionary.h"
#include "dictionary/LetterRules.h"
#include "dictionary/qt/ResultPane.h"
#include "wordmaking/ComposeWords.h"

#include <QObject>

class QLabel;
class QLineEdit;
class QRadioButton;
class QWidget;
class TBevel;
class TBitBtn;
class TGroupBox;
class TSpinEdit;

namespace pelorin {

// The word-making panel: the source word, the search and its filters. It searches the
// dictionary it is given under the given letter rules, keeps what it found in `found` and
// lists it in the result pane; all of them belong to the main window and outlive the panel.
// The main window creates the panel on its client area and runs enter() and leave() as its
// mode commands switch to word making and away from it.
//
// The controls are public members named as in the window's design, each with its name as
// objectName.
class WordMakingPanel : public QObject {
    Q_OBJECT
public:
    WordMakingPanel(QWidget *client, Dictionary &dict, ComposeResult &found,
                    const LetterRules &letters, const ResultPane &results);

    // The panel's part of the mode commands, in their order of steps. Entering word making:
    // BeginSearch becomes the default button, the source word typed before is emptied, the
    // panel is shown and TxtRes takes the focus. Leaving it: BeginSearch is no default button
    // and the panel hides; the source word stays until the next entering.
    void enter();
    void leave();
    // Where the user types in this mode.
    QWidget *typingField() const;

    // --- handlers ---
    void BeginSearchClick();
    void RadioAmountToClick();

    // --- controls ---
    TGroupBox *SourseWord = nullptr;
    QLineEdit *TxtRes = nullptr;
    QLabel *LblWait = nullptr;
    TBevel *Bevel1 = nullptr;
    TBitBtn *BeginSearch = nullptr;
    TGroupBox *WhatToFind = nullptr;
    QRadioButton *RarioAllWords = nullptr;
    QRadioButton *RadioAnagramm = nullptr;
    TBevel *Bevel3 = nullptr;
    QRadioButton *RadioNotLess = nullptr;
    QRadioButton *RadioNotMore = nullptr;
    QRadioButton *RadioAmountTo = nullptr;
    TBevel *Bevel2 = nullptr;
    TSpinEdit *Counter = nullptr;
    QLabel *Label1 = nullptr;
    // A range of lengths: from Counter to CounterTo letters.
    QRadioButton *RadioRange = nullptr;
    TSpinEdit *CounterTo = nullptr;

private:
    void buildSourceWord(QWidget *client);
    void buildWhatToFind();
    WordFilter selectedFilter() const;

    Dictionary &m_dict;
    ComposeResult &m_found;
    const LetterRules &m_letters;
    const ResultPane &m_results;
};

} // namespace pelorin
