/*
 * Converts colours to and from text and reads and writes them through one settings file shared by
 * the whole process. The price colours are looked up in the active theme's group at each call and
 * nothing is cached here, so a changed theme or stored colour shows at the next read.
 */
#include "shell/colours/ColorSettings.h"

#include "app/core/IniSetting.h"
#include "shell/colours/ThemeConfig.h"

#include <QStringList>

#include <algorithm>

namespace {

// Not owned, and used by every read and write, so it must be unregistered before it is destroyed.
IniSetting* g_settings = nullptr;

// A colour part: a whole decimal number clamped to 0..255; anything else reads 0.
int colorPart(const QString& part) {
    bool ok = false;
    // Parsed as 64 bits so that 3000000000 still clamps to 255; a number too big even for that
    // fails to parse and reads 0.
    const qlonglong value = part.toLongLong(&ok);
    if (!ok) {
        return 0;
    }
    return static_cast<int>(std::clamp<qlonglong>(value, 0, 255));
}

} // namespace

void setChartIniSetting(IniSetting* settings) {
    g_settings = settings;
}

IniSetting* chartIniSetting() {
    return g_settings;
}

std::optional<QColor> parseColorText(const QString& text) {
    // A doubled blank counts as an empty part: "12  7" becomes 12, 0, 7.
    const QStringList parts = text.split(QLatin1Char(' '), Qt::KeepEmptyParts);
    if (parts.size() < 3) {
        return std::nullopt;
    }
    return QColor(colorPart(parts[0]), colorPart(parts[1]), colorPart(parts[2]), 255);
}

QColor parseColor(const QString& text) {
    return parseColorText(text).value_or(QColor(0, 0, 0, 255));
}

QString colorText(const QColor& color) {
    const QColor rgb = color.toRgb();
    return QStringLiteral("%1 %2 %3").arg(rgb.red()).arg(rgb.green()).arg(rgb.blue());
}

QColor invertColor(const QColor& color) {
    const QColor rgb = color.toRgb();
    // For example, 255 128 0 becomes 0 127 255.
    return QColor(255 - rgb.red(), 255 - rgb.green(), 255 - rgb.blue(), 255);
}

QColor readColor(const QString& group, const QString& key, const QColor& defaultColor) {
    if (!g_settings) {
        return defaultColor;
    }
    const QString text = g_settings->getString(group, key, QString());
    if (text.isEmpty()) {
        return defaultColor;
    }
    // Only a text with too few parts falls back to the default: "10 20" does, while "abc 10 20"
    // gives 0, 10, 20.
    return parseColorText(text).value_or(defaultColor);
}

void writeColor(const QString& group, const QString& key, const QColor& color) {
    if (g_settings) {
        g_settings->setString(group, key, colorText(color));
    }
}

PriceColors activeThemePriceColors() {
    const QColor black(0, 0, 0, 255);
    const ThemeConfig* theme = activeThemeConfig();
    if (!theme) {
        return {black, black};
    }
    const QString group = theme->groupName();
    return {readColor(group, QStringLiteral("IncreasedPriceColor"), black),
            readColor(group, QStringLiteral("DecreasedPriceColor"), black)};
}

// Reads both colours and drops one; a caller that needs the pair saves a lookup with
// activeThemePriceColors().
QColor increasedPriceColor() {
    return activeThemePriceColors().increased;
}

QColor decreasedPriceColor() {
    return activeThemePriceColors().decreased;
}
