// The candle settings of the pattern functions: the defaults, changing and restoring them.
#include "ta/src/candle.h"

#include <mutex>

using namespace ta::detail;

namespace {

constexpr CandleSettings kDefaults = {{
    {TA_BodyLong, TA_RangeType_RealBody, 10, 1.0},
    {TA_BodyVeryLong, TA_RangeType_RealBody, 10, 3.0},
    {TA_BodyShort, TA_RangeType_RealBody, 10, 1.0},
    {TA_BodyDoji, TA_RangeType_HighLow, 10, 0.1},
    {TA_ShadowLong, TA_RangeType_RealBody, 0, 1.0},
    {TA_ShadowVeryLong, TA_RangeType_RealBody, 0, 2.0},
    {TA_ShadowShort, TA_RangeType_Shadows, 10, 1.0},
    {TA_ShadowVeryShort, TA_RangeType_HighLow, 10, 0.1},
    {TA_Near, TA_RangeType_HighLow, 5, 0.2},
    {TA_Far, TA_RangeType_HighLow, 5, 0.6},
    {TA_Equal, TA_RangeType_HighLow, 5, 0.05},
}};

// Constant-initialised, so a TA_Initialize from another file's static initialiser finds them ready.
constinit std::mutex g_mutex;
constinit CandleSettings g_settings = kDefaults;

bool isSettingType(int type) {
    return type >= TA_BodyLong && type < TA_AllCandleSettings;
}

} // namespace

namespace ta::detail {

CandleSettings currentCandleSettings() {
    std::lock_guard lock(g_mutex);
    return g_settings;
}

} // namespace ta::detail

extern "C" {

TA_RetCode TA_SetCandleSettings(TA_CandleSettingType settingType, TA_RangeType rangeType, int avgPeriod,
                                double factor) {
    // A negative period would make the patterns read before the first bar, a huge one overflow the
    // lookback; an unknown range type would measure nothing.
    const int range = static_cast<int>(rangeType);
    if (!isSettingType(static_cast<int>(settingType)) || range < TA_RangeType_RealBody ||
        range > TA_RangeType_Shadows || avgPeriod < 0 || avgPeriod > kMaxPeriod) {
        return TA_BAD_PARAM;
    }
    std::lock_guard lock(g_mutex);
    g_settings.setting[settingType] = {settingType, rangeType, avgPeriod, factor};
    return TA_SUCCESS;
}

TA_RetCode TA_RestoreCandleDefaultSettings(TA_CandleSettingType settingType) {
    const int type = static_cast<int>(settingType);
    if (type != TA_AllCandleSettings && !isSettingType(type)) {
        return TA_BAD_PARAM;
    }
    std::lock_guard lock(g_mutex);
    if (type == TA_AllCandleSettings) {
        g_settings = kDefaults;
    } else {
        g_settings.setting[type] = kDefaults.setting[type];
    }
    return TA_SUCCESS;
}

} // extern "C"
