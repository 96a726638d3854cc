#pragma once
// The quote board's delegate: a MyItemDelegate whose plain text cells are drawn from laid-out text kept
// between paints. A board of a few hundred rows repaints most of its cells many times a second, and
// laying out every cell's text afresh on each paint (as the standard delegate does) costs the GUI thread
// more than everything else together; prices and quantities repeat, so their layouts are kept.
//
// A cell looks as the standard delegate draws it: the selection or background fill, the text in the
// item's font, alignment and foreground colour inside the same margins, the dotted focus frame. Cells the
// fast path does not cover (corner data, icons, check boxes, a font of the item's own, text wider than the
// cell, which the standard delegate elides, text beyond Latin-1, whose glyphs may come from another font)
// go to MyItemDelegate.
//
// With setDrawsGrid the delegate also draws the table's grid, for a table whose own grid is off: each cell
// is laid out one pixel short at its right and bottom, as the table does for its grid, and that pixel
// column and row are filled in the grid colour. The table strokes its grid as lines pixel by pixel over
// the whole repainted area, which on a board of hundreds of rows costs more than the cells' texts; two
// filled one-pixel rectangles per cell give the same pixels (the style's grid colour is opaque) for a
// fraction of that.
//
// Texts made only of digits and the signs numbers are written with (the prices, quantities and times
// that change on every quote, many of them new texts each time) are placed glyph by glyph from each
// character's glyph and advance, with no shaping. The delegate takes those from a layout of a text
// holding every run of three such characters, once per font, and uses them only if that layout placed
// every glyph at the sum of the advances before it (no kerning, ligature or contextual form among them)
// and came out as wide as that sum; for any other font such texts are laid out like the rest. Main thread
// only.

#include "shell/KeptCellText.h"
#include "shell/MyItemDelegate.h"

#include <QColor>
#include <QFont>
#include <QGlyphRun>
#include <QHash>
#include <QRawFont>
#include <QStaticText>
#include <QString>

#include <array>

class HotQuoteItemDelegate : public MyItemDelegate {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(HotQuoteItemDelegate)

public:
    explicit HotQuoteItemDelegate(QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    // One pixel wider and higher while the delegate draws the grid: what the table adds for its own.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // Whether the delegate draws the grid lines; the table's own grid must be off then.
    void setDrawsGrid(bool drawsGrid) { m_drawsGrid = drawsGrid; }
    bool drawsGrid() const { return m_drawsGrid; }

    // How many laid-out texts are kept at most: two generations of half as many each.
    static constexpr int kMaxCachedTexts = 8192;
    int cachedTexts() const { return m_texts.size(); }
    // Whether number texts in this font are placed from the glyphs' advances (see above); false before the
    // first number text was painted in it.
    bool placesNumbersByAdvances(const QFont& font) const {
        return m_placesNumbers && font == m_font && m_numbers.usable;
    }
    // Off: number texts are laid out like the rest (to compare the two).
    void setPlacesNumbersByAdvances(bool places);

    // The characters numbers are written with.
    static constexpr char kNumberChars[] = "0123456789.,:-+%";
    static constexpr int kNumberCharCount = static_cast<int>(sizeof kNumberChars) - 1;
    // Longer number texts are laid out like the rest.
    static constexpr int kMaxNumberLength = 48;

private:
    // The cell inside its grid lines.
    void paintCell(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const;
    // Starts the number glyphs again for another font.
    void useFont(const QFont& font) const;
    // The glyphs and advances of the number characters in m_font, and whether they can be used.
    void prepareNumbers() const;
    // Whether text is a number text m_numbers can place: its size at the point painted from.
    bool numberSize(const QString& text, QSizeF* size) const;
    void drawNumber(QPainter* painter, const QPointF& topLeft, const QString& text) const;
    QColor gridColour(const QStyleOptionViewItem& option) const;

    bool m_drawsGrid = false;
    mutable qint64 m_gridPaletteKey = -1; // the palette m_gridColour was taken for
    mutable QColor m_gridColour;

    mutable KeptStaticTexts m_texts{kMaxCachedTexts};
    mutable QFont m_font; // the font m_numbers are for

    struct NumberGlyphs {
        bool prepared = false;
        bool usable = false;
        QRawFont rawFont;
        qreal baseline = 0; // the glyphs' baseline below the text's top
        qreal height = 0;   // the height of a laid-out text
        std::array<quint32, kNumberCharCount> glyphs{};
        std::array<qreal, kNumberCharCount> advances{};
    };
    bool m_placesNumbers = true;
    mutable NumberGlyphs m_numbers; // for m_font
    mutable QGlyphRun m_numberRun;  // reused for every number text painted
};
