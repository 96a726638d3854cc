// Statistic functions: variance and standard deviation, linear regression and its forecast, beta and
// correlation of two series.
#include "ta/src/ta_internal.h"

using namespace ta::detail;

namespace ta::detail {

// Computes windowed statistics over one or two series, giving one value per bar from the first bar
// with a full window behind it up to endIdx. The exported calculations check the range, then the
// pointers and optional inputs, and only then run a core or their own loop. That step moves the
// start past the lookback and writes results from index 0 up, with outBegIdx naming the bar of the
// first one. Variance, beta and correlation slide running sums along the series, while regression
// sums each window afresh. No state survives between calls.
TA_RetCode varianceCore(int startIdx, int endIdx, const double* in, int period, int* outBegIdx,
                        int* outNBElement, double* out) {
    const int lookback = period - 1;
    if (skipLookback(startIdx, endIdx, lookback, outBegIdx, outNBElement)) {
        return TA_SUCCESS;
    }
    double sum = 0.0, squares = 0.0;
    // startIdx is at least lookback by now, so this index cannot be negative. The loop below loads
    // only period - 1 bars and leaves the newest to the main loop: with period 5 and startIdx 10
    // it takes bars 6 to 9.
    int trailing = startIdx - lookback;
    int i = trailing;
    while (i < startIdx) {
        const double v = in[i++];
        sum += v;
        squares += v * v;
    }
    int n = 0;
    while (i <= endIdx) {
        double v = in[i++];
        sum += v;
        squares += v * v;
        const double mean = sum / period;
        const double meanSquare = squares / period;
        // The oldest value leaves after the means are formed, so period - 1 bars remain for the
        // next round. It is read before out[n] is written, and n never passes trailing, so out may
        // be the same array as in.
        v = in[trailing++];
        sum -= v;
        squares -= v * v;
        // For the values 1, 2, 3 and period 3 this is 14/3 - 2 * 2, about 0.667. With period 1 the
        // two terms cancel.
        out[n++] = meanSquare - mean * mean;
    }
    *outBegIdx = startIdx;
    *outNBElement = n;
    return TA_SUCCESS;
}

} // namespace ta::detail

namespace {

// Selects which figure of the fitted line is written for each window; the fit itself does not
// depend on it.
enum class Regression { Value, Angle, Intercept, Slope, Forecast };

// Least-squares line through the last `period` bars; x counts the bars from the oldest one of the window.
TA_RetCode linearRegression(Regression what, int startIdx, int endIdx, const double* in, int period,
                            int* outBegIdx, int* outNBElement, double* out) {
    if (skipLookback(startIdx, endIdx, period - 1, outBegIdx, outNBElement)) {
        return TA_SUCCESS;
    }
    // Sums over x = bars ago (0 for the newest); the slope's sign comes out right because the divisor
    // is taken with the opposite sign.
    const double sumX = period * (period - 1) * 0.5;
    const double sumXSquares = static_cast<double>(period * (period - 1) * (2 * period - 1) / 6);
    // For period 2 this is 1 * 1 - 2 * 1 = -1. It would be 0 for period 1, so the period must be
    // at least 2 by the time it gets here.
    const double divisor = sumX * sumX - period * sumXSquares;
    const double radToDeg = 180.0 / 3.14159265358979323846;
    int n = 0;
    for (int today = startIdx; today <= endIdx; ++today) {
        double sumXY = 0.0, sumY = 0.0;
        // Inside the body i is already decremented, so it runs from period - 1 at the oldest bar
        // down to 0 at today. Summing every window from scratch costs period steps per bar but
        // carries no rounding error from one bar to the next.
        for (int i = period; i-- != 0;) {
            const double y = in[today - i];
            sumY += y;
            sumXY += static_cast<double>(i) * y;
        }
        const double m = (period * sumXY - sumX * sumY) / divisor;
        // The sum of 0 to period - 1 is the same counted from either end, so sumX still fits
        // although x now starts at the oldest bar. For the values 3 then 5 with period 2, sumXY is
        // 3 and sumY is 8, which gives m = 2 and b = 3.
        const double b = (sumY - m * sumX) / period;
        double v;
        switch (what) {
        case Regression::Value:
            // The newest bar has x = period - 1, so the example gives 3 + 2 * 1 = 5.
            v = b + m * static_cast<double>(period - 1);
            break;
        case Regression::Angle:
            // One bar counts as one unit of x, so the angle depends on the scale of the input: a
            // rise of 1 per bar is 45 degrees.
            v = std::atan(m) * radToDeg;
            break;
        case Regression::Intercept:
            v = b;
            break;
        case Regression::Slope:
            v = m;
            break;
        // x = period lies one bar past the window, 3 + 2 * 2 = 7 in the example. Sharing the
        // default label means v is set on every path.
        case Regression::Forecast:
        default:
            v = b + m * static_cast<double>(period);
            break;
        }
        out[n++] = v;
    }
    *outBegIdx = startIdx;
    *outNBElement = n;
    return TA_SUCCESS;
}

// Common entry of the regression functions. A bad range is reported ahead of a null pointer or a
// bad period, and resolveInt puts 14 in place of TA_INTEGER_DEFAULT in the local period before the
// core reads it.
TA_RetCode regressionEntry(Regression what, int startIdx, int endIdx, const double* in, int period,
                           int* outBegIdx, int* outNBElement, double* out) {
    if (TA_RetCode rc = checkRange(startIdx, endIdx); rc != TA_SUCCESS) {
        return rc;
    }
    if (!allSet(in, out, outBegIdx, outNBElement) || !resolveInt(period, 14, 2)) {
        return TA_BAD_PARAM;
    }
    return linearRegression(what, startIdx, endIdx, in, period, outBegIdx, outNBElement, out);
}

// The default and minimum must stay equal to those in regressionEntry, or the reported lookback
// would disagree with the first bar computed. The default period gives 13, and a refused one gives
// -1.
int regressionLookback(int period) {
    if (!resolveInt(period, 14, 2)) {
        return -1;
    }
    return period - 1;
}

} // namespace

extern "C" {

int TA_VAR_Lookback(int optInTimePeriod, double optInNbDev) {
    // The factor does not change the lookback, yet one out of range still yields -1, in step with
    // TA_VAR refusing it.
    if (!resolveInt(optInTimePeriod, 5, 1) || !resolveReal(optInNbDev, 1.0, TA_REAL_MIN, TA_REAL_MAX)) {
        return -1;
    }
    return optInTimePeriod - 1;
}

// The deviations factor is accepted for symmetry with STDDEV; the variance does not use it.
TA_RetCode TA_VAR(int startIdx, int endIdx, const double inReal[], int optInTimePeriod, double optInNbDev,
                  int* outBegIdx, int* outNBElement, double outReal[]) {
    if (TA_RetCode rc = checkRange(startIdx, endIdx); rc != TA_SUCCESS) {
        return rc;
    }
    // The resolve calls write defaults back into the by-value parameters, so they have to run
    // before the period is passed on.
    if (!allSet(inReal, outReal, outBegIdx, outNBElement) || !resolveInt(optInTimePeriod, 5, 1) ||
        !resolveReal(optInNbDev, 1.0, TA_REAL_MIN, TA_REAL_MAX)) {
        return TA_BAD_PARAM;
    }
    return varianceCore(startIdx, endIdx, inReal, optInTimePeriod, outBegIdx, outNBElement, outReal);
}

int TA_STDDEV_Lookback(int optInTimePeriod, double optInNbDev) {
    // The smallest period is 2 here, against 1 for the variance; TA_STDDEV applies the same limit.
    if (!resolveInt(optInTimePeriod, 5, 2) || !resolveReal(optInNbDev, 1.0, TA_REAL_MIN, TA_REAL_MAX)) {
        return -1;
    }
    return optInTimePeriod - 1;
}

TA_RetCode TA_STDDEV(int startIdx, int endIdx, const double inReal[], int optInTimePeriod, double optInNbDev,
                     int* outBegIdx, int* outNBElement, double outReal[]) {
    if (TA_RetCode rc = checkRange(startIdx, endIdx); rc != TA_SUCCESS) {
        return rc;
    }
    if (!allSet(inReal, outReal, outBegIdx, outNBElement) || !resolveInt(optInTimePeriod, 5, 2) ||
        !resolveReal(optInNbDev, 1.0, TA_REAL_MIN, TA_REAL_MAX)) {
        return TA_BAD_PARAM;
    }
    // outReal holds the variances first and is then converted in place. If the range is too short,
    // the count comes back as 0 and the loop does nothing.
    TA_RetCode rc = varianceCore(startIdx, endIdx, inReal, optInTimePeriod, outBegIdx, outNBElement, outReal);
    // A variance at or below the tolerance (rounding can make it slightly negative) gives 0.
    for (int i = 0; i < *outNBElement; ++i) {
        // The tolerance is 1e-8, so a deviation under 0.0001 before scaling becomes 0. A variance
        // of 4 with a factor of 1.5 gives 3.
        const double v = outReal[i];
        outReal[i] = isZeroOrNeg(v) ? 0.0 : std::sqrt(v) * optInNbDev;
    }
    return rc;
}

int TA_LINEARREG_Lookback(int optInTimePeriod) {
    return regressionLookback(optInTimePeriod);
}
TA_RetCode TA_LINEARREG(int startIdx, int endIdx, const double inReal[], int optInTimePeriod, int* outBegIdx,
                        int* outNBElement, double outReal[]) {
    return regressionEntry(Regression::Value, startIdx, endIdx, inReal, optInTimePeriod, outBegIdx,
                           outNBElement, outReal);
}

int TA_LINEARREG_ANGLE_Lookback(int optInTimePeriod) {
    return regressionLookback(optInTimePeriod);
}
TA_RetCode TA_LINEARREG_ANGLE(int startIdx, int endIdx, const double inReal[], int optInTimePeriod,
                              int* outBegIdx, int* outNBElement, double outReal[]) {
    return regressionEntry(Regression::Angle, startIdx, endIdx, inReal, optInTimePeriod, outBegIdx,
                           outNBElement, outReal);
}

int TA_LINEARREG_INTERCEPT_Lookback(int optInTimePeriod) {
    return regressionLookback(optInTimePeriod);
}
// The intercept is the height of the line at the oldest bar of the window, not at the first bar of
// the series.
TA_RetCode TA_LINEARREG_INTERCEPT(int startIdx, int endIdx, const double inReal[], int optInTimePeriod,
                                  int* outBegIdx, int* outNBElement, double outReal[]) {
    return regressionEntry(Regression::Intercept, startIdx, endIdx, inReal, optInTimePeriod, outBegIdx,
                           outNBElement, outReal);
}

int TA_LINEARREG_SLOPE_Lookback(int optInTimePeriod) {
    return regressionLookback(optInTimePeriod);
}
TA_RetCode TA_LINEARREG_SLOPE(int startIdx, int endIdx, const double inReal[], int optInTimePeriod,
                              int* outBegIdx, int* outNBElement, double outReal[]) {
    return regressionEntry(Regression::Slope, startIdx, endIdx, inReal, optInTimePeriod, outBegIdx,
                           outNBElement, outReal);
}

int TA_TSF_Lookback(int optInTimePeriod) {
    return regressionLookback(optInTimePeriod);
}
TA_RetCode TA_TSF(int startIdx, int endIdx, const double inReal[], int optInTimePeriod, int* outBegIdx,
                  int* outNBElement, double outReal[]) {
    return regressionEntry(Regression::Forecast, startIdx, endIdx, inReal, optInTimePeriod, outBegIdx,
                           outNBElement, outReal);
}

// One bar more than period - 1, because period returns need period + 1 prices.
int TA_BETA_Lookback(int optInTimePeriod) {
    if (!resolveInt(optInTimePeriod, 5, 1)) {
        return -1;
    }
    return optInTimePeriod;
}

TA_RetCode TA_BETA(int startIdx, int endIdx, const double inReal0[], const double inReal1[],
                   int optInTimePeriod, int* outBegIdx, int* outNBElement, double outReal[]) {
    if (TA_RetCode rc = checkRange(startIdx, endIdx); rc != TA_SUCCESS) {
        return rc;
    }
    if (!allSet(inReal0, inReal1, outReal, outBegIdx, outNBElement) || !resolveInt(optInTimePeriod, 5, 1)) {
        return TA_BAD_PARAM;
    }
    const int period = optInTimePeriod;
    if (skipLookback(startIdx, endIdx, period, outBegIdx, outNBElement)) {
        return TA_SUCCESS;
    }
    // Beta of the bar-to-bar returns of inReal0 (x) against those of inReal1 (y): the regression slope
    // cov(x, y) / var(x) over the last `period` returns.
    auto change = [](double now, double& last) {
        // A previous price within the tolerance of zero counts as no change. last moves on
        // regardless, so the next return is measured from the current price.
        const double r = isZero(last) ? 0.0 : (now - last) / last;
        last = now;
        return r;
    };
    double sxx = 0.0, sx = 0.0, sxy = 0.0, sy = 0.0;
    int trailing = startIdx - period;
    double lastX = inReal0[trailing];
    double lastY = inReal1[trailing];
    // A second pair of previous prices follows one window behind. It walks the same prices as the
    // first pair, so each return is removed with the value it was added with.
    double trailingLastX = lastX;
    double trailingLastY = lastY;
    // Both indices now stand on the price that ends the oldest return. The loop adds period - 1
    // returns, and the main loop completes the window.
    int i = ++trailing;
    while (i < startIdx) {
        const double x = change(inReal0[i], lastX);
        const double y = change(inReal1[i], lastY);
        ++i;
        sxx += x * x;
        sx += x;
        sxy += x * y;
        sy += y;
    }
    const double count = static_cast<double>(period);
    int n = 0;
    while (i <= endIdx) {
        double x = change(inReal0[i], lastX);
        double y = change(inReal1[i], lastY);
        ++i;
        sxx += x * x;
        sx += x;
        sxy += x * y;
        sy += y;
        // The return that leaves the window.
        x = change(inReal0[trailing], trailingLastX);
        y = change(inReal1[trailing], trailingLastY);
        ++trailing;
        // This is period squared times var(x), and the numerator carries the same factor, so it
        // cancels. Returns of 0.1 and -0.1 against 0.2 and -0.2 give 0.08 / 0.04 = 2. Equal x
        // returns throughout, or period 1, give 0.
        const double denominator = (count * sxx) - (sx * sx);
        outReal[n++] = isZero(denominator) ? 0.0 : ((count * sxy) - (sx * sy)) / denominator;
        sxx -= x * x;
        sx -= x;
        sxy -= x * y;
        sy -= y;
    }
    *outBegIdx = startIdx;
    *outNBElement = n;
    return TA_SUCCESS;
}

int TA_CORREL_Lookback(int optInTimePeriod) {
    if (!resolveInt(optInTimePeriod, 30, 1)) {
        return -1;
    }
    return optInTimePeriod - 1;
}

TA_RetCode TA_CORREL(int startIdx, int endIdx, const double inReal0[], const double inReal1[],
                     int optInTimePeriod, int* outBegIdx, int* outNBElement, double outReal[]) {
    if (TA_RetCode rc = checkRange(startIdx, endIdx); rc != TA_SUCCESS) {
        return rc;
    }
    if (!allSet(inReal0, inReal1, outReal, outBegIdx, outNBElement) || !resolveInt(optInTimePeriod, 30, 1)) {
        return TA_BAD_PARAM;
    }
    const double period = optInTimePeriod;
    const int lookback = optInTimePeriod - 1;
    if (skipLookback(startIdx, endIdx, lookback, outBegIdx, outNBElement)) {
        return TA_SUCCESS;
    }
    // Pearson's r from running sums of x, y, x², y² and xy.
    double sumX = 0.0, sumY = 0.0, sumX2 = 0.0, sumY2 = 0.0, sumXY = 0.0;
    int trailing = startIdx - lookback;
    int today = trailing;
    // Unlike the loading loop in TA_BETA, this one includes startIdx, so the first window is
    // complete and its value is written before the main loop.
    for (; today <= startIdx; ++today) {
        const double x = inReal0[today];
        const double y = inReal1[today];
        sumX += x;
        sumX2 += x * x;
        sumXY += x * y;
        sumY += y;
        sumY2 += y * y;
    }
    auto value = [&]() {
        // For x = 1, 2, 3 and y = 2, 4, 6 this is (14 - 12) * (56 - 48) = 16, and r is (28 - 24) /
        // 4 = 1. If either series is flat over the window, the product is about 0 and the result
        // is 0.
        const double spread = (sumX2 - ((sumX * sumX) / period)) * (sumY2 - ((sumY * sumY) / period));
        return isZeroOrNeg(spread) ? 0.0 : (sumXY - ((sumX * sumY) / period)) / std::sqrt(spread);
    };
    // The values due to leave next are saved before the output is written, so outReal may share an
    // array with an input.
    double trailingX = inReal0[trailing];
    double trailingY = inReal1[trailing];
    ++trailing;
    int n = 0;
    outReal[n++] = value();
    while (today <= endIdx) {
        // value() reads the sums by reference, so it may be called only once the old bar is out
        // and the new one is in.
        sumX -= trailingX;
        sumX2 -= trailingX * trailingX;
        sumXY -= trailingX * trailingY;
        sumY -= trailingY;
        sumY2 -= trailingY * trailingY;
        const double x = inReal0[today];
        const double y = inReal1[today];
        ++today;
        sumX += x;
        sumX2 += x * x;
        sumXY += x * y;
        sumY += y;
        sumY2 += y * y;
        trailingX = inReal0[trailing];
        trailingY = inReal1[trailing];
        ++trailing;
        outReal[n++] = value();
    }
    *outBegIdx = startIdx;
    *outNBElement = n;
    return TA_SUCCESS;
}

} // extern "C"
