#include "quotes/board/HotQuoteItemDelegate.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>
#include <QTableWidget>
#include <QTextLayout>
#include <QWidget>

#include <algorithm>
#include <vector>

namespace {

// Where c stands in HotQuoteItemDelegate::kNumberChars, or -1.
int numberCharIndex(char16_t c) {
    static const auto table = [] {
        std::array<signed char, 128> t{};
        t.fill(-1);
        for (int i = 0; i < HotQuoteItemDelegate::kNumberCharCount; ++i) {
            t[static_cast<unsigned char>(HotQuoteItemDelegate::kNumberChars[i])] =
                static_cast<signed char>(i);
        }
        return t;
    }();
    return c < 128 ? table[c] : -1;
}

// A text in which every run of three number characters occurs once (a de Bruijn sequence), so that one
// layout shows how the font places each character after any two others.
QString everyRunOfThreeNumberChars() {
    constexpr int k = HotQuoteItemDelegate::kNumberCharCount;
    constexpr int n = 3;
    std::vector<int> a(static_cast<std::size_t>(k * n), 0);
    std::vector<int> sequence;
    const auto build = [&](const auto& self, int t, int p) -> void {
        if (t > n) {
            if (n % p == 0) {
                sequence.insert(sequence.end(), a.begin() + 1, a.begin() + p + 1);
            }
            return;
        }
        a[static_cast<std::size_t>(t)] = a[static_cast<std::size_t>(t - p)];
        self(self, t + 1, p);
        for (int j = a[static_cast<std::size_t>(t - p)] + 1; j < k; ++j) {
            a[static_cast<std::size_t>(t)] = j;
            self(self, t + 1, t);
        }
    };
    build(build, 1, 1);
    // The sequence is cyclic: its first two characters close the last runs.
    sequence.push_back(sequence[0]);
    sequence.push_back(sequence[1]);
    QString text;
    text.reserve(static_cast<qsizetype>(sequence.size()));
    for (const int i : sequence) {
        text.append(QLatin1Char(HotQuoteItemDelegate::kNumberChars[i]));
    }
    return text;
}

} // namespace

HotQuoteItemDelegate::HotQuoteItemDelegate(QObject* parent) : MyItemDelegate(parent) {}

void HotQuoteItemDelegate::setPlacesNumbersByAdvances(bool places) {
    m_placesNumbers = places;
}

void HotQuoteItemDelegate::useFont(const QFont& font) const {
    if (font != m_font) {
        m_numbers = NumberGlyphs();
        m_font = font;
    }
}

void HotQuoteItemDelegate::prepareNumbers() const {
    NumberGlyphs numbers;
    numbers.prepared = true;
    m_numbers = numbers;
    // Lines the glyph run would not draw.
    if (m_font.underline() || m_font.overline() || m_font.strikeOut()) {
        return;
    }
    const QString sample = everyRunOfThreeNumberChars();
    QTextLayout layout(sample, m_font);
    QTextOption textOption;
    textOption.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(textOption);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    if (!line.isValid()) {
        return;
    }
    line.setNumColumns(static_cast<int>(sample.size()));
    layout.endLayout();
    const QList<QGlyphRun> runs = layout.glyphRuns();
    if (runs.size() != 1) {
        return; // glyphs from more than one font
    }
    const QList<quint32> glyphs = runs[0].glyphIndexes();
    const QList<QPointF> positions = runs[0].positions();
    if (glyphs.size() != sample.size() || positions.size() != sample.size() || positions[0].x() != 0.0) {
        return;
    }
    std::array<bool, kNumberCharCount> seen{};
    std::array<bool, kNumberCharCount> measured{};
    const qreal baseline = positions[0].y();
    for (qsizetype i = 0; i < sample.size(); ++i) {
        const auto c = static_cast<std::size_t>(numberCharIndex(sample[i].unicode()));
        if (positions[i].y() != baseline) {
            return;
        }
        if (!seen[c]) {
            numbers.glyphs[c] = glyphs[i];
            seen[c] = true;
        } else if (numbers.glyphs[c] != glyphs[i]) {
            return;
        }
        if (i + 1 < sample.size()) {
            const qreal advance = positions[i + 1].x() - positions[i].x();
            if (!measured[c]) {
                numbers.advances[c] = advance;
                measured[c] = true;
            } else if (numbers.advances[c] != advance) {
                return;
            }
        }
    }
    if (std::find(measured.cbegin(), measured.cend(), false) != measured.cend()) {
        return;
    }
    // The laid-out text must be as wide as the advances add up to, so a number is placed in its cell as
    // the laid-out text would be.
    qreal width = 0;
    for (const QChar c : sample) {
        width += numbers.advances[static_cast<std::size_t>(numberCharIndex(c.unicode()))];
    }
    const QStaticText whole = laidOutPlainText(sample, m_font);
    if (whole.size().width() != width) {
        return;
    }
    numbers.rawFont = runs[0].rawFont();
    numbers.baseline = baseline;
    numbers.height = whole.size().height();
    numbers.usable = true;
    m_numbers = numbers;
    m_numberRun = QGlyphRun();
    m_numberRun.setRawFont(m_numbers.rawFont);
}

bool HotQuoteItemDelegate::numberSize(const QString& text, QSizeF* size) const {
    if (!m_placesNumbers || text.isEmpty() || text.size() > kMaxNumberLength ||
        std::any_of(text.cbegin(), text.cend(), [](QChar c) { return numberCharIndex(c.unicode()) < 0; })) {
        return false;
    }
    if (!m_numbers.prepared) {
        prepareNumbers();
    }
    if (!m_numbers.usable) {
        return false;
    }
    qreal width = 0;
    for (const QChar c : text) {
        width += m_numbers.advances[static_cast<std::size_t>(numberCharIndex(c.unicode()))];
    }
    *size = QSizeF(width, m_numbers.height);
    return true;
}

void HotQuoteItemDelegate::drawNumber(QPainter* painter, const QPointF& topLeft, const QString& text) const {
    std::array<quint32, kMaxNumberLength> glyphs;
    std::array<QPointF, kMaxNumberLength> positions;
    qreal x = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const auto c = static_cast<std::size_t>(numberCharIndex(text[i].unicode()));
        glyphs[static_cast<std::size_t>(i)] = m_numbers.glyphs[c];
        positions[static_cast<std::size_t>(i)] = QPointF(x, m_numbers.baseline);
        x += m_numbers.advances[c];
    }
    m_numberRun.setRawData(glyphs.data(), positions.data(), static_cast<int>(text.size()));
    painter->drawGlyphRun(topLeft, m_numberRun);
    m_numberRun.setRawData(nullptr, nullptr, 0); // the arrays leave with this call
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
    // A table widget's cell is read from its item: the same data as through the model, without the
    // model's look-up of the item for every role.
    const auto* tableWidget = qobject_cast<const QTableWidget*>(option.widget);
    const bool fromItem = tableWidget && index.model() == tableWidget->model();
    const QTableWidgetItem* item = fromItem ? tableWidget->itemFromIndex(index) : nullptr;
    const auto data = [&](int role) {
        return fromItem ? (item ? item->data(role) : QVariant()) : index.data(role);
    };
    const QVariant display = data(Qt::DisplayRole);
    if (display.metaType() != QMetaType::fromType<QString>() || data(Qt::DecorationRole).isValid() ||
        data(Qt::CheckStateRole).isValid() || data(Qt::FontRole).isValid()) {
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
    useFont(option.font);
    QSizeF textSize;
    const bool number = numberSize(text, &textSize);
    const QStaticText* laidOut = text.isEmpty() || number ? nullptr : &m_texts.layout(text, option.font);
    if (laidOut) {
        textSize = laidOut->size();
    }
    if (textSize.width() > textRect.width()) {
        MyItemDelegate::paint(painter, option, index); // elided there
        return;
    }
    // What the standard delegate takes from the item: alignment and text colour.
    const QVariant alignment = data(Qt::TextAlignmentRole);
    const Qt::Alignment displayAlignment =
        alignment.isValid() ? Qt::Alignment(alignment.toInt()) : option.displayAlignment;
    QPalette::ColorGroup group =
        option.state.testFlag(QStyle::State_Enabled) ? QPalette::Normal : QPalette::Disabled;
    if (group == QPalette::Normal && !option.state.testFlag(QStyle::State_Active)) {
        group = QPalette::Inactive;
    }
    const QPen oldPen = painter->pen();
    if (const QVariant background = data(Qt::BackgroundRole); background.canConvert<QBrush>()) {
        painter->fillRect(option.rect, qvariant_cast<QBrush>(background));
    }
    QColor textColour;
    if (option.state.testFlag(QStyle::State_Selected)) {
        painter->fillRect(option.rect, option.palette.brush(group, QPalette::Highlight));
        textColour = option.palette.color(group, QPalette::HighlightedText);
    } else if (const QVariant foreground = data(Qt::ForegroundRole); foreground.canConvert<QBrush>()) {
        textColour = qvariant_cast<QBrush>(foreground).color();
    } else {
        textColour = option.palette.color(group, QPalette::Text);
    }
    if (laidOut || number) {
        painter->setPen(textColour);
        if (painter->font() != option.font) {
            painter->setFont(option.font);
        }
        const QRect place =
            QStyle::alignedRect(option.direction, QStyle::visualAlignment(option.direction, displayAlignment),
                                textSize.toSize(), textRect);
        if (number) {
            drawNumber(painter, place.topLeft(), text);
        } else {
            painter->drawStaticText(place.topLeft(), *laidOut);
        }
    }
    if (option.state.testFlag(QStyle::State_HasFocus)) {
        drawFocus(painter, setOptions(index, option), option.rect);
    }
    painter->setPen(oldPen);
}
