/*
 * Paints cells whose display data is a MyCornerData as a main text with a smaller corner text, and
 * leaves other cells to QItemDelegate. Both paint() and cornerTextRect() take their rectangles
 * from layoutCornerCell(), so drawing and hit test agree as long as they pass the same font and
 * device. Hovering is detected while painting: paint() compares the table's mouse position with
 * the corner's rectangle and remembers the cell it reported. A hover therefore starts or ends only
 * when that cell is painted again.
 */
#include "shell/MyItemDelegate.h"

#include "shell/QTableWidgetEx.h"
#include "shell/ShellEvents.h"

#include <QBrush>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QPainter>

void registerMyCornerData() {
    qRegisterMetaType<MyCornerData>("MyCornerData");
}

namespace {

// The colour of the item's foreground data, if it has one.
bool foregroundColour(const QTableWidget* table, int row, int column, QColor* colour) {
    if (!table) {
        return false;
    }
    const QTableWidgetItem* item = table->item(row, column);
    if (!item) {
        return false;
    }
    const QVariant value = item->data(Qt::ForegroundRole);
    // A brush gives its colour whatever its pattern. Any other value must convert to a valid
    // colour; otherwise the output stays untouched and the caller keeps its pen.
    if (value.metaType() == QMetaType::fromType<QBrush>()) {
        *colour = value.value<QBrush>().color();
        return true;
    }
    if (value.canConvert<QColor>()) {
        const QColor c = value.value<QColor>();
        if (c.isValid()) {
            *colour = c;
            return true;
        }
    }
    return false;
}

void drawDottedFrame(QPainter* painter, const QRect& r) {
    // Every second pixel, both ends included: a frame from 10 to 15 gets points at 10, 12 and 14.
    for (int x = 0; r.left() + x <= r.right(); x += 2) {
        painter->drawPoint(r.left() + x, r.top());
        painter->drawPoint(r.left() + x, r.bottom());
    }
    for (int y = 0; r.top() + y <= r.bottom(); y += 2) {
        painter->drawPoint(r.left(), r.top() + y);
        painter->drawPoint(r.right(), r.top() + y);
    }
}

} // namespace

MyItemDelegate::MyItemDelegate(QObject* parent) : QItemDelegate(parent) {
    registerMyCornerData();
}

void MyItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                           const QModelIndex& index) const {
    const QVariant data = index.data(Qt::DisplayRole);
    if (data.metaType() != QMetaType::fromType<MyCornerData>()) {
        QItemDelegate::paint(painter, option, index);
        return;
    }
    const MyCornerData d = data.value<MyCornerData>();
    const bool selected = option.state.testFlag(QStyle::State_Selected);
    const bool focused = option.state.testFlag(QStyle::State_HasFocus);
    const QRect r = option.rect;
    painter->save();
    if (selected) {
        painter->fillRect(r, option.palette.highlight());
    }
    // Drawn before the pen takes the item's colour, so the frame keeps the painter's own.
    if (focused) {
        drawDottedFrame(painter, r);
    }
    QColor colour;
    // The item is looked up by the table, row and column stored in the data, not by the index, so
    // these must name the cell being painted. The colour applies to selected cells too.
    if (foregroundColour(d.table(), d.row(), d.column(), &colour)) {
        QPen pen = painter->pen();
        pen.setColor(colour);
        painter->setPen(pen);
    }

    const CornerCellLayout layout = layoutCornerCell(r, painter->font(), painter->device(), d);
    painter->drawText(layout.main, Qt::AlignLeft | Qt::AlignVCenter, d.text());

    bool hovered = false;
    // A truncated layout has neither a corner rectangle nor a corner font set.
    if (!layout.truncated) {
        painter->setFont(layout.cornerFont);
        painter->drawText(layout.corner, Qt::AlignLeft | Qt::AlignTop, d.cornerText());

        // Null for a plain table or none at all; such cells never count as hovered.
        const auto* table = qobject_cast<const QTableWidgetEx*>(d.table());
        if (selected && table && table->hasMousePosition() &&
            layout.corner.contains(table->mousePosition())) {
            hovered = true;
            painter->drawRect(layout.corner);
        }
    }
    painter->restore();

    // The guarded table pointer turns null when the table is destroyed, so a remembered row and
    // column cannot match a cell of another table.
    const bool isReported = m_reportedTable && m_reportedTable == d.table() && m_reportedRow == d.row() &&
                            m_reportedColumn == d.column();
    // The first hovered paint stores the cell and posts; later ones find it reported and stay
    // silent. A paint of the same cell without the hover clears it, so the next hover posts again,
    // while paints of other unhovered cells change nothing.
    if (hovered && !isReported) {
        m_reportedTable = d.table();
        m_reportedRow = d.row();
        m_reportedColumn = d.column();
        if (QObject* receiver = d.receiver()) {
            // Posted rather than sent, so the receiver runs after this paint and may change the
            // table. The event queue deletes the event.
            QCoreApplication::postEvent(receiver, new SelectCornerDataEvent(d.table(), d.row(), d.column()));
        }
    } else if (!hovered && isReported) {
        m_reportedTable = nullptr;
        m_reportedRow = -1;
        m_reportedColumn = -1;
    }
}

MyItemDelegate::CornerCellLayout MyItemDelegate::layoutCornerCell(const QRect& cell, const QFont& font,
                                                                  const QPaintDevice* device,
                                                                  const MyCornerData& data) {
    CornerCellLayout layout;
    // Three pixels stay free at each side: a cell at 100 with a width of 80 gives a text area from
    // 103 to 176.
    QRect textArea(cell.left() + 3, cell.top(), cell.width() - 6, cell.height());
    const QFontMetrics mainMetrics(font, device);
    layout.main = mainMetrics.boundingRect(textArea, Qt::AlignLeft | Qt::AlignVCenter, data.text());
    layout.truncated = layout.main.width() > textArea.width();
    if (layout.truncated) {
        layout.main.setWidth(textArea.width());
        return layout;
    }
    // Moving the left edge keeps the right one: after a main text of 40 the area runs from 143 to
    // 176, 34 wide. A corner text of 12 moves to 165 to 176; one of 50 is cut to 34.
    textArea.setLeft(textArea.left() + layout.main.width());
    layout.cornerFont = font;
    // A font sized in pixels has no point size: the corner keeps the cell's font.
    const int cornerSize = font.pointSize() * 4 / 5;
    if (cornerSize > 0) {
        layout.cornerFont.setPointSize(cornerSize);
    }
    const QFontMetrics cornerMetrics(layout.cornerFont, device);
    layout.corner = cornerMetrics.boundingRect(textArea, Qt::AlignLeft | Qt::AlignTop, data.cornerText());
    if (layout.corner.width() > textArea.width()) {
        layout.corner.setWidth(textArea.width());
    } else {
        layout.corner.moveRight(textArea.right());
    }
    return layout;
}

QRect MyItemDelegate::cornerTextRect(const QTableWidget* table, int row, int column) {
    const QTableWidgetItem* item = table ? table->item(row, column) : nullptr;
    if (!item) {
        return QRect();
    }
    const QVariant value = item->data(Qt::DisplayRole);
    if (value.metaType() != QMetaType::fromType<MyCornerData>()) {
        return QRect();
    }
    const MyCornerData d = value.value<MyCornerData>();
    if (d.cornerText().isEmpty()) {
        return QRect();
    }
    // The table paints its cells with its viewport's font on the viewport.
    const QWidget* viewport = table->viewport();
    // The item's rectangle is in viewport coordinates, and so is the result.
    const CornerCellLayout layout =
        layoutCornerCell(table->visualItemRect(item), viewport->font(), viewport, d);
    return layout.truncated ? QRect() : layout.corner;
}

QSize MyItemDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    return QItemDelegate::sizeHint(option, index);
}

QWidget* MyItemDelegate::createEditor(QWidget*, const QStyleOptionViewItem&, const QModelIndex&) const {
    // With no editor returned, the view cannot start editing, whatever its edit triggers are.
    return nullptr;
}

MyItemDelegateRowHeight::MyItemDelegateRowHeight(int rowHeight, QObject* parent)
    : QItemDelegate(parent), m_rowHeight(rowHeight) {}

QSize MyItemDelegateRowHeight::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    // The base returns an item's own size hint if it has one, so that height is replaced as well.
    QSize size = QItemDelegate::sizeHint(option, index);
    if (size.isValid()) {
        size.setHeight(m_rowHeight);
    }
    return size;
}

QWidget* MyItemDelegateRowHeight::createEditor(QWidget*, const QStyleOptionViewItem&,
                                               const QModelIndex&) const {
    return nullptr;
}
