/* Basic types, return codes and constants of the indicator library. The names, values and layouts are
 * those of the TA-Lib C interface, so code written against that interface builds against this library. */
#ifndef QUORVEX_TA_DEFS_H
#define QUORVEX_TA_DEFS_H

#include <limits.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef double TA_Real;
typedef int TA_Integer;

/* An optional input set to one of these takes its default value. */
#define TA_INTEGER_DEFAULT (INT_MIN)
#define TA_REAL_DEFAULT (-4e+37)

/* Limits of the optional-input ranges. */
#define TA_INTEGER_MIN (INT_MIN + 1)
#define TA_INTEGER_MAX (INT_MAX)
#define TA_REAL_MIN (-3e+37)
#define TA_REAL_MAX (3e+37)

typedef enum {
    TA_SUCCESS = 0,
    TA_LIB_NOT_INITIALIZE = 1,
    TA_BAD_PARAM = 2,
    TA_ALLOC_ERR = 3,
    TA_GROUP_NOT_FOUND = 4,
    TA_FUNC_NOT_FOUND = 5,
    TA_INVALID_HANDLE = 6,
    TA_INVALID_PARAM_HOLDER = 7,
    TA_INVALID_PARAM_HOLDER_TYPE = 8,
    TA_INVALID_PARAM_FUNCTION = 9,
    TA_INPUT_NOT_ALL_INITIALIZE = 10,
    TA_OUTPUT_NOT_ALL_INITIALIZE = 11,
    TA_OUT_OF_RANGE_START_INDEX = 12,
    TA_OUT_OF_RANGE_END_INDEX = 13,
    TA_INVALID_LIST_TYPE = 14,
    TA_BAD_OBJECT = 15,
    TA_NOT_SUPPORTED = 16,
    TA_INTERNAL_ERROR = 5000,
    TA_UNKNOWN_ERR = 0xFFFF
} TA_RetCode;

/* The moving averages that every optInMAType selects from. C++ gives the type int as its underlying type,
 * as C does, so a caller's out-of-range value (or TA_INTEGER_DEFAULT) stays a valid value of the type and
 * is refused by the range check instead of being undefined. */
#ifdef __cplusplus
typedef enum : int {
#else
typedef enum {
#endif
    TA_MAType_SMA = 0,
    TA_MAType_EMA = 1,
    TA_MAType_WMA = 2,
    TA_MAType_DEMA = 3,
    TA_MAType_TEMA = 4,
    TA_MAType_TRIMA = 5,
    TA_MAType_KAMA = 6,
    TA_MAType_MAMA = 7,
    TA_MAType_T3 = 8
} TA_MAType;

/* What a candle setting measures on each bar: the real body (the distance between open and close), the
 * whole range from high to low, or the two shadows together (averaged as half their sum). */
#ifdef __cplusplus
typedef enum : int {
#else
typedef enum {
#endif
    TA_RangeType_RealBody,
    TA_RangeType_HighLow,
    TA_RangeType_Shadows
} TA_RangeType;

/* The candle settings the pattern functions compare against. Like TA_MAType, int-based in C++ so that an
 * out-of-range value from a caller is refused instead of being undefined. */
#ifdef __cplusplus
typedef enum : int {
#else
typedef enum {
#endif
    TA_BodyLong,
    TA_BodyVeryLong,
    TA_BodyShort,
    TA_BodyDoji,
    TA_ShadowLong,
    TA_ShadowVeryLong,
    TA_ShadowShort,
    TA_ShadowVeryShort,
    TA_Near,
    TA_Far,
    TA_Equal,
    TA_AllCandleSettings
} TA_CandleSettingType;

/* A part of a candle is compared with factor times the average of rangeType over the avgPeriod bars
 * before it; with avgPeriod 0 the candle's own rangeType is the measure. */
typedef struct TA_CandleSetting {
    TA_CandleSettingType settingType;
    TA_RangeType rangeType;
    int avgPeriod;
    double factor;
} TA_CandleSetting;

#ifdef __cplusplus
}
#endif

#endif
