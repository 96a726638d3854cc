#pragma once
// A tree widget that reports left and right presses with the column under the mouse, and clears the
// selection on a press into empty space. The position view uses it. Positions come from the press
// event itself (viewport coordinates), never from the global cursor.

#include <QPoint>
#include <QTreeWidget>

class QTreeWidgetWithGrid : public QTreeWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(QTreeWidgetWithGrid)

public:
    explicit QTreeWidgetWithGrid(QWidget* parent = nullptr);

    // The item under the mouse as the tree last saw it (its own mouse events), null when the mouse is not
    // over the items.
    QTreeWidgetItem* itemAtCursor() const;

    using QTreeWidget::indexFromItem;
    using QTreeWidget::itemFromIndex;

Q_SIGNALS:
    void itemLeftClicked(QTreeWidgetItem* item, int column);
    void itemRightClicked(QTreeWidgetItem* item, int column);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    bool m_hasMousePosition = false;
    QPoint m_mousePosition;
};
