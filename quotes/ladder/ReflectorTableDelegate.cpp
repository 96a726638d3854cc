#include "quotes/ladder/ReflectorTableDelegate.h"

#include "app/widgets/WindowHelpers.h"
#include "quotes/ladder/ReflectorDialog.h"

#include <QIcon>
#include <QPainter>
#include <QTextOption>

#include <algorithm>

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

// Whether drawText lays the text out as it is: it first rewrites line breaks, tabs, length variants and
// (with some flags) mnemonics, and spaces at an edge change how its width is measured.
bool laidOutAsIs(const QString& text) {
    if (text.isEmpty() || text.front().isSpace() || text.back().isSpace()) {
        return false;
    }
    return std::none_of(text.cbegin(), text.cend(), [](QChar c) {
        const char16_t u = c.unicode();
        return u < 0x20 || u == 0x7f || u == 0x9c || u == u'&' || u == 0x2028 || u == 0x2029;
    });
}

// Wide enough that no text wraps, as drawText sets it for a line that does not wrap.
constexpr qreal kUnwrappedLineWidth = 0x01000000;

} // namespace

std::size_t ReflectorTableDelegate::TextKeyHash::operator()(const TextKey& key) const noexcept {
    return qHashMulti(0, key.text, key.width, key.height, key.dpi, static_cast<int>(key.direction));
}

ReflectorTableDelegate::ReflectorTableDelegate(ReflectorDialog* ladder, QObject* parent)
    : QItemDelegate(parent), m_ladder(ladder),
      m_pullAll(fittedPicture(QStringLiteral(":/images/pull_all.png"), QSize(20, 20))),
      m_pull(fittedPicture(QStringLiteral(":/images/pull.png"), QSize(16, 16))) {}

void ReflectorTableDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                   const QModelIndex& index) const {
    // Fills and pictures leave the painter's state as it was; only the text saves and restores it.
    if (index.column() == ReflectorDialog::BP || index.column() == ReflectorDialog::AP) {
        paintPullCell(painter, option, index);
    } else {
        paintValueCell(painter, option, index);
    }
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
    painter->save();
    painter->setFont(font);
    const FittedText& fitted = fittedText(painter, rect, text);
    painter->setPen(Qt::black);
    if (!fitted.layout) {
        painter->setFont(fitted.font);
        painter->drawText(rect, Qt::AlignCenter, text);
        painter->restore();
        return;
    }
    // Placed as drawText places a single line centred in the rectangle, clipped to it only when the text
    // overflows it.
    const QRectF r(rect);
    const qreal top = (r.height() - fitted.height) / 2;
    const QRectF bounds(r.x() + (r.width() - fitted.width) / 2, r.y() + top, fitted.width, fitted.height);
    if (!r.contains(bounds)) {
        painter->setClipRect(r, Qt::IntersectClip);
    }
    fitted.layout->lineAt(0).draw(painter, QPointF(r.x() + (r.width() - fitted.advance) / 2, r.y() + top));
    painter->restore();
}

const ReflectorTableDelegate::FittedText&
ReflectorTableDelegate::fittedText(QPainter* painter, const QRect& rect, const QString& text) const {
    // The kept texts hold for one base font; another (a language or font change) starts them again.
    const QFont& base = painter->font();
    if (base != m_textBaseFont || base.resolveMask() != m_textBaseFont.resolveMask()) {
        m_fittedTexts.clear();
        m_textBaseFont = base;
    }
    const QPaintDevice* device = painter->device();
    TextKey key{text, rect.width(), rect.height(), device ? device->logicalDpiY() : 0,
                painter->layoutDirection()};
    const auto it = m_fittedTexts.find(key);
    if (it != m_fittedTexts.end()) {
        return *it->second;
    }

    auto fitted = std::make_unique<FittedText>();
    fitFontToRect(painter, Qt::AlignCenter, rect, text);
    fitted->font = painter->font();
    if (laidOutAsIs(text)) {
        // One line laid out as drawText lays it out: left-aligned (it centres the line itself), in the
        // painter's direction, never wrapped, at the origin; its glyphs kept for later frames.
        fitted->layout = std::make_unique<QTextLayout>(text, fitted->font);
        QTextOption textOption;
        textOption.setAlignment(Qt::AlignLeft);
        textOption.setTextDirection(painter->layoutDirection());
        fitted->layout->setTextOption(textOption);
        fitted->layout->setCacheEnabled(true);
        fitted->layout->beginLayout();
        QTextLine line = fitted->layout->createLine();
        if (line.isValid()) {
            line.setLineWidth(kUnwrappedLineWidth);
            line.setPosition(QPointF(0, 0));
        }
        fitted->layout->endLayout();
        if (line.isValid()) {
            fitted->width = line.naturalTextWidth();
            fitted->advance = line.horizontalAdvance();
            fitted->height = line.ascent() + line.descent();
        } else {
            fitted->layout.reset();
        }
    }
    if (m_fittedTexts.size() >= kMaxFittedTexts) {
        m_fittedTexts.clear();
    }
    return *m_fittedTexts.emplace(std::move(key), std::move(fitted)).first->second;
}

QSize ReflectorTableDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    return QItemDelegate::sizeHint(option, index);
}

QWidget* ReflectorTableDelegate::createEditor(QWidget*, const QStyleOptionViewItem&,
                                              const QModelIndex&) const {
    return nullptr;
}

void ReflectorTableDelegate::setModelData(QWidget*, QAbstractItemModel*, const QModelIndex&) const {}
