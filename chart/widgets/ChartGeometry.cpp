/*
 * Turns widget size, zoom and data range into bar and value positions, and moves the view over the
 * series. A pane's layout fixes spacing, page size and shown bars; its row count feeds a scale,
 * and layout and scale together give the mapping between pixels and chart values. The view keeps
 * only zoom, offset and extra room, and its callers pass in the series and page size on each call.
 */
#include "chart/widgets/ChartGeometry.h"

#include "app/core/NumberHelpers.h"

#include <algorithm>
#include <cmath>

using namespace chartgeo;

int barSpacingOf(int zoom) {
    return std::max(1, kRowHeight / std::max(zoom, 1));
}

int bodyWidthOf(int zoom) {
    int width = 8 / std::max(zoom, 1);
    // At zoom 6 the width is 1 and the spacing 3, so this branch gives 0 and the final max lifts
    // it back to 1.
    if (width + 2 >= barSpacingOf(zoom)) {
        width = barSpacingOf(zoom) - 3;
    }
    return std::max(width, 1);
}

int gridStepOf(int zoom) {
    return std::max(zoom, 1) * 8;
}

double ValueMapping::xOf(double bar) const {
    return plotLeft + (bar - offset) * spacing;
}

double ValueMapping::yOf(double value) const {
    return plotBottom - (value - rangeLow) / valuePerRow * kRowHeight;
}

double ValueMapping::barAt(double x) const {
    return (x - plotLeft) / spacing + offset;
}

double ValueMapping::valueAt(double y) const {
    return (plotBottom - y) / kRowHeight * valuePerRow + rangeLow;
}

int ValueMapping::barIndexAt(int x) const {
    // Adding half a spacing centres each column on its bar: with plot left 5, spacing 10 and
    // offset 100, pixel 9 gives bar 100 and pixel 14 gives 101.
    return (x + spacing / 2 - static_cast<int>(plotLeft)) / spacing + offset;
}

namespace {

bool usable(double minimum, double maximum) {
    return std::isfinite(minimum) && std::isfinite(maximum) && minimum <= maximum;
}

} // namespace

std::optional<ValueScale> priceScale(double minimum, double maximum, int rows) {
    if (!usable(minimum, maximum)) {
        return std::nullopt;
    }
    rows = std::max(rows, 1);
    double low = minimum;
    double high = maximum;
    if (std::fabs(high - low) < 1e-6) {
        if (low >= 0) {
            low = 0;
        } else if (high <= 0) {
            high = 0;
        }
    }
    if (!(high - low > 0)) {
        high = low + 1; // an all-zero series
    }
    // The step is taken before padding, so the final rows are slightly taller in value: 10 .. 20
    // over 10 rows becomes 9 .. 21, or 1.2 per row.
    const double step = (high - low) / rows;
    low -= step;
    high += step;
    return ValueScale{low, (high - low) / rows};
}

std::optional<ValueScale> indicatorScale(double minimum, double maximum, int rows, bool volume) {
    if (!usable(minimum, maximum)) {
        return std::nullopt;
    }
    rows = std::max(rows, 1);
    double low = minimum;
    double high = maximum;
    // The threshold grows with the value, so rounding noise on large numbers counts as flat. A
    // flat 50 becomes 49.5 .. 50.5.
    if (!(high - low > 1e-12 * std::max(1.0, std::fabs(high)))) {
        const double widen = std::fabs(high) > 1e-12 ? std::fabs(high) * 0.01 : 1.0;
        low -= widen;
        high += widen;
    }
    const double step = (high - low) / rows;
    // The step still comes from the data range, not from zero: volumes 100 .. 200 over 10 rows
    // give 0 .. 205.
    low = volume ? 0.0 : low - step / 2;
    high += step / 2;
    if (!(high - low > 0)) {
        high = low + 1; // a volume pane whose values all lie below zero
    }
    return ValueScale{low, (high - low) / rows};
}

ValueMapping PricePaneLayout::mapping(const ValueScale& scale) const {
    ValueMapping m;
    m.plotLeft = plotLeft();
    m.plotBottom = plotBottom();
    m.offset = offset;
    m.spacing = spacing;
    m.rangeLow = scale.low;
    // yOf divides by this value, so a zero, negative or non-finite span must not get through.
    m.valuePerRow = scale.perRow > 0 && std::isfinite(scale.perRow) ? scale.perRow : 1.0;
    return m;
}

int pricePlotWidth(int widgetWidth, bool compact) {
    const int margins = compact ? 2 * kPlotOrigin : kValueAxisWidth + 2 * kPlotOrigin;
    return std::max(widgetWidth - margins, 0);
}

PricePaneLayout layOutPricePane(const QSize& size, int zoom, int offset, int seriesSize, bool compact) {
    PricePaneLayout layout;
    layout.compact = compact;
    // Clamped first, because spacing, body width and grid step all derive from the stored zoom.
    layout.zoom = std::clamp(zoom, kMinZoom, kMaxZoom);
    layout.spacing = barSpacingOf(layout.zoom);
    layout.bodyWidth = bodyWidthOf(layout.zoom);
    layout.gridStep = gridStepOf(layout.zoom);
    const int bottomMargins = compact ? 2 * kPlotOrigin : kTimeAxisHeight + 2 * kPlotOrigin;
    layout.plot = QRect(kPlotOrigin, kPlotOrigin, pricePlotWidth(size.width(), compact),
                        std::max(size.height() - bottomMargins, 0));
    layout.pageWidth = layout.plot.width() / layout.spacing;
    layout.pageHeight = layout.plot.height() / kRowHeight;
    layout.offset = offset;
    // This is the distance from the first to the last shown bar: with 100 bars, offset 80 and room
    // for 50 it is 19, so lastShown() is index 99.
    layout.shownCount = seriesSize > 0 ? std::max(0, std::min(seriesSize - offset - 1, layout.pageWidth)) : 0;
    return layout;
}

void ChartView::moveToLastBar(int size, int pageWidth) {
    offset = (size > pageWidth ? size - pageWidth : 0) + extraOffset;
}

bool ChartView::scroll(int n, int size, int pageWidth) {
    // Zero or negative n moves towards newer bars and must leave the offset below size; positive n
    // must not take it below 0.
    const bool allowed = n < 1 ? offset - n < size : offset >= 0 && offset - n >= 0;
    if (!allowed) {
        return false;
    }
    offset -= n;
    // Recomputes the extra room so that moveToLastBar would reproduce this offset: 200 bars, a
    // page of 50 and offset 160 leave 10. A series shorter than the page has base offset 0, so the
    // whole offset is extra room.
    if (offset + pageWidth < size) {
        extraOffset = 0;
    } else if (size >= pageWidth) {
        extraOffset = offset + pageWidth - size;
    } else {
        extraOffset = offset;
    }
    return true;
}

bool ChartView::zoomBy(int n, int size, int shownCount, int plotWidth) {
    const int level = zoom - n;
    if (level < kMinZoom || level > kMaxZoom) {
        return false;
    }
    const int fit = std::max(plotWidth, 0) / barSpacingOf(level);
    if (fit >= size) {
        offset = 0;
    } else {
        // Needs the old offset to count the bars hidden on the right. With 200 bars, offset 100
        // and 50 shown, 50 are hidden; if 25 now fit, the offset becomes 125.
        offset = std::max(0, size - (fit + std::max(0, size - offset - shownCount)));
    }
    zoom = level;
    extraOffset = 0;
    return true;
}

void ChartView::barsAppended(int count, int size, int pageWidth) {
    if (extraOffset < 1) {
        moveToLastBar(size, pageWidth);
    } else {
        // The offset stays put while new bars use up the room: 10 free places and 3 new bars leave
        // 7.
        extraOffset = std::max(0, extraOffset - count);
    }
}

double truncateToTick(double price, double tick, int decimals) {
    const auto places = static_cast<signed char>(std::clamp(decimals, 0, 12));
    if (!(tick > 0) || !std::isfinite(tick) || !std::isfinite(price)) {
        return std::isfinite(price) ? roundToDecimals(places, price) : price;
    }
    double grid = roundToDecimals(places, tick);
    if (!(grid > 0)) {
        grid = tick; // a tick finer than the decimals show
    }
    // One millionth of a tick absorbs the binary error of the quotient: 100.4 / 0.2 may come out as
    // 501.99999999999994, which must count as 502 ticks.
    constexpr double kEpsilon = 1e-6;
    const double ticks = price / grid;
    // The epsilon follows the sign because trunc cuts towards zero; a negative quotient just short
    // of a whole tick has to be pushed further down.
    const double whole = std::trunc(ticks + (ticks >= 0 ? kEpsilon : -kEpsilon));
    return roundToDecimals(places, whole * grid);
}

unsigned long long barStartOf(unsigned long long t, unsigned long long period) {
    // Integer division drops the remainder: time 3725 with period 60 gives 3720.
    return period == 0 ? t : t / period * period;
}

double axisLabelValue(double value) {
    // Scaled by 1e6, the limit becomes 1e18, which still fits the 64-bit result of llround.
    if (!std::isfinite(value) || std::fabs(value) > 1e12) {
        return value; // nothing left to round at 6 decimals, and beyond the range of the integer rounding
    }
    const double rounded = static_cast<double>(std::llround(value * 1e6)) / 1e6;
    return rounded == 0 ? 0.0 : rounded; // never "-0"
}

QString axisLabelText(double value) {
    return QString::number(axisLabelValue(value), 'g', 6);
}
