#pragma once
// Item delegates of the program's tables.
//
// MyItemDelegate paints MyCornerData cells itself (selection fill, a dotted focus frame, the main text at
// the left, the corner text at the top right in four fifths of the font size) and every other cell as the
// standard delegate does. While a selected corner cell of a QTableWidgetEx is painted with the mouse over
// its corner text, it frames that text and tells the cell's receiver with one SelectCornerDataEvent per
// hover (not one per paint, so a receiver that repaints cannot make it post again and again). The mouse
// position is the one the table tracks from its own events. Cells are never edited in place.
//
// MyItemDelegateRowHeight fixes every row's height in the size hint and offers no editors.

#include "shell/MyCornerData.h"

#include <QItemDelegate>
#include <QPointer>

class MyItemDelegate : public QItemDelegate {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MyItemDelegate)

public:
    explicit MyItemDelegate(QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;

private:
    // The corner last reported to its receiver; cleared when the mouse leaves it, so the next hover
    // reports again. Only the GUI thread paints.
    mutable QPointer<QTableWidget> m_reportedTable;
    mutable int m_reportedRow = -1;
    mutable int m_reportedColumn = -1;
};

class MyItemDelegateRowHeight : public QItemDelegate {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MyItemDelegateRowHeight)

public:
    MyItemDelegateRowHeight(int rowHeight, QObject* parent = nullptr);

    int rowHeight() const { return m_rowHeight; }
    // The base size hint with the fixed height; an invalid hint stays as it is, the width always does.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;

private:
    const int m_rowHeight;
};
