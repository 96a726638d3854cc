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
// go to MyItemDelegate. Main thread only.

#include "shell/MyItemDelegate.h"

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

    // How many laid-out texts are kept; the cache starts again when it reaches the limit.
    static constexpr int kMaxCachedTexts = 8192;
    int cachedTexts() const { return static_cast<int>(m_texts.size()); }

private:
    const QStaticText& layout(const QString& text, const QFont& font) const;

    mutable QHash<QString, QStaticText> m_texts;
    mutable QFont m_font; // the font m_texts were laid out in
};
