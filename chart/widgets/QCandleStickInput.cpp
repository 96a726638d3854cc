// The price pane's navigation and input: scrolling, zooming, following the last bar, asking for older
// bars, keys, wheel and mouse. Every handler works from the event's own position (mapped into this pane
// when an indicator pane hands its input on), never from the global cursor.

#include "app/core/NumberHelpers.h"
#include "chart/model/ChartSeries.h"
#include "chart/widgets/QCandleStick.h"
#include "chart/widgets/QChart.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QTimerEvent>
#include <QWheelEvent>

using namespace chartgeo;

void QCandleStick::moveToFirstBar() {
    m_view.offset = 0;
    m_view.extraOffset = 0;
    // The trader moved away from the last bar: new bars leave the view here until the period has passed.
    checkIsLastBarShown();
    checkAvailablePageSize();
    refresh();
}

void QCandleStick::moveToLastBar() {
    m_view.moveToLastBar(seriesSize(), paneLayout().pageWidth);
    // The last bar is at the right edge now (also while the pane has no size yet): new bars are followed.
    m_lastBarShown = true;
    m_outOfViewTime = 0;
}

void QCandleStick::onBarsAppended(unsigned short count) {
    // New bars move the view only while the last bar is shown (or the view has been away from it longer
    // than the period); a view the trader scrolled back stays where it is.
    if (!m_lastBarShown) {
        return;
    }
    m_view.barsAppended(count, seriesSize(), paneLayout().pageWidth);
}

void QCandleStick::onBarInserted(int index) {
    if (index < 0) {
        return;
    }
    if (index < m_view.offset) {
        ++m_view.offset; // the view keeps showing the same bars
    }
    shiftDrawingsFrom(index, 1);
}

void QCandleStick::onBarsPrepended(unsigned short count) {
    m_view.offset += count;
    shiftDrawings(count);
}

bool QCandleStick::moveLeftOrRight(int n) {
    bool moved = false;
    if (series()) {
        moved = m_view.scroll(n, seriesSize(), paneLayout().pageWidth);
    }
    checkIsLastBarShown();
    if (moved) {
        checkAvailablePageSize();
        refresh();
    }
    return moved;
}

bool QCandleStick::zoomInOrOut(int n) {
    if (!series()) {
        return false;
    }
    if (!m_view.zoomBy(n, seriesSize(), paneLayout().shownCount, pricePlotWidth(width(), m_compact))) {
        return false;
    }
    checkIsLastBarShown();
    checkAvailablePageSize();
    refresh();
    return true;
}

void QCandleStick::checkIsLastBarShown() {
    if (!series()) {
        return;
    }
    m_lastBarShown = m_view.lastBarInView(seriesSize(), paneLayout().pageWidth);
    if (!m_lastBarShown) {
        m_outOfViewTime = nowUtc();
    }
}

void QCandleStick::setLastBarUnShownPeriod(int seconds) {
    m_lastBarUnshownPeriod = seconds;
}

void QCandleStick::timerEvent(QTimerEvent* event) {
    if (event->timerId() != m_timerId) {
        QWidget::timerEvent(event);
        return;
    }
    if (m_outOfViewTime != 0 && static_cast<long long>(nowUtc()) - m_outOfViewTime > m_lastBarUnshownPeriod) {
        m_outOfViewTime = 0;
        m_lastBarShown = true;
    }
}

void QCandleStick::checkAvailablePageSize() {
    if (!barSeries()) {
        return;
    }
    const PricePaneLayout layout = paneLayout();
    if (1.0 * layout.pageWidth > layout.offset) {
        if (QChart* chart = parentChart()) {
            chart->requestOlderBars();
        }
    }
}

void QCandleStick::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Left:
        moveLeftOrRight(1);
        break;
    case Qt::Key_Right:
        moveLeftOrRight(-1);
        break;
    case Qt::Key_Delete:
    case Qt::Key_Backspace:
        deleteSelectedDrawing(m_selection);
        break;
    default:
        QWidget::keyPressEvent(event);
        break;
    }
}

void QCandleStick::wheelEvent(QWheelEvent* event) {
    const int delta = event->angleDelta().y();
    if (event->modifiers() & Qt::ControlModifier) {
        zoomInOrOut(delta / 8 >= 1 ? 1 : -1);
    } else {
        moveLeftOrRight(delta / 120);
    }
    event->accept();
}

void QCandleStick::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        return;
    }
    m_pressed = true;
    setCursorPos(event->position().toPoint());
    m_pressPixel = m_cursor;
    const ValueMapping map = inputMapping();
    m_pressPoint = cursorPoint(map);
    m_lastDragPos = event->globalPosition().toPoint();
    if (hitDrawing(map, m_selection)) {
        return;
    }
    bool onCancelMark = false;
    const int order = hitOrderLine(map, &onCancelMark);
    if (order == 0) {
        return;
    }
    if (onCancelMark) {
        m_orderToCancel = order;
        cancelOrderWithConfirmation(order);
        return;
    }
    m_draggedOrder = order;
    m_orderDragMoved = false;
    m_savedCrossLine = isCrossLineActive();
    setCrossLine(false);
    setCursor(Qt::SplitVCursor);
}

void QCandleStick::mouseMoveEvent(QMouseEvent* event) {
    setCursorPos(event->position().toPoint());
    if (m_pressed && (event->buttons() & Qt::LeftButton)) {
        dragStep(event);
    }
    if (m_crossLine) {
        refresh();
    }
}

void QCandleStick::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        return;
    }
    setCursorPos(event->position().toPoint());
    m_currentPoint = cursorPoint(inputMapping());
    m_lastDragPos = event->globalPosition().toPoint();
    if (m_pressed) {
        m_pressed = false;
        dragStep(event);
    }
    if (m_drawingType != NoDrawing) {
        const DrawingType completed = m_drawingType;
        m_drawingType = NoDrawing;
        m_drawingData.clear();
        Q_EMIT onDrawingCompleted(completed);
    }
    if (m_draggedOrder != 0) {
        m_draggedOrder = 0;
        setCrossLine(m_savedCrossLine);
    }
}

void QCandleStick::dragStep(QMouseEvent* event) {
    if (!series()) {
        return;
    }
    const ValueMapping map = inputMapping();
    switch (m_drawingType) {
    case HorizLine:
        horizLineStep(map);
        break;
    case VertiLine:
        vertiLineStep(map);
        break;
    case ObliqueLine:
        obliqueLineStep(map);
        break;
    case NoDrawing:
        if (moveSelectedDrawing(map)) {
            break;
        }
        if (m_draggedOrder != 0) {
            if (m_cursor != m_pressPixel) {
                m_orderDragMoved = true;
            }
            if (!m_pressed) {
                amendDraggedOrder(map);
            }
            break;
        }
        panStep(event);
        break;
    default:
        imageStep(map);
        break;
    }
    refresh();
}

void QCandleStick::panStep(QMouseEvent* event) {
    const QPoint global = event->globalPosition().toPoint();
    const int dx = (global.x() - m_lastDragPos.x()) / barSpacingOf(m_view.zoom);
    if (dx != 0) {
        moveLeftOrRight(dx);
        // Also when the scroll was refused: bars that could not be scrolled are not made up later.
        m_lastDragPos = global;
    }
}

void QCandleStick::mouseDoubleClickEvent(QMouseEvent* event) {
    if (seriesSize() == 0) {
        return;
    }
    setCursorPos(event->position().toPoint());
    placeOrderAtCursor(inputMapping().valueAt(m_cursor.y()));
}

void QCandleStick::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    moveToLastBar();
    refresh();
}
