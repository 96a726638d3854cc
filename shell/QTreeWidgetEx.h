#pragma once
// The contract tree of the contract selector. Dragging its selection with the left button, or asking it
// for selectedContractsText(), gives the contract list text that the quote board and the chart accept:
// "CONTRACTS" and a line feed, then one SecurityID in decimal and a line feed per selected contract.
// Items carry their kind in the what's-this text of column 0 ("Exchange", "Commodity" or "Contract") and,
// for a contract, its SecurityID in the what's-this text of column 1.

#include <QPoint>
#include <QTreeWidget>

class QMimeData;

class QTreeWidgetEx : public QTreeWidget {
public:
    // At most this many selected items are walked for the text.
    static constexpr int kMaxDraggedItems = 100;

    explicit QTreeWidgetEx(QWidget* parent = nullptr);
    Q_DISABLE_COPY_MOVE(QTreeWidgetEx)

    // Empty when nothing is selected; otherwise "CONTRACTS\n" and one "<id>\n" per contract among the
    // first 100 selected items (other items count against the 100 but add nothing).
    QString selectedContractsText() const;
    // Plain-text drag data of that text; null when it is empty. The caller owns it.
    QMimeData* contractsMimeData() const;
    // Runs a copy drag of the text; nothing when it is empty.
    void startContractsDrag();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    QPoint m_pressPosition;
};

// The ids of a contract list text, in order; empty for a text that does not start with the line
// "CONTRACTS". An id that is not an unsigned decimal number is skipped.
QList<unsigned> contractIdsFromText(const QString& text);
