/* Library set-up and tear-down. */
#ifndef QUORVEX_TA_COMMON_H
#define QUORVEX_TA_COMMON_H

#include "ta/ta_defs.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The only state the library keeps is the candle settings: TA_Initialize restores their defaults, and
 * TA_Shutdown has nothing to release. Both always succeed. */
TA_RetCode TA_Initialize(void);
TA_RetCode TA_Shutdown(void);

/* Changes one candle setting for every later pattern call (and lookback). TA_BAD_PARAM for a setting type
 * outside TA_BodyLong..TA_Equal, a range type outside the three, or an averaging period outside 0..100000.
 * The defaults:
 *   TA_BodyLong        real body, 10 bars, 1.0   longer than the average body
 *   TA_BodyVeryLong    real body, 10 bars, 3.0   longer than three times the average body
 *   TA_BodyShort       real body, 10 bars, 1.0   shorter than the average body
 *   TA_BodyDoji        high-low,  10 bars, 0.1   at most a tenth of the average range
 *   TA_ShadowLong      real body,  0 bars, 1.0   longer than the candle's own body
 *   TA_ShadowVeryLong  real body,  0 bars, 2.0   longer than twice the candle's own body
 *   TA_ShadowShort     shadows,   10 bars, 1.0   shorter than the average shadow
 *   TA_ShadowVeryShort high-low,  10 bars, 0.1   shorter than a tenth of the average range
 *   TA_Near            high-low,   5 bars, 0.2   within a fifth of the average range
 *   TA_Far             high-low,   5 bars, 0.6   at least 60% of the average range
 *   TA_Equal           high-low,   5 bars, 0.05  within 5% of the average range */
TA_RetCode TA_SetCandleSettings(TA_CandleSettingType settingType, TA_RangeType rangeType, int avgPeriod,
                                double factor);
/* Restores the default of one setting, or of all with TA_AllCandleSettings; TA_BAD_PARAM for any other
 * value. */
TA_RetCode TA_RestoreCandleDefaultSettings(TA_CandleSettingType settingType);

#ifdef __cplusplus
}
#endif

#endif
