#include "settings/qt/AppearanceView.h"

#include "platform/qt/QtText.h"
#include "widgets/Accessible.h"

#include <QApplication>
#include <QFontDatabase>
#include <QPalette>
#include <QWidget>
#include <algorithm>
#include <array>
#include <utility>

namespace pelorin {
namespace {

struct SystemColor {
    QPalette::ColorGroup group;
    QPalette::ColorRole role;
};

// The system's colour scheme, numbered as the colour values number it, in the roles of
// Qt's palette that play the same part.
constexpr std::array<SystemColor, 31> kSystemColors{{
    {QPalette::Active, QPalette::Button},          // 0 scroll bar
    {QPalette::Active, QPalette::Dark},            // 1 desktop
    {QPalette::Active, QPalette::Highlight},       // 2 active caption
    {QPalette::Inactive, QPalette::Mid},           // 3 inactive caption
    {QPalette::Active, QPalette::Window},          // 4 menu
    {QPalette::Active, QPalette::Base},            // 5 window
    {QPalette::Active, QPalette::Shadow},          // 6 window frame
    {QPalette::Active, QPalette::WindowText},      // 7 menu text
    {QPalette::Active, QPalette::Text},            // 8 window text
    {QPalette::Active, QPalette::HighlightedText}, // 9 caption text
    {QPalette::Active, QPalette::Button},          // 10 active border
    {QPalette::Inactive, QPalette::Button},        // 11 inactive border
    {QPalette::Active, QPalette::Dark},            // 12 application workspace
    {QPalette::Active, QPalette::Highlight},       // 13 highlight
    {QPalette::Active, QPalette::HighlightedText}, // 14 highlighted text
    {QPalette::Active, QPalette::Button},          // 15 button face
    {QPalette::Active, QPalette::Dark},            // 16 button shadow
    {QPalette::Disabled, QPalette::Text},          // 17 grey text
    {QPalette::Active, QPalette::ButtonText},      // 18 button text
    {QPalette::Inactive, QPalette::Midlight},      // 19 inactive caption text
    {QPalette::Active, QPalette::Light},           // 20 button highlight
    {QPalette::Active, QPalette::Shadow},          // 21 dark 3D shadow
    {QPalette::Active, QPalette::Midlight},        // 22 3D light
    {QPalette::Active, QPalette::ToolTipText},     // 23 tool-tip text
    {QPalette::Active, QPalette::ToolTipBase},     // 24 tool-tip background
    {QPalette::Active, QPalette::NoRole},          // 25 not used by the system
    {QPalette::Active, QPalette::Link},            // 26 hot-tracked item
    {QPalette::Active, QPalette::Highlight},       // 27 active caption gradient
    {QPalette::Inactive, QPalette::Mid},           // 28 inactive caption gradient
    {QPalette::Active, QPalette::Highlight},       // 29 menu highlight
    {QPalette::Active, QPalette::Window},          // 30 menu bar
}};

void setColors(QWidget *w, QPalette::ColorRole role, const QColor &c) {
    QPalette pal = w->palette();
    pal.setColor(role, c);
    w->setPalette(pal);
}

void setFamily(QWidget *w, const QString &family) {
    QFont f = w->font();
    f.setFamily(family);
    w->setFont(f);
}

} // namespace

QColor boxTextColor(std::int32_t text, std::int32_t background) {
    const QColor shown = colorOf(text);
    if (!colorvalue::isSystemColor(text) || colorvalue::isSystemColor(background))
        return shown;
    // A light theme's dark text shows as it always did, on any background.
    if (!darkTheme())
        return shown;
    return readableTextColor(shown, colorOf(background));
}

QColor colorOf(std::int32_t value) {
    if (colorvalue::isSystemColor(value)) {
        const auto n = static_cast<std::size_t>(colorvalue::systemColorNumber(value));
        // The system answers black for a number it does not know.
        if (n >= kSystemColors.size() || kSystemColors[n].role == QPalette::NoRole)
            return QColor(0, 0, 0);
        return QApplication::palette().color(kSystemColors[n].group, kSystemColors[n].role);
    }
    return QColor(colorvalue::red(value), colorvalue::green(value), colorvalue::blue(value));
}

std::int32_t colorValueOf(const QColor &color) {
    const QColor c = color.toRgb();
    return colorvalue::rgb(c.red(), c.green(), c.blue());
}

void setCaptionColor(QWidget *widget, std::int32_t value) {
    const QColor c = colorOf(value);
    QPalette pal = widget->palette();
    pal.setColor(QPalette::ButtonText, c);
    pal.setColor(QPalette::WindowText, c);
    widget->setPalette(pal);
}

void applyAppearance(const WordBoxes &boxes, const AppearanceSettings &s) {
    struct Box {
        QWidget *widget;
        std::int32_t background;
        std::int32_t text;
    };
    const std::array<Box, 6> shown{{
        {boxes.ListWord, s.RVColor, s.RVFont},
        {boxes.WordContainer, s.RVColor, s.RVFont},
        {boxes.TxtRes, s.RESColor, s.RESFont},
        {boxes.WordGame, s.RESColor, s.RESFont},
        {boxes.GameTxt, s.GameColor, s.GameFont},
        {boxes.GameWords, s.GameColor, s.GameFont},
    }};
    for (const Box &box : shown) {
        setColors(box.widget, QPalette::Base, colorOf(box.background));
        setColors(box.widget, QPalette::Text, boxTextColor(box.text, box.background));
    }

    if (s.FontName.empty())
        return;
    const QString family = toQString(s.FontName);
    for (const Box &box : shown)
        setFamily(box.widget, family);
}

namespace {

// Qt names a family that several foundries make "Family [Foundry]"; the font list and the
// settings file take the family's own name.
QString familyName(const QString &entry) {
    const qsizetype foundry = entry.endsWith(QLatin1Char(']')) ? entry.lastIndexOf(u" [") : -1;
    return foundry > 0 ? entry.left(foundry) : entry;
}

} // namespace

QStringList fontListEntries(const QStringList &families) {
    QStringList names;
    for (const QString &entry : families) {
        const QString family = familyName(entry);
        if (toCp1251(family) && !names.contains(family, Qt::CaseInsensitive))
            names << family;
    }
    static const std::array<std::pair<const char *, const char *>, 3> twins{{
        {"Arial", "Liberation Sans"},
        {"Times New Roman", "Liberation Serif"},
        {"Courier New", "Liberation Mono"},
    }};
    for (const auto &[windowsName, twin] : twins) {
        const QString name = QLatin1String(windowsName);
        if (names.contains(QLatin1String(twin), Qt::CaseInsensitive) &&
            !names.contains(name, Qt::CaseInsensitive))
            names << name;
    }
    std::sort(names.begin(), names.end(), [](const QString &a, const QString &b) {
        return QString::compare(a, b, Qt::CaseInsensitive) < 0;
    });
    return names;
}

QStringList installedFontNames() {
    QStringList families = QFontDatabase::families();
    families.removeIf([](const QString &family) { return QFontDatabase::isPrivateFamily(family); });
    return fontListEntries(families);
}

} // namespace pelorin
