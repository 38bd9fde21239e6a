#pragma once

#include "settings/AppearanceSettings.h"
#include "settings/qt/AppearanceView.h"

#include <QDialog>
#include <cstdint>
#include <optional>

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class TBevel;

// The system's colour dialog as a component: it opens on its current colour and keeps the
// colour confirmed with OK as its new current colour; a cancel leaves it as it was.
class TColorDialog {
public:
    std::int32_t Color = pelorin::colorvalue::kWhite;
    // Runs the dialog modally; true when the user confirmed a colour.
    bool Execute(QWidget *parent);
};

// The options dialog, shown modally by the main window's "Настройка..." command; created once
// at start-up and hidden between showings.
//
// Each showing reads the settings file into DialogSettings; the six colour buttons change
// its colours and show each colour on their captions; "ОК" takes the typeface from the font
// list, writes the file and applies the values to the main window's word boxes. "Отмена"
// and the title bar's close button write and apply nothing. Esc does nothing.
class TFrmOptions : public QDialog {
    Q_OBJECT
public:
    explicit TFrmOptions(QWidget *parent = nullptr);

    // The word boxes "ОК" changes: the main window's (TForm1::wordBoxes()); none until set.
    void setWordBoxes(const pelorin::WordBoxes &boxes) { m_wordBoxes = boxes; }

    // --- handlers ---
    void FormShow();
    void rvclrClick();
    void resclrClick();
    void GameclrClick();
    void RVFNTClick();
    void RESFNTClick();
    void GAMEFNTClick();
    void OkBtnClick();

    // The values the dialog works on; read afresh at each showing.
    pelorin::AppearanceSettings DialogSettings;

    // --- controls ---
    QGroupBox *GroupBox1 = nullptr;
    QPushButton *rvclr = nullptr;
    QPushButton *resclr = nullptr;
    QPushButton *Gameclr = nullptr;
    QPushButton *RVFNT = nullptr;
    QPushButton *RESFNT = nullptr;
    QPushButton *GAMEFNT = nullptr;
    QLabel *Label1 = nullptr;
    QComboBox *FontPicker = nullptr;
    QPushButton *OkBtn = nullptr;
    QPushButton *CancelBtn = nullptr;
    TBevel *Bevel1 = nullptr;
    TBevel *Bevel2 = nullptr;
    TColorDialog ClrDlg;

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    // The colour choice of one button: the colour dialog's current colour after it has run,
    // whether confirmed or not, becomes `value` and the button's caption colour.
    void chooseColor(std::int32_t &value, QPushButton *button);

    std::optional<pelorin::WordBoxes> m_wordBoxes;
};
