#pragma once
// Paints the cells of a price ladder: the fills of the bid, price and ask columns, the frames, the own
// orders' quantities, the pull marks of the BP and AP columns and the target of a drag under way. Paints
// only: it changes nothing and no cell is ever edited.

#include <QFont>
#include <QHash>
#include <QItemDelegate>
#include <QPixmap>
#include <QPointer>
#include <QString>

class ReflectorDialog;

class ReflectorTableDelegate : public QItemDelegate {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ReflectorTableDelegate)

public:
    static const QColor kSlate;
    static const QColor kGreen;
    static const QColor kRed;
    static const QColor kGrey;
    static const QColor kYellow;
    static const QColor kFrame;

    ReflectorTableDelegate(ReflectorDialog* ladder, QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

private:
    void paintPullCell(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const;
    void paintValueCell(QPainter* painter, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const;
    // The text centred in the cell in the font grown or shrunk to just fit it (fitFontToRect). Fitting
    // measures the text once per 5% step, a dozen layouts for a short quantity in a tall cell, and most
    // cells of every frame repeat a text in a cell of the same size, so the fitted font is kept per
    // text, cell size and base font.
    void drawFittedText(QPainter* painter, const QFont& font, const QRect& rect, const QString& text) const;

    // Fitted fonts kept at most; the memo starts again when full (a day of prices stays far below it).
    static constexpr int kMaxFittedFonts = 4096;

    QPointer<ReflectorDialog> m_ladder;
    QPixmap m_pullAll; // header and market rows, fitted to 20 x 20
    QPixmap m_pull;    // price rows, fitted to 16 x 16
    mutable QHash<QString, QFont> m_fittedFonts;
};
