/*
 * Works out which item and column a mouse press hit and reports them by signal, and remembers the
 * last mouse position in the viewport until the mouse leaves. Presses and moves both refresh that
 * position, and itemAtCursor() looks the item up from it on demand, so no item pointer is kept.
 */
#include "shell/QTreeWidgetWithGrid.h"

#include <QMouseEvent>

QTreeWidgetWithGrid::QTreeWidgetWithGrid(QWidget* parent) : QTreeWidget(parent) {}

QTreeWidgetItem* QTreeWidgetWithGrid::itemAtCursor() const {
    return m_hasMousePosition ? itemAt(m_mousePosition) : nullptr;
}

void QTreeWidgetWithGrid::mousePressEvent(QMouseEvent* event) {
    // The base class goes first, so its own selection change is done before the code below adjusts
    // the selection or a slot reads it.
    QTreeWidget::mousePressEvent(event);
    const QPoint point = event->position().toPoint();
    m_mousePosition = point;
    m_hasMousePosition = true;
    QTreeWidgetItem* item = itemAt(point);
    if (!item) {
        for (QTreeWidgetItem* selected : selectedItems()) {
            selected->setSelected(false);
        }
        return;
    }
    int column = -1;
    for (int j = 0; j < columnCount(); ++j) {
        const QRect rect = visualRect(indexFromItem(item, j));
        // Left of the cell: the indentation of a child item, which belongs to no column.
        if (point.x() < rect.left()) {
            break;
        }
        if (rect.contains(point)) {
            column = j;
            break;
        }
    }
    if (column < 0) {
        return;
    }
    // buttons() is the whole set held down, so a press made while another button is held matches
    // neither branch and emits nothing.
    if (event->buttons() == Qt::LeftButton) {
        Q_EMIT itemLeftClicked(item, column);
    } else if (event->buttons() == Qt::RightButton) {
        item->setSelected(true);
        Q_EMIT itemRightClicked(item, column);
    }
}

void QTreeWidgetWithGrid::mouseMoveEvent(QMouseEvent* event) {
    m_mousePosition = event->position().toPoint();
    m_hasMousePosition = true;
    QTreeWidget::mouseMoveEvent(event);
}

bool QTreeWidgetWithGrid::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::Leave) {
        m_hasMousePosition = false;
    }
    return QTreeWidget::viewportEvent(event);
}
