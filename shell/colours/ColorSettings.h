#pragma once
// The colours the user can change, kept as plain text in the per-user ini file, and the colours of rising
// and falling prices of the active colour theme, which the order ticket, the quote board, the ladders, the
// price-depth panel and the position view share with the charts.
//
// One process-wide settings file serves all chart configuration: the main window registers its per-user
// IniSetting with setChartIniSetting before anything here is used. Main thread only; nothing locks.
//
// A colour is stored as its red, green and blue numbers in decimal separated by single blanks
// ("255 128 0"); alpha is always 255 and not stored.

#include <QColor>
#include <QString>

#include <optional>

class IniSetting;

// Registers the settings file used by every colour, theme and template function (not owned; null
// unregisters it). Without one nothing is read (every reader gives its default) and nothing is written.
void setChartIniSetting(IniSetting* settings);
IniSetting* chartIniSetting();

// Reads a colour text: the text is split at single blanks, keeping empty parts; parts 0, 1 and 2 are red,
// green and blue in decimal, a part that is not a whole number reads 0, a number outside 0..255 is
// clamped to it, and parts after the third are ignored. Alpha is 255. A text of fewer than three parts
// (only three-part texts are ever written) is refused: no value.
std::optional<QColor> parseColorText(const QString& text);
// parseColorText, with black for a refused text.
QColor parseColor(const QString& text);
// "red green blue" of the colour; alpha is dropped.
QString colorText(const QColor& color);
// (255 - red, 255 - green, 255 - blue), alpha 255.
QColor invertColor(const QColor& color);

// The colour stored under group and key; the default when there is no settings file, the key is missing,
// its text is empty or it is refused (fewer than three parts).
QColor readColor(const QString& group, const QString& key, const QColor& defaultColor);
// Stores colorText of the colour (visible to readers at once, on disk after the file is synced).
void writeColor(const QString& group, const QString& key, const QColor& color);

// The 1-based position of the active theme in the theme list (ThemeConfig.h); -1 until the list has been
// loaded. Stored in the ini as [Configuration] "ActiveConfig"; changed only by loadThemeConfigs and
// setActiveThemeConfig.
int activeThemeIndex();

// The colours of rising and falling prices.
struct PriceColors {
    QColor increased;
    QColor decreased;
};

// "IncreasedPriceColor" and "DecreasedPriceColor" of the active theme's own [Configuration_n] group, black
// when a key is missing or refused. Black for both when no theme is active (list not loaded, empty, or
// "ActiveConfig" out of range). Each window reads them at construction and again whenever the main window
// changes the theme.
PriceColors activeThemePriceColors();
QColor increasedPriceColor();
QColor decreasedPriceColor();
