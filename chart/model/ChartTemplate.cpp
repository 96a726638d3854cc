/*
 * Moves a chart template between its members and one section of the ini file. One table of member
 * pointers drives both load and save, and two tables of named keys do the same for the show flags
 * and triangle colours kept in maps, so reading and writing cannot drift apart in names or order.
 * The indicator list is not held in the object: its methods go straight to the settings. Presets
 * and setters change members alone, so a change reaches the file with the next save.
 */
#include "chart/model/ChartTemplate.h"

#include "app/core/IniSetting.h"
#include "shell/colours/ColorSettings.h"

#include <iterator>

namespace {

// Stands in for a colour that is missing, both when a section is read and when an absent triangle
// colour is written.
const QColor kBlack(0, 0, 0, 255);

// An ini key and the map key it is kept under.
struct NamedKey {
    const char* name;
    // The sum of the ChartTemplate bits, written out: 20 is kActive 4 + kFilled 16, and 101 is
    // kBuy 1 + kActive 4 + kNonFilled 32 + kBorder 64. If a bit value changes, these numbers must
    // change with it, or orderKey will look up entries that load did not fill.
    int key;
};

// The show flags by key, in the order of the file.
constexpr NamedKey kShowFlagKeys[] = {
    {"ShowActiveFilledOrder", 20},
    {"ShowActiveNonFilledOrder", 36},
    {"ShowInactiveFilledOrder", 24},
    {"ShowInactiveNonFilledOrder", 40},
};

// The triangle colours by key, in the order of the file.
constexpr NamedKey kTriangleKeys[] = {
    {"BuyActiveNonFilledTriangleBorderColor", 101},    {"BuyActiveNonFilledTriangleInsideColor", 165},
    {"BuyActiveFilledTriangleBorderColor", 85},        {"BuyActiveFilledTriangleInsideColor", 149},
    {"BuyInactiveNonFilledTriangleBorderColor", 105},  {"BuyInactiveNonFilledTriangleInsideColor", 169},
    {"BuyInactiveFilledTriangleBorderColor", 89},      {"BuyInactiveFilledTriangleInsideColor", 153},
    {"SellActiveNonFilledTriangleBorderColor", 102},   {"SellActiveNonFilledTriangleInsideColor", 166},
    {"SellActiveFilledTriangleBorderColor", 86},       {"SellActiveFilledTriangleInsideColor", 150},
    {"SellInactiveNonFilledTriangleBorderColor", 106}, {"SellInactiveNonFilledTriangleInsideColor", 170},
    {"SellInactiveFilledTriangleBorderColor", 90},     {"SellInactiveFilledTriangleInsideColor", 154},
};

const QString kIndicatorCount = QStringLiteral("IndicatorCount");

// Entries are numbered from 1, so the last one carries the number stored under IndicatorCount.
QString indicatorKey(int i) {
    return QStringLiteral("Indicator_") + QString::number(i);
}

// RgbColor has no alpha, so the result is fully opaque.
QColor toColor(const RgbColor& color) {
    return QColor(color.red, color.green, color.blue, 255);
}

} // namespace

// Values are matched to the fields of ThemePreset by position, fifteen texts and then five flags.
// A field added or moved there needs the same change in both presets, since neighbouring texts
// would swap without a compile error.
const ThemePreset whiteThemePreset = {
    "255 255 255", "64 64 64", "0 0 0", "64 64 64", "128 128 128", "64 64 64",  "0 0 0",
    "0 0 0",       "0 0 0",    "0 0 0", "0 0 0",    "255 0 0",     "128 0 128", "0 0 255",
    "255 0 0",     true,       false,   true,       true,          false,
};

// Here the bearish bodies are filled and the bullish ones hollow, the reverse of the white preset.
const ThemePreset blackThemePreset = {
    "16 16 16",    "128 128 128", "0 255 0",     "128 128 128", "255 0 0", "64 64 64",    "255 255 255",
    "255 255 255", "255 255 255", "255 255 255", "255 255 255", "255 0 0", "255 255 255", "0 0 255",
    "255 0 0",     false,         true,          true,          true,      false,
};

// Each row sets exactly one of the two member pointers. The loops in load and save test the colour
// pointer and take a null one to mean a flag, so a row with neither would go through a null member
// pointer. The array size is fixed, so a new key needs a new size here and in the header.
const ChartTemplate::Key ChartTemplate::kKeys[21] = {
    {"TickDataLineColor", &ChartTemplate::m_tickDataLineColor, nullptr},
    {"BullishAxisColor", &ChartTemplate::m_bullishAxisColor, nullptr},
    {"BullishColor", &ChartTemplate::m_bullishColor, nullptr},
    {"BearishAxisColor", &ChartTemplate::m_bearishAxisColor, nullptr},
    {"BearishColor", &ChartTemplate::m_bearishColor, nullptr},
    {"BullishFilled", nullptr, &ChartTemplate::m_bullishFilled},
    {"BearishFilled", nullptr, &ChartTemplate::m_bearishFilled},
    {"ShowGridLine", nullptr, &ChartTemplate::m_showGridLine},
    {"GridLineColor", &ChartTemplate::m_gridLineColor, nullptr},
    {"ShowCrossLine", nullptr, &ChartTemplate::m_showCrossLine},
    {"CrossLineColor", &ChartTemplate::m_crossLineColor, nullptr},
    {"ShowOrderLine", nullptr, &ChartTemplate::m_showOrderLine},
    {"BorderColor", &ChartTemplate::m_borderColor, nullptr},
    {"AxisXLabelColor", &ChartTemplate::m_axisXLabelColor, nullptr},
    {"AxisYLabelColor", &ChartTemplate::m_axisYLabelColor, nullptr},
    {"BackgroundColor", &ChartTemplate::m_backgroundColor, nullptr},
    {"ChartInfoColor", &ChartTemplate::m_chartInfoColor, nullptr},
    {"DrawLineColor", &ChartTemplate::m_drawLineColor, nullptr},
    {"OrderTextColor", &ChartTemplate::m_orderTextColor, nullptr},
    {"BuyOrderLineColor", &ChartTemplate::m_buyOrderLineColor, nullptr},
    {"SellOrderLineColor", &ChartTemplate::m_sellOrderLineColor, nullptr},
};

RgbColor readRgbColor(const QString& group, const QString& key) {
    const QColor color = readColor(group, key, kBlack);
    return RgbColor{color.red(), color.green(), color.blue()};
}

bool ChartTemplate::load() {
    if (m_name.empty()) {
        return false;
    }
    // A missing settings file is no failure here: the flags become false and the method still
    // returns true, whereas save then writes nothing.
    IniSetting* settings = chartIniSetting();
    const QString section = group();
    for (const Key& key : kKeys) {
        if (key.color) {
            this->*key.color = readColor(section, QLatin1String(key.name), kBlack);
        } else {
            this->*key.flag = settings && settings->getBool(section, QLatin1String(key.name), false);
        }
    }
    for (const NamedKey& flag : kShowFlagKeys) {
        // An entry is stored for each key of the table even when the file lacks it, so after a
        // load the map holds all four.
        m_showOrderFlags[flag.key] = settings && settings->getBool(section, QLatin1String(flag.name), false);
    }
    for (const NamedKey& triangle : kTriangleKeys) {
        m_triangleColors[triangle.key] = readRgbColor(section, QLatin1String(triangle.name));
    }
    return true;
}

void ChartTemplate::save() const {
    IniSetting* settings = chartIniSetting();
    if (m_name.empty() || !settings) {
        return;
    }
    const QString section = group();
    for (const Key& key : kKeys) {
        if (key.color) {
            writeColor(section, QLatin1String(key.name), this->*key.color);
        } else {
            settings->setBool(section, QLatin1String(key.name), this->*key.flag);
        }
    }
    for (const NamedKey& flag : kShowFlagKeys) {
        // The table key is already the full sum, so the second part is 0 and orderKey returns it
        // unchanged (20 + 0 = 20).
        settings->setBool(section, QLatin1String(flag.name), showOrderFlag(flag.key, 0));
    }
    for (const NamedKey& triangle : kTriangleKeys) {
        const auto found = m_triangleColors.find(triangle.key);
        // An absent colour is written as black, so after the next load triangleColor returns a
        // valid black for it and no longer an invalid QColor.
        writeColor(section, QLatin1String(triangle.name),
                   found == m_triangleColors.end() ? kBlack : toColor(found->second));
    }
}

std::vector<IndicatorInfoWithNames> ChartTemplate::loadIndicators() const {
    std::vector<IndicatorInfoWithNames> indicators;
    IniSetting* settings = chartIniSetting();
    if (m_name.empty() || !settings) {
        return indicators;
    }
    const QString section = group();
    const int count = settings->getInt(section, kIndicatorCount, 0);
    for (int i = 1; i <= count; ++i) {
        const QString text = settings->getString(section, indicatorKey(i), QString());
        // A gap does not end the list: with a count of 3 and Indicator_2 empty, entries 1 and 3
        // are returned.
        if (!text.isEmpty()) {
            indicators.push_back(indicatorInfoFromText(text));
        }
    }
    return indicators;
}

void ChartTemplate::saveIndicators(const std::vector<IndicatorInfoWithNames>& indicators) const {
    IniSetting* settings = chartIniSetting();
    if (m_name.empty() || !settings) {
        return;
    }
    // Must run before the new count is written, because it learns from the stored count how many
    // entries to remove. Going from 5 indicators to 2 would otherwise leave Indicator_3 to
    // Indicator_5 behind.
    clearIndicators();
    const QString section = group();
    settings->setInt(section, kIndicatorCount, static_cast<int>(indicators.size()));
    int i = 0;
    for (const IndicatorInfoWithNames& indicator : indicators) {
        // The counter is raised before use, so the first entry is Indicator_1, where
        // loadIndicators begins.
        settings->setString(section, indicatorKey(++i), indicatorText(indicator));
    }
}

void ChartTemplate::clearIndicators() const {
    IniSetting* settings = chartIniSetting();
    if (m_name.empty() || !settings) {
        return;
    }
    const QString section = group();
    // Copied before the loop; entries numbered above the stored count are not touched.
    const int count = settings->getInt(section, kIndicatorCount, 0);
    for (int i = 1; i <= count; ++i) {
        settings->remove(section, indicatorKey(i));
    }
    settings->remove(section, kIndicatorCount);
}

void ChartTemplate::applyPreset(const ThemePreset& preset) {
    // The preset texts have the same form as the ini values, so they go through the text parser.
    m_backgroundColor = parseColor(QLatin1String(preset.BackgroundColor));
    m_bullishAxisColor = parseColor(QLatin1String(preset.BullishAxisColor));
    m_bullishColor = parseColor(QLatin1String(preset.BullishColor));
    m_bearishAxisColor = parseColor(QLatin1String(preset.BearishAxisColor));
    m_bearishColor = parseColor(QLatin1String(preset.BearishColor));
    m_gridLineColor = parseColor(QLatin1String(preset.GridLineColor));
    m_crossLineColor = parseColor(QLatin1String(preset.CrossLineColor));
    m_borderColor = parseColor(QLatin1String(preset.BorderColor));
    m_axisXLabelColor = parseColor(QLatin1String(preset.AxisXLabelColor));
    m_axisYLabelColor = parseColor(QLatin1String(preset.AxisYLabelColor));
    m_chartInfoColor = parseColor(QLatin1String(preset.ChartInfoColor));
    m_drawLineColor = parseColor(QLatin1String(preset.DrawLineColor));
    m_orderTextColor = parseColor(QLatin1String(preset.OrderTextColor));
    m_buyOrderLineColor = parseColor(QLatin1String(preset.BuyOrderLineColor));
    m_sellOrderLineColor = parseColor(QLatin1String(preset.SellOrderLineColor));
    m_bullishFilled = preset.BullishFilled;
    m_bearishFilled = preset.BearishFilled;
    m_showGridLine = preset.ShowGridLine;
    m_showCrossLine = preset.ShowCrossLine;
    m_showOrderLine = preset.ShowOrderLine;
}

bool ChartTemplate::showOrderFlag(int state, int fill) const {
    // Looked up with find so that asking does not insert an entry; an absent flag counts as false.
    const auto found = m_showOrderFlags.find(orderKey(state, fill));
    return found != m_showOrderFlags.end() && found->second;
}

void ChartTemplate::setShowOrderFlag(int state, int fill, bool show) {
    m_showOrderFlags[orderKey(state, fill)] = show;
}

QColor ChartTemplate::triangleColor(int key) const {
    const auto found = m_triangleColors.find(key);
    return found == m_triangleColors.end() ? QColor() : toColor(found->second);
}

void ChartTemplate::setTriangleColor(int key, const QColor& color) {
    // Converted to RGB once, so that a colour given in another model such as HSV yields its
    // channels. Alpha is dropped, and triangleColor later returns the colour opaque.
    const QColor rgb = color.toRgb();
    m_triangleColors[key] = RgbColor{rgb.red(), rgb.green(), rgb.blue()};
}
