// Moving averages: simple, exponential, weighted, double and triple exponential, triangular, Kaufman
// adaptive, T3, Wilder's, the generic MA that selects one of them, and the MA with a variable period.
#include "ta/src/ta_internal.h"

#include <algorithm>
#include <cstring>

using namespace ta::detail;

namespace ta::detail {

// Period must be at least 1. With period 3 and inputs 1, 2, 3, 4 the sum is preloaded with 1 + 2,
// becomes 6 and gives 2, drops the 1, becomes 9 and gives 3.
TA_RetCode smaCore(int startIdx, int endIdx, const double* in, int period, int* outBegIdx, int* outNBElement,
                   double* out) {
    const int lookback = period - 1;
    if (skipLookback(startIdx, endIdx, lookback, outBegIdx, outNBElement)) {
        return TA_SUCCESS;
    }
    // Rolling sum: the window gains the new bar and loses the bar that falls out of it.
    double total = 0.0;
    int trailing = startIdx - lookback;
    int i = trailing;
    // Preloads period - 1 bars, so that the main loop completes a window with each bar it adds.
    while (i < startIdx) {
        total += in[i++];
    }
    int n = 0;
    while (i <= endIdx) {
        total += in[i++];
        // The full window's sum is set aside before the oldest bar leaves. That bar is also read
        // before the output is stored, and the write index never passes trailing, so out may be
        // the same array as in.
        const double windowTotal = total;
        total -= in[trailing++];
        out[n++] = windowTotal / period;
    }
    *outBegIdx = startIdx;
    *outNBElement = n;
    return TA_SUCCESS;
}

// The caller supplies k, the share of the gap to the new value that is closed on each bar: with k
// = 0.5, a previous average of 10 and an input of 12 the result is 11. The period only sets the
// seed length and the lookback.
TA_RetCode emaCore(int startIdx, int endIdx, const double* in, int period, double k, int* outBegIdx,
                   int* outNBElement, double* out) {
    const int lookback = period - 1;
    if (skipLookback(startIdx, endIdx, lookback, outBegIdx, outNBElement)) {
        return TA_SUCCESS;
    }
    // The average is seeded with the simple average of the first `period` bars of the range it starts
    // from, so a later start gives a different (but converging) series.
    int today = startIdx - lookback;
    double seed = 0.0;
    for (int i = 0; i < period; ++i) {
        seed += in[today++];
    }
    // The seed covers the period bars ending at startIdx, so the first output is this simple
    // average itself.
    double prev = seed / period;
    while (today <= startIdx) {
        prev = (in[today++] - prev) * k + prev;
    }
    out[0] = prev;
    int n = 1;
    while (today <= endIdx) {
        // Each value depends on the one before, so the bars must be taken in order, and a NaN
        // input stays in the series from then on.
        prev = (in[today++] - prev) * k + prev;
        out[n++] = prev;
    }
    *outBegIdx = startIdx;
    *outNBElement = n;
    return TA_SUCCESS;
}

} // namespace ta::detail

namespace {

// Stands in for an average of period 1, where each bar is its own average. The range must not be
// empty, and startIdx is used as given, without a lookback.
TA_RetCode copyRange(int startIdx, int endIdx, const double* in, int* outBegIdx, int* outNBElement,
                     double* out) {
    const int n = endIdx - startIdx + 1;
    // memmove rather than memcpy, because out may overlap in.
    std::memmove(out, in + startIdx, sizeof(double) * static_cast<std::size_t>(n));
    *outBegIdx = startIdx;
    *outNBElement = n;
    return TA_SUCCESS;
}

// Period 3 over 1, 2, 3, 4 preloads plain = 3 and weighted = 1 + 4 = 5. Bar 3 gives weighted 5 + 9
// = 14 and output 14 / 6. Subtracting plain, now 6, leaves 8, and bar 4 makes it 8 + 12 = 20,
// which is 2 * 1 + 3 * 2 + 4 * 3.
TA_RetCode wmaCore(int startIdx, int endIdx, const double* in, int period, int* outBegIdx, int* outNBElement,
                   double* out) {
    const int lookback = period - 1;
    if (skipLookback(startIdx, endIdx, lookback, outBegIdx, outNBElement)) {
        return TA_SUCCESS;
    }
    if (period == 1) {
        return copyRange(startIdx, endIdx, in, outBegIdx, outNBElement, out);
    }
    // weighted = sum of in[t - j] * (period - j). Moving one bar on adds period * new value and takes
    // away the plain sum of the previous window, which `plain` keeps.
    const double divider = static_cast<double>((period * (period + 1)) >> 1);
    int trailing = startIdx - lookback;
    int i = trailing;
    double plain = 0.0;
    double weighted = 0.0;
    // The oldest bar gets weight 1 and the last one before startIdx gets period - 1, leaving the
    // top weight for the bar that the main loop adds.
    for (int w = 1; i < startIdx; ++w) {
        const double v = in[i++];
        plain += v;
        weighted += v * w;
    }
    // Starts at 0 because on the first pass no bar has left the window yet.
    double trailingValue = 0.0;
    int n = 0;
    while (i <= endIdx) {
        const double v = in[i++];
        plain += v;
        // Drops the bar that left after the previous output, so plain now covers exactly the
        // current window.
        plain -= trailingValue;
        weighted += v * period;
        // Read before out is written, so that an output stored in the same array cannot overwrite
        // the value needed on the next pass.
        trailingValue = in[trailing++];
        out[n++] = weighted / divider;
        // Lowers every weight in the window by one, which takes the oldest bar down to 0 and makes
        // room for the next bar at full weight.
        weighted -= plain;
    }
    *outBegIdx = startIdx;
    *outNBElement = n;
    return TA_SUCCESS;
}

// Two averages in a row, each using up period - 1 values: 8 for period 5. The triple average needs
// 12 and T3, with six stages, needs 24.
int demaLookback(int period) {
    return 2 * (period - 1);
}
int temaLookback(int period) {
    return 3 * (period - 1);
}
int t3Lookback(int period) {
    return 6 * (period - 1);
}

// Computes 2 * EMA - EMA of EMA. With a first average of 10.5 and a second of 10 the result is 11,
// which offsets part of the lag that smoothing brings.
TA_RetCode demaCore(int startIdx, int endIdx, const double* in, int period, int* outBegIdx, int* outNBElement,
                    double* out) {
    if (skipLookback(startIdx, endIdx, demaLookback(period), outBegIdx, outNBElement)) {
        return TA_SUCCESS;
    }
    const int emaLookback = period - 1;
    const double k = periodToK(period);
    // The first average needs period - 1 extra values in front, which the second uses as its seed.
    // For bars 20 to 29 and period 5, first holds 14 values and second holds 10.
    Scratch<double> first(endIdx - startIdx + 1 + emaLookback);
    Scratch<double> second(endIdx - startIdx + 1);
    if (!first.ok() || !second.ok()) {
        return TA_ALLOC_ERR;
    }
    int beg1 = 0, nb1 = 0, beg2 = 0, nb2 = 0;
    // startIdx is at least twice emaLookback here, so the earlier start still has a full lookback
    // and first[0] belongs to bar startIdx - emaLookback.
    emaCore(startIdx - emaLookback, endIdx, in, period, k, &beg1, &nb1, first.get());
    // Indices now count from the start of first, not from the start of in, so beg2 comes back as
    // period - 1.
    emaCore(0, nb1 - 1, first.get(), period, k, &beg2, &nb2, second.get());
    // first[beg2 + i] and second[i] belong to the same bar, and beg1 + beg2 turns the position
    // back into an index of in, which is startIdx.
    for (int i = 0; i < nb2; ++i) {
        out[i] = (2.0 * first[beg2 + i]) - second[i];
    }
    *outBegIdx = beg1 + beg2;
    *outNBElement = nb2;
    return TA_SUCCESS;
}

TA_RetCode temaCore(int startIdx, int endIdx, const double* in, int period, int* outBegIdx, int* outNBElement,
                    double* out) {
    if (skipLookback(startIdx, endIdx, temaLookback(period), outBegIdx, outNBElement)) {
        return TA_SUCCESS;
    }
    const int emaLookback = period - 1;
    const double k = periodToK(period);
    // Each earlier stage carries the seed bars of the stages after it: two extra lookbacks for the
    // first, one for the second, none for the third.
    Scratch<double> first(endIdx - startIdx + 1 + 2 * emaLookback);
    Scratch<double> second(endIdx - startIdx + 1 + emaLookback);
    Scratch<double> third(endIdx - startIdx + 1);
    if (!first.ok() || !second.ok() || !third.ok()) {
        return TA_ALLOC_ERR;
    }
    int beg1 = 0, nb1 = 0, beg2 = 0, nb2 = 0, beg3 = 0, nb3 = 0;
    // Each pass reads the output of the one before, so beg2 counts within first and beg3 within
    // second.
    emaCore(startIdx - 2 * emaLookback, endIdx, in, period, k, &beg1, &nb1, first.get());
    emaCore(0, nb1 - 1, first.get(), period, k, &beg2, &nb2, second.get());
    emaCore(0, nb2 - 1, second.get(), period, k, &beg3, &nb3, third.get());
    // third[i] matches second[beg3 + i], which in turn matches first[beg2 + beg3 + i]. For period
    // 5, third[0], second[4] and first[8] are the same bar.
    const int firstOffset = beg2 + beg3;
    for (int i = 0; i < nb3; ++i) {
        // Works out 3 * first - 3 * second + third. Averages of 10.5, 10 and 9.8 give 9.8 + 31.5 -
        // 30 = 11.3.
        out[i] = third[i] + ((3.0 * first[firstOffset + i]) - (3.0 * second[beg3 + i]));
    }
    *outBegIdx = beg1 + beg2 + beg3;
    *outNBElement = nb3;
    return TA_SUCCESS;
}

// Triangular average: a simple average of simple averages, the inner one over `inner` bars and the outer
// one over `outer`, which weighs the bars 1, 2, ..., peak, ..., 2, 1.
TA_RetCode trimaCore(int startIdx, int endIdx, const double* in, int period, int* outBegIdx,
                     int* outNBElement, double* out) {
    const int lookback = period - 1;
    if (skipLookback(startIdx, endIdx, lookback, outBegIdx, outNBElement)) {
        return TA_SUCCESS;
    }
    if (period == 1) {
        return copyRange(startIdx, endIdx, in, outBegIdx, outNBElement, out);
    }
    // inner + outer - 1 always equals period. Period 5 gives 3 and 3, with weights 1, 2, 3, 2, 1;
    // period 4 gives outer 3 and inner 2, with weights 1, 2, 2, 1.
    const int outer = (period >> 1) + 1;
    const int inner = period + 1 - outer;
    // The last `outer` inner averages, in a ring.
    Scratch<double> ring(outer);
    if (!ring.ok()) {
        return TA_ALLOC_ERR;
    }
    int i = startIdx - lookback;
    int trailing = i;
    double innerTotal = 0.0;
    // Leaves the inner window one bar short, so each later bar completes one inner average.
    for (int j = 0; j < inner - 1; ++j) {
        innerTotal += in[i++];
    }
    double outerTotal = 0.0;
    // Stores outer - 1 averages. Together with the loop above this uses period - 1 bars, so i
    // stands at startIdx when output begins.
    for (int j = 0; j < outer - 1; ++j) {
        innerTotal += in[i++];
        const double avg = innerTotal / inner;
        innerTotal -= in[trailing++];
        ring[j] = avg;
        outerTotal += avg;
    }
    // The one slot still free, so the first pass of the main loop fills the ring.
    int ringPos = outer - 1;
    int n = 0;
    while (i <= endIdx) {
        innerTotal += in[i++];
        const double avg = innerTotal / inner;
        innerTotal -= in[trailing++];
        ring[ringPos] = avg;
        outerTotal += avg;
        out[n++] = outerTotal / outer;
        // The oldest inner average leaves the outer window; its slot takes the next one.
        ringPos = ringPos + 1 == outer ? 0 : ringPos + 1;
        // Must happen before the next pass overwrites this slot, because the ring holds the only
        // copy of that average.
        outerTotal -= ring[ringPos];
    }
    *outBegIdx = startIdx;
    *outNBElement = n;
    return TA_SUCCESS;
}

// The sum of period bar-to-bar changes spans period + 1 prices, one more than a simple average of
// that length.
int kamaLookback(int period) {
    return period;
}

// Kaufman's adaptive average: the smoothing constant moves between that of a 2-bar and a 30-bar
// exponential average with the efficiency ratio |change over the period| / sum of |bar-to-bar changes|.
TA_RetCode kamaCore(int startIdx, int endIdx, const double* in, int period, int* outBegIdx, int* outNBElement,
                    double* out) {
    const int lookback = kamaLookback(period);
    if (skipLookback(startIdx, endIdx, lookback, outBegIdx, outNBElement)) {
        return TA_SUCCESS;
    }
    const double slowest = 2.0 / (30.0 + 1.0);
    const double span = 2.0 / (2.0 + 1.0) - slowest;
    // Squaring the constant slows the average sharply when the price goes nowhere. A ratio of 1
    // gives (2/3)² = 0.444, a ratio of 0.5 gives 0.366² = 0.134, and a ratio of 0 gives (2/31)² =
    // 0.004.
    auto smoothing = [&](double change, double noise) {
        double ratio;
        // A steady rise has change equal to noise and gets ratio 1, and the test also stops
        // rounding from lifting a rise above 1. A flat window has zero noise and takes 1 as well,
        // which avoids 0 / 0.
        if (noise <= change || isZero(noise)) {
            ratio = 1.0;
        } else {
            // change arrives with its sign, and the absolute value treats falls like rises: -3
            // over a noise of 6 gives 0.5.
            ratio = std::fabs(change / noise);
        }
        const double c = ratio * span + slowest;
        return c * c;
    };
    int today = startIdx - lookback;
    int trailing = today;
    double noise = 0.0;
    // Ends with today at startIdx and noise holding the period changes that lead up to that bar.
    for (int i = 0; i < period; ++i) {
        const double a = in[today++];
        noise += std::fabs(a - in[today]);
    }
    // The average starts from the price just before startIdx, so the first output is already one
    // adaptive step away from a raw price.
    double kama = in[today - 1];
    // trailingValue is the price at the old end of the window, and trailing points to the price
    // after it.
    double trailingValue = in[trailing++];
    {
        const double change = in[today] - trailingValue;
        kama = (in[today] - kama) * smoothing(change, noise) + kama;
        ++today;
    }
    // Slides the window by one bar. With prices 1, 2, 4, 3, 5 and period 3, noise is 4 at the
    // price 3; the step to 5 removes |1 - 2| and adds |5 - 3|, giving 5, while change is 5 - 2 =
    // 3, so the ratio is 0.6.
    auto step = [&]() {
        const double v = in[today];
        const double leaving = in[trailing++];
        // trailingValue must still be the old window start here. Updating it sooner would remove
        // the wrong change from noise.
        noise -= std::fabs(trailingValue - leaving);
        noise += std::fabs(v - in[today - 1]);
        trailingValue = leaving;
        kama = (v - kama) * smoothing(v - leaving, noise) + kama;
        ++today;
    };
    while (today <= startIdx) {
        step();
    }
    out[0] = kama;
    int n = 1;
    while (today <= endIdx) {
        step();
        out[n++] = kama;
    }
    *outBegIdx = startIdx;
    *outNBElement = n;
    return TA_SUCCESS;
}

// Tillson's T3: six exponential averages in a row, each seeded with the simple average of the first
// `period` values of the one before, combined with weights from the volume factor.
TA_RetCode t3Core(int startIdx, int endIdx, const double* in, int period, double vFactor, int* outBegIdx,
                  int* outNBElement, double* out) {
    const int lookback = t3Lookback(period);
    if (skipLookback(startIdx, endIdx, lookback, outBegIdx, outNBElement)) {
        return TA_SUCCESS;
    }
    // Stage 0 takes period bars and each of the five others period - 1 more, so seeding ends with
    // the bar at startIdx.
    int today = startIdx - lookback;
    const double k = periodToK(period);
    const double keep = 1.0 - k;
    double e[6] = {0, 0, 0, 0, 0, 0};
    // Stage s is seeded once stages 0..s-1 are running; every bar moves all running stages.
    for (int stage = 0; stage < 6; ++stage) {
        double total = 0.0;
        if (stage == 0) {
            for (int i = 0; i < period; ++i) {
                total += in[today++];
            }
        } else {
            // The previous stage's seed is its first value and so the first of the period values
            // averaged here. That leaves period - 1 new bars to read.
            total = e[stage - 1];
            for (int i = 1; i < period; ++i) {
                e[0] = (k * in[today++]) + (keep * e[0]);
                // Stages go in ascending order, so each takes in the value its predecessor has
                // just computed for the same bar.
                for (int s = 1; s < stage; ++s) {
                    e[s] = (k * e[s - 1]) + (keep * e[s]);
                }
                total += e[stage - 1];
            }
        }
        e[stage] = total / period;
    }
    // Moves all six stages by one bar. It may run only after each stage is seeded, since it
    // updates the whole array.
    auto advance = [&]() {
        e[0] = (k * in[today++]) + (keep * e[0]);
        for (int s = 1; s < 6; ++s) {
            e[s] = (k * e[s - 1]) + (keep * e[s]);
        }
    };
    while (today <= startIdx) {
        advance();
    }
    // The four weights add up to 1 for any factor, so a constant series comes out unchanged. A
    // factor of 0.7 gives -0.343, 2.499, -6.069 and 4.913. A factor of 0 leaves only the last
    // weight, 1, and the result is e[2], the third average in the row.
    const double a2 = vFactor * vFactor;
    const double c1 = -a2 * vFactor;
    const double c2 = 3.0 * (a2 - c1);
    const double c3 = -6.0 * a2 - 3.0 * (vFactor - c1);
    const double c4 = 1.0 + 3.0 * vFactor - c1 + 3.0 * a2;
    out[0] = c1 * e[5] + c2 * e[4] + c3 * e[3] + c4 * e[2];
    int n = 1;
    while (today <= endIdx) {
        advance();
        out[n++] = c1 * e[5] + c2 * e[4] + c3 * e[3] + c4 * e[2];
    }
    *outBegIdx = startIdx;
    *outNBElement = n;
    return TA_SUCCESS;
}

// Wilder's average: seeded with the simple average, then each bar moves it 1/period of the way.
TA_RetCode wlmaCore(int startIdx, int endIdx, const double* in, int period, int* outBegIdx, int* outNBElement,
                    double* out) {
    // The seed alone fills the lookback, so the first output at startIdx is the simple average.
    const int lookback = period - 1;
    if (skipLookback(startIdx, endIdx, lookback, outBegIdx, outNBElement)) {
        return TA_SUCCESS;
    }
    int today = startIdx - lookback;
    double total = 0.0;
    for (int i = 0; i < period; ++i) {
        total += in[today++];
    }
    double prev = total / period;
    out[0] = prev;
    int n = 1;
    while (today <= endIdx) {
        // The same recurrence as emaCore with k = 1 / period. With period 5, a previous value of
        // 10 and an input of 15 the result is 11.
        prev = prev + (in[today++] - prev) / period;
        out[n++] = prev;
    }
    *outBegIdx = startIdx;
    *outNBElement = n;
    return TA_SUCCESS;
}

} // namespace

namespace ta::detail {

// Must agree with what maCore does for the same period and type, because TA_MAVP relies on it to
// place its first output.
int maLookback(int period, TA_MAType type) {
    // maCore copies the input for period 1 whatever the type, so no earlier bars are needed, even
    // for KAMA, whose own lookback would be 1.
    if (period <= 1) {
        return 0;
    }
    switch (type) {
    case TA_MAType_SMA:
    case TA_MAType_EMA:
    case TA_MAType_WMA:
    case TA_MAType_TRIMA:
        return period - 1;
    case TA_MAType_DEMA:
        return demaLookback(period);
    case TA_MAType_TEMA:
        return temaLookback(period);
    case TA_MAType_KAMA:
        return kamaLookback(period);
    case TA_MAType_MAMA:
        // The limits must equal those that maCore passes on. The period does not affect this
        // lookback.
        return TA_MAMA_Lookback(0.5, 0.05);
    case TA_MAType_T3:
        return t3Lookback(period);
    }
    // Reached only for a type outside the list; maCore answers the same case with TA_BAD_PARAM.
    return -1;
}

// Only chooses the routine. Apart from the period 1 copy, each branch applies its own lookback to
// startIdx, and the caller must have checked range, pointers and period.
TA_RetCode maCore(int startIdx, int endIdx, const double* in, int period, TA_MAType type, int* outBegIdx,
                  int* outNBElement, double* out) {
    if (period == 1) {
        return copyRange(startIdx, endIdx, in, outBegIdx, outNBElement, out);
    }
    switch (type) {
    case TA_MAType_SMA:
        return smaCore(startIdx, endIdx, in, period, outBegIdx, outNBElement, out);
    case TA_MAType_EMA:
        return emaCore(startIdx, endIdx, in, period, periodToK(period), outBegIdx, outNBElement, out);
    case TA_MAType_WMA:
        return wmaCore(startIdx, endIdx, in, period, outBegIdx, outNBElement, out);
    case TA_MAType_DEMA:
        return demaCore(startIdx, endIdx, in, period, outBegIdx, outNBElement, out);
    case TA_MAType_TEMA:
        return temaCore(startIdx, endIdx, in, period, outBegIdx, outNBElement, out);
    case TA_MAType_TRIMA:
        return trimaCore(startIdx, endIdx, in, period, outBegIdx, outNBElement, out);
    case TA_MAType_KAMA:
        return kamaCore(startIdx, endIdx, in, period, outBegIdx, outNBElement, out);
    case TA_MAType_MAMA: {
        // The generic MA hands out the MAMA line with its default limits; the period plays no part.
        const int lookback = TA_MAMA_Lookback(0.5, 0.05);
        // Done before the allocation, so that the buffer is sized for the bars left to compute and
        // an empty result allocates nothing.
        if (skipLookback(startIdx, endIdx, lookback, outBegIdx, outNBElement)) {
            return TA_SUCCESS;
        }
        // mamaCore writes two lines. The second goes into this buffer and is dropped on return.
        Scratch<double> fama(endIdx - startIdx + 1);
        if (!fama.ok()) {
            return TA_ALLOC_ERR;
        }
        return mamaCore(startIdx, endIdx, in, 0.5, 0.05, outBegIdx, outNBElement, out, fama.get());
    }
    case TA_MAType_T3:
        // The generic call has no parameter for the volume factor, so it uses the value that TA_T3
        // also gives resolveReal.
        return t3Core(startIdx, endIdx, in, period, 0.7, outBegIdx, outNBElement, out);
    }
    return TA_BAD_PARAM;
}

} // namespace ta::detail

extern "C" {

// The bounds passed to resolveInt must stay the same as in TA_SMA, otherwise a caller could get a
// lookback for a period that the calculation rejects.
int TA_SMA_Lookback(int optInTimePeriod) {
    if (!resolveInt(optInTimePeriod, 30, 1)) {
        return -1;
    }
    return optInTimePeriod - 1;
}

TA_RetCode TA_SMA(int startIdx, int endIdx, const double inReal[], int optInTimePeriod, int* outBegIdx,
                  int* outNBElement, double outReal[]) {
    if (TA_RetCode rc = checkRange(startIdx, endIdx); rc != TA_SUCCESS) {
        return rc;
    }
    if (!allSet(inReal, outReal, outBegIdx, outNBElement) || !resolveInt(optInTimePeriod, 30, 1)) {
        return TA_BAD_PARAM;
    }
    return smaCore(startIdx, endIdx, inReal, optInTimePeriod, outBegIdx, outNBElement, outReal);
}

int TA_EMA_Lookback(int optInTimePeriod) {
    if (!resolveInt(optInTimePeriod, 30, 1)) {
        return -1;
    }
    return optInTimePeriod - 1;
}

TA_RetCode TA_EMA(int startIdx, int endIdx, const double inReal[], int optInTimePeriod, int* outBegIdx,
                  int* outNBElement, double outReal[]) {
    if (TA_RetCode rc = checkRange(startIdx, endIdx); rc != TA_SUCCESS) {
        return rc;
    }
    if (!allSet(inReal, outReal, outBegIdx, outNBElement) || !resolveInt(optInTimePeriod, 30, 1)) {
        return TA_BAD_PARAM;
    }
    // k is derived only after resolveInt has accepted the period.
    return emaCore(startIdx, endIdx, inReal, optInTimePeriod, periodToK(optInTimePeriod), outBegIdx,
                   outNBElement, outReal);
}

int TA_WMA_Lookback(int optInTimePeriod) {
    if (!resolveInt(optInTimePeriod, 30, 1)) {
        return -1;
    }
    return optInTimePeriod - 1;
}

TA_RetCode TA_WMA(int startIdx, int endIdx, const double inReal[], int optInTimePeriod, int* outBegIdx,
                  int* outNBElement, double outReal[]) {
    if (TA_RetCode rc = checkRange(startIdx, endIdx); rc != TA_SUCCESS) {
        return rc;
    }
    if (!allSet(inReal, outReal, outBegIdx, outNBElement) || !resolveInt(optInTimePeriod, 30, 1)) {
        return TA_BAD_PARAM;
    }
    return wmaCore(startIdx, endIdx, inReal, optInTimePeriod, outBegIdx, outNBElement, outReal);
}

int TA_DEMA_Lookback(int optInTimePeriod) {
    if (!resolveInt(optInTimePeriod, 30, 1)) {
        return -1;
    }
    return demaLookback(optInTimePeriod);
}

TA_RetCode TA_DEMA(int startIdx, int endIdx, const double inReal[], int optInTimePeriod, int* outBegIdx,
                   int* outNBElement, double outReal[]) {
    if (TA_RetCode rc = checkRange(startIdx, endIdx); rc != TA_SUCCESS) {
        return rc;
    }
    if (!allSet(inReal, outReal, outBegIdx, outNBElement) || !resolveInt(optInTimePeriod, 30, 1)) {
        return TA_BAD_PARAM;
    }
    return demaCore(startIdx, endIdx, inReal, optInTimePeriod, outBegIdx, outNBElement, outReal);
}

int TA_TEMA_Lookback(int optInTimePeriod) {
    if (!resolveInt(optInTimePeriod, 30, 1)) {
        return -1;
    }
    return temaLookback(optInTimePeriod);
}

TA_RetCode TA_TEMA(int startIdx, int endIdx, const double inReal[], int optInTimePeriod, int* outBegIdx,
                   int* outNBElement, double outReal[]) {
    if (TA_RetCode rc = checkRange(startIdx, endIdx); rc != TA_SUCCESS) {
        return rc;
    }
    if (!allSet(inReal, outReal, outBegIdx, outNBElement) || !resolveInt(optInTimePeriod, 30, 1)) {
        return TA_BAD_PARAM;
    }
    return temaCore(startIdx, endIdx, inReal, optInTimePeriod, outBegIdx, outNBElement, outReal);
}

int TA_TRIMA_Lookback(int optInTimePeriod) {
    if (!resolveInt(optInTimePeriod, 30, 1)) {
        return -1;
    }
    return optInTimePeriod - 1;
}

TA_RetCode TA_TRIMA(int startIdx, int endIdx, const double inReal[], int optInTimePeriod, int* outBegIdx,
                    int* outNBElement, double outReal[]) {
    if (TA_RetCode rc = checkRange(startIdx, endIdx); rc != TA_SUCCESS) {
        return rc;
    }
    if (!allSet(inReal, outReal, outBegIdx, outNBElement) || !resolveInt(optInTimePeriod, 30, 1)) {
        return TA_BAD_PARAM;
    }
    return trimaCore(startIdx, endIdx, inReal, optInTimePeriod, outBegIdx, outNBElement, outReal);
}

int TA_KAMA_Lookback(int optInTimePeriod) {
    if (!resolveInt(optInTimePeriod, 30, 1)) {
        return -1;
    }
    return kamaLookback(optInTimePeriod);
}

TA_RetCode TA_KAMA(int startIdx, int endIdx, const double inReal[], int optInTimePeriod, int* outBegIdx,
                   int* outNBElement, double outReal[]) {
    if (TA_RetCode rc = checkRange(startIdx, endIdx); rc != TA_SUCCESS) {
        return rc;
    }
    if (!allSet(inReal, outReal, outBegIdx, outNBElement) || !resolveInt(optInTimePeriod, 30, 1)) {
        return TA_BAD_PARAM;
    }
    return kamaCore(startIdx, endIdx, inReal, optInTimePeriod, outBegIdx, outNBElement, outReal);
}

// The volume factor does not change the lookback, but one that resolveReal turns down still gives
// -1, in line with TA_T3 rejecting it.
int TA_T3_Lookback(int optInTimePeriod, double optInVFactor) {
    if (!resolveInt(optInTimePeriod, 5, 1) || !resolveReal(optInVFactor, 0.7, 0.0, 1.0)) {
        return -1;
    }
    return t3Lookback(optInTimePeriod);
}

TA_RetCode TA_T3(int startIdx, int endIdx, const double inReal[], int optInTimePeriod, double optInVFactor,
                 int* outBegIdx, int* outNBElement, double outReal[]) {
    if (TA_RetCode rc = checkRange(startIdx, endIdx); rc != TA_SUCCESS) {
        return rc;
    }
    // The || chain stops at the first failure, so the parameters are resolved only when all
    // pointers are set.
    if (!allSet(inReal, outReal, outBegIdx, outNBElement) || !resolveInt(optInTimePeriod, 5, 1) ||
        !resolveReal(optInVFactor, 0.7, 0.0, 1.0)) {
        return TA_BAD_PARAM;
    }
    return t3Core(startIdx, endIdx, inReal, optInTimePeriod, optInVFactor, outBegIdx, outNBElement, outReal);
}

int TA_WLMA_Lookback(int optInTimePeriod) {
    if (!resolveInt(optInTimePeriod, 30, 1)) {
        return -1;
    }
    return optInTimePeriod - 1;
}

TA_RetCode TA_WLMA(int startIdx, int endIdx, const double inReal[], int optInTimePeriod, int* outBegIdx,
                   int* outNBElement, double outReal[]) {
    if (TA_RetCode rc = checkRange(startIdx, endIdx); rc != TA_SUCCESS) {
        return rc;
    }
    if (!allSet(inReal, outReal, outBegIdx, outNBElement) || !resolveInt(optInTimePeriod, 30, 1)) {
        return TA_BAD_PARAM;
    }
    return wlmaCore(startIdx, endIdx, inReal, optInTimePeriod, outBegIdx, outNBElement, outReal);
}

int TA_MA_Lookback(int optInTimePeriod, TA_MAType optInMAType) {
    if (!resolveInt(optInTimePeriod, 30, 1) || !resolveMAType(optInMAType)) {
        return -1;
    }
    return maLookback(optInTimePeriod, optInMAType);
}

TA_RetCode TA_MA(int startIdx, int endIdx, const double inReal[], int optInTimePeriod, TA_MAType optInMAType,
                 int* outBegIdx, int* outNBElement, double outReal[]) {
    if (TA_RetCode rc = checkRange(startIdx, endIdx); rc != TA_SUCCESS) {
        return rc;
    }
    if (!allSet(inReal, outReal, outBegIdx, outNBElement) || !resolveInt(optInTimePeriod, 30, 1) ||
        !resolveMAType(optInMAType)) {
        return TA_BAD_PARAM;
    }
    return maCore(startIdx, endIdx, inReal, optInTimePeriod, optInMAType, outBegIdx, outNBElement, outReal);
}

// The longest period decides the lookback. The shortest is still checked, so that this call and
// TA_MAVP refuse the same arguments.
int TA_MAVP_Lookback(int optInMinPeriod, int optInMaxPeriod, TA_MAType optInMAType) {
    if (!resolveInt(optInMinPeriod, 2, 2) || !resolveInt(optInMaxPeriod, 30, 2) ||
        !resolveMAType(optInMAType)) {
        return -1;
    }
    return maLookback(optInMaxPeriod, optInMAType);
}

TA_RetCode TA_MAVP(int startIdx, int endIdx, const double inReal[], const double inPeriods[],
                   int optInMinPeriod, int optInMaxPeriod, TA_MAType optInMAType, int* outBegIdx,
                   int* outNBElement, double outReal[]) {
    if (TA_RetCode rc = checkRange(startIdx, endIdx); rc != TA_SUCCESS) {
        return rc;
    }
    if (!allSet(inReal, inPeriods, outReal, outBegIdx, outNBElement) || !resolveInt(optInMinPeriod, 2, 2) ||
        !resolveInt(optInMaxPeriod, 30, 2) || !resolveMAType(optInMAType)) {
        return TA_BAD_PARAM;
    }
    // Starting where the longest period has enough bars means that every shorter period has enough
    // too, so all passes can share one start.
    if (skipLookback(startIdx, endIdx, maLookback(optInMaxPeriod, optInMAType), outBegIdx, outNBElement)) {
        return TA_SUCCESS;
    }
    const int count = endIdx - startIdx + 1;
    Scratch<int> periods(count);
    Scratch<double> averages(count);
    if (!periods.ok() || !averages.ok()) {
        return TA_ALLOC_ERR;
    }
    // Each bar's period, truncated and held within [min, max]; a value that is not a number takes min.
    for (int i = 0; i < count; ++i) {
        const double v = inPeriods[startIdx + i];
        int p;
        // Written as a negation because comparisons with NaN are false, which sends NaN to this
        // branch. It has to come before the cast, since converting NaN to int is undefined.
        if (!(v >= optInMinPeriod)) {
            p = optInMinPeriod;
        } else if (v > optInMaxPeriod) {
            p = optInMaxPeriod;
        } else {
            // Drops the fraction, so 7.9 becomes 7.
            p = static_cast<int>(v);
        }
        periods[i] = p;
    }
    // One pass of the average per distinct period, over the whole range; its values go to the bars that
    // asked for that period, which are then marked done.
    for (int i = 0; i < count; ++i) {
        const int p = periods[i];
        // 0 can mark a finished bar because no accepted period is 0.
        if (p == 0) {
            continue;
        }
        int beg = 0, nb = 0;
        // startIdx already covers this period's lookback, so averages[j] belongs to bar startIdx +
        // j, the same bar as periods[j].
        TA_RetCode rc = maCore(startIdx, endIdx, inReal, p, optInMAType, &beg, &nb, averages.get());
        // Resets the reported range, so that values stored by earlier passes are not taken for a
        // result.
        if (rc != TA_SUCCESS) {
            setEmpty(outBegIdx, outNBElement);
            return rc;
        }
        // Can begin at i, because a match further back would already have been handled in that
        // bar's own pass.
        for (int j = i; j < count; ++j) {
            if (periods[j] == p) {
                outReal[j] = averages[j];
                periods[j] = 0;
            }
        }
    }
    *outBegIdx = startIdx;
    *outNBElement = count;
    return TA_SUCCESS;
}

} // extern "C"
