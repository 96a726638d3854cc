// Candlestick patterns of three to five candles. Each test finds the pattern that ends at bar i, reading
// the candles before it as i - 1, i - 2 and so on; what "long", "short", "near" and the like mean comes
// from the candle settings (candle.h).
#include "ta/src/candle.h"

using namespace ta::detail;

namespace {

int twoCrowsLookback(const CandleSettings& s) {
    return s.lookback({TA_BodyLong}, 2);
}
int threeBlackCrowsLookback(const CandleSettings& s) {
    return s.lookback({TA_ShadowVeryShort}, 3);
}
int longShortLookback(const CandleSettings& s) {
    return s.lookback({TA_BodyShort, TA_BodyLong}, 2);
}
int threeLineStrikeLookback(const CandleSettings& s) {
    return s.lookback({TA_Near}, 3);
}
int threeStarsInSouthLookback(const CandleSettings& s) {
    return s.lookback({TA_ShadowVeryShort, TA_ShadowLong, TA_BodyLong, TA_BodyShort}, 2);
}
int threeWhiteSoldiersLookback(const CandleSettings& s) {
    return s.lookback({TA_ShadowVeryShort, TA_BodyShort, TA_Far, TA_Near}, 2);
}
int dojiStarLookback(const CandleSettings& s) {
    return s.lookback({TA_BodyDoji, TA_BodyLong, TA_BodyShort}, 2);
}
int advanceBlockLookback(const CandleSettings& s) {
    return s.lookback({TA_ShadowLong, TA_ShadowShort, TA_Far, TA_Near, TA_BodyLong}, 2);
}
int breakawayLookback(const CandleSettings& s) {
    return s.lookback({TA_BodyLong}, 4);
}
int gapSideSideWhiteLookback(const CandleSettings& s) {
    return s.lookback({TA_Near, TA_Equal}, 2);
}
int hikkakeModLookback(const CandleSettings& s) {
    return std::max(1, s.period(TA_Near)) + 5;
}
int identicalThreeCrowsLookback(const CandleSettings& s) {
    return s.lookback({TA_ShadowVeryShort, TA_Equal}, 2);
}
int ladderBottomLookback(const CandleSettings& s) {
    return s.lookback({TA_ShadowVeryShort}, 4);
}
int fiveCandleLookback(const CandleSettings& s) {
    return s.lookback({TA_BodyShort, TA_BodyLong}, 4);
}
int stalledPatternLookback(const CandleSettings& s) {
    return s.lookback({TA_BodyLong, TA_BodyShort, TA_ShadowVeryShort, TA_Near}, 2);
}
int stickSandwichLookback(const CandleSettings& s) {
    return s.lookback({TA_Equal}, 2);
}
int tasukiGapLookback(const CandleSettings& s) {
    return s.lookback({TA_Near}, 2);
}
int triStarLookback(const CandleSettings& s) {
    return s.lookback({TA_BodyDoji}, 2);
}

// The four star patterns: a long body, a small star (short or doji) whose body gaps away from it, and a
// third candle of the other colour, longer than short, closing well into the first body. `Color` is the
// first candle's colour: 1 for the evening stars (bearish), -1 for the morning stars (bullish).
template <TA_CandleSettingType Star, int Color> TA_RetCode star(PatternCall& p, double penetration) {
    if (!p.begin(p.settings.lookback({TA_BodyLong, Star, TA_BodyShort}, 2))) {
        return p.rc();
    }
    const Candles& c = p.candles;
    CandleAverage longBody = p.average(TA_BodyLong, 2);
    CandleAverage starBody = p.average(Star, 1);
    CandleAverage third = p.average(TA_BodyShort, 0);
    return p.scan(
        [&](int i) {
            const bool gap = Color == 1 ? c.bodyGapUp(i - 1, i - 2) : c.bodyGapDown(i - 1, i - 2);
            const bool deep = Color == 1 ? c.close[i] < c.close[i - 2] - c.body(i - 2) * penetration
                                         : c.close[i] > c.close[i - 2] + c.body(i - 2) * penetration;
            const bool found = c.body(i - 2) > longBody.at(i - 2) && c.color(i - 2) == Color &&
                               c.body(i - 1) <= starBody.at(i - 1) && gap && c.body(i) > third.at(i) &&
                               c.color(i) == -Color && deep;
            return found ? -Color * 100 : 0;
        },
        longBody, starBody, third);
}

// Hikkake and its modified form: an inside bar followed by a false breakout gives 100 (bullish) or -100;
// a close beyond the inside bar within three bars confirms it with 200 or -200. The state carries over
// from bar to bar, so the three bars before the range are run through first.
struct Hikkake {
    const Candles& c;
    int patternIdx = 0;
    int patternResult = 0;

    // `found` tells whether a new pattern ends at bar i.
    int step(int i, bool found) {
        if (found) {
            patternResult = 100 * (c.high[i] < c.high[i - 1] ? 1 : -1);
            patternIdx = i;
            return patternResult;
        }
        // The confirmation: a close above (below) the inside bar, at most three bars after the pattern.
        if (i <= patternIdx + 3 && ((patternResult > 0 && c.close[i] > c.high[patternIdx - 1]) ||
                                    (patternResult < 0 && c.close[i] < c.low[patternIdx - 1]))) {
            patternIdx = 0;
            return patternResult + 100 * (patternResult > 0 ? 1 : -1);
        }
        return 0;
    }
};

} // namespace

extern "C" {

int TA_CDL2CROWS_Lookback(void) {
    return twoCrowsLookback(currentCandleSettings());
}

TA_RetCode TA_CDL2CROWS(int startIdx, int endIdx, const double inOpen[], const double inHigh[],
                        const double inLow[], const double inClose[], int* outBegIdx, int* outNBElement,
                        int outInteger[]) {
    PatternCall p(startIdx, endIdx, inOpen, inHigh, inLow, inClose, outBegIdx, outNBElement, outInteger);
    if (!p.begin(twoCrowsLookback(p.settings))) {
        return p.rc();
    }
    const Candles& c = p.candles;
    CandleAverage longBody = p.average(TA_BodyLong, 2);
    return p.scan(
        [&](int i) {
            // A long white body, a black one gapping up, and a black one opening inside the second body and
            // closing inside the first.
            const bool found = c.color(i - 2) == 1 && c.body(i - 2) > longBody.at(i - 2) &&
                               c.color(i - 1) == -1 && c.bodyGapUp(i - 1, i - 2) && c.color(i) == -1 &&
                               c.open[i] < c.open[i - 1] && c.open[i] > c.close[i - 1] &&
                               c.close[i] > c.open[i - 2] && c.close[i] < c.close[i - 2];
            return found ? -100 : 0;
        },
        longBody);
}

int TA_CDL3BLACKCROWS_Lookback(void) {
    return threeBlackCrowsLookback(currentCandleSettings());
}

TA_RetCode TA_CDL3BLACKCROWS(int startIdx, int endIdx, const double inOpen[], const double inHigh[],
                             const double inLow[], const double inClose[], int* outBegIdx, int* outNBElement,
                             int outInteger[]) {
    PatternCall p(startIdx, endIdx, inOpen, inHigh, inLow, inClose, outBegIdx, outNBElement, outInteger);
    if (!p.begin(threeBlackCrowsLookback(p.settings))) {
        return p.rc();
    }
    const Candles& c = p.candles;
    CandleAverage shadow2 = p.average(TA_ShadowVeryShort, 2);
    CandleAverage shadow1 = p.average(TA_ShadowVeryShort, 1);
    CandleAverage shadow0 = p.average(TA_ShadowVeryShort, 0);
    return p.scan(
        [&](int i) {
            // After a white candle, three declining black ones with hardly any lower shadow, each opening
            // inside the prior body; the first closes under the white candle's high.
            const bool found = c.color(i - 3) == 1 && c.color(i - 2) == -1 &&
                               c.lowerShadow(i - 2) < shadow2.at(i - 2) && c.color(i - 1) == -1 &&
                               c.lowerShadow(i - 1) < shadow1.at(i - 1) && c.color(i) == -1 &&
                               c.lowerShadow(i) < shadow0.at(i) && c.open[i - 1] < c.open[i - 2] &&
                               c.open[i - 1] > c.close[i - 2] && c.open[i] < c.open[i - 1] &&
                               c.open[i] > c.close[i - 1] && c.high[i - 3] > c.close[i - 2] &&
                               c.close[i - 2] > c.close[i - 1] && c.close[i - 1] > c.close[i];
            return found ? -100 : 0;
        },
        shadow2, shadow1, shadow0);
}

int TA_CDL3INSIDE_Lookback(void) {
    return longShortLookback(currentCandleSettings());
}

TA_RetCode TA_CDL3INSIDE(int startIdx, int endIdx, const double inOpen[], const double inHigh[],
                         const double inLow[], const double inClose[], int* outBegIdx, int* outNBElement,
                         int outInteger[]) {
    PatternCall p(startIdx, endIdx, inOpen, inHigh, inLow, inClose, outBegIdx, outNBElement, outInteger);
    if (!p.begin(longShortLookback(p.settings))) {
        return p.rc();
    }
    const Candles& c = p.candles;
    CandleAverage longBody = p.average(TA_BodyLong, 2);
    CandleAverage shortBody = p.average(TA_BodyShort, 1);
    return p.scan(
        [&](int i) {
            // A harami, then a candle of the other colour than the first closing beyond the first's open.
            const bool found = c.body(i - 2) > longBody.at(i - 2) && c.body(i - 1) <= shortBody.at(i - 1) &&
                               c.bodyTop(i - 1) < c.bodyTop(i - 2) &&
                               c.bodyBottom(i - 1) > c.bodyBottom(i - 2) &&
                               ((c.color(i - 2) == 1 && c.color(i) == -1 && c.close[i] < c.open[i - 2]) ||
                                (c.color(i - 2) == -1 && c.color(i) == 1 && c.close[i] > c.open[i - 2]));
            return found ? -c.color(i - 2) * 100 : 0;
        },
        longBody, shortBody);
}

int TA_CDL3LINESTRIKE_Lookback(void) {
    return threeLineStrikeLookback(currentCandleSettings());
}

TA_RetCode TA_CDL3LINESTRIKE(int startIdx, int endIdx, const double inOpen[], const double inHigh[],
                             const double inLow[], const double inClose[], int* outBegIdx, int* outNBElement,
                             int outInteger[]) {
    PatternCall p(startIdx, endIdx, inOpen, inHigh, inLow, inClose, outBegIdx, outNBElement, outInteger);
    if (!p.begin(threeLineStrikeLookback(p.settings))) {
        return p.rc();
    }
    const Candles& c = p.candles;
    CandleAverage near3 = p.average(TA_Near, 3);
    CandleAverage near2 = p.average(TA_Near, 2);
    return p.scan(
        [&](int i) {
            // Three candles of one colour, each opening within or near the prior body, then a fourth of the
            // other colour opening beyond the third's close and closing beyond the first's open.
            const bool sameColours = c.color(i - 3) == c.color(i - 2) && c.color(i - 2) == c.color(i - 1) &&
                                     c.color(i) == -c.color(i - 1);
            const bool opensWithin = c.open[i - 2] >= c.bodyBottom(i - 3) - near3.at(i - 3) &&
                                     c.open[i - 2] <= c.bodyTop(i - 3) + near3.at(i - 3) &&
                                     c.open[i - 1] >= c.bodyBottom(i - 2) - near2.at(i - 2) &&
                                     c.open[i - 1] <= c.bodyTop(i - 2) + near2.at(i - 2);
            const bool white = c.color(i - 1) == 1 && c.close[i - 1] > c.close[i - 2] &&
                               c.close[i - 2] > c.close[i - 3] && c.open[i] > c.close[i - 1] &&
                               c.close[i] < c.open[i - 3];
            const bool black = c.color(i - 1) == -1 && c.close[i - 1] < c.close[i - 2] &&
                               c.close[i - 2] < c.close[i - 3] && c.open[i] < c.close[i - 1] &&
                               c.close[i] > c.open[i - 3];
            return sameColours && opensWithin && (white || black) ? c.color(i - 1) * 100 : 0;
        },
        near3, near2);
}

int TA_CDL3OUTSIDE_Lookback(void) {
    return 3;
}

TA_RetCode TA_CDL3OUTSIDE(int startIdx, int endIdx, const double inOpen[], const double inHigh[],
                          const double inLow[], const double inClose[], int* outBegIdx, int* outNBElement,
                          int outInteger[]) {
    PatternCall p(startIdx, endIdx, inOpen, inHigh, inLow, inClose, outBegIdx, outNBElement, outInteger);
    if (!p.begin(TA_CDL3OUTSIDE_Lookback())) {
        return p.rc();
    }
    const Candles& c = p.candles;
    return p.scan([&](int i) {
        // An engulfing pair, then a third candle closing further in the engulfing direction.
        const bool up = c.color(i - 1) == 1 && c.color(i - 2) == -1 && c.close[i - 1] > c.open[i - 2] &&
                        c.open[i - 1] < c.close[i - 2] && c.close[i] > c.close[i - 1];
        const bool down = c.color(i - 1) == -1 && c.color(i - 2) == 1 && c.open[i - 1] > c.close[i - 2] &&
                          c.close[i - 1] < c.open[i - 2] && c.close[i] < c.close[i - 1];
        return up || down ? c.color(i - 1) * 100 : 0;
    });
}

int TA_CDL3STARSINSOUTH_Lookback(void) {
    return threeStarsInSouthLookback(currentCandleSettings());
}

TA_RetCode TA_CDL3STARSINSOUTH(int startIdx, int endIdx, const double inOpen[], const double inHigh[],
                               const double inLow[], const double inClose[], int* outBegIdx,
                               int* outNBElement, int outInteger[]) {
    PatternCall p(startIdx, endIdx, inOpen, inHigh, inLow, inClose, outBegIdx, outNBElement, outInteger);
    if (!p.begin(threeStarsInSouthLookback(p.settings))) {
        return p.rc();
    }
    const Candles& c = p.candles;
    CandleAverage longBody = p.average(TA_BodyLong, 2);
    CandleAverage longShadow = p.average(TA_ShadowLong, 2);
    CandleAverage shadow1 = p.average(TA_ShadowVeryShort, 1);
    CandleAverage shadow0 = p.average(TA_ShadowVeryShort, 0);
    CandleAverage shortBody = p.average(TA_BodyShort, 0);
    return p.scan(
        [&](int i) {
            // Three black candles: a long one with a long lower shadow; a smaller one opening above the
            // first close within its range and trading below that close but not below the first low, with a
            // lower shadow; a small marubozu inside the second's range.
            const bool found = c.color(i - 2) == -1 && c.color(i - 1) == -1 && c.color(i) == -1 &&
                               c.body(i - 2) > longBody.at(i - 2) &&
                               c.lowerShadow(i - 2) > longShadow.at(i - 2) && c.body(i - 1) < c.body(i - 2) &&
                               c.open[i - 1] > c.close[i - 2] && c.open[i - 1] <= c.high[i - 2] &&
                               c.low[i - 1] < c.close[i - 2] && c.low[i - 1] >= c.low[i - 2] &&
                               c.lowerShadow(i - 1) > shadow1.at(i - 1) && c.body(i) < shortBody.at(i) &&
                               c.lowerShadow(i) < shadow0.at(i) && c.upperShadow(i) < shadow0.at(i) &&
                               c.low[i] > c.low[i - 1] && c.high[i] < c.high[i - 1];
            return found ? 100 : 0;
        },
        longBody, longShadow, shadow1, shadow0, shortBody);
}

int TA_CDL3WHITESOLDIERS_Lookback(void) {
    return threeWhiteSoldiersLookback(currentCandleSettings());
}

TA_RetCode TA_CDL3WHITESOLDIERS(int startIdx, int endIdx, const double inOpen[], const double inHigh[],
                                const double inLow[], const double inClose[], int* outBegIdx,
                                int* outNBElement, int outInteger[]) {
    PatternCall p(startIdx, endIdx, inOpen, inHigh, inLow, inClose, outBegIdx, outNBElement, outInteger);
    if (!p.begin(threeWhiteSoldiersLookback(p.settings))) {
        return p.rc();
    }
    const Candles& c = p.candles;
    CandleAverage shadow2 = p.average(TA_ShadowVeryShort, 2);
    CandleAverage shadow1 = p.average(TA_ShadowVeryShort, 1);
    CandleAverage shadow0 = p.average(TA_ShadowVeryShort, 0);
    CandleAverage near2 = p.average(TA_Near, 2);
    CandleAverage near1 = p.average(TA_Near, 1);
    CandleAverage far2 = p.average(TA_Far, 2);
    CandleAverage far1 = p.average(TA_Far, 1);
    CandleAverage shortBody = p.average(TA_BodyShort, 0);
    return p.scan(
        [&](int i) {
            // Three rising white candles with hardly any upper shadow, each opening within or near the prior
            // body and not far shorter than it; the last not short.
            const bool found = c.color(i - 2) == 1 && c.upperShadow(i - 2) < shadow2.at(i - 2) &&
                               c.color(i - 1) == 1 && c.upperShadow(i - 1) < shadow1.at(i - 1) &&
                               c.color(i) == 1 && c.upperShadow(i) < shadow0.at(i) &&
                               c.close[i] > c.close[i - 1] && c.close[i - 1] > c.close[i - 2] &&
                               c.open[i - 1] > c.open[i - 2] &&
                               c.open[i - 1] <= c.close[i - 2] + near2.at(i - 2) &&
                               c.open[i] > c.open[i - 1] && c.open[i] <= c.close[i - 1] + near1.at(i - 1) &&
                               c.body(i - 1) > c.body(i - 2) - far2.at(i - 2) &&
                               c.body(i) > c.body(i - 1) - far1.at(i - 1) && c.body(i) > shortBody.at(i);
            return found ? 100 : 0;
        },
        shadow2, shadow1, shadow0, near2, near1, far2, far1, shortBody);
}

int TA_CDLABANDONEDBABY_Lookback(double optInPenetration) {
    return penetrationLookback(optInPenetration, 0.3, dojiStarLookback);
}

TA_RetCode TA_CDLABANDONEDBABY(int startIdx, int endIdx, const double inOpen[], const double inHigh[],
                               const double inLow[], const double inClose[], double optInPenetration,
                               int* outBegIdx, int* outNBElement, int outInteger[]) {
    PatternCall p(startIdx, endIdx, inOpen, inHigh, inLow, inClose, outBegIdx, outNBElement, outInteger);
    p.penetration(optInPenetration, 0.3);
    if (!p.begin(dojiStarLookback(p.settings))) {
        return p.rc();
    }
    const Candles& c = p.candles;
    CandleAverage longBody = p.average(TA_BodyLong, 2);
    CandleAverage doji = p.average(TA_BodyDoji, 1);
    CandleAverage shortBody = p.average(TA_BodyShort, 0);
    return p.scan(
        [&](int i) {
            // A long body, a doji gapping away from it shadows and all, and a candle of the other colour
            // gapping back and closing well into the first body.
            const double penetration = c.body(i - 2) * optInPenetration;
            const bool top = c.color(i - 2) == 1 && c.color(i) == -1 &&
                             c.close[i] < c.close[i - 2] - penetration && c.gapUp(i - 1, i - 2) &&
                             c.gapDown(i, i - 1);
            const bool bottom = c.color(i - 2) == -1 && c.color(i) == 1 &&
                                c.close[i] > c.close[i - 2] + penetration && c.gapDown(i - 1, i - 2) &&
                                c.gapUp(i, i - 1);
            const bool found = c.body(i - 2) > longBody.at(i - 2) && c.body(i - 1) <= doji.at(i - 1) &&
                               c.body(i) > shortBody.at(i) && (top || bottom);
            return found ? c.color(i) * 100 : 0;
        },
        longBody, doji, shortBody);
}

int TA_CDLADVANCEBLOCK_Lookback(void) {
    return advanceBlockLookback(currentCandleSettings());
}

TA_RetCode TA_CDLADVANCEBLOCK(int startIdx, int endIdx, const double inOpen[], const double inHigh[],
                              const double inLow[], const double inClose[], int* outBegIdx, int* outNBElement,
                              int outInteger[]) {
    PatternCall p(startIdx, endIdx, inOpen, inHigh, inLow, inClose, outBegIdx, outNBElement, outInteger);
    if (!p.begin(advanceBlockLookback(p.settings))) {
        return p.rc();
    }
    const Candles& c = p.candles;
    CandleAverage shortShadow2 = p.average(TA_ShadowShort, 2);
    CandleAverage shortShadow1 = p.average(TA_ShadowShort, 1);
    CandleAverage shortShadow0 = p.average(TA_ShadowShort, 0);
    CandleAverage longShadow0 = p.average(TA_ShadowLong, 0);
    CandleAverage near2 = p.average(TA_Near, 2);
    CandleAverage near1 = p.average(TA_Near, 1);
    CandleAverage far2 = p.average(TA_Far, 2);
    CandleAverage far1 = p.average(TA_Far, 1);
    CandleAverage longBody = p.average(TA_BodyLong, 2);
    return p.scan(
        [&](int i) {
            // Three rising white candles, each opening within or near the prior body, the first long with
            // a short upper shadow, and the advance weakening.
            const bool advance =
                c.color(i - 2) == 1 && c.color(i - 1) == 1 && c.color(i) == 1 &&
                c.close[i] > c.close[i - 1] && c.close[i - 1] > c.close[i - 2] &&
                c.open[i - 1] > c.open[i - 2] && c.open[i - 1] <= c.close[i - 2] + near2.at(i - 2) &&
                c.open[i] > c.open[i - 1] && c.open[i] <= c.close[i - 1] + near1.at(i - 1) &&
                c.body(i - 2) > longBody.at(i - 2) && c.upperShadow(i - 2) < shortShadow2.at(i - 2);
            if (!advance) {
                return 0;
            }
            // Blocked at the second candle (far smaller than the first, the third not longer), at the third
            // (far smaller than the second), by bodies getting smaller with some upper shadows, or by a
            // smaller third with a long upper shadow.
            const bool blockedSecond =
                c.body(i - 1) < c.body(i - 2) - far2.at(i - 2) && c.body(i) < c.body(i - 1) + near1.at(i - 1);
            const bool blockedThird = c.body(i) < c.body(i - 1) - far1.at(i - 1);
            const bool shrinking =
                c.body(i) < c.body(i - 1) && c.body(i - 1) < c.body(i - 2) &&
                (c.upperShadow(i) > shortShadow0.at(i) || c.upperShadow(i - 1) > shortShadow1.at(i - 1));
            const bool longTop = c.body(i) < c.body(i - 1) && c.upperShadow(i) > longShadow0.at(i);
            return blockedSecond || blockedThird || shrinking || longTop ? -100 : 0;
        },
        shortShadow2, shortShadow1, shortShadow0, longShadow0, near2, near1, far2, far1, longBody);
}

int TA_CDLBREAKAWAY_Lookback(void) {
    return breakawayLookback(currentCandleSettings());
}

TA_RetCode TA_CDLBREAKAWAY(int startIdx, int endIdx, const double inOpen[], const double inHigh[],
                           const double inLow[], const double inClose[], int* outBegIdx, int* outNBElement,
                           int outInteger[]) {
    PatternCall p(startIdx, endIdx, inOpen, inHigh, inLow, inClose, outBegIdx, outNBElement, outInteger);
    if (!p.begin(breakawayLookback(p.settings))) {
        return p.rc();
    }
    const Candles& c = p.candles;
    CandleAverage longBody = p.average(TA_BodyLong, 4);
    return p.scan(
        [&](int i) {
            // A long body, a second of its colour gapping away, two candles running on (the fourth again of
            // that colour), and a fifth of the other colour closing inside the gap.
            const bool down = c.color(i - 4) == -1 && c.bodyGapDown(i - 3, i - 4) &&
                              c.high[i - 2] < c.high[i - 3] && c.low[i - 2] < c.low[i - 3] &&
                              c.high[i - 1] < c.high[i - 2] && c.low[i - 1] < c.low[i - 2] &&
                              c.close[i] > c.open[i - 3] && c.close[i] < c.close[i - 4];
            const bool up = c.color(i - 4) == 1 && c.bodyGapUp(i - 3, i - 4) &&
                            c.high[i - 2] > c.high[i - 3] && c.low[i - 2] > c.low[i - 3] &&
                            c.high[i - 1] > c.high[i - 2] && c.low[i - 1] > c.low[i - 2] &&
                            c.close[i] < c.open[i - 3] && c.close[i] > c.close[i - 4];
            const bool found = c.body(i - 4) > longBody.at(i - 4) && c.color(i - 4) == c.color(i - 3) &&
                               c.color(i - 3) == c.color(i - 1) && c.color(i - 1) == -c.color(i) &&
                               (down || up);
            return found ? c.color(i) * 100 : 0;
        },
        longBody);
}

int TA_CDLCONCEALBABYSWALL_Lookback(void) {
    return threeBlackCrowsLookback(currentCandleSettings());
}

TA_RetCode TA_CDLCONCEALBABYSWALL(int startIdx, int endIdx, const double inOpen[], const double inHigh[],
                                  const double inLow[], const double inClose[], int* outBegIdx,
                                  int* outNBElement, int outInteger[]) {
    PatternCall p(startIdx, endIdx, inOpen, inHigh, inLow, inClose, outBegIdx, outNBElement, outInteger);
    if (!p.begin(threeBlackCrowsLookback(p.settings))) {
        return p.rc();
    }
    const Candles& c = p.candles;
    CandleAverage shadow3 = p.average(TA_ShadowVeryShort, 3);
    CandleAverage shadow2 = p.average(TA_ShadowVeryShort, 2);
    CandleAverage shadow1 = p.average(TA_ShadowVeryShort, 1);
    return p.scan(
        [&](int i) {
            // Four black candles: two marubozu, a third gapping down with an upper shadow reaching into the
            // second body, and a fourth engulfing the third, shadows included.
            const bool found =
                c.color(i - 3) == -1 && c.color(i - 2) == -1 && c.color(i - 1) == -1 && c.color(i) == -1 &&
                c.lowerShadow(i - 3) < shadow3.at(i - 3) && c.upperShadow(i - 3) < shadow3.at(i - 3) &&
                c.lowerShadow(i - 2) < shadow2.at(i - 2) && c.upperShadow(i - 2) < shadow2.at(i - 2) &&
                c.bodyGapDown(i - 1, i - 2) && c.upperShadow(i - 1) > shadow1.at(i - 1) &&
                c.high[i - 1] > c.close[i - 2] && c.high[i] > c.high[i - 1] && c.low[i] < c.low[i - 1];
            return found ? 100 : 0;
        },
        shadow3, shadow2, shadow1);
}

int TA_CDLEVENINGDOJISTAR_Lookback(double optInPenetration) {
    return penetrationLookback(optInPenetration, 0.3, dojiStarLookback);
}

TA_RetCode TA_CDLEVENINGDOJISTAR(int startIdx, int endIdx, const double inOpen[], const double inHigh[],
                                 const double inLow[], const double inClose[], double optInPenetration,
                                 int* outBegIdx, int* outNBElement, int outInteger[]) {
    PatternCall p(startIdx, endIdx, inOpen, inHigh, inLow, inClose, outBegIdx, outNBElement, outInteger);
    p.penetration(optInPenetration, 0.3);
    return star<TA_BodyDoji, 1>(p, optInPenetration);
}

int TA_CDLEVENINGSTAR_Lookback(double optInPenetration) {
    return penetrationLookback(optInPenetration, 0.3, longShortLookback);
}

TA_RetCode TA_CDLEVENINGSTAR(int startIdx, int endIdx, const double inOpen[], const double inHigh[],
                             const double inLow[], const double inClose[], double optInPenetration,
                             int* outBegIdx, int* outNBElement, int outInteger[]) {
    PatternCall p(startIdx, endIdx, inOpen, inHigh, inLow, inClose, outBegIdx, outNBElement, outInteger);
    p.penetration(optInPenetration, 0.3);
    return star<TA_BodyShort, 1>(p, optInPenetration);
}

int TA_CDLGAPSIDESIDEWHITE_Lookback(void) {
    return gapSideSideWhiteLookback(currentCandleSettings());
}

TA_RetCode TA_CDLGAPSIDESIDEWHITE(int startIdx, int endIdx, const double inOpen[], const double inHigh[],
                                  const double inLow[], const double inClose[], int* outBegIdx,
                                  int* outNBElement, int outInteger[]) {
    PatternCall p(startIdx, endIdx, inOpen, inHigh, inLow, inClose, outBegIdx, outNBElement, outInteger);
    if (!p.begin(gapSideSideWhiteLookback(p.settings))) {
        return p.rc();
    }
    const Candles& c = p.candles;
    CandleAverage near = p.average(TA_Near, 1);
    CandleAverage equal = p.average(TA_Equal, 1);
    return p.scan(
        [&](int i) {
            // Two white candles of about the same size opening at about the same price, both gapping away
            // from the candle before them.
            const bool gapUp = c.bodyGapUp(i - 1, i - 2) && c.bodyGapUp(i, i - 2);
            const bool gapDown = c.bodyGapDown(i - 1, i - 2) && c.bodyGapDown(i, i - 2);
            const bool found =
                (gapUp || gapDown) && c.color(i - 1) == 1 && c.color(i) == 1 &&
                c.body(i) >= c.body(i - 1) - near.at(i - 1) && c.body(i) <= c.body(i - 1) + near.at(i - 1) &&
                c.open[i] >= c.open[i - 1] - equal.at(i - 1) && c.open[i] <= c.open[i - 1] + equal.at(i - 1);
            if (!found) {
                return 0;
            }
            return c.bodyGapUp(i - 1, i - 2) ? 100 : -100;
        },
        near, equal);
}

int TA_CDLHIKKAKE_Lookback(void) {
    return 5;
}

TA_RetCode TA_CDLHIKKAKE(int startIdx, int endIdx, const double inOpen[], const double inHigh[],
                         const double inLow[], const double inClose[], int* outBegIdx, int* outNBElement,
                         int outInteger[]) {
    PatternCall p(startIdx, endIdx, inOpen, inHigh, inLow, inClose, outBegIdx, outNBElement, outInteger);
    if (!p.begin(TA_CDLHIKKAKE_Lookback())) {
        return p.rc();
    }
    const Candles& c = p.candles;
    Hikkake h{c};
    // An inside bar (i - 1 within i - 2), then a bar breaking out on both sides the same way.
    auto found = [&](int i) {
        return c.high[i - 1] < c.high[i - 2] && c.low[i - 1] > c.low[i - 2] &&
               ((c.high[i] < c.high[i - 1] && c.low[i] < c.low[i - 1]) ||
                (c.high[i] > c.high[i - 1] && c.low[i] > c.low[i - 1]));
    };
    for (int i = p.first() - 3; i < p.first(); ++i) {
        h.step(i, found(i));
    }
    return p.scan([&](int i) { return h.step(i, found(i)); });
}

int TA_CDLHIKKAKEMOD_Lookback(void) {
    return hikkakeModLookback(currentCandleSettings());
}

TA_RetCode TA_CDLHIKKAKEMOD(int startIdx, int endIdx, const double inOpen[], const double inHigh[],
                            const double inLow[], const double inClose[], int* outBegIdx, int* outNBElement,
                            int outInteger[]) {
    PatternCall p(startIdx, endIdx, inOpen, inHigh, inLow, inClose, outBegIdx, outNBElement, outInteger);
    if (!p.begin(hikkakeModLookback(p.settings))) {
        return p.rc();
    }
    const Candles& c = p.candles;
    Hikkake h{c};
    // The average follows the bars from three before the range, where the state is first built up.
    CandleAverage near(c, p.settings[TA_Near], p.first() - 3, 2);
    // Two nested inside bars, the first closing near its low (bullish) or high (bearish), then a bar
    // breaking out on both sides the matching way.
    auto found = [&](int i) {
        return c.high[i - 2] < c.high[i - 3] && c.low[i - 2] > c.low[i - 3] &&
               c.high[i - 1] < c.high[i - 2] && c.low[i - 1] > c.low[i - 2] &&
               ((c.high[i] < c.high[i - 1] && c.low[i] < c.low[i - 1] &&
                 c.close[i - 2] <= c.low[i - 2] + near.at(i - 2)) ||
                (c.high[i] > c.high[i - 1] && c.low[i] > c.low[i - 1] &&
                 c.close[i - 2] >= c.high[i - 2] - near.at(i - 2)));
    };
    for (int i = p.first() - 3; i < p.first(); ++i) {
        h.step(i, found(i));
        near.next();
    }
    return p.scan([&](int i) { return h.step(i, found(i)); }, near);
}

int TA_CDLIDENTICAL3CROWS_Lookback(void) {
    return identicalThreeCrowsLookback(currentCandleSettings());
}

TA_RetCode TA_CDLIDENTICAL3CROWS(int startIdx, int endIdx, const double inOpen[], const double inHigh[],
                                 const double inLow[], const double inClose[], int* outBegIdx,
                                 int* outNBElement, int outInteger[]) {
    PatternCall p(startIdx, endIdx, inOpen, inHigh, inLow, inClose, outBegIdx, outNBElement, outInteger);
    if (!p.begin(identicalThreeCrowsLookback(p.settings))) {
        return p.rc();
    }
    const Candles& c = p.candles;
    CandleAverage shadow2 = p.average(TA_ShadowVeryShort, 2);
    CandleAverage shadow1 = p.average(TA_ShadowVeryShort, 1);
    CandleAverage shadow0 = p.average(TA_ShadowVeryShort, 0);
    CandleAverage equal2 = p.average(TA_Equal, 2);
    CandleAverage equal1 = p.average(TA_Equal, 1);
    return p.scan(
        [&](int i) {
            // Three declining black candles with hardly any lower shadow, each opening at the prior close.
            const bool found = c.color(i - 2) == -1 && c.lowerShadow(i - 2) < shadow2.at(i - 2) &&
                               c.color(i - 1) == -1 && c.lowerShadow(i - 1) < shadow1.at(i - 1) &&
                               c.color(i) == -1 && c.lowerShadow(i) < shadow0.at(i) &&
                               c.close[i - 2] > c.close[i - 1] && c.close[i - 1] > c.close[i] &&
                               c.open[i - 1] <= c.close[i - 2] + equal2.at(i - 2) &&
                               c.open[i - 1] >= c.close[i - 2] - equal2.at(i - 2) &&
                               c.open[i] <= c.close[i - 1] + equal1.at(i - 1) &&
                               c.open[i] >= c.close[i - 1] - equal1.at(i - 1);
            return found ? -100 : 0;
        },
        shadow2, shadow1, shadow0, equal2, equal1);
}

int TA_CDLLADDERBOTTOM_Lookback(void) {
    return ladderBottomLookback(currentCandleSettings());
}

TA_RetCode TA_CDLLADDERBOTTOM(int startIdx, int endIdx, const double inOpen[], const double inHigh[],
                              const double inLow[], const double inClose[], int* outBegIdx, int* outNBElement,
                              int outInteger[]) {
    PatternCall p(startIdx, endIdx, inOpen, inHigh, inLow, inClose, outBegIdx, outNBElement, outInteger);
    if (!p.begin(ladderBottomLookback(p.settings))) {
        return p.rc();
    }
    const Candles& c = p.candles;
    CandleAverage shadow = p.average(TA_ShadowVeryShort, 1);
    return p.scan(
        [&](int i) {
            // Three black candles with lower opens and closes, a fourth black one with an upper shadow, and
            // a white one opening above the fourth's body and closing above its high.
            const bool found = c.color(i - 4) == -1 && c.color(i - 3) == -1 && c.color(i - 2) == -1 &&
                               c.open[i - 4] > c.open[i - 3] && c.open[i - 3] > c.open[i - 2] &&
                               c.close[i - 4] > c.close[i - 3] && c.close[i - 3] > c.close[i - 2] &&
                               c.color(i - 1) == -1 && c.upperShadow(i - 1) > shadow.at(i - 1) &&
                               c.color(i) == 1 && c.open[i] > c.open[i - 1] && c.close[i] > c.high[i - 1];
            return found ? 100 : 0;
        },
        shadow);
}

int TA_CDLMATHOLD_Lookback(double optInPenetration) {
    return penetrationLookback(optInPenetration, 0.5, fiveCandleLookback);
}

TA_RetCode TA_CDLMATHOLD(int startIdx, int endIdx, const double inOpen[], const double inHigh[],
                         const double inLow[], const double inClose[], double optInPenetration,
                         int* outBegIdx, int* outNBElement, int outInteger[]) {
    PatternCall p(startIdx, endIdx, inOpen, inHigh, inLow, inClose, outBegIdx, outNBElement, outInteger);
    p.penetration(optInPenetration, 0.5);
    if (!p.begin(fiveCandleLookback(p.settings))) {
        return p.rc();
    }
    const Candles& c = p.candles;
    CandleAverage long4 = p.average(TA_BodyLong, 4);
    CandleAverage short3 = p.average(TA_BodyShort, 3);
    CandleAverage short2 = p.average(TA_BodyShort, 2);
    CandleAverage short1 = p.average(TA_BodyShort, 1);
    return p.scan(
        [&](int i) {
            // A long white body, a small black one gapping up, two more small ones falling back into the
            // first body but less deep than the penetration, and a white one opening above the prior close
            // and closing above all three small candles.
            const double deepest = c.close[i - 4] - c.body(i - 4) * optInPenetration;
            const bool found = c.body(i - 4) > long4.at(i - 4) && c.body(i - 3) < short3.at(i - 3) &&
                               c.body(i - 2) < short2.at(i - 2) && c.body(i - 1) < short1.at(i - 1) &&
                               c.color(i - 4) == 1 && c.color(i - 3) == -1 && c.color(i) == 1 &&
                               c.bodyGapUp(i - 3, i - 4) && c.bodyBottom(i - 2) < c.close[i - 4] &&
                               c.bodyBottom(i - 1) < c.close[i - 4] && c.bodyBottom(i - 2) > deepest &&
                               c.bodyBottom(i - 1) > deepest && c.bodyTop(i - 2) < c.open[i - 3] &&
                               c.bodyTop(i - 1) < c.bodyTop(i - 2) && c.open[i] > c.close[i - 1] &&
                               c.close[i] > std::max(std::max(c.high[i - 3], c.high[i - 2]), c.high[i - 1]);
            return found ? 100 : 0;
        },
        long4, short3, short2, short1);
}

int TA_CDLMORNINGDOJISTAR_Lookback(double optInPenetration) {
    return penetrationLookback(optInPenetration, 0.3, dojiStarLookback);
}

TA_RetCode TA_CDLMORNINGDOJISTAR(int startIdx, int endIdx, const double inOpen[], const double inHigh[],
                                 const double inLow[], const double inClose[], double optInPenetration,
                                 int* outBegIdx, int* outNBElement, int outInteger[]) {
    PatternCall p(startIdx, endIdx, inOpen, inHigh, inLow, inClose, outBegIdx, outNBElement, outInteger);
    p.penetration(optInPenetration, 0.3);
    return star<TA_BodyDoji, -1>(p, optInPenetration);
}

int TA_CDLMORNINGSTAR_Lookback(double optInPenetration) {
    return penetrationLookback(optInPenetration, 0.3, longShortLookback);
}

TA_RetCode TA_CDLMORNINGSTAR(int startIdx, int endIdx, const double inOpen[], const double inHigh[],
                             const double inLow[], const double inClose[], double optInPenetration,
                             int* outBegIdx, int* outNBElement, int outInteger[]) {
    PatternCall p(startIdx, endIdx, inOpen, inHigh, inLow, inClose, outBegIdx, outNBElement, outInteger);
    p.penetration(optInPenetration, 0.3);
    return star<TA_BodyShort, -1>(p, optInPenetration);
}

int TA_CDLRISEFALL3METHODS_Lookback(void) {
    return fiveCandleLookback(currentCandleSettings());
}

TA_RetCode TA_CDLRISEFALL3METHODS(int startIdx, int endIdx, const double inOpen[], const double inHigh[],
                                  const double inLow[], const double inClose[], int* outBegIdx,
                                  int* outNBElement, int outInteger[]) {
    PatternCall p(startIdx, endIdx, inOpen, inHigh, inLow, inClose, outBegIdx, outNBElement, outInteger);
    if (!p.begin(fiveCandleLookback(p.settings))) {
        return p.rc();
    }
    const Candles& c = p.candles;
    CandleAverage long4 = p.average(TA_BodyLong, 4);
    CandleAverage short3 = p.average(TA_BodyShort, 3);
    CandleAverage short2 = p.average(TA_BodyShort, 2);
    CandleAverage short1 = p.average(TA_BodyShort, 1);
    CandleAverage long0 = p.average(TA_BodyLong, 0);
    return p.scan(
        [&](int i) {
            // A long body, three small ones of the other colour moving against it inside its range, and a
            // long one of the first colour opening beyond the prior close and closing beyond the first
            // close. Multiplying by the first colour turns the falling form into the rising one.
            const int d = c.color(i - 4);
            auto bodyWithinFirst = [&](int k) {
                return c.bodyBottom(k) < c.high[i - 4] && c.bodyTop(k) > c.low[i - 4];
            };
            const bool found = c.body(i - 4) > long4.at(i - 4) && c.body(i - 3) < short3.at(i - 3) &&
                               c.body(i - 2) < short2.at(i - 2) && c.body(i - 1) < short1.at(i - 1) &&
                               c.body(i) > long0.at(i) && c.color(i - 4) == -c.color(i - 3) &&
                               c.color(i - 3) == c.color(i - 2) && c.color(i - 2) == c.color(i - 1) &&
                               c.color(i - 1) == -c.color(i) && bodyWithinFirst(i - 3) &&
                               bodyWithinFirst(i - 2) && bodyWithinFirst(i - 1) &&
                               c.close[i - 2] * d < c.close[i - 3] * d &&
                               c.close[i - 1] * d < c.close[i - 2] * d &&
                               c.open[i] * d > c.close[i - 1] * d && c.close[i] * d > c.close[i - 4] * d;
            return found ? 100 * d : 0;
        },
        long4, short3, short2, short1, long0);
}

int TA_CDLSTALLEDPATTERN_Lookback(void) {
    return stalledPatternLookback(currentCandleSettings());
}

TA_RetCode TA_CDLSTALLEDPATTERN(int startIdx, int endIdx, const double inOpen[], const double inHigh[],
                                const double inLow[], const double inClose[], int* outBegIdx,
                                int* outNBElement, int outInteger[]) {
    PatternCall p(startIdx, endIdx, inOpen, inHigh, inLow, inClose, outBegIdx, outNBElement, outInteger);
    if (!p.begin(stalledPatternLookback(p.settings))) {
        return p.rc();
    }
    const Candles& c = p.candles;
    CandleAverage long2 = p.average(TA_BodyLong, 2);
    CandleAverage long1 = p.average(TA_BodyLong, 1);
    CandleAverage shortBody = p.average(TA_BodyShort, 0);
    CandleAverage shadow1 = p.average(TA_ShadowVeryShort, 1);
    CandleAverage near2 = p.average(TA_Near, 2);
    CandleAverage near1 = p.average(TA_Near, 1);
    return p.scan(
        [&](int i) {
            // Three rising white candles: two long ones, the second with hardly any upper shadow and opening
            // within or near the first body, then a small one riding on the second's shoulder.
            const bool found = c.color(i - 2) == 1 && c.color(i - 1) == 1 && c.color(i) == 1 &&
                               c.close[i] > c.close[i - 1] && c.close[i - 1] > c.close[i - 2] &&
                               c.body(i - 2) > long2.at(i - 2) && c.body(i - 1) > long1.at(i - 1) &&
                               c.upperShadow(i - 1) < shadow1.at(i - 1) && c.open[i - 1] > c.open[i - 2] &&
                               c.open[i - 1] <= c.close[i - 2] + near2.at(i - 2) &&
                               c.body(i) < shortBody.at(i) &&
                               c.open[i] >= c.close[i - 1] - c.body(i) - near1.at(i - 1);
            return found ? -100 : 0;
        },
        long2, long1, shortBody, shadow1, near2, near1);
}

int TA_CDLSTICKSANDWICH_Lookback(void) {
    return stickSandwichLookback(currentCandleSettings());
}

TA_RetCode TA_CDLSTICKSANDWICH(int startIdx, int endIdx, const double inOpen[], const double inHigh[],
                               const double inLow[], const double inClose[], int* outBegIdx,
                               int* outNBElement, int outInteger[]) {
    PatternCall p(startIdx, endIdx, inOpen, inHigh, inLow, inClose, outBegIdx, outNBElement, outInteger);
    if (!p.begin(stickSandwichLookback(p.settings))) {
        return p.rc();
    }
    const Candles& c = p.candles;
    CandleAverage equal = p.average(TA_Equal, 2);
    return p.scan(
        [&](int i) {
            // Black, white trading above the first close, black closing where the first closed.
            const bool found = c.color(i - 2) == -1 && c.color(i - 1) == 1 && c.color(i) == -1 &&
                               c.low[i - 1] > c.close[i - 2] &&
                               c.close[i] <= c.close[i - 2] + equal.at(i - 2) &&
                               c.close[i] >= c.close[i - 2] - equal.at(i - 2);
            return found ? 100 : 0;
        },
        equal);
}

int TA_CDLTASUKIGAP_Lookback(void) {
    return tasukiGapLookback(currentCandleSettings());
}

TA_RetCode TA_CDLTASUKIGAP(int startIdx, int endIdx, const double inOpen[], const double inHigh[],
                           const double inLow[], const double inClose[], int* outBegIdx, int* outNBElement,
                           int outInteger[]) {
    PatternCall p(startIdx, endIdx, inOpen, inHigh, inLow, inClose, outBegIdx, outNBElement, outInteger);
    if (!p.begin(tasukiGapLookback(p.settings))) {
        return p.rc();
    }
    const Candles& c = p.candles;
    CandleAverage near = p.average(TA_Near, 1);
    return p.scan(
        [&](int i) {
            // A body gapping away, then one of the other colour and about the same size opening inside it
            // and closing inside the gap.
            const bool sameSize = std::fabs(c.body(i - 1) - c.body(i)) < near.at(i - 1);
            const bool up = c.bodyGapUp(i - 1, i - 2) && c.color(i - 1) == 1 && c.color(i) == -1 &&
                            c.open[i] < c.close[i - 1] && c.open[i] > c.open[i - 1] &&
                            c.close[i] < c.open[i - 1] && c.close[i] > c.bodyTop(i - 2) && sameSize;
            const bool down = c.bodyGapDown(i - 1, i - 2) && c.color(i - 1) == -1 && c.color(i) == 1 &&
                              c.open[i] < c.open[i - 1] && c.open[i] > c.close[i - 1] &&
                              c.close[i] > c.open[i - 1] && c.close[i] < c.bodyBottom(i - 2) && sameSize;
            return up || down ? c.color(i - 1) * 100 : 0;
        },
        near);
}

int TA_CDLTRISTAR_Lookback(void) {
    return triStarLookback(currentCandleSettings());
}

TA_RetCode TA_CDLTRISTAR(int startIdx, int endIdx, const double inOpen[], const double inHigh[],
                         const double inLow[], const double inClose[], int* outBegIdx, int* outNBElement,
                         int outInteger[]) {
    PatternCall p(startIdx, endIdx, inOpen, inHigh, inLow, inClose, outBegIdx, outNBElement, outInteger);
    if (!p.begin(triStarLookback(p.settings))) {
        return p.rc();
    }
    const Candles& c = p.candles;
    CandleAverage doji = p.average(TA_BodyDoji, 2);
    return p.scan(
        [&](int i) {
            // Three doji, all measured against the average before the first; the middle one gapping away
            // and the last not going beyond it.
            const double limit = doji.at(i - 2);
            if (!(c.body(i - 2) <= limit && c.body(i - 1) <= limit && c.body(i) <= limit)) {
                return 0;
            }
            int result = 0;
            if (c.bodyGapUp(i - 1, i - 2) && c.bodyTop(i) < c.bodyTop(i - 1)) {
                result = -100;
            }
            if (c.bodyGapDown(i - 1, i - 2) && c.bodyBottom(i) > c.bodyBottom(i - 1)) {
                result = 100;
            }
            return result;
        },
        doji);
}

int TA_CDLUNIQUE3RIVER_Lookback(void) {
    return longShortLookback(currentCandleSettings());
}

TA_RetCode TA_CDLUNIQUE3RIVER(int startIdx, int endIdx, const double inOpen[], const double inHigh[],
                              const double inLow[], const double inClose[], int* outBegIdx, int* outNBElement,
                              int outInteger[]) {
    PatternCall p(startIdx, endIdx, inOpen, inHigh, inLow, inClose, outBegIdx, outNBElement, outInteger);
    if (!p.begin(longShortLookback(p.settings))) {
        return p.rc();
    }
    const Candles& c = p.candles;
    CandleAverage longBody = p.average(TA_BodyLong, 2);
    CandleAverage shortBody = p.average(TA_BodyShort, 0);
    return p.scan(
        [&](int i) {
            // A long black body, a black harami with a lower low, and a short white candle opening above
            // that low.
            const bool found = c.body(i - 2) > longBody.at(i - 2) && c.color(i - 2) == -1 &&
                               c.color(i - 1) == -1 && c.close[i - 1] > c.close[i - 2] &&
                               c.open[i - 1] <= c.open[i - 2] && c.low[i - 1] < c.low[i - 2] &&
                               c.body(i) < shortBody.at(i) && c.color(i) == 1 && c.open[i] > c.low[i - 1];
            return found ? 100 : 0;
        },
        longBody, shortBody);
}

int TA_CDLUPSIDEGAP2CROWS_Lookback(void) {
    return longShortLookback(currentCandleSettings());
}

TA_RetCode TA_CDLUPSIDEGAP2CROWS(int startIdx, int endIdx, const double inOpen[], const double inHigh[],
                                 const double inLow[], const double inClose[], int* outBegIdx,
                                 int* outNBElement, int outInteger[]) {
    PatternCall p(startIdx, endIdx, inOpen, inHigh, inLow, inClose, outBegIdx, outNBElement, outInteger);
    if (!p.begin(longShortLookback(p.settings))) {
        return p.rc();
    }
    const Candles& c = p.candles;
    CandleAverage longBody = p.average(TA_BodyLong, 2);
    CandleAverage shortBody = p.average(TA_BodyShort, 1);
    return p.scan(
        [&](int i) {
            // A long white body, a short black one gapping up, and a black one engulfing the second but
            // closing above the first.
            const bool found = c.color(i - 2) == 1 && c.body(i - 2) > longBody.at(i - 2) &&
                               c.color(i - 1) == -1 && c.body(i - 1) <= shortBody.at(i - 1) &&
                               c.bodyGapUp(i - 1, i - 2) && c.color(i) == -1 && c.open[i] > c.open[i - 1] &&
                               c.close[i] < c.close[i - 1] && c.close[i] > c.close[i - 2];
            return found ? -100 : 0;
        },
        longBody, shortBody);
}

int TA_CDLXSIDEGAP3METHODS_Lookback(void) {
    return 2;
}

TA_RetCode TA_CDLXSIDEGAP3METHODS(int startIdx, int endIdx, const double inOpen[], const double inHigh[],
                                  const double inLow[], const double inClose[], int* outBegIdx,
                                  int* outNBElement, int outInteger[]) {
    PatternCall p(startIdx, endIdx, inOpen, inHigh, inLow, inClose, outBegIdx, outNBElement, outInteger);
    if (!p.begin(TA_CDLXSIDEGAP3METHODS_Lookback())) {
        return p.rc();
    }
    const Candles& c = p.candles;
    return p.scan([&](int i) {
        // Two candles of one colour with a gap between their bodies, then one of the other colour opening
        // inside the second body and closing inside the first, filling the gap.
        const bool found = c.color(i - 2) == c.color(i - 1) && c.color(i - 1) == -c.color(i) &&
                           c.open[i] < c.bodyTop(i - 1) && c.open[i] > c.bodyBottom(i - 1) &&
                           c.close[i] < c.bodyTop(i - 2) && c.close[i] > c.bodyBottom(i - 2) &&
                           ((c.color(i - 2) == 1 && c.bodyGapUp(i - 1, i - 2)) ||
                            (c.color(i - 2) == -1 && c.bodyGapDown(i - 1, i - 2)));
        return found ? c.color(i - 2) * 100 : 0;
    });
}

} // extern "C"
