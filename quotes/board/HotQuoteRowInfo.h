#pragma once
// The quote board's bookkeeping of its rows. Rows come in groups: an instrument's main row, its four depth
// rows (levels 2 to 5) while it is expanded, then at most one separator row. The board keeps one
// HotQuoteRowInfo per instrument and one HotQuoteSeparator per separator row; both always match the table.

#include "quotes/core/HotQuoteCells.h"

#include <array>
#include <cstdint>
#include <ctime>

// The last move of a price cell.
enum HotQuotePriceChange : int { NoPriceChange = 0, PriceWentUp = 1, PriceWentDown = 2 };

struct HotQuoteRowInfo {
    int firstRow = 0; // the main row
    bool expanded = false;
    int separatorCount = 0; // 0 or 1
    int bidChange = NoPriceChange;
    int askChange = NoPriceChange;
    int lastChange = NoPriceChange;
    std::time_t bidChangeTime = 0; // seconds since 1970
    std::time_t askChangeTime = 0;
    std::time_t lastChangeTime = 0;
    // The texts the rows show, with the quote they were made from: a refresh writes only what changed.
    HotQuoteTextCache texts;
    // Per row of the group (main row first), the table columns whose cells changed since the last repaint
    // (bit c: column c).
    std::array<std::uint32_t, 5> unpaintedColumns{};

    // The main row and the depth rows.
    int rowCount() const { return expanded ? 5 : 1; }
    // One past the group's last row, its separator included.
    int endRow() const { return firstRow + rowCount() + separatorCount; }
    bool holdsRow(int row) const { return row >= firstRow && row < endRow(); }
};

struct HotQuoteSeparator {
    int row = 0;
    std::uint32_t InstrumentID = 0; // the instrument whose group it follows
};
