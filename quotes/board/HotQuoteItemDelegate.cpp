#include "quotes/board/HotQuoteItemDelegate.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>
#include <QWidget>

#include <algorithm>

HotQuoteItemDelegate::HotQuoteItemDelegate(QObject* parent) : MyItemDelegate(parent) {}

const QStaticText& HotQuoteItemDelegate::layout(const QString& text, const QFont& font) const {
    if (font != m_font || m_texts.size() >= kMaxCachedTexts) {
        m_texts.clear();
        m_font = font;
    }
    auto it = m_texts.find(text);
    if (it == m_texts.end()) {
        QStaticText laidOut(text);
        laidOut.setTextFormat(Qt::PlainText);
        laidOut.setPerformanceHint(QStaticText::AggressiveCaching);
        laidOut.prepare(QTransform(), font);
        it = m_texts.insert(text, laidOut);
    }
    return *it;
}

void HotQuoteItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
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
