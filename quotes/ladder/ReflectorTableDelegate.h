#pragma once
// Paints the cells of a price ladder: the fills of the bid, price and ask columns, the frames, the own
// orders' quantities, the pull marks of the BP and AP columns and the target of a drag under way. Paints
// only: it changes nothing and no cell is ever edited.

#include <QItemDelegate>
#include <QPixmap>
#include <QPointer>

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

    QPointer<ReflectorDialog> m_ladder;
    QPixmap m_pullAll; // header and market rows, fitted to 20 x 20
    QPixmap m_pull;    // price rows, fitted to 16 x 16
};
