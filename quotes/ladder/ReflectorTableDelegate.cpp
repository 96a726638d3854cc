#include "quotes/ladder/ReflectorTableDelegate.h"

#include "app/widgets/WindowHelpers.h"
#include "quotes/ladder/ReflectorDialog.h"

#include <QIcon>
#include <QPainter>

const QColor ReflectorTableDelegate::kSlate(113, 127, 144);
const QColor ReflectorTableDelegate::kGreen(145, 237, 146);
const QColor ReflectorTableDelegate::kRed(241, 128, 129);
const QColor ReflectorTableDelegate::kGrey(172, 167, 172);
const QColor ReflectorTableDelegate::kYellow(255, 242, 0);
const QColor ReflectorTableDelegate::kFrame(216, 216, 216);

namespace {

// The picture at the icon's first size, scaled to fit the box with its aspect kept.
QPixmap fittedPicture(const QString& path, const QSize& box) {
    const QIcon icon(path);
    const QList<QSize> sizes = icon.availableSizes();
    if (sizes.isEmpty()) {
        return QPixmap();
    }
    const QSize size = sizes.first().scaled(box, Qt::KeepAspectRatio);
    return icon.pixmap(size);
}

// The outline a solid one-pixel pen draws around the rectangle (its right and bottom edge one pixel out), as
// four filled lines: far cheaper than stroking, and it is painted for most cells of every frame.
void drawFrame(QPainter* painter, const QRect& r) {
    const int w = r.width() + 1;
    const int h = r.height() + 1;
    painter->fillRect(QRect(r.left(), r.top(), w, 1), ReflectorTableDelegate::kFrame);
    painter->fillRect(QRect(r.left(), r.top() + h - 1, w, 1), ReflectorTableDelegate::kFrame);
    painter->fillRect(QRect(r.left(), r.top(), 1, h), ReflectorTableDelegate::kFrame);
    painter->fillRect(QRect(r.left() + w - 1, r.top(), 1, h), ReflectorTableDelegate::kFrame);
}

} // namespace

ReflectorTableDelegate::ReflectorTableDelegate(ReflectorDialog* ladder, QObject* parent)
    : QItemDelegate(parent), m_ladder(ladder),
      m_pullAll(fittedPicture(QStringLiteral(":/images/pull_all.png"), QSize(20, 20))),
      m_pull(fittedPicture(QStringLiteral(":/images/pull.png"), QSize(16, 16))) {}

void ReflectorTableDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                   const QModelIndex& index) const {
    painter->save();
    if (index.column() == ReflectorDialog::BP || index.column() == ReflectorDialog::AP) {
        paintPullCell(painter, option, index);
    } else {
        paintValueCell(painter, option, index);
    }
    painter->restore();
}

void ReflectorTableDelegate::paintPullCell(QPainter* painter, const QStyleOptionViewItem& option,
                                           const QModelIndex& index) const {
    const QRect& r = option.rect;
    painter->fillRect(r, kSlate);
    if (option.state.testFlag(QStyle::State_Selected)) {
        painter->fillRect(r, option.palette.highlight());
    }
    if (index.data(Qt::DisplayRole).toString() != QLatin1String("X")) {
        return;
    }
    const int rows = index.model() ? index.model()->rowCount() : 0;
    const bool edgeRow = index.row() == 0 || index.row() == rows - 1;
    const QPixmap& picture = edgeRow ? m_pullAll : m_pull;
    if (picture.isNull()) {
        return;
    }
    QRect target(QPoint(0, 0), picture.deviceIndependentSize().toSize());
    target.moveCenter(r.center());
    painter->drawPixmap(target, picture);
}

void ReflectorTableDelegate::paintValueCell(QPainter* painter, const QStyleOptionViewItem& option,
                                            const QModelIndex& index) const {
    const QRect& r = option.rect;
    const int row = index.row();
    const int column = index.column();
    const QString text = index.data(Qt::DisplayRole).toString();
    const bool hasText = !text.isEmpty();

    switch (column) {
    case ReflectorDialog::BidQ:
        painter->fillRect(r, row == 0 ? kGrey : kGreen);
        break;
    case ReflectorDialog::Price:
        if (row == 0) {
            painter->fillRect(r, kGrey);
        }
        break;
    case ReflectorDialog::AskQ:
        painter->fillRect(r, row == 0 ? kGrey : kRed);
        break;
    case ReflectorDialog::MBQ:
        painter->fillRect(r, hasText ? kGreen : kSlate);
        break;
    case ReflectorDialog::MAQ:
        painter->fillRect(r, hasText ? kRed : kSlate);
        break;
    default:
        break;
    }

    QRect frame;
    switch (column) {
    case ReflectorDialog::MBQ:
        frame = hasText ? r.adjusted(1, 0, 0, -1) : QRect();
        break;
    case ReflectorDialog::BidQ:
        frame = r.adjusted(1, 0, 0, 0);
        break;
    case ReflectorDialog::Price:
        frame = r;
        break;
    case ReflectorDialog::AskQ:
        frame = r.adjusted(0, 0, -1, 0);
        break;
    case ReflectorDialog::MAQ:
        frame = hasText ? r.adjusted(-1, 0, -1, -1) : QRect();
        break;
    default:
        break;
    }
    if (frame.isValid()) {
        drawFrame(painter, frame);
    }

    const ReflectorDialog* ladder = m_ladder.data();
    const std::optional<ReflectorDragRecord>* drag = ladder ? &ladder->dragRecord() : nullptr;
    if (drag && drag->has_value() && (*drag)->startColumn == column && (*drag)->targetRow == row &&
        (*drag)->targetColumn == column) {
        painter->fillRect(r, kYellow);
        drawFittedText(painter, option.font, r, QStringLiteral("M ") + QString::number((*drag)->quantity));
        return;
    }
    if (option.state.testFlag(QStyle::State_Selected)) {
        painter->fillRect(r, option.palette.highlight());
    }
    if (hasText) {
        drawFittedText(painter, option.font, r, text);
    }
}

void ReflectorTableDelegate::drawFittedText(QPainter* painter, const QFont& font, const QRect& rect,
                                            const QString& text) const {
    const QPaintDevice* device = painter->device();
    const QString key = font.key() + QLatin1Char('\x1f') + QString::number(rect.width()) + QLatin1Char('x') +
                        QString::number(rect.height()) + QLatin1Char('@') +
                        QString::number(device ? device->logicalDpiY() : 0) + QLatin1Char('\x1f') + text;
    const auto it = m_fittedFonts.constFind(key);
    if (it != m_fittedFonts.constEnd()) {
        painter->setFont(*it);
    } else {
        painter->setFont(font);
        fitFontToRect(painter, Qt::AlignCenter, rect, text);
        if (m_fittedFonts.size() >= kMaxFittedFonts) {
            m_fittedFonts.clear();
        }
        m_fittedFonts.insert(key, painter->font());
    }
    painter->setPen(Qt::black);
    painter->drawText(rect, Qt::AlignCenter, text);
}

QSize ReflectorTableDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    return QItemDelegate::sizeHint(option, index);
}

QWidget* ReflectorTableDelegate::createEditor(QWidget*, const QStyleOptionViewItem&,
                                              const QModelIndex&) const {
    return nullptr;
}

void ReflectorTableDelegate::setModelData(QWidget*, QAbstractItemModel*, const QModelIndex&) const {}
