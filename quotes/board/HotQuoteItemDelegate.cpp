#include "quotes/board/HotQuoteItemDelegate.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>
#include <QWidget>

#include <algorithm>

HotQuoteItemDelegate::HotQuoteItemDelegate(QObject* parent) : MyItemDelegate(parent) {}

const QStaticText& HotQuoteItemDelegate::layout(const QString& text, const QFont& font) const {
    if (font != m_font) {
        m_texts.clear();
        m_previousTexts.clear();
        m_font = font;
    }
    auto it = m_texts.find(text);
    if (it != m_texts.end()) {
        return *it;
    }
    // A full cache starts again, keeping the texts of the generation before at hand: texts that keep coming
    // back (prices, quantities) move over on their next use instead of being laid out again, while texts
    // seen once (a growing day volume) leave with their generation.
    if (m_texts.size() >= kMaxCachedTexts / 2) {
        m_previousTexts = std::move(m_texts);
        m_texts = QHash<QString, QStaticText>();
    }
    if (const auto previous = m_previousTexts.constFind(text); previous != m_previousTexts.cend()) {
        it = m_texts.insert(text, *previous);
    } else {
        QStaticText laidOut(text);
        laidOut.setTextFormat(Qt::PlainText);
        laidOut.setPerformanceHint(QStaticText::AggressiveCaching);
        laidOut.prepare(QTransform(), font);
        it = m_texts.insert(text, laidOut);
    }
    return *it;
}

QSize HotQuoteItemDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const QSize hint = MyItemDelegate::sizeHint(option, index);
    return m_drawsGrid && hint.isValid() ? hint + QSize(1, 1) : hint;
}

QColor HotQuoteItemDelegate::gridColour(const QStyleOptionViewItem& option) const {
    // The colour the table takes for its grid; the style works it out from the palette, so it is asked
    // once per palette.
    if (option.palette.cacheKey() != m_gridPaletteKey) {
        const QWidget* widget = option.widget;
        const QStyle* style = widget ? widget->style() : QApplication::style();
        m_gridColour = QColor::fromRgba(
            static_cast<QRgb>(style->styleHint(QStyle::SH_Table_GridLineColor, &option, widget)));
        m_gridPaletteKey = option.palette.cacheKey();
    }
    return m_gridColour;
}

void HotQuoteItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const {
    if (!m_drawsGrid) {
        paintCell(painter, option, index);
        return;
    }
    // Where the table would draw its grid: the cell's bottom pixel row and its right pixel column (the left
    // one from right to left).
    const bool rightToLeft = option.direction == Qt::RightToLeft;
    QStyleOptionViewItem cell = option;
    cell.rect.adjust(rightToLeft ? 1 : 0, 0, rightToLeft ? 0 : -1, -1);
    paintCell(painter, cell, index);
    const QRect& r = option.rect;
    const QColor colour = gridColour(option);
    painter->fillRect(QRect(r.left(), r.bottom(), r.width(), 1), colour);
    painter->fillRect(QRect(rightToLeft ? r.left() : r.right(), r.top(), 1, r.height() - 1), colour);
}

void HotQuoteItemDelegate::paintCell(QPainter* painter, const QStyleOptionViewItem& option,
                                     const QModelIndex& index) const {
    const QVariant display = index.data(Qt::DisplayRole);
    if (display.metaType() != QMetaType::fromType<QString>() || index.data(Qt::DecorationRole).isValid() ||
        index.data(Qt::CheckStateRole).isValid() || index.data(Qt::FontRole).isValid()) {
        MyItemDelegate::paint(painter, option, index);
        return;
    }
    const QString text = display.toString();
    // Text beyond Latin-1 (the Chinese texts, the arrows of the change) may take glyphs from another
    // font, which the standard delegate places by that font's own metrics: it keeps drawing those.
    if (std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() > 0xFF; })) {
        MyItemDelegate::paint(painter, option, index);
        return;
    }
    const QWidget* widget = option.widget;
    const QStyle* style = widget ? widget->style() : QApplication::style();
    // The standard delegate's text margins.
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    const QRect textRect = option.rect.adjusted(margin, 0, -margin, 0);
    const QStaticText* laidOut = text.isEmpty() ? nullptr : &layout(text, option.font);
    if (laidOut && laidOut->size().width() > textRect.width()) {
        MyItemDelegate::paint(painter, option, index); // elided there
        return;
    }
    // What the standard delegate takes from the item: alignment and text colour.
    const QVariant alignment = index.data(Qt::TextAlignmentRole);
    const Qt::Alignment displayAlignment =
        alignment.isValid() ? Qt::Alignment(alignment.toInt()) : option.displayAlignment;
    QPalette::ColorGroup group =
        option.state.testFlag(QStyle::State_Enabled) ? QPalette::Normal : QPalette::Disabled;
    if (group == QPalette::Normal && !option.state.testFlag(QStyle::State_Active)) {
        group = QPalette::Inactive;
    }
    const QPen oldPen = painter->pen();
    if (const QVariant background = index.data(Qt::BackgroundRole); background.canConvert<QBrush>()) {
        painter->fillRect(option.rect, qvariant_cast<QBrush>(background));
    }
    QColor textColour;
    if (option.state.testFlag(QStyle::State_Selected)) {
        painter->fillRect(option.rect, option.palette.brush(group, QPalette::Highlight));
        textColour = option.palette.color(group, QPalette::HighlightedText);
    } else if (const QVariant foreground = index.data(Qt::ForegroundRole); foreground.canConvert<QBrush>()) {
        textColour = qvariant_cast<QBrush>(foreground).color();
    } else {
        textColour = option.palette.color(group, QPalette::Text);
    }
    if (laidOut) {
        painter->setPen(textColour);
        if (painter->font() != option.font) {
            painter->setFont(option.font);
        }
        const QRect place =
            QStyle::alignedRect(option.direction, QStyle::visualAlignment(option.direction, displayAlignment),
                                laidOut->size().toSize(), textRect);
        painter->drawStaticText(place.topLeft(), *laidOut);
    }
    if (option.state.testFlag(QStyle::State_HasFocus)) {
        drawFocus(painter, setOptions(index, option), option.rect);
    }
    painter->setPen(oldPen);
}
