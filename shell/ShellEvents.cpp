/*
 * Resolves a cell event to its live table item and its rounded price.
 */
#include "shell/ShellEvents.h"

#include "app/core/NumberHelpers.h"

#include <QTableWidget>

QTableWidgetItem* tableCellTarget(const TableCellValueChangeEvent& event, const QTableWidget* table) {
    if (!table || !event.getItem()) {
        return nullptr;
    }
    QTableWidgetItem* current = table->item(event.getRow(), event.getColumn());
    return current == event.getItem() ? current : nullptr;
}

// A float 10.1 widens to about 10.1000004 as a double; rounding removes that residue.
double tableCellPrice(const TableCellValueChangeEvent& event, double tick, signed char decimals) {
    return roundToDecimals(decimals, roundToTick(static_cast<double>(event.getValue()), tick));
}
