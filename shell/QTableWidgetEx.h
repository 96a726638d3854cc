#pragma once
// A table widget with mouse tracking that re-emits its mouse events as signals, reports left and right
// clicks on cells and items at the press, and knows whether a button is held. It keeps the position of
// the mouse from its own mouse events (viewport coordinates), so "the item under the mouse" never reads
// the global cursor: offscreen tests and synthetic events see the same answer as a user.

#include <QPoint>
#include <QTableWidget>

class QTableWidgetEx : public QTableWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(QTableWidgetEx)

public:
    explicit QTableWidgetEx(QWidget* parent = nullptr);
    QTableWidgetEx(int rows, int columns, QWidget* parent = nullptr);

    // True from a press until the next release.
    bool isMousePressed() const { return m_mousePressed; }
    // When on, the second press of a double click counts as one more press (the press signals and the
    // click of the cell) instead of a double click: Qt delivers that press only as a double-click event,
    // so a table that acts at every press would otherwise miss it. Off by default.
    void setDoubleClickAsPress(bool on) { m_doubleClickAsPress = on; }
    bool isDoubleClickAsPress() const { return m_doubleClickAsPress; }
    // The item under the mouse as the table last saw it, null when the mouse is not over the cells.
    QTableWidgetItem* itemAtCursor() const;
    // The mouse position of the table's last mouse event, in viewport coordinates; false when the mouse
    // has left the cells since (or never came).
    bool hasMousePosition() const { return m_hasMousePosition; }
    QPoint mousePosition() const { return m_mousePosition; }

    using QTableWidget::itemFromIndex;

Q_SIGNALS:
    // The event pointers are valid only during the emission.
    void sMousePressEvent(QMouseEvent* event);
    void sMouseMoveEvent(QMouseEvent* event);
    void sMouseReleaseEvent(QMouseEvent* event);
    void itemLeftClicked(QTableWidgetItem* item);
    void itemRightClicked(QTableWidgetItem* item);
    void cellLeftClicked(int row, int column);
    void cellRightClicked(int row, int column);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    void trackMouse(const QMouseEvent* event);

    bool m_mousePressed = false;
    bool m_doubleClickAsPress = false;
    bool m_hasMousePosition = false;
    QPoint m_mousePosition;
};
