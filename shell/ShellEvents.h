#pragma once
// The events that travel between windows, beside the trade client's own (client/events): the
// network-issue dialog asks the main window to close with ExitAppEvent, the main window resets a visible
// network-issue dialog with ResetNetIssueDialogEvent, the price popup hands its value back with
// TableCellValueChangeEvent and the corner-text delegate reports a hovered corner with
// SelectCornerDataEvent. Each is posted with QCoreApplication::postEvent; the event queue owns it from
// then on. The two table events name widgets of the receiver's own table: a receiver checks them against
// its table before it uses them (tableCellTarget below) and never keeps them.

#include "client/events/Events.h"

class QTableWidget;
class QTableWidgetItem;

// 1015: the price popup's chosen value for the cell (row, column) of the view that opened it; the item is
// the cell's item when the popup was aimed, handed back as a tag.
class TableCellValueChangeEvent : public AppEvent<TableCellValueChangeEvent, 15> {
public:
    TableCellValueChangeEvent(int identifier, int row, int column, float value, QTableWidgetItem* item)
        : m_identifier(identifier), m_row(row), m_column(column), m_value(value), m_item(item) {}
    int getIdentifier() const { return m_identifier; }
    int getRow() const { return m_row; }
    int getColumn() const { return m_column; }
    float getValue() const { return m_value; }
    // Compared, never dereferenced, by tableCellTarget.
    QTableWidgetItem* getItem() const { return m_item; }

private:
    int m_identifier;
    int m_row;
    int m_column;
    float m_value;
    QTableWidgetItem* m_item;
};

// 1018: the network-issue dialog's Exit: the main window closes itself when it handles it, after the
// dialog's modal run has ended. Carries nothing.
class ExitAppEvent : public AppEvent<ExitAppEvent, 18> {};

// 1024: the main window's reset of a visible network-issue dialog after a failed recovery: every step
// unmarked, the disconnected picture.
class ResetNetIssueDialogEvent : public AppEvent<ResetNetIssueDialogEvent, 24> {};

// 1021: the mouse rests on the corner text of the selected cell (row, column) of the table.
class SelectCornerDataEvent : public AppEvent<SelectCornerDataEvent, 21> {
public:
    SelectCornerDataEvent(QTableWidget* table, int row, int column)
        : m_table(table), m_row(row), m_column(column) {}
    QTableWidget* getTableWidget() const { return m_table; }
    int getRow() const { return m_row; }
    int getColumn() const { return m_column; }

private:
    QTableWidget* m_table;
    int m_row;
    int m_column;
};

// The item a TableCellValueChangeEvent hands back, only while the table still holds that very item at the
// event's row and column; null once the table was refilled (the tag may be freed by then and is never
// dereferenced here).
QTableWidgetItem* tableCellTarget(const TableCellValueChangeEvent& event, const QTableWidget* table);
// The event's value as a price: rounded to the instrument's tick (in ticks, halves away from zero) and
// then to its decimals. A tick that is not a positive number leaves the value at its decimals.
double tableCellPrice(const TableCellValueChangeEvent& event, double tick, signed char decimals);
