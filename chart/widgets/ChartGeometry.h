#pragma once
// The geometry of the chart panes as small value types, computed from the widget size, the zoom level, the
// view and the data, and testable without a window. ValueMapping is the one place where a bar position and
// a price (or an indicator value) become a pixel and back; the price pane, the indicator panes, the hit
// tests and the mouse handlers all go through it.
//
// Every division by a range, a row count or a bar spacing is guarded: a pane too small for one row, a flat
// or all-zero series and a flat indicator range give a usable scale, never an infinite or NaN pixel.

#include "app/core/ChartTypes.h"

#include <QPointF>
#include <QRect>
#include <QSize>
#include <QString>

#include <optional>

namespace chartgeo {

inline constexpr int kPlotOrigin = 5;      // the plot starts 5 pixels from the pane's left and top
inline constexpr int kRowHeight = 20;      // one row of the value scale
inline constexpr int kValueAxisWidth = 45; // the price or value axis right of the plot
inline constexpr int kTimeAxisHeight = 15; // the time axis below the price pane's plot
inline constexpr int kHitDistance = 6;     // chart objects are hit within this many pixels
inline constexpr int kMinZoom = 1;
inline constexpr int kMaxZoom = 12;
inline constexpr int kDefaultZoom = 2;
inline constexpr int kCompactZoom = 10;

} // namespace chartgeo

// Pixels between two bars: 20 / zoom level, at least 1.
int barSpacingOf(int zoom);
// Width of a candle body: 8 / zoom level, narrowed to spacing - 3 when it would leave less than two pixels
// between bodies; at least 1.
int bodyWidthOf(int zoom);
// Bars between two vertical grid lines (and time-axis labels).
int gridStepOf(int zoom);

// The one value-to-pixel mapping of a pane: x from a bar position, y from a value, and back.
struct ValueMapping {
    double plotLeft = 0.0;    // pixel of bar `offset`
    double plotBottom = 0.0;  // pixel of value `rangeLow`
    int offset = 0;           // the left-most shown bar
    int spacing = 1;          // pixels per bar, at least 1
    double rangeLow = 0.0;    // the value at the plot's bottom edge
    double valuePerRow = 1.0; // value span of one 20-pixel row, always positive and finite

    double xOf(double bar) const;
    double yOf(double value) const;
    QPointF pixelOf(double bar, double value) const { return {xOf(bar), yOf(value)}; }
    QPointF pixelOf(const ChartPoint& point) const { return pixelOf(point.x, point.y); }
    double barAt(double x) const;
    double valueAt(double y) const;
    ChartPoint chartAt(const QPointF& pixel) const { return {barAt(pixel.x()), valueAt(pixel.y())}; }
    // The bar whose column holds pixel x: (x + spacing / 2 - plot left) / spacing + offset, in integers
    // (a pixel a little left of the plot still belongs to the bar at the offset).
    int barIndexAt(int x) const;
};

// The padded value scale of a pane: the value at the bottom edge and the value span of one row.
struct ValueScale {
    double low = 0.0;
    double perRow = 1.0;
};

// The price pane's scale over the lowest low and highest high of the shown bars: a flat range is stretched
// to zero (0 .. price for positive prices, price .. 0 for negative ones; 0 .. 1 for an all-zero series),
// then one row of padding is added below and above. rows below 1 count as 1. Empty for values that are not
// finite or a minimum above the maximum.
std::optional<ValueScale> priceScale(double minimum, double maximum, int rows);
// An indicator pane's scale: half a row of padding below and above, or from 0 for a volume indicator. A
// flat range is widened by 1% of its value (by 1 around 0) first. Empty as for priceScale.
std::optional<ValueScale> indicatorScale(double minimum, double maximum, int rows, bool volume);

// The layout of a price pane for its size, zoom level, offset and series size.
struct PricePaneLayout {
    QRect plot;         // the area of bars, inside the axes; never of negative size
    int pageWidth = 0;  // bars that fit the plot
    int pageHeight = 0; // 20-pixel rows that fit the plot
    int zoom = chartgeo::kDefaultZoom;
    int spacing = 1;
    int bodyWidth = 1;
    int gridStep = 1;
    int offset = 0;
    int shownCount = 0; // the shown bars are offset .. offset + shownCount (0 for an empty series)
    bool compact = false;

    int plotLeft() const { return plot.left(); }
    int plotTop() const { return plot.top(); }
    // The edges one past the plot, where the axes begin.
    int plotRight() const { return plot.left() + plot.width(); }
    int plotBottom() const { return plot.top() + plot.height(); }
    int lastShown() const { return offset + shownCount; }
    // The mapping of this layout with a scale.
    ValueMapping mapping(const ValueScale& scale) const;
};

// The plot's width for a widget width: width - 45 - 10, compact width - 10; never negative.
int pricePlotWidth(int widgetWidth, bool compact);
PricePaneLayout layOutPricePane(const QSize& size, int zoom, int offset, int seriesSize, bool compact);

// The view of a price pane over its series: zoom level, the left-most shown bar and the empty room on the
// right, and how scrolling, zooming and new bars move it.
struct ChartView {
    int zoom = chartgeo::kDefaultZoom;
    int offset = 0;
    int extraOffset = 0;

    // The offset that puts the last bar at the right edge, plus the extra offset.
    void moveToLastBar(int size, int pageWidth);
    // Scrolls by n bars (positive: older bars come into view); a move past either end is refused whole.
    bool scroll(int n, int size, int pageWidth);
    // Changes the zoom level by -n, keeping the bars hidden on the right hidden (the right end stays);
    // refused outside 1..12. plotWidth is the plot's width in pixels, shownCount the current shown count.
    bool zoomBy(int n, int size, int shownCount, int plotWidth);
    // count bars were appended: the room on the right is filled first, then the view follows.
    void barsAppended(int count, int size, int pageWidth);
    // The last bar lies in the view: it is among the shown bars offset .. offset + min(size - offset - 1,
    // pageWidth), so also where moveToLastBar puts the view (offset = size - pageWidth).
    bool lastBarInView(int size, int pageWidth) const { return size - offset - 1 <= pageWidth; }
};

// A price truncated towards zero to a whole number of ticks, with an epsilon so that a price that lies on
// the tick stays (100.4 with tick 0.2 stays 100.4; 100.37 gives 100.2; -0.3 gives -0.2), then rounded to
// the decimals. The tick is taken at the decimals first (a float tick of 0.2 counts as 0.2). A tick that is
// not a positive finite number leaves the price, rounded to the decimals.
double truncateToTick(double price, double tick, int decimals);

// The value of an axis label: rounded to 6 decimals, halves away from zero, so -1.0000008 reads -1.000001
// as 1.0000008 reads 1.000001.
double axisLabelValue(double value);
// The label's text: axisLabelValue in 6 significant digits.
QString axisLabelText(double value);

// The start of the bar that holds time t for a bar length in seconds; t itself for a length of 0 (the
// month and year bars have no fixed length).
unsigned long long barStartOf(unsigned long long t, unsigned long long period);
