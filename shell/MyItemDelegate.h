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

#include <QFont>
#include <QItemDelegate>
#include <QPointer>
#include <QRect>

class QPaintDevice;

class MyItemDelegate : public QItemDelegate {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MyItemDelegate)

public:
    explicit MyItemDelegate(QObject* parent = nullptr);

    // Where paint puts the texts of a corner cell drawn in font on device: the main text at the left, the
    // corner text at the top right of what is left, in four fifths of the font's point size. When the main
    // text does not fit (truncated) no corner text is drawn. paint and a window's hit test of the corner
    // text both use it, so a click lands where the text is seen.
    struct CornerCellLayout {
        QRect main;
        QRect corner; // empty when no corner text is drawn
        QFont cornerFont;
        bool truncated = false;
    };
    static CornerCellLayout layoutCornerCell(const QRect& cell, const QFont& font, const QPaintDevice* device,
                                             const MyCornerData& data);
    // The corner text's rectangle of a corner cell of the table, in viewport coordinates; empty when the
    // cell has no corner text or none is drawn.
    static QRect cornerTextRect(const QTableWidget* table, int row, int column);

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
