// Candlestick patterns of one and two candles. Each test reads the candle at bar i and, for two-candle
// patterns, the one before it; what "long", "short", "near" and the like mean comes from the candle
// settings (candle.h).
#include "ta/src/candle.h"

using namespace ta::detail;

namespace {

// Scans candles for one-bar and two-bar patterns and gives each bar 0 or a signed score of 100, or
// 80 for some touching bodies. Each exported pattern builds a PatternCall, calls begin with its
// lookback, takes the averages it needs, and hands scan a test for one bar together with those
// averages. An average created with offset 1 is read at i - 1, one with offset 0 at i. The helpers
// here keep the settings named for the lookback equal to those the test uses; their last argument
// is 1 where the prior bar is read.
int beltHoldLookback(const CandleSettings& s) {
    return s.lookback({TA_BodyLong, TA_ShadowVeryShort}, 0);
}
int dojiLookback(const CandleSettings& s) {
    return s.lookback({TA_BodyDoji}, 0);
}
// Shared by the dragonfly and gravestone doji, which measure both shadows against the one very
// short setting.
int dojiShadowLookback(const CandleSettings& s) {
    return s.lookback({TA_BodyDoji, TA_ShadowVeryShort}, 0);
}
// Shared by the hammer and the hanging man. The final 1 covers the prior bar, whose low or high
// the body is compared with.
int hammerLookback(const CandleSettings& s) {
    return s.lookback({TA_BodyShort, TA_ShadowLong, TA_ShadowVeryShort, TA_Near}, 1);
}
int highWaveLookback(const CandleSettings& s) {
    return s.lookback({TA_BodyShort, TA_ShadowVeryLong}, 0);
}
// Shared by the inverted hammer and the shooting star. The gap to the prior body needs no setting,
// but it does need the extra bar.
int invertedHammerLookback(const CandleSettings& s) {
    return s.lookback({TA_BodyShort, TA_ShadowLong, TA_ShadowVeryShort}, 1);
}
int longLeggedDojiLookback(const CandleSettings& s) {
    return s.lookback({TA_BodyDoji, TA_ShadowLong}, 0);
}
int longLineLookback(const CandleSettings& s) {
    return s.lookback({TA_BodyLong, TA_ShadowShort}, 0);
}
// Unlike the long-legged doji this one also names TA_Near, the tolerance for a body close to the
// middle of the range.
int rickshawManLookback(const CandleSettings& s) {
    return s.lookback({TA_BodyDoji, TA_ShadowLong, TA_Near}, 0);
}
int shortLineLookback(const CandleSettings& s) {
    return s.lookback({TA_BodyShort, TA_ShadowShort}, 0);
}
// Names no shadow setting, because the spinning top compares its shadows with its own body.
int spinningTopLookback(const CandleSettings& s) {
    return s.lookback({TA_BodyShort}, 0);
}
int takuriLookback(const CandleSettings& s) {
    return s.lookback({TA_BodyDoji, TA_ShadowVeryShort, TA_ShadowVeryLong}, 0);
}
// Serves the counterattack as well as the in-neck, on-neck and thrusting patterns, all of which
// combine a long body with a price tolerance taken at the prior bar.
int longBodyEqualLookback(const CandleSettings& s) {
    return s.lookback({TA_Equal, TA_BodyLong}, 1);
}
// Serves piercing directly. For the dark cloud cover it is also passed as a function to
// penetrationLookback, so its signature matters there.
int longBodyLookback(const CandleSettings& s) {
    return s.lookback({TA_BodyLong}, 1);
}
// Serves the doji star and the harami cross. For the latter it has to name the same settings as
// harami does when instantiated with TA_BodyDoji.
int dojiStarLookback(const CandleSettings& s) {
    return s.lookback({TA_BodyDoji, TA_BodyLong}, 1);
}
// Serves the homing pigeon and the harami, and must match the settings that harami names for
// TA_BodyShort.
int longShortLookback(const CandleSettings& s) {
    return s.lookback({TA_BodyShort, TA_BodyLong}, 1);
}
// Shared by both kicking variants, which build the same four averages.
int kickingLookback(const CandleSettings& s) {
    return s.lookback({TA_ShadowVeryShort, TA_BodyLong}, 1);
}
int matchingLowLookback(const CandleSettings& s) {
    return s.lookback({TA_Equal}, 1);
}
int separatingLinesLookback(const CandleSettings& s) {
    return s.lookback({TA_ShadowVeryShort, TA_BodyLong, TA_Equal}, 1);
}

// Both kicking patterns: two marubozu of opposite colours with a gap between them; 0 or the bar whose
// colour decides the sign.
struct Kicking {
    // Refers to the candles inside the PatternCall, so that object must outlive this one.
    const Candles& c;
    // Each candle of the pair has its own averages, because the thresholds are taken at different
    // bars. The first pair is created with offset 1 and read at i - 1, the second with offset 0
    // and read at i.
    CandleAverage shadowFirst, shadowSecond, longFirst, longSecond;

    explicit Kicking(const PatternCall& p)
        : c(p.candles), shadowFirst(p.average(TA_ShadowVeryShort, 1)),
          shadowSecond(p.average(TA_ShadowVeryShort, 0)), longFirst(p.average(TA_BodyLong, 1)),
          longSecond(p.average(TA_BodyLong, 0)) {}

    // A body longer than its threshold with both shadows below theirs. The comparisons are strict,
    // so a value equal to its average fails.
    bool marubozu(int i, const CandleAverage& shadow, const CandleAverage& body) const {
        return c.body(i) > body.at(i) && c.upperShadow(i) < shadow.at(i) && c.lowerShadow(i) < shadow.at(i);
    }
    // The gap has to go against the first candle: up after a black one, down after a white one. As
    // the colours are opposite, that is also the direction of the second candle.
    bool found(int i) const {
        return c.color(i - 1) == -c.color(i) && marubozu(i - 1, shadowFirst, longFirst) &&
               marubozu(i, shadowSecond, longSecond) &&
               ((c.color(i - 1) == -1 && c.gapUp(i, i - 1)) || (c.color(i - 1) == 1 && c.gapDown(i, i - 1)));
    }
};

// Harami and harami cross: a long body, then a small one (short or doji) inside it; 80 where the second
// body touches an edge of the first.
template <TA_CandleSettingType Small> TA_RetCode harami(PatternCall& p) {
    // Builds the lookback from the template argument instead of calling one of the named helpers.
    // The public lookback functions must therefore name the same pair of settings.
    if (!p.begin(p.settings.lookback({Small, TA_BodyLong}, 1))) {
        return p.rc();
    }
    const Candles& c = p.candles;
    CandleAverage longBody = p.average(TA_BodyLong, 1);
    CandleAverage smallBody = p.average(Small, 0);
    return p.scan(
        [&](int i) {
            // The first body must exceed its average, while the second may equal its own.
            if (!(c.body(i - 1) > longBody.at(i - 1) && c.body(i) <= smallBody.at(i))) {
                return 0;
            }
            // Strictly inside at both ends. After a white body from 10 to 20, a small body from 14
            // to 18 scores -100.
            if (c.bodyTop(i) < c.bodyTop(i - 1) && c.bodyBottom(i) > c.bodyBottom(i - 1)) {
                return -c.color(i - 1) * 100;
            }
            // Reached when at least one edge is not strictly inside, so passing here means that
            // edges touch. In the example above, a second body from 16 to 20 scores -80.
            if (c.bodyTop(i) <= c.bodyTop(i - 1) && c.bodyBottom(i) >= c.bodyBottom(i - 1)) {
                return -c.color(i - 1) * 80;
            }
            return 0;
        },
        longBody, smallBody);
}

// A long body without a shadow at one end: where it opens (belt hold) or where it closes (closing
// marubozu). A white candle opens at its low end, a black one at its high end.
TA_RetCode bareEnd(PatternCall& p, bool atClose) {
    if (!p.begin(beltHoldLookback(p.settings))) {
        return p.rc();
    }
    const Candles& c = p.candles;
    CandleAverage longBody = p.average(TA_BodyLong, 0);
    CandleAverage shadow = p.average(TA_ShadowVeryShort, 0);
    return p.scan(
        [&](int i) {
            // The comparison works as an exclusive or. A white candle opens at its low end, so
            // false picks the lower shadow and true the upper; for a black candle the choice is
            // reversed.
            const bool lowEnd = (c.color(i) == 1) != atClose;
            const double end = lowEnd ? c.lowerShadow(i) : c.upperShadow(i);
            // The candle's colour gives the sign, so a white match scores 100 and a black one
            // -100.
            return c.body(i) > longBody.at(i) && end < shadow.at(i) ? c.color(i) * 100 : 0;
        },
        longBody, shadow);
}

// A body longer or shorter than one setting with both shadows shorter than another: long line, short line
// and marubozu.
template <TA_CandleSettingType Body, bool Longer, TA_CandleSettingType Shadow>
TA_RetCode bodyAndShadows(PatternCall& p) {
    // The settings come from the template arguments, so the lookback function of each pattern
    // using this must name the same two.
    if (!p.begin(p.settings.lookback({Body, Shadow}, 0))) {
        return p.rc();
    }
    const Candles& c = p.candles;
    CandleAverage body = p.average(Body, 0);
    CandleAverage shadow = p.average(Shadow, 0);
    return p.scan(
        [&](int i) {
            // A body exactly equal to its average is neither longer nor shorter and is rejected in
            // both modes. The score below takes its sign from the candle's colour.
            const bool bodyFits = Longer ? c.body(i) > body.at(i) : c.body(i) < body.at(i);
            const bool found = bodyFits && c.upperShadow(i) < shadow.at(i) && c.lowerShadow(i) < shadow.at(i);
            return found ? c.color(i) * 100 : 0;
        },
        body, shadow);
}

// A doji with one very short and one longer shadow: dragonfly (the longer one below) and gravestone.
TA_RetCode dojiOneShadow(PatternCall& p, bool longBelow) {
    if (!p.begin(dojiShadowLookback(p.settings))) {
        return p.rc();
    }
    const Candles& c = p.candles;
    CandleAverage doji = p.average(TA_BodyDoji, 0);
    CandleAverage shadow = p.average(TA_ShadowVeryShort, 0);
    return p.scan(
        [&](int i) {
            // The two shadows swap roles here, so a single test covers both shapes.
            const double shortShadow = longBelow ? c.upperShadow(i) : c.lowerShadow(i);
            const double longShadow = longBelow ? c.lowerShadow(i) : c.upperShadow(i);
            // Both shadows are held against the same average, one strictly below it and the other
            // strictly above. With an average of 0.2, shadows of 0.1 and 0.3 pass, while a shadow
            // of exactly 0.2 fails in either role.
            const bool found =
                c.body(i) <= doji.at(i) && shortShadow < shadow.at(i) && longShadow > shadow.at(i);
            return found ? 100 : 0;
        },
        doji, shadow);
}

// A small body with a long lower and hardly any upper shadow: a hammer (100) where the body lies at or near
// the prior low, a hanging man (-100) where it lies at or near the prior high.
TA_RetCode hammerShape(PatternCall& p, bool hammer) {
    if (!p.begin(hammerLookback(p.settings))) {
        return p.rc();
    }
    const Candles& c = p.candles;
    CandleAverage shortBody = p.average(TA_BodyShort, 0);
    CandleAverage longShadow = p.average(TA_ShadowLong, 0);
    CandleAverage shortShadow = p.average(TA_ShadowVeryShort, 0);
    // The nearness tolerance belongs to the prior bar, since that bar's low or high is the
    // reference.
    CandleAverage near = p.average(TA_Near, 1);
    return p.scan(
        [&](int i) {
            const bool shape = c.body(i) < shortBody.at(i) && c.lowerShadow(i) > longShadow.at(i) &&
                               c.upperShadow(i) < shortShadow.at(i);
            if (!shape) {
                return 0;
            }
            if (hammer) {
                // With a prior low of 50 and a tolerance of 1, a body bottom of 50.8 passes and
                // 51.2 does not. There is no lower bound, so a body well below the prior low also
                // counts.
                return c.bodyBottom(i) <= c.low[i - 1] + near.at(i - 1) ? 100 : 0;
            }
            // The bottom of the body is tested here as well, so the whole body has to lie above
            // the limit. With a prior high of 60 and a tolerance of 1, it must start at 59 or
            // higher.
            return c.bodyBottom(i) >= c.high[i - 1] - near.at(i - 1) ? -100 : 0;
        },
        shortBody, longShadow, shortShadow, near);
}

// A small body with a long upper and hardly any lower shadow, its body gapping away from the prior one:
// down for an inverted hammer (100), up for a shooting star (-100).
TA_RetCode invertedHammerShape(PatternCall& p, bool invertedHammer) {
    if (!p.begin(invertedHammerLookback(p.settings))) {
        return p.rc();
    }
    const Candles& c = p.candles;
    CandleAverage shortBody = p.average(TA_BodyShort, 0);
    CandleAverage longShadow = p.average(TA_ShadowLong, 0);
    CandleAverage shortShadow = p.average(TA_ShadowVeryShort, 0);
    return p.scan(
        [&](int i) {
            // All three thresholds are taken at the candle itself; the prior bar enters through
            // the gap test alone.
            const bool shape = c.body(i) < shortBody.at(i) && c.upperShadow(i) > longShadow.at(i) &&
                               c.lowerShadow(i) < shortShadow.at(i);
            if (invertedHammer) {
                // The shape is tested first, so the gap is looked at for matching candles alone.
                return shape && c.bodyGapDown(i, i - 1) ? 100 : 0;
            }
            return shape && c.bodyGapUp(i, i - 1) ? -100 : 0;
        },
        shortBody, longShadow, shortShadow);
}

// A long black body, then a white one opening below its low, closing where `closes` tells: in-neck,
// on-neck and thrusting, all bearish.
template <typename Closes> TA_RetCode whiteBelowBlack(PatternCall& p, Closes closes) {
    if (!p.begin(longBodyEqualLookback(p.settings))) {
        return p.rc();
    }
    const Candles& c = p.candles;
    // Created with offset 1, so each callable has to read it at i - 1, the bar whose close or low
    // it measures from.
    CandleAverage equal = p.average(TA_Equal, 1);
    CandleAverage longBody = p.average(TA_BodyLong, 1);
    return p.scan(
        [&](int i) {
            // The opening is compared with the prior low, not with the prior close, so the white
            // candle starts outside the whole range of the black one.
            const bool found = c.color(i - 1) == -1 && c.body(i - 1) > longBody.at(i - 1) &&
                               c.color(i) == 1 && c.open[i] < c.low[i - 1] && closes(c, i, equal);
            return found ? -100 : 0;
        },
        equal, longBody);
}

} // namespace

extern "C" {

// Uses the settings current at the time of the call, so the value can differ after they are
// changed. The pattern function itself works from the settings held by its PatternCall.
int TA_CDLBELTHOLD_Lookback(void) {
    return beltHoldLookback(currentCandleSettings());
}

TA_RetCode TA_CDLBELTHOLD(int startIdx, int endIdx, const double inOpen[], const double inHigh[],
                          const double inLow[], const double inClose[], int* outBegIdx, int* outNBElement,
                          int outInteger[]) {
    PatternCall p(startIdx, endIdx, inOpen, inHigh, inLow, inClose, outBegIdx, outNBElement, outInteger);
    // Passing false selects the end at which the candle opens.
    return bareEnd(p, false);
}

// Same lookback as the belt hold, because both patterns run through bareEnd with the same two
// averages.
int TA_CDLCLOSINGMARUBOZU_Lookback(void) {
    return beltHoldLookback(currentCandleSettings());
}

TA_RetCode TA_CDLCLOSINGMARUBOZU(int startIdx, int endIdx, const double inOpen[], const double inHigh[],
                                 const double inLow[], const double inClose[], int* outBegIdx,
                                 int* outNBElement, int outInteger[]) {
    PatternCall p(startIdx, endIdx, inOpen, inHigh, inLow, inClose, outBegIdx, outNBElement, outInteger);
    // Passing true selects the end at which the candle closes.
    return bareEnd(p, true);
}

int TA_CDLDOJI_Lookback(void) {
    return dojiLookback(currentCandleSettings());
}

TA_RetCode TA_CDLDOJI(int startIdx, int endIdx, const double inOpen[], const double inHigh[],
                      const double inLow[], const double inClose[], int* outBegIdx, int* outNBElement,
                      int outInteger[]) {
    PatternCall p(startIdx, endIdx, inOpen, inHigh, inLow, inClose, outBegIdx, outNBElement, outInteger);
    if (!p.begin(dojiLookback(p.settings))) {
        return p.rc();
    }
    const Candles& c = p.candles;
    CandleAverage doji = p.average(TA_BodyDoji, 0);
    // A body equal to the average still counts as a doji. The score is 100 whatever the colour.
    return p.scan([&](int i) { return c.body(i) <= doji.at(i) ? 100 : 0; }, doji);
}

int TA_CDLDRAGONFLYDOJI_Lookback(void) {
    return dojiShadowLookback(currentCandleSettings());
}

TA_RetCode TA_CDLDRAGONFLYDOJI(int startIdx, int endIdx, const double inOpen[], const double inHigh[],
                               const double inLow[], const double inClose[], int* outBegIdx,
                               int* outNBElement, int outInteger[]) {
    PatternCall p(startIdx, endIdx, inOpen, inHigh, inLow, inClose, outBegIdx, outNBElement, outInteger);
    // The long shadow must be below the body, the very short one above.
    return dojiOneShadow(p, true);
}

int TA_CDLGRAVESTONEDOJI_Lookback(void) {
    return dojiShadowLookback(currentCandleSettings());
}

TA_RetCode TA_CDLGRAVESTONEDOJI(int startIdx, int endIdx, const double inOpen[], const double inHigh[],
                                const double inLow[], const double inClose[], int* outBegIdx,
                                int* outNBElement, int outInteger[]) {
    PatternCall p(startIdx, endIdx, inOpen, inHigh, inLow, inClose, outBegIdx, outNBElement, outInteger);
    // The mirror case of the dragonfly, with the long shadow above, and it also scores 100.
    return dojiOneShadow(p, false);
}

int TA_CDLHAMMER_Lookback(void) {
    return hammerLookback(currentCandleSettings());
}

TA_RetCode TA_CDLHAMMER(int startIdx, int endIdx, const double inOpen[], const double inHigh[],
                        const double inLow[], const double inClose[], int* outBegIdx, int* outNBElement,
                        int outInteger[]) {
    PatternCall p(startIdx, endIdx, inOpen, inHigh, inLow, inClose, outBegIdx, outNBElement, outInteger);
    // Passing true asks for a body at or near the prior low and a score of 100.
    return hammerShape(p, true);
}

int TA_CDLHANGINGMAN_Lookback(void) {
    return hammerLookback(currentCandleSettings());
}

TA_RetCode TA_CDLHANGINGMAN(int startIdx, int endIdx, const double inOpen[], const double inHigh[],
                            const double inLow[], const double inClose[], int* outBegIdx, int* outNBElement,
                            int outInteger[]) {
    PatternCall p(startIdx, endIdx, inOpen, inHigh, inLow, inClose, outBegIdx, outNBElement, outInteger);
    // The same candle shape as the hammer, here measured against the prior high and scored -100.
    return hammerShape(p, false);
}

int TA_CDLHIGHWAVE_Lookback(void) {
    return highWaveLookback(currentCandleSettings());
}

// A short body between two very long shadows. Both shadows must exceed the same average, and the
// score takes the sign of the candle's colour.
TA_RetCode TA_CDLHIGHWAVE(int startIdx, int endIdx, const double inOpen[], const double inHigh[],
                          const double inLow[], const double inClose[], int* outBegIdx, int* outNBElement,
                          int outInteger[]) {
    PatternCall p(startIdx, endIdx, inOpen, inHigh, inLow, inClose, outBegIdx, outNBElement, outInteger);
    if (!p.begin(highWaveLookback(p.settings))) {
        return p.rc();
    }
    const Candles& c = p.candles;
    CandleAverage shortBody = p.average(TA_BodyShort, 0);
    CandleAverage longShadow = p.average(TA_ShadowVeryLong, 0);
    return p.scan(
        [&](int i) {
            // The comparisons are strict, so one shadow equal to the threshold is enough to reject
            // the candle.
            const bool found = c.body(i) < shortBody.at(i) && c.upperShadow(i) > longShadow.at(i) &&
                               c.lowerShadow(i) > longShadow.at(i);
            return found ? c.color(i) * 100 : 0;
        },
        shortBody, longShadow);
}

int TA_CDLINVERTEDHAMMER_Lookback(void) {
    return invertedHammerLookback(currentCandleSettings());
}

TA_RetCode TA_CDLINVERTEDHAMMER(int startIdx, int endIdx, const double inOpen[], const double inHigh[],
                                const double inLow[], const double inClose[], int* outBegIdx,
                                int* outNBElement, int outInteger[]) {
    PatternCall p(startIdx, endIdx, inOpen, inHigh, inLow, inClose, outBegIdx, outNBElement, outInteger);
    // Passing true asks for a body that gaps down from the prior one.
    return invertedHammerShape(p, true);
}

int TA_CDLLONGLEGGEDDOJI_Lookback(void) {
    return longLeggedDojiLookback(currentCandleSettings());
}

// A doji for which one long shadow is enough, on either side. The rickshaw man is stricter, as it
// requires both and a central body.
TA_RetCode TA_CDLLONGLEGGEDDOJI(int startIdx, int endIdx, const double inOpen[], const double inHigh[],
                                const double inLow[], const double inClose[], int* outBegIdx,
                                int* outNBElement, int outInteger[]) {
    PatternCall p(startIdx, endIdx, inOpen, inHigh, inLow, inClose, outBegIdx, outNBElement, outInteger);
    if (!p.begin(longLeggedDojiLookback(p.settings))) {
        return p.rc();
    }
    const Candles& c = p.candles;
    CandleAverage doji = p.average(TA_BodyDoji, 0);
    CandleAverage longShadow = p.average(TA_ShadowLong, 0);
    return p.scan(
        [&](int i) {
            // The body may equal its average, while the shadow has to exceed its own.
            const bool found = c.body(i) <= doji.at(i) &&
                               (c.lowerShadow(i) > longShadow.at(i) || c.upperShadow(i) > longShadow.at(i));
            return found ? 100 : 0;
        },
        doji, longShadow);
}

int TA_CDLLONGLINE_Lookback(void) {
    return longLineLookback(currentCandleSettings());
}

TA_RetCode TA_CDLLONGLINE(int startIdx, int endIdx, const double inOpen[], const double inHigh[],
                          const double inLow[], const double inClose[], int* outBegIdx, int* outNBElement,
                          int outInteger[]) {
    PatternCall p(startIdx, endIdx, inOpen, inHigh, inLow, inClose, outBegIdx, outNBElement, outInteger);
    // Long body with two short shadows. The template arguments must name the settings used by
    // longLineLookback.
    return bodyAndShadows<TA_BodyLong, true, TA_ShadowShort>(p);
}

// The belt hold helper fits here because the marubozu uses the same two settings, although it
// tests both shadows.
int TA_CDLMARUBOZU_Lookback(void) {
    return beltHoldLookback(currentCandleSettings());
}

TA_RetCode TA_CDLMARUBOZU(int startIdx, int endIdx, const double inOpen[], const double inHigh[],
                          const double inLow[], const double inClose[], int* outBegIdx, int* outNBElement,
                          int outInteger[]) {
    PatternCall p(startIdx, endIdx, inOpen, inHigh, inLow, inClose, outBegIdx, outNBElement, outInteger);
    // Differs from the long line in the shadow setting alone, which is the very short one here.
    return bodyAndShadows<TA_BodyLong, true, TA_ShadowVeryShort>(p);
}

int TA_CDLRICKSHAWMAN_Lookback(void) {
    return rickshawManLookback(currentCandleSettings());
}

// Adds a central body to the doji with two long shadows. Every match scores 100, without regard to
// colour.
TA_RetCode TA_CDLRICKSHAWMAN(int startIdx, int endIdx, const double inOpen[], const double inHigh[],
                             const double inLow[], const double inClose[], int* outBegIdx, int* outNBElement,
                             int outInteger[]) {
    PatternCall p(startIdx, endIdx, inOpen, inHigh, inLow, inClose, outBegIdx, outNBElement, outInteger);
    if (!p.begin(rickshawManLookback(p.settings))) {
        return p.rc();
    }
    const Candles& c = p.candles;
    CandleAverage doji = p.average(TA_BodyDoji, 0);
    CandleAverage longShadow = p.average(TA_ShadowLong, 0);
    // Taken at the candle itself, since the middle is that of its own range.
    CandleAverage near = p.average(TA_Near, 0);
    return p.scan(
        [&](int i) {
            // A doji with two long shadows whose body lies near the middle of the range.
            const double middle = c.low[i] + c.highLow(i) / 2;
            // The body has to overlap the band around the middle. For a range of 10 to 20 and a
            // tolerance of 1, its bottom may be at most 16 and its top at least 14, so a body from
            // 15.5 to 15.7 passes and one from 16.2 to 16.3 fails.
            const bool found = c.body(i) <= doji.at(i) && c.lowerShadow(i) > longShadow.at(i) &&
                               c.upperShadow(i) > longShadow.at(i) &&
                               c.bodyBottom(i) <= middle + near.at(i) && c.bodyTop(i) >= middle - near.at(i);
            return found ? 100 : 0;
        },
        doji, longShadow, near);
}

int TA_CDLSHOOTINGSTAR_Lookback(void) {
    return invertedHammerLookback(currentCandleSettings());
}

TA_RetCode TA_CDLSHOOTINGSTAR(int startIdx, int endIdx, const double inOpen[], const double inHigh[],
                              const double inLow[], const double inClose[], int* outBegIdx, int* outNBElement,
                              int outInteger[]) {
    PatternCall p(startIdx, endIdx, inOpen, inHigh, inLow, inClose, outBegIdx, outNBElement, outInteger);
    // Passing false asks for a body that gaps up from the prior one and a score of -100.
    return invertedHammerShape(p, false);
}

int TA_CDLSHORTLINE_Lookback(void) {
    return shortLineLookback(currentCandleSettings());
}

TA_RetCode TA_CDLSHORTLINE(int startIdx, int endIdx, const double inOpen[], const double inHigh[],
                           const double inLow[], const double inClose[], int* outBegIdx, int* outNBElement,
                           int outInteger[]) {
    PatternCall p(startIdx, endIdx, inOpen, inHigh, inLow, inClose, outBegIdx, outNBElement, outInteger);
    // Passing false for the length flag turns the body test round, so the body must be below its
    // average.
    return bodyAndShadows<TA_BodyShort, false, TA_ShadowShort>(p);
}

int TA_CDLSPINNINGTOP_Lookback(void) {
    return spinningTopLookback(currentCandleSettings());
}

// A short body with a shadow on each side longer than that body. Measuring shadows against the
// body makes this weaker than the high wave, which uses a separate shadow threshold.
TA_RetCode TA_CDLSPINNINGTOP(int startIdx, int endIdx, const double inOpen[], const double inHigh[],
                             const double inLow[], const double inClose[], int* outBegIdx, int* outNBElement,
                             int outInteger[]) {
    PatternCall p(startIdx, endIdx, inOpen, inHigh, inLow, inClose, outBegIdx, outNBElement, outInteger);
    if (!p.begin(spinningTopLookback(p.settings))) {
        return p.rc();
    }
    const Candles& c = p.candles;
    CandleAverage shortBody = p.average(TA_BodyShort, 0);
    return p.scan(
        [&](int i) {
            // A body of 1 with shadows of 1.5 and 2 passes if 1 is below the average; a shadow of
            // exactly 1 fails.
            const bool found =
                c.body(i) < shortBody.at(i) && c.upperShadow(i) > c.body(i) && c.lowerShadow(i) > c.body(i);
            return found ? c.color(i) * 100 : 0;
        },
        shortBody);
}

int TA_CDLTAKURI_Lookback(void) {
    return takuriLookback(currentCandleSettings());
}

// Resembles the dragonfly doji, but the lower shadow must exceed the very long average and not
// just the very short one.
TA_RetCode TA_CDLTAKURI(int startIdx, int endIdx, const double inOpen[], const double inHigh[],
                        const double inLow[], const double inClose[], int* outBegIdx, int* outNBElement,
                        int outInteger[]) {
    PatternCall p(startIdx, endIdx, inOpen, inHigh, inLow, inClose, outBegIdx, outNBElement, outInteger);
    if (!p.begin(takuriLookback(p.settings))) {
        return p.rc();
    }
    const Candles& c = p.candles;
    CandleAverage doji = p.average(TA_BodyDoji, 0);
    CandleAverage shortShadow = p.average(TA_ShadowVeryShort, 0);
    CandleAverage longShadow = p.average(TA_ShadowVeryLong, 0);
    return p.scan(
        [&](int i) {
            // The two shadows use different averages here, so a lower shadow between them does not
            // qualify.
            const bool found = c.body(i) <= doji.at(i) && c.upperShadow(i) < shortShadow.at(i) &&
                               c.lowerShadow(i) > longShadow.at(i);
            return found ? 100 : 0;
        },
        doji, shortShadow, longShadow);
}

// ---- Two candles ----

int TA_CDLCOUNTERATTACK_Lookback(void) {
    return longBodyEqualLookback(currentCandleSettings());
}

// Opposite long candles meeting at nearly the same close. The second candle decides the sign,
// because it has taken back the move.
TA_RetCode TA_CDLCOUNTERATTACK(int startIdx, int endIdx, const double inOpen[], const double inHigh[],
                               const double inLow[], const double inClose[], int* outBegIdx,
                               int* outNBElement, int outInteger[]) {
    PatternCall p(startIdx, endIdx, inOpen, inHigh, inLow, inClose, outBegIdx, outNBElement, outInteger);
    if (!p.begin(longBodyEqualLookback(p.settings))) {
        return p.rc();
    }
    const Candles& c = p.candles;
    CandleAverage equal = p.average(TA_Equal, 1);
    // Two averages of the same setting are needed, as the first candle is judged at i - 1 and the
    // second at i.
    CandleAverage longFirst = p.average(TA_BodyLong, 1);
    CandleAverage longSecond = p.average(TA_BodyLong, 0);
    return p.scan(
        [&](int i) {
            // Two long bodies of opposite colours that close at the same price.
            const bool found = c.color(i - 1) == -c.color(i) && c.body(i - 1) > longFirst.at(i - 1) &&
                               c.body(i) > longSecond.at(i) &&
                               c.close[i] <= c.close[i - 1] + equal.at(i - 1) &&
                               c.close[i] >= c.close[i - 1] - equal.at(i - 1);
            // A white second candle gives 100 and a black one -100. With a prior close of 50 and a
            // tolerance of 0.5, closes from 49.5 to 50.5 count, both ends included.
            return found ? c.color(i) * 100 : 0;
        },
        equal, longFirst, longSecond);
}

int TA_CDLDARKCLOUDCOVER_Lookback(double optInPenetration) {
    // The 0.5 must equal the value given to p.penetration below, so that the lookback and the
    // pattern treat the option alike.
    return penetrationLookback(optInPenetration, 0.5, longBodyLookback);
}

TA_RetCode TA_CDLDARKCLOUDCOVER(int startIdx, int endIdx, const double inOpen[], const double inHigh[],
                                const double inLow[], const double inClose[], double optInPenetration,
                                int* outBegIdx, int* outNBElement, int outInteger[]) {
    PatternCall p(startIdx, endIdx, inOpen, inHigh, inLow, inClose, outBegIdx, outNBElement, outInteger);
    // Comes before begin, whose result is the one check made in this function, and before the test
    // reads optInPenetration. The test captures that variable by reference.
    p.penetration(optInPenetration, 0.5);
    if (!p.begin(longBodyLookback(p.settings))) {
        return p.rc();
    }
    const Candles& c = p.candles;
    CandleAverage longBody = p.average(TA_BodyLong, 1);
    return p.scan(
        [&](int i) {
            // A long white body, then a black one opening above its high and closing deep inside it.
            const bool found = c.color(i - 1) == 1 && c.body(i - 1) > longBody.at(i - 1) &&
                               c.color(i) == -1 && c.open[i] > c.high[i - 1] && c.close[i] > c.open[i - 1] &&
                               c.close[i] < c.close[i - 1] - c.body(i - 1) * optInPenetration;
            // For a white body from 100 to 110 and a penetration of 0.5, the black close must be
            // below 110 - 10 * 0.5 = 105 and still above 100. A close at or below the first open
            // does not count.
            return found ? -100 : 0;
        },
        longBody);
}

int TA_CDLDOJISTAR_Lookback(void) {
    return dojiStarLookback(currentCandleSettings());
}

// The gap must continue the first candle's direction, while the score points the other way, since
// the doji is read as a halt of that move.
TA_RetCode TA_CDLDOJISTAR(int startIdx, int endIdx, const double inOpen[], const double inHigh[],
                          const double inLow[], const double inClose[], int* outBegIdx, int* outNBElement,
                          int outInteger[]) {
    PatternCall p(startIdx, endIdx, inOpen, inHigh, inLow, inClose, outBegIdx, outNBElement, outInteger);
    if (!p.begin(dojiStarLookback(p.settings))) {
        return p.rc();
    }
    const Candles& c = p.candles;
    CandleAverage longBody = p.average(TA_BodyLong, 1);
    CandleAverage doji = p.average(TA_BodyDoji, 0);
    return p.scan(
        [&](int i) {
            // A long body, then a doji whose body gaps away from it in its direction.
            const bool found = c.body(i - 1) > longBody.at(i - 1) && c.body(i) <= doji.at(i) &&
                               ((c.color(i - 1) == 1 && c.bodyGapUp(i, i - 1)) ||
                                (c.color(i - 1) == -1 && c.bodyGapDown(i, i - 1)));
            // A white candle followed by a doji gapping up gives -100, a black one followed by a
            // doji gapping down gives 100.
            return found ? -c.color(i - 1) * 100 : 0;
        },
        longBody, doji);
}

int TA_CDLENGULFING_Lookback(void) {
    // A constant, because the engulfing test compares prices directly and uses no candle setting.
    // The pattern function passes this same value to begin.
    return 2;
}

TA_RetCode TA_CDLENGULFING(int startIdx, int endIdx, const double inOpen[], const double inHigh[],
                           const double inLow[], const double inClose[], int* outBegIdx, int* outNBElement,
                           int outInteger[]) {
    PatternCall p(startIdx, endIdx, inOpen, inHigh, inLow, inClose, outBegIdx, outNBElement, outInteger);
    if (!p.begin(TA_CDLENGULFING_Lookback())) {
        return p.rc();
    }
    const Candles& c = p.candles;
    const double* open = c.open;
    const double* close = c.close;
    // No averages are handed to scan, as the test has no thresholds. Body lengths are therefore
    // not judged, and even tiny candles can match.
    return p.scan([&](int i) {
        // The body covers the prior body of the other colour; one shared edge is allowed, and gives 80.
        const bool white = c.color(i) == 1 && c.color(i - 1) == -1 &&
                           ((close[i] >= open[i - 1] && open[i] < close[i - 1]) ||
                            (close[i] > open[i - 1] && open[i] <= close[i - 1]));
        // The mirror case for a black candle over a white one. Each alternative allows equality at
        // one end and demands a strict excess at the other, so two bodies with identical edges do
        // not match.
        const bool black = c.color(i) == -1 && c.color(i - 1) == 1 &&
                           ((open[i] >= close[i - 1] && close[i] < open[i - 1]) ||
                            (open[i] > close[i - 1] && close[i] <= open[i - 1]));
        if (!white && !black) {
            return 0;
        }
        // After a black body from 20 to 15, a white one from 14 to 22 scores 100. One from 15 to
        // 22 shares an edge and scores 80.
        const bool strict = open[i] != close[i - 1] && close[i] != open[i - 1];
        return c.color(i) * (strict ? 100 : 80);
    });
}

int TA_CDLHARAMI_Lookback(void) {
    return longShortLookback(currentCandleSettings());
}

TA_RetCode TA_CDLHARAMI(int startIdx, int endIdx, const double inOpen[], const double inHigh[],
                        const double inLow[], const double inClose[], int* outBegIdx, int* outNBElement,
                        int outInteger[]) {
    PatternCall p(startIdx, endIdx, inOpen, inHigh, inLow, inClose, outBegIdx, outNBElement, outInteger);
    // The second body is judged by the short setting, which together with the long one is what
    // longShortLookback names.
    return harami<TA_BodyShort>(p);
}

int TA_CDLHARAMICROSS_Lookback(void) {
    return dojiStarLookback(currentCandleSettings());
}

TA_RetCode TA_CDLHARAMICROSS(int startIdx, int endIdx, const double inOpen[], const double inHigh[],
                             const double inLow[], const double inClose[], int* outBegIdx, int* outNBElement,
                             int outInteger[]) {
    PatternCall p(startIdx, endIdx, inOpen, inHigh, inLow, inClose, outBegIdx, outNBElement, outInteger);
    // The second body must be a doji, and the rest of the test and the 80 or 100 scoring stay as
    // in the harami.
    return harami<TA_BodyDoji>(p);
}

int TA_CDLHOMINGPIGEON_Lookback(void) {
    return longShortLookback(currentCandleSettings());
}

// A harami-like pair in which both candles are black. It has no weaker score for touching edges;
// these are rejected.
TA_RetCode TA_CDLHOMINGPIGEON(int startIdx, int endIdx, const double inOpen[], const double inHigh[],
                              const double inLow[], const double inClose[], int* outBegIdx, int* outNBElement,
                              int outInteger[]) {
    PatternCall p(startIdx, endIdx, inOpen, inHigh, inLow, inClose, outBegIdx, outNBElement, outInteger);
    if (!p.begin(longShortLookback(p.settings))) {
        return p.rc();
    }
    const Candles& c = p.candles;
    CandleAverage longBody = p.average(TA_BodyLong, 1);
    CandleAverage shortBody = p.average(TA_BodyShort, 0);
    return p.scan(
        [&](int i) {
            // A long black body, then a short black one inside it.
            const bool found = c.color(i - 1) == -1 && c.color(i) == -1 &&
                               c.body(i - 1) > longBody.at(i - 1) && c.body(i) <= shortBody.at(i) &&
                               c.open[i] < c.open[i - 1] && c.close[i] > c.close[i - 1];
            // For black candles the open is the top of the body, so a lower open and a higher
            // close mean strictly inside. A first body from 20 to 10 accepts a second from 16 to
            // 13. The colours are fixed, so the score is a constant.
            return found ? 100 : 0;
        },
        longBody, shortBody);
}

int TA_CDLINNECK_Lookback(void) {
    return longBodyEqualLookback(currentCandleSettings());
}

TA_RetCode TA_CDLINNECK(int startIdx, int endIdx, const double inOpen[], const double inHigh[],
                        const double inLow[], const double inClose[], int* outBegIdx, int* outNBElement,
                        int outInteger[]) {
    PatternCall p(startIdx, endIdx, inOpen, inHigh, inLow, inClose, outBegIdx, outNBElement, outInteger);
    // Closing just into the black body.
    return whiteBelowBlack(p, [](const Candles& c, int i, const CandleAverage& equal) {
        // With a black close of 50 and a tolerance of 0.5, closes from 50 to 50.5 match. Anything
        // below the black close is left out, even within the tolerance.
        return c.close[i] <= c.close[i - 1] + equal.at(i - 1) && c.close[i] >= c.close[i - 1];
    });
}

int TA_CDLKICKING_Lookback(void) {
    return kickingLookback(currentCandleSettings());
}

// The second candle decides the sign here; the by-length variant differs in that point alone.
TA_RetCode TA_CDLKICKING(int startIdx, int endIdx, const double inOpen[], const double inHigh[],
                         const double inLow[], const double inClose[], int* outBegIdx, int* outNBElement,
                         int outInteger[]) {
    PatternCall p(startIdx, endIdx, inOpen, inHigh, inLow, inClose, outBegIdx, outNBElement, outInteger);
    if (!p.begin(kickingLookback(p.settings))) {
        return p.rc();
    }
    Kicking k(p);
    // The averages passed to scan are the members that found reads, so all four have to be listed.
    return p.scan([&](int i) { return k.found(i) ? k.c.color(i) * 100 : 0; }, k.shadowFirst, k.shadowSecond,
                  k.longFirst, k.longSecond);
}

int TA_CDLKICKINGBYLENGTH_Lookback(void) {
    return kickingLookback(currentCandleSettings());
}

// Finds the same pairs as TA_CDLKICKING, but can give the opposite sign when the first candle is
// the longer one.
TA_RetCode TA_CDLKICKINGBYLENGTH(int startIdx, int endIdx, const double inOpen[], const double inHigh[],
                                 const double inLow[], const double inClose[], int* outBegIdx,
                                 int* outNBElement, int outInteger[]) {
    PatternCall p(startIdx, endIdx, inOpen, inHigh, inLow, inClose, outBegIdx, outNBElement, outInteger);
    if (!p.begin(kickingLookback(p.settings))) {
        return p.rc();
    }
    Kicking k(p);
    return p.scan(
        [&](int i) {
            // The longer of the two marubozu gives the direction.
            const int longer = k.c.body(i) > k.c.body(i - 1) ? i : i - 1;
            // For bodies of 8 and then 6 the first candle's colour is used. Equal bodies also
            // choose the first, because the comparison is strict.
            return k.found(i) ? k.c.color(longer) * 100 : 0;
        },
        k.shadowFirst, k.shadowSecond, k.longFirst, k.longSecond);
}

int TA_CDLMATCHINGLOW_Lookback(void) {
    return matchingLowLookback(currentCandleSettings());
}

// Neither body has to be long. The colours and the closeness of the two closes are enough.
TA_RetCode TA_CDLMATCHINGLOW(int startIdx, int endIdx, const double inOpen[], const double inHigh[],
                             const double inLow[], const double inClose[], int* outBegIdx, int* outNBElement,
                             int outInteger[]) {
    PatternCall p(startIdx, endIdx, inOpen, inHigh, inLow, inClose, outBegIdx, outNBElement, outInteger);
    if (!p.begin(matchingLowLookback(p.settings))) {
        return p.rc();
    }
    const Candles& c = p.candles;
    CandleAverage equal = p.average(TA_Equal, 1);
    return p.scan(
        [&](int i) {
            // Two black candles closing at the same price.
            const bool found = c.color(i - 1) == -1 && c.color(i) == -1 &&
                               c.close[i] <= c.close[i - 1] + equal.at(i - 1) &&
                               c.close[i] >= c.close[i - 1] - equal.at(i - 1);
            // Both candles are black, so their colour cannot give a sign and a match is a plain
            // 100. The second close may lie on either side of the first within the tolerance.
            return found ? 100 : 0;
        },
        equal);
}

int TA_CDLONNECK_Lookback(void) {
    return longBodyEqualLookback(currentCandleSettings());
}

TA_RetCode TA_CDLONNECK(int startIdx, int endIdx, const double inOpen[], const double inHigh[],
                        const double inLow[], const double inClose[], int* outBegIdx, int* outNBElement,
                        int outInteger[]) {
    PatternCall p(startIdx, endIdx, inOpen, inHigh, inLow, inClose, outBegIdx, outNBElement, outInteger);
    // Closing at the black candle's low.
    return whiteBelowBlack(p, [](const Candles& c, int i, const CandleAverage& equal) {
        // Measured from the black candle's low, not its close as in the in-neck pattern. With a
        // low of 48 and a tolerance of 0.5, closes from 47.5 to 48.5 match.
        return c.close[i] <= c.low[i - 1] + equal.at(i - 1) && c.close[i] >= c.low[i - 1] - equal.at(i - 1);
    });
}

int TA_CDLPIERCING_Lookback(void) {
    return longBodyLookback(currentCandleSettings());
}

// The bullish counterpart of the dark cloud cover, with two differences: the second body must be
// long too, and the required depth is fixed at half the first body.
TA_RetCode TA_CDLPIERCING(int startIdx, int endIdx, const double inOpen[], const double inHigh[],
                          const double inLow[], const double inClose[], int* outBegIdx, int* outNBElement,
                          int outInteger[]) {
    PatternCall p(startIdx, endIdx, inOpen, inHigh, inLow, inClose, outBegIdx, outNBElement, outInteger);
    if (!p.begin(longBodyLookback(p.settings))) {
        return p.rc();
    }
    const Candles& c = p.candles;
    CandleAverage longFirst = p.average(TA_BodyLong, 1);
    CandleAverage longSecond = p.average(TA_BodyLong, 0);
    return p.scan(
        [&](int i) {
            // A long black body, then a long white one opening below its low and closing above its middle.
            const bool found = c.color(i - 1) == -1 && c.body(i - 1) > longFirst.at(i - 1) &&
                               c.color(i) == 1 && c.body(i) > longSecond.at(i) && c.open[i] < c.low[i - 1] &&
                               c.close[i] < c.open[i - 1] &&
                               c.close[i] > c.close[i - 1] + c.body(i - 1) * 0.5;
            // For a black body from 60 to 50 with a low of 49, the white candle must open below 49
            // and close above 55 but below 60. A close exactly at the middle or at the first open
            // fails.
            return found ? 100 : 0;
        },
        longFirst, longSecond);
}

int TA_CDLSEPARATINGLINES_Lookback(void) {
    return separatingLinesLookback(currentCandleSettings());
}

// The second candle returns to the first one's open and runs the other way. The first candle needs
// no long body; length and the missing shadow are tested on the second alone.
TA_RetCode TA_CDLSEPARATINGLINES(int startIdx, int endIdx, const double inOpen[], const double inHigh[],
                                 const double inLow[], const double inClose[], int* outBegIdx,
                                 int* outNBElement, int outInteger[]) {
    PatternCall p(startIdx, endIdx, inOpen, inHigh, inLow, inClose, outBegIdx, outNBElement, outInteger);
    if (!p.begin(separatingLinesLookback(p.settings))) {
        return p.rc();
    }
    const Candles& c = p.candles;
    CandleAverage shadow = p.average(TA_ShadowVeryShort, 0);
    CandleAverage longBody = p.average(TA_BodyLong, 0);
    // The tolerance is taken at the prior bar, whose open is the reference, whereas the other two
    // averages belong to the current bar.
    CandleAverage equal = p.average(TA_Equal, 1);
    return p.scan(
        [&](int i) {
            // Opposite colours opening at the same price, the second a belt hold.
            const bool found = c.color(i - 1) == -c.color(i) &&
                               c.open[i] <= c.open[i - 1] + equal.at(i - 1) &&
                               c.open[i] >= c.open[i - 1] - equal.at(i - 1) && c.body(i) > longBody.at(i) &&
                               ((c.color(i) == 1 && c.lowerShadow(i) < shadow.at(i)) ||
                                (c.color(i) == -1 && c.upperShadow(i) < shadow.at(i)));
            // The sign is that of the second candle. The shadow tested above is the one at its
            // opening end, the lower for white and the upper for black, as bareEnd does for a belt
            // hold.
            return found ? c.color(i) * 100 : 0;
        },
        shadow, longBody, equal);
}

int TA_CDLTHRUSTING_Lookback(void) {
    return longBodyEqualLookback(currentCandleSettings());
}

TA_RetCode TA_CDLTHRUSTING(int startIdx, int endIdx, const double inOpen[], const double inHigh[],
                           const double inLow[], const double inClose[], int* outBegIdx, int* outNBElement,
                           int outInteger[]) {
    PatternCall p(startIdx, endIdx, inOpen, inHigh, inLow, inClose, outBegIdx, outNBElement, outInteger);
    // Closing inside the black body, but not above its middle.
    return whiteBelowBlack(p, [](const Candles& c, int i, const CandleAverage& equal) {
        // For a black body from 60 to 50 and a tolerance of 0.5, closes above 50.5 and up to 55
        // match. The strict lower limit begins where the in-neck range ends, so one close cannot
        // satisfy both patterns.
        return c.close[i] > c.close[i - 1] + equal.at(i - 1) &&
               c.close[i] <= c.close[i - 1] + c.body(i - 1) * 0.5;
    });
}

} // extern "C"
