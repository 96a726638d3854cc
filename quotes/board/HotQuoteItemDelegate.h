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
// fraction of that. Main thread only.

#include "shell/MyItemDelegate.h"

#include <QColor>
#include <QFont>
#include <QHash>
#include <QStaticText>
#include <QString>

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
    int cachedTexts() const { return static_cast<int>(m_texts.size() + m_previousTexts.size()); }

private:
    // The cell inside its grid lines.
    void paintCell(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const;
    const QStaticText& layout(const QString& text, const QFont& font) const;
    QColor gridColour(const QStyleOptionViewItem& option) const;

    bool m_drawsGrid = false;
    mutable qint64 m_gridPaletteKey = -1; // the palette m_gridColour was taken for
    mutable QColor m_gridColour;

    mutable QHash<QString, QStaticText> m_texts;
    mutable QHash<QString, QStaticText> m_previousTexts; // the generation before m_texts
    mutable QFont m_font;                                // the font m_texts were laid out in
};
