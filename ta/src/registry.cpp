// The function table of the abstract interface: for every function its description (name, group, hint,
// inputs, optional inputs and outputs) and how to call it and its lookback from a parameter holder.
// This table is the one description of the library's functions: the abstract interface, the indicator
// catalogue generator and the tests all read it.
#include "ta/src/registry.h"

namespace ta::detail {
namespace {

// These are the values an MA type input may hold, each next to the name shown for it. TA-Lib
// numbers the types from 0 in this order, which is why the list inputs below can ask for SMA as
// their default simply with 0.0. WLMA has a row of its own further down but can't be picked
// through this list.
constexpr TA_IntegerDataPair kMATypePairs[] = {
    {TA_MAType_SMA, "SMA"},   {TA_MAType_EMA, "EMA"},   {TA_MAType_WMA, "WMA"},
    {TA_MAType_DEMA, "DEMA"}, {TA_MAType_TEMA, "TEMA"}, {TA_MAType_TRIMA, "TRIMA"},
    {TA_MAType_KAMA, "KAMA"}, {TA_MAType_MAMA, "MAMA"}, {TA_MAType_T3, "T3"}};
// The 9 is typed by hand and must equal the number of pairs above, three lines of three. A reader
// of the list learns its length from this number, so a tenth pair with the 9 left alone would stay
// unseen.
constexpr TA_IntegerList kMATypeList = {kMATypePairs, 9};

// The five numbers are the lowest and highest accepted value, then a suggested start, end and step
// for a caller that tries out values. Period 1 is therefore accepted although the suggested sweep
// runs 2, 3, 4 and on to 200. Inputs refer to the range by address, so a changed limit reaches all
// inputs that point at it.
constexpr TA_IntegerRange kIntRange_1_100000 = {1, 100000, 2, 200, 1};
// The suggested sweep is the same as above and the lower limit is 2. The range describes a check
// that the function makes for itself: TA_AVGDEV, for one, hands the same 2 to resolveInt. A limit
// changed here has to be changed in the function too, or the description and the behaviour part
// ways.
constexpr TA_IntegerRange kIntRange_2_100000 = {2, 100000, 2, 200, 1};
// In a real range the third number is how many decimals to show; 2 fits the step of 0.01. The
// accepted values and the suggested sweep are both 0 to 1, and the default 0.7 of T3's volume
// factor lies inside them.
constexpr TA_RealRange kRealRange_0_1 = {0.0, 1.0, 2, 0.0, 1.0, 0.01};
// Zero or more, with an upper limit so large that it hardly matters in practice. SAR and SAREXT
// use it for their acceleration inputs, and SAREXT also for its offset on reversal. The suggested
// sweep stops at 0.2, the default for the highest acceleration, but larger values remain
// acceptable.
constexpr TA_RealRange kRealRange_0_3e37 = {0.0, TA_REAL_MAX, 2, 0.0, 0.2, 0.01};
// Both MAMA limits use this range. The ends 0 and 1 are left out: a smoothing factor of 0 would
// freeze the average at its last value, and a factor of 1 would make it copy the input.
constexpr TA_RealRange kRealRange_0p01_0p99 = {0.01, 0.99, 2, 0.01, 0.99, 0.01};
// Both signs are accepted. A negative deviation multiplier is a valid input, and the start value
// of SAREXT uses its sign to choose a direction. The suggested sweep of -3 to 3 has the default
// multiplier 2.0 of BBANDS well inside it.
constexpr TA_RealRange kRealRange_M3e37_3e37 = {TA_REAL_MIN, TA_REAL_MAX, 2, -3.0, 3.0, 0.01};
constexpr TA_RealRange kRealRange_Penetration = {0.0, TA_REAL_MAX, 2, 0.0, 1.0, 0.01};

// Every candlestick pattern reads the four prices and gives one integer per bar; seven also take how deep
// one candle must reach into another.
constexpr TA_InputParameterInfo kIn_Pattern[] = {
    {TA_Input_Price, "inPriceOHLC",
     TA_IN_PRICE_OPEN | TA_IN_PRICE_HIGH | TA_IN_PRICE_LOW | TA_IN_PRICE_CLOSE}};
// The result of a pattern has to be bound as an integer array, and the pattern templates read
// p.out[0].integer to match. In TA-Lib a bar without the pattern gets 0, and the sign of any other
// value tells a bullish from a bearish signal.
constexpr TA_OutputParameterInfo kOut_Pattern[] = {{TA_Output_Integer, "outInteger", TA_OUT_LINE}};
// Five patterns take this default: the abandoned baby, and the morning and evening star with and
// without a doji. The value is a fraction although the hint speaks of a percentage, so 0.3 stands
// for 30 per cent.
constexpr TA_OptInputParameterInfo kOpt_Penetration30[] = {
    {TA_OptInput_RealRange, "optInPenetration", 0, "Penetration", &kRealRange_Penetration, 0.3,
     "Percentage of penetration of a candle within another candle", nullptr}};
// Dark cloud cover and mat hold start from 0.5 instead of 0.3. That takes a second array because
// the default is part of the parameter description, and a row can only choose which description it
// points at.
constexpr TA_OptInputParameterInfo kOpt_Penetration50[] = {
    {TA_OptInput_RealRange, "optInPenetration", 0, "Penetration", &kRealRange_Penetration, 0.5,
     "Percentage of penetration of a candle within another candle", nullptr}};

// A price input counts as one input however many series it bundles, so the row of ACCBANDS has an
// input count of 1 with three flags set here. The flags tell a caller which series to supply. The
// call in the row must read just those, high, low and close; a series that is read there but not
// flagged here might not have been supplied.
constexpr TA_InputParameterInfo kIn_ACCBANDS[] = {
    {TA_Input_Price, "inPriceHLC", TA_IN_PRICE_HIGH | TA_IN_PRICE_LOW | TA_IN_PRICE_CLOSE}};
// The default is stored as a double for integer inputs as well, because one field serves both
// kinds: 20.0 is a period of 20. In the same way one pointer field holds an integer range, a real
// range or a value list, and the type at the front of the entry tells a reader which of them it
// points at.
constexpr TA_OptInputParameterInfo kOpt_ACCBANDS[] = {{TA_OptInput_IntegerRange, "optInTimePeriod", 0,
                                                       "Time Period", &kIntRange_2_100000, 20.0,
                                                       "Number of period", nullptr}};
// The position decides where a result goes: p.out[0] is the upper band, p.out[1] the middle and
// p.out[2] the lower, and the call passes them in that order. The two limit flags tell a charting
// caller that these lines bound the middle one.
constexpr TA_OutputParameterInfo kOut_ACCBANDS[] = {{TA_Output_Real, "outRealUpperBand", TA_OUT_UPPER_LIMIT},
                                                    {TA_Output_Real, "outRealMiddleBand", TA_OUT_LINE},
                                                    {TA_Output_Real, "outRealLowerBand", TA_OUT_LOWER_LIMIT}};
// The 0 is the place of the price flags, which have no meaning for a plain series. What the series
// holds is up to the caller: closing prices, volumes or the output of another function.
constexpr TA_InputParameterInfo kIn_ACOS[] = {{TA_Input_Real, "inReal", 0}};
// Many arrays in this block have the same content as this one and are still kept per function. An
// edit therefore changes the description of one function, and a change meant for a whole family of
// functions has to be repeated in each of its arrays.
constexpr TA_OutputParameterInfo kOut_ACOS[] = {{TA_Output_Real, "outReal", TA_OUT_LINE}};
// Volume joins the price input as a fourth flag and isn't an input of its own, so the input count
// in the row stays 1. The same holds for the other functions here that read volume.
constexpr TA_InputParameterInfo kIn_AD[] = {
    {TA_Input_Price, "inPriceHLCV",
     TA_IN_PRICE_HIGH | TA_IN_PRICE_LOW | TA_IN_PRICE_CLOSE | TA_IN_PRICE_VOLUME}};
constexpr TA_OutputParameterInfo kOut_AD[] = {{TA_Output_Real, "outReal", TA_OUT_LINE}};
// The digit in the name is the position in the parameter holder: inReal0 is read as p.in[0] and
// inReal1 as p.in[1]. With two entries here the row has to state an input count of 2.
constexpr TA_InputParameterInfo kIn_ADD[] = {{TA_Input_Real, "inReal0", 0}, {TA_Input_Real, "inReal1", 0}};
constexpr TA_OutputParameterInfo kOut_ADD[] = {{TA_Output_Real, "outReal", TA_OUT_LINE}};
// These are the same four series as for AD, since the oscillator is the gap between a fast and a
// slow average of that line.
constexpr TA_InputParameterInfo kIn_ADOSC[] = {
    {TA_Input_Price, "inPriceHLCV",
     TA_IN_PRICE_HIGH | TA_IN_PRICE_LOW | TA_IN_PRICE_CLOSE | TA_IN_PRICE_VOLUME}};
// Position is the tie between a description and its use: entry 0 is read as p.opt[0] and entry 1
// as p.opt[1]. If the entries were exchanged here and not in the row, the value a user gave as
// slow would reach the fast parameter, and the compiler would accept it because both are integers.
constexpr TA_OptInputParameterInfo kOpt_ADOSC[] = {
    {TA_OptInput_IntegerRange, "optInFastPeriod", 0, "Fast Period", &kIntRange_2_100000, 3.0,
     "Number of period for the fast MA", nullptr},
    {TA_OptInput_IntegerRange, "optInSlowPeriod", 0, "Slow Period", &kIntRange_2_100000, 10.0,
     "Number of period for the slow MA", nullptr}};
constexpr TA_OutputParameterInfo kOut_ADOSC[] = {{TA_Output_Real, "outReal", TA_OUT_LINE}};
// The close is flagged next to high and low because directional movement is measured against the
// true range, which reaches back to the previous close.
constexpr TA_InputParameterInfo kIn_ADX[] = {
    {TA_Input_Price, "inPriceHLC", TA_IN_PRICE_HIGH | TA_IN_PRICE_LOW | TA_IN_PRICE_CLOSE}};
// The lower limit is 2 for ADX, as it is for DX and ADXR, while the directional parts MINUS_DI and
// PLUS_DI accept 1. A caller that feeds one period to the whole family has to respect the stricter
// limit.
constexpr TA_OptInputParameterInfo kOpt_ADX[] = {{TA_OptInput_IntegerRange, "optInTimePeriod", 0,
                                                  "Time Period", &kIntRange_2_100000, 14.0,
                                                  "Number of period", nullptr}};
constexpr TA_OutputParameterInfo kOut_ADX[] = {{TA_Output_Real, "outReal", TA_OUT_LINE}};
constexpr TA_InputParameterInfo kIn_ADXR[] = {
    {TA_Input_Price, "inPriceHLC", TA_IN_PRICE_HIGH | TA_IN_PRICE_LOW | TA_IN_PRICE_CLOSE}};
// Limits and default are equal to those of ADX, on which the rating is built, so one setting can
// serve both when they are drawn together.
constexpr TA_OptInputParameterInfo kOpt_ADXR[] = {{TA_OptInput_IntegerRange, "optInTimePeriod", 0,
                                                   "Time Period", &kIntRange_2_100000, 14.0,
                                                   "Number of period", nullptr}};
constexpr TA_OutputParameterInfo kOut_ADXR[] = {{TA_Output_Real, "outReal", TA_OUT_LINE}};
constexpr TA_InputParameterInfo kIn_APO[] = {{TA_Input_Real, "inReal", 0}};
// Two kinds of input meet here: the first two entries point at a range, the third at the list of
// MA types, where 0.0 selects SMA. The defaults 12 and 26 are also those of PPO and MACD, so the
// three can be compared without setting anything.
constexpr TA_OptInputParameterInfo kOpt_APO[] = {
    {TA_OptInput_IntegerRange, "optInFastPeriod", 0, "Fast Period", &kIntRange_2_100000, 12.0,
     "Number of period for the fast MA", nullptr},
    {TA_OptInput_IntegerRange, "optInSlowPeriod", 0, "Slow Period", &kIntRange_2_100000, 26.0,
     "Number of period for the slow MA", nullptr},
    {TA_OptInput_IntegerList, "optInMAType", 0, "MA Type", &kMATypeList, 0.0, "Type of Moving Average",
     nullptr}};
constexpr TA_OutputParameterInfo kOut_APO[] = {{TA_Output_Real, "outReal", TA_OUT_LINE}};
// The function asks how long ago the highest high and the lowest low occurred, so the close isn't
// flagged and the row doesn't pass it.
constexpr TA_InputParameterInfo kIn_AROON[] = {
    {TA_Input_Price, "inPriceHL", TA_IN_PRICE_HIGH | TA_IN_PRICE_LOW}};
// The period is also the scale of the result. With 14 bars, a high made 7 bars ago puts the up
// line at 100 * (14 - 7) / 14 = 50.
constexpr TA_OptInputParameterInfo kOpt_AROON[] = {{TA_OptInput_IntegerRange, "optInTimePeriod", 0,
                                                    "Time Period", &kIntRange_2_100000, 14.0,
                                                    "Number of period", nullptr}};
// The down line comes first and the up line second. Both are arrays of doubles, so a mix-up in the
// row would compile and simply exchange the lines. The dashed style sets the down line apart on a
// chart.
constexpr TA_OutputParameterInfo kOut_AROON[] = {{TA_Output_Real, "outAroonDown", TA_OUT_DASH_LINE},
                                                 {TA_Output_Real, "outAroonUp", TA_OUT_LINE}};
constexpr TA_InputParameterInfo kIn_AROONOSC[] = {
    {TA_Input_Price, "inPriceHL", TA_IN_PRICE_HIGH | TA_IN_PRICE_LOW}};
// The default has to stay that of AROON if the oscillator is to agree with the two lines drawn at
// their default settings.
constexpr TA_OptInputParameterInfo kOpt_AROONOSC[] = {{TA_OptInput_IntegerRange, "optInTimePeriod", 0,
                                                       "Time Period", &kIntRange_2_100000, 14.0,
                                                       "Number of period", nullptr}};
// One output is enough, as the oscillator is the up line less the down line: 80 and 30 give 50.
constexpr TA_OutputParameterInfo kOut_AROONOSC[] = {{TA_Output_Real, "outReal", TA_OUT_LINE}};
constexpr TA_InputParameterInfo kIn_ASIN[] = {{TA_Input_Real, "inReal", 0}};
constexpr TA_OutputParameterInfo kOut_ASIN[] = {{TA_Output_Real, "outReal", TA_OUT_LINE}};
constexpr TA_InputParameterInfo kIn_ATAN[] = {{TA_Input_Real, "inReal", 0}};
constexpr TA_OutputParameterInfo kOut_ATAN[] = {{TA_Output_Real, "outReal", TA_OUT_LINE}};
// The previous close widens the range of a bar that opens with a gap. With high 12, low 10 and a
// previous close of 7 the true range is 12 - 7 = 5, not 12 - 10 = 2, so high and low alone
// wouldn't do.
constexpr TA_InputParameterInfo kIn_ATR[] = {
    {TA_Input_Price, "inPriceHLC", TA_IN_PRICE_HIGH | TA_IN_PRICE_LOW | TA_IN_PRICE_CLOSE}};
// A period of 1 is accepted, in contrast to ADX or CCI, where it starts at 2. NATR, the scaled
// form of this function, has the same limit and default.
constexpr TA_OptInputParameterInfo kOpt_ATR[] = {{TA_OptInput_IntegerRange, "optInTimePeriod", 0,
                                                  "Time Period", &kIntRange_1_100000, 14.0,
                                                  "Number of period", nullptr}};
constexpr TA_OutputParameterInfo kOut_ATR[] = {{TA_Output_Real, "outReal", TA_OUT_LINE}};
constexpr TA_InputParameterInfo kIn_AVGDEV[] = {{TA_Input_Real, "inReal", 0}};
// The 14 and the lower limit 2 repeat the numbers that TA_AVGDEV and TA_AVGDEV_Lookback hand to
// resolveInt in price.cpp. Three places state them, and they must agree, because a caller may take
// the default from this entry and expect the function to use the same one.
constexpr TA_OptInputParameterInfo kOpt_AVGDEV[] = {{TA_OptInput_IntegerRange, "optInTimePeriod", 0,
                                                     "Time Period", &kIntRange_2_100000, 14.0,
                                                     "Number of period", nullptr}};
constexpr TA_OutputParameterInfo kOut_AVGDEV[] = {{TA_Output_Real, "outReal", TA_OUT_LINE}};
// The flags of the price transforms follow the arrays their functions take: all four prices here,
// high and low for MEDPRICE, and high, low and close for TYPPRICE and WCLPRICE. The order of the
// flags doesn't matter, since they are combined into one number.
constexpr TA_InputParameterInfo kIn_AVGPRICE[] = {
    {TA_Input_Price, "inPriceOHLC",
     TA_IN_PRICE_OPEN | TA_IN_PRICE_HIGH | TA_IN_PRICE_LOW | TA_IN_PRICE_CLOSE}};
constexpr TA_OutputParameterInfo kOut_AVGPRICE[] = {{TA_Output_Real, "outReal", TA_OUT_LINE}};
constexpr TA_InputParameterInfo kIn_BBANDS[] = {{TA_Input_Real, "inReal", 0}};
// Three kinds of entry follow each other, and the row must read the matching member of each: an
// integer, two reals and an integer again for the MA type. The multipliers are separate, so the
// bands may be uneven: with a middle of 100 and a deviation of 3, multipliers of 2 and 1 give
// bands at 106 and 97.
constexpr TA_OptInputParameterInfo kOpt_BBANDS[] = {
    {TA_OptInput_IntegerRange, "optInTimePeriod", 0, "Time Period", &kIntRange_2_100000, 5.0,
     "Number of period", nullptr},
    {TA_OptInput_RealRange, "optInNbDevUp", 0, "Deviations up", &kRealRange_M3e37_3e37, 2.0,
     "Deviation multiplier for upper band", nullptr},
    {TA_OptInput_RealRange, "optInNbDevDn", 0, "Deviations down", &kRealRange_M3e37_3e37, 2.0,
     "Deviation multiplier for lower band", nullptr},
    {TA_OptInput_IntegerList, "optInMAType", 0, "MA Type", &kMATypeList, 0.0, "Type of Moving Average",
     nullptr}};
// Names, flags and order are those of ACCBANDS, so code that draws one set of bands from these
// descriptions can draw the other as well.
constexpr TA_OutputParameterInfo kOut_BBANDS[] = {{TA_Output_Real, "outRealUpperBand", TA_OUT_UPPER_LIMIT},
                                                  {TA_Output_Real, "outRealMiddleBand", TA_OUT_LINE},
                                                  {TA_Output_Real, "outRealLowerBand", TA_OUT_LOWER_LIMIT}};
// The order of the two series matters. Beta divides their covariance by the variance of one of
// them, so exchanging them changes the result, whereas for CORREL it doesn't.
constexpr TA_InputParameterInfo kIn_BETA[] = {{TA_Input_Real, "inReal0", 0}, {TA_Input_Real, "inReal1", 0}};
// The default window of 5 is short compared with the 30 of CORREL, the other function here that
// compares two series over a period.
constexpr TA_OptInputParameterInfo kOpt_BETA[] = {{TA_OptInput_IntegerRange, "optInTimePeriod", 0,
                                                   "Time Period", &kIntRange_1_100000, 5.0,
                                                   "Number of period", nullptr}};
constexpr TA_OutputParameterInfo kOut_BETA[] = {{TA_Output_Real, "outReal", TA_OUT_LINE}};
// The result sets the body of a bar against its range, which takes all four prices: open 10, high
// 14, low 8 and close 13 give (13 - 10) / (14 - 8) = 0.5. It looks at one bar at a time, so there
// is no period and no array of optional inputs.
constexpr TA_InputParameterInfo kIn_BOP[] = {
    {TA_Input_Price, "inPriceOHLC",
     TA_IN_PRICE_OPEN | TA_IN_PRICE_HIGH | TA_IN_PRICE_LOW | TA_IN_PRICE_CLOSE}};
constexpr TA_OutputParameterInfo kOut_BOP[] = {{TA_Output_Real, "outReal", TA_OUT_LINE}};
// The index is worked out on the typical price, the mean of these three series, and not on the
// close alone.
constexpr TA_InputParameterInfo kIn_CCI[] = {
    {TA_Input_Price, "inPriceHLC", TA_IN_PRICE_HIGH | TA_IN_PRICE_LOW | TA_IN_PRICE_CLOSE}};
constexpr TA_OptInputParameterInfo kOpt_CCI[] = {{TA_OptInput_IntegerRange, "optInTimePeriod", 0,
                                                  "Time Period", &kIntRange_2_100000, 14.0,
                                                  "Number of period", nullptr}};
constexpr TA_OutputParameterInfo kOut_CCI[] = {{TA_Output_Real, "outReal", TA_OUT_LINE}};
constexpr TA_InputParameterInfo kIn_CEIL[] = {{TA_Input_Real, "inReal", 0}};
constexpr TA_OutputParameterInfo kOut_CEIL[] = {{TA_Output_Real, "outReal", TA_OUT_LINE}};
constexpr TA_InputParameterInfo kIn_CMO[] = {{TA_Input_Real, "inReal", 0}};
// The period must be at least 2, the same limit as for RSI. Both functions compare the rises in a
// series with its falls, and they share the default of 14.
constexpr TA_OptInputParameterInfo kOpt_CMO[] = {{TA_OptInput_IntegerRange, "optInTimePeriod", 0,
                                                  "Time Period", &kIntRange_2_100000, 14.0,
                                                  "Number of period", nullptr}};
constexpr TA_OutputParameterInfo kOut_CMO[] = {{TA_Output_Real, "outReal", TA_OUT_LINE}};
constexpr TA_InputParameterInfo kIn_CORREL[] = {{TA_Input_Real, "inReal0", 0}, {TA_Input_Real, "inReal1", 0}};
// Period 1 passes the range although a single pair of values shows no relation between two series;
// a useful coefficient takes a longer window, and the default is 30.
constexpr TA_OptInputParameterInfo kOpt_CORREL[] = {{TA_OptInput_IntegerRange, "optInTimePeriod", 0,
                                                     "Time Period", &kIntRange_1_100000, 30.0,
                                                     "Number of period", nullptr}};
constexpr TA_OutputParameterInfo kOut_CORREL[] = {{TA_Output_Real, "outReal", TA_OUT_LINE}};
constexpr TA_InputParameterInfo kIn_COS[] = {{TA_Input_Real, "inReal", 0}};
constexpr TA_OutputParameterInfo kOut_COS[] = {{TA_Output_Real, "outReal", TA_OUT_LINE}};
constexpr TA_InputParameterInfo kIn_COSH[] = {{TA_Input_Real, "inReal", 0}};
constexpr TA_OutputParameterInfo kOut_COSH[] = {{TA_Output_Real, "outReal", TA_OUT_LINE}};
constexpr TA_InputParameterInfo kIn_DEMA[] = {{TA_Input_Real, "inReal", 0}};
// The one period drives both smoothing passes. The result is twice the first average less the
// average of that average: 10 and 9 give 2 * 10 - 9 = 11, which is how it makes up for part of the
// lag.
constexpr TA_OptInputParameterInfo kOpt_DEMA[] = {{TA_OptInput_IntegerRange, "optInTimePeriod", 0,
                                                   "Time Period", &kIntRange_1_100000, 30.0,
                                                   "Number of period", nullptr}};
constexpr TA_OutputParameterInfo kOut_DEMA[] = {{TA_Output_Real, "outReal", TA_OUT_LINE}};
// The series named inReal0 is divided by inReal1, so the order counts: 6 and 3 give 2, and
// exchanged they give 0.5.
constexpr TA_InputParameterInfo kIn_DIV[] = {{TA_Input_Real, "inReal0", 0}, {TA_Input_Real, "inReal1", 0}};
constexpr TA_OutputParameterInfo kOut_DIV[] = {{TA_Output_Real, "outReal", TA_OUT_LINE}};
constexpr TA_InputParameterInfo kIn_DX[] = {
    {TA_Input_Price, "inPriceHLC", TA_IN_PRICE_HIGH | TA_IN_PRICE_LOW | TA_IN_PRICE_CLOSE}};
// DX is the value before the smoothing that ADX adds, and it keeps the same limits and default.
constexpr TA_OptInputParameterInfo kOpt_DX[] = {{TA_OptInput_IntegerRange, "optInTimePeriod", 0,
                                                 "Time Period", &kIntRange_2_100000, 14.0, "Number of period",
                                                 nullptr}};
constexpr TA_OutputParameterInfo kOut_DX[] = {{TA_Output_Real, "outReal", TA_OUT_LINE}};
constexpr TA_InputParameterInfo kIn_EMA[] = {{TA_Input_Real, "inReal", 0}};
// The period sets the weight of the newest value as 2 / (period + 1). Period 1 gives a weight of
// 1, so the output copies the input, which is why 1 can be accepted. The default of 30 gives 2 /
// 31, about 0.065.
constexpr TA_OptInputParameterInfo kOpt_EMA[] = {{TA_OptInput_IntegerRange, "optInTimePeriod", 0,
                                                  "Time Period", &kIntRange_1_100000, 30.0,
                                                  "Number of period", nullptr}};
constexpr TA_OutputParameterInfo kOut_EMA[] = {{TA_Output_Real, "outReal", TA_OUT_LINE}};
constexpr TA_InputParameterInfo kIn_EXP[] = {{TA_Input_Real, "inReal", 0}};
constexpr TA_OutputParameterInfo kOut_EXP[] = {{TA_Output_Real, "outReal", TA_OUT_LINE}};
// FLOOR and CEIL have the same description and differ in direction: -1.5 becomes -2 here and -1
// there.
constexpr TA_InputParameterInfo kIn_FLOOR[] = {{TA_Input_Real, "inReal", 0}};
constexpr TA_OutputParameterInfo kOut_FLOOR[] = {{TA_Output_Real, "outReal", TA_OUT_LINE}};
// There is no period to set, so no array of optional inputs follows. The method estimates the
// length of the cycle from the data as it goes along.
constexpr TA_InputParameterInfo kIn_HT_TRENDLINE[] = {{TA_Input_Real, "inReal", 0}};
constexpr TA_OutputParameterInfo kOut_HT_TRENDLINE[] = {{TA_Output_Real, "outReal", TA_OUT_LINE}};
// The index compares rising with falling bars by the distance from open to close, so high and low
// aren't flagged. This is the one function in the table with just these two series.
constexpr TA_InputParameterInfo kIn_IMI[] = {
    {TA_Input_Price, "inPriceOC", TA_IN_PRICE_OPEN | TA_IN_PRICE_CLOSE}};
// With rises adding up to 3 and falls to 1 over the window, the index is 100 * 3 / (3 + 1) = 75.
constexpr TA_OptInputParameterInfo kOpt_IMI[] = {{TA_OptInput_IntegerRange, "optInTimePeriod", 0,
                                                  "Time Period", &kIntRange_2_100000, 14.0,
                                                  "Number of period", nullptr}};
constexpr TA_OutputParameterInfo kOut_IMI[] = {{TA_Output_Real, "outReal", TA_OUT_LINE}};
constexpr TA_InputParameterInfo kIn_KAMA[] = {{TA_Input_Real, "inReal", 0}};
// The period is the span over which the function compares the net move with the sum of the single
// moves. That ratio then sets how fast the average follows the data, so the period isn't a plain
// smoothing length as it is for EMA.
constexpr TA_OptInputParameterInfo kOpt_KAMA[] = {{TA_OptInput_IntegerRange, "optInTimePeriod", 0,
                                                   "Time Period", &kIntRange_1_100000, 30.0,
                                                   "Number of period", nullptr}};
constexpr TA_OutputParameterInfo kOut_KAMA[] = {{TA_Output_Real, "outReal", TA_OUT_LINE}};
constexpr TA_InputParameterInfo kIn_LINEARREG[] = {{TA_Input_Real, "inReal", 0}};
// A straight line needs two points, hence the lower limit of 2, which the other regression
// functions share. The result is the fitted line at the newest bar: the values 2, 4 and 6 lie on a
// line and give 6.
constexpr TA_OptInputParameterInfo kOpt_LINEARREG[] = {{TA_OptInput_IntegerRange, "optInTimePeriod", 0,
                                                        "Time Period", &kIntRange_2_100000, 14.0,
                                                        "Number of period", nullptr}};
constexpr TA_OutputParameterInfo kOut_LINEARREG[] = {{TA_Output_Real, "outReal", TA_OUT_LINE}};
constexpr TA_InputParameterInfo kIn_LINEARREG_ANGLE[] = {{TA_Input_Real, "inReal", 0}};
// This is the slope of the same fit given as an angle: 2, 4 and 6 rise by 2 a bar, and the arc
// tangent of 2 is about 63.4 degrees. The angle depends on the scale of the data, so prices of
// different size can't be compared by it.
constexpr TA_OptInputParameterInfo kOpt_LINEARREG_ANGLE[] = {{TA_OptInput_IntegerRange, "optInTimePeriod", 0,
                                                              "Time Period", &kIntRange_2_100000, 14.0,
                                                              "Number of period", nullptr}};
constexpr TA_OutputParameterInfo kOut_LINEARREG_ANGLE[] = {{TA_Output_Real, "outReal", TA_OUT_LINE}};
constexpr TA_InputParameterInfo kIn_LINEARREG_INTERCEPT[] = {{TA_Input_Real, "inReal", 0}};
// The intercept is the height of the fitted line at the oldest bar of the window, so 2, 4 and 6
// give 2. From it and the slope the other regression results can be worked out.
constexpr TA_OptInputParameterInfo kOpt_LINEARREG_INTERCEPT[] = {{TA_OptInput_IntegerRange, "optInTimePeriod",
                                                                  0, "Time Period", &kIntRange_2_100000, 14.0,
                                                                  "Number of period", nullptr}};
constexpr TA_OutputParameterInfo kOut_LINEARREG_INTERCEPT[] = {{TA_Output_Real, "outReal", TA_OUT_LINE}};
constexpr TA_InputParameterInfo kIn_LINEARREG_SLOPE[] = {{TA_Input_Real, "inReal", 0}};
// The slope is the change per bar, not over the whole window: 2, 4 and 6 give 2, though the window
// as a whole rises by 4.
constexpr TA_OptInputParameterInfo kOpt_LINEARREG_SLOPE[] = {{TA_OptInput_IntegerRange, "optInTimePeriod", 0,
                                                              "Time Period", &kIntRange_2_100000, 14.0,
                                                              "Number of period", nullptr}};
constexpr TA_OutputParameterInfo kOut_LINEARREG_SLOPE[] = {{TA_Output_Real, "outReal", TA_OUT_LINE}};
constexpr TA_InputParameterInfo kIn_LN[] = {{TA_Input_Real, "inReal", 0}};
constexpr TA_OutputParameterInfo kOut_LN[] = {{TA_Output_Real, "outReal", TA_OUT_LINE}};
// LN and LOG10 differ by a constant factor: for 100 the first gives about 4.605 and this one 2.
// Their descriptions are equal, so the hint in the row is what tells them apart.
constexpr TA_InputParameterInfo kIn_LOG10[] = {{TA_Input_Real, "inReal", 0}};
constexpr TA_OutputParameterInfo kOut_LOG10[] = {{TA_Output_Real, "outReal", TA_OUT_LINE}};
constexpr TA_InputParameterInfo kIn_MA[] = {{TA_Input_Real, "inReal", 0}};
// The period comes first and the type second, and MACDEXT keeps that order for its three averages.
// The range belongs to the period alone and is the same whichever type is chosen; it starts at 1
// because it also has to fit types such as SMA that accept 1.
constexpr TA_OptInputParameterInfo kOpt_MA[] = {{TA_OptInput_IntegerRange, "optInTimePeriod", 0,
                                                 "Time Period", &kIntRange_1_100000, 30.0, "Number of period",
                                                 nullptr},
                                                {TA_OptInput_IntegerList, "optInMAType", 0, "MA Type",
                                                 &kMATypeList, 0.0, "Type of Moving Average", nullptr}};
constexpr TA_OutputParameterInfo kOut_MA[] = {{TA_Output_Real, "outReal", TA_OUT_LINE}};
constexpr TA_InputParameterInfo kIn_MACD[] = {{TA_Input_Real, "inReal", 0}};
// Fast and slow start at 2 but the signal period may be 1. A signal of period 1 does no smoothing,
// so it equals the MACD line and the histogram is 0 throughout.
constexpr TA_OptInputParameterInfo kOpt_MACD[] = {
    {TA_OptInput_IntegerRange, "optInFastPeriod", 0, "Fast Period", &kIntRange_2_100000, 12.0,
     "Number of period for the fast MA", nullptr},
    {TA_OptInput_IntegerRange, "optInSlowPeriod", 0, "Slow Period", &kIntRange_2_100000, 26.0,
     "Number of period for the slow MA", nullptr},
    {TA_OptInput_IntegerRange, "optInSignalPeriod", 0, "Signal Period", &kIntRange_1_100000, 9.0,
     "Smoothing for the signal line (nb of period)", nullptr}};
// The histogram is the first line less the second: 1.5 and 1.2 give 0.3. It has its own flag
// because it is meant to be drawn as bars around zero, while the other two are lines.
constexpr TA_OutputParameterInfo kOut_MACD[] = {{TA_Output_Real, "outMACD", TA_OUT_LINE},
                                                {TA_Output_Real, "outMACDSignal", TA_OUT_DASH_LINE},
                                                {TA_Output_Real, "outMACDHist", TA_OUT_HISTO}};
constexpr TA_InputParameterInfo kIn_MACDEXT[] = {{TA_Input_Real, "inReal", 0}};
// Periods and MA types alternate: entries 0 and 1 belong to the fast average, 2 and 3 to the slow
// one, 4 and 5 to the signal. The row must cast the odd entries to TA_MAType and pass the even
// ones as they are. With 0.0 as their default all three averages start as SMA.
constexpr TA_OptInputParameterInfo kOpt_MACDEXT[] = {
    {TA_OptInput_IntegerRange, "optInFastPeriod", 0, "Fast Period", &kIntRange_2_100000, 12.0,
     "Number of period for the fast MA", nullptr},
    {TA_OptInput_IntegerList, "optInFastMAType", 0, "Fast MA", &kMATypeList, 0.0,
     "Type of Moving Average for fast MA", nullptr},
    {TA_OptInput_IntegerRange, "optInSlowPeriod", 0, "Slow Period", &kIntRange_2_100000, 26.0,
     "Number of period for the slow MA", nullptr},
    {TA_OptInput_IntegerList, "optInSlowMAType", 0, "Slow MA", &kMATypeList, 0.0,
     "Type of Moving Average for slow MA", nullptr},
    {TA_OptInput_IntegerRange, "optInSignalPeriod", 0, "Signal Period", &kIntRange_1_100000, 9.0,
     "Smoothing for the signal line (nb of period)", nullptr},
    {TA_OptInput_IntegerList, "optInSignalMAType", 0, "Signal MA", &kMATypeList, 0.0,
     "Type of Moving Average for signal line", nullptr}};
// The three lines have the names and order of MACD, so a caller can move from one function to the
// other and keep its handling of the results.
constexpr TA_OutputParameterInfo kOut_MACDEXT[] = {{TA_Output_Real, "outMACD", TA_OUT_LINE},
                                                   {TA_Output_Real, "outMACDSignal", TA_OUT_DASH_LINE},
                                                   {TA_Output_Real, "outMACDHist", TA_OUT_HISTO}};
constexpr TA_InputParameterInfo kIn_MACDFIX[] = {{TA_Input_Real, "inReal", 0}};
// The signal period is entry 0 here but entry 2 in MACD, because the 12 and 26 of the fast and
// slow averages are fixed and have no entries. Code that carries settings over from MACD has to
// allow for the shift.
constexpr TA_OptInputParameterInfo kOpt_MACDFIX[] = {
    {TA_OptInput_IntegerRange, "optInSignalPeriod", 0, "Signal Period", &kIntRange_1_100000, 9.0,
     "Smoothing for the signal line (nb of period)", nullptr}};
constexpr TA_OutputParameterInfo kOut_MACDFIX[] = {{TA_Output_Real, "outMACD", TA_OUT_LINE},
                                                   {TA_Output_Real, "outMACDSignal", TA_OUT_DASH_LINE},
                                                   {TA_Output_Real, "outMACDHist", TA_OUT_HISTO}};
constexpr TA_InputParameterInfo kIn_MAMA[] = {{TA_Input_Real, "inReal", 0}};
// The fast limit is the larger one, 0.5 against 0.05: these are bounds on a smoothing factor and
// not periods, so a higher number means a quicker average. The factor used for a bar is kept
// between the two.
constexpr TA_OptInputParameterInfo kOpt_MAMA[] = {
    {TA_OptInput_RealRange, "optInFastLimit", 0, "Fast Limit", &kRealRange_0p01_0p99, 0.5,
     "Upper limit use in the adaptive algorithm", nullptr},
    {TA_OptInput_RealRange, "optInSlowLimit", 0, "Slow Limit", &kRealRange_0p01_0p99, 0.05,
     "Lower limit use in the adaptive algorithm", nullptr}};
// The second output follows the first more slowly, and the dashed style lets a chart show which
// line is which where they cross.
constexpr TA_OutputParameterInfo kOut_MAMA[] = {{TA_Output_Real, "outMAMA", TA_OUT_LINE},
                                                {TA_Output_Real, "outFAMA", TA_OUT_DASH_LINE}};
// The second series holds no prices but a period for each bar, given as doubles like any plain
// series. Both series must therefore cover the same bars.
constexpr TA_InputParameterInfo kIn_MAVP[] = {{TA_Input_Real, "inReal", 0}, {TA_Input_Real, "inPeriods", 0}};
// The two periods are bounds for the values in inPeriods, which are moved to the nearer bound when
// they fall outside. With the defaults a bar that asks for 1 is worked out with 2, and one that
// asks for 45 with 30.
constexpr TA_OptInputParameterInfo kOpt_MAVP[] = {
    {TA_OptInput_IntegerRange, "optInMinPeriod", 0, "Minimum Period", &kIntRange_2_100000, 2.0,
     "Value less than minimum will be changed to Minimum period", nullptr},
    {TA_OptInput_IntegerRange, "optInMaxPeriod", 0, "Maximum Period", &kIntRange_2_100000, 30.0,
     "Value higher than maximum will be changed to Maximum period", nullptr},
    {TA_OptInput_IntegerList, "optInMAType", 0, "MA Type", &kMATypeList, 0.0, "Type of Moving Average",
     nullptr}};
constexpr TA_OutputParameterInfo kOut_MAVP[] = {{TA_Output_Real, "outReal", TA_OUT_LINE}};
constexpr TA_InputParameterInfo kIn_MAX[] = {{TA_Input_Real, "inReal", 0}};
// A window of one bar would hand back the input unchanged, and the range starts at 2. MIN, SUM and
// the functions that return positions share this range and the default of 30.
constexpr TA_OptInputParameterInfo kOpt_MAX[] = {{TA_OptInput_IntegerRange, "optInTimePeriod", 0,
                                                  "Time Period", &kIntRange_2_100000, 30.0,
                                                  "Number of period", nullptr}};
constexpr TA_OutputParameterInfo kOut_MAX[] = {{TA_Output_Real, "outReal", TA_OUT_LINE}};
constexpr TA_InputParameterInfo kIn_MAXINDEX[] = {{TA_Input_Real, "inReal", 0}};
constexpr TA_OptInputParameterInfo kOpt_MAXINDEX[] = {{TA_OptInput_IntegerRange, "optInTimePeriod", 0,
                                                       "Time Period", &kIntRange_2_100000, 30.0,
                                                       "Number of period", nullptr}};
// The result is a position in the input and not a value, so the type is integer and the row reads
// p.out[0].integer. Describing it as real would make a caller bind an array of doubles where the
// function writes integers.
constexpr TA_OutputParameterInfo kOut_MAXINDEX[] = {{TA_Output_Integer, "outInteger", TA_OUT_LINE}};
constexpr TA_InputParameterInfo kIn_MEDPRICE[] = {
    {TA_Input_Price, "inPriceHL", TA_IN_PRICE_HIGH | TA_IN_PRICE_LOW}};
constexpr TA_OutputParameterInfo kOut_MEDPRICE[] = {{TA_Output_Real, "outReal", TA_OUT_LINE}};
// Money flow is the typical price times the volume of a bar, so all four series are needed. A
// typical price of 20 with volume 300 counts as 6000.
constexpr TA_InputParameterInfo kIn_MFI[] = {
    {TA_Input_Price, "inPriceHLCV",
     TA_IN_PRICE_HIGH | TA_IN_PRICE_LOW | TA_IN_PRICE_CLOSE | TA_IN_PRICE_VOLUME}};
// The limits and default are those of RSI, which compares rises and falls in a similar way but
// without volume.
constexpr TA_OptInputParameterInfo kOpt_MFI[] = {{TA_OptInput_IntegerRange, "optInTimePeriod", 0,
                                                  "Time Period", &kIntRange_2_100000, 14.0,
                                                  "Number of period", nullptr}};
constexpr TA_OutputParameterInfo kOut_MFI[] = {{TA_Output_Real, "outReal", TA_OUT_LINE}};
constexpr TA_InputParameterInfo kIn_MIDPOINT[] = {{TA_Input_Real, "inReal", 0}};
// The result is halfway between the highest and lowest value of one series in the window: 9, 15
// and 12 give (15 + 9) / 2 = 12, where a mean would use the 12 in the middle as well.
constexpr TA_OptInputParameterInfo kOpt_MIDPOINT[] = {{TA_OptInput_IntegerRange, "optInTimePeriod", 0,
                                                       "Time Period", &kIntRange_2_100000, 14.0,
                                                       "Number of period", nullptr}};
constexpr TA_OutputParameterInfo kOut_MIDPOINT[] = {{TA_Output_Real, "outReal", TA_OUT_LINE}};
// Unlike MIDPOINT this takes its highest value from the highs and its lowest from the lows: highs
// 12 and 15 with lows 9 and 11 give (15 + 9) / 2 = 12.
constexpr TA_InputParameterInfo kIn_MIDPRICE[] = {
    {TA_Input_Price, "inPriceHL", TA_IN_PRICE_HIGH | TA_IN_PRICE_LOW}};
constexpr TA_OptInputParameterInfo kOpt_MIDPRICE[] = {{TA_OptInput_IntegerRange, "optInTimePeriod", 0,
                                                       "Time Period", &kIntRange_2_100000, 14.0,
                                                       "Number of period", nullptr}};
constexpr TA_OutputParameterInfo kOut_MIDPRICE[] = {{TA_Output_Real, "outReal", TA_OUT_LINE}};
constexpr TA_InputParameterInfo kIn_MIN[] = {{TA_Input_Real, "inReal", 0}};
// Limits and default match those of MAX, so the two can mark the edges of the same window. MINMAX
// gives both in a single call.
constexpr TA_OptInputParameterInfo kOpt_MIN[] = {{TA_OptInput_IntegerRange, "optInTimePeriod", 0,
                                                  "Time Period", &kIntRange_2_100000, 30.0,
                                                  "Number of period", nullptr}};
constexpr TA_OutputParameterInfo kOut_MIN[] = {{TA_Output_Real, "outReal", TA_OUT_LINE}};
constexpr TA_InputParameterInfo kIn_MININDEX[] = {{TA_Input_Real, "inReal", 0}};
constexpr TA_OptInputParameterInfo kOpt_MININDEX[] = {{TA_OptInput_IntegerRange, "optInTimePeriod", 0,
                                                       "Time Period", &kIntRange_2_100000, 30.0,
                                                       "Number of period", nullptr}};
// As with MAXINDEX the output is a position, so it needs an integer array, although the input is a
// series of doubles.
constexpr TA_OutputParameterInfo kOut_MININDEX[] = {{TA_Output_Integer, "outInteger", TA_OUT_LINE}};
constexpr TA_InputParameterInfo kIn_MINMAX[] = {{TA_Input_Real, "inReal", 0}};
constexpr TA_OptInputParameterInfo kOpt_MINMAX[] = {{TA_OptInput_IntegerRange, "optInTimePeriod", 0,
                                                     "Time Period", &kIntRange_2_100000, 30.0,
                                                     "Number of period", nullptr}};
// The lowest value comes first and the highest second, as in the name. Both outputs carry the same
// style flag, so a chart has to tell the lines apart by their names.
constexpr TA_OutputParameterInfo kOut_MINMAX[] = {{TA_Output_Real, "outMin", TA_OUT_LINE},
                                                  {TA_Output_Real, "outMax", TA_OUT_LINE}};
constexpr TA_InputParameterInfo kIn_MINMAXINDEX[] = {{TA_Input_Real, "inReal", 0}};
constexpr TA_OptInputParameterInfo kOpt_MINMAXINDEX[] = {{TA_OptInput_IntegerRange, "optInTimePeriod", 0,
                                                          "Time Period", &kIntRange_2_100000, 30.0,
                                                          "Number of period", nullptr}};
// The order is that of MINMAX, lowest before highest, but both outputs are integer arrays. The row
// takes .integer twice where MINMAX takes .real twice.
constexpr TA_OutputParameterInfo kOut_MINMAXINDEX[] = {{TA_Output_Integer, "outMinIdx", TA_OUT_LINE},
                                                       {TA_Output_Integer, "outMaxIdx", TA_OUT_LINE}};
// The indicator divides directional movement by the true range, and that needs the close of the
// bar before. MINUS_DM stops before the division and gets by with high and low.
constexpr TA_InputParameterInfo kIn_MINUS_DI[] = {
    {TA_Input_Price, "inPriceHLC", TA_IN_PRICE_HIGH | TA_IN_PRICE_LOW | TA_IN_PRICE_CLOSE}};
constexpr TA_OptInputParameterInfo kOpt_MINUS_DI[] = {{TA_OptInput_IntegerRange, "optInTimePeriod", 0,
                                                       "Time Period", &kIntRange_1_100000, 14.0,
                                                       "Number of period", nullptr}};
constexpr TA_OutputParameterInfo kOut_MINUS_DI[] = {{TA_Output_Real, "outReal", TA_OUT_LINE}};
// Movement is the step from one low to the next compared with the step between the highs, so no
// close is flagged. The function has a period all the same, because the single steps are smoothed
// over it.
constexpr TA_InputParameterInfo kIn_MINUS_DM[] = {
    {TA_Input_Price, "inPriceHL", TA_IN_PRICE_HIGH | TA_IN_PRICE_LOW}};
constexpr TA_OptInputParameterInfo kOpt_MINUS_DM[] = {{TA_OptInput_IntegerRange, "optInTimePeriod", 0,
                                                       "Time Period", &kIntRange_1_100000, 14.0,
                                                       "Number of period", nullptr}};
constexpr TA_OutputParameterInfo kOut_MINUS_DM[] = {{TA_Output_Real, "outReal", TA_OUT_LINE}};
constexpr TA_InputParameterInfo kIn_MOM[] = {{TA_Input_Real, "inReal", 0}};
// The period is the distance to the bar compared with and not a window to average: 110 now and 100
// ten bars ago give 10. That is why 1 makes sense here and compares neighbouring bars.
constexpr TA_OptInputParameterInfo kOpt_MOM[] = {{TA_OptInput_IntegerRange, "optInTimePeriod", 0,
                                                  "Time Period", &kIntRange_1_100000, 10.0,
                                                  "Number of period", nullptr}};
constexpr TA_OutputParameterInfo kOut_MOM[] = {{TA_Output_Real, "outReal", TA_OUT_LINE}};
constexpr TA_InputParameterInfo kIn_MULT[] = {{TA_Input_Real, "inReal0", 0}, {TA_Input_Real, "inReal1", 0}};
constexpr TA_OutputParameterInfo kOut_MULT[] = {{TA_Output_Real, "outReal", TA_OUT_LINE}};
// The close has two uses here: the previous one in the true range, and the current one as the
// number the average range is divided by.
constexpr TA_InputParameterInfo kIn_NATR[] = {
    {TA_Input_Price, "inPriceHLC", TA_IN_PRICE_HIGH | TA_IN_PRICE_LOW | TA_IN_PRICE_CLOSE}};
// The result is a percentage of the close, so instruments at different price levels can be
// compared: a range of 2 at a close of 50 gives 100 * 2 / 50 = 4.
constexpr TA_OptInputParameterInfo kOpt_NATR[] = {{TA_OptInput_IntegerRange, "optInTimePeriod", 0,
                                                   "Time Period", &kIntRange_1_100000, 14.0,
                                                   "Number of period", nullptr}};
constexpr TA_OutputParameterInfo kOut_NATR[] = {{TA_Output_Real, "outReal", TA_OUT_LINE}};
// Volume acts as a switch: the index follows the change of the close on bars whose volume is lower
// than that of the bar before, and stays where it was on the others.
constexpr TA_InputParameterInfo kIn_NVI[] = {
    {TA_Input_Price, "inPriceCV", TA_IN_PRICE_CLOSE | TA_IN_PRICE_VOLUME}};
constexpr TA_OutputParameterInfo kOut_NVI[] = {{TA_Output_Real, "outReal", TA_OUT_LINE}};
// Volume is added on a bar that closes higher than the last and taken away on one that closes
// lower. The size of the price move plays no part; only the direction of the close does.
constexpr TA_InputParameterInfo kIn_OBV[] = {
    {TA_Input_Price, "inPriceCV", TA_IN_PRICE_CLOSE | TA_IN_PRICE_VOLUME}};
constexpr TA_OutputParameterInfo kOut_OBV[] = {{TA_Output_Real, "outReal", TA_OUT_LINE}};
// The series are those of MINUS_DI, so both indicators can be worked out from one bound price
// input.
constexpr TA_InputParameterInfo kIn_PLUS_DI[] = {
    {TA_Input_Price, "inPriceHLC", TA_IN_PRICE_HIGH | TA_IN_PRICE_LOW | TA_IN_PRICE_CLOSE}};
constexpr TA_OptInputParameterInfo kOpt_PLUS_DI[] = {{TA_OptInput_IntegerRange, "optInTimePeriod", 0,
                                                      "Time Period", &kIntRange_1_100000, 14.0,
                                                      "Number of period", nullptr}};
constexpr TA_OutputParameterInfo kOut_PLUS_DI[] = {{TA_Output_Real, "outReal", TA_OUT_LINE}};
constexpr TA_InputParameterInfo kIn_PLUS_DM[] = {
    {TA_Input_Price, "inPriceHL", TA_IN_PRICE_HIGH | TA_IN_PRICE_LOW}};
// Range and default mirror MINUS_DM. The two movements are meant to be compared, which makes sense
// only at an equal period.
constexpr TA_OptInputParameterInfo kOpt_PLUS_DM[] = {{TA_OptInput_IntegerRange, "optInTimePeriod", 0,
                                                      "Time Period", &kIntRange_1_100000, 14.0,
                                                      "Number of period", nullptr}};
constexpr TA_OutputParameterInfo kOut_PLUS_DM[] = {{TA_Output_Real, "outReal", TA_OUT_LINE}};
constexpr TA_InputParameterInfo kIn_PPO[] = {{TA_Input_Real, "inReal", 0}};
// The entries repeat those of APO; the functions differ in the scale of the result. With a fast
// average of 51 and a slow one of 50, APO gives 1 and PPO gives 100 * 1 / 50 = 2.
constexpr TA_OptInputParameterInfo kOpt_PPO[] = {
    {TA_OptInput_IntegerRange, "optInFastPeriod", 0, "Fast Period", &kIntRange_2_100000, 12.0,
     "Number of period for the fast MA", nullptr},
    {TA_OptInput_IntegerRange, "optInSlowPeriod", 0, "Slow Period", &kIntRange_2_100000, 26.0,
     "Number of period for the slow MA", nullptr},
    {TA_OptInput_IntegerList, "optInMAType", 0, "MA Type", &kMATypeList, 0.0, "Type of Moving Average",
     nullptr}};
constexpr TA_OutputParameterInfo kOut_PPO[] = {{TA_Output_Real, "outReal", TA_OUT_LINE}};
// This is the counterpart of NVI with the same two series: the index moves on bars whose volume is
// higher than on the bar before.
constexpr TA_InputParameterInfo kIn_PVI[] = {
    {TA_Input_Price, "inPriceCV", TA_IN_PRICE_CLOSE | TA_IN_PRICE_VOLUME}};
constexpr TA_OutputParameterInfo kOut_PVI[] = {{TA_Output_Real, "outReal", TA_OUT_LINE}};
// Volume is weighted with the relative change of the close: a volume of 1000 on a move from 100 to
// 102 adds 1000 * 0.02 = 20. OBV would add the full 1000 for the same bar.
constexpr TA_InputParameterInfo kIn_PVT[] = {
    {TA_Input_Price, "inPriceCV", TA_IN_PRICE_CLOSE | TA_IN_PRICE_VOLUME}};
constexpr TA_OutputParameterInfo kOut_PVT[] = {{TA_Output_Real, "outReal", TA_OUT_LINE}};
constexpr TA_InputParameterInfo kIn_ROC[] = {{TA_Input_Real, "inReal", 0}};
// The four rate functions share this range and default and differ in the scale of the result. For
// a price of 110 and an earlier one of 100, ROC gives (1.1 - 1) * 100 = 10.
constexpr TA_OptInputParameterInfo kOpt_ROC[] = {{TA_OptInput_IntegerRange, "optInTimePeriod", 0,
                                                  "Time Period", &kIntRange_1_100000, 10.0,
                                                  "Number of period", nullptr}};
constexpr TA_OutputParameterInfo kOut_ROC[] = {{TA_Output_Real, "outReal", TA_OUT_LINE}};
constexpr TA_InputParameterInfo kIn_ROCP[] = {{TA_Input_Real, "inReal", 0}};
// The result is the change as a fraction: 110 against 100 gives 10 / 100 = 0.1, a hundredth of
// what ROC gives.
constexpr TA_OptInputParameterInfo kOpt_ROCP[] = {{TA_OptInput_IntegerRange, "optInTimePeriod", 0,
                                                   "Time Period", &kIntRange_1_100000, 10.0,
                                                   "Number of period", nullptr}};
constexpr TA_OutputParameterInfo kOut_ROCP[] = {{TA_Output_Real, "outReal", TA_OUT_LINE}};
constexpr TA_InputParameterInfo kIn_ROCR[] = {{TA_Input_Real, "inReal", 0}};
// The result is a plain ratio, so no change is 1 and not 0: 110 against 100 gives 1.1.
constexpr TA_OptInputParameterInfo kOpt_ROCR[] = {{TA_OptInput_IntegerRange, "optInTimePeriod", 0,
                                                   "Time Period", &kIntRange_1_100000, 10.0,
                                                   "Number of period", nullptr}};
constexpr TA_OutputParameterInfo kOut_ROCR[] = {{TA_Output_Real, "outReal", TA_OUT_LINE}};
constexpr TA_InputParameterInfo kIn_ROCR100[] = {{TA_Input_Real, "inReal", 0}};
// The ratio is scaled by 100, so no change is 100: the same pair of prices gives 110. A caller
// that draws a zero line for ROC needs one at 100 here.
constexpr TA_OptInputParameterInfo kOpt_ROCR100[] = {{TA_OptInput_IntegerRange, "optInTimePeriod", 0,
                                                      "Time Period", &kIntRange_1_100000, 10.0,
                                                      "Number of period", nullptr}};
constexpr TA_OutputParameterInfo kOut_ROCR100[] = {{TA_Output_Real, "outReal", TA_OUT_LINE}};
constexpr TA_InputParameterInfo kIn_RSI[] = {{TA_Input_Real, "inReal", 0}};
// The index compares average rises with average falls: a rise of 3 against a fall of 1 gives 100 *
// 3 / (3 + 1) = 75. The default period is 14.
constexpr TA_OptInputParameterInfo kOpt_RSI[] = {{TA_OptInput_IntegerRange, "optInTimePeriod", 0,
                                                  "Time Period", &kIntRange_2_100000, 14.0,
                                                  "Number of period", nullptr}};
constexpr TA_OutputParameterInfo kOut_RSI[] = {{TA_Output_Real, "outReal", TA_OUT_LINE}};
// The stop is trailed along the extreme highs and lows, and the close has no part in it, so it
// isn't flagged.
constexpr TA_InputParameterInfo kIn_SAR[] = {
    {TA_Input_Price, "inPriceHL", TA_IN_PRICE_HIGH | TA_IN_PRICE_LOW}};
// The first entry is both the starting factor and the step by which it grows, the second is the
// cap. With the defaults the factor runs 0.02, 0.04, 0.06 and so on, and the tenth value reaches
// 0.2 and stays there.
constexpr TA_OptInputParameterInfo kOpt_SAR[] = {
    {TA_OptInput_RealRange, "optInAcceleration", 0, "Acceleration Factor", &kRealRange_0_3e37, 0.02,
     "Acceleration Factor used up to the Maximum value", nullptr},
    {TA_OptInput_RealRange, "optInMaximum", 0, "AF Maximum", &kRealRange_0_3e37, 0.2,
     "Acceleration Factor Maximum value", nullptr}};
constexpr TA_OutputParameterInfo kOut_SAR[] = {{TA_Output_Real, "outReal", TA_OUT_LINE}};
constexpr TA_InputParameterInfo kIn_SAREXT[] = {
    {TA_Input_Price, "inPriceHL", TA_IN_PRICE_HIGH | TA_IN_PRICE_LOW}};
// The eight entries fall into groups: start value and reversal offset, then initial, step and
// highest acceleration for long positions, then the same three for short ones. SAR's single step
// is split here into an initial value and an increment. The start value has the range with both
// signs because its sign selects the direction, and 0 leaves the choice to the function.
constexpr TA_OptInputParameterInfo kOpt_SAREXT[] = {
    {TA_OptInput_RealRange, "optInStartValue", 0, "Start Value", &kRealRange_M3e37_3e37, 0.0,
     "Start value and direction. 0 for Auto, >0 for Long, <0 for Short", nullptr},
    {TA_OptInput_RealRange, "optInOffsetOnReverse", 0, "Offset on Reverse", &kRealRange_0_3e37, 0.0,
     "Percent offset added/removed to initial stop on short/long reversal", nullptr},
    {TA_OptInput_RealRange, "optInAccelerationInitLong", 0, "AF Init Long", &kRealRange_0_3e37, 0.02,
     "Acceleration Factor initial value for the Long direction", nullptr},
    {TA_OptInput_RealRange, "optInAccelerationLong", 0, "AF Long", &kRealRange_0_3e37, 0.02,
     "Acceleration Factor for the Long direction", nullptr},
    {TA_OptInput_RealRange, "optInAccelerationMaxLong", 0, "AF Max Long", &kRealRange_0_3e37, 0.2,
     "Acceleration Factor maximum value for the Long direction", nullptr},
    {TA_OptInput_RealRange, "optInAccelerationInitShort", 0, "AF Init Short", &kRealRange_0_3e37, 0.02,
     "Acceleration Factor initial value for the Short direction", nullptr},
    {TA_OptInput_RealRange, "optInAccelerationShort", 0, "AF Short", &kRealRange_0_3e37, 0.02,
     "Acceleration Factor for the Short direction", nullptr},
    {TA_OptInput_RealRange, "optInAccelerationMaxShort", 0, "AF Max Short", &kRealRange_0_3e37, 0.2,
     "Acceleration Factor maximum value for the Short direction", nullptr}};
// There is one output for both directions; in TA-Lib the values of SAREXT are negative while the
// position is short, which is how a caller can tell the sides apart.
constexpr TA_OutputParameterInfo kOut_SAREXT[] = {{TA_Output_Real, "outReal", TA_OUT_LINE}};
constexpr TA_InputParameterInfo kIn_SIN[] = {{TA_Input_Real, "inReal", 0}};
constexpr TA_OutputParameterInfo kOut_SIN[] = {{TA_Output_Real, "outReal", TA_OUT_LINE}};
constexpr TA_InputParameterInfo kIn_SINH[] = {{TA_Input_Real, "inReal", 0}};
constexpr TA_OutputParameterInfo kOut_SINH[] = {{TA_Output_Real, "outReal", TA_OUT_LINE}};
constexpr TA_InputParameterInfo kIn_SMA[] = {{TA_Input_Real, "inReal", 0}};
// An average over one bar is the bar itself, so period 1 is accepted and copies the input. With
// the default of 30, a value leaves the result completely once 30 newer ones have come in.
constexpr TA_OptInputParameterInfo kOpt_SMA[] = {{TA_OptInput_IntegerRange, "optInTimePeriod", 0,
                                                  "Time Period", &kIntRange_1_100000, 30.0,
                                                  "Number of period", nullptr}};
constexpr TA_OutputParameterInfo kOut_SMA[] = {{TA_Output_Real, "outReal", TA_OUT_LINE}};
constexpr TA_InputParameterInfo kIn_SQRT[] = {{TA_Input_Real, "inReal", 0}};
constexpr TA_OutputParameterInfo kOut_SQRT[] = {{TA_Output_Real, "outReal", TA_OUT_LINE}};
constexpr TA_InputParameterInfo kIn_STDDEV[] = {{TA_Input_Real, "inReal", 0}};
// The second entry scales the result: a deviation of 1.5 with a multiplier of 2 gives 3, and the
// default of 1.0 leaves it as it is. Since a window of one value can't spread, the period starts
// at 2.
constexpr TA_OptInputParameterInfo kOpt_STDDEV[] = {
    {TA_OptInput_IntegerRange, "optInTimePeriod", 0, "Time Period", &kIntRange_2_100000, 5.0,
     "Number of period", nullptr},
    {TA_OptInput_RealRange, "optInNbDev", 0, "Deviations", &kRealRange_M3e37_3e37, 1.0, "Nb of deviations",
     nullptr}};
constexpr TA_OutputParameterInfo kOut_STDDEV[] = {{TA_Output_Real, "outReal", TA_OUT_LINE}};
// The close is placed within the span between the lowest low and the highest high, which is why
// these three series are needed.
constexpr TA_InputParameterInfo kIn_STOCH[] = {
    {TA_Input_Price, "inPriceHLC", TA_IN_PRICE_HIGH | TA_IN_PRICE_LOW | TA_IN_PRICE_CLOSE}};
// The five entries follow the path of the calculation: the window for the raw Fast-K line, then
// period and MA type that smooth it into Slow-K, then period and MA type that smooth this into
// Slow-D. Fast-K has no type because it is a window for the highest and lowest price and not an
// average.
constexpr TA_OptInputParameterInfo kOpt_STOCH[] = {
    {TA_OptInput_IntegerRange, "optInFastK_Period", 0, "Fast-K Period", &kIntRange_1_100000, 5.0,
     "Time period for building the Fast-K line", nullptr},
    {TA_OptInput_IntegerRange, "optInSlowK_Period", 0, "Slow-K Period", &kIntRange_1_100000, 3.0,
     "Smoothing for making the Slow-K line. Usually set to 3", nullptr},
    {TA_OptInput_IntegerList, "optInSlowK_MAType", 0, "Slow-K MA", &kMATypeList, 0.0,
     "Type of Moving Average for Slow-K", nullptr},
    {TA_OptInput_IntegerRange, "optInSlowD_Period", 0, "Slow-D Period", &kIntRange_1_100000, 3.0,
     "Smoothing for making the Slow-D line", nullptr},
    {TA_OptInput_IntegerList, "optInSlowD_MAType", 0, "Slow-D MA", &kMATypeList, 0.0,
     "Type of Moving Average for Slow-D", nullptr}};
// The two slow lines are returned and the raw Fast-K line they come from isn't; a caller who wants
// that line uses STOCHF.
constexpr TA_OutputParameterInfo kOut_STOCH[] = {{TA_Output_Real, "outSlowK", TA_OUT_DASH_LINE},
                                                 {TA_Output_Real, "outSlowD", TA_OUT_DASH_LINE}};
constexpr TA_InputParameterInfo kIn_STOCHF[] = {
    {TA_Input_Price, "inPriceHLC", TA_IN_PRICE_HIGH | TA_IN_PRICE_LOW | TA_IN_PRICE_CLOSE}};
// There is one smoothing step less than in STOCH. Entry 1 is therefore the period of Fast-D, where
// in STOCH it is the period of Slow-K, and settings can't be copied between the two by position.
constexpr TA_OptInputParameterInfo kOpt_STOCHF[] = {
    {TA_OptInput_IntegerRange, "optInFastK_Period", 0, "Fast-K Period", &kIntRange_1_100000, 5.0,
     "Time period for building the Fast-K line", nullptr},
    {TA_OptInput_IntegerRange, "optInFastD_Period", 0, "Fast-D Period", &kIntRange_1_100000, 3.0,
     "Smoothing for making the Fast-D line. Usually set to 3", nullptr},
    {TA_OptInput_IntegerList, "optInFastD_MAType", 0, "Fast-D MA", &kMATypeList, 0.0,
     "Type of Moving Average for Fast-D", nullptr}};
// The raw line comes first, then its average. With a lowest low of 10, a highest high of 20 and a
// close of 18 the raw line is 100 * (18 - 10) / (20 - 10) = 80.
constexpr TA_OutputParameterInfo kOut_STOCHF[] = {{TA_Output_Real, "outFastK", TA_OUT_LINE},
                                                  {TA_Output_Real, "outFastD", TA_OUT_LINE}};
// One series is enough, because the stochastic step is applied to RSI values and not to highs,
// lows and closes.
constexpr TA_InputParameterInfo kIn_STOCHRSI[] = {{TA_Input_Real, "inReal", 0}};
// The RSI period is put in front, and the three entries after it are those of STOCHF, each one
// place later: the Fast-K period is entry 1 here and entry 0 there. The RSI period starts at 2,
// while the other two may be 1.
constexpr TA_OptInputParameterInfo kOpt_STOCHRSI[] = {
    {TA_OptInput_IntegerRange, "optInTimePeriod", 0, "Time Period", &kIntRange_2_100000, 14.0,
     "Number of period", nullptr},
    {TA_OptInput_IntegerRange, "optInFastK_Period", 0, "Fast-K Period", &kIntRange_1_100000, 5.0,
     "Time period for building the Fast-K line", nullptr},
    {TA_OptInput_IntegerRange, "optInFastD_Period", 0, "Fast-D Period", &kIntRange_1_100000, 3.0,
     "Smoothing for making the Fast-D line. Usually set to 3", nullptr},
    {TA_OptInput_IntegerList, "optInFastD_MAType", 0, "Fast-D MA", &kMATypeList, 0.0,
     "Type of Moving Average for Fast-D", nullptr}};
// Names and order are those of STOCHF, but the position described is that of the RSI within its
// own recent span and not that of a price.
constexpr TA_OutputParameterInfo kOut_STOCHRSI[] = {{TA_Output_Real, "outFastK", TA_OUT_LINE},
                                                    {TA_Output_Real, "outFastD", TA_OUT_LINE}};
// The second series is taken away from the first: 5 and 3 give 2, and exchanged they give -2.
constexpr TA_InputParameterInfo kIn_SUB[] = {{TA_Input_Real, "inReal0", 0}, {TA_Input_Real, "inReal1", 0}};
constexpr TA_OutputParameterInfo kOut_SUB[] = {{TA_Output_Real, "outReal", TA_OUT_LINE}};
constexpr TA_InputParameterInfo kIn_SUM[] = {{TA_Input_Real, "inReal", 0}};
// The result is a total and grows with the period, so it isn't on the scale of the input: 30
// values of 2 give 60.
constexpr TA_OptInputParameterInfo kOpt_SUM[] = {{TA_OptInput_IntegerRange, "optInTimePeriod", 0,
                                                  "Time Period", &kIntRange_2_100000, 30.0,
                                                  "Number of period", nullptr}};
constexpr TA_OutputParameterInfo kOut_SUM[] = {{TA_Output_Real, "outReal", TA_OUT_LINE}};
constexpr TA_InputParameterInfo kIn_T3[] = {{TA_Input_Real, "inReal", 0}};
// The second entry sets how strongly the function makes up for lag, from 0, where it is a chain of
// plain smoothing, to 1, where the correction is fullest. The entries are of different kinds, so
// the row reads an integer first and a real second.
constexpr TA_OptInputParameterInfo kOpt_T3[] = {{TA_OptInput_IntegerRange, "optInTimePeriod", 0,
                                                 "Time Period", &kIntRange_1_100000, 5.0, "Number of period",
                                                 nullptr},
                                                {TA_OptInput_RealRange, "optInVFactor", 0, "Volume Factor",
                                                 &kRealRange_0_1, 0.7, "Volume Factor", nullptr}};
constexpr TA_OutputParameterInfo kOut_T3[] = {{TA_Output_Real, "outReal", TA_OUT_LINE}};
constexpr TA_InputParameterInfo kIn_TAN[] = {{TA_Input_Real, "inReal", 0}};
constexpr TA_OutputParameterInfo kOut_TAN[] = {{TA_Output_Real, "outReal", TA_OUT_LINE}};
constexpr TA_InputParameterInfo kIn_TANH[] = {{TA_Input_Real, "inReal", 0}};
constexpr TA_OutputParameterInfo kOut_TANH[] = {{TA_Output_Real, "outReal", TA_OUT_LINE}};
constexpr TA_InputParameterInfo kIn_TEMA[] = {{TA_Input_Real, "inReal", 0}};
// One period drives three smoothing passes. With averages of 10, 9 and 8.5 the result is 3 * 10 -
// 3 * 9 + 8.5 = 11.5. More passes need more bars before the first result than DEMA does at the
// same period.
constexpr TA_OptInputParameterInfo kOpt_TEMA[] = {{TA_OptInput_IntegerRange, "optInTimePeriod", 0,
                                                   "Time Period", &kIntRange_1_100000, 30.0,
                                                   "Number of period", nullptr}};
constexpr TA_OutputParameterInfo kOut_TEMA[] = {{TA_Output_Real, "outReal", TA_OUT_LINE}};
// This is the unsmoothed value that ATR averages. It compares a bar with the close before it and
// nothing further back, so there is no period to describe.
constexpr TA_InputParameterInfo kIn_TRANGE[] = {
    {TA_Input_Price, "inPriceHLC", TA_IN_PRICE_HIGH | TA_IN_PRICE_LOW | TA_IN_PRICE_CLOSE}};
constexpr TA_OutputParameterInfo kOut_TRANGE[] = {{TA_Output_Real, "outReal", TA_OUT_LINE}};
constexpr TA_InputParameterInfo kIn_TRIMA[] = {{TA_Input_Real, "inReal", 0}};
// The weights rise to the middle of the window and fall again: for a period of 3 they are 1, 2 and
// 1, so 1, 2 and 6 give (1 + 4 + 6) / 4 = 2.75.
constexpr TA_OptInputParameterInfo kOpt_TRIMA[] = {{TA_OptInput_IntegerRange, "optInTimePeriod", 0,
                                                    "Time Period", &kIntRange_1_100000, 30.0,
                                                    "Number of period", nullptr}};
constexpr TA_OutputParameterInfo kOut_TRIMA[] = {{TA_Output_Real, "outReal", TA_OUT_LINE}};
constexpr TA_InputParameterInfo kIn_TRIX[] = {{TA_Input_Real, "inReal", 0}};
// The period belongs to the three smoothing passes alone. The rate of change taken at the end is
// fixed at one bar, as the hint in the row says, and has no entry here.
constexpr TA_OptInputParameterInfo kOpt_TRIX[] = {{TA_OptInput_IntegerRange, "optInTimePeriod", 0,
                                                   "Time Period", &kIntRange_1_100000, 30.0,
                                                   "Number of period", nullptr}};
constexpr TA_OutputParameterInfo kOut_TRIX[] = {{TA_Output_Real, "outReal", TA_OUT_LINE}};
constexpr TA_InputParameterInfo kIn_TSF[] = {{TA_Input_Real, "inReal", 0}};
// The fitted line is carried one bar past the window: 2, 4 and 6 give 8, where LINEARREG gives 6.
// Limits and default are the same for both.
constexpr TA_OptInputParameterInfo kOpt_TSF[] = {{TA_OptInput_IntegerRange, "optInTimePeriod", 0,
                                                  "Time Period", &kIntRange_2_100000, 14.0,
                                                  "Number of period", nullptr}};
constexpr TA_OutputParameterInfo kOut_TSF[] = {{TA_Output_Real, "outReal", TA_OUT_LINE}};
// The flags are those of WCLPRICE too; the two differ in the weight their formulas give to the
// close.
constexpr TA_InputParameterInfo kIn_TYPPRICE[] = {
    {TA_Input_Price, "inPriceHLC", TA_IN_PRICE_HIGH | TA_IN_PRICE_LOW | TA_IN_PRICE_CLOSE}};
constexpr TA_OutputParameterInfo kOut_TYPPRICE[] = {{TA_Output_Real, "outReal", TA_OUT_LINE}};
constexpr TA_InputParameterInfo kIn_ULTOSC[] = {
    {TA_Input_Price, "inPriceHLC", TA_IN_PRICE_HIGH | TA_IN_PRICE_LOW | TA_IN_PRICE_CLOSE}};
// Each default is twice the one before, 7, 14 and 28, for a short, a middle and a long view of the
// same data. The entries have a common range, and it says nothing about their order, so a caller
// may give the three periods in any order as far as these descriptions go.
constexpr TA_OptInputParameterInfo kOpt_ULTOSC[] = {
    {TA_OptInput_IntegerRange, "optInTimePeriod1", 0, "First Period", &kIntRange_1_100000, 7.0,
     "Number of bars for 1st period.", nullptr},
    {TA_OptInput_IntegerRange, "optInTimePeriod2", 0, "Second Period", &kIntRange_1_100000, 14.0,
     "Number of bars fro 2nd period", nullptr},
    {TA_OptInput_IntegerRange, "optInTimePeriod3", 0, "Third Period", &kIntRange_1_100000, 28.0,
     "Number of bars for 3rd period", nullptr}};
constexpr TA_OutputParameterInfo kOut_ULTOSC[] = {{TA_Output_Real, "outReal", TA_OUT_LINE}};
constexpr TA_InputParameterInfo kIn_VAR[] = {{TA_Input_Real, "inReal", 0}};
// The period may be 1 here while STDDEV starts at 2, so the two ranges can't be replaced by one
// although the entries look alike. The default window of 5 is the same in both.
constexpr TA_OptInputParameterInfo kOpt_VAR[] = {{TA_OptInput_IntegerRange, "optInTimePeriod", 0,
                                                  "Time Period", &kIntRange_1_100000, 5.0, "Number of period",
                                                  nullptr},
                                                 {TA_OptInput_RealRange, "optInNbDev", 0, "Deviations",
                                                  &kRealRange_M3e37_3e37, 1.0, "Nb of deviations", nullptr}};
constexpr TA_OutputParameterInfo kOut_VAR[] = {{TA_Output_Real, "outReal", TA_OUT_LINE}};
// There is no flag for double weight. That the close counts twice is part of the formula in
// price.cpp, and the description gives just the series.
constexpr TA_InputParameterInfo kIn_WCLPRICE[] = {
    {TA_Input_Price, "inPriceHLC", TA_IN_PRICE_HIGH | TA_IN_PRICE_LOW | TA_IN_PRICE_CLOSE}};
constexpr TA_OutputParameterInfo kOut_WCLPRICE[] = {{TA_Output_Real, "outReal", TA_OUT_LINE}};
constexpr TA_InputParameterInfo kIn_WILLR[] = {
    {TA_Input_Price, "inPriceHLC", TA_IN_PRICE_HIGH | TA_IN_PRICE_LOW | TA_IN_PRICE_CLOSE}};
// The scale runs from -100 to 0: with a highest high of 20, a lowest low of 10 and a close of 18
// the result is -100 * (20 - 18) / (20 - 10) = -20, which is the raw stochastic value of 80 less
// 100.
constexpr TA_OptInputParameterInfo kOpt_WILLR[] = {{TA_OptInput_IntegerRange, "optInTimePeriod", 0,
                                                    "Time Period", &kIntRange_2_100000, 14.0,
                                                    "Number of period", nullptr}};
constexpr TA_OutputParameterInfo kOut_WILLR[] = {{TA_Output_Real, "outReal", TA_OUT_LINE}};
constexpr TA_InputParameterInfo kIn_WLMA[] = {{TA_Input_Real, "inReal", 0}};
// Wilder's smoothing gives the newest value a weight of 1 / period, about 0.033 for the default of
// 30. EMA uses about 0.065 for the same period, so this average follows more slowly although the
// entries look equal.
constexpr TA_OptInputParameterInfo kOpt_WLMA[] = {{TA_OptInput_IntegerRange, "optInTimePeriod", 0,
                                                   "Time Period", &kIntRange_1_100000, 30.0,
                                                   "Number of period", nullptr}};
constexpr TA_OutputParameterInfo kOut_WLMA[] = {{TA_Output_Real, "outReal", TA_OUT_LINE}};
constexpr TA_InputParameterInfo kIn_WMA[] = {{TA_Input_Real, "inReal", 0}};
// The weights grow evenly towards the newest bar: 1, 2 and 3 with period 3 give (1 + 4 + 9) / 6,
// about 2.33, where the plain mean is 2.
constexpr TA_OptInputParameterInfo kOpt_WMA[] = {{TA_OptInput_IntegerRange, "optInTimePeriod", 0,
                                                  "Time Period", &kIntRange_1_100000, 30.0,
                                                  "Number of period", nullptr}};
constexpr TA_OutputParameterInfo kOut_WMA[] = {{TA_Output_Real, "outReal", TA_OUT_LINE}};

// Both tables are sized by this number. A row too many fails to compile. If it is raised without a
// new row, the last row is left zero-filled and has no handle, which the check at the end of the
// table catches.
constexpr std::size_t kFuncCount = 160;
// The value of a handle is the index of its row, and rows and callers refer to it by address.
// Following the pointer gives the index, so a handle finds its row without a search. Entries left
// out at the end of this list would become 0 and fail the check below.
constexpr TA_FuncHandle kHandles[kFuncCount] = {
    0,   1,   2,   3,   4,   5,   6,   7,   8,   9,   10,  11,  12,  13,  14,  15,  16,  17,  18,  19,
    20,  21,  22,  23,  24,  25,  26,  27,  28,  29,  30,  31,  32,  33,  34,  35,  36,  37,  38,  39,
    40,  41,  42,  43,  44,  45,  46,  47,  48,  49,  50,  51,  52,  53,  54,  55,  56,  57,  58,  59,
    60,  61,  62,  63,  64,  65,  66,  67,  68,  69,  70,  71,  72,  73,  74,  75,  76,  77,  78,  79,
    80,  81,  82,  83,  84,  85,  86,  87,  88,  89,  90,  91,  92,  93,  94,  95,  96,  97,  98,  99,
    100, 101, 102, 103, 104, 105, 106, 107, 108, 109, 110, 111, 112, 113, 114, 115, 116, 117, 118, 119,
    120, 121, 122, 123, 124, 125, 126, 127, 128, 129, 130, 131, 132, 133, 134, 135, 136, 137, 138, 139,
    140, 141, 142, 143, 144, 145, 146, 147, 148, 149, 150, 151, 152, 153, 154, 155, 156, 157, 158, 159};

using PatternFunc = TA_RetCode (*)(int, int, const double*, const double*, const double*, const double*, int*,
                                   int*, int*);
using PenetrationPatternFunc = TA_RetCode (*)(int, int, const double*, const double*, const double*,
                                              const double*, double, int*, int*, int*);

// The row of a candlestick pattern.
template <PatternFunc Func, int (*Lookback)()>
constexpr FuncDef pattern(const char* name, const char* hint, const char* camelCaseName, std::size_t index) {
    // The counts 1, 0, 1 must fit the three arrays that follow: one price input, no optional input
    // and one output. Func and Lookback are template arguments and not parameters, so the lambdas
    // capture nothing and can be stored as plain function pointers in a table built at compile
    // time. Each pattern thus gets a pair of adapters of its own.
    return {{name, "Pattern Recognition", hint, camelCaseName, TA_FUNC_FLG_CANDLESTICK, 1, 0, 1,
             &kHandles[index]},
            kIn_Pattern,
            nullptr,
            kOut_Pattern,
            [](const ParamValues&) { return Lookback(); },
            [](const ParamValues& p, int startIdx, int endIdx, int* outBegIdx, int* outNBElement) {
                // The reference avoids copying the price series and keeps the call short. It is
                // used only during the call, while the parameter holder is alive.
                const PriceSeries& in = p.in[0].price;
                // The four price arrays have the same type, so nothing but this order, open, high,
                // low, close, keeps them apart. PatternFunc gives the types of the arguments but
                // can't tell a high from a low.
                return Func(startIdx, endIdx, in.open, in.high, in.low, in.close, outBegIdx, outNBElement,
                            p.out[0].integer);
            }};
}

// The row of a candlestick pattern with a penetration input.
template <PenetrationPatternFunc Func, int (*Lookback)(double)>
constexpr FuncDef pattern(const char* name, const char* hint, const char* camelCaseName, std::size_t index,
                          const TA_OptInputParameterInfo* penetration) {
    // The template arguments choose between the two overloads: a lookback that takes a double fits
    // only this one. The optional count is 1 here, and the caller passes in the description
    // because its default differs from pattern to pattern, 0.3 or 0.5.
    return {{name, "Pattern Recognition", hint, camelCaseName, TA_FUNC_FLG_CANDLESTICK, 1, 1, 1,
             &kHandles[index]},
            kIn_Pattern,
            penetration,
            kOut_Pattern,
            [](const ParamValues& p) { return Lookback(p.opt[0].real); },
            [](const ParamValues& p, int startIdx, int endIdx, int* outBegIdx, int* outNBElement) {
                // The price input is bound in the same way as in the plain patterns, as both kinds
                // share kIn_Pattern.
                const PriceSeries& in = p.in[0].price;
                // The penetration goes between the prices and the output pointers, where
                // PenetrationPatternFunc has its double. The lookback above reads the same
                // p.opt[0].real, so both see one setting.
                return Func(startIdx, endIdx, in.open, in.high, in.low, in.close, p.opt[0].real, outBegIdx,
                            outNBElement, p.out[0].integer);
            }};
}

// A row starts with the description: name, group, hint, name in mixed case, flags, the counts of
// inputs, optional inputs and outputs, and the handle. Then come the three arrays, the lookback
// and the call. The counts must equal the lengths of the arrays, which carry no length of their
// own. A row put in after ADD would take index 4, so ADOSC and all rows after it would have to
// move up by one, along with kFuncCount and the list of handles.
constexpr FuncDef kFuncs[kFuncCount] = {
    {{"ACCBANDS", "Overlap Studies", "Acceleration Bands", "AccBands", TA_FUNC_FLG_OVERLAP, 1, 1, 3,
      &kHandles[0]},
     kIn_ACCBANDS,
     kOpt_ACCBANDS,
     kOut_ACCBANDS,
     [](const ParamValues& p) { return TA_ACCBANDS_Lookback(p.opt[0].integer); },
     [](const ParamValues& p, int startIdx, int endIdx, int* outBegIdx, int* outNBElement) {
         // The calls in this table share one order of arguments: the range, the input series, the
         // optional inputs, the two positions that report the result, then the outputs. The count
         // of 3 in the row stands for the three bands passed last.
         return TA_ACCBANDS(startIdx, endIdx, p.in[0].price.high, p.in[0].price.low, p.in[0].price.close,
                            p.opt[0].integer, outBegIdx, outNBElement, p.out[0].real, p.out[1].real,
                            p.out[2].real);
     }},
    {{"ACOS", "Math Transform", "Vector Trigonometric ACos", "Acos", 0, 1, 0, 1, &kHandles[1]},
     kIn_ACOS,
     nullptr,
     kOut_ACOS,
     [](const ParamValues&) { return TA_ACOS_Lookback(); },
     [](const ParamValues& p, int startIdx, int endIdx, int* outBegIdx, int* outNBElement) {
         // With an optional count of 0 there is nothing to describe, so the row has nullptr in
         // that place, and its lookback leaves the parameter holder unnamed because it reads
         // nothing from it.
         return TA_ACOS(startIdx, endIdx, p.in[0].real, outBegIdx, outNBElement, p.out[0].real);
     }},
    {{"AD", "Volume Indicators", "Chaikin A/D Line", "Ad", TA_FUNC_FLG_VOLUME, 1, 0, 1, &kHandles[2]},
     kIn_AD,
     nullptr,
     kOut_AD,
     [](const ParamValues&) { return TA_AD_Lookback(); },
     [](const ParamValues& p, int startIdx, int endIdx, int* outBegIdx, int* outNBElement) {
         // The four arrays come from the one price input, volume last. A caller that binds the
         // prices without volume fills the other members but leaves this call without one of its
         // series.
         return TA_AD(startIdx, endIdx, p.in[0].price.high, p.in[0].price.low, p.in[0].price.close,
                      p.in[0].price.volume, outBegIdx, outNBElement, p.out[0].real);
     }},
    {{"ADD", "Math Operators", "Vector Arithmetic Add", "Add", 0, 2, 0, 1, &kHandles[3]},
     kIn_ADD,
     nullptr,
     kOut_ADD,
     [](const ParamValues&) { return TA_ADD_Lookback(); },
     [](const ParamValues& p, int startIdx, int endIdx, int* outBegIdx, int* outNBElement) {
         // The row has an input count of 2, which is what entitles the call to read p.in[1]. Rows
         // with a count of 1 must keep to p.in[0].
         return TA_ADD(startIdx, endIdx, p.in[0].real, p.in[1].real, outBegIdx, outNBElement, p.out[0].real);
     }},
    {{"ADOSC", "Volume Indicators", "Chaikin A/D Oscillator", "AdOsc",
      TA_FUNC_FLG_VOLUME | TA_FUNC_FLG_UNST_PER, 1, 2, 1, &kHandles[4]},
     kIn_ADOSC,
     kOpt_ADOSC,
     kOut_ADOSC,
     [](const ParamValues& p) { return TA_ADOSC_Lookback(p.opt[0].integer, p.opt[1].integer); },
     [](const ParamValues& p, int startIdx, int endIdx, int* outBegIdx, int* outNBElement) {
         // The unstable period flag marks functions whose early results still depend on where the
         // calculation began. In TA-Lib the caller can have more of those early bars dropped, and
         // that lengthens the lookback. The flag only describes this; the function itself has to
         // apply it.
         return TA_ADOSC(startIdx, endIdx, p.in[0].price.high, p.in[0].price.low, p.in[0].price.close,
                         p.in[0].price.volume, p.opt[0].integer, p.opt[1].integer, outBegIdx, outNBElement,
                         p.out[0].real);
     }},
    {{"ADX", "Momentum Indicators", "Average Directional Movement Index", "Adx", TA_FUNC_FLG_UNST_PER, 1, 1,
      1, &kHandles[5]},
     kIn_ADX,
     kOpt_ADX,
     kOut_ADX,
     [](const ParamValues& p) { return TA_ADX_Lookback(p.opt[0].integer); },
     [](const ParamValues& p, int startIdx, int endIdx, int* outBegIdx, int* outNBElement) {
         // The three price arrays come before the period. ADX, DX and the two directional
         // indicators take the same arguments, so a copied row compiles even with the wrong
         // function name in it.
         return TA_ADX(startIdx, endIdx, p.in[0].price.high, p.in[0].price.low, p.in[0].price.close,
                       p.opt[0].integer, outBegIdx, outNBElement, p.out[0].real);
     }},
    {{"ADXR", "Momentum Indicators", "Average Directional Movement Index Rating", "Adxr",
      TA_FUNC_FLG_UNST_PER, 1, 1, 1, &kHandles[6]},
     kIn_ADXR,
     kOpt_ADXR,
     kOut_ADXR,
     [](const ParamValues& p) { return TA_ADXR_Lookback(p.opt[0].integer); },
     [](const ParamValues& p, int startIdx, int endIdx, int* outBegIdx, int* outNBElement) {
         // The arguments are those of ADX, but the rating also looks back at an earlier ADX value,
         // so its first result comes later for the same period.
         return TA_ADXR(startIdx, endIdx, p.in[0].price.high, p.in[0].price.low, p.in[0].price.close,
                        p.opt[0].integer, outBegIdx, outNBElement, p.out[0].real);
     }},
    {{"APO", "Momentum Indicators", "Absolute Price Oscillator", "Apo", 0, 1, 3, 1, &kHandles[7]},
     kIn_APO,
     kOpt_APO,
     kOut_APO,
     [](const ParamValues& p) {
         // The parameter holder keeps a list choice as a plain integer, so it has to be cast to
         // the enumeration that the function takes. The cast checks nothing; whether the number is
         // a known type is left to the code that receives it.
         return TA_APO_Lookback(p.opt[0].integer, p.opt[1].integer, static_cast<TA_MAType>(p.opt[2].integer));
     },
     [](const ParamValues& p, int startIdx, int endIdx, int* outBegIdx, int* outNBElement) {
         // The call has to read the same three slots as the lookback above. If the two differed,
         // the lookback would announce the first bar of some other calculation.
         return TA_APO(startIdx, endIdx, p.in[0].real, p.opt[0].integer, p.opt[1].integer,
                       static_cast<TA_MAType>(p.opt[2].integer), outBegIdx, outNBElement, p.out[0].real);
     }},
    {{"AROON", "Momentum Indicators", "Aroon", "Aroon", 0, 1, 1, 2, &kHandles[8]},
     kIn_AROON,
     kOpt_AROON,
     kOut_AROON,
     [](const ParamValues& p) { return TA_AROON_Lookback(p.opt[0].integer); },
     [](const ParamValues& p, int startIdx, int endIdx, int* outBegIdx, int* outNBElement) {
         // Two outputs are passed, down and then up, following kOut_AROON and the output count of
         // 2 in the row.
         return TA_AROON(startIdx, endIdx, p.in[0].price.high, p.in[0].price.low, p.opt[0].integer, outBegIdx,
                         outNBElement, p.out[0].real, p.out[1].real);
     }},
    {{"AROONOSC", "Momentum Indicators", "Aroon Oscillator", "AroonOsc", 0, 1, 1, 1, &kHandles[9]},
     kIn_AROONOSC,
     kOpt_AROONOSC,
     kOut_AROONOSC,
     [](const ParamValues& p) { return TA_AROONOSC_Lookback(p.opt[0].integer); },
     [](const ParamValues& p, int startIdx, int endIdx, int* outBegIdx, int* outNBElement) {
         // The inputs are those of AROON and only the number of outputs differs, so the two rows
         // can be fed from the same bound parameters apart from the output arrays.
         return TA_AROONOSC(startIdx, endIdx, p.in[0].price.high, p.in[0].price.low, p.opt[0].integer,
                            outBegIdx, outNBElement, p.out[0].real);
     }},
    {{"ASIN", "Math Transform", "Vector Trigonometric ASin", "Asin", 0, 1, 0, 1, &kHandles[10]},
     kIn_ASIN,
     nullptr,
     kOut_ASIN,
     [](const ParamValues&) { return TA_ASIN_Lookback(); },
     [](const ParamValues& p, int startIdx, int endIdx, int* outBegIdx, int* outNBElement) {
         // The inverse sine has real results for inputs from -1 to 1 only, so this row is meant
         // for data scaled to that span and not for raw prices.
         return TA_ASIN(startIdx, endIdx, p.in[0].real, outBegIdx, outNBElement, p.out[0].real);
     }},
    {{"ATAN", "Math Transform", "Vector Trigonometric ATan", "Atan", 0, 1, 0, 1, &kHandles[11]},
     kIn_ATAN,
     nullptr,
     kOut_ATAN,
     [](const ParamValues&) { return TA_ATAN_Lookback(); },
     [](const ParamValues& p, int startIdx, int endIdx, int* outBegIdx, int* outNBElement) {
         // Unlike ASIN and ACOS this is defined for every real number, with results between -pi /
         // 2 and pi / 2.
         return TA_ATAN(startIdx, endIdx, p.in[0].real, outBegIdx, outNBElement, p.out[0].real);
     }},
    {{"ATR", "Volatility Indicators", "Average True Range", "Atr", TA_FUNC_FLG_UNST_PER, 1, 1, 1,
      &kHandles[12]},
     kIn_ATR,
     kOpt_ATR,
     kOut_ATR,
     [](const ParamValues& p) { return TA_ATR_Lookback(p.opt[0].integer); },
     [](const ParamValues& p, int startIdx, int endIdx, int* outBegIdx, int* outNBElement) {
         // There is no overlap flag, since the result is the size of a move and not a price level:
         // an average range of 2 would be lost at the bottom of a chart of prices around 100.
         return TA_ATR(startIdx, endIdx, p.in[0].price.high, p.in[0].price.low, p.in[0].price.close,
                       p.opt[0].integer, outBegIdx, outNBElement, p.out[0].real);
     }},
    {{"AVGDEV", "Price Transform", "Average Deviation", "AvgDev", 0, 1, 1, 1, &kHandles[13]},
     kIn_AVGDEV,
     kOpt_AVGDEV,
     kOut_AVGDEV,
     [](const ParamValues& p) { return TA_AVGDEV_Lookback(p.opt[0].integer); },
     [](const ParamValues& p, int startIdx, int endIdx, int* outBegIdx, int* outNBElement) {
         // The period goes through as the holder has it. TA_AVGDEV resolves it itself and returns
         // TA_BAD_PARAM for one it can't use, and the lookback answers the same case with -1.
         return TA_AVGDEV(startIdx, endIdx, p.in[0].real, p.opt[0].integer, outBegIdx, outNBElement,
                          p.out[0].real);
     }},
    {{"AVGPRICE", "Price Transform", "Average Price", "AvgPrice", TA_FUNC_FLG_OVERLAP, 1, 0, 1,
      &kHandles[14]},
     kIn_AVGPRICE,
     nullptr,
     kOut_AVGPRICE,
     [](const ParamValues&) { return TA_AVGPRICE_Lookback(); },
     [](const ParamValues& p, int startIdx, int endIdx, int* outBegIdx, int* outNBElement) {
         // TA_AVGPRICE takes the open first although its formula adds it last. The overlap flag
         // says that the result lies on the scale of the input, and a mean of four prices does.
         return TA_AVGPRICE(startIdx, endIdx, p.in[0].price.open, p.in[0].price.high, p.in[0].price.low,
                            p.in[0].price.close, outBegIdx, outNBElement, p.out[0].real);
     }},
    {{"BBANDS", "Overlap Studies", "Bollinger Bands", "Bbands", TA_FUNC_FLG_OVERLAP, 1, 4, 3, &kHandles[15]},
     kIn_BBANDS,
     kOpt_BBANDS,
     kOut_BBANDS,
     [](const ParamValues& p) {
         // The lookback takes both multipliers as well as the period and the MA type, so it has
         // the same optional arguments as the function and the two can be kept in step slot by
         // slot.
         return TA_BBANDS_Lookback(p.opt[0].integer, p.opt[1].real, p.opt[2].real,
                                   static_cast<TA_MAType>(p.opt[3].integer));
     },
     [](const ParamValues& p, int startIdx, int endIdx, int* outBegIdx, int* outNBElement) {
         // The multiplier for the upper band is slot 1 and the one for the lower band slot 2. Both
         // are doubles, so an exchange would go unnoticed for as long as the two values are equal,
         // as they are by default.
         return TA_BBANDS(startIdx, endIdx, p.in[0].real, p.opt[0].integer, p.opt[1].real, p.opt[2].real,
                          static_cast<TA_MAType>(p.opt[3].integer), outBegIdx, outNBElement, p.out[0].real,
                          p.out[1].real, p.out[2].real);
     }},
    {{"BETA", "Statistic Functions", "Beta", "Beta", 0, 2, 1, 1, &kHandles[16]},
     kIn_BETA,
     kOpt_BETA,
     kOut_BETA,
     [](const ParamValues& p) { return TA_BETA_Lookback(p.opt[0].integer); },
     [](const ParamValues& p, int startIdx, int endIdx, int* outBegIdx, int* outNBElement) {
         // The price of the asset and that of the market are both plain series to this row; which
         // is which depends on what the caller binds to each of the two slots.
         return TA_BETA(startIdx, endIdx, p.in[0].real, p.in[1].real, p.opt[0].integer, outBegIdx,
                        outNBElement, p.out[0].real);
     }},
    {{"BOP", "Momentum Indicators", "Balance Of Power", "Bop", 0, 1, 0, 1, &kHandles[17]},
     kIn_BOP,
     nullptr,
     kOut_BOP,
     [](const ParamValues&) { return TA_BOP_Lookback(); },
     [](const ParamValues& p, int startIdx, int endIdx, int* outBegIdx, int* outNBElement) {
         // This takes the four prices in the same order as AVGPRICE. It has no overlap flag, as
         // its results lie around zero and not near the prices.
         return TA_BOP(startIdx, endIdx, p.in[0].price.open, p.in[0].price.high, p.in[0].price.low,
                       p.in[0].price.close, outBegIdx, outNBElement, p.out[0].real);
     }},
    {{"CCI", "Momentum Indicators", "Commodity Channel Index", "Cci", 0, 1, 1, 1, &kHandles[18]},
     kIn_CCI,
     kOpt_CCI,
     kOut_CCI,
     [](const ParamValues& p) { return TA_CCI_Lookback(p.opt[0].integer); },
     [](const ParamValues& p, int startIdx, int endIdx, int* outBegIdx, int* outNBElement) {
         // The index swings around zero and has no fixed bounds, so the row gives no flags that
         // would place it on the price chart.
         return TA_CCI(startIdx, endIdx, p.in[0].price.high, p.in[0].price.low, p.in[0].price.close,
                       p.opt[0].integer, outBegIdx, outNBElement, p.out[0].real);
     }},
    pattern<TA_CDL2CROWS, TA_CDL2CROWS_Lookback>("CDL2CROWS", "Two Crows", "Cdl2Crows", 19),
    pattern<TA_CDL3BLACKCROWS, TA_CDL3BLACKCROWS_Lookback>("CDL3BLACKCROWS", "Three Black Crows",
                                                           "Cdl3BlackCrows", 20),
    pattern<TA_CDL3INSIDE, TA_CDL3INSIDE_Lookback>("CDL3INSIDE", "Three Inside Up/Down", "Cdl3Inside", 21),
    pattern<TA_CDL3LINESTRIKE, TA_CDL3LINESTRIKE_Lookback>("CDL3LINESTRIKE", "Three-Line Strike ",
                                                           "Cdl3LineStrike", 22),
    pattern<TA_CDL3OUTSIDE, TA_CDL3OUTSIDE_Lookback>("CDL3OUTSIDE", "Three Outside Up/Down", "Cdl3Outside",
                                                     23),
    pattern<TA_CDL3STARSINSOUTH, TA_CDL3STARSINSOUTH_Lookback>("CDL3STARSINSOUTH", "Three Stars In The South",
                                                               "Cdl3StarsInSouth", 24),
    pattern<TA_CDL3WHITESOLDIERS, TA_CDL3WHITESOLDIERS_Lookback>(
        "CDL3WHITESOLDIERS", "Three Advancing White Soldiers", "Cdl3WhiteSoldiers", 25),
    pattern<TA_CDLABANDONEDBABY, TA_CDLABANDONEDBABY_Lookback>("CDLABANDONEDBABY", "Abandoned Baby",
                                                               "CdlAbandonedBaby", 26, kOpt_Penetration30),
    pattern<TA_CDLADVANCEBLOCK, TA_CDLADVANCEBLOCK_Lookback>("CDLADVANCEBLOCK", "Advance Block",
                                                             "CdlAdvanceBlock", 27),
    pattern<TA_CDLBELTHOLD, TA_CDLBELTHOLD_Lookback>("CDLBELTHOLD", "Belt-hold", "CdlBeltHold", 28),
    pattern<TA_CDLBREAKAWAY, TA_CDLBREAKAWAY_Lookback>("CDLBREAKAWAY", "Breakaway", "CdlBreakaway", 29),
    pattern<TA_CDLCLOSINGMARUBOZU, TA_CDLCLOSINGMARUBOZU_Lookback>("CDLCLOSINGMARUBOZU", "Closing Marubozu",
                                                                   "CdlClosingMarubozu", 30),
    pattern<TA_CDLCONCEALBABYSWALL, TA_CDLCONCEALBABYSWALL_Lookback>(
        "CDLCONCEALBABYSWALL", "Concealing Baby Swallow", "CdlConcealBabysWall", 31),
    pattern<TA_CDLCOUNTERATTACK, TA_CDLCOUNTERATTACK_Lookback>("CDLCOUNTERATTACK", "Counterattack",
                                                               "CdlCounterAttack", 32),
    pattern<TA_CDLDARKCLOUDCOVER, TA_CDLDARKCLOUDCOVER_Lookback>("CDLDARKCLOUDCOVER", "Dark Cloud Cover",
                                                                 "CdlDarkCloudCover", 33, kOpt_Penetration50),
    pattern<TA_CDLDOJI, TA_CDLDOJI_Lookback>("CDLDOJI", "Doji", "CdlDoji", 34),
    pattern<TA_CDLDOJISTAR, TA_CDLDOJISTAR_Lookback>("CDLDOJISTAR", "Doji Star", "CdlDojiStar", 35),
    pattern<TA_CDLDRAGONFLYDOJI, TA_CDLDRAGONFLYDOJI_Lookback>("CDLDRAGONFLYDOJI", "Dragonfly Doji",
                                                               "CdlDragonflyDoji", 36),
    pattern<TA_CDLENGULFING, TA_CDLENGULFING_Lookback>("CDLENGULFING", "Engulfing Pattern", "CdlEngulfing",
                                                       37),
    pattern<TA_CDLEVENINGDOJISTAR, TA_CDLEVENINGDOJISTAR_Lookback>(
        "CDLEVENINGDOJISTAR", "Evening Doji Star", "CdlEveningDojiStar", 38, kOpt_Penetration30),
    pattern<TA_CDLEVENINGSTAR, TA_CDLEVENINGSTAR_Lookback>("CDLEVENINGSTAR", "Evening Star", "CdlEveningStar",
                                                           39, kOpt_Penetration30),
    pattern<TA_CDLGAPSIDESIDEWHITE, TA_CDLGAPSIDESIDEWHITE_Lookback>(
        "CDLGAPSIDESIDEWHITE", "Up/Down-gap side-by-side white lines", "CdlGapSideSideWhite", 40),
    pattern<TA_CDLGRAVESTONEDOJI, TA_CDLGRAVESTONEDOJI_Lookback>("CDLGRAVESTONEDOJI", "Gravestone Doji",
                                                                 "CdlGravestoneDoji", 41),
    pattern<TA_CDLHAMMER, TA_CDLHAMMER_Lookback>("CDLHAMMER", "Hammer", "CdlHammer", 42),
    pattern<TA_CDLHANGINGMAN, TA_CDLHANGINGMAN_Lookback>("CDLHANGINGMAN", "Hanging Man", "CdlHangingMan", 43),
    pattern<TA_CDLHARAMI, TA_CDLHARAMI_Lookback>("CDLHARAMI", "Harami Pattern", "CdlHarami", 44),
    pattern<TA_CDLHARAMICROSS, TA_CDLHARAMICROSS_Lookback>("CDLHARAMICROSS", "Harami Cross Pattern",
                                                           "CdlHaramiCross", 45),
    pattern<TA_CDLHIGHWAVE, TA_CDLHIGHWAVE_Lookback>("CDLHIGHWAVE", "High-Wave Candle", "CdlHighWave", 46),
    pattern<TA_CDLHIKKAKE, TA_CDLHIKKAKE_Lookback>("CDLHIKKAKE", "Hikkake Pattern", "CdlHikkake", 47),
    pattern<TA_CDLHIKKAKEMOD, TA_CDLHIKKAKEMOD_Lookback>("CDLHIKKAKEMOD", "Modified Hikkake Pattern",
                                                         "CdlHikkakeMod", 48),
    pattern<TA_CDLHOMINGPIGEON, TA_CDLHOMINGPIGEON_Lookback>("CDLHOMINGPIGEON", "Homing Pigeon",
                                                             "CdlHomingPigeon", 49),
    pattern<TA_CDLIDENTICAL3CROWS, TA_CDLIDENTICAL3CROWS_Lookback>(
        "CDLIDENTICAL3CROWS", "Identical Three Crows", "CdlIdentical3Crows", 50),
    pattern<TA_CDLINNECK, TA_CDLINNECK_Lookback>("CDLINNECK", "In-Neck Pattern", "CdlInNeck", 51),
    pattern<TA_CDLINVERTEDHAMMER, TA_CDLINVERTEDHAMMER_Lookback>("CDLINVERTEDHAMMER", "Inverted Hammer",
                                                                 "CdlInvertedHammer", 52),
    pattern<TA_CDLKICKING, TA_CDLKICKING_Lookback>("CDLKICKING", "Kicking", "CdlKicking", 53),
    pattern<TA_CDLKICKINGBYLENGTH, TA_CDLKICKINGBYLENGTH_Lookback>(
        "CDLKICKINGBYLENGTH", "Kicking - bull/bear determined by the longer marubozu", "CdlKickingByLength",
        54),
    pattern<TA_CDLLADDERBOTTOM, TA_CDLLADDERBOTTOM_Lookback>("CDLLADDERBOTTOM", "Ladder Bottom",
                                                             "CdlLadderBottom", 55),
    pattern<TA_CDLLONGLEGGEDDOJI, TA_CDLLONGLEGGEDDOJI_Lookback>("CDLLONGLEGGEDDOJI", "Long Legged Doji",
                                                                 "CdlLongLeggedDoji", 56),
    pattern<TA_CDLLONGLINE, TA_CDLLONGLINE_Lookback>("CDLLONGLINE", "Long Line Candle", "CdlLongLine", 57),
    pattern<TA_CDLMARUBOZU, TA_CDLMARUBOZU_Lookback>("CDLMARUBOZU", "Marubozu", "CdlMarubozu", 58),
    pattern<TA_CDLMATCHINGLOW, TA_CDLMATCHINGLOW_Lookback>("CDLMATCHINGLOW", "Matching Low", "CdlMatchingLow",
                                                           59),
    pattern<TA_CDLMATHOLD, TA_CDLMATHOLD_Lookback>("CDLMATHOLD", "Mat Hold", "CdlMatHold", 60,
                                                   kOpt_Penetration50),
    pattern<TA_CDLMORNINGDOJISTAR, TA_CDLMORNINGDOJISTAR_Lookback>(
        "CDLMORNINGDOJISTAR", "Morning Doji Star", "CdlMorningDojiStar", 61, kOpt_Penetration30),
    pattern<TA_CDLMORNINGSTAR, TA_CDLMORNINGSTAR_Lookback>("CDLMORNINGSTAR", "Morning Star", "CdlMorningStar",
                                                           62, kOpt_Penetration30),
    pattern<TA_CDLONNECK, TA_CDLONNECK_Lookback>("CDLONNECK", "On-Neck Pattern", "CdlOnNeck", 63),
    pattern<TA_CDLPIERCING, TA_CDLPIERCING_Lookback>("CDLPIERCING", "Piercing Pattern", "CdlPiercing", 64),
    pattern<TA_CDLRICKSHAWMAN, TA_CDLRICKSHAWMAN_Lookback>("CDLRICKSHAWMAN", "Rickshaw Man", "CdlRickshawMan",
                                                           65),
    pattern<TA_CDLRISEFALL3METHODS, TA_CDLRISEFALL3METHODS_Lookback>(
        "CDLRISEFALL3METHODS", "Rising/Falling Three Methods", "CdlRiseFall3Methods", 66),
    pattern<TA_CDLSEPARATINGLINES, TA_CDLSEPARATINGLINES_Lookback>("CDLSEPARATINGLINES", "Separating Lines",
                                                                   "CdlSeparatingLines", 67),
    pattern<TA_CDLSHOOTINGSTAR, TA_CDLSHOOTINGSTAR_Lookback>("CDLSHOOTINGSTAR", "Shooting Star",
                                                             "CdlShootingStar", 68),
    pattern<TA_CDLSHORTLINE, TA_CDLSHORTLINE_Lookback>("CDLSHORTLINE", "Short Line Candle", "CdlShortLine",
                                                       69),
    pattern<TA_CDLSPINNINGTOP, TA_CDLSPINNINGTOP_Lookback>("CDLSPINNINGTOP", "Spinning Top", "CdlSpinningTop",
                                                           70),
    pattern<TA_CDLSTALLEDPATTERN, TA_CDLSTALLEDPATTERN_Lookback>("CDLSTALLEDPATTERN", "Stalled Pattern",
                                                                 "CdlStalledPattern", 71),
    pattern<TA_CDLSTICKSANDWICH, TA_CDLSTICKSANDWICH_Lookback>("CDLSTICKSANDWICH", "Stick Sandwich",
                                                               "CdlStickSandwich", 72),
    pattern<TA_CDLTAKURI, TA_CDLTAKURI_Lookback>(
        "CDLTAKURI", "Takuri (Dragonfly Doji with very long lower shadow)", "CdlTakuri", 73),
    pattern<TA_CDLTASUKIGAP, TA_CDLTASUKIGAP_Lookback>("CDLTASUKIGAP", "Tasuki Gap", "CdlTasukiGap", 74),
    pattern<TA_CDLTHRUSTING, TA_CDLTHRUSTING_Lookback>("CDLTHRUSTING", "Thrusting Pattern", "CdlThrusting",
                                                       75),
    pattern<TA_CDLTRISTAR, TA_CDLTRISTAR_Lookback>("CDLTRISTAR", "Tristar Pattern", "CdlTristar", 76),
    pattern<TA_CDLUNIQUE3RIVER, TA_CDLUNIQUE3RIVER_Lookback>("CDLUNIQUE3RIVER", "Unique 3 River",
                                                             "CdlUnique3River", 77),
    pattern<TA_CDLUPSIDEGAP2CROWS, TA_CDLUPSIDEGAP2CROWS_Lookback>(
        "CDLUPSIDEGAP2CROWS", "Upside Gap Two Crows", "CdlUpsideGap2Crows", 78),
    pattern<TA_CDLXSIDEGAP3METHODS, TA_CDLXSIDEGAP3METHODS_Lookback>(
        "CDLXSIDEGAP3METHODS", "Upside/Downside Gap Three Methods", "CdlXSideGap3Methods", 79),
    {{"CEIL", "Math Transform", "Vector Ceil", "Ceil", 0, 1, 0, 1, &kHandles[80]},
     kIn_CEIL,
     nullptr,
     kOut_CEIL,
     [](const ParamValues&) { return TA_CEIL_Lookback(); },
     [](const ParamValues& p, int startIdx, int endIdx, int* outBegIdx, int* outNBElement) {
         // The candlestick patterns take the indexes 19 to 79, which is 61 rows, so the
         // written-out rows go on here with 80.
         return TA_CEIL(startIdx, endIdx, p.in[0].real, outBegIdx, outNBElement, p.out[0].real);
     }},
    {{"CMO", "Momentum Indicators", "Chande Momentum Oscillator", "Cmo", TA_FUNC_FLG_UNST_PER, 1, 1, 1,
      &kHandles[81]},
     kIn_CMO,
     kOpt_CMO,
     kOut_CMO,
     [](const ParamValues& p) { return TA_CMO_Lookback(p.opt[0].integer); },
     [](const ParamValues& p, int startIdx, int endIdx, int* outBegIdx, int* outNBElement) {
         // The flag for an unstable period fits a function that smooths from its own previous
         // result: the values at the start fade out of later results only bit by bit.
         return TA_CMO(startIdx, endIdx, p.in[0].real, p.opt[0].integer, outBegIdx, outNBElement,
                       p.out[0].real);
     }},
    {{"CORREL", "Statistic Functions", "Pearson's Correlation Coefficient (r)", "Correl", 0, 2, 1, 1,
      &kHandles[82]},
     kIn_CORREL,
     kOpt_CORREL,
     kOut_CORREL,
     [](const ParamValues& p) { return TA_CORREL_Lookback(p.opt[0].integer); },
     [](const ParamValues& p, int startIdx, int endIdx, int* outBegIdx, int* outNBElement) {
         // The result lies between -1 and 1, and exchanging p.in[0] and p.in[1] leaves it
         // unchanged. The order still follows the descriptions, so that the names shown to a user
         // stay true.
         return TA_CORREL(startIdx, endIdx, p.in[0].real, p.in[1].real, p.opt[0].integer, outBegIdx,
                          outNBElement, p.out[0].real);
     }},
    {{"COS", "Math Transform", "Vector Trigonometric Cos", "Cos", 0, 1, 0, 1, &kHandles[83]},
     kIn_COS,
     nullptr,
     kOut_COS,
     [](const ParamValues&) { return TA_COS_Lookback(); },
     [](const ParamValues& p, int startIdx, int endIdx, int* outBegIdx, int* outNBElement) {
         return TA_COS(startIdx, endIdx, p.in[0].real, outBegIdx, outNBElement, p.out[0].real);
     }},
    {{"COSH", "Math Transform", "Vector Trigonometric Cosh", "Cosh", 0, 1, 0, 1, &kHandles[84]},
     kIn_COSH,
     nullptr,
     kOut_COSH,
     [](const ParamValues&) { return TA_COSH_Lookback(); },
     [](const ParamValues& p, int startIdx, int endIdx, int* outBegIdx, int* outNBElement) {
         // COSH follows COS in the table because a name sorts before a longer one that begins with
         // it.
         return TA_COSH(startIdx, endIdx, p.in[0].real, outBegIdx, outNBElement, p.out[0].real);
     }},
    {{"DEMA", "Overlap Studies", "Double Exponential Moving Average", "Dema",
      TA_FUNC_FLG_OVERLAP | TA_FUNC_FLG_UNST_PER, 1, 1, 1, &kHandles[85]},
     kIn_DEMA,
     kOpt_DEMA,
     kOut_DEMA,
     [](const ParamValues& p) { return TA_DEMA_Lookback(p.opt[0].integer); },
     [](const ParamValues& p, int startIdx, int endIdx, int* outBegIdx, int* outNBElement) {
         // Two flags are joined with a bitwise or: the average can be drawn on the price scale,
         // and its early values depend on the starting point.
         return TA_DEMA(startIdx, endIdx, p.in[0].real, p.opt[0].integer, outBegIdx, outNBElement,
                        p.out[0].real);
     }},
    {{"DIV", "Math Operators", "Vector Arithmetic Div", "Div", 0, 2, 0, 1, &kHandles[86]},
     kIn_DIV,
     nullptr,
     kOut_DIV,
     [](const ParamValues&) { return TA_DIV_Lookback(); },
     [](const ParamValues& p, int startIdx, int endIdx, int* outBegIdx, int* outNBElement) {
         // Here the order of the inputs decides which series is the divisor, so p.in[0] and
         // p.in[1] mustn't be exchanged as they could be in ADD or MULT.
         return TA_DIV(startIdx, endIdx, p.in[0].real, p.in[1].real, outBegIdx, outNBElement, p.out[0].real);
     }},
    {{"DX", "Momentum Indicators", "Directional Movement Index", "Dx", TA_FUNC_FLG_UNST_PER, 1, 1, 1,
      &kHandles[87]},
     kIn_DX,
     kOpt_DX,
     kOut_DX,
     [](const ParamValues& p) { return TA_DX_Lookback(p.opt[0].integer); },
     [](const ParamValues& p, int startIdx, int endIdx, int* outBegIdx, int* outNBElement) {
         return TA_DX(startIdx, endIdx, p.in[0].price.high, p.in[0].price.low, p.in[0].price.close,
                      p.opt[0].integer, outBegIdx, outNBElement, p.out[0].real);
     }},
    {{"EMA", "Overlap Studies", "Exponential Moving Average", "Ema",
      TA_FUNC_FLG_OVERLAP | TA_FUNC_FLG_UNST_PER, 1, 1, 1, &kHandles[88]},
     kIn_EMA,
     kOpt_EMA,
     kOut_EMA,
     [](const ParamValues& p) { return TA_EMA_Lookback(p.opt[0].integer); },
     [](const ParamValues& p, int startIdx, int endIdx, int* outBegIdx, int* outNBElement) {
         // An average that builds on its own last value needs a starting point somewhere, which
         // explains the unstable period flag. SMA, which looks at its window alone, doesn't have
         // it.
         return TA_EMA(startIdx, endIdx, p.in[0].real, p.opt[0].integer, outBegIdx, outNBElement,
                       p.out[0].real);
     }},
    {{"EXP", "Math Transform", "Vector Arithmetic Exp", "Exp", 0, 1, 0, 1, &kHandles[89]},
     kIn_EXP,
     nullptr,
     kOut_EXP,
     [](const ParamValues&) { return TA_EXP_Lookback(); },
     [](const ParamValues& p, int startIdx, int endIdx, int* outBegIdx, int* outNBElement) {
         return TA_EXP(startIdx, endIdx, p.in[0].real, outBegIdx, outNBElement, p.out[0].real);
     }},
    {{"FLOOR", "Math Transform", "Vector Floor", "Floor", 0, 1, 0, 1, &kHandles[90]},
     kIn_FLOOR,
     nullptr,
     kOut_FLOOR,
     [](const ParamValues&) { return TA_FLOOR_Lookback(); },
     [](const ParamValues& p, int startIdx, int endIdx, int* outBegIdx, int* outNBElement) {
         return TA_FLOOR(startIdx, endIdx, p.in[0].real, outBegIdx, outNBElement, p.out[0].real);
     }},
    {{"HT_TRENDLINE", "Overlap Studies", "Hilbert Transform - Instantaneous Trendline", "HtTrendline",
      TA_FUNC_FLG_OVERLAP | TA_FUNC_FLG_UNST_PER, 1, 0, 1, &kHandles[91]},
     kIn_HT_TRENDLINE,
     nullptr,
     kOut_HT_TRENDLINE,
     [](const ParamValues&) { return TA_HT_TRENDLINE_Lookback(); },
     [](const ParamValues& p, int startIdx, int endIdx, int* outBegIdx, int* outNBElement) {
         // The row has no optional inputs and still carries the unstable period flag. That setting
         // belongs to the library as a whole in TA-Lib and isn't one of the parameters described
         // in this table.
         return TA_HT_TRENDLINE(startIdx, endIdx, p.in[0].real, outBegIdx, outNBElement, p.out[0].real);
     }},
    {{"IMI", "Momentum Indicators", "Intraday Momentum Index", "Imi", 0, 1, 1, 1, &kHandles[92]},
     kIn_IMI,
     kOpt_IMI,
     kOut_IMI,
     [](const ParamValues& p) { return TA_IMI_Lookback(p.opt[0].integer); },
     [](const ParamValues& p, int startIdx, int endIdx, int* outBegIdx, int* outNBElement) {
         // The open is passed before the close, in the order of the flags in kIn_IMI. Exchanging
         // them would turn rising bars into falling ones.
         return TA_IMI(startIdx, endIdx, p.in[0].price.open, p.in[0].price.close, p.opt[0].integer, outBegIdx,
                       outNBElement, p.out[0].real);
     }},
    {{"KAMA", "Overlap Studies", "Kaufman Adaptive Moving Average", "Kama",
      TA_FUNC_FLG_OVERLAP | TA_FUNC_FLG_UNST_PER, 1, 1, 1, &kHandles[93]},
     kIn_KAMA,
     kOpt_KAMA,
     kOut_KAMA,
     [](const ParamValues& p) { return TA_KAMA_Lookback(p.opt[0].integer); },
     [](const ParamValues& p, int startIdx, int endIdx, int* outBegIdx, int* outNBElement) {
         // The arguments are those of EMA. The period has another role here, but to this row it is
         // just the first optional integer.
         return TA_KAMA(startIdx, endIdx, p.in[0].real, p.opt[0].integer, outBegIdx, outNBElement,
                        p.out[0].real);
     }},
    {{"LINEARREG", "Statistic Functions", "Linear Regression", "LinearReg", 0, 1, 1, 1, &kHandles[94]},
     kIn_LINEARREG,
     kOpt_LINEARREG,
     kOut_LINEARREG,
     [](const ParamValues& p) { return TA_LINEARREG_Lookback(p.opt[0].integer); },
     [](const ParamValues& p, int startIdx, int endIdx, int* outBegIdx, int* outNBElement) {
         // The four regression rows have equal shapes and differ in the function they name, so the
         // names in the two lambdas deserve a look when one of the rows is copied.
         return TA_LINEARREG(startIdx, endIdx, p.in[0].real, p.opt[0].integer, outBegIdx, outNBElement,
                             p.out[0].real);
     }},
    {{"LINEARREG_ANGLE", "Statistic Functions", "Linear Regression Angle", "LinearRegAngle", 0, 1, 1, 1,
      &kHandles[95]},
     kIn_LINEARREG_ANGLE,
     kOpt_LINEARREG_ANGLE,
     kOut_LINEARREG_ANGLE,
     [](const ParamValues& p) { return TA_LINEARREG_ANGLE_Lookback(p.opt[0].integer); },
     [](const ParamValues& p, int startIdx, int endIdx, int* outBegIdx, int* outNBElement) {
         // The underscore has a higher code than the capital letters. A name that went on with a
         // letter after LINEARREG would therefore sort before this one.
         return TA_LINEARREG_ANGLE(startIdx, endIdx, p.in[0].real, p.opt[0].integer, outBegIdx, outNBElement,
                                   p.out[0].real);
     }},
    {{"LINEARREG_INTERCEPT", "Statistic Functions", "Linear Regression Intercept", "LinearRegIntercept", 0, 1,
      1, 1, &kHandles[96]},
     kIn_LINEARREG_INTERCEPT,
     kOpt_LINEARREG_INTERCEPT,
     kOut_LINEARREG_INTERCEPT,
     [](const ParamValues& p) { return TA_LINEARREG_INTERCEPT_Lookback(p.opt[0].integer); },
     [](const ParamValues& p, int startIdx, int endIdx, int* outBegIdx, int* outNBElement) {
         // The intercept lies on the scale of the input, yet the row gives no overlap flag, just
         // like the other regression rows; all four are listed as statistics.
         return TA_LINEARREG_INTERCEPT(startIdx, endIdx, p.in[0].real, p.opt[0].integer, outBegIdx,
                                       outNBElement, p.out[0].real);
     }},
    {{"LINEARREG_SLOPE", "Statistic Functions", "Linear Regression Slope", "LinearRegSlope", 0, 1, 1, 1,
      &kHandles[97]},
     kIn_LINEARREG_SLOPE,
     kOpt_LINEARREG_SLOPE,
     kOut_LINEARREG_SLOPE,
     [](const ParamValues& p) { return TA_LINEARREG_SLOPE_Lookback(p.opt[0].integer); },
     [](const ParamValues& p, int startIdx, int endIdx, int* outBegIdx, int* outNBElement) {
         return TA_LINEARREG_SLOPE(startIdx, endIdx, p.in[0].real, p.opt[0].integer, outBegIdx, outNBElement,
                                   p.out[0].real);
     }},
    {{"LN", "Math Transform", "Vector Log Natural", "Ln", 0, 1, 0, 1, &kHandles[98]},
     kIn_LN,
     nullptr,
     kOut_LN,
     [](const ParamValues&) { return TA_LN_Lookback(); },
     [](const ParamValues& p, int startIdx, int endIdx, int* outBegIdx, int* outNBElement) {
         return TA_LN(startIdx, endIdx, p.in[0].real, outBegIdx, outNBElement, p.out[0].real);
     }},
    {{"LOG10", "Math Transform", "Vector Log10", "Log10", 0, 1, 0, 1, &kHandles[99]},
     kIn_LOG10,
     nullptr,
     kOut_LOG10,
     [](const ParamValues&) { return TA_LOG10_Lookback(); },
     [](const ParamValues& p, int startIdx, int endIdx, int* outBegIdx, int* outNBElement) {
         // LN comes before LOG10 although it is the shorter name and not a prefix: N sorts before
         // O at the second letter.
         return TA_LOG10(startIdx, endIdx, p.in[0].real, outBegIdx, outNBElement, p.out[0].real);
     }},
    {{"MA", "Overlap Studies", "Moving average", "MovingAverage", TA_FUNC_FLG_OVERLAP, 1, 2, 1,
      &kHandles[100]},
     kIn_MA,
     kOpt_MA,
     kOut_MA,
     [](const ParamValues& p) {
         // This is the general entry to the types in kMATypeList, so the number of bars needed
         // depends on the type as well as on the period. Both are passed to the lookback for that
         // reason.
         return TA_MA_Lookback(p.opt[0].integer, static_cast<TA_MAType>(p.opt[1].integer));
     },
     [](const ParamValues& p, int startIdx, int endIdx, int* outBegIdx, int* outNBElement) {
         // The cast turns the stored integer back into an MA type; with the default of 0 the row
         // behaves as a simple moving average.
         return TA_MA(startIdx, endIdx, p.in[0].real, p.opt[0].integer,
                      static_cast<TA_MAType>(p.opt[1].integer), outBegIdx, outNBElement, p.out[0].real);
     }},
    {{"MACD", "Momentum Indicators", "Moving Average Convergence/Divergence", "Macd", TA_FUNC_FLG_UNST_PER, 1,
      3, 3, &kHandles[101]},
     kIn_MACD,
     kOpt_MACD,
     kOut_MACD,
     [](const ParamValues& p) {
         // All three periods are needed, because the signal line can begin only after the slower
         // average has delivered enough values to be smoothed.
         return TA_MACD_Lookback(p.opt[0].integer, p.opt[1].integer, p.opt[2].integer);
     },
     [](const ParamValues& p, int startIdx, int endIdx, int* outBegIdx, int* outNBElement) {
         // The outputs are passed as MACD line, signal line and histogram, in the order of
         // kOut_MACD. All three are arrays of doubles, so the order is the only thing that tells
         // them apart.
         return TA_MACD(startIdx, endIdx, p.in[0].real, p.opt[0].integer, p.opt[1].integer, p.opt[2].integer,
                        outBegIdx, outNBElement, p.out[0].real, p.out[1].real, p.out[2].real);
     }},
    {{"MACDEXT", "Momentum Indicators", "MACD with controllable MA type", "MacdExt", 0, 1, 6, 3,
      &kHandles[102]},
     kIn_MACDEXT,
     kOpt_MACDEXT,
     kOut_MACDEXT,
     [](const ParamValues& p) {
         // The even slots are periods and the odd ones types. A cast on the wrong slot would
         // compile if the order slipped, because the source is an integer in either case.
         return TA_MACDEXT_Lookback(p.opt[0].integer, static_cast<TA_MAType>(p.opt[1].integer),
                                    p.opt[2].integer, static_cast<TA_MAType>(p.opt[3].integer),
                                    p.opt[4].integer, static_cast<TA_MAType>(p.opt[5].integer));
     },
     [](const ParamValues& p, int startIdx, int endIdx, int* outBegIdx, int* outNBElement) {
         // The six options go in as three pairs of period and type, the same way round as in the
         // lookback above. This row has the highest count of optional inputs after SAREXT.
         return TA_MACDEXT(startIdx, endIdx, p.in[0].real, p.opt[0].integer,
                           static_cast<TA_MAType>(p.opt[1].integer), p.opt[2].integer,
                           static_cast<TA_MAType>(p.opt[3].integer), p.opt[4].integer,
                           static_cast<TA_MAType>(p.opt[5].integer), outBegIdx, outNBElement, p.out[0].real,
                           p.out[1].real, p.out[2].real);
     }},
    {{"MACDFIX", "Momentum Indicators", "Moving Average Convergence/Divergence Fix 12/26", "MacdFix",
      TA_FUNC_FLG_UNST_PER, 1, 1, 3, &kHandles[103]},
     kIn_MACDFIX,
     kOpt_MACDFIX,
     kOut_MACDFIX,
     [](const ParamValues& p) { return TA_MACDFIX_Lookback(p.opt[0].integer); },
     [](const ParamValues& p, int startIdx, int endIdx, int* outBegIdx, int* outNBElement) {
         // There is one option and three outputs. The p.opt[0] passed here is the signal period,
         // whereas in the MACD row it is the fast one.
         return TA_MACDFIX(startIdx, endIdx, p.in[0].real, p.opt[0].integer, outBegIdx, outNBElement,
                           p.out[0].real, p.out[1].real, p.out[2].real);
     }},
    {{"MAMA", "Overlap Studies", "MESA Adaptive Moving Average", "Mama",
      TA_FUNC_FLG_OVERLAP | TA_FUNC_FLG_UNST_PER, 1, 2, 2, &kHandles[104]},
     kIn_MAMA,
     kOpt_MAMA,
     kOut_MAMA,
     [](const ParamValues& p) { return TA_MAMA_Lookback(p.opt[0].real, p.opt[1].real); },
     [](const ParamValues& p, int startIdx, int endIdx, int* outBegIdx, int* outNBElement) {
         // Both limits are read as reals. The row carries the unstable period flag because the
         // average builds on its previous value with a factor that changes from bar to bar.
         return TA_MAMA(startIdx, endIdx, p.in[0].real, p.opt[0].real, p.opt[1].real, outBegIdx, outNBElement,
                        p.out[0].real, p.out[1].real);
     }},
    {{"MAVP", "Overlap Studies", "Moving average with variable period", "MovingAverageVariablePeriod",
      TA_FUNC_FLG_OVERLAP, 2, 3, 1, &kHandles[105]},
     kIn_MAVP,
     kOpt_MAVP,
     kOut_MAVP,
     [](const ParamValues& p) {
         // The lookback takes the two bounds and not the series of periods. It can therefore be
         // asked before any data is bound, and it has to allow for the longest period that the
         // bounds permit.
         return TA_MAVP_Lookback(p.opt[0].integer, p.opt[1].integer,
                                 static_cast<TA_MAType>(p.opt[2].integer));
     },
     [](const ParamValues& p, int startIdx, int endIdx, int* outBegIdx, int* outNBElement) {
         // The series of periods is the second input, p.in[1], directly after the data. Its values
         // are doubles, and the two integer bounds follow it.
         return TA_MAVP(startIdx, endIdx, p.in[0].real, p.in[1].real, p.opt[0].integer, p.opt[1].integer,
                        static_cast<TA_MAType>(p.opt[2].integer), outBegIdx, outNBElement, p.out[0].real);
     }},
    {{"MAX", "Math Operators", "Highest value over a specified period", "Max", 0, 1, 1, 1, &kHandles[106]},
     kIn_MAX,
     kOpt_MAX,
     kOut_MAX,
     [](const ParamValues& p) { return TA_MAX_Lookback(p.opt[0].integer); },
     [](const ParamValues& p, int startIdx, int endIdx, int* outBegIdx, int* outNBElement) {
         // The row has no overlap flag although a highest price lies on the price scale. The group
         // is the mathematical operators, whose input may be something other than a price.
         return TA_MAX(startIdx, endIdx, p.in[0].real, p.opt[0].integer, outBegIdx, outNBElement,
                       p.out[0].real);
     }},
    {{"MAXINDEX", "Math Operators", "Index of highest value over a specified period", "MaxIndex", 0, 1, 1, 1,
      &kHandles[107]},
     kIn_MAXINDEX,
     kOpt_MAXINDEX,
     kOut_MAXINDEX,
     [](const ParamValues& p) { return TA_MAXINDEX_Lookback(p.opt[0].integer); },
     [](const ParamValues& p, int startIdx, int endIdx, int* outBegIdx, int* outNBElement) {
         // The output is read as .integer to agree with kOut_MAXINDEX; this is the first
         // written-out row whose result isn't an array of doubles.
         return TA_MAXINDEX(startIdx, endIdx, p.in[0].real, p.opt[0].integer, outBegIdx, outNBElement,
                            p.out[0].integer);
     }},
    {{"MEDPRICE", "Price Transform", "Median Price", "MedPrice", TA_FUNC_FLG_OVERLAP, 1, 0, 1,
      &kHandles[108]},
     kIn_MEDPRICE,
     nullptr,
     kOut_MEDPRICE,
     [](const ParamValues&) { return TA_MEDPRICE_Lookback(); },
     [](const ParamValues& p, int startIdx, int endIdx, int* outBegIdx, int* outNBElement) {
         // High comes before low, the order of parameters in TA_MEDPRICE. The sum there is the
         // same either way, so this row couldn't show a mix-up in its results.
         return TA_MEDPRICE(startIdx, endIdx, p.in[0].price.high, p.in[0].price.low, outBegIdx, outNBElement,
                            p.out[0].real);
     }},
    {{"MFI", "Momentum Indicators", "Money Flow Index", "Mfi", TA_FUNC_FLG_VOLUME, 1, 1, 1, &kHandles[109]},
     kIn_MFI,
     kOpt_MFI,
     kOut_MFI,
     [](const ParamValues& p) { return TA_MFI_Lookback(p.opt[0].integer); },
     [](const ParamValues& p, int startIdx, int endIdx, int* outBegIdx, int* outNBElement) {
         // Volume is passed after the three prices and before the period, as in the ADOSC row.
         return TA_MFI(startIdx, endIdx, p.in[0].price.high, p.in[0].price.low, p.in[0].price.close,
                       p.in[0].price.volume, p.opt[0].integer, outBegIdx, outNBElement, p.out[0].real);
     }},
    {{"MIDPOINT", "Overlap Studies", "MidPoint over period", "MidPoint", TA_FUNC_FLG_OVERLAP, 1, 1, 1,
      &kHandles[110]},
     kIn_MIDPOINT,
     kOpt_MIDPOINT,
     kOut_MIDPOINT,
     [](const ParamValues& p) { return TA_MIDPOINT_Lookback(p.opt[0].integer); },
     [](const ParamValues& p, int startIdx, int endIdx, int* outBegIdx, int* outNBElement) {
         // The plain series makes this usable on data that has no highs and lows, which is the
         // practical difference from MIDPRICE in the next row.
         return TA_MIDPOINT(startIdx, endIdx, p.in[0].real, p.opt[0].integer, outBegIdx, outNBElement,
                            p.out[0].real);
     }},
    {{"MIDPRICE", "Overlap Studies", "Midpoint Price over period", "MidPrice", TA_FUNC_FLG_OVERLAP, 1, 1, 1,
      &kHandles[111]},
     kIn_MIDPRICE,
     kOpt_MIDPRICE,
     kOut_MIDPRICE,
     [](const ParamValues& p) { return TA_MIDPRICE_Lookback(p.opt[0].integer); },
     [](const ParamValues& p, int startIdx, int endIdx, int* outBegIdx, int* outNBElement) {
         // The highest value is looked for in the first array and the lowest in the second, so the
         // order of high and low matters here, unlike in MEDPRICE.
         return TA_MIDPRICE(startIdx, endIdx, p.in[0].price.high, p.in[0].price.low, p.opt[0].integer,
                            outBegIdx, outNBElement, p.out[0].real);
     }},
    {{"MIN", "Math Operators", "Lowest value over a specified period", "Min", 0, 1, 1, 1, &kHandles[112]},
     kIn_MIN,
     kOpt_MIN,
     kOut_MIN,
     [](const ParamValues& p) { return TA_MIN_Lookback(p.opt[0].integer); },
     [](const ParamValues& p, int startIdx, int endIdx, int* outBegIdx, int* outNBElement) {
         // The shape is the same as for MAX, so rows for the two can be checked against each other
         // line by line.
         return TA_MIN(startIdx, endIdx, p.in[0].real, p.opt[0].integer, outBegIdx, outNBElement,
                       p.out[0].real);
     }},
    {{"MININDEX", "Math Operators", "Index of lowest value over a specified period", "MinIndex", 0, 1, 1, 1,
      &kHandles[113]},
     kIn_MININDEX,
     kOpt_MININDEX,
     kOut_MININDEX,
     [](const ParamValues& p) { return TA_MININDEX_Lookback(p.opt[0].integer); },
     [](const ParamValues& p, int startIdx, int endIdx, int* outBegIdx, int* outNBElement) {
         // Besides the function name, the member .integer is what sets this call apart from the
         // one for MIN.
         return TA_MININDEX(startIdx, endIdx, p.in[0].real, p.opt[0].integer, outBegIdx, outNBElement,
                            p.out[0].integer);
     }},
    {{"MINMAX", "Math Operators", "Lowest and highest values over a specified period", "MinMax", 0, 1, 1, 2,
      &kHandles[114]},
     kIn_MINMAX,
     kOpt_MINMAX,
     kOut_MINMAX,
     [](const ParamValues& p) { return TA_MINMAX_Lookback(p.opt[0].integer); },
     [](const ParamValues& p, int startIdx, int endIdx, int* outBegIdx, int* outNBElement) {
         // Lowest before highest is the order of the name, of kOut_MINMAX and of the two arguments
         // here.
         return TA_MINMAX(startIdx, endIdx, p.in[0].real, p.opt[0].integer, outBegIdx, outNBElement,
                          p.out[0].real, p.out[1].real);
     }},
    {{"MINMAXINDEX", "Math Operators", "Indexes of lowest and highest values over a specified period",
      "MinMaxIndex", 0, 1, 1, 2, &kHandles[115]},
     kIn_MINMAXINDEX,
     kOpt_MINMAXINDEX,
     kOut_MINMAXINDEX,
     [](const ParamValues& p) { return TA_MINMAXINDEX_Lookback(p.opt[0].integer); },
     [](const ParamValues& p, int startIdx, int endIdx, int* outBegIdx, int* outNBElement) {
         // Both outputs are integer arrays, and a caller needs two separate ones, since the
         // function fills them side by side for the same bars.
         return TA_MINMAXINDEX(startIdx, endIdx, p.in[0].real, p.opt[0].integer, outBegIdx, outNBElement,
                               p.out[0].integer, p.out[1].integer);
     }},
    {{"MINUS_DI", "Momentum Indicators", "Minus Directional Indicator", "MinusDI", TA_FUNC_FLG_UNST_PER, 1, 1,
      1, &kHandles[116]},
     kIn_MINUS_DI,
     kOpt_MINUS_DI,
     kOut_MINUS_DI,
     [](const ParamValues& p) { return TA_MINUS_DI_Lookback(p.opt[0].integer); },
     [](const ParamValues& p, int startIdx, int endIdx, int* outBegIdx, int* outNBElement) {
         // The close is passed as the third array, and the row below shows the same call without
         // it, which is the visible difference between the indicator and the movement.
         return TA_MINUS_DI(startIdx, endIdx, p.in[0].price.high, p.in[0].price.low, p.in[0].price.close,
                            p.opt[0].integer, outBegIdx, outNBElement, p.out[0].real);
     }},
    {{"MINUS_DM", "Momentum Indicators", "Minus Directional Movement", "MinusDM", TA_FUNC_FLG_UNST_PER, 1, 1,
      1, &kHandles[117]},
     kIn_MINUS_DM,
     kOpt_MINUS_DM,
     kOut_MINUS_DM,
     [](const ParamValues& p) { return TA_MINUS_DM_Lookback(p.opt[0].integer); },
     [](const ParamValues& p, int startIdx, int endIdx, int* outBegIdx, int* outNBElement) {
         // Two price arrays and a period are also the inputs of AROONOSC and MIDPRICE, so the
         // compiler would take any of these functions in this place.
         return TA_MINUS_DM(startIdx, endIdx, p.in[0].price.high, p.in[0].price.low, p.opt[0].integer,
                            outBegIdx, outNBElement, p.out[0].real);
     }},
    {{"MOM", "Momentum Indicators", "Momentum", "Mom", 0, 1, 1, 1, &kHandles[118]},
     kIn_MOM,
     kOpt_MOM,
     kOut_MOM,
     [](const ParamValues& p) { return TA_MOM_Lookback(p.opt[0].integer); },
     [](const ParamValues& p, int startIdx, int endIdx, int* outBegIdx, int* outNBElement) {
         // The result is a difference in the units of the input and lies around zero, so no
         // overlap flag is set.
         return TA_MOM(startIdx, endIdx, p.in[0].real, p.opt[0].integer, outBegIdx, outNBElement,
                       p.out[0].real);
     }},
    {{"MULT", "Math Operators", "Vector Arithmetic Mult", "Mult", 0, 2, 0, 1, &kHandles[119]},
     kIn_MULT,
     nullptr,
     kOut_MULT,
     [](const ParamValues&) { return TA_MULT_Lookback(); },
     [](const ParamValues& p, int startIdx, int endIdx, int* outBegIdx, int* outNBElement) {
         // For multiplication the two inputs may be exchanged without changing the result, as for
         // ADD.
         return TA_MULT(startIdx, endIdx, p.in[0].real, p.in[1].real, outBegIdx, outNBElement, p.out[0].real);
     }},
    {{"NATR", "Volatility Indicators", "Normalized Average True Range", "Natr", TA_FUNC_FLG_UNST_PER, 1, 1, 1,
      &kHandles[120]},
     kIn_NATR,
     kOpt_NATR,
     kOut_NATR,
     [](const ParamValues& p) { return TA_NATR_Lookback(p.opt[0].integer); },
     [](const ParamValues& p, int startIdx, int endIdx, int* outBegIdx, int* outNBElement) {
         // The smoothing is that of ATR, so the row has the same flag for an unstable period;
         // dividing by the close doesn't change how long the start is felt.
         return TA_NATR(startIdx, endIdx, p.in[0].price.high, p.in[0].price.low, p.in[0].price.close,
                        p.opt[0].integer, outBegIdx, outNBElement, p.out[0].real);
     }},
    {{"NVI", "Volume Indicators", "Negative Volume Index", "Nvi", TA_FUNC_FLG_VOLUME, 1, 0, 1,
      &kHandles[121]},
     kIn_NVI,
     nullptr,
     kOut_NVI,
     [](const ParamValues&) { return TA_NVI_Lookback(); },
     [](const ParamValues& p, int startIdx, int endIdx, int* outBegIdx, int* outNBElement) {
         // The index is a running figure that goes on from the bar before, so its level depends on
         // where the range begins, and its shape means more than a single value.
         return TA_NVI(startIdx, endIdx, p.in[0].price.close, p.in[0].price.volume, outBegIdx, outNBElement,
                       p.out[0].real);
     }},
    {{"OBV", "Volume Indicators", "On Balance Volume", "Obv", TA_FUNC_FLG_VOLUME, 1, 0, 1, &kHandles[122]},
     kIn_OBV,
     nullptr,
     kOut_OBV,
     [](const ParamValues&) { return TA_OBV_Lookback(); },
     [](const ParamValues& p, int startIdx, int endIdx, int* outBegIdx, int* outNBElement) {
         // The close comes before the volume. Both are arrays of doubles, and an exchange would
         // add up prices by the direction of the volume without any error.
         return TA_OBV(startIdx, endIdx, p.in[0].price.close, p.in[0].price.volume, outBegIdx, outNBElement,
                       p.out[0].real);
     }},
    {{"PLUS_DI", "Momentum Indicators", "Plus Directional Indicator", "PlusDI", TA_FUNC_FLG_UNST_PER, 1, 1, 1,
      &kHandles[123]},
     kIn_PLUS_DI,
     kOpt_PLUS_DI,
     kOut_PLUS_DI,
     [](const ParamValues& p) { return TA_PLUS_DI_Lookback(p.opt[0].integer); },
     [](const ParamValues& p, int startIdx, int endIdx, int* outBegIdx, int* outNBElement) {
         // The arguments match those of MINUS_DI, and the two are usually called one after the
         // other with the same bound inputs and separate output arrays.
         return TA_PLUS_DI(startIdx, endIdx, p.in[0].price.high, p.in[0].price.low, p.in[0].price.close,
                           p.opt[0].integer, outBegIdx, outNBElement, p.out[0].real);
     }},
    {{"PLUS_DM", "Momentum Indicators", "Plus Directional Movement", "PlusDM", TA_FUNC_FLG_UNST_PER, 1, 1, 1,
      &kHandles[124]},
     kIn_PLUS_DM,
     kOpt_PLUS_DM,
     kOut_PLUS_DM,
     [](const ParamValues& p) { return TA_PLUS_DM_Lookback(p.opt[0].integer); },
     [](const ParamValues& p, int startIdx, int endIdx, int* outBegIdx, int* outNBElement) {
         return TA_PLUS_DM(startIdx, endIdx, p.in[0].price.high, p.in[0].price.low, p.opt[0].integer,
                           outBegIdx, outNBElement, p.out[0].real);
     }},
    {{"PPO", "Momentum Indicators", "Percentage Price Oscillator", "Ppo", 0, 1, 3, 1, &kHandles[125]},
     kIn_PPO,
     kOpt_PPO,
     kOut_PPO,
     [](const ParamValues& p) {
         // The MA type takes part in the lookback because different averages need a different
         // number of bars for the same slow period.
         return TA_PPO_Lookback(p.opt[0].integer, p.opt[1].integer, static_cast<TA_MAType>(p.opt[2].integer));
     },
     [](const ParamValues& p, int startIdx, int endIdx, int* outBegIdx, int* outNBElement) {
         // The options go in as fast, slow and type, just as for APO. The result is a percentage,
         // so it doesn't depend on the price level.
         return TA_PPO(startIdx, endIdx, p.in[0].real, p.opt[0].integer, p.opt[1].integer,
                       static_cast<TA_MAType>(p.opt[2].integer), outBegIdx, outNBElement, p.out[0].real);
     }},
    {{"PVI", "Volume Indicators", "Positive Volume Index", "Pvi", TA_FUNC_FLG_VOLUME, 1, 0, 1,
      &kHandles[126]},
     kIn_PVI,
     nullptr,
     kOut_PVI,
     [](const ParamValues&) { return TA_PVI_Lookback(); },
     [](const ParamValues& p, int startIdx, int endIdx, int* outBegIdx, int* outNBElement) {
         // The arrays and their order are those of NVI; the two functions differ in the bars on
         // which they let the index move.
         return TA_PVI(startIdx, endIdx, p.in[0].price.close, p.in[0].price.volume, outBegIdx, outNBElement,
                       p.out[0].real);
     }},
    {{"PVT", "Volume Indicators", "Price Volume Trend", "Pvt", TA_FUNC_FLG_VOLUME, 1, 0, 1, &kHandles[127]},
     kIn_PVT,
     nullptr,
     kOut_PVT,
     [](const ParamValues&) { return TA_PVT_Lookback(); },
     [](const ParamValues& p, int startIdx, int endIdx, int* outBegIdx, int* outNBElement) {
         // The shape is shared with OBV, NVI and PVI: two series, no options and one output.
         return TA_PVT(startIdx, endIdx, p.in[0].price.close, p.in[0].price.volume, outBegIdx, outNBElement,
                       p.out[0].real);
     }},
    {{"ROC", "Momentum Indicators", "Rate of change : ((price/prevPrice)-1)*100", "Roc", 0, 1, 1, 1,
      &kHandles[128]},
     kIn_ROC,
     kOpt_ROC,
     kOut_ROC,
     [](const ParamValues& p) { return TA_ROC_Lookback(p.opt[0].integer); },
     [](const ParamValues& p, int startIdx, int endIdx, int* outBegIdx, int* outNBElement) {
         // The formula in the hint divides by the earlier price, so an earlier value of 0 has no
         // defined rate; what the function gives for such a bar is decided there and not in this
         // table.
         return TA_ROC(startIdx, endIdx, p.in[0].real, p.opt[0].integer, outBegIdx, outNBElement,
                       p.out[0].real);
     }},
    {{"ROCP", "Momentum Indicators", "Rate of change Percentage: (price-prevPrice)/prevPrice", "RocP", 0, 1,
      1, 1, &kHandles[129]},
     kIn_ROCP,
     kOpt_ROCP,
     kOut_ROCP,
     [](const ParamValues& p) { return TA_ROCP_Lookback(p.opt[0].integer); },
     [](const ParamValues& p, int startIdx, int endIdx, int* outBegIdx, int* outNBElement) {
         // The P at the end of the name stands for the fraction form given in the hint, without
         // the factor of 100 that ROC has.
         return TA_ROCP(startIdx, endIdx, p.in[0].real, p.opt[0].integer, outBegIdx, outNBElement,
                        p.out[0].real);
     }},
    {{"ROCR", "Momentum Indicators", "Rate of change ratio: (price/prevPrice)", "RocR", 0, 1, 1, 1,
      &kHandles[130]},
     kIn_ROCR,
     kOpt_ROCR,
     kOut_ROCR,
     [](const ParamValues& p) { return TA_ROCR_Lookback(p.opt[0].integer); },
     [](const ParamValues& p, int startIdx, int endIdx, int* outBegIdx, int* outNBElement) {
         // ROCP comes before ROCR because P sorts before R, so the order in the table isn't an
         // order by scale.
         return TA_ROCR(startIdx, endIdx, p.in[0].real, p.opt[0].integer, outBegIdx, outNBElement,
                        p.out[0].real);
     }},
    {{"ROCR100", "Momentum Indicators", "Rate of change ratio 100 scale: (price/prevPrice)*100", "RocR100", 0,
      1, 1, 1, &kHandles[131]},
     kIn_ROCR100,
     kOpt_ROCR100,
     kOut_ROCR100,
     [](const ParamValues& p) { return TA_ROCR100_Lookback(p.opt[0].integer); },
     [](const ParamValues& p, int startIdx, int endIdx, int* outBegIdx, int* outNBElement) {
         // ROCR is a prefix of this name and so has to stand directly before it.
         return TA_ROCR100(startIdx, endIdx, p.in[0].real, p.opt[0].integer, outBegIdx, outNBElement,
                           p.out[0].real);
     }},
    {{"RSI", "Momentum Indicators", "Relative Strength Index", "Rsi", TA_FUNC_FLG_UNST_PER, 1, 1, 1,
      &kHandles[132]},
     kIn_RSI,
     kOpt_RSI,
     kOut_RSI,
     [](const ParamValues& p) { return TA_RSI_Lookback(p.opt[0].integer); },
     [](const ParamValues& p, int startIdx, int endIdx, int* outBegIdx, int* outNBElement) {
         // The unstable period flag belongs here because the average rises and falls are smoothed
         // from their own last values, and the first ones depend on the starting bar.
         return TA_RSI(startIdx, endIdx, p.in[0].real, p.opt[0].integer, outBegIdx, outNBElement,
                       p.out[0].real);
     }},
    {{"SAR", "Overlap Studies", "Parabolic SAR", "Sar", TA_FUNC_FLG_OVERLAP, 1, 2, 1, &kHandles[133]},
     kIn_SAR,
     kOpt_SAR,
     kOut_SAR,
     [](const ParamValues& p) { return TA_SAR_Lookback(p.opt[0].real, p.opt[1].real); },
     [](const ParamValues& p, int startIdx, int endIdx, int* outBegIdx, int* outNBElement) {
         // Both options are reals: the acceleration is slot 0 and its cap slot 1. The stop is a
         // price level, which is why the row has the overlap flag.
         return TA_SAR(startIdx, endIdx, p.in[0].price.high, p.in[0].price.low, p.opt[0].real, p.opt[1].real,
                       outBegIdx, outNBElement, p.out[0].real);
     }},
    {{"SAREXT", "Overlap Studies", "Parabolic SAR - Extended", "SarExt", TA_FUNC_FLG_OVERLAP, 1, 8, 1,
      &kHandles[134]},
     kIn_SAREXT,
     kOpt_SAREXT,
     kOut_SAREXT,
     [](const ParamValues& p) {
         // All eight options are handed over in the order of kOpt_SAREXT. They are doubles without
         // exception, so a missing one would be a compile error but two exchanged ones wouldn't.
         return TA_SAREXT_Lookback(p.opt[0].real, p.opt[1].real, p.opt[2].real, p.opt[3].real, p.opt[4].real,
                                   p.opt[5].real, p.opt[6].real, p.opt[7].real);
     },
     [](const ParamValues& p, int startIdx, int endIdx, int* outBegIdx, int* outNBElement) {
         // Slots 2 to 4 are the long side and 5 to 7 the short side. The same order is used in the
         // lookback, and an option added in the middle would move every later slot in both places.
         return TA_SAREXT(startIdx, endIdx, p.in[0].price.high, p.in[0].price.low, p.opt[0].real,
                          p.opt[1].real, p.opt[2].real, p.opt[3].real, p.opt[4].real, p.opt[5].real,
                          p.opt[6].real, p.opt[7].real, outBegIdx, outNBElement, p.out[0].real);
     }},
    {{"SIN", "Math Transform", "Vector Trigonometric Sin", "Sin", 0, 1, 0, 1, &kHandles[135]},
     kIn_SIN,
     nullptr,
     kOut_SIN,
     [](const ParamValues&) { return TA_SIN_Lookback(); },
     [](const ParamValues& p, int startIdx, int endIdx, int* outBegIdx, int* outNBElement) {
         return TA_SIN(startIdx, endIdx, p.in[0].real, outBegIdx, outNBElement, p.out[0].real);
     }},
    {{"SINH", "Math Transform", "Vector Trigonometric Sinh", "Sinh", 0, 1, 0, 1, &kHandles[136]},
     kIn_SINH,
     nullptr,
     kOut_SINH,
     [](const ParamValues&) { return TA_SINH_Lookback(); },
     [](const ParamValues& p, int startIdx, int endIdx, int* outBegIdx, int* outNBElement) {
         return TA_SINH(startIdx, endIdx, p.in[0].real, outBegIdx, outNBElement, p.out[0].real);
     }},
    {{"SMA", "Overlap Studies", "Simple Moving Average", "Sma", TA_FUNC_FLG_OVERLAP, 1, 1, 1, &kHandles[137]},
     kIn_SMA,
     kOpt_SMA,
     kOut_SMA,
     [](const ParamValues& p) { return TA_SMA_Lookback(p.opt[0].integer); },
     [](const ParamValues& p, int startIdx, int endIdx, int* outBegIdx, int* outNBElement) {
         // Each result depends on its own window alone, so a calculation started later gives the
         // same values for the bars both cover, and no unstable period flag is needed.
         return TA_SMA(startIdx, endIdx, p.in[0].real, p.opt[0].integer, outBegIdx, outNBElement,
                       p.out[0].real);
     }},
    {{"SQRT", "Math Transform", "Vector Square Root", "Sqrt", 0, 1, 0, 1, &kHandles[138]},
     kIn_SQRT,
     nullptr,
     kOut_SQRT,
     [](const ParamValues&) { return TA_SQRT_Lookback(); },
     [](const ParamValues& p, int startIdx, int endIdx, int* outBegIdx, int* outNBElement) {
         return TA_SQRT(startIdx, endIdx, p.in[0].real, outBegIdx, outNBElement, p.out[0].real);
     }},
    {{"STDDEV", "Statistic Functions", "Standard Deviation", "StdDev", 0, 1, 2, 1, &kHandles[139]},
     kIn_STDDEV,
     kOpt_STDDEV,
     kOut_STDDEV,
     [](const ParamValues& p) { return TA_STDDEV_Lookback(p.opt[0].integer, p.opt[1].real); },
     [](const ParamValues& p, int startIdx, int endIdx, int* outBegIdx, int* outNBElement) {
         // The period is read as an integer and the multiplier as a real, following the two types
         // in kOpt_STDDEV.
         return TA_STDDEV(startIdx, endIdx, p.in[0].real, p.opt[0].integer, p.opt[1].real, outBegIdx,
                          outNBElement, p.out[0].real);
     }},
    {{"STOCH", "Momentum Indicators", "Stochastic", "Stoch", 0, 1, 5, 2, &kHandles[140]},
     kIn_STOCH,
     kOpt_STOCH,
     kOut_STOCH,
     [](const ParamValues& p) {
         // Every smoothing step adds to the bars needed, so the lookback takes the Fast-K window
         // as well as period and type of both slow lines.
         return TA_STOCH_Lookback(p.opt[0].integer, p.opt[1].integer,
                                  static_cast<TA_MAType>(p.opt[2].integer), p.opt[3].integer,
                                  static_cast<TA_MAType>(p.opt[4].integer));
     },
     [](const ParamValues& p, int startIdx, int endIdx, int* outBegIdx, int* outNBElement) {
         // Slots 2 and 4 are MA types and need the cast; slots 0, 1 and 3 are periods. The outputs
         // are Slow-K and then Slow-D.
         return TA_STOCH(startIdx, endIdx, p.in[0].price.high, p.in[0].price.low, p.in[0].price.close,
                         p.opt[0].integer, p.opt[1].integer, static_cast<TA_MAType>(p.opt[2].integer),
                         p.opt[3].integer, static_cast<TA_MAType>(p.opt[4].integer), outBegIdx, outNBElement,
                         p.out[0].real, p.out[1].real);
     }},
    {{"STOCHF", "Momentum Indicators", "Stochastic Fast", "StochF", 0, 1, 3, 2, &kHandles[141]},
     kIn_STOCHF,
     kOpt_STOCHF,
     kOut_STOCHF,
     [](const ParamValues& p) {
         // There is a single type here, in slot 2. In STOCH the same slot also holds a type, but
         // it belongs to the Slow-K line.
         return TA_STOCHF_Lookback(p.opt[0].integer, p.opt[1].integer,
                                   static_cast<TA_MAType>(p.opt[2].integer));
     },
     [](const ParamValues& p, int startIdx, int endIdx, int* outBegIdx, int* outNBElement) {
         // The raw line is returned next to its average, so both arrays have to be supplied even
         // if a caller wants one of them.
         return TA_STOCHF(startIdx, endIdx, p.in[0].price.high, p.in[0].price.low, p.in[0].price.close,
                          p.opt[0].integer, p.opt[1].integer, static_cast<TA_MAType>(p.opt[2].integer),
                          outBegIdx, outNBElement, p.out[0].real, p.out[1].real);
     }},
    {{"STOCHRSI", "Momentum Indicators", "Stochastic Relative Strength Index", "StochRsi",
      TA_FUNC_FLG_UNST_PER, 1, 4, 2, &kHandles[142]},
     kIn_STOCHRSI,
     kOpt_STOCHRSI,
     kOut_STOCHRSI,
     [](const ParamValues& p) {
         // The lookback has to cover two stages, first the RSI and then the stochastic window with
         // its smoothing, so all four options take part.
         return TA_STOCHRSI_Lookback(p.opt[0].integer, p.opt[1].integer, p.opt[2].integer,
                                     static_cast<TA_MAType>(p.opt[3].integer));
     },
     [](const ParamValues& p, int startIdx, int endIdx, int* outBegIdx, int* outNBElement) {
         // The flag for an unstable period comes with the RSI stage. The input is one plain
         // series, where the other stochastic rows pass three price arrays.
         return TA_STOCHRSI(startIdx, endIdx, p.in[0].real, p.opt[0].integer, p.opt[1].integer,
                            p.opt[2].integer, static_cast<TA_MAType>(p.opt[3].integer), outBegIdx,
                            outNBElement, p.out[0].real, p.out[1].real);
     }},
    {{"SUB", "Math Operators", "Vector Arithmetic Substraction", "Sub", 0, 2, 0, 1, &kHandles[143]},
     kIn_SUB,
     nullptr,
     kOut_SUB,
     [](const ParamValues&) { return TA_SUB_Lookback(); },
     [](const ParamValues& p, int startIdx, int endIdx, int* outBegIdx, int* outNBElement) {
         // The first input is the one reduced, following the names inReal0 and inReal1 that a user
         // sees.
         return TA_SUB(startIdx, endIdx, p.in[0].real, p.in[1].real, outBegIdx, outNBElement, p.out[0].real);
     }},
    {{"SUM", "Math Operators", "Summation", "Sum", 0, 1, 1, 1, &kHandles[144]},
     kIn_SUM,
     kOpt_SUM,
     kOut_SUM,
     [](const ParamValues& p) { return TA_SUM_Lookback(p.opt[0].integer); },
     [](const ParamValues& p, int startIdx, int endIdx, int* outBegIdx, int* outNBElement) {
         // In the order of the table SUB comes first, since B sorts before M.
         return TA_SUM(startIdx, endIdx, p.in[0].real, p.opt[0].integer, outBegIdx, outNBElement,
                       p.out[0].real);
     }},
    {{"T3", "Overlap Studies", "Triple Exponential Moving Average (T3)", "T3",
      TA_FUNC_FLG_OVERLAP | TA_FUNC_FLG_UNST_PER, 1, 2, 1, &kHandles[145]},
     kIn_T3,
     kOpt_T3,
     kOut_T3,
     [](const ParamValues& p) { return TA_T3_Lookback(p.opt[0].integer, p.opt[1].real); },
     [](const ParamValues& p, int startIdx, int endIdx, int* outBegIdx, int* outNBElement) {
         // The factor is passed as a real from slot 1. Both lambdas read it, so the lookback has
         // the same options as the call.
         return TA_T3(startIdx, endIdx, p.in[0].real, p.opt[0].integer, p.opt[1].real, outBegIdx,
                      outNBElement, p.out[0].real);
     }},
    {{"TAN", "Math Transform", "Vector Trigonometric Tan", "Tan", 0, 1, 0, 1, &kHandles[146]},
     kIn_TAN,
     nullptr,
     kOut_TAN,
     [](const ParamValues&) { return TA_TAN_Lookback(); },
     [](const ParamValues& p, int startIdx, int endIdx, int* outBegIdx, int* outNBElement) {
         return TA_TAN(startIdx, endIdx, p.in[0].real, outBegIdx, outNBElement, p.out[0].real);
     }},
    {{"TANH", "Math Transform", "Vector Trigonometric Tanh", "Tanh", 0, 1, 0, 1, &kHandles[147]},
     kIn_TANH,
     nullptr,
     kOut_TANH,
     [](const ParamValues&) { return TA_TANH_Lookback(); },
     [](const ParamValues& p, int startIdx, int endIdx, int* outBegIdx, int* outNBElement) {
         return TA_TANH(startIdx, endIdx, p.in[0].real, outBegIdx, outNBElement, p.out[0].real);
     }},
    {{"TEMA", "Overlap Studies", "Triple Exponential Moving Average", "Tema",
      TA_FUNC_FLG_OVERLAP | TA_FUNC_FLG_UNST_PER, 1, 1, 1, &kHandles[148]},
     kIn_TEMA,
     kOpt_TEMA,
     kOut_TEMA,
     [](const ParamValues& p) { return TA_TEMA_Lookback(p.opt[0].integer); },
     [](const ParamValues& p, int startIdx, int endIdx, int* outBegIdx, int* outNBElement) {
         // DEMA, EMA and TEMA share flags, counts and arguments, so the function named in the two
         // lambdas is what makes the difference.
         return TA_TEMA(startIdx, endIdx, p.in[0].real, p.opt[0].integer, outBegIdx, outNBElement,
                        p.out[0].real);
     }},
    {{"TRANGE", "Volatility Indicators", "True Range", "TrueRange", 0, 1, 0, 1, &kHandles[149]},
     kIn_TRANGE,
     nullptr,
     kOut_TRANGE,
     [](const ParamValues&) { return TA_TRANGE_Lookback(); },
     [](const ParamValues& p, int startIdx, int endIdx, int* outBegIdx, int* outNBElement) {
         // No period is passed between the close and the output positions, which is where ATR and
         // NATR have theirs.
         return TA_TRANGE(startIdx, endIdx, p.in[0].price.high, p.in[0].price.low, p.in[0].price.close,
                          outBegIdx, outNBElement, p.out[0].real);
     }},
    {{"TRIMA", "Overlap Studies", "Triangular Moving Average", "Trima", TA_FUNC_FLG_OVERLAP, 1, 1, 1,
      &kHandles[150]},
     kIn_TRIMA,
     kOpt_TRIMA,
     kOut_TRIMA,
     [](const ParamValues& p) { return TA_TRIMA_Lookback(p.opt[0].integer); },
     [](const ParamValues& p, int startIdx, int endIdx, int* outBegIdx, int* outNBElement) {
         // This average depends on its window alone, as SMA does, and the flags show it: overlap,
         // but no unstable period.
         return TA_TRIMA(startIdx, endIdx, p.in[0].real, p.opt[0].integer, outBegIdx, outNBElement,
                         p.out[0].real);
     }},
    {{"TRIX", "Momentum Indicators", "1-day Rate-Of-Change (ROC) of a Triple Smooth EMA", "Trix",
      TA_FUNC_FLG_UNST_PER, 1, 1, 1, &kHandles[151]},
     kIn_TRIX,
     kOpt_TRIX,
     kOut_TRIX,
     [](const ParamValues& p) { return TA_TRIX_Lookback(p.opt[0].integer); },
     [](const ParamValues& p, int startIdx, int endIdx, int* outBegIdx, int* outNBElement) {
         // The row has no overlap flag although its steps are averages, because the last step
         // turns them into a rate of change around zero.
         return TA_TRIX(startIdx, endIdx, p.in[0].real, p.opt[0].integer, outBegIdx, outNBElement,
                        p.out[0].real);
     }},
    {{"TSF", "Statistic Functions", "Time Series Forecast", "Tsf", 0, 1, 1, 1, &kHandles[152]},
     kIn_TSF,
     kOpt_TSF,
     kOut_TSF,
     [](const ParamValues& p) { return TA_TSF_Lookback(p.opt[0].integer); },
     [](const ParamValues& p, int startIdx, int endIdx, int* outBegIdx, int* outNBElement) {
         // The forecast for the next bar is written at the position of the last bar of the window,
         // so a chart that wants it above the bar it predicts has to shift the line by one.
         return TA_TSF(startIdx, endIdx, p.in[0].real, p.opt[0].integer, outBegIdx, outNBElement,
                       p.out[0].real);
     }},
    {{"TYPPRICE", "Price Transform", "Typical Price", "TypPrice", TA_FUNC_FLG_OVERLAP, 1, 0, 1,
      &kHandles[153]},
     kIn_TYPPRICE,
     nullptr,
     kOut_TYPPRICE,
     [](const ParamValues&) { return TA_TYPPRICE_Lookback(); },
     [](const ParamValues& p, int startIdx, int endIdx, int* outBegIdx, int* outNBElement) {
         // High, low and close are passed in the order of the parameters of TA_TYPPRICE. The
         // function adds them with equal weight, while TA_WCLPRICE with the same parameters
         // doesn't.
         return TA_TYPPRICE(startIdx, endIdx, p.in[0].price.high, p.in[0].price.low, p.in[0].price.close,
                            outBegIdx, outNBElement, p.out[0].real);
     }},
    {{"ULTOSC", "Momentum Indicators", "Ultimate Oscillator", "UltOsc", 0, 1, 3, 1, &kHandles[154]},
     kIn_ULTOSC,
     kOpt_ULTOSC,
     kOut_ULTOSC,
     [](const ParamValues& p) {
         // All three periods go in, since the longest decides how many bars are needed, and a
         // caller may have put it in any of the slots.
         return TA_ULTOSC_Lookback(p.opt[0].integer, p.opt[1].integer, p.opt[2].integer);
     },
     [](const ParamValues& p, int startIdx, int endIdx, int* outBegIdx, int* outNBElement) {
         // The result blends three windows over the same three price arrays, so the prices are
         // passed once and the periods three times.
         return TA_ULTOSC(startIdx, endIdx, p.in[0].price.high, p.in[0].price.low, p.in[0].price.close,
                          p.opt[0].integer, p.opt[1].integer, p.opt[2].integer, outBegIdx, outNBElement,
                          p.out[0].real);
     }},
    {{"VAR", "Statistic Functions", "Variance", "Variance", 0, 1, 2, 1, &kHandles[155]},
     kIn_VAR,
     kOpt_VAR,
     kOut_VAR,
     [](const ParamValues& p) { return TA_VAR_Lookback(p.opt[0].integer, p.opt[1].real); },
     [](const ParamValues& p, int startIdx, int endIdx, int* outBegIdx, int* outNBElement) {
         // The shape is that of STDDEV: an integer period followed by a real. The mixed-case name
         // is spelled out as Variance, so it can't be derived from the short name in the first
         // column.
         return TA_VAR(startIdx, endIdx, p.in[0].real, p.opt[0].integer, p.opt[1].real, outBegIdx,
                       outNBElement, p.out[0].real);
     }},
    {{"WCLPRICE", "Price Transform", "Weighted Close Price", "WclPrice", TA_FUNC_FLG_OVERLAP, 1, 0, 1,
      &kHandles[156]},
     kIn_WCLPRICE,
     nullptr,
     kOut_WCLPRICE,
     [](const ParamValues&) { return TA_WCLPRICE_Lookback(); },
     [](const ParamValues& p, int startIdx, int endIdx, int* outBegIdx, int* outNBElement) {
         // The close has to be the third array, because TA_WCLPRICE doubles that one: high 14, low
         // 8 and close 12 give 11.5, but with low and close exchanged they would give 10.5.
         return TA_WCLPRICE(startIdx, endIdx, p.in[0].price.high, p.in[0].price.low, p.in[0].price.close,
                            outBegIdx, outNBElement, p.out[0].real);
     }},
    {{"WILLR", "Momentum Indicators", "Williams' %R", "WillR", 0, 1, 1, 1, &kHandles[157]},
     kIn_WILLR,
     kOpt_WILLR,
     kOut_WILLR,
     [](const ParamValues& p) { return TA_WILLR_Lookback(p.opt[0].integer); },
     [](const ParamValues& p, int startIdx, int endIdx, int* outBegIdx, int* outNBElement) {
         // The group and inputs are those of the stochastic functions, and the raw value is the
         // same measure moved down by 100.
         return TA_WILLR(startIdx, endIdx, p.in[0].price.high, p.in[0].price.low, p.in[0].price.close,
                         p.opt[0].integer, outBegIdx, outNBElement, p.out[0].real);
     }},
    {{"WLMA", "Overlap Studies", "Wilders Moving Average", "Wlma", TA_FUNC_FLG_OVERLAP | TA_FUNC_FLG_UNST_PER,
      1, 1, 1, &kHandles[158]},
     kIn_WLMA,
     kOpt_WLMA,
     kOut_WLMA,
     [](const ParamValues& p) { return TA_WLMA_Lookback(p.opt[0].integer); },
     [](const ParamValues& p, int startIdx, int endIdx, int* outBegIdx, int* outNBElement) {
         // The unstable period flag is set as for EMA, since this average also goes on from its
         // own last value and, with its smaller weight, forgets the start more slowly.
         return TA_WLMA(startIdx, endIdx, p.in[0].real, p.opt[0].integer, outBegIdx, outNBElement,
                        p.out[0].real);
     }},
    {{"WMA", "Overlap Studies", "Weighted Moving Average", "Wma", TA_FUNC_FLG_OVERLAP, 1, 1, 1,
      &kHandles[159]},
     kIn_WMA,
     kOpt_WMA,
     kOut_WMA,
     [](const ParamValues& p) { return TA_WMA_Lookback(p.opt[0].integer); },
     [](const ParamValues& p, int startIdx, int endIdx, int* outBegIdx, int* outNBElement) {
         // This is the last row, with index 159, one less than kFuncCount. A name that sorts after
         // WMA would be added below it and needs one more handle as well.
         return TA_WMA(startIdx, endIdx, p.in[0].real, p.opt[0].integer, outBegIdx, outNBElement,
                       p.out[0].real);
     }},
};

// This is strcmp order written out by hand, because the standard strcmp can't be relied on in a
// constant expression. The result is true only if the first name comes strictly before the second,
// so two equal names give false in either order.
constexpr bool nameBefore(const char* a, const char* b) {
    // The loop ends at the first difference or at the end of the first name. If the second name
    // ends sooner, its closing zero already differs from the letter opposite, so neither name is
    // read past its end.
    while (*a != '\0' && *a == *b) {
        ++a;
        ++b;
    }
    // For ACCBANDS and ACOS the loop stops at the third letter, and C is lower than O. For MA and
    // MACD it stops where the first name has ended, and the closing zero is lower than C, so a
    // prefix comes first. The casts are there because plain char may be signed, while strcmp
    // compares unsigned values.
    return static_cast<unsigned char>(*a) < static_cast<unsigned char>(*b);
}

// The look-up searches the names in strcmp order, and a handle leads back to its row by its position.
constexpr bool tableInOrder() {
    // One pass covers both rules, since each row is compared with its own handle and with the row
    // before it. As the function runs at compile time, its cost isn't felt when the program runs.
    for (std::size_t i = 0; i < kFuncCount; ++i) {
        // Two things are tested: that the row holds the address of the handle with its own number,
        // and that this handle has that number as its value. A row copied with its old index, say
        // &kHandles[5] in place 6, fails the first; a gap or repeat in the list of handles fails
        // the second.
        if (kFuncs[i].info.handle != &kHandles[i] || kHandles[i] != i) {
            return false;
        }
        // The first row has no predecessor, and the test of i has to come first so that kFuncs[i -
        // 1] isn't read for it. Comparing neighbours is enough: if each name is strictly above the
        // one before, the whole table is sorted and no name occurs twice.
        if (i > 0 && !nameBefore(kFuncs[i - 1].info.name, kFuncs[i].info.name)) {
            return false;
        }
    }
    return true;
}
// A misplaced row stops the build here instead of making a look-up miss a name at run time. The
// check covers order and handles; that the counts in a row fit its arrays and that the call reads
// the right slots has to be seen to when a row is written.
static_assert(tableInOrder(), "the rows are sorted by name and each points at its own handle");

} // namespace

// The pointer leads to the first row of a constant table that lives as long as the program, so
// callers neither free it nor copy from it for safekeeping. The value behind a handle can be used
// directly as an index into it.
const FuncDef* funcDefs() {
    return kFuncs;
}
// The table has no end marker, so a loop over the rows needs this number. It is equally the number
// of handles.
std::size_t funcDefCount() {
    return kFuncCount;
}
// Element i belongs to row i, and the handle pointers in the rows point into this same array. A
// caller can therefore compare handles by address or follow one to get its row's index.
const TA_FuncHandle* funcHandles() {
    return kHandles;
}

} // namespace ta::detail
