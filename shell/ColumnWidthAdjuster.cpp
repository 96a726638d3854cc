/*
 * Turns a ratio table, picked by kind, into exact pixel widths. adjust() looks the table up
 * through ratios(), gets the pixels for one ratio step from unit() and sets each column to its
 * ratio times that unit.
 */
#include "shell/ColumnWidthAdjuster.h"

#include <QHeaderView>
#include <QTableView>

#include <algorithm>
#include <numeric>

namespace {

// The position in a table is the column number, and a ratio of 0 gives that column no width.
constexpr int kKind0[] = {3, 3, 4, 3, 3, 3, 3, 3, 3, 3};
constexpr int kKind1[] = {1, 3, 3, 3, 4, 3, 4, 4, 3, 3, 3, 3, 3, 3, 0, 4};
constexpr int kKind2[] = {3, 3, 3, 4, 3, 4, 4, 3, 3, 3, 3, 3, 3, 0, 4};
constexpr int kKind3[] = {4, 2, 3, 3, 2, 3, 2, 3, 3, 3, 3, 3, 3};
constexpr int kKind4[] = {2, 5, 5, 2, 3, 3, 3, 3, 3, 4, 0, 7};
constexpr int kKind5[] = {3, 3, 3, 4, 3, 3, 3, 3, 3, 3, 4};
constexpr int kKind6[] = {3, 3, 3, 3, 3, 9};
constexpr int kKind7[] = {2, 3, 3, 3, 3, 3, 3, 3, 2};

struct Ratios {
    const int* table;
    int count;
};

// Indexed by kind, so the order of the entries matters.
constexpr Ratios kRatios[ColumnWidthAdjuster::kKindCount] = {
    {kKind0, int(std::size(kKind0))}, {kKind1, int(std::size(kKind1))}, {kKind2, int(std::size(kKind2))},
    {kKind3, int(std::size(kKind3))}, {kKind4, int(std::size(kKind4))}, {kKind5, int(std::size(kKind5))},
    {kKind6, int(std::size(kKind6))}, {kKind7, int(std::size(kKind7))},
};

} // namespace

ColumnWidthAdjuster::ColumnWidthAdjuster(QTableView* table, int kind) : m_table(table), m_kind(kind) {}

void ColumnWidthAdjuster::ratios(int kind, const int** table, int* count) {
    if (kind < 0 || kind >= kKindCount) {
        // Only the count is written for an unknown kind; the table pointer stays as the caller set
        // it, so callers start it at null and test the count.
        if (count) {
            *count = 0;
        }
        return;
    }
    if (table) {
        *table = kRatios[kind].table;
    }
    if (count) {
        *count = kRatios[kind].count;
    }
}

int ColumnWidthAdjuster::unit(int kind, int width) {
    const int* table = nullptr;
    int count = 0;
    ratios(kind, &table, &count);
    if (count == 0) {
        return 0;
    }
    // Two pixels per column are held back before dividing. Kind 6 has 6 columns and a sum of 24:
    // at width 500, (500 - 12) / 24 gives 20, so the columns get 60 five times and then 180. The
    // division rounds down, so some pixels stay unused.
    const int sum = std::accumulate(table, table + count, 0);
    // Every table sums above 0; a negative quotient would make negative widths.
    return sum > 0 ? std::max(0, (width - 2 * count) / sum) : 0;
}

void ColumnWidthAdjuster::adjust() {
    if (!m_table) {
        return;
    }
    const int* table = nullptr;
    int count = 0;
    ratios(m_kind, &table, &count);
    if (count == 0) {
        return;
    }
    const int u = unit(m_kind, m_table->width());
    // The widths are exact, zero included: the header's minimum section size would widen the narrow
    // columns.
    m_table->horizontalHeader()->setMinimumSectionSize(0);
    for (int j = 0; j < count; ++j) {
        m_table->setColumnWidth(j, table[j] * u);
    }
}
