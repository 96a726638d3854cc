#pragma once
// What the price pane and the indicator panes paint alike: the pen of an indicator output, the labels of
// indicator values, and text that must fit the narrow margins of a pane.

#include "app/core/ChartTypes.h"
#include "chart/model/IndicatorCalculator.h"
#include "chart/model/IndicatorCatalogue.h"

#include <QColor>
#include <QFont>
#include <QHashFunctions>
#include <QRect>
#include <QString>

#include <cstddef>
#include <memory>
#include <unordered_map>
#include <vector>

class QPainter;
class QTextLayout;
class QWidget;

// The pen of indicator output j: the colour, width and line style (an output flag) of the parameter set's
// style j, or the catalogue's defaults of the output when the set holds no style for it (a set read from an
// older template). The width is at least 1.
struct OutputPen {
    QColor color;
    int width = 1;
    int flag = 0;
};
OutputPen outputPenOf(const IndicatorInfoWithNames& info, const IndicatorSeries& output, std::size_t j);

// The values of the optional inputs in 6 significant digits, joined by ",".
QString indicatorValuesText(const std::vector<double>& values);
// The label of output j in a tool tip: empty for a single output, else the output's name without a leading
// "out" and " - ".
QString outputLabel(const IndicatorSeriesList& list, std::size_t j);

// The rectangle of the text drawn left-aligned and vertically centred in the box with the painter's font:
// what textBoundingRect gives for one line, measured with the font's metrics (no text layout, which a
// repaint of the chart cannot afford for every piece of its legend).
QRect measuredText(const QPainter& painter, const QRect& box, const QString& text);

// The texts a pane drew, laid out once and drawn again from their layout: the axis labels and the legend
// repeat from paint to paint, and laying a text out (shaping it) costs more than drawing it. A text is drawn
// exactly as QPainter::drawText(box, flags, text) draws one line of it: the same layout, the same position
// and the same clip. A layout is kept with its font and resolution and made again when the painter's
// differ; the colour is the painter's pen at each draw. Texts the one-line form does not
// cover (line breaks, tabs, alignments other than left with top or centre, decorated or right-to-left
// text) go to QPainter::drawText.
class TextLayouts {
public:
    TextLayouts();
    ~TextLayouts();
    TextLayouts(const TextLayouts&) = delete;
    TextLayouts& operator=(const TextLayouts&) = delete;

    void draw(QPainter& painter, const QRect& box, int flags, const QString& text);
    // QFontMetrics::horizontalAdvance of the text in the painter's font.
    int advance(const QPainter& painter, const QString& text);

private:
    struct Laid {
        std::unique_ptr<QTextLayout> layout;
        QFont font;
        int dpi = 0;
        qreal width = 0;
        qreal height = 0;
        int advance = -1;
    };
    // A text in a font: the fitted labels are laid out in a smaller font than the pane's.
    struct Key {
        QString text;
        qreal pointSize = 0;
        bool operator==(const Key& other) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& key) const { return qHashMulti(0, key.text, key.pointSize); }
    };
    // The text laid out in the painter's font at the painter's resolution, again when either changed.
    Laid& laidOut(const QPainter& painter, const QString& text);

    std::unordered_map<Key, Laid, KeyHash> m_laid;
};

// One line of legend pieces, each drawn in its colour right after the previous one, left-aligned and
// vertically centred in the line's box; nothing more is drawn once the width is used up.
class LegendLine {
public:
    LegendLine(QPainter& painter, const QRect& box, TextLayouts* texts = nullptr)
        : m_painter(painter), m_box(box), m_x(box.left()), m_texts(texts) {}
    // False once the line is full (this piece may have been cut at the end).
    bool add(const QString& text, const QColor& color);

private:
    QPainter& m_painter;
    QRect m_box;
    int m_x;
    TextLayouts* m_texts;
};

// Fills the four margins of a pane around its plot (left, top, right and bottom strips) in the background
// colour, covering whatever was drawn outside the plot.
void fillMargins(QPainter& painter, const QRect& pane, const QRect& plot, const QColor& background);
// The dotted grid of a pane: a vertical line every gridStep bars strictly inside the page, and a horizontal
// line every rowStep rows strictly inside the plot's rows.
void paintGridLines(QPainter& painter, const QColor& color, const QRect& plot, int spacing, int gridStep,
                    int pageWidth, int rowStep, int rows);

// The font the language gives the class name (falling back to its "QWidget" entry), set on the widget;
// nothing when the language has no fonts.
void applyLanguageFontOf(QWidget* widget, const char* className);

// Draws the text in the box, with the painter's font made smaller when the text is wider than the box (the
// 45-pixel value axes hold labels of up to seven characters); the painter's font is put back afterwards.
// With texts, a text drawn in the painter's own font is drawn from its kept layout.
void drawFittedText(QPainter& painter, const QRect& box, int flags, const QString& text,
                    TextLayouts* texts = nullptr);
