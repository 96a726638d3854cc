/*
 * Draws plain text cells from kept text layouts and hands the cells it does not cover back to the
 * standard paint. The delegate asks KeptCellText first, which goes through its refusals, fetches
 * the layout from KeptStaticTexts and places it. Every refusal comes before the first drawing
 * call, so the standard paint starts on an untouched cell. The kept layouts belong to one font at
 * a time: cells that alternate between fonts would empty them again and again.
 */
#include "shell/KeptCellText.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QWidget>

#include <algorithm>

namespace {

// The text the standard delegate shows for a display value (integers in the option's locale, as the
// view sets it up); false for a value it is not kept for.
bool displayText(const QVariant& value, const QStyleOptionViewItem& option, QString& text) {
    // Signed and unsigned integers are read apart, since an unsigned value above the signed 64-bit
    // maximum would come out negative. Doubles and corner data end in the default branch and are
    // refused.
    switch (value.metaType().id()) {
    case QMetaType::QString:
        text = value.toString();
        return true;
    case QMetaType::Int:
    case QMetaType::LongLong:
        text = option.locale.toString(value.toLongLong());
        return true;
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        text = option.locale.toString(value.toULongLong());
        return true;
    default:
        return false;
    }
}

} // namespace

QStaticText laidOutPlainText(const QString& text, const QFont& font) {
    QStaticText laidOut(text);
    // Otherwise Qt guesses the format, and a text that looks like markup would be laid out as rich
    // text.
    laidOut.setTextFormat(Qt::PlainText);
    laidOut.setPerformanceHint(QStaticText::AggressiveCaching);
    laidOut.prepare(QTransform(), font);
    return laidOut;
}

// The reference is good only until the next call, which may insert into the hash or drop a
// generation.
const QStaticText& KeptStaticTexts::layout(const QString& text, const QFont& font) {
    if (font != m_font) {
        m_texts.clear();
        m_previousTexts.clear();
        m_font = font;
    }
    auto it = m_texts.find(text);
    if (it != m_texts.end()) {
        return *it;
    }
    // With 8192 texts at most, a miss that finds 4096 in the current generation makes it the
    // previous one and drops the one before, so the two together stay within the limit.
    if (m_texts.size() >= m_maxTexts / 2) {
        m_previousTexts = std::move(m_texts);
        m_texts = QHash<QString, QStaticText>();
    }
    // Copied, not moved: until its old generation is dropped, such a text is counted twice by
    // size().
    if (const auto previous = m_previousTexts.constFind(text); previous != m_previousTexts.cend()) {
        it = m_texts.insert(text, *previous);
    } else {
        it = m_texts.insert(text, laidOutPlainText(text, font));
    }
    return *it;
}

bool KeptCellText::paint(QPainter* painter, const QStyleOptionViewItem& option,
                         const QModelIndex& index) const {
    QString text;
    if (!displayText(index.data(Qt::DisplayRole), option, text) || index.data(Qt::DecorationRole).isValid() ||
        index.data(Qt::CheckStateRole).isValid() || index.data(Qt::FontRole).isValid() ||
        index.data(Qt::BackgroundRole).isValid()) {
        return false;
    }
    // A price such as "1.25" passes; a euro sign (U+20AC) is refused.
    if (std::any_of(text.cbegin(), text.cend(),
                    [](QChar c) { return c.unicode() > 0xFF || c == QLatin1Char('\n'); })) {
        return false;
    }
    const QWidget* widget = option.widget;
    const QStyle* style = widget ? widget->style() : QApplication::style();
    // The standard delegate's text margins.
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    const QRect textRect = option.rect.adjusted(margin, 0, -margin, 0);
    // An empty cell needs no layout but is still covered: its selection fill is drawn below.
    const QStaticText* laidOut = text.isEmpty() ? nullptr : &m_texts.layout(text, option.font);
    if (laidOut &&
        (laidOut->size().width() > textRect.width() || laidOut->size().height() > textRect.height())) {
        return false; // elided there
    }
    const QVariant alignment = index.data(Qt::TextAlignmentRole);
    const Qt::Alignment displayAlignment =
        alignment.isValid() ? Qt::Alignment(alignment.toInt()) : option.displayAlignment;
    QPalette::ColorGroup group =
        option.state.testFlag(QStyle::State_Enabled) ? QPalette::Normal : QPalette::Disabled;
    if (group == QPalette::Normal && !option.state.testFlag(QStyle::State_Active)) {
        group = QPalette::Inactive;
    }
    QColor textColour;
    // The selection's text colour wins over the item's own foreground.
    if (option.state.testFlag(QStyle::State_Selected)) {
        painter->fillRect(option.rect, option.palette.brush(group, QPalette::Highlight));
        textColour = option.palette.color(group, QPalette::HighlightedText);
    } else if (const QVariant foreground = index.data(Qt::ForegroundRole); foreground.canConvert<QBrush>()) {
        textColour = qvariant_cast<QBrush>(foreground).color();
    } else {
        textColour = option.palette.color(group, QPalette::Text);
    }
    if (laidOut) {
        // The view uses one painter for many cells, so pen and font are put back for the next one.
        const QPen oldPen = painter->pen();
        const QFont oldFont = painter->font();
        painter->setPen(textColour);
        painter->setFont(option.font);
        // Placed as the standard delegate places its text layout: a box as wide as the text rectangle
        // and as high as the line (whole pixels) aligned in it, the line aligned in the box to the
        // 64th of a pixel the layout works in.
        const Qt::Alignment visual = QStyle::visualAlignment(option.direction, displayAlignment);
        const QRect box = QStyle::alignedRect(
            option.direction, visual, QSize(textRect.width(), int(laidOut->size().height())), textRect);
        // In 64ths of a pixel: a text 50.5 wide in a rectangle of 80 leaves 5120 - 3232 = 1888,
        // which is an offset of 29.5 pixels when right-aligned and 14.75 when centred.
        const int free = textRect.width() * 64 - qRound(laidOut->size().width() * 64);
        int offset = 0;
        if (visual & Qt::AlignRight) {
            offset = free;
        } else if (visual & Qt::AlignHCenter) {
            offset = free / 2;
        }
        painter->drawStaticText(QPointF(box.left() + offset / 64.0, box.top()), *laidOut);
        painter->setFont(oldFont);
        painter->setPen(oldPen);
    }
    return true;
}

KeptTextItemDelegate::KeptTextItemDelegate(QObject* parent) : MyItemDelegate(parent) {}

void KeptTextItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const {
    if (!m_texts.paint(painter, option, index)) {
        MyItemDelegate::paint(painter, option, index);
        return;
    }
    // Drawn last, so the frame lies over the fill and the text; the standard paint above draws its
    // own.
    if (option.state.testFlag(QStyle::State_HasFocus)) {
        drawFocus(painter, setOptions(index, option), option.rect);
    }
}
