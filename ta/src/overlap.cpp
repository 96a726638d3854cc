// Overlay indicators other than the moving averages: Bollinger and acceleration bands, midpoints and the
// parabolic stop-and-reverse.
#include "ta/src/ta_internal.h"

#include <algorithm>

using namespace ta::detail;

extern "C" {

// Computes price bands, window midpoints and a trailing stop from price arrays. Each calculation
// checks the range, then the pointers and options, lets skipLookback handle bars without enough
// history, and packs its results from index 0, with the first bar and the count in outBegIdx and
// outNBElement. The matching lookback functions repeat the option checks and return -1 on rejected
// options, so the two must change together. TA_SAR and TA_SAREXT differ in the SarSettings they
// fill and share parabolicSar for the actual work.
int TA_BBANDS_Lookback(int optInTimePeriod, double optInNbDevUp, double optInNbDevDn, TA_MAType optInMAType) {
    if (!resolveInt(optInTimePeriod, 5, 2) || !resolveReal(optInNbDevUp, 2.0, TA_REAL_MIN, TA_REAL_MAX) ||
        !resolveReal(optInNbDevDn, 2.0, TA_REAL_MIN, TA_REAL_MAX) || !resolveMAType(optInMAType)) {
        return -1;
    }
    // The deviation needs a full window even where the middle line (MAMA) would start earlier.
    return std::max(maLookback(optInTimePeriod, optInMAType), optInTimePeriod - 1);
}

// The simple average has its own single-pass branch, because the sums it needs for the mean also
// serve the variance. Other average types go through maCore and varianceCore and are combined
// afterwards. Both branches write the three bands at the same index for the same bar.
TA_RetCode TA_BBANDS(int startIdx, int endIdx, const double inReal[], int optInTimePeriod,
                     double optInNbDevUp, double optInNbDevDn, TA_MAType optInMAType, int* outBegIdx,
                     int* outNBElement, double outRealUpperBand[], double outRealMiddleBand[],
                     double outRealLowerBand[]) {
    if (TA_RetCode rc = checkRange(startIdx, endIdx); rc != TA_SUCCESS) {
        return rc;
    }
    if (!allSet(inReal, outRealUpperBand, outRealMiddleBand, outRealLowerBand, outBegIdx, outNBElement) ||
        !resolveInt(optInTimePeriod, 5, 2) || !resolveReal(optInNbDevUp, 2.0, TA_REAL_MIN, TA_REAL_MAX) ||
        !resolveReal(optInNbDevDn, 2.0, TA_REAL_MIN, TA_REAL_MAX) || !resolveMAType(optInMAType)) {
        return TA_BAD_PARAM;
    }
    const int period = optInTimePeriod;
    // This has to stay the same expression as in TA_BBANDS_Lookback, since callers size and align
    // their output by that value.
    const int lookback = std::max(maLookback(period, optInMAType), period - 1);
    // A true result ends the call with success before any band value is written. The code below
    // reads back to startIdx - lookback, so it needs startIdx to be at least the lookback.
    if (skipLookback(startIdx, endIdx, lookback, outBegIdx, outNBElement)) {
        return TA_SUCCESS;
    }
    if (optInMAType == TA_MAType_SMA) {
        // One pass: the running sums of the values and of their squares give the simple average and the
        // variance, the mean of the squares minus the square of the average.
        int first = startIdx - lookback;
        // Both sums cover the same window and must gain and lose the same values, or the variance
        // no longer belongs to the average.
        double total = 0.0, squares = 0.0;
        // Loads the window except for its newest value, which the main loop adds first. With a
        // period of 5 and startIdx 4 this sums bars 0 to 3.
        for (int i = first; i < startIdx; ++i) {
            total += inReal[i];
            squares += inReal[i] * inReal[i];
        }
        int n = 0;
        // The index first trails i by the lookback and names the oldest value in the window. Both
        // advance together, so each bar costs the same whatever the period.
        for (int i = startIdx; i <= endIdx; ++i, ++first) {
            const double v = inReal[i];
            total += v;
            const double middle = total / period;
            // The oldest value leaves after the average is taken, because the sum holds a full
            // period just at that moment. The input is also read here before the outputs are
            // written below.
            total -= inReal[first];
            squares += v * v;
            // The mean of the squares is taken before the oldest square is removed. For a period
            // of 2 and the values 1 and 3, the squares give 10 / 2 = 5, the average is 2, and the
            // variance becomes 5 - 4 = 1. With both factors at 2.0 the bands are then 4 and 0.
            double variance = squares / period;
            squares -= inReal[first] * inReal[first];
            variance -= middle * middle;
            // On a flat window, rounding can leave the difference of two nearly equal numbers
            // slightly below zero, and std::sqrt would turn that into NaN. Such a window gets zero
            // deviation, so the bands meet the middle line.
            const double sd = isZeroOrNeg(variance) ? 0.0 : std::sqrt(variance);
            outRealMiddleBand[n] = middle;
            outRealUpperBand[n] = middle + sd * optInNbDevUp;
            outRealLowerBand[n] = middle - sd * optInNbDevDn;
            ++n;
        }
        *outBegIdx = startIdx;
        *outNBElement = n;
        return TA_SUCCESS;
    }
    int beg = 0, nb = 0;
    // The middle line goes straight into its output array. maCore also reports its own first bar
    // and count, and the variance and the final loop follow these instead of startIdx.
    TA_RetCode rc = maCore(startIdx, endIdx, inReal, period, optInMAType, &beg, &nb, outRealMiddleBand);
    if (rc != TA_SUCCESS) {
        // Clears the reported range on failure, so the caller does not take a partly written
        // middle band for results.
        setEmpty(outBegIdx, outNBElement);
        return rc;
    }
    // The variance of the window (whatever the middle line) goes into the lower band first and is
    // replaced by the band below.
    double* deviation = outRealLowerBand;
    int vBeg = 0, vNb = 0;
    // Starting at beg keeps deviation[k] and outRealMiddleBand[k] on the same bar. The lookback of
    // at least period - 1 gives the first variance a full window.
    varianceCore(beg, endIdx, inReal, period, &vBeg, &vNb, deviation);
    for (int k = 0; k < nb; ++k) {
        const double middle = outRealMiddleBand[k];
        // The variance must be read before the lower band is stored, as both occupy the same
        // element. Zero or negative values are replaced for the same reason as in the simple
        // average branch.
        const double sd = isZeroOrNeg(deviation[k]) ? 0.0 : std::sqrt(deviation[k]);
        outRealUpperBand[k] = middle + sd * optInNbDevUp;
        outRealLowerBand[k] = middle - sd * optInNbDevDn;
    }
    *outBegIdx = beg;
    *outNBElement = nb;
    return TA_SUCCESS;
}

// Averaging needs optInTimePeriod bars including the current one, hence one less in advance. The
// limits passed to resolveInt match those of TA_ACCBANDS.
int TA_ACCBANDS_Lookback(int optInTimePeriod) {
    if (!resolveInt(optInTimePeriod, 20, 2)) {
        return -1;
    }
    return optInTimePeriod - 1;
}

// Widens each bar into an upper and a lower value held in scratch buffers, then smooths these and
// the closes with the same simple average. The three bands therefore have equal length and start
// at the same bar.
TA_RetCode TA_ACCBANDS(int startIdx, int endIdx, const double inHigh[], const double inLow[],
                       const double inClose[], int optInTimePeriod, int* outBegIdx, int* outNBElement,
                       double outRealUpperBand[], double outRealMiddleBand[], double outRealLowerBand[]) {
    if (TA_RetCode rc = checkRange(startIdx, endIdx); rc != TA_SUCCESS) {
        return rc;
    }
    if (!allSet(inHigh, inLow, inClose, outRealUpperBand, outRealMiddleBand, outRealLowerBand, outBegIdx,
                outNBElement) ||
        !resolveInt(optInTimePeriod, 20, 2)) {
        return TA_BAD_PARAM;
    }
    const int lookback = optInTimePeriod - 1;
    if (skipLookback(startIdx, endIdx, lookback, outBegIdx, outNBElement)) {
        return TA_SUCCESS;
    }
    // The buffers begin at the oldest bar the first average needs, so buffer index j stands for
    // bar first + j. With startIdx 30 and a period of 20, first is 11 and index 19 is bar 30.
    const int first = startIdx - lookback;
    const int size = endIdx - first + 1;
    Scratch<double> upper(size);
    Scratch<double> lower(size);
    // Both buffers are tested before use. The result fields are left as they were at this point
    // when the allocation fails.
    if (!upper.ok() || !lower.ok()) {
        return TA_ALLOC_ERR;
    }
    // Each bar's high and low pushed apart by four times its relative range, then averaged.
    for (int j = 0; j < size; ++j) {
        const double h = inHigh[first + j];
        const double l = inLow[first + j];
        const double sum = h + l;
        // A zero sum cannot be divided by, so such a bar goes into the averages with its plain
        // high and low.
        if (isZero(sum)) {
            upper[j] = h;
            lower[j] = l;
        } else {
            // For a high of 12 and a low of 8 the width is 4 * 4 / 20 = 0.8, which moves the high
            // to 12 * 1.8 = 21.6 and the low to 8 * 0.2 = 1.6. A bar with equal high and low has
            // width 0 and stays put.
            const double width = 4.0 * (h - l) / sum;
            upper[j] = h * (1.0 + width);
            lower[j] = l * (1.0 - width);
        }
    }
    int beg = 0, nb = 0;
    // The scratch buffers are addressed from lookback to size - 1, which are the bars startIdx to
    // endIdx. The closes below use the real bar numbers, and the begin index reported for the
    // buffers is relative, so outBegIdx is set from startIdx instead.
    smaCore(lookback, size - 1, upper.get(), optInTimePeriod, &beg, &nb, outRealUpperBand);
    smaCore(lookback, size - 1, lower.get(), optInTimePeriod, &beg, &nb, outRealLowerBand);
    smaCore(startIdx, endIdx, inClose, optInTimePeriod, &beg, &nb, outRealMiddleBand);
    *outBegIdx = startIdx;
    *outNBElement = nb;
    return TA_SUCCESS;
}

int TA_MIDPOINT_Lookback(int optInTimePeriod) {
    if (!resolveInt(optInTimePeriod, 14, 2)) {
        return -1;
    }
    return optInTimePeriod - 1;
}

// Scans the whole window again for each bar and averages its lowest and highest value. No extreme
// is carried over, so the cost grows with the period times the number of bars.
TA_RetCode TA_MIDPOINT(int startIdx, int endIdx, const double inReal[], int optInTimePeriod, int* outBegIdx,
                       int* outNBElement, double outReal[]) {
    if (TA_RetCode rc = checkRange(startIdx, endIdx); rc != TA_SUCCESS) {
        return rc;
    }
    if (!allSet(inReal, outReal, outBegIdx, outNBElement) || !resolveInt(optInTimePeriod, 14, 2)) {
        return TA_BAD_PARAM;
    }
    const int lookback = optInTimePeriod - 1;
    if (skipLookback(startIdx, endIdx, lookback, outBegIdx, outNBElement)) {
        return TA_SUCCESS;
    }
    int n = 0;
    for (int today = startIdx; today <= endIdx; ++today) {
        // The oldest value seeds both extremes, so the inner loop starts one bar later. This index
        // needs startIdx to have reached the lookback.
        double lowest = inReal[today - lookback];
        double highest = lowest;
        for (int i = today - lookback + 1; i <= today; ++i) {
            const double v = inReal[i];
            // One value cannot be below the lowest and above the highest at once, so the second
            // test can be skipped. The values 4, 9 and 5 end with 4 and 9 and give 6.5.
            if (v < lowest) {
                lowest = v;
            } else if (v > highest) {
                highest = v;
            }
        }
        outReal[n++] = (highest + lowest) / 2.0;
    }
    *outBegIdx = startIdx;
    *outNBElement = n;
    return TA_SUCCESS;
}

int TA_MIDPRICE_Lookback(int optInTimePeriod) {
    if (!resolveInt(optInTimePeriod, 14, 2)) {
        return -1;
    }
    return optInTimePeriod - 1;
}

// Works like TA_MIDPOINT, but takes the lowest from the lows and the highest from the highs.
TA_RetCode TA_MIDPRICE(int startIdx, int endIdx, const double inHigh[], const double inLow[],
                       int optInTimePeriod, int* outBegIdx, int* outNBElement, double outReal[]) {
    if (TA_RetCode rc = checkRange(startIdx, endIdx); rc != TA_SUCCESS) {
        return rc;
    }
    if (!allSet(inHigh, inLow, outReal, outBegIdx, outNBElement) || !resolveInt(optInTimePeriod, 14, 2)) {
        return TA_BAD_PARAM;
    }
    const int lookback = optInTimePeriod - 1;
    if (skipLookback(startIdx, endIdx, lookback, outBegIdx, outNBElement)) {
        return TA_SUCCESS;
    }
    int n = 0;
    for (int today = startIdx; today <= endIdx; ++today) {
        double lowest = inLow[today - lookback];
        double highest = inHigh[today - lookback];
        for (int i = today - lookback + 1; i <= today; ++i) {
            // The two tests are independent because one bar can set both a new low and a new high.
            // Highs of 10, 12, 11 with lows of 7, 8, 6 give (12 + 6) / 2 = 9.
            if (inLow[i] < lowest) {
                lowest = inLow[i];
            }
            if (inHigh[i] > highest) {
                highest = inHigh[i];
            }
        }
        outReal[n++] = (highest + lowest) / 2.0;
    }
    *outBegIdx = startIdx;
    *outNBElement = n;
    return TA_SUCCESS;
}

} // extern "C"

namespace {

// The options of one run, with separate acceleration factors for each direction. parabolicSar
// takes it by value, so its capping does not reach the caller's copy. Both callers fill it by
// position, which makes the field order part of the contract.
struct SarSettings {
    double startValue; // 0: direction from the first bar; > 0 long from this stop; < 0 short from |value|
    double offsetOnReverse; // fraction moved away from the extreme on a reversal
    // Factor at the start of a trend, increase for each new extreme, and upper limit.
    double initLong, stepLong, maxLong;
    double initShort, stepShort, maxShort;
    bool signedShort; // short stops are written as negative values
};

// Parabolic stop-and-reverse. The stop trails the extreme point of the current trend by a factor that
// grows with every new extreme, never enters the last two bars' range, and flips the trend when a bar
// crosses it.
void parabolicSar(int startIdx, int endIdx, const double* high, const double* low, SarSettings s, double* out,
                  int* outNBElement) {
    // Start factors and steps are capped once here, because the loop tests the limit just after
    // adding a step. Without this a start factor above the maximum would be used until the first
    // new extreme.
    if (s.initLong > s.maxLong) {
        s.initLong = s.maxLong;
    }
    if (s.stepLong > s.maxLong) {
        s.stepLong = s.maxLong;
    }
    if (s.initShort > s.maxShort) {
        s.initShort = s.maxShort;
    }
    if (s.stepShort > s.maxShort) {
        s.stepShort = s.maxShort;
    }
    bool isLong;
    if (s.startValue == 0.0) {
        // A first bar that moves down more than up starts a short trend.
        int beg = 0, nb = 0;
        double minusDM = 0.0;
        // One bar is requested with a period of 1, so a single double is enough for the output.
        // The result compares bar startIdx with the one before it, and a value of zero leaves the
        // trend long.
        minusDMCore(startIdx, startIdx, high, low, 1, &beg, &nb, &minusDM);
        isLong = !(minusDM > 0.0);
    } else {
        isLong = s.startValue > 0.0;
    }
    double afLong = s.initLong;
    double afShort = s.initShort;
    int today = startIdx;
    // Reads the bar before the first one, so startIdx must be at least 1. Both callers pass a
    // lookback of 1 to skipLookback for this.
    double newHigh = high[today - 1];
    double newLow = low[today - 1];
    double ep, sar;
    if (s.startValue == 0.0) {
        if (isLong) {
            ep = high[today];
            // Without a given start value the first stop is the far side of the previous bar, its
            // low for a long trend and its high for a short one. The extreme point comes from the
            // current bar.
            sar = newLow;
        } else {
            ep = low[today];
            sar = newHigh;
        }
    } else if (s.startValue > 0.0) {
        ep = high[today];
        sar = s.startValue;
    } else {
        ep = low[today];
        sar = std::fabs(s.startValue);
    }
    // Moves the remembered range on to the first bar, so in the first pass the previous and the
    // current bar are the same and the stop is limited by that bar alone.
    newLow = low[today];
    newHigh = high[today];
    int n = 0;
    while (today <= endIdx) {
        const double prevLow = newLow;
        const double prevHigh = newHigh;
        newLow = low[today];
        newHigh = high[today];
        // The index moves on before the trend logic, which therefore has to use newLow and newHigh
        // and not the arrays at today.
        ++today;
        if (isLong) {
            // Touching the stop already counts as crossing it.
            if (newLow <= sar) {
                // The low went through the stop: reverse to short, stop at the long trend's extreme.
                isLong = false;
                sar = ep;
                // The new short stop must not lie below the highs of the last two bars. With an
                // extreme of 20 and highs of 19 and 18 it stays 20.
                sar = std::max({sar, prevHigh, newHigh});
                if (s.offsetOnReverse != 0.0) {
                    sar += sar * s.offsetOnReverse;
                }
                // The reversal bar already reports the stop of the new trend, so the sign follows
                // the short side.
                out[n++] = s.signedShort ? -sar : sar;
                afShort = s.initShort;
                ep = newLow;
                // Prepares the stop for the next bar. From a stop of 20, a low of 15 and a factor
                // of 0.02 it moves to 20 + 0.02 * (15 - 20) = 19.9, and is then raised if a recent
                // high is above it.
                sar = sar + afShort * (ep - sar);
                sar = std::max({sar, prevHigh, newHigh});
            } else {
                // Stores the stop that applied to this bar; the update below concerns the next
                // one.
                out[n++] = sar;
                if (newHigh > ep) {
                    ep = newHigh;
                    // The factor grows on a new high and otherwise keeps its value. With a stop of
                    // 10, a new high of 13 and a factor going from 0.02 to 0.04, the next stop is
                    // 10 + 0.04 * 3 = 10.12 before the limit by recent lows.
                    afLong += s.stepLong;
                    if (afLong > s.maxLong) {
                        afLong = s.maxLong;
                    }
                }
                sar = sar + afLong * (ep - sar);
                sar = std::min({sar, prevLow, newLow});
            }
        } else {
            // Mirror image of the long branch: a high at or above the stop turns the trend, the
            // lows bound the new stop, and the offset lowers it.
            if (newHigh >= sar) {
                isLong = true;
                sar = ep;
                sar = std::min({sar, prevLow, newLow});
                if (s.offsetOnReverse != 0.0) {
                    sar -= sar * s.offsetOnReverse;
                }
                // Written without a sign change even with signedShort, because the bar now belongs
                // to a long trend.
                out[n++] = sar;
                afLong = s.initLong;
                ep = newHigh;
                sar = sar + afLong * (ep - sar);
                sar = std::min({sar, prevLow, newLow});
            } else {
                out[n++] = s.signedShort ? -sar : sar;
                if (newLow < ep) {
                    ep = newLow;
                    afShort += s.stepShort;
                    if (afShort > s.maxShort) {
                        afShort = s.maxShort;
                    }
                }
                // The extreme lies below the stop here, so the difference is negative and the stop
                // moves down.
                sar = sar + afShort * (ep - sar);
                sar = std::max({sar, prevHigh, newHigh});
            }
        }
    }
    *outNBElement = n;
}

} // namespace

extern "C" {

// The single bar comes from parabolicSar reading the bar before startIdx, and does not depend on
// the factors, which are merely validated.
int TA_SAR_Lookback(double optInAcceleration, double optInMaximum) {
    if (!resolveReal(optInAcceleration, 0.02, 0.0, TA_REAL_MAX) ||
        !resolveReal(optInMaximum, 0.2, 0.0, TA_REAL_MAX)) {
        return -1;
    }
    return 1;
}

TA_RetCode TA_SAR(int startIdx, int endIdx, const double inHigh[], const double inLow[],
                  double optInAcceleration, double optInMaximum, int* outBegIdx, int* outNBElement,
                  double outReal[]) {
    if (TA_RetCode rc = checkRange(startIdx, endIdx); rc != TA_SUCCESS) {
        return rc;
    }
    if (!allSet(inHigh, inLow, outReal, outBegIdx, outNBElement) ||
        !resolveReal(optInAcceleration, 0.02, 0.0, TA_REAL_MAX) ||
        !resolveReal(optInMaximum, 0.2, 0.0, TA_REAL_MAX)) {
        return TA_BAD_PARAM;
    }
    if (skipLookback(startIdx, endIdx, 1, outBegIdx, outNBElement)) {
        return TA_SUCCESS;
    }
    // The one factor serves as start, step and (capped) value in both directions.
    const double acc = std::min(optInAcceleration, optInMaximum);
    // A zero start value lets the first bars choose the direction, a zero offset leaves reversals
    // unshifted, and the last field keeps short stops positive.
    SarSettings s{0.0, 0.0, acc, acc, optInMaximum, acc, acc, optInMaximum, false};
    parabolicSar(startIdx, endIdx, inHigh, inLow, s, outReal, outNBElement);
    *outBegIdx = startIdx;
    return TA_SUCCESS;
}

int TA_SAREXT_Lookback(double optInStartValue, double optInOffsetOnReverse, double optInAccelerationInitLong,
                       double optInAccelerationLong, double optInAccelerationMaxLong,
                       double optInAccelerationInitShort, double optInAccelerationShort,
                       double optInAccelerationMaxShort) {
    if (!resolveReal(optInStartValue, 0.0, TA_REAL_MIN, TA_REAL_MAX) ||
        !resolveReal(optInOffsetOnReverse, 0.0, 0.0, TA_REAL_MAX) ||
        !resolveReal(optInAccelerationInitLong, 0.02, 0.0, TA_REAL_MAX) ||
        !resolveReal(optInAccelerationLong, 0.02, 0.0, TA_REAL_MAX) ||
        !resolveReal(optInAccelerationMaxLong, 0.2, 0.0, TA_REAL_MAX) ||
        !resolveReal(optInAccelerationInitShort, 0.02, 0.0, TA_REAL_MAX) ||
        !resolveReal(optInAccelerationShort, 0.02, 0.0, TA_REAL_MAX) ||
        !resolveReal(optInAccelerationMaxShort, 0.2, 0.0, TA_REAL_MAX)) {
        return -1;
    }
    return 1;
}

// Same calculation as TA_SAR with each factor set separately. Short stops come out negative, so
// the sign of a result tells the direction of the trend.
TA_RetCode TA_SAREXT(int startIdx, int endIdx, const double inHigh[], const double inLow[],
                     double optInStartValue, double optInOffsetOnReverse, double optInAccelerationInitLong,
                     double optInAccelerationLong, double optInAccelerationMaxLong,
                     double optInAccelerationInitShort, double optInAccelerationShort,
                     double optInAccelerationMaxShort, int* outBegIdx, int* outNBElement, double outReal[]) {
    if (TA_RetCode rc = checkRange(startIdx, endIdx); rc != TA_SUCCESS) {
        return rc;
    }
    if (!allSet(inHigh, inLow, outReal, outBegIdx, outNBElement) ||
        TA_SAREXT_Lookback(optInStartValue, optInOffsetOnReverse, optInAccelerationInitLong,
                           optInAccelerationLong, optInAccelerationMaxLong, optInAccelerationInitShort,
                           optInAccelerationShort, optInAccelerationMaxShort) < 0) {
        return TA_BAD_PARAM;
    }
    // The lookback function received its options by value, so anything it resolved stayed in its
    // copies. The calls are repeated on the variables used below, and their results can be ignored
    // because the same limits have just been passed.
    resolveReal(optInStartValue, 0.0, TA_REAL_MIN, TA_REAL_MAX);
    resolveReal(optInOffsetOnReverse, 0.0, 0.0, TA_REAL_MAX);
    resolveReal(optInAccelerationInitLong, 0.02, 0.0, TA_REAL_MAX);
    resolveReal(optInAccelerationLong, 0.02, 0.0, TA_REAL_MAX);
    resolveReal(optInAccelerationMaxLong, 0.2, 0.0, TA_REAL_MAX);
    resolveReal(optInAccelerationInitShort, 0.02, 0.0, TA_REAL_MAX);
    resolveReal(optInAccelerationShort, 0.02, 0.0, TA_REAL_MAX);
    resolveReal(optInAccelerationMaxShort, 0.2, 0.0, TA_REAL_MAX);
    if (skipLookback(startIdx, endIdx, 1, outBegIdx, outNBElement)) {
        return TA_SUCCESS;
    }
    SarSettings s{optInStartValue,        optInOffsetOnReverse,      optInAccelerationInitLong,
                  optInAccelerationLong,  optInAccelerationMaxLong,  optInAccelerationInitShort,
                  optInAccelerationShort, optInAccelerationMaxShort, true};
    parabolicSar(startIdx, endIdx, inHigh, inLow, s, outReal, outNBElement);
    *outBegIdx = startIdx;
    return TA_SUCCESS;
}

} // extern "C"
