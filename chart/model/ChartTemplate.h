#pragma once
// A chart template: a named set of chart colours and flags plus the list of the chart's indicators, kept in
// one group of the per-user ini file (the group is the template's name). The charts paint with its
// colours; the theme dialog edits those of a theme's bar-chart template and can reset them to a built-in
// preset. All reads and writes go through the settings file registered with setChartIniSetting
// (ColorSettings.h). Main thread only.

#include "app/core/ChartTypes.h"
#include "chart/model/IndicatorCatalogue.h"

#include <QColor>
#include <QString>

#include <map>
#include <string>
#include <vector>

// A built-in theme: fifteen colour texts in the ini form ("r g b") and five flags.
struct ThemePreset {
    const char* BackgroundColor;
    const char* BullishAxisColor;
    const char* BullishColor;
    const char* BearishAxisColor;
    const char* BearishColor;
    const char* GridLineColor;
    const char* CrossLineColor;
    const char* BorderColor;
    const char* AxisXLabelColor;
    const char* AxisYLabelColor;
    const char* ChartInfoColor;
    const char* DrawLineColor;
    const char* OrderTextColor;
    const char* BuyOrderLineColor;
    const char* SellOrderLineColor;
    bool BullishFilled;
    bool BearishFilled;
    bool ShowGridLine;
    bool ShowCrossLine;
    bool ShowOrderLine;
};

// The presets of "White Theme" and "Black Theme".
extern const ThemePreset whiteThemePreset;
extern const ThemePreset blackThemePreset;

// The colour stored under group and key as an RgbColor (the form of readColor); 0-0-0 when there is no
// settings file, the key is missing or empty, or the text has fewer than three parts.
RgbColor readRgbColor(const QString& group, const QString& key);

class ChartTemplate {
public:
    // Bits of the keys of the order flags and triangle colours.
    static constexpr int kBuy = 1;
    static constexpr int kSell = 2;
    static constexpr int kActive = 4;
    static constexpr int kInactive = 8;
    static constexpr int kFilled = 16;
    static constexpr int kNonFilled = 32;
    static constexpr int kBorder = 64;
    static constexpr int kInside = 128;

    ChartTemplate() = default;
    explicit ChartTemplate(std::string name) : m_name(std::move(name)) {}

    // The sum of the given bits: the key of a show flag (state + fill) or a triangle colour (side + state +
    // fill + part).
    static int orderKey(int a, int b, int c = 0, int d = 0) { return a + b + c + d; }

    // Reads every colour (black when missing), flag (false when missing), show flag and triangle colour of
    // the group; false, and nothing read, for an empty name.
    bool load();
    // Writes the same keys in the same order; nothing for an empty name. Absent show flags are written as
    // false and absent triangle colours as 0 0 0.
    void save() const;

    // The template's indicators in the stored order: each "Indicator_" + i for i = 1 .. "IndicatorCount",
    // empty entries skipped, read as a name followed by its text form, with the catalogue's hint and names.
    std::vector<IndicatorInfoWithNames> loadIndicators() const;
    // Replaces the stored list: the old entries and the count are removed first.
    void saveIndicators(const std::vector<IndicatorInfoWithNames>& indicators) const;
    // Removes "Indicator_" + 1 .. the stored "IndicatorCount", then "IndicatorCount".
    void clearIndicators() const;

    // Takes the preset's fifteen colours and five flags; the tick line colour, the show flags and the
    // triangle colours stay.
    void applyPreset(const ThemePreset& preset);

    const std::string& name() const { return m_name; }
    void setName(const std::string& name) { m_name = name; }

    bool showOrderFlag(int state, int fill) const;
    void setShowOrderFlag(int state, int fill, bool show);
    // An invalid QColor when the key has no colour.
    QColor triangleColor(int key) const;
    void setTriangleColor(int key, const QColor& color);
    const std::map<int, bool>& showOrderFlags() const { return m_showOrderFlags; }
    const std::map<int, RgbColor>& triangleColors() const { return m_triangleColors; }

    const QColor& tickDataLineColor() const { return m_tickDataLineColor; }
    void setTickDataLineColor(const QColor& color) { m_tickDataLineColor = color; }
    const QColor& bullishAxisColor() const { return m_bullishAxisColor; }
    void setBullishAxisColor(const QColor& color) { m_bullishAxisColor = color; }
    const QColor& bullishColor() const { return m_bullishColor; }
    void setBullishColor(const QColor& color) { m_bullishColor = color; }
    const QColor& bearishAxisColor() const { return m_bearishAxisColor; }
    void setBearishAxisColor(const QColor& color) { m_bearishAxisColor = color; }
    const QColor& bearishColor() const { return m_bearishColor; }
    void setBearishColor(const QColor& color) { m_bearishColor = color; }
    bool bullishFilled() const { return m_bullishFilled; }
    void setBullishFilled(bool value) { m_bullishFilled = value; }
    bool bearishFilled() const { return m_bearishFilled; }
    void setBearishFilled(bool value) { m_bearishFilled = value; }
    bool showGridLine() const { return m_showGridLine; }
    void setShowGridLine(bool value) { m_showGridLine = value; }
    const QColor& gridLineColor() const { return m_gridLineColor; }
    void setGridLineColor(const QColor& color) { m_gridLineColor = color; }
    bool showCrossLine() const { return m_showCrossLine; }
    void setShowCrossLine(bool value) { m_showCrossLine = value; }
    const QColor& crossLineColor() const { return m_crossLineColor; }
    void setCrossLineColor(const QColor& color) { m_crossLineColor = color; }
    bool showOrderLine() const { return m_showOrderLine; }
    void setShowOrderLine(bool value) { m_showOrderLine = value; }
    const QColor& borderColor() const { return m_borderColor; }
    void setBorderColor(const QColor& color) { m_borderColor = color; }
    const QColor& axisXLabelColor() const { return m_axisXLabelColor; }
    void setAxisXLabelColor(const QColor& color) { m_axisXLabelColor = color; }
    const QColor& axisYLabelColor() const { return m_axisYLabelColor; }
    void setAxisYLabelColor(const QColor& color) { m_axisYLabelColor = color; }
    const QColor& backgroundColor() const { return m_backgroundColor; }
    void setBackgroundColor(const QColor& color) { m_backgroundColor = color; }
    const QColor& chartInfoColor() const { return m_chartInfoColor; }
    void setChartInfoColor(const QColor& color) { m_chartInfoColor = color; }
    const QColor& drawLineColor() const { return m_drawLineColor; }
    void setDrawLineColor(const QColor& color) { m_drawLineColor = color; }
    const QColor& orderTextColor() const { return m_orderTextColor; }
    void setOrderTextColor(const QColor& color) { m_orderTextColor = color; }
    const QColor& buyOrderLineColor() const { return m_buyOrderLineColor; }
    void setBuyOrderLineColor(const QColor& color) { m_buyOrderLineColor = color; }
    const QColor& sellOrderLineColor() const { return m_sellOrderLineColor; }
    void setSellOrderLineColor(const QColor& color) { m_sellOrderLineColor = color; }

private:
    QString group() const { return QString::fromStdString(m_name); }

    QColor m_tickDataLineColor;
    QColor m_bullishAxisColor;
    QColor m_bullishColor;
    QColor m_bearishAxisColor;
    QColor m_bearishColor;
    bool m_bullishFilled = false;
    bool m_bearishFilled = false;
    bool m_showGridLine = false;
    QColor m_gridLineColor;
    bool m_showCrossLine = false;
    QColor m_crossLineColor;
    bool m_showOrderLine = false;
    QColor m_borderColor;
    QColor m_axisXLabelColor;
    QColor m_axisYLabelColor;
    QColor m_backgroundColor;
    QColor m_chartInfoColor;
    QColor m_drawLineColor;
    QColor m_orderTextColor;
    QColor m_buyOrderLineColor;
    QColor m_sellOrderLineColor;
    std::map<int, bool> m_showOrderFlags;
    std::map<int, RgbColor> m_triangleColors;
    std::string m_name;

    // The 21 colour and flag keys in the order they are read and written; each names a colour or a flag.
    struct Key {
        const char* name;
        QColor ChartTemplate::*color;
        bool ChartTemplate::*flag;
    };
    static const Key kKeys[21];
};
