#pragma once
// Plain text cells of an item view drawn from laid-out texts kept between paints. A view fed by a stream
// of updates repaints the rows in view many times a second, and the standard delegate lays out every
// cell's text twice per paint (to place it and to draw it), which costs the GUI thread more than the
// updates themselves; the texts of such views (statuses, prices, lots, times, codes) repeat, so their
// layouts are kept.
//
// A cell looks as QItemDelegate draws it: the selection fill, the text in the option's font, the item's
// alignment and foreground colour inside the same margins, placed to the 64th of a pixel as its text
// layout places it. The delegate draws the focus frame itself (QItemDelegate::drawFocus is its own).
// Cells not covered are left to the delegate's standard paint: corner data, icons, check boxes, a
// background or font of the item's own, a text wider or higher than its cell (elided there), a text with
// a line break or beyond Latin-1 (whose glyphs may come from another font, placed by that font's
// metrics), and any display value but a string or an integer. GUI thread only.

#include "shell/MyItemDelegate.h"

#include <QFont>
#include <QHash>
#include <QStaticText>
#include <QString>

class QModelIndex;
class QPainter;
class QStyleOptionViewItem;

// Plain texts laid out in one font and kept between paints, in two generations: a full generation starts
// a new one and keeps the one before at hand, so texts that keep coming back (prices, lots, statuses) move
// over on their next use instead of being laid out again, while texts seen once (a growing day volume)
// leave with their generation. Another font starts afresh. GUI thread only.
class KeptStaticTexts {
public:
    // At most maxTexts are kept: two generations of half as many each.
    explicit KeptStaticTexts(int maxTexts) : m_maxTexts(maxTexts) {}

    // The text laid out in the font, as QStaticText lays out plain text.
    const QStaticText& layout(const QString& text, const QFont& font);
    int size() const { return static_cast<int>(m_texts.size() + m_previousTexts.size()); }

private:
    int m_maxTexts;
    QHash<QString, QStaticText> m_texts;
    QHash<QString, QStaticText> m_previousTexts; // the generation before m_texts
    QFont m_font;                                // the font m_texts were laid out in
};

// A plain text laid out in the font, prepared for drawing without a transformation.
QStaticText laidOutPlainText(const QString& text, const QFont& font);

class KeptCellText {
public:
    // How many laid-out texts are kept at most: two generations of half as many each.
    static constexpr int kMaxKeptTexts = 8192;

    // Draws the cell but for its focus frame; false, with nothing drawn, for a cell it does not cover.
    bool paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const;
    int keptTexts() const { return m_texts.size(); }

private:
    mutable KeptStaticTexts m_texts{kMaxKeptTexts};
};

// MyItemDelegate with the plain text cells drawn from kept layouts.
class KeptTextItemDelegate : public MyItemDelegate {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(KeptTextItemDelegate)

public:
    explicit KeptTextItemDelegate(QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    int keptTexts() const { return m_texts.keptTexts(); }

private:
    KeptCellText m_texts;
};
