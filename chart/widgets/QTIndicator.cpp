/*
 * Draws one indicator under a price pane, reading that pane's offset, spacing and grid again for
 * each paint so the bars of both line up. paintEvent fills the background, then prepare builds the
 * layout and calculates the shown bars into m_series; the drawing steps after it only read those
 * two. Tooltips reuse the m_series left by the last calculation. Mouse, wheel and key input goes
 * on to the price pane, except a double click, which opens the properties dialog. Until a price
 * pane and a filled data slot are linked, nothing but the background is painted.
 */
#include "chart/widgets/QTIndicator.h"

#include "app/core/DrawingHelpers.h"
#include "app/widgets/ModalSeams.h"
#include "app/widgets/WindowHelpers.h"
#include "chart/model/ChartTemplate.h"
#include "chart/widgets/ChartPainting.h"
#include "chart/widgets/QCandleStick.h"
#include "chart/widgets/QChart.h"
#include "chart/widgets/QIndicatorProperties.h"
#include "client/core/DataAdaptor.h"
#include "client/events/Events.h"
#include "shell/colours/ColorSettings.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QHelpEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QStylePainter>
#include <QToolTip>

#include <algorithm>
#include <cmath>

using namespace chartgeo;

namespace {

// Either bit makes an output a histogram. paintSeries tests this before bit 8, so a flag of 24 (16
// + 8) is drawn as bars and not as dots.
bool isHistogramFlag(int flag) {
    return (flag & 16) != 0 || (flag & 8192) != 0;
}

} // namespace

// The parameter set is copied into m_info, so a later change in the dialog affects this pane's
// copy and not the caller's.
QTIndicator::QTIndicator(const std::string& name, const IndicatorInfoWithNames& info, bool inTab,
                         QWidget* parent)
    : QWidget(parent), m_inTab(inTab), m_name(name), m_info(info) {
    // The palette still matters although Qt's own fill is skipped: paintBackground lays this
    // window colour under a background that is not opaque.
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::black);
    setPalette(pal);
    setAutoFillBackground(true);
    // The first paint step fills the whole pane, so Qt's own fill of the background before it is skipped.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setFocusPolicy(Qt::WheelFocus);
    applyLanguageFont();
    // Looked up once, because the name stays the same for the widget's life. It decides in
    // paintSeries whether histogram bars are coloured by price movement or by the sign of the
    // value.
    m_ownIndicator = getIndicatorDefinition(name).isOwnIndicator;
    setCursor(Qt::ClosedHandCursor);
    // Without tracking, Qt delivers move events only while a button is held, and the cross line
    // would not follow a free pointer.
    setMouseTracking(true);
}

QTIndicator::~QTIndicator() = default;

void QTIndicator::applyLanguageFont() {
    applyLanguageFontOf(this, "QWidget");
}

// Passing null clears the template too; prepare then fails and the paint stops after the
// background.
void QTIndicator::setCandleStick(QCandleStick* candleStick) {
    m_candleStick = candleStick;
    m_template = candleStick ? candleStick->chartTemplate() : nullptr;
}

bool QTIndicator::isVolumeIndicator() const {
    return m_name == "MAVOLUME" || m_name == "MALASTTRADEDVOLUME";
}

// The space after the closing bracket separates the caption from the first value in the legend;
// modifyIndicator trims it for the dialog title.
QString QTIndicator::caption() const {
    QString text = QString::fromStdString(m_name);
    if (!m_info.info.optInputValues.empty()) {
        text += "(" + indicatorValuesText(m_info.info.optInputValues) + ") ";
    }
    return text;
}

// Geometry only, with no calculation, so it is cheap enough for tooltips as well. The scale in map
// stays unset until valueRange has supplied it. Without a price pane the view fields keep their
// defaults.
IndicatorPaneLayout QTIndicator::paneLayout() const {
    IndicatorPaneLayout layout;
    layout.hasAxis = m_name != "MALASTTRADEDVOLUME";
    const int axis = layout.hasAxis ? kValueAxisWidth : 0;
    // The lower limit of 0 keeps the plot from getting a negative size when the widget is smaller
    // than its margins and axis.
    layout.plot = QRect(kPlotOrigin, kPlotOrigin, std::max(width() - axis - 2 * kPlotOrigin, 0),
                        std::max(height() - 2 * kPlotOrigin, 0));
    // Whole rows only: a plot 130 pixels high with 20-pixel rows has 6 rows, and the remaining 10
    // pixels at the top belong to none.
    layout.rows = layout.plot.height() / kRowHeight;
    if (!m_candleStick) {
        return layout;
    }
    if (m_inTab) {
        // In a tab this widget's left edge need not match the price pane's, so both plot edges are
        // converted through global coordinates.
        const int left = mapFromGlobal(QPoint(m_candleStick->plotLeftGlobalX(), 0)).x();
        const int right = mapFromGlobal(QPoint(m_candleStick->plotRightGlobalX(), 0)).x();
        // Must be taken before setLeft overwrites the old left edge. An old left of 5 and an
        // aligned left of 2 give a shift of 3.
        layout.alignmentShift = layout.plot.left() - left;
        layout.plot.setLeft(left);
        // Needed after setLeft, which moves the left edge but keeps the right one and so changes
        // the width.
        layout.plot.setWidth(std::max(right - left, 0));
    }
    const PricePaneLayout price = m_candleStick->paneLayout();
    layout.offset = price.offset;
    layout.spacing = price.spacing;
    layout.gridStep = price.gridStep;
    layout.shownCount = price.shownCount;
    layout.pageWidth = price.pageWidth;
    // 40% of the candle body, cut to whole pixels: a body of 9 gives 3. A body of 2 would give 0
    // and is raised to 1, so bars stay visible at the tightest zoom.
    layout.histogramWidth = std::max(1, static_cast<int>(m_candleStick->bodyWidth() * 0.4));
    // Filled after the tab alignment, so that pixelOf works from the aligned left edge.
    layout.map.plotLeft = layout.plotLeft();
    layout.map.plotBottom = layout.plotBottom();
    layout.map.offset = layout.offset;
    layout.map.spacing = layout.spacing;
    return layout;
}

// Runs the same calculation as a paint and therefore also replaces m_series and m_computed. The
// result of prepare is dropped; a caller sees from the scaled field whether the scale is usable.
IndicatorPaneLayout QTIndicator::scaledLayout() {
    IndicatorPaneLayout layout;
    prepare(layout);
    return layout;
}

void QTIndicator::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    paintBackground(painter); // 1
    IndicatorPaneLayout layout;
    // The steps below use m_candleStick and m_template without a check and depend on prepare
    // having returned true.
    if (!prepare(layout)) { // 2, 3
        return;
    }
    // Values without a range skip the series, axis and legend, but the cross line below is still
    // drawn because it needs no scale.
    if (layout.scaled) {                    // 4
        paintSeries(painter, layout);       // 5
        paintFrameAndAxis(painter, layout); // 6
        if (!m_candleStick->isCompact()) {
            paintLegend(painter, layout); // 7
        }
    }
    if (m_candleStick->isCrossLineActive()) {
        paintCrossLine(painter, layout); // 8
    }
}

// The whole widget has to be covered here, since WA_OpaquePaintEvent means that Qt clears nothing
// beforehand.
void QTIndicator::paintBackground(QPainter& painter) const {
    const QColor background = m_template ? m_template->backgroundColor() : QColor(Qt::black);
    if (!background.isValid() || background.alpha() != 255) {
        // Not opaque: over the palette's window colour, as the automatic fill would have left it.
        painter.fillRect(rect(), palette().window());
    }
    painter.fillRect(rect(), background);
}

bool QTIndicator::prepare(IndicatorPaneLayout& layout) {
    layout = paneLayout();
    // Reset before the early returns, so that event shows no tooltip from older values when this
    // attempt fails.
    m_computed = false;
    const DataAdaptor* s = series_();
    if (!m_candleStick || !m_template || !s || s->size() == 0) {
        return false;
    }
    // An offset of 100 with 50 shown bars passes 100 and 150 as the bounds. The input values are
    // passed from m_info itself, so values accepted in the dialog take effect at the next
    // calculation.
    m_computed = m_calculator.calculate(m_name.c_str(), s, layout.offset, layout.offset + layout.shownCount,
                                        m_series, &m_info.info.optInputValues);
    if (!m_computed) {
        return false;
    }
    if (const std::optional<ValueScale> scale = valueRange(layout)) {
        layout.map.rangeLow = scale->low;
        layout.map.valuePerRow = scale->perRow;
        layout.scaled = true;
    }
    return true;
}

// Works on the m_series of the last calculation, so prepare must have run. The row count enters
// the scale, which is why a change in height can change the axis values.
std::optional<ValueScale> QTIndicator::valueRange(const IndicatorPaneLayout& layout) const {
    double minimum = 0;
    double maximum = 0;
    if (!getSeriesRange(m_series, &minimum, &maximum)) {
        return std::nullopt;
    }
    return indicatorScale(minimum, maximum, layout.rows, isVolumeIndicator());
}

// Expects a layout that prepare has scaled. Each output is drawn as bars, dots or a line according
// to its pen's flag, and later outputs are painted over earlier ones.
void QTIndicator::paintSeries(QPainter& painter, const IndicatorPaneLayout& layout) const {
    const ValueMapping& map = layout.map;
    const DataAdaptor& s = *series_();
    const bool compact = m_candleStick->isCompact();
    for (std::size_t i = 0; i < m_series.size(); ++i) {
        const IndicatorSeries& output = m_series[i];
        // Value h of an output belongs to bar begIdx + h: with begIdx 133, value 4 is drawn at bar
        // 137.
        const int b = output.begIdx;
        const int n = output.nbElement;
        // A compact price pane leaves room for histograms only, so lines and dots are skipped
        // there.
        if (n <= 0 || !output.values || (compact && !isHistogramFlag(output.parameter.ParamFlag))) {
            continue;
        }
        const OutputPen pen = outputPenOf(m_info, output, i);
        if (isHistogramFlag(pen.flag)) {
            // The filled bars below are 2 * half + 1 pixels wide and so centred on the bar's x: a
            // histogramWidth of 3 gives 3 pixels, 4 gives 5 and 1 gives 1.
            const int half = layout.histogramWidth / 2;
            // Values at or below zero take the inverted colour; each colour's bars go out in one call.
            std::vector<QLineF> above;
            std::vector<QLineF> below;
            for (int h = 0; h < n; ++h) {
                const double v = outputValue(output, h);
                if (!std::isfinite(v)) {
                    continue;
                }
                const int bar = b + h;
                // The foot of the bar on the zero line. It may lie outside the plot when the range
                // does not contain 0; the margins are painted after the series.
                const QPointF z = map.pixelOf(bar, 0);
                const QPointF p = map.pixelOf(bar, v);
                if (m_ownIndicator) {
                    bool rising = false;
                    if (compact) {
                        // Compact mode compares tick prices with the bar before, and an equal
                        // price counts as rising. Bar 0 has no predecessor and counts as falling,
                        // which also keeps the index from going below 0.
                        rising = bar > 0 && s.value(SeriesField::TickPrice, bar) >=
                                                s.value(SeriesField::TickPrice, bar - 1);
                    } else {
                        // A bar that closes at its open counts as falling here.
                        rising = s.value(SeriesField::Close, bar) > s.value(SeriesField::Open, bar);
                    }
                    const QColor& color = rising ? m_template->bullishColor() : m_template->bearishColor();
                    // Limits the top to the lower edge so the height cannot become negative: with
                    // plotBottom 101 and a value at y 100.5, top is 100 and the height 0.
                    const double top = std::min(p.y(), static_cast<double>(layout.plotBottom() - 1));
                    painter.fillRect(QRectF(p.x() - half, top, 2 * half + 1, layout.plotBottom() - 1 - top),
                                     color);
                } else {
                    (p.y() >= z.y() ? below : above).emplace_back(z, p);
                }
            }
            if (!above.empty()) {
                painter.setPen(QPen(pen.color, pen.width));
                painter.drawLines(above.data(), static_cast<int>(above.size()));
            }
            if (!below.empty()) {
                painter.setPen(QPen(invertColor(pen.color), pen.width));
                painter.drawLines(below.data(), static_cast<int>(below.size()));
            }
        } else if (pen.flag & 8) {
            // Outputs with bit 8 become separate dots with the pen width as diameter, so a width
            // of 4 gives a radius of 2. Smoothing is switched off again afterwards, because the
            // grid and frame drawn later with the same painter should stay sharp.
            painter.setRenderHint(QPainter::Antialiasing, true);
            painter.setPen(Qt::NoPen);
            painter.setBrush(pen.color);
            for (int h = 0; h < n; ++h) {
                const double v = outputValue(output, h);
                if (std::isfinite(v)) {
                    const QPointF p = map.pixelOf(b + h, v);
                    painter.drawEllipse(p, pen.width / 2.0, pen.width / 2.0);
                }
            }
            painter.setBrush(Qt::NoBrush);
            painter.setRenderHint(QPainter::Antialiasing, false);
        } else {
            painter.setRenderHint(QPainter::Antialiasing, true);
            painter.setPen(QPen(pen.color, pen.width, penStyleOfOutputFlag(pen.flag)));
            // Collects one unbroken run of points. A value that is not finite ends the run, so the
            // values 1, 2, NaN, 3, 4 give two lines and the gap is not bridged. A run of a single
            // point draws nothing.
            QPolygonF line;
            for (int h = 0; h < n; ++h) {
                const double v = outputValue(output, h);
                if (!std::isfinite(v)) {
                    if (line.size() >= 2) {
                        painter.drawPolyline(line);
                    }
                    line.clear();
                    continue;
                }
                line << map.pixelOf(b + h, v);
            }
            // The last run has no gap after it to trigger its drawing in the loop.
            if (line.size() >= 2) {
                painter.drawPolyline(line);
            }
            painter.setRenderHint(QPainter::Antialiasing, false);
        }
    }
}

void QTIndicator::paintFrameAndAxis(QPainter& painter, const IndicatorPaneLayout& layout) const {
    // Comes after the series, so that bars and lines reaching past the plot are covered before the
    // axis is drawn on the margins.
    fillMargins(painter, rect(), layout.plot, m_template->backgroundColor());
    paintGridLines(painter, m_template->gridLineColor(), layout.plot, layout.spacing, layout.gridStep,
                   layout.pageWidth, 2, layout.rows);
    // The volume averages start at 0, and their labels and ticks leave out that bottom row.
    const int first = isVolumeIndicator() ? 2 : 0;
    if (layout.hasAxis) {
        painter.setPen(m_template->axisYLabelColor());
        // Labels every second row, counted from the bottom. With a rangeLow of 10 and 0.5 per row,
        // k = 4 is labelled 12. The tick loop below must use the same start and step to stay
        // beside the labels.
        for (int k = first; k <= layout.rows; k += 2) {
            const int y = layout.plotBottom() - kRowHeight * k;
            drawFittedText(
                painter, QRect(layout.plotRight() + 5, y - 10, width() - layout.plotRight() - 5, kRowHeight),
                Qt::AlignLeft | Qt::AlignVCenter,
                axisLabelText(k * layout.map.valuePerRow + layout.map.rangeLow), &m_texts);
        }
    }
    painter.setPen(m_template->borderColor());
    painter.setBrush(Qt::NoBrush);
    // A one-pixel outline drawn by drawRect extends one pixel beyond the given width and height,
    // so both are reduced by 1 to keep it inside the plot.
    painter.drawRect(QRect(layout.plotLeft(), layout.plotTop(), std::max(layout.plot.width() - 1, 0),
                           std::max(layout.plot.height() - 1, 0)));
    if (layout.hasAxis) {
        painter.setPen(m_template->axisYLabelColor());
        for (int k = first; k <= layout.rows; k += 2) {
            const int y = layout.plotBottom() - kRowHeight * k;
            painter.drawLine(layout.plotRight(), y, layout.plotRight() + 5, y);
        }
    }
}

// The price pane holds the cursor in global coordinates, so both panes can place it for
// themselves. Callers check m_candleStick first.
QPoint QTIndicator::mappedCursor() const {
    return mapFromGlobal(m_candleStick->cursorGlobalPos());
}

// Rounds to the nearest bar by adding half a spacing before the division. With offset 100, spacing
// 8 and plotLeft 10, x = 30 gives 24 / 8 = 3 and so bar 103, while x = 29 gives 102. Only x is
// tested, so a cursor over the price pane also yields a bar. The result may lie past an output's
// last value; callers compare it with begIdx and nbElement.
int QTIndicator::cursorBar(const IndicatorPaneLayout& layout) const {
    if (!m_candleStick || !m_candleStick->hasCursor() || layout.spacing <= 0) {
        return -1;
    }
    const int x = mappedCursor().x();
    if (x <= layout.plotLeft() || x >= layout.plotRight()) {
        return -1;
    }
    return layout.offset + (x + layout.spacing / 2 - layout.plotLeft()) / layout.spacing;
}

void QTIndicator::paintLegend(QPainter& painter, const IndicatorPaneLayout& layout) const {
    LegendLine legend(
        painter,
        QRect(layout.plotLeft() + 5, layout.plotTop(), std::max(layout.plot.width() - 5, 0), kRowHeight),
        &m_texts);
    auto piece = [&](const QString& text, const QColor& color) { return legend.add(text, color); };
    // The caption takes the first output's colour when there is one.
    QColor color = m_info.info.outputStyles.empty() || m_series.empty()
                       ? m_template->chartInfoColor()
                       : outputPenOf(m_info, m_series[0], 0).color;
    // Once a piece is refused, the legend ends there and later pieces are not tried.
    if (!piece(caption(), color)) {
        return;
    }
    const int bar = cursorBar(layout);
    for (std::size_t i = 0; i < m_series.size(); ++i) {
        const IndicatorSeries& output = m_series[i];
        const bool has = bar >= 0 && output.nbElement > 0 && bar >= output.begIdx &&
                         bar < output.begIdx + output.nbElement;
        // An output without a style of its own keeps the colour of the piece before it.
        if (i < m_info.info.outputStyles.size()) {
            color = outputPenOf(m_info, output, i).color;
        }
        const QString text =
            (has ? outputValueText(output, bar - output.begIdx) : QStringLiteral("N/A")) + ' ';
        if (!piece(text, color)) {
            return;
        }
    }
}

// The two lines are tested separately: with the cursor over the price pane its y is outside this
// plot, but the vertical line is still drawn and runs through both panes.
void QTIndicator::paintCrossLine(QPainter& painter, const IndicatorPaneLayout& layout) const {
    if (!m_candleStick->hasCursor() || !m_template->showCrossLine()) {
        return;
    }
    const QPoint p = mappedCursor();
    painter.setPen(m_template->crossLineColor());
    if (layout.plotLeft() < p.x() && p.x() < layout.plotRight()) {
        painter.drawLine(p.x(), layout.plotTop(), p.x(), layout.plotBottom());
    }
    if (layout.plotTop() < p.y() && p.y() < layout.plotBottom()) {
        painter.drawLine(layout.plotLeft(), p.y(), layout.plotRight(), p.y());
    }
}

bool QTIndicator::event(QEvent* event) {
    // Without a successful calculation m_series may be out of date, so no value is offered.
    if (event->type() == QEvent::ToolTip && m_computed) {
        auto* help = static_cast<QHelpEvent*>(event);
        IndicatorPaneLayout layout = paneLayout();
        if (const std::optional<ValueScale> scale = valueRange(layout)) {
            layout.map.rangeLow = scale->low;
            layout.map.valuePerRow = scale->perRow;
            // The bar comes from the price pane's cursor, which mouseMoveEvent sets to the pointer
            // while the left button is up. Only the points of that one bar are then measured
            // against the pointer.
            const int bar = cursorBar(layout);
            for (std::size_t i = 0; bar >= 0 && i < m_series.size(); ++i) {
                const IndicatorSeries& output = m_series[i];
                if (bar < output.begIdx || bar >= output.begIdx + output.nbElement) {
                    continue;
                }
                const double value = outputValue(output, bar - output.begIdx);
                const QPointF p = layout.map.pixelOf(bar, value);
                // The first output within reach wins, even if a later one is closer. A point 3
                // pixels across and 4 down is at distance 5.
                if (std::isfinite(value) &&
                    std::hypot(p.x() - help->pos().x(), p.y() - help->pos().y()) <= kHitDistance) {
                    QToolTip::hideText();
                    QToolTip::showText(help->globalPos(),
                                       outputLabel(m_series, i) + QString::number(value, 'g', 6));
                    break;
                }
            }
        }
    }
    return QWidget::event(event);
}

// Calls the price pane's handler directly with a copy of the event whose local position is in that
// pane's coordinates. Whether the handler accepts or ignores the copy does not reach the original
// event.
void QTIndicator::forwardMouse(QMouseEvent* event, void (QCandleStick::*handler)(QMouseEvent*)) {
    if (!m_candleStick) {
        return;
    }
    QMouseEvent mapped(event->type(), m_candleStick->mapFromGlobal(event->globalPosition()),
                       event->globalPosition(), event->button(), event->buttons(), event->modifiers(),
                       event->pointingDevice());
    (m_candleStick->*handler)(&mapped);
}

void QTIndicator::mousePressEvent(QMouseEvent* event) {
    forwardMouse(event, &QCandleStick::mousePressEvent);
}

void QTIndicator::mouseReleaseEvent(QMouseEvent* event) {
    forwardMouse(event, &QCandleStick::mouseReleaseEvent);
}

void QTIndicator::mouseMoveEvent(QMouseEvent* event) {
    if (!m_candleStick) {
        return;
    }
    // While the left button is held the move is a drag, which is left to the price pane alone.
    // Otherwise the shared cursor is set first, so that the forwarded handler and the repaint both
    // see the new position.
    if (!(event->buttons() & Qt::LeftButton)) {
        m_candleStick->setCursorFromGlobal(event->globalPosition().toPoint());
        update();
    }
    forwardMouse(event, &QCandleStick::mouseMoveEvent);
}

// Not forwarded. The press and release around a double click still reach the price pane through
// their own handlers.
void QTIndicator::mouseDoubleClickEvent(QMouseEvent*) {
    modifyIndicator();
}

void QTIndicator::wheelEvent(QWheelEvent* event) {
    if (m_candleStick) {
        m_candleStick->wheelEvent(event);
    }
}

void QTIndicator::keyPressEvent(QKeyEvent* event) {
    if (m_candleStick) {
        m_candleStick->keyPressEvent(event);
    }
}

void QTIndicator::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    update();
}

void QTIndicator::contextMenuEvent(QContextMenuEvent* event) {
    const DataAdaptor* s = series_();
    // Other kinds of data, or none, get no menu, so indicators cannot be deleted or modified from
    // it there.
    if (!s || s->adaptorType() != DataAdaptor::kBarSeries) {
        return;
    }
    QMenu menu;
    applyLanguageFontOf(&menu, "QMenu");
    QAction* remove = menu.addAction(tr("Delete Indicator"));
    remove->setStatusTip(tr("Delete the current indicator."));
    connect(remove, &QAction::triggered, this, &QTIndicator::deleteIndicator);
    QAction* modify = menu.addAction(tr("Modify Indicator"));
    modify->setStatusTip(tr("Modify the current indicator."));
    connect(modify, &QAction::triggered, this, &QTIndicator::modifyIndicator);
    menu.exec(event->globalPos());
}

// The event is posted, not sent, so the menu's handler returns before the chart reacts and may
// remove this widget. The event queue owns the event. It carries the parameter text beside the
// name, so two panes of one indicator with different values can be told apart.
void QTIndicator::deleteIndicator() {
    QChart* chart = m_candleStick ? m_candleStick->parentChart() : nullptr;
    if (chart) {
        QCoreApplication::postEvent(chart, new DeleteIndicatorEvent(QString::fromStdString(m_name),
                                                                    formatIndicatorText(m_info.info)));
    }
}

void QTIndicator::modifyIndicator() {
    QIndicatorProperties dialog(nullptr);
    dialog.setIndicator(caption().trimmed(), &m_info);
    // The dialog runs its own event loop, in which the price pane may be destroyed; the QPointer
    // is then null, hence the test after the run and not before it.
    if (runDialog(dialog) == QDialog::Accepted && m_candleStick) {
        m_candleStick->refresh();
    }
}

void QTIndicator::changeEvent(QEvent* event) {
    // Setting a font can itself raise a change event, so the font is applied for a language change
    // only.
    if (event->type() == QEvent::LanguageChange) {
        applyLanguageFont();
    }
    QWidget::changeEvent(event);
}
