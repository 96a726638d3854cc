/*
 * Extends a table with mouse signals and a remembered pointer position. Presses, moves and
 * releases update the position, then go through Qt's own handling and are announced afterwards.
 * The position is in viewport coordinates and counts until the pointer leaves the viewport;
 * itemAtCursor depends on it. A double click goes to Qt or, if so set, runs through the press
 * handler again.
 */
#include "shell/QTableWidgetEx.h"

#include <QMouseEvent>

QTableWidgetEx::QTableWidgetEx(QWidget* parent) : QTableWidget(parent) {
    // Without tracking, Qt reports moves only while a button is held, and the remembered position
    // would go stale.
    setMouseTracking(true);
}

QTableWidgetEx::QTableWidgetEx(int rows, int columns, QWidget* parent) : QTableWidget(rows, columns, parent) {
    setMouseTracking(true);
}

QTableWidgetItem* QTableWidgetEx::itemAtCursor() const {
    // Also null when the cell under the pointer has no item.
    return m_hasMousePosition ? itemAt(m_mousePosition) : nullptr;
}

void QTableWidgetEx::trackMouse(const QMouseEvent* event) {
    m_mousePosition = event->position().toPoint();
    m_hasMousePosition = true;
}

void QTableWidgetEx::mousePressEvent(QMouseEvent* event) {
    m_mousePressed = true;
    trackMouse(event);
    // Runs before the signals, so slots find the selection already updated by the press.
    QTableWidget::mousePressEvent(event);
    Q_EMIT sMousePressEvent(event);
    const QPoint pos = event->position().toPoint();
    const int row = rowAt(pos.y());
    const int column = columnAt(pos.x());
    // A press outside the cells gives -1; it has been announced by sMousePressEvent but is no cell
    // click.
    if (row < 0 || column < 0) {
        return;
    }
    // The buttons held, not the one that changed: two buttons together report nothing.
    if (event->buttons() == Qt::LeftButton) {
        // A cell without an item reports only the cell signal.
        if (QTableWidgetItem* it = item(row, column)) {
            Q_EMIT itemLeftClicked(it);
        }
        Q_EMIT cellLeftClicked(row, column);
    } else if (event->buttons() == Qt::RightButton) {
        if (QTableWidgetItem* it = item(row, column)) {
            Q_EMIT itemRightClicked(it);
        }
        Q_EMIT cellRightClicked(row, column);
    }
}

void QTableWidgetEx::mouseReleaseEvent(QMouseEvent* event) {
    m_mousePressed = false;
    trackMouse(event);
    QTableWidget::mouseReleaseEvent(event);
    Q_EMIT sMouseReleaseEvent(event);
}

void QTableWidgetEx::mouseMoveEvent(QMouseEvent* event) {
    trackMouse(event);
    QTableWidget::mouseMoveEvent(event);
    Q_EMIT sMouseMoveEvent(event);
}

void QTableWidgetEx::mouseDoubleClickEvent(QMouseEvent* event) {
    if (!m_doubleClickAsPress) {
        QTableWidget::mouseDoubleClickEvent(event);
        return;
    }
    // The press that Qt turned into this double click, handled as every other press.
    QMouseEvent press(QEvent::MouseButtonPress, event->position(), event->scenePosition(),
                      event->globalPosition(), event->button(), event->buttons(), event->modifiers(),
                      event->pointingDevice());
    // The constructor does not take the time, so it is copied separately.
    press.setTimestamp(event->timestamp());
    mousePressEvent(&press);
    // Qt looks at the original event, so the outcome of the replayed press is carried back to it.
    event->setAccepted(press.isAccepted());
}

bool QTableWidgetEx::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::Leave) {
        // From here on itemAtCursor returns null instead of the last item passed over.
        m_hasMousePosition = false;
    }
    return QTableWidget::viewportEvent(event);
}
