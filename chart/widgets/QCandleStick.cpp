/*
 * Builds the price pane and gives the drawing, painting and input code its geometry. Layout and
 * price scale are not stored: each query takes the widget size, the view and the current series
 * and computes them again, so a change of any of these shows at the next call. Mouse input enters
 * through the cursor setters, and a mapping then turns the cursor's pixel into a bar and a price.
 * State changes that must be seen end in refresh, which repaints this pane and signals the
 * indicator panes.
 */
#include "chart/widgets/QCandleStick.h"

#include "app/core/Logger.h"
#include "chart/model/ChartSeries.h"
#include "chart/widgets/ChartPainting.h"
#include "chart/widgets/QChart.h"
#include "orders/widgets/NewOrderDialogEx.h"

#include <QEvent>
#include <QHelpEvent>
#include <QTimerEvent>
#include <QToolTip>

#include <algorithm>

using namespace chartgeo;

QString IndicatorInstance::caption() const {
    return QString::fromStdString(name) + " (" + indicatorValuesText(info.info.optInputValues) + ")";
}

QString IndicatorInstance::displayCaption() const {
    return QString::fromStdString(info.hint) + " (" + indicatorValuesText(info.info.optInputValues) + ")";
}

QCandleStick::QCandleStick(IniSetting* settings, ChartTemplate* chartTemplate, DataAdaptor** adaptorSlot,
                           bool compact, QWidget* parent)
    : QWidget(parent), m_settings(settings), m_template(chartTemplate), m_adaptorSlot(adaptorSlot),
      m_compact(compact) {
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::black);
    setPalette(pal);
    setAutoFillBackground(true);
    // The background paint step fills the whole pane, so Qt's own fill of the background before it is
    // skipped.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setFocusPolicy(Qt::WheelFocus);
    applyLanguageFont();
    if (m_compact) {
        // A compact pane sets its members directly, since setCrossLine would replace the closed
        // hand by the arrow and emit a refresh from the constructor.
        m_view.zoom = kCompactZoom;
        setCursor(Qt::ClosedHandCursor);
        m_crossLine = false;
    }
    m_cancelImage = QImage(QStringLiteral(":/images/cancel.png"));
    m_timerId = startTimer(1000);
    // Without tracking, Qt delivers move events only while a button is held, and the cursor
    // position would go stale between presses.
    setMouseTracking(true);
    setAcceptDrops(true);
}

QCandleStick::~QCandleStick() {
    if (m_timerId >= 0) {
        killTimer(m_timerId);
    }
}

void QCandleStick::applyLanguageFont() {
    applyLanguageFontOf(this, "QWidget");
}

void QCandleStick::setChartStyle(int style) {
    if (style == m_chartStyle) {
        return;
    }
    m_chartStyle = style;
    refresh();
}

void QCandleStick::setCrossLine(bool on) {
    m_crossLine = on;
    setCursor(on ? Qt::CrossCursor : Qt::ArrowCursor);
    refresh();
}

bool QCandleStick::isCrossLineActive() const {
    return m_drawingType == NoDrawing && m_crossLine;
}

int QCandleStick::pageSize() const {
    return paneLayout().pageWidth;
}

void QCandleStick::resetZoom() {
    m_view.zoom = kDefaultZoom;
}

// Climbs the whole parent chain because the pane may sit inside container widgets rather than
// directly in the chart window.
QChart* QCandleStick::parentChart() const {
    for (QObject* p = parent(); p; p = p->parent()) {
        if (auto* chart = qobject_cast<QChart*>(p)) {
            return chart;
        }
    }
    return nullptr;
}

QPoint QCandleStick::cursorGlobalPos() const {
    return mapToGlobal(m_cursor);
}

void QCandleStick::setCursorFromGlobal(const QPoint& global) {
    setCursorPos(mapFromGlobal(global));
}

// The previous position is what a whole-line drag measures its step from, so call this once per
// mouse move: a second call with the same point makes the step zero.
void QCandleStick::setCursorPos(const QPoint& pos) {
    m_previousCursor = m_cursor;
    m_cursor = pos;
    m_hasCursor = true;
}

int QCandleStick::plotLeftGlobalX() const {
    const PricePaneLayout layout = paneLayout();
    return mapToGlobal(QPoint(layout.plotLeft(), layout.plotTop())).x();
}

int QCandleStick::plotRightGlobalX() const {
    const PricePaneLayout layout = paneLayout();
    return mapToGlobal(QPoint(layout.plotRight(), layout.plotTop())).x();
}

int QCandleStick::bodyWidth() const {
    return bodyWidthOf(m_view.zoom);
}

// The cast relies on the adaptor's own type tag; a missing series or one of another kind gives
// null, so callers must test the result.
BarDataAdaptor* QCandleStick::barSeries() const {
    DataAdaptor* s = series();
    return s && s->adaptorType() == DataAdaptor::kBarSeries ? static_cast<BarDataAdaptor*>(s) : nullptr;
}

int QCandleStick::seriesSize() const {
    const DataAdaptor* s = series();
    return s ? s->size() : 0;
}

PricePaneLayout QCandleStick::paneLayout() const {
    return layOutPricePane(size(), m_view.zoom, m_view.offset, seriesSize(), m_compact);
}

std::optional<ValueMapping> QCandleStick::priceMapping() const {
    // One layout serves both the range and the mapping, so the scale belongs to exactly the bars
    // the mapping places.
    const PricePaneLayout layout = paneLayout();
    const std::optional<ValueScale> scale = priceRange(layout);
    if (!scale) {
        return std::nullopt;
    }
    return layout.mapping(*scale);
}

ValueMapping QCandleStick::inputMapping() const {
    const PricePaneLayout layout = paneLayout();
    return layout.mapping(priceRange(layout).value_or(ValueScale{}));
}

// The x is a whole bar index, the y a continuous price: every point taken from the cursor is
// snapped to a bar column.
ChartPoint QCandleStick::pointAt(const ValueMapping& map, const QPoint& pixel) const {
    return {static_cast<double>(map.barIndexAt(pixel.x())), map.valueAt(pixel.y())};
}

ChartPoint QCandleStick::cursorPoint(const ValueMapping& map) const {
    return pointAt(map, m_cursor);
}

// Qt merges repeated update calls into one paint, but the signal goes out on each call.
void QCandleStick::refresh() {
    update();
    Q_EMIT sNotifyAllIndicators();
}

// Remembers just the last instrument reported: calls for 7, 7, 9, 7 return true, false, true,
// true.
bool QCandleStick::firstReportFor(int instrument, int* reportedFor) {
    if (*reportedFor == instrument) {
        return false;
    }
    *reportedFor = instrument;
    return true;
}

bool QCandleStick::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        QString text;
        // An order's tip takes precedence; the overlays are asked only when no order is under the
        // mouse.
        if (orderToolTip(help->pos(), &text) || overlayToolTip(help->pos(), &text)) {
            // Qt leaves a tip where it is when the same text is shown again, so it is hidden first
            // to make it follow the mouse.
            QToolTip::hideText();
            QToolTip::showText(help->globalPos(), text);
        } else {
            QToolTip::hideText();
        }
        return true;
    }
    return QWidget::event(event);
}

void QCandleStick::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
}

void QCandleStick::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        applyLanguageFont();
    }
    QWidget::changeEvent(event);
}
