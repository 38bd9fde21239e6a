#pragma once

// Small widgets that stand in for the classic controls the windows are laid out with, where
// Qt's own behave differently: a progress bar with the classic range rules, a status bar
// with fixed-width panels, bevels, a gauge with its percentage, a spin edit that can only be
// stepped, a radio group and a button whose picture may sit above its caption.

#include "platform/qt/Cp1251Validator.h"

#include <QGroupBox>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QStringList>
#include <QWidget>
#include <vector>

class QRadioButton;
class QStyleOptionButton;

// Names a control after its design name (its objectName) and puts it at its place, in
// pixels relative to its parent; the windows' layouts are fixed.
template <typename W> W *named(W *widget, const char *name, int x, int y, int w, int h) {
    widget->setObjectName(QLatin1String(name));
    widget->setGeometry(x, y, w, h);
    return widget;
}

// A progress bar with the classic rules: a position outside the range is clamped to it, and
// an empty range (maximum equal to minimum) shows an empty bar, never a busy indicator. A new
// position is painted at once when it changes the bar by at least a percent.
class TProgressBar : public QProgressBar {
    Q_OBJECT
public:
    explicit TProgressBar(QWidget *parent = nullptr);

    int Max() const { return m_max; }
    int Position() const { return m_position; }
    void setMax(int max);
    // Repaints at once when the bar's drawing changes, as the classic control does.
    void setPosition(int position);

private:
    void apply();
    int m_max = 100;
    int m_position = 0;
};

// A status bar of panels with fixed widths, each with its own text, alignment and bevel.
// Text changes schedule a normal repaint; callers that must show a change during long work
// call repaint() themselves.
class TStatusBar : public QWidget {
    Q_OBJECT
public:
    enum class Bevel { Lowered, Raised, None };
    struct Panel {
        QString text;
        int width = 50;
        Qt::Alignment alignment = Qt::AlignLeft;
        Bevel bevel = Bevel::Lowered;
    };

    explicit TStatusBar(QWidget *parent = nullptr);

    int panelCount() const { return static_cast<int>(m_panels.size()); }
    const Panel &panel(int index) const { return m_panels.at(static_cast<std::size_t>(index)); }
    QString panelText(int index) const { return panel(index).text; }
    void setPanelText(int index, const QString &text);
    void addPanel(const Panel &panel);
    void clearPanels();
    // Between beginUpdate() and endUpdate() changes of the panels are painted once, at the end.
    void beginUpdate();
    void endUpdate();
    // The rectangle panel `index` occupies.
    QRect panelRect(int index) const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void changed();
    std::vector<Panel> m_panels;
    int m_updateDepth = 0;
};

// A bevel: a lowered or raised box, an etched frame or a line along the top.
class TBevel : public QWidget {
    Q_OBJECT
public:
    enum class Shape { Box, Frame, TopLine };
    enum class Style { Lowered, Raised };
    TBevel(Shape shape, Style style, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Shape m_shape;
    Style m_style;
};

// A gauge from 0 to its maximum that fills from the left in its fore colour and shows its
// percentage in the middle. It repaints at once whenever a new value changes the percentage.
class TGauge : public QWidget {
    Q_OBJECT
public:
    explicit TGauge(QWidget *parent = nullptr);

    void setMaxValue(int max);
    int progress() const { return m_progress; }
    void setProgress(int progress);
    int percentDone() const;
    void setForeColor(const QColor &c);
    void setBackColor(const QColor &c);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_max = 100;
    int m_progress = 0;
    QColor m_fore = Qt::black;
    QColor m_back = Qt::white;
};

// A spin edit whose number can only be stepped, with its arrows or the arrow keys, never
// typed.
class TSpinEdit : public QSpinBox {
    Q_OBJECT
public:
    explicit TSpinEdit(QWidget *parent = nullptr);
};

// A group of radio buttons laid out in columns; exactly one item is selected once an item
// index has been set.
class TRadioGroup : public QGroupBox {
    Q_OBJECT
public:
    TRadioGroup(const QString &caption, const QStringList &items, int columns,
                QWidget *parent = nullptr);

    int itemIndex() const;
    void setItemIndex(int index);
    QRadioButton *item(int index) const { return m_items.at(static_cast<std::size_t>(index)); }
    int count() const { return static_cast<int>(m_items.size()); }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void placeItems();
    void followChoice();
    std::vector<QRadioButton *> m_items;
    int m_columns;
};

// A group box whose caption may have a colour of its own, drawn over a thin dark shadow so
// that light colours (aqua, lime, white) stay readable on the button face; a dark theme shows
// it as themedTextColor does. The caption colour is not passed on to the children.
class TGroupBox : public QGroupBox {
    Q_OBJECT
public:
    explicit TGroupBox(const QString &caption, QWidget *parent = nullptr);

    void setCaptionColor(const QColor &color);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_captionColor;
};

// A push button whose caption, where its colour reads poorly on the button face (less than
// 4.5 to 1: a white caption on a light face), is drawn over a thin dark outline, as the white
// captions of the group boxes are; a caption that reads is drawn as by any push button.
class TOutlinedButton : public QPushButton {
    Q_OBJECT
public:
    using QPushButton::QPushButton;

protected:
    void paintEvent(QPaintEvent *event) override;
};

// A push button with a picture, beside its caption or, with setGlyphOnTop(true), above it. Whether
// it is the window's default button is decided by the window (see TForm1); setDefault() only draws
// it so: in a dark frame around a bevel a pixel smaller, so the user sees what Enter presses.
class TBitBtn : public QPushButton {
    Q_OBJECT
public:
    explicit TBitBtn(const QString &caption, QWidget *parent = nullptr);

    void setGlyphOnTop(bool onTop);

protected:
    void paintEvent(QPaintEvent *event) override;
    void initStyleOption(QStyleOptionButton *option) const override;

private:
    bool m_glyphOnTop = false;
};

// The validator of an edit that converts its input to upper case: it accepts what
// code page 1251 can hold and upper-cases it as the program upper-cases words.
class TUpperCaseValidator : public pelorin::Cp1251Validator {
    Q_OBJECT
public:
    using Cp1251Validator::Cp1251Validator;
    State validate(QString &input, int &pos) const override;
};
