// The price pane's paint: the steps in their order, each one function that draws and changes nothing.
// Steps 8 (drawings) and 10 (working-order lines) live beside the code of their objects.

#include "app/core/DrawingHelpers.h"
#include "app/core/Logger.h"
#include "app/core/NumberHelpers.h"
#include "app/widgets/WindowHelpers.h"
#include "chart/model/ChartSeries.h"
#include "chart/model/ChartTemplate.h"
#include "chart/widgets/ChartPainting.h"
#include "chart/widgets/QCandleStick.h"
#include "client/tradeclient/TradeClient.h"
#include "shell/ShellClient.h"

#include <QLinearGradient>
#include <QPolygonF>
#include <QStylePainter>

#include <algorithm>
#include <cmath>

using namespace chartgeo;

namespace {

// Draws the finite runs of a line through the points (a NaN value breaks the line).
void drawRuns(QPainter& painter, const std::vector<QPointF>& points) {
    // Each pass skips non-finite points, then extends end over the finite ones. For points bad,
    // good, good, bad, good it draws points 1 to 2 as one line and leaves out point 4, as a single
    // point has no segment. Both inner loops check the size first, so trailing bad points end with
    // an empty run.
    std::size_t begin = 0;
    while (begin < points.size()) {
        while (begin < points.size() && !std::isfinite(points[begin].y())) {
            ++begin;
        }
        std::size_t end = begin;
        while (end < points.size() && std::isfinite(points[end].y())) {
            ++end;
        }
        if (end - begin >= 2) {
            painter.drawPolyline(points.data() + begin, static_cast<int>(end - begin));
        }
        begin = end;
    }
}

} // namespace

// Passes one PaintFrame through the steps, each relying on what earlier ones put in it. The order
// also decides what covers what: bars, overlays and drawings come before the margins are filled,
// which hides whatever ran past the plot, while order lines, last price and cross line come after
// and may draw into the margins.
void QCandleStick::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    PaintFrame frame;
    frame.layout = layOut(); // 1
    frame.series = series();
    paintBackground(painter, frame);                                  // 2
    const std::optional<ValueScale> scale = priceRange(frame.layout); // 3
    // Without a scale there is no mapping from values to pixels, so the pane shows its background
    // alone. The later steps can therefore dereference frame.series, since priceRange returns a
    // scale only for a series that is present and not empty.
    if (!scale) {
        return;
    }
    frame.map = frame.layout.mapping(*scale);
    // Needs the mapping set just above to find the legend's bar, and must run before the drawing
    // steps, which read the bars, quote, cached images and overlay results it prepares.
    preparePaint(frame);
    paintGrid(painter, frame);     // 4
    paintBars(painter, frame);     // 5
    paintOverlays(painter, frame); // 6
    if (!m_compact) {
        paintLegend(painter, frame); // 7
    }
    paintDrawings(painter, frame);      // 8
    paintFrameAndAxes(painter, frame);  // 9
    paintWorkingOrders(painter, frame); // 10
    paintLastPrice(painter, frame);     // 11
    if (m_crossLine) {
        paintCrossLine(painter, frame); // 12
    }
}

PricePaneLayout QCandleStick::layOut() const {
    return paneLayout();
}

void QCandleStick::paintBackground(QPainter& painter, const PaintFrame&) const {
    const QColor& background = m_template->backgroundColor();
    // A background with alpha 255 hides whatever lies below it, so the palette fill is needed only
    // for the other cases.
    if (!background.isValid() || background.alpha() != 255) {
        // Not opaque: over the palette's window colour, as the automatic fill would have left it.
        painter.fillRect(rect(), palette().window());
    }
    painter.fillRect(rect(), background);
}

std::optional<ValueScale> QCandleStick::priceRange(const PricePaneLayout& layout) const {
    const DataAdaptor* s = series();
    if (!s || s->size() == 0) {
        return std::nullopt;
    }
    double low = 0;
    double high = 0;
    double minVolume = 0;
    double maxVolume = 0;
    // getRange reports prices and volumes in one call; only the lowest and highest price of the
    // shown bars go into the scale. A range it cannot give ends the paint after the background,
    // just as an empty series does.
    if (!s->getRange(layout.offset, layout.lastShown(), &low, &high, &minVolume, &maxVolume)) {
        return std::nullopt;
    }
    return priceScale(low, high, layout.pageHeight);
}

// Does the work that changes members, so that the drawing steps can be const. It looks up the
// instrument's definition and quote, chooses the legend's bar, loads images and calculates the
// overlays for the shown bars. A failed lookup leaves a null pointer in the frame and does not
// stop the paint.
void QCandleStick::preparePaint(PaintFrame& frame) {
    const PricePaneLayout& layout = frame.layout;
    frame.bars = barSeries();
    if (frame.bars) {
        m_loggedNotBars = false;
        const int id = frame.bars->instrumentID();
        TradeClient& client = shellTradeClient();
        frame.definition = client.security(static_cast<unsigned>(id));
        if (!frame.definition) {
            // Paints repeat often, so the member remembers which instrument was already reported
            // and keeps the log from filling with the same line. It goes back to -1 once the
            // lookup succeeds, so a later failure for the same instrument is logged again.
            if (firstReportFor(id, &m_loggedNoDefinition)) {
                writeLog(LM_ERROR, "CandleStick - can't find definition for security %d.", id);
            }
        } else {
            m_loggedNoDefinition = -1;
            frame.quote = client.marketData(static_cast<unsigned>(id));
            if (!frame.quote) {
                if (firstReportFor(id, &m_loggedNoQuote)) {
                    writeLog(LM_ERROR, "CandleStick - Can't find market data for security %d", id);
                }
            } else {
                m_loggedNoQuote = -1;
            }
        }
    } else if (frame.series && frame.series->adaptorType() != DataAdaptor::kDemoSeries && !m_loggedNotBars) {
        m_loggedNotBars = true;
        writeLog(LM_ERROR, "CandleStick - invalid bar data adapter");
    }

    // Without a cursor the legend describes the leftmost shown bar. A bar below 0 or past the last
    // shown one becomes -1, which the legend prints as N/A: with bars shown up to 199, a cursor
    // over bar 205 gives -1.
    frame.legendBar = m_hasCursor ? frame.map.barIndexAt(m_cursor.x()) : layout.offset;
    if (frame.legendBar < 0 || frame.legendBar > layout.lastShown()) {
        frame.legendBar = -1;
    }

    auto cacheImage = [this](const QString& path) {
        // The lookup comes first so that a file is read once and not at each paint. A file that
        // fails to load is stored as a null image, so it is not tried again either.
        if (!path.isEmpty() && m_imageCache.find(path) == m_imageCache.end()) {
            m_imageCache.emplace(path, QImage(path));
        }
    };
    for (const auto& d : m_drawings.images) {
        cacheImage(d->imagePath);
    }
    if (m_placingImage) {
        cacheImage(m_placingImage->imagePath);
    }

    for (const auto& overlay : m_overlays) {
        // Cleared before the compact test, so an overlay skipped in a compact pane does not keep a
        // true flag from an earlier paint. The drawing, the legend and the tool tip all rely on
        // this flag before they use the values.
        overlay->computed = false;
        if (m_compact && overlay->name != "MALASTTRADEDVOLUME") {
            continue;
        }
        // Calculates for the shown bars only, so the results must be renewed when the pane scrolls
        // or its page changes. They stay in the overlay after the paint, where overlayToolTip
        // reads them.
        overlay->computed = overlay->calculator->calculate(overlay->name.c_str(), frame.series, layout.offset,
                                                           layout.lastShown(), overlay->series,
                                                           &overlay->info.info.optInputValues);
    }
}

void QCandleStick::paintGrid(QPainter& painter, const PaintFrame& frame) const {
    const PricePaneLayout& l = frame.layout;
    paintGridLines(painter, m_template->gridLineColor(), l.plot, l.spacing, l.gridStep, l.pageWidth, 4,
                   l.pageHeight);
}

void QCandleStick::paintBars(QPainter& painter, const PaintFrame& frame) const {
    const PricePaneLayout& l = frame.layout;
    const DataAdaptor& s = *frame.series;
    const int last = l.lastShown();
    if (s.isTickMode()) {
        const double* price = s.values(SeriesField::TickPrice);
        if (!price) {
            return;
        }
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setPen(m_template->tickDataLineColor());
        // Stops before last because each segment joins tick i to tick i + 1. Ticks 0 to 3 give
        // three segments, and a single tick gives none.
        for (int i = l.offset; i < last; ++i) {
            painter.drawLine(frame.map.pixelOf(i, price[i]), frame.map.pixelOf(i + 1, price[i + 1]));
        }
        painter.setRenderHint(QPainter::Antialiasing, false);
        return;
    }
    // Bars of one direction share their pens: they are gathered and drawn in a few calls.
    struct Direction {
        // The candle style fills wicks, fills and bodies; styles 1 and 2 put their segments in
        // lines. Unused lists stay empty and are skipped when drawing.
        std::vector<QLineF> wicks;
        std::vector<QRectF> fills;
        std::vector<QRectF> bodies;
        std::vector<QLineF> lines;
    };
    Direction rising;
    Direction falling;
    const double* open = s.values(SeriesField::Open);
    const double* close = s.values(SeriesField::Close);
    const double* high = s.values(SeriesField::High);
    const double* low = s.values(SeriesField::Low);
    const ValueMapping& map = frame.map;
    const int body = l.bodyWidth;
    // Integer division decides how a body sits on its bar: width 6 runs from x - 3 to x + 3, while
    // width 7 runs from x - 3 to x + 4.
    const int half = body / 2;
    for (int i = l.offset; i <= last; ++i) {
        // Style 2 joins the closes. A segment takes its direction from the next close, and an
        // equal close counts as falling: closes 10, 12, 12 give one rising and one falling
        // segment. The last bar has no next close on the page, so it starts no segment.
        if (m_chartStyle == 2) {
            if (i < last) {
                Direction& d = close[i + 1] > close[i] ? rising : falling;
                d.lines.emplace_back(map.pixelOf(i, close[i]), map.pixelOf(i + 1, close[i + 1]));
            }
            continue;
        }
        // A flat bar counts as falling.
        const bool up = close[i] > open[i];
        Direction& d = up ? rising : falling;
        const double x = map.xOf(i);
        // Style 1 draws a line from low to high, with the open as a tick to the left and the close
        // as a tick to the right.
        if (m_chartStyle == 1) {
            d.lines.emplace_back(x, map.yOf(low[i]), x, map.yOf(high[i]));
            d.lines.emplace_back(x - half, map.yOf(open[i]), x, map.yOf(open[i]));
            d.lines.emplace_back(x, map.yOf(close[i]), x + half, map.yOf(close[i]));
            continue;
        }
        // Pixel rows grow downwards, so the larger of the two prices gives the upper edge. A bar
        // opening at 10 and closing at 8 has its top at 10, which keeps the body's height from
        // being negative.
        const double top = map.yOf(std::max(open[i], close[i]));
        const double bottom = map.yOf(std::min(open[i], close[i]));
        // The wicks run from the body's edges outwards, not through it, so a body that is not
        // filled stays hollow.
        d.wicks.emplace_back(x, top, x, map.yOf(high[i]));
        d.wicks.emplace_back(x, bottom, x, map.yOf(low[i]));
        if (up ? m_template->bullishFilled() : m_template->bearishFilled()) {
            // The fill's height is cut to whole pixels, 12.7 becoming 12, while the outline added
            // below keeps the exact height.
            d.fills.emplace_back(x - half, top, body, static_cast<int>(bottom - top));
        }
        d.bodies.emplace_back(x - half, top, body, bottom - top);
    }
    // With no brush drawRects draws outlines only, so a body is filled just where an entry in
    // fills asks for it.
    painter.setBrush(Qt::NoBrush);
    // Falling bars are drawn second and so lie on top where neighbours overlap. Within a direction
    // the outlines follow the fills, which would otherwise cover their edges.
    for (const bool up : {true, false}) {
        const Direction& d = up ? rising : falling;
        const QColor& bodyColor = up ? m_template->bullishColor() : m_template->bearishColor();
        if (!d.lines.empty()) {
            painter.setPen(bodyColor);
            painter.drawLines(d.lines.data(), static_cast<int>(d.lines.size()));
        }
        if (!d.wicks.empty()) {
            painter.setPen(up ? m_template->bullishAxisColor() : m_template->bearishAxisColor());
            painter.drawLines(d.wicks.data(), static_cast<int>(d.wicks.size()));
        }
        for (const QRectF& fill : d.fills) {
            painter.fillRect(fill, bodyColor);
        }
        if (!d.bodies.empty()) {
            painter.setPen(bodyColor);
            painter.drawRects(d.bodies.data(), static_cast<int>(d.bodies.size()));
        }
    }
}

void QCandleStick::paintOverlays(QPainter& painter, const PaintFrame& frame) const {
    for (const auto& overlay : m_overlays) {
        // The series of an overlay that was not calculated may still hold values for an earlier
        // page, so it must not be drawn.
        if (!overlay->computed) {
            continue;
        }
        if (overlay->name == "BBANDS") {
            paintBands(painter, frame, *overlay);
        } else {
            paintOverlay(painter, frame, *overlay);
        }
    }
}

void QCandleStick::paintBands(QPainter& painter, const PaintFrame& frame,
                              const IndicatorInstance& overlay) const {
    // Upper, middle and lower band; an answer with fewer outputs draws nothing.
    const IndicatorSeriesList& list = overlay.series;
    if (list.size() < 3) {
        return;
    }
    // All three outputs are read from the upper band's first bar, so they need to start at the
    // same bar. The count is the smallest of the three: 80, 80 and 79 values give 79, which keeps
    // each index within its list.
    const int b = list[0].begIdx;
    const int n = std::min({list[0].nbElement, list[1].nbElement, list[2].nbElement});
    const OutputPen upperPen = outputPenOf(overlay.info, list[0], 0);
    const OutputPen middlePen = outputPenOf(overlay.info, list[1], 1);
    const OutputPen lowerPen = outputPenOf(overlay.info, list[2], 2);
    QColor upperColor = upperPen.color;
    QColor lowerColor = lowerPen.color;
    // An alpha of 50 out of 255 is about one fifth opaque, so the bars drawn before the band stay
    // visible through it.
    upperColor.setAlpha(50);
    lowerColor.setAlpha(50);
    const ValueMapping& map = frame.map;
    // One gradient for every quadrilateral: only its ends move from one to the next.
    QLinearGradient gradient;
    gradient.setColorAt(0, upperColor);
    gradient.setColorAt(1, lowerColor);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(Qt::NoPen);
    // The middle line goes over the band once the band is filled, as one line per run of values.
    std::vector<QPointF> middle;
    // A negative count would turn into a huge size in the cast, so it is raised to 0 first.
    middle.reserve(static_cast<std::size_t>(std::max(n, 0)));
    for (int i = 1; i < n; ++i) {
        const double u0 = outputValue(list[0], i - 1);
        const double u1 = outputValue(list[0], i);
        const double l0 = outputValue(list[2], i - 1);
        const double l1 = outputValue(list[2], i);
        // One NaN or infinite value makes the whole sum non-finite, so a single test covers the
        // four corners. The quadrilateral is then left out, which leaves a gap in the band.
        if (!std::isfinite(u0 + u1 + l0 + l1)) {
            continue;
        }
        // The corners go round the shape: upper left, upper right, lower right, lower left.
        // Swapping the last two would make the sides cross. The gradient runs down the left side,
        // from the upper band's colour to the lower one's.
        const QPointF f = map.pixelOf(b + i - 1, u0);
        const QPointF l = map.pixelOf(b + i, u1);
        const QPointF w = map.pixelOf(b + i, l1);
        const QPointF t = map.pixelOf(b + i - 1, l0);
        gradient.setStart(f);
        gradient.setFinalStop(t);
        painter.setBrush(gradient);
        const QPointF quad[4] = {f, l, w, t};
        painter.drawPolygon(quad, 4, Qt::OddEvenFill);
    }
    painter.setBrush(Qt::NoBrush);
    for (int i = 0; i < n; ++i) {
        const double m = outputValue(list[1], i);
        // A missing value still takes its place, with NaN as y, so that drawRuns breaks the line
        // there instead of joining the neighbours across the gap.
        middle.push_back(std::isfinite(m) ? map.pixelOf(b + i, m) : QPointF(map.xOf(b + i), NAN));
    }
    painter.setPen(QPen(middlePen.color, middlePen.width, penStyleOfOutputFlag(middlePen.flag)));
    drawRuns(painter, middle);
    painter.setRenderHint(QPainter::Antialiasing, false);
}

// Draws each output by its own flag: as a line if the flag gives a pen style, otherwise as one
// mark per value if the flag contains 8, and otherwise not at all. Outputs may start at different
// bars, so each uses its own begIdx.
void QCandleStick::paintOverlay(QPainter& painter, const PaintFrame& frame,
                                const IndicatorInstance& overlay) const {
    const ValueMapping& map = frame.map;
    for (std::size_t j = 0; j < overlay.series.size(); ++j) {
        const IndicatorSeries& output = overlay.series[j];
        const int b = output.begIdx;
        const int n = output.nbElement;
        if (n <= 0 || !output.values) {
            continue;
        }
        const OutputPen pen = outputPenOf(overlay.info, output, j);
        const Qt::PenStyle style = penStyleOfOutputFlag(pen.flag);
        painter.setRenderHint(QPainter::Antialiasing, true);
        if (style != Qt::NoPen) {
            painter.setPen(QPen(pen.color, pen.width, style));
            std::vector<QPointF> points;
            points.reserve(static_cast<std::size_t>(n));
            for (int k = 0; k < n; ++k) {
                const double v = outputValue(output, k);
                points.push_back(std::isfinite(v) ? map.pixelOf(b + k, v) : QPointF(map.xOf(b + k), NAN));
            }
            drawRuns(painter, points);
        } else if (pen.flag & 8) {
            const double h = pen.width / 2.0;
            for (int k = 0; k < n; ++k) {
                const double v = outputValue(output, k);
                if (!std::isfinite(v)) {
                    continue;
                }
                const QPointF p = map.pixelOf(b + k, v);
                // Marks narrower than 3 are drawn as a point with its four neighbours, wider ones
                // as a filled circle centred on the value. Width 2 gives h = 1 and the plus shape;
                // width 3 gives h = 1.5 and the circle. The brush is cleared again so that later
                // shapes are not filled.
                if (h < 1.5) {
                    painter.setPen(pen.color);
                    const QPointF plus[5] = {
                        {p.x() - 1, p.y()}, {p.x() + 1, p.y()}, {p.x(), p.y() + 1}, {p.x(), p.y() - 1}, p};
                    painter.drawPoints(plus, 5);
                } else {
                    painter.setPen(Qt::NoPen);
                    painter.setBrush(pen.color);
                    painter.drawEllipse(QRectF(p.x() - h, p.y() - h, pen.width, pen.width));
                    painter.setBrush(Qt::NoBrush);
                }
            }
        }
        painter.setRenderHint(QPainter::Antialiasing, false);
    }
}

QString QCandleStick::barInfoText(const PaintFrame& frame) const {
    if (frame.legendBar < 0) {
        return QStringLiteral("N/A ");
    }
    const DataAdaptor& s = *frame.series;
    const int i = frame.legendBar;
    auto piece = [&](const char* label, SeriesField field) {
        // Six significant digits are kept, so 1234567 appears as 1.23457e+06. The trailing space
        // separates this piece from the next.
        return QLatin1String(label) + QString::number(s.value(field, i), 'g', 6) + ' ';
    };
    if (s.isTickMode()) {
        return piece("P:", SeriesField::TickPrice) + piece("V:", SeriesField::TickVolume);
    }
    return piece("O:", SeriesField::Open) + piece("H:", SeriesField::High) + piece("L:", SeriesField::Low) +
           piece("C:", SeriesField::Close) + piece("V:", SeriesField::Volume);
}

void QCandleStick::paintLegend(QPainter& painter, const PaintFrame& frame) const {
    const PricePaneLayout& l = frame.layout;
    // The line starts 5 pixels inside the plot and gives up the same width. A plot only 3 pixels
    // wide yields a width of 0 rather than -2.
    LegendLine legend(
        painter, QRect(l.plotLeft() + 5, l.plotTop(), std::max(l.plot.width() - 5, 0), kRowHeight), &m_texts);
    auto piece = [&](const QString& text, const QColor& color) { return legend.add(text, color); };
    // The bar's values come first, and a false from add ends the legend at once, so overlays late
    // in the list are the ones left out.
    if (!piece(barInfoText(frame), m_template->chartInfoColor())) {
        return;
    }
    if (frame.series->adaptorType() == DataAdaptor::kDemoSeries) {
        return;
    }
    for (const LegendPiece& overlayPiece : overlayLegend(frame.legendBar)) {
        if (!piece(overlayPiece.text, overlayPiece.color)) {
            return;
        }
    }
}

// Builds the overlays' part of the legend without drawing: a caption, then one piece per output in
// that output's colour. An overlay that was not calculated contributes its caption alone, in the
// chart's info colour.
std::vector<LegendPiece> QCandleStick::overlayLegend(int legendBar) const {
    std::vector<LegendPiece> pieces;
    for (const auto& overlay : m_overlays) {
        const QColor captionColor = overlay->computed && !overlay->series.empty()
                                        ? outputPenOf(overlay->info, overlay->series[0], 0).color
                                        : m_template->chartInfoColor();
        // The caption names the indicator by its catalogue name and values, as the properties dialog's
        // title and the tool tip do.
        pieces.push_back({overlay->caption() + ' ', captionColor});
        if (!overlay->computed) {
            continue;
        }
        for (std::size_t j = 0; j < overlay->series.size(); ++j) {
            const IndicatorSeries& output = overlay->series[j];
            // Bar 30 in an output starting at bar 25 is element 5. Outputs with no value at that
            // bar print N/A instead of being dropped, so the values keep their order behind the
            // caption.
            const int index = legendBar - output.begIdx;
            const bool has = legendBar >= 0 && output.nbElement > 0 && index >= 0 && index < output.nbElement;
            const QString text = has ? outputValueText(output, index) + ' ' : QStringLiteral("N/A ");
            pieces.push_back({text, outputPenOf(overlay->info, output, j).color});
        }
    }
    return pieces;
}

void QCandleStick::paintFrameAndAxes(QPainter& painter, const PaintFrame& frame) const {
    const PricePaneLayout& l = frame.layout;
    // Must come before the axis labels, which lie in the margins it fills.
    fillMargins(painter, rect(), l.plot, m_template->backgroundColor());
    if (!m_compact) {
        const DataAdaptor& s = *frame.series;
        painter.setPen(m_template->axisXLabelColor());
        // Labels one bar in each gridStep: with offset 100 and step 10 these are bars 100, 110,
        // 120 and so on, until the series or the page ends.
        for (int j = 0; l.offset + j < s.size() && j <= l.pageWidth; j += l.gridStep) {
            const int x = l.plotLeft() + j * l.spacing;
            painter.drawLine(x, l.plotBottom(), x, l.plotBottom() + 5);
            m_texts.draw(painter, QRect(x, l.plotBottom() + 5, 120, kTimeAxisHeight),
                         Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, s.timeText(l.offset + j));
        }
        painter.setPen(m_template->axisYLabelColor());
        // Labels every second row, counted upwards from the plot's bottom. Row 4 with 0.5 per row
        // and a low of 10 is labelled as 12.
        for (int k = 0; k <= l.pageHeight; k += 2) {
            const int y = l.plotBottom() + 1 - kRowHeight * k;
            painter.drawLine(l.plotRight(), y, l.plotRight() + 5, y);
            drawFittedText(painter, QRect(l.plotRight() + 5, y - 10, width() - l.plotRight() - 5, kRowHeight),
                           Qt::AlignLeft | Qt::AlignVCenter,
                           axisLabelText(k * frame.map.valuePerRow + frame.map.rangeLow), &m_texts);
        }
    }
    painter.setPen(m_template->borderColor());
    painter.setBrush(Qt::NoBrush);
    // drawRect's outline covers one pixel more than the width it is given, so the width is reduced
    // by 1, but not below 0.
    painter.drawRect(QRect(l.plotLeft(), l.plotTop(), std::max(l.plot.width() - 1, 0), l.plot.height()));
}

// Draws a label in the right margin shaped as an arrow: its tip touches the plot's right edge at
// height y, and its body reaches the pane's edge. Used by the last price and the cross line, so
// both tags look alike.
void QCandleStick::paintPriceTag(QPainter& painter, const PaintFrame& frame, double y, const QString& text,
                                 const QColor& fill, const QColor& textColor) const {
    const int right = frame.layout.plotRight();
    QRect box =
        measuredText(painter, QRect(right + 5, static_cast<int>(y), kValueAxisWidth, kRowHeight), text);
    // The text is measured first because the box's height is needed to centre it. For y = 200.4
    // and a height of 16 the top becomes 200 - 8 = 192.
    box.moveTop(static_cast<int>(std::lround(y)) - box.height() / 2);
    const QPoint tag[5] = {QPoint(right, box.top() + box.height() / 2), box.topLeft(),
                           QPoint(width(), box.top()), QPoint(width(), box.bottom()), box.bottomLeft()};
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawPolygon(tag, 5);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(textColor);
    // A price wider than the room left of the pane's edge (seven digits and more) is drawn smaller rather
    // than cut at the edge.
    drawFittedText(painter, QRect(box.left(), box.top(), width() - box.left(), box.height()),
                   Qt::AlignLeft | Qt::AlignTop, text, &m_texts);
}

void QCandleStick::paintLastPrice(QPainter& painter, const PaintFrame& frame) const {
    // Each pointer can be null after a failed lookup in preparePaint, and they are tested before
    // the quote is read. A getQuantity(2) of 0 also draws nothing.
    if (!frame.bars || !frame.definition || !frame.quote || frame.quote->getQuantity(2) == 0) {
        return;
    }
    const float last = frame.quote->getPrice(5);
    const double y = frame.map.yOf(last);
    painter.setPen(QColor(216, 216, 216));
    painter.drawLine(QPointF(frame.layout.plotLeft(), y), QPointF(frame.layout.plotRight(), y));
    paintPriceTag(painter, frame, y, priceText(frame.definition->DecimalPlace, last),
                  m_template->axisYLabelColor(), m_template->backgroundColor());
}

// The two lines are independent: a cursor below the plot still has its vertical line and time
// label, and one in the right margin still has its horizontal line and price tag. A compact pane
// gets the lines without labels.
void QCandleStick::paintCrossLine(QPainter& painter, const PaintFrame& frame) const {
    if (!m_hasCursor || !m_template->showCrossLine()) {
        return;
    }
    const PricePaneLayout& l = frame.layout;
    const int x = m_cursor.x();
    const int y = m_cursor.y();
    painter.setPen(m_template->crossLineColor());
    if (l.plotLeft() < x && x < l.plotRight()) {
        painter.drawLine(x, l.plotTop(), x, l.plotBottom());
    }
    const bool inRows = l.plotTop() < y && y < l.plotBottom();
    if (inRows) {
        painter.drawLine(l.plotLeft(), y, l.plotRight(), y);
    }
    if (m_compact) {
        return;
    }
    // Outside the plot the bar is -1, and in the empty space after the last bar the next test
    // fails, so neither place shows a time.
    const int bar = x >= l.plotLeft() && x < l.plotRight() ? frame.map.barIndexAt(x) : -1;
    if (bar >= l.offset && bar <= l.lastShown() && bar < frame.series->size()) {
        const QString text = dateTimeSlashText(frame.series->timeAt(bar));
        // The label is placed by the bar's column, not by the cursor, so it stays still while the
        // cursor moves within one bar. With offset 100 and spacing 8, bar 103 is placed 24 pixels
        // from the plot's left edge; the box is then moved left by half its width to centre it
        // there.
        QRect box = measuredText(
            painter,
            QRect(l.plotLeft() + (bar - l.offset) * l.spacing, l.plotBottom() + 5, 120, kTimeAxisHeight),
            text);
        box.translate(-box.width() / 2, 0);
        painter.fillRect(box, m_template->axisXLabelColor());
        painter.setPen(m_template->backgroundColor());
        m_texts.draw(painter, box, Qt::AlignLeft | Qt::AlignTop, text);
    }
    if (inRows) {
        // The price is calculated back from the cursor's row through the same mapping that placed
        // the bars, so the tag agrees with them and need not be a price that was traded.
        paintPriceTag(painter, frame, y, QString::number(frame.map.valueAt(y), 'g', 6),
                      m_template->axisYLabelColor(), m_template->backgroundColor());
    }
}
