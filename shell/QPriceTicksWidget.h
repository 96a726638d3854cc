#pragma once
// The "Price Ticks" popup: an up-arrow button, five values and a down-arrow button beside a table cell.
// The rows show the centre value with two steps above and below it (the largest on top); the arrows and
// the Up and Down keys at the edge rows shift the column by one step; a click, Return or Enter on a row
// posts TableCellValueChangeEvent(identifier, row, column, value, tag) to the receiver and hides the
// popup; Escape, C and a click outside hide it without posting.
//
// Whole-number mode (quantities): centre count n shows n+2 .. n-2 with a step of 1, never below 1.
// Price mode: the centre price and two ticks either way, with the given decimals; prices may be negative
// (spreads). A receiver uses the event through tableCellTarget() and tableCellPrice() (ShellEvents.h):
// the tag counts only while the table still holds it at the event's cell, and the value is rounded to
// the instrument's tick before it goes anywhere.
//
// Use: create one popup per view (no parent, the view deletes it), then per use setTableTarget(), move()
// beside the cell, show().

#include <QDialog>
#include <QPointer>

#include <memory>

namespace Ui {
class PriceTicksWidget;
}
class QTableWidget;
class QTableWidgetItem;

class QPriceTicksWidget : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(QPriceTicksWidget)

public:
    static constexpr int kRowCount = 5;

    explicit QPriceTicksWidget(QObject* receiver);
    ~QPriceTicksWidget() override;

    void setTableTarget(int identifier, int row, int column, signed char decimals, int centreCount,
                        float centrePrice, float tickSize, bool integerMode, QTableWidgetItem* tag);

    int centreCount() const { return m_centreCount; }
    float centrePrice() const { return m_centrePrice; }
    QTableWidget* table() const;

public Q_SLOTS:
    void onIncreaseButton(bool keyboard);
    void onIncreaseButton() { onIncreaseButton(false); }
    void onDecreaseButton(bool keyboard);
    void onDecreaseButton() { onDecreaseButton(false); }
    // Runs on a single click and on Return or Enter: posts the row's value and hides.
    void dblClickPriceItem(QTableWidgetItem* item);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    // The table has the focus and uses letters for its keyboard search; C reaches the popup here.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refill(int move);

    std::unique_ptr<Ui::PriceTicksWidget> m_ui;
    int m_identifier = 0;
    int m_row = -1;
    int m_column = -1;
    int m_centreCount = 0;
    float m_centrePrice = 0.0f;
    float m_tickSize = 0.0f;
    signed char m_decimals = 0;
    bool m_integerMode = false;
    QTableWidgetItem* m_tag = nullptr; // handed back only; never dereferenced here
    QPointer<QObject> m_receiver;
};
