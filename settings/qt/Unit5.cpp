#include "settings/qt/Unit5.h"

#include "platform/qt/DialogService.h"
#include "platform/qt/ErrorReport.h"
#include "platform/qt/QtText.h"
#include "settings/qt/AppearanceView.h"
#include "widgets/Accessible.h"
#include "widgets/Controls.h"
#include "widgets/Fonts.h"
#include "widgets/Pictures.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QStyle>
#include <QStyleOptionButton>
#include <algorithm>

namespace {

// The designed sizes were made for a narrower typeface than the metric twins installed
// here: a caption that would be cut off is set in a condensed cut of the same face, down to
// three quarters of its width.
void fitCaption(QPushButton *button) {
    QStyleOptionButton opt;
    opt.initFrom(button);
    opt.text = button->text();
    opt.features = QStyleOptionButton::AutoDefaultButton;
    const int room =
        button->style()->subElementRect(QStyle::SE_PushButtonContents, &opt, button).width() - 6;
    QFont font = button->font();
    for (int stretch = 95;
         stretch >= 75 && QFontMetrics(font).horizontalAdvance(button->text()) > room;
         stretch -= 5) {
        font.setStretch(stretch);
        button->setFont(font);
    }
}

} // namespace

bool TColorDialog::Execute(QWidget *parent) {
    const auto chosen = pelorin::dialogs().chooseColor(parent, pelorin::colorOf(Color));
    if (!chosen || !chosen->isValid())
        return false;
    Color = pelorin::colorValueOf(*chosen);
    return true;
}

TFrmOptions::TFrmOptions(QWidget *parent) : QDialog(parent) {
    pelorin::installAccessibility();
    setObjectName(QStringLiteral("FrmOptions"));
    setWindowTitle(QStringLiteral("Настройка"));
    setWindowIcon(pelorin::pictures::windowIcon());
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setFont(pelorin::windowFont());
    setFixedSize(298, 255);
    // At the first showing; later showings keep the place the dialog was last at.
    move(253, 162);

    GroupBox1 = named(new QGroupBox(QStringLiteral("Вид"), this), "GroupBox1", 0, 0, 297, 225);

    auto button = [this](const char *name, const QString &caption, int x, int y, int w) {
        return named(new TOutlinedButton(caption, GroupBox1), name, x, y, w, 31);
    };
    rvclr = button("rvclr", QStringLiteral("Фон окошка \"Готовые слова\" ..."), 8, 27, 187);
    resclr = button("resclr", QStringLiteral("Фон окошка \"Исходное слово\" ..."), 8, 64, 187);
    // The "C" after the inner quote is the Latin capital letter, as in the designed caption.
    Gameclr = button("Gameclr", QStringLiteral("Фон окошка \"Cлова игрока\" ..."), 8, 101, 187);
    RVFNT = button("RVFNT", QStringLiteral("Цвет шрифта ..."), 203, 27, 86);
    RESFNT = button("RESFNT", QStringLiteral("Цвет шрифта ..."), 203, 64, 86);
    GAMEFNT = button("GAMEFNT", QStringLiteral("Цвет шрифта ..."), 203, 101, 86);

    Label1 = named(new QLabel(QStringLiteral("Шрифр вышеперечисленных окошек:"), GroupBox1),
                   "Label1", 15, 149, 188, 13);
    // As wide as its text needs, as a label sized to its caption is.
    Label1->resize(std::max(188, Label1->sizeHint().width()), 13);

    // For a screen reader: the three buttons of the same caption tell their boxes apart, and
    // the label names the font list.
    RVFNT->setAccessibleDescription(QStringLiteral("Цвет шрифта окошка \"Готовые слова\""));
    RESFNT->setAccessibleDescription(QStringLiteral("Цвет шрифта окошка \"Исходное слово\""));
    GAMEFNT->setAccessibleDescription(QStringLiteral("Цвет шрифта окошка \"Слова игрока\""));

    FontPicker = named(new QComboBox(GroupBox1), "FontPicker", 8, 163, 186, 20);
    Label1->setBuddy(FontPicker);
    pelorin::nameAfterLabel(FontPicker, Label1->text());
    FontPicker->setEditable(false);
    FontPicker->addItems(pelorin::installedFontNames());
    FontPicker->setCurrentIndex(
        FontPicker->findText(QStringLiteral("Arial"), Qt::MatchFixedString));

    // The bevels lie under the buttons they frame, one pixel wider on each side.
    Bevel1 = named(new TBevel(TBevel::Shape::Box, TBevel::Style::Lowered, this), "Bevel1", 124, 229,
                   85, 25);
    Bevel2 = named(new TBevel(TBevel::Shape::Box, TBevel::Style::Lowered, this), "Bevel2", 214, 229,
                   84, 25);
    OkBtn = named(new QPushButton(QStringLiteral("ОК"), this), "OkBtn", 125, 230, 83, 24);
    OkBtn->setDefault(true);
    CancelBtn =
        named(new QPushButton(QStringLiteral("Отмена"), this), "CancelBtn", 215, 230, 82, 24);

    for (QPushButton *b : {rvclr, resclr, Gameclr, RVFNT, RESFNT, GAMEFNT})
        fitCaption(b);

    pelorin::connectGuarded(rvclr, &QPushButton::clicked, this, &TFrmOptions::rvclrClick);
    pelorin::connectGuarded(resclr, &QPushButton::clicked, this, &TFrmOptions::resclrClick);
    pelorin::connectGuarded(Gameclr, &QPushButton::clicked, this, &TFrmOptions::GameclrClick);
    pelorin::connectGuarded(RVFNT, &QPushButton::clicked, this, &TFrmOptions::RVFNTClick);
    pelorin::connectGuarded(RESFNT, &QPushButton::clicked, this, &TFrmOptions::RESFNTClick);
    pelorin::connectGuarded(GAMEFNT, &QPushButton::clicked, this, &TFrmOptions::GAMEFNTClick);
    // "ОК" closes the dialog with the result OK also when writing the file failed: the error
    // report comes first, over the dialog, then the dialog closes.
    connect(OkBtn, &QPushButton::clicked, this, [this] {
        pelorin::guarded([this] { OkBtnClick(); });
        accept();
    });
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

void TFrmOptions::showEvent(QShowEvent *event) {
    // Restoring the minimised dialog is no new showing.
    if (!event->spontaneous())
        pelorin::guarded([this] { FormShow(); });
    QDialog::showEvent(event);
}

void TFrmOptions::keyPressEvent(QKeyEvent *event) {
    // No button of the dialog answers Esc.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TFrmOptions::FormShow() {
    DialogSettings = pelorin::ReadAppearanceSettings(pelorin::settingsFilePath());
    pelorin::setCaptionColor(rvclr, DialogSettings.RVColor);
    pelorin::setCaptionColor(resclr, DialogSettings.RESColor);
    pelorin::setCaptionColor(Gameclr, DialogSettings.GameColor);
    pelorin::setCaptionColor(RVFNT, DialogSettings.RVFont);
    pelorin::setCaptionColor(RESFNT, DialogSettings.RESFont);
    pelorin::setCaptionColor(GAMEFNT, DialogSettings.GameFont);
    // No entry matches an empty or unknown name: the list then shows nothing.
    const QString name = pelorin::toQString(DialogSettings.FontName);
    FontPicker->setCurrentIndex(name.isEmpty() ? -1
                                               : FontPicker->findText(name, Qt::MatchFixedString));
}

void TFrmOptions::chooseColor(std::int32_t &value, QPushButton *button) {
    ClrDlg.Execute(this);
    value = ClrDlg.Color;
    pelorin::setCaptionColor(button, value);
}

void TFrmOptions::rvclrClick() {
    chooseColor(DialogSettings.RVColor, rvclr);
}

void TFrmOptions::resclrClick() {
    chooseColor(DialogSettings.RESColor, resclr);
}

void TFrmOptions::GameclrClick() {
    chooseColor(DialogSettings.GameColor, Gameclr);
}

void TFrmOptions::RVFNTClick() {
    chooseColor(DialogSettings.RVFont, RVFNT);
}

void TFrmOptions::RESFNTClick() {
    chooseColor(DialogSettings.RESFont, RESFNT);
}

void TFrmOptions::GAMEFNTClick() {
    chooseColor(DialogSettings.GameFont, GAMEFNT);
}

void TFrmOptions::OkBtnClick() {
    // Every entry of the list is a name code page 1251 can hold.
    DialogSettings.FontName = FontPicker->currentIndex() < 0
                                  ? std::string()
                                  : pelorin::toCp1251Lossless(FontPicker->currentText());
    pelorin::WriteAppearanceSettings(pelorin::settingsFilePath(), DialogSettings);
    if (m_wordBoxes)
        pelorin::applyAppearance(*m_wordBoxes, DialogSettings);
}
