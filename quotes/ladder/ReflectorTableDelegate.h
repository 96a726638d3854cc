#pragma once
// Paints the cells of a price ladder: the fills of the bid, price and ask columns, the frames, the own
// orders' quantities, the pull marks of the BP and AP columns and the target of a drag under way. Paints
// only: it changes nothing and no cell is ever edited.

#include <QFont>
#include <QItemDelegate>
#include <QPixmap>
#include <QPointer>
#include <QString>
#include <QTextLayout>

#include <memory>
#include <unordered_map>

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
    // The text centred in the cell in the font grown or shrunk to just fit it (fitFontToRect), drawn as
    // QPainter::drawText(rect, Qt::AlignCenter, text) draws it. Fitting measures the text once per 5% step
    // and drawing shapes it again, while most cells of every frame repeat a text in a cell of the same
    // size; so each text is fitted and laid out once per cell size, base font, resolution and direction,
    // and later frames only place and draw the kept glyphs.
    void drawFittedText(QPainter* painter, const QFont& font, const QRect& rect, const QString& text) const;

    struct TextKey {
        QString text;
        int width = 0;
        int height = 0;
        int dpi = 0;
        Qt::LayoutDirection direction = Qt::LeftToRight;
        bool operator==(const TextKey& other) const = default;
    };
    struct TextKeyHash {
        std::size_t operator()(const TextKey& key) const noexcept;
    };
    // A text fitted and laid out on one line as drawText lays it out; without a layout (a text drawText
    // rewrites first: tabs, line breaks, edge spaces), the fitted font only.
    struct FittedText {
        QFont font;
        std::unique_ptr<QTextLayout> layout;
        qreal width = 0;   // natural width, for the bounds
        qreal advance = 0; // horizontal advance, for the centring
        qreal height = 0;
    };
    const FittedText& fittedText(QPainter* painter, const QRect& rect, const QString& text) const;

    // Texts kept at most; the memo starts again when full (a day of prices stays far below it).
    static constexpr std::size_t kMaxFittedTexts = 4096;

    QPointer<ReflectorDialog> m_ladder;
    QPixmap m_pullAll; // header and market rows, fitted to 20 x 20
    QPixmap m_pull;    // price rows, fitted to 16 x 16
    // The base font, as the painter resolves it, that the kept texts were fitted from.
    mutable QFont m_textBaseFont;
    mutable std::unordered_map<TextKey, std::unique_ptr<FittedText>, TextKeyHash> m_fittedTexts;
};
