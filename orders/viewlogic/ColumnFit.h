#pragma once
// Column widths that keep a view's planned proportions where its texts allow, and otherwise make room
// for them: a column narrower than its content gets the width it needs, taken from the columns that have
// room to spare, in proportion to that room. When the spare room is not enough, the columns keep what
// they need and the view scrolls.

#include <vector>

// planned and needed hold one width per column (0 for a hidden column); total is the width to fill. The
// result has one width per column.
std::vector<int> fitColumnWidths(const std::vector<int>& planned, const std::vector<int>& needed, int total);
