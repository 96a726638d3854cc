#include "shell/MyItemDelegate.h"

#include "shell/QTableWidgetEx.h"
#include "shell/ShellEvents.h"

#include <QBrush>
#include <QCoreApplication>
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
    if (focused) {
        drawDottedFrame(painter, r);
    }
    QRect textArea(r.left() + 3, r.top(), r.width() - 6, r.height());
    QColor colour;
    if (foregroundColour(d.table(), d.row(), d.column(), &colour)) {
        QPen pen = painter->pen();
        pen.setColor(colour);
        painter->setPen(pen);
    }

    const int mainFlags = Qt::AlignLeft | Qt::AlignVCenter;
    QRect mainRect = painter->boundingRect(textArea, mainFlags, d.text());
    const bool truncated = mainRect.width() > textArea.width();
    if (truncated) {
        mainRect.setWidth(textArea.width());
    }
    painter->drawText(mainRect, mainFlags, d.text());

    bool hovered = false;
    if (!truncated) {
        textArea.setLeft(textArea.left() + mainRect.width());
        QFont font = painter->font();
        // A font sized in pixels has no point size: the corner keeps the cell's font.
        const int cornerSize = font.pointSize() * 4 / 5;
        if (cornerSize > 0) {
            font.setPointSize(cornerSize);
            painter->setFont(font);
        }
        const int cornerFlags = Qt::AlignLeft | Qt::AlignTop;
        QRect corner = painter->boundingRect(textArea, cornerFlags, d.cornerText());
        if (corner.width() > textArea.width()) {
            corner.setWidth(textArea.width());
        } else {
            corner.moveRight(textArea.right());
        }
        painter->drawText(corner, cornerFlags, d.cornerText());

        const auto* table = qobject_cast<const QTableWidgetEx*>(d.table());
        if (selected && table && table->hasMousePosition() && corner.contains(table->mousePosition())) {
            hovered = true;
            painter->drawRect(corner);
        }
    }
    painter->restore();

    const bool isReported = m_reportedTable && m_reportedTable == d.table() && m_reportedRow == d.row() &&
                            m_reportedColumn == d.column();
    if (hovered && !isReported) {
        m_reportedTable = d.table();
        m_reportedRow = d.row();
        m_reportedColumn = d.column();
        if (QObject* receiver = d.receiver()) {
            QCoreApplication::postEvent(receiver, new SelectCornerDataEvent(d.table(), d.row(), d.column()));
        }
    } else if (!hovered && isReported) {
        m_reportedTable = nullptr;
        m_reportedRow = -1;
        m_reportedColumn = -1;
    }
}

QSize MyItemDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    return QItemDelegate::sizeHint(option, index);
}

QWidget* MyItemDelegate::createEditor(QWidget*, const QStyleOptionViewItem&, const QModelIndex&) const {
    return nullptr;
}

MyItemDelegateRowHeight::MyItemDelegateRowHeight(int rowHeight, QObject* parent)
    : QItemDelegate(parent), m_rowHeight(rowHeight) {}

QSize MyItemDelegateRowHeight::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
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
