/*
 * Supplies the drawing steps that chart panes share: output pens, legend text, fitted labels,
 * margins, grid lines and fonts. TextLayouts keeps texts already laid out and draws them again
 * without a new layout, handing cases it does not cover to QPainter::drawText. LegendLine and
 * drawFittedText work with or without such a store. The text helpers measure and draw with the
 * painter's current font, so it must be set before they are called.
 */
#include "chart/widgets/ChartPainting.h"

#include "app/core/FontSetting.h"
#include "app/core/LanguageSetting.h"
#include "app/widgets/WidgetFontApplier.h"
#include "app/widgets/WindowHelpers.h"
#include "chart/widgets/ChartGeometry.h"

#include <QFontMetrics>
#include <QPaintDevice>
#include <QPainter>
#include <QStringList>
#include <QTextLayout>
#include <QWidget>

#include <algorithm>
#include <cmath>

OutputPen outputPenOf(const IndicatorInfoWithNames& info, const IndicatorSeries& output, std::size_t j) {
    OutputPen pen;
    // A style set for this output index wins; outputs beyond the style list fall back to the
    // colour, width and flag that came with the series.
    if (j < info.info.outputStyles.size()) {
        const OutputStyle& style = info.info.outputStyles[j];
        // QColor turns invalid when a component lies outside 0 .. 255, hence the clamping.
        pen.color = QColor(std::clamp(style.red, 0, 255), std::clamp(style.green, 0, 255),
                           std::clamp(style.blue, 0, 255));
        pen.width = style.width;
        pen.flag = style.flag;
    } else {
        pen.color = toQColor(output.parameter.Color);
        pen.width = output.parameter.Width;
        pen.flag = output.parameter.ParamFlag;
    }
    pen.width = std::max(pen.width, 1);
    return pen;
}

QString indicatorValuesText(const std::vector<double>& values) {
    QStringList texts;
    for (double v : values) {
        texts << QString::number(v, 'g', 6);
    }
    return texts.join(',');
}

QString outputLabel(const IndicatorSeriesList& list, std::size_t j) {
    // A sole output needs no name to tell it apart. With several, "outHigh" is shown as "High - ".
    if (list.size() <= 1 || j >= list.size()) {
        return QString();
    }
    QString name = QString::fromStdString(list[j].parameter.ParamName);
    if (name.startsWith(QLatin1String("out"))) {
        name = name.mid(3);
    }
    return name + " - ";
}

QRect measuredText(const QPainter& painter, const QRect& box, const QString& text) {
    const QFontMetrics metrics = painter.fontMetrics();
    const int height = metrics.height();
    // Only the height is fitted to the box: a text 14 high in a box 20 high starts 3 pixels down,
    // while the width may run past the box.
    return QRect(box.left(), box.top() + (box.height() - height) / 2, metrics.horizontalAdvance(text),
                 height);
}

namespace {

// The pane's texts: axis labels, legend pieces and tags, each a few characters long. More than this many
// different texts (a long scroll through the time axis) start the set afresh.
constexpr std::size_t kMaxLaidTexts = 512;

bool isOneLineText(const QString& text) {
    for (const QChar c : text) {
        if (c == u'\n' || c == u'\r' || c == u'\t' || c == QChar(0x9c)) {
            return false;
        }
    }
    return true;
}

} // namespace

TextLayouts::TextLayouts() = default;
// Defined where QTextLayout is a complete type, which destroying the owned layouts requires.
TextLayouts::~TextLayouts() = default;

TextLayouts::Laid& TextLayouts::laidOut(const QPainter& painter, const QString& text) {
    const QFont& font = painter.font();
    const int dpi = painter.device() ? painter.device()->logicalDpiY() : 0;
    // Clearing has to come before the lookup, or the returned reference would dangle. A later call
    // may clear too, so callers must not hold a reference across calls.
    if (m_laid.size() >= kMaxLaidTexts) {
        m_laid.clear();
    }
    Laid& laid = m_laid[Key{text, font.pointSizeF()}];
    // The key holds just text and point size; family, weight, resolution and direction are
    // compared here, and a mismatch rebuilds the entry in place.
    if (laid.layout && laid.dpi == dpi && laid.font == font &&
        laid.layout->textOption().textDirection() == painter.layoutDirection()) {
        return laid;
    }
    // Resets the whole entry, so an advance measured with the former font is dropped as well.
    laid = Laid{};
    laid.font = font;
    laid.dpi = dpi;
    // As QPainter lays out the text of drawText: one line of unlimited width, left aligned, in the
    // painter's direction.
    laid.layout = std::make_unique<QTextLayout>(text, font);
    laid.layout->setCacheEnabled(true);
    QTextOption option;
    option.setTextDirection(painter.layoutDirection());
    option.setAlignment(Qt::AlignLeft);
    laid.layout->setTextOption(option);
    laid.layout->beginLayout();
    QTextLine line = laid.layout->createLine();
    if (line.isValid()) {
        line.setLineWidth(0x01000000);
        line.setPosition(QPointF(0., 0.));
        laid.height = line.ascent() + line.descent();
        laid.width = line.naturalTextWidth();
    }
    laid.layout->endLayout();
    return laid;
}

void TextLayouts::draw(QPainter& painter, const QRect& box, int flags, const QString& text) {
    constexpr int covered = Qt::AlignLeft | Qt::AlignTop | Qt::AlignVCenter | Qt::TextDontClip;
    const QFont& font = painter.font();
    // Only left-aligned, undecorated, left-to-right text on one line takes the stored layout; any
    // other flag, such as right alignment or word wrap, goes to drawText.
    if ((flags & ~covered) != 0 || !(flags & Qt::AlignLeft) || painter.layoutDirection() == Qt::RightToLeft ||
        font.underline() || font.overline() || font.strikeOut() || !isOneLineText(text)) {
        painter.drawText(box, flags, text);
        return;
    }
    if (text.isEmpty() || painter.pen().style() == Qt::NoPen) {
        return;
    }
    const Laid& laid = laidOut(painter, text);
    if (laid.layout->lineCount() != 1) {
        painter.drawText(box, flags, text);
        return;
    }
    const QRectF r(box);
    // Without AlignVCenter the text starts at the top edge of the box.
    const qreal yoff = (flags & Qt::AlignVCenter) ? (r.height() - laid.height) / 2 : 0;
    const QPointF at(r.x(), r.y() + yoff);
    // The clip is set only when the text would leave the box. IntersectClip keeps a clip the
    // caller has already set, and restore brings it back.
    const bool clip = !(flags & Qt::TextDontClip) && !r.contains(QRectF(at, QSizeF(laid.width, laid.height)));
    if (clip) {
        painter.save();
        painter.setClipRect(r, Qt::IntersectClip);
    }
    // The line is drawn with the painter's current pen, so one stored layout serves every colour.
    laid.layout->lineAt(0).draw(&painter, at);
    if (clip) {
        painter.restore();
    }
}

int TextLayouts::advance(const QPainter& painter, const QString& text) {
    Laid& laid = laidOut(painter, text);
    // A negative advance marks a text not measured yet. Font metrics are used, as in measuredText,
    // so a legend advances alike with and without a store.
    if (laid.advance < 0) {
        laid.advance = painter.fontMetrics().horizontalAdvance(text);
    }
    return laid.advance;
}

bool LegendLine::add(const QString& text, const QColor& color) {
    const int right = m_box.left() + m_box.width();
    if (m_x >= right) {
        return false;
    }
    // The piece gets all the room that is left: in a box from 5 to 105, a 40-pixel text at 80 is
    // cut to 25 pixels, and the position moves to 120, so later pieces are refused.
    const QRect box(m_x, m_box.top(), right - m_x, m_box.height());
    m_painter.setPen(color);
    if (m_texts) {
        m_texts->draw(m_painter, box, Qt::AlignLeft | Qt::AlignVCenter, text);
        m_x += m_texts->advance(m_painter, text);
    } else {
        m_painter.drawText(box, Qt::AlignLeft | Qt::AlignVCenter, text);
        m_x += measuredText(m_painter, box, text).width();
    }
    return m_x < right;
}

void drawFittedText(QPainter& painter, const QRect& box, int flags, const QString& text, TextLayouts* texts) {
    const int width = texts ? texts->advance(painter, text) : painter.fontMetrics().horizontalAdvance(text);
    // A font sized in pixels reports a point size of -1 and cannot be scaled this way, so its text
    // is drawn as it is.
    if (width <= box.width() || box.width() <= 0 || painter.font().pointSizeF() <= 0) {
        if (texts) {
            texts->draw(painter, box, flags, text);
        } else {
            painter.drawText(box, flags, text);
        }
        return;
    }
    // A copy is needed, because painter.font() returns a reference and setFont changes what it
    // refers to.
    const QFont font = painter.font();
    QFont smaller = font;
    // Rounds down to half points: 9 points for a 40-pixel text in 30 pixels gives 6.75, so 6.5.
    // The half steps also limit how many sizes of one text TextLayouts has to keep.
    smaller.setPointSizeF(std::max(1.0, std::floor(font.pointSizeF() * box.width() / width * 2) / 2));
    painter.setFont(smaller);
    if (texts) {
        texts->draw(painter, box, flags, text);
    } else {
        painter.drawText(box, flags, text);
    }
    painter.setFont(font);
}

void fillMargins(QPainter& painter, const QRect& pane, const QRect& plot, const QColor& background) {
    // QRect::right() is one pixel less than left plus width, so the edge is computed to start the
    // margin just past the plot.
    const int right = plot.left() + plot.width();
    const int bottom = plot.top() + plot.height();
    painter.fillRect(0, 0, plot.left(), pane.height(), background);
    painter.fillRect(0, 0, pane.width(), plot.top(), background);
    painter.fillRect(right, 0, pane.width() - right, pane.height(), background);
    painter.fillRect(0, bottom, pane.width(), pane.height() - bottom, background);
}

void paintGridLines(QPainter& painter, const QColor& color, const QRect& plot, int spacing, int gridStep,
                    int pageWidth, int rowStep, int rows) {
    const int right = plot.left() + plot.width();
    const int bottom = plot.top() + plot.height();
    painter.setPen(QPen(color, 1, Qt::DotLine));
    // Starts one step in, leaving the plot's edge free, and steps by at least 1 so that the loop
    // ends. With grid step 16 and spacing 10 the lines lie 160 pixels apart.
    for (int i = std::max(gridStep, 1); i < pageWidth; i += std::max(gridStep, 1)) {
        const int x = plot.left() + i * spacing;
        painter.drawLine(x, plot.top(), x, bottom);
    }
    for (int j = rowStep; j < rows; j += rowStep) {
        // Rows are counted up from the bottom edge, where yOf puts the low end of the scale, so
        // the lines fall on whole rows.
        const int y = bottom - chartgeo::kRowHeight * j;
        painter.drawLine(plot.left(), y, right, y);
    }
}

void applyLanguageFontOf(QWidget* widget, const char* className) {
    const FontMap* fonts = FontSettingStore::fontMap(LanguageSetting::currentLanguageID());
    if (!fonts) {
        return;
    }
    // The class name selects the setting; without a font map or a valid setting the widget keeps
    // its font.
    const FontSetting setting = WidgetFontApplier(widget, fonts).fontSetting(className);
    if (setting.isValid()) {
        widget->setFont(setting.toFont());
    }
}
