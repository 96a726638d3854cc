#pragma once
// Spreads a table's width over its first columns by one of eight fixed ratio tables (kinds 0 to 7): with
// n ratios, unit = (table width - 2 n) / sum of the ratios, and column j gets ratio[j] x unit. The views
// call adjust() after every resize; columns beyond the kind's count keep their widths.

class QTableView;

class ColumnWidthAdjuster {
public:
    static constexpr int kKindCount = 8;

    ColumnWidthAdjuster(QTableView* table, int kind);
    ColumnWidthAdjuster(const ColumnWidthAdjuster&) = delete;
    ColumnWidthAdjuster& operator=(const ColumnWidthAdjuster&) = delete;

    void adjust();
    // The kind's ratio table and column count; count 0 (and a null table) for a kind outside 0 to 7.
    static void ratios(int kind, const int** table, int* count);
    // The unit of a table width for a kind; never negative (a table too narrow for the kind gives 0).
    static int unit(int kind, int width);

private:
    QTableView* m_table;
    int m_kind;
};
