// Math transforms and operators, applied bar by bar, and the window functions highest, lowest and sum.
#include "ta/src/ta_internal.h"

using namespace ta::detail;

namespace {

// The calculating functions check their arguments and then hand the work to a shared loop: unary
// and binary apply a lambda to each bar, and extremeScan follows the extreme of a sliding window,
// while TA_SUM keeps a running total of its own. Output is packed, so element 0 belongs to the bar
// stored in *outBegIdx and *outNBElement says how many elements there are. The window functions go
// through windowArgs first, which settles both the period and the error code. Each _Lookback
// function gives the number of bars needed before the first output, so it must resolve the period
// exactly as the calculation does.
template <typename F>
TA_RetCode unary(int startIdx, int endIdx, const double* in, int* outBegIdx, int* outNBElement, double* out,
                 F f) {
    // The range is tested before the pointers, so when both are wrong the caller gets the code
    // from checkRange.
    if (TA_RetCode rc = checkRange(startIdx, endIdx); rc != TA_SUCCESS) {
        return rc;
    }
    if (!allSet(in, out, outBegIdx, outNBElement)) {
        return TA_BAD_PARAM;
    }
    int n = 0;
    // The write index is i - startIdx, which never runs ahead of the read index i as long as
    // startIdx is not negative. The input array can therefore also serve as the output array.
    for (int i = startIdx; i <= endIdx; ++i) {
        out[n++] = f(in[i]);
    }
    *outBegIdx = startIdx;
    *outNBElement = n;
    return TA_SUCCESS;
}

// Works like unary but takes both operands from the same bar, so both inputs must reach endIdx.
// With startIdx 2, out[0] is f(in0[2], in1[2]).
template <typename F>
TA_RetCode binary(int startIdx, int endIdx, const double* in0, const double* in1, int* outBegIdx,
                  int* outNBElement, double* out, F f) {
    if (TA_RetCode rc = checkRange(startIdx, endIdx); rc != TA_SUCCESS) {
        return rc;
    }
    if (!allSet(in0, in1, out, outBegIdx, outNBElement)) {
        return TA_BAD_PARAM;
    }
    int n = 0;
    for (int i = startIdx; i <= endIdx; ++i) {
        out[n++] = f(in0[i], in1[i]);
    }
    *outBegIdx = startIdx;
    *outNBElement = n;
    return TA_SUCCESS;
}

// Position of the highest (or lowest) value in the last `period` bars, per bar. A new bar equal to the
// current extreme takes its place; when the extreme leaves the window the rescan keeps the earliest of
// equal values.
template <bool Highest, typename Emit>
TA_RetCode extremeScan(int startIdx, int endIdx, const double* in, int period, Emit emit, int* outBegIdx,
                       int* outNBElement) {
    // The window includes today, so it starts period - 1 bars earlier. With a period of 3, bar 2
    // is the first bar that has a full window.
    const int lookback = period - 1;
    // The loop below reads in[startIdx - lookback], so it relies on startIdx being at least
    // lookback once this call has returned false.
    if (skipLookback(startIdx, endIdx, lookback, outBegIdx, outNBElement)) {
        return TA_SUCCESS;
    }
    // The comparison is strict in both directions. The rescan therefore keeps the first of equal
    // values, while the negated test further down lets an equal new bar win.
    auto better = [](double a, double b) { return Highest ? a > b : a < b; };
    // An index of -1 lies before any window, which forces the full scan on the first bar. The 0.0
    // in extreme is thus replaced before it is ever compared.
    int extremeIdx = -1;
    double extreme = 0.0;
    int n = 0;
    for (int today = startIdx; today <= endIdx; ++today) {
        const int trailing = today - lookback;
        const double v = in[today];
        // The held extreme has dropped out, so the whole window is searched. For the highest of 3
        // bars over 5, 3, 4, 2, bar 2 yields 5 from index 0; at bar 3 the window starts at 1,
        // index 0 is too old, and the scan finds 4 at index 2.
        if (extremeIdx < trailing) {
            extremeIdx = trailing;
            extreme = in[trailing];
            for (int i = trailing + 1; i <= today; ++i) {
                if (better(in[i], extreme)) {
                    extremeIdx = i;
                    extreme = in[i];
                }
            }
        } else if (!better(extreme, v)) {
            // Taking the later of equal bars keeps the extreme in the window for longer and so
            // puts off the next rescan.
            extremeIdx = today;
            extreme = v;
        }
        // Both the position and the value are handed over, which lets one scan serve the value
        // functions and the index functions alike.
        emit(n++, extremeIdx, extreme);
    }
    *outBegIdx = startIdx;
    *outNBElement = n;
    return TA_SUCCESS;
}

// Outputs are taken as void pointers so that double and int arrays both fit; a function with a
// single output passes it twice. Both period and rc are references: the caller goes on with the
// period as resolveInt leaves it, and returns rc when the result is false.
bool windowArgs(int startIdx, int endIdx, const void* in, const void* out1, const void* out2, int* outBegIdx,
                int* outNBElement, int& period, TA_RetCode& rc) {
    rc = checkRange(startIdx, endIdx);
    if (rc != TA_SUCCESS) {
        return false;
    }
    if (!allSet(in, out1, out2, outBegIdx, outNBElement) || !resolveInt(period, 30, 2)) {
        rc = TA_BAD_PARAM;
        return false;
    }
    return true;
}

// Uses the same 30 and 2 as windowArgs. If the two drifted apart, the lookback would no longer
// match the first bar that the calculation can deliver. A rejected period gives -1.
int windowLookback(int period) {
    if (!resolveInt(period, 30, 2)) {
        return -1;
    }
    return period - 1;
}

} // namespace

extern "C" {

// EXPR must be written in terms of x, the parameter of the lambda it is pasted into. The lambda
// captures nothing, so a result depends on its own bar alone, which is why the lookback is 0.
#define QUORVEX_TA_UNARY(NAME, EXPR)                                                                         \
    int TA_##NAME##_Lookback(void) {                                                                         \
        return 0;                                                                                            \
    }                                                                                                        \
    TA_RetCode TA_##NAME(int startIdx, int endIdx, const double inReal[], int* outBegIdx, int* outNBElement, \
                         double outReal[]) {                                                                 \
        return unary(startIdx, endIdx, inReal, outBegIdx, outNBElement, outReal,                             \
                     [](double x) { return EXPR; });                                                         \
    }

// Arguments outside a function's domain are not filtered. The square root of a negative number,
// for example, is written to the output as NaN and the call still succeeds.
QUORVEX_TA_UNARY(ACOS, std::acos(x))
QUORVEX_TA_UNARY(ASIN, std::asin(x))
QUORVEX_TA_UNARY(ATAN, std::atan(x))
QUORVEX_TA_UNARY(CEIL, std::ceil(x))
QUORVEX_TA_UNARY(COS, std::cos(x))
QUORVEX_TA_UNARY(COSH, std::cosh(x))
QUORVEX_TA_UNARY(EXP, std::exp(x))
QUORVEX_TA_UNARY(FLOOR, std::floor(x))
QUORVEX_TA_UNARY(LN, std::log(x))
QUORVEX_TA_UNARY(LOG10, std::log10(x))
QUORVEX_TA_UNARY(SIN, std::sin(x))
QUORVEX_TA_UNARY(SINH, std::sinh(x))
QUORVEX_TA_UNARY(SQRT, std::sqrt(x))
QUORVEX_TA_UNARY(TAN, std::tan(x))
QUORVEX_TA_UNARY(TANH, std::tanh(x))

#undef QUORVEX_TA_UNARY

#define QUORVEX_TA_BINARY(NAME, EXPR)                                                                        \
    int TA_##NAME##_Lookback(void) {                                                                         \
        return 0;                                                                                            \
    }                                                                                                        \
    TA_RetCode TA_##NAME(int startIdx, int endIdx, const double inReal0[], const double inReal1[],           \
                         int* outBegIdx, int* outNBElement, double outReal[]) {                              \
        return binary(startIdx, endIdx, inReal0, inReal1, outBegIdx, outNBElement, outReal,                  \
                      [](double a, double b) { return EXPR; });                                              \
    }

QUORVEX_TA_BINARY(ADD, a + b)
QUORVEX_TA_BINARY(SUB, a - b)
QUORVEX_TA_BINARY(MULT, a* b)
QUORVEX_TA_BINARY(DIV, a / b)

#undef QUORVEX_TA_BINARY

int TA_MAX_Lookback(int optInTimePeriod) {
    return windowLookback(optInTimePeriod);
}

TA_RetCode TA_MAX(int startIdx, int endIdx, const double inReal[], int optInTimePeriod, int* outBegIdx,
                  int* outNBElement, double outReal[]) {
    TA_RetCode rc;
    if (!windowArgs(startIdx, endIdx, inReal, outReal, outReal, outBegIdx, outNBElement, optInTimePeriod,
                    rc)) {
        return rc;
    }
    return extremeScan<true>(
        startIdx, endIdx, inReal, optInTimePeriod, [&](int n, int, double v) { outReal[n] = v; }, outBegIdx,
        outNBElement);
}

int TA_MAXINDEX_Lookback(int optInTimePeriod) {
    return windowLookback(optInTimePeriod);
}

TA_RetCode TA_MAXINDEX(int startIdx, int endIdx, const double inReal[], int optInTimePeriod, int* outBegIdx,
                       int* outNBElement, int outInteger[]) {
    TA_RetCode rc;
    if (!windowArgs(startIdx, endIdx, inReal, outInteger, outInteger, outBegIdx, outNBElement,
                    optInTimePeriod, rc)) {
        return rc;
    }
    // The index handed to the lambda counts from the start of inReal, not from the start of the
    // window or of the output, so callers can use it directly as inReal[idx].
    return extremeScan<true>(
        startIdx, endIdx, inReal, optInTimePeriod, [&](int n, int idx, double) { outInteger[n] = idx; },
        outBegIdx, outNBElement);
}

int TA_MIN_Lookback(int optInTimePeriod) {
    return windowLookback(optInTimePeriod);
}

TA_RetCode TA_MIN(int startIdx, int endIdx, const double inReal[], int optInTimePeriod, int* outBegIdx,
                  int* outNBElement, double outReal[]) {
    TA_RetCode rc;
    if (!windowArgs(startIdx, endIdx, inReal, outReal, outReal, outBegIdx, outNBElement, optInTimePeriod,
                    rc)) {
        return rc;
    }
    return extremeScan<false>(
        startIdx, endIdx, inReal, optInTimePeriod, [&](int n, int, double v) { outReal[n] = v; }, outBegIdx,
        outNBElement);
}

int TA_MININDEX_Lookback(int optInTimePeriod) {
    return windowLookback(optInTimePeriod);
}

TA_RetCode TA_MININDEX(int startIdx, int endIdx, const double inReal[], int optInTimePeriod, int* outBegIdx,
                       int* outNBElement, int outInteger[]) {
    TA_RetCode rc;
    if (!windowArgs(startIdx, endIdx, inReal, outInteger, outInteger, outBegIdx, outNBElement,
                    optInTimePeriod, rc)) {
        return rc;
    }
    return extremeScan<false>(
        startIdx, endIdx, inReal, optInTimePeriod, [&](int n, int idx, double) { outInteger[n] = idx; },
        outBegIdx, outNBElement);
}

int TA_MINMAX_Lookback(int optInTimePeriod) {
    return windowLookback(optInTimePeriod);
}

TA_RetCode TA_MINMAX(int startIdx, int endIdx, const double inReal[], int optInTimePeriod, int* outBegIdx,
                     int* outNBElement, double outMin[], double outMax[]) {
    TA_RetCode rc;
    if (!windowArgs(startIdx, endIdx, inReal, outMin, outMax, outBegIdx, outNBElement, optInTimePeriod, rc)) {
        return rc;
    }
    // The lowest and highest values come from two separate scans. Both get the same range and
    // period, so they produce the same count, and the second simply stores the same *outBegIdx and
    // *outNBElement again.
    extremeScan<false>(
        startIdx, endIdx, inReal, optInTimePeriod, [&](int n, int, double v) { outMin[n] = v; }, outBegIdx,
        outNBElement);
    return extremeScan<true>(
        startIdx, endIdx, inReal, optInTimePeriod, [&](int n, int, double v) { outMax[n] = v; }, outBegIdx,
        outNBElement);
}

int TA_MINMAXINDEX_Lookback(int optInTimePeriod) {
    return windowLookback(optInTimePeriod);
}

TA_RetCode TA_MINMAXINDEX(int startIdx, int endIdx, const double inReal[], int optInTimePeriod,
                          int* outBegIdx, int* outNBElement, int outMinIdx[], int outMaxIdx[]) {
    TA_RetCode rc;
    if (!windowArgs(startIdx, endIdx, inReal, outMinIdx, outMaxIdx, outBegIdx, outNBElement, optInTimePeriod,
                    rc)) {
        return rc;
    }
    extremeScan<false>(
        startIdx, endIdx, inReal, optInTimePeriod, [&](int n, int idx, double) { outMinIdx[n] = idx; },
        outBegIdx, outNBElement);
    return extremeScan<true>(
        startIdx, endIdx, inReal, optInTimePeriod, [&](int n, int idx, double) { outMaxIdx[n] = idx; },
        outBegIdx, outNBElement);
}

int TA_SUM_Lookback(int optInTimePeriod) {
    return windowLookback(optInTimePeriod);
}

TA_RetCode TA_SUM(int startIdx, int endIdx, const double inReal[], int optInTimePeriod, int* outBegIdx,
                  int* outNBElement, double outReal[]) {
    TA_RetCode rc;
    if (!windowArgs(startIdx, endIdx, inReal, outReal, outReal, outBegIdx, outNBElement, optInTimePeriod,
                    rc)) {
        return rc;
    }
    const int lookback = optInTimePeriod - 1;
    if (skipLookback(startIdx, endIdx, lookback, outBegIdx, outNBElement)) {
        return TA_SUCCESS;
    }
    double total = 0.0;
    int trailing = startIdx - lookback;
    int i = trailing;
    // Sums the period - 1 bars before startIdx, leaving the total one bar short of a full window.
    // The main loop adds that last bar itself.
    while (i < startIdx) {
        total += inReal[i++];
    }
    int n = 0;
    // Each turn adds the new bar, stores the total and takes the oldest bar away, so the cost does
    // not grow with the period. With period 3 over 1, 2, 3, 4 the primed total is 3; adding 3
    // gives 6, removing 1 leaves 5, and adding 4 gives 9.
    while (i <= endIdx) {
        total += inReal[i++];
        outReal[n++] = total;
        total -= inReal[trailing++];
    }
    *outBegIdx = startIdx;
    *outNBElement = n;
    return TA_SUCCESS;
}

} // extern "C"
