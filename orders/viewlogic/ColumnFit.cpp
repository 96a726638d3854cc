#include "orders/viewlogic/ColumnFit.h"

#include <algorithm>
#include <cstddef>

std::vector<int> fitColumnWidths(const std::vector<int>& planned, const std::vector<int>& needed, int total) {
    std::vector<int> widths = planned;
    long long plannedSum = 0;
    long long deficit = 0;
    long long spare = 0;
    for (std::size_t i = 0; i < planned.size(); ++i) {
        const int want = i < needed.size() ? needed[i] : 0;
        plannedSum += planned[i];
        if (planned[i] > 0 && want > planned[i]) {
            deficit += want - planned[i];
            widths[i] = want;
        } else if (planned[i] > want) {
            spare += planned[i] - std::max(want, 0);
        }
    }
    // What the plan leaves over (its integer division) is used first; a plan wider than the total adds to
    // what must be found.
    deficit -= total - plannedSum;
    if (deficit <= 0 || spare <= 0) {
        return widths;
    }
    const long long take = std::min(deficit, spare);
    long long taken = 0;
    for (std::size_t i = 0; i < planned.size() && taken < take; ++i) {
        const int want = i < needed.size() ? std::max(needed[i], 0) : 0;
        if (planned[i] <= want) {
            continue;
        }
        const long long room = planned[i] - want;
        // Rounded up, so the sum of the cuts reaches take; never more than the column's room.
        const long long cut = std::min({room, (room * take + spare - 1) / spare, take - taken});
        widths[i] = static_cast<int>(planned[i] - cut);
        taken += cut;
    }
    return widths;
}
