/* The direct function of every indicator and its lookback.
 *
 * Every function computes its outputs for the bars startIdx to endIdx of its inputs. The first bars of
 * that range that do not yet have enough history (the lookback) give no values: the results begin at
 * *outBegIdx, *outNBElement values each, value k belonging to bar *outBegIdx + k, written from the start
 * of each output array. A range that lies wholly within the lookback succeeds with no values. Optional
 * inputs set to TA_INTEGER_DEFAULT or TA_REAL_DEFAULT take their defaults; values outside their ranges,
 * missing inputs and missing outputs give TA_BAD_PARAM, a negative start TA_OUT_OF_RANGE_START_INDEX and
 * an end below the start TA_OUT_OF_RANGE_END_INDEX. Lookback functions give -1 for invalid values. */
#ifndef QUORVEX_TA_FUNC_H
#define QUORVEX_TA_FUNC_H

#include "ta/ta_defs.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Math Operators */

/* ADD: Vector Arithmetic Add */
TA_RetCode TA_ADD(int startIdx, int endIdx, const double inReal0[], const double inReal1[], int* outBegIdx,
                  int* outNBElement, double outReal[]);
/* Each sum uses a single bar of both inputs, so no history is needed and the results begin at
   startIdx. */
int TA_ADD_Lookback(void);

/* DIV: Vector Arithmetic Div */
TA_RetCode TA_DIV(int startIdx, int endIdx, const double inReal0[], const double inReal1[], int* outBegIdx,
                  int* outNBElement, double outReal[]);
/* The quotient takes inReal0 as dividend and inReal1 as divisor, bar by bar; the order of the
   inputs matters, the history does not. */
int TA_DIV_Lookback(void);

/* MAX: Highest value over a specified period */
TA_RetCode TA_MAX(int startIdx, int endIdx, const double inReal[], int optInTimePeriod, int* outBegIdx,
                  int* outNBElement, double outReal[]);
/* A window of n bars that ends at the current bar is first full at bar n - 1: a period of 30 gives
   a lookback of 29. */
int TA_MAX_Lookback(int optInTimePeriod);

/* MAXINDEX: Index of highest value over a specified period */
TA_RetCode TA_MAXINDEX(int startIdx, int endIdx, const double inReal[], int optInTimePeriod, int* outBegIdx,
                       int* outNBElement, int outInteger[]);
/* The same window as TA_MAX, but the result is a position, written to an int array instead of a
   double one. */
int TA_MAXINDEX_Lookback(int optInTimePeriod);

/* MIN: Lowest value over a specified period */
TA_RetCode TA_MIN(int startIdx, int endIdx, const double inReal[], int optInTimePeriod, int* outBegIdx,
                  int* outNBElement, double outReal[]);
/* The window includes the current bar, so n - 1 earlier bars are enough: a period of 5 gives its
   first value at bar 4. */
int TA_MIN_Lookback(int optInTimePeriod);

/* MININDEX: Index of lowest value over a specified period */
TA_RetCode TA_MININDEX(int startIdx, int endIdx, const double inReal[], int optInTimePeriod, int* outBegIdx,
                       int* outNBElement, int outInteger[]);
/* Needs the history of TA_MIN, since finding the place of the minimum takes the same window as
   finding its value. */
int TA_MININDEX_Lookback(int optInTimePeriod);

/* MINMAX: Lowest and highest values over a specified period */
TA_RetCode TA_MINMAX(int startIdx, int endIdx, const double inReal[], int optInTimePeriod, int* outBegIdx,
                     int* outNBElement, double outMin[], double outMax[]);
/* Both extremes come from the same window, so one lookback holds for both outputs and their values
   line up by index. */
int TA_MINMAX_Lookback(int optInTimePeriod);

/* MINMAXINDEX: Indexes of lowest and highest values over a specified period */
TA_RetCode TA_MINMAXINDEX(int startIdx, int endIdx, const double inReal[], int optInTimePeriod,
                          int* outBegIdx, int* outNBElement, int outMinIdx[], int outMaxIdx[]);
/* Lookback as for TA_MINMAX with the same period; the two int outputs each need room for the full
   number of results. */
int TA_MINMAXINDEX_Lookback(int optInTimePeriod);

/* MULT: Vector Arithmetic Mult */
TA_RetCode TA_MULT(int startIdx, int endIdx, const double inReal0[], const double inReal1[], int* outBegIdx,
                   int* outNBElement, double outReal[]);
/* A product of two values of the same bar, hence no warm-up at any startIdx. */
int TA_MULT_Lookback(void);

/* SUB: Vector Arithmetic Substraction */
TA_RetCode TA_SUB(int startIdx, int endIdx, const double inReal0[], const double inReal1[], int* outBegIdx,
                  int* outNBElement, double outReal[]);
/* inReal1 is taken away from inReal0; swapping the inputs flips the sign. One bar suffices for a
   value. */
int TA_SUB_Lookback(void);

/* SUM: Summation */
TA_RetCode TA_SUM(int startIdx, int endIdx, const double inReal[], int optInTimePeriod, int* outBegIdx,
                  int* outNBElement, double outReal[]);
/* The first total needs n values: with a period of 3 it covers bars 0 to 2, so the lookback is 2. */
int TA_SUM_Lookback(int optInTimePeriod);

/* Math Transform */

/* ACOS: Vector Trigonometric ACos */
TA_RetCode TA_ACOS(int startIdx, int endIdx, const double inReal[], int* outBegIdx, int* outNBElement,
                   double outReal[]);
/* The arc cosine is defined for inputs from -1 to 1; prices must be scaled into that interval
   first. No earlier bar is read. */
int TA_ACOS_Lookback(void);

/* ASIN: Vector Trigonometric ASin */
TA_RetCode TA_ASIN(int startIdx, int endIdx, const double inReal[], int* outBegIdx, int* outNBElement,
                   double outReal[]);
/* Like the arc cosine it needs inputs from -1 to 1, and it gives angles from -pi/2 to pi/2. */
int TA_ASIN_Lookback(void);

/* ATAN: Vector Trigonometric ATan */
TA_RetCode TA_ATAN(int startIdx, int endIdx, const double inReal[], int* outBegIdx, int* outNBElement,
                   double outReal[]);
/* Accepts any finite value and yields an angle between -pi/2 and pi/2, computed from the current
   bar alone. */
int TA_ATAN_Lookback(void);

/* CEIL: Vector Ceil */
TA_RetCode TA_CEIL(int startIdx, int endIdx, const double inReal[], int* outBegIdx, int* outNBElement,
                   double outReal[]);
/* Rounds toward positive infinity, so -1.5 becomes -1. The results stay doubles. */
int TA_CEIL_Lookback(void);

/* COS: Vector Trigonometric Cos */
TA_RetCode TA_COS(int startIdx, int endIdx, const double inReal[], int* outBegIdx, int* outNBElement,
                  double outReal[]);
/* The input is an angle in radians, not degrees. Each bar stands alone. */
int TA_COS_Lookback(void);

/* COSH: Vector Trigonometric Cosh */
TA_RetCode TA_COSH(int startIdx, int endIdx, const double inReal[], int* outBegIdx, int* outNBElement,
                   double outReal[]);
/* Grows like half of e to the x, so a raw price of 1000 is already beyond what a double can hold. */
int TA_COSH_Lookback(void);

/* EXP: Vector Arithmetic Exp */
TA_RetCode TA_EXP(int startIdx, int endIdx, const double inReal[], int* outBegIdx, int* outNBElement,
                  double outReal[]);
/* Overflows a double for inputs a little above 709; scaled inputs such as log returns stay well
   inside. */
int TA_EXP_Lookback(void);

/* FLOOR: Vector Floor */
TA_RetCode TA_FLOOR(int startIdx, int endIdx, const double inReal[], int* outBegIdx, int* outNBElement,
                    double outReal[]);
/* Rounds toward negative infinity, so -1.5 becomes -2 and not -1. The results stay doubles. */
int TA_FLOOR_Lookback(void);

/* LN: Vector Log Natural */
TA_RetCode TA_LN(int startIdx, int endIdx, const double inReal[], int* outBegIdx, int* outNBElement,
                 double outReal[]);
/* Defined for positive inputs. It undoes TA_EXP, and like it needs no history. */
int TA_LN_Lookback(void);

/* LOG10: Vector Log10 */
TA_RetCode TA_LOG10(int startIdx, int endIdx, const double inReal[], int* outBegIdx, int* outNBElement,
                    double outReal[]);
/* Defined for positive inputs; 1000 gives 3. No bars are lost at the start. */
int TA_LOG10_Lookback(void);

/* SIN: Vector Trigonometric Sin */
TA_RetCode TA_SIN(int startIdx, int endIdx, const double inReal[], int* outBegIdx, int* outNBElement,
                  double outReal[]);
/* Expects radians: a full period is about 6.283 input units, not 360. */
int TA_SIN_Lookback(void);

/* SINH: Vector Trigonometric Sinh */
TA_RetCode TA_SINH(int startIdx, int endIdx, const double inReal[], int* outBegIdx, int* outNBElement,
                   double outReal[]);
/* Keeps the sign of its input, in contrast to TA_COSH, but overflows for similarly large values. */
int TA_SINH_Lookback(void);

/* SQRT: Vector Square Root */
TA_RetCode TA_SQRT(int startIdx, int endIdx, const double inReal[], int* outBegIdx, int* outNBElement,
                   double outReal[]);
/* Real results exist for inputs of 0 and above; the lookback is zero as for the other transforms. */
int TA_SQRT_Lookback(void);

/* TAN: Vector Trigonometric Tan */
TA_RetCode TA_TAN(int startIdx, int endIdx, const double inReal[], int* outBegIdx, int* outNBElement,
                  double outReal[]);
/* Expects radians; near odd multiples of pi/2 the results become very large. */
int TA_TAN_Lookback(void);

/* TANH: Vector Trigonometric Tanh */
TA_RetCode TA_TANH(int startIdx, int endIdx, const double inReal[], int* outBegIdx, int* outNBElement,
                   double outReal[]);
/* Squeezes any finite input into -1 to 1; large values all end up close to the limits. */
int TA_TANH_Lookback(void);

/* Momentum Indicators */

/* ADX: Average Directional Movement Index */
TA_RetCode TA_ADX(int startIdx, int endIdx, const double inHigh[], const double inLow[],
                  const double inClose[], int optInTimePeriod, int* outBegIdx, int* outNBElement,
                  double outReal[]);
/* Two stages of smoothing add up: n bar-to-bar movements before the first directional index, then
   n of those indexes for the first average, so n + (n - 1) bars. A period of 14 gives 27. */
int TA_ADX_Lookback(int optInTimePeriod);

/* ADXR: Average Directional Movement Index Rating */
TA_RetCode TA_ADXR(int startIdx, int endIdx, const double inHigh[], const double inLow[],
                   const double inClose[], int optInTimePeriod, int* outBegIdx, int* outNBElement,
                   double outReal[]);
/* The rating averages the current ADX with an earlier one, so its lookback lies beyond that of
   TA_ADX for the same period. */
int TA_ADXR_Lookback(int optInTimePeriod);

/* APO: Absolute Price Oscillator */
TA_RetCode TA_APO(int startIdx, int endIdx, const double inReal[], int optInFastPeriod, int optInSlowPeriod,
                  TA_MAType optInMAType, int* outBegIdx, int* outNBElement, double outReal[]);
/* The slower of the two averages sets the lookback, and the average type counts as well: pass the
   same three values as to TA_APO. */
int TA_APO_Lookback(int optInFastPeriod, int optInSlowPeriod, TA_MAType optInMAType);

/* AROON: Aroon */
TA_RetCode TA_AROON(int startIdx, int endIdx, const double inHigh[], const double inLow[],
                    int optInTimePeriod, int* outBegIdx, int* outNBElement, double outAroonDown[],
                    double outAroonUp[]);
/* Looks n bars back from the current one, n + 1 bars in all, so that an extreme can be 0 to n bars
   old. The lookback is therefore n, not n - 1. */
int TA_AROON_Lookback(int optInTimePeriod);

/* AROONOSC: Aroon Oscillator */
TA_RetCode TA_AROONOSC(int startIdx, int endIdx, const double inHigh[], const double inLow[],
                       int optInTimePeriod, int* outBegIdx, int* outNBElement, double outReal[]);
/* The difference of the two Aroon lines, so it needs exactly the history that these need. */
int TA_AROONOSC_Lookback(int optInTimePeriod);

/* BOP: Balance Of Power */
TA_RetCode TA_BOP(int startIdx, int endIdx, const double inOpen[], const double inHigh[],
                  const double inLow[], const double inClose[], int* outBegIdx, int* outNBElement,
                  double outReal[]);
/* Relates close minus open to high minus low of one bar, so the first bar already has a value. */
int TA_BOP_Lookback(void);

/* CCI: Commodity Channel Index */
TA_RetCode TA_CCI(int startIdx, int endIdx, const double inHigh[], const double inLow[],
                  const double inClose[], int optInTimePeriod, int* outBegIdx, int* outNBElement,
                  double outReal[]);
/* The mean and the mean deviation are taken over the same n typical prices, so n - 1 earlier bars
   serve both. */
int TA_CCI_Lookback(int optInTimePeriod);

/* CMO: Chande Momentum Oscillator */
TA_RetCode TA_CMO(int startIdx, int endIdx, const double inReal[], int optInTimePeriod, int* outBegIdx,
                  int* outNBElement, double outReal[]);
/* Works on changes between bars: n changes need n + 1 prices, so the first value falls on bar n. */
int TA_CMO_Lookback(int optInTimePeriod);

/* DX: Directional Movement Index */
TA_RetCode TA_DX(int startIdx, int endIdx, const double inHigh[], const double inLow[],
                 const double inClose[], int optInTimePeriod, int* outBegIdx, int* outNBElement,
                 double outReal[]);
/* Directional movement compares a bar with the one before, so n movements take n bars of history;
   a period of 14 gives 14. TA_ADX smooths this result further. */
int TA_DX_Lookback(int optInTimePeriod);

/* IMI: Intraday Momentum Index */
TA_RetCode TA_IMI(int startIdx, int endIdx, const double inOpen[], const double inClose[],
                  int optInTimePeriod, int* outBegIdx, int* outNBElement, double outReal[]);
/* Uses the move from open to close within each bar, so no earlier close is needed and the window
   of n bars costs n - 1. */
int TA_IMI_Lookback(int optInTimePeriod);

/* MACD: Moving Average Convergence/Divergence */
TA_RetCode TA_MACD(int startIdx, int endIdx, const double inReal[], int optInFastPeriod, int optInSlowPeriod,
                   int optInSignalPeriod, int* outBegIdx, int* outNBElement, double outMACD[],
                   double outMACDSignal[], double outMACDHist[]);
/* The signal average starts only once the slow average exists: periods 12, 26 and 9 give 25 + 8 =
   33. All three outputs begin together at that bar, although the MACD line alone could start
   earlier. */
int TA_MACD_Lookback(int optInFastPeriod, int optInSlowPeriod, int optInSignalPeriod);

/* MACDEXT: MACD with controllable MA type */
TA_RetCode TA_MACDEXT(int startIdx, int endIdx, const double inReal[], int optInFastPeriod,
                      TA_MAType optInFastMAType, int optInSlowPeriod, TA_MAType optInSlowMAType,
                      int optInSignalPeriod, TA_MAType optInSignalMAType, int* outBegIdx, int* outNBElement,
                      double outMACD[], double outMACDSignal[], double outMACDHist[]);
/* Each of the three averages has its own type, and types differ in their history, so the longer
   period is not necessarily the one with the longer lookback. */
int TA_MACDEXT_Lookback(int optInFastPeriod, TA_MAType optInFastMAType, int optInSlowPeriod,
                        TA_MAType optInSlowMAType, int optInSignalPeriod, TA_MAType optInSignalMAType);

/* MACDFIX: Moving Average Convergence/Divergence Fix 12/26 */
TA_RetCode TA_MACDFIX(int startIdx, int endIdx, const double inReal[], int optInSignalPeriod, int* outBegIdx,
                      int* outNBElement, double outMACD[], double outMACDSignal[], double outMACDHist[]);
/* The fast and slow periods are fixed at 12 and 26, so the signal period is all that varies: 9
   gives 25 + 8 = 33. */
int TA_MACDFIX_Lookback(int optInSignalPeriod);

/* MFI: Money Flow Index */
TA_RetCode TA_MFI(int startIdx, int endIdx, const double inHigh[], const double inLow[],
                  const double inClose[], const double inVolume[], int optInTimePeriod, int* outBegIdx,
                  int* outNBElement, double outReal[]);
/* Money flow is counted as positive or negative against the previous typical price, so n flows
   need n earlier bars. */
int TA_MFI_Lookback(int optInTimePeriod);

/* MINUS_DI: Minus Directional Indicator */
TA_RetCode TA_MINUS_DI(int startIdx, int endIdx, const double inHigh[], const double inLow[],
                       const double inClose[], int optInTimePeriod, int* outBegIdx, int* outNBElement,
                       double outReal[]);
/* Divides the smoothed downward movement by the smoothed true range; both look at the previous
   bar, which adds one bar to the window. */
int TA_MINUS_DI_Lookback(int optInTimePeriod);

/* MINUS_DM: Minus Directional Movement */
TA_RetCode TA_MINUS_DM(int startIdx, int endIdx, const double inHigh[], const double inLow[],
                       int optInTimePeriod, int* outBegIdx, int* outNBElement, double outReal[]);
/* No close is passed: the raw movement is in price units and, unlike TA_MINUS_DI, not scaled by
   the true range. */
int TA_MINUS_DM_Lookback(int optInTimePeriod);

/* MOM: Momentum */
TA_RetCode TA_MOM(int startIdx, int endIdx, const double inReal[], int optInTimePeriod, int* outBegIdx,
                  int* outNBElement, double outReal[]);
/* Subtracts the price n bars ago, so the lookback is n itself: with a period of 10, bar 10 is
   compared with bar 0. */
int TA_MOM_Lookback(int optInTimePeriod);

/* PLUS_DI: Plus Directional Indicator */
TA_RetCode TA_PLUS_DI(int startIdx, int endIdx, const double inHigh[], const double inLow[],
                      const double inClose[], int optInTimePeriod, int* outBegIdx, int* outNBElement,
                      double outReal[]);
/* Upward counterpart of TA_MINUS_DI; with equal periods both start at the same bar and can be
   compared value by value. */
int TA_PLUS_DI_Lookback(int optInTimePeriod);

/* PLUS_DM: Plus Directional Movement */
TA_RetCode TA_PLUS_DM(int startIdx, int endIdx, const double inHigh[], const double inLow[],
                      int optInTimePeriod, int* outBegIdx, int* outNBElement, double outReal[]);
/* Upward counterpart of TA_MINUS_DM, with the same lookback for the same period. */
int TA_PLUS_DM_Lookback(int optInTimePeriod);

/* PPO: Percentage Price Oscillator */
TA_RetCode TA_PPO(int startIdx, int endIdx, const double inReal[], int optInFastPeriod, int optInSlowPeriod,
                  TA_MAType optInMAType, int* outBegIdx, int* outNBElement, double outReal[]);
/* Needs what TA_APO needs for the same arguments, since it only puts the difference of the
   averages in relation to the slow one. */
int TA_PPO_Lookback(int optInFastPeriod, int optInSlowPeriod, TA_MAType optInMAType);

/* ROC: Rate of change : ((price/prevPrice)-1)*100 */
TA_RetCode TA_ROC(int startIdx, int endIdx, const double inReal[], int optInTimePeriod, int* outBegIdx,
                  int* outNBElement, double outReal[]);
/* The earlier price lies n bars back, so the lookback is n. From 50 to 55 the value is 10. */
int TA_ROC_Lookback(int optInTimePeriod);

/* ROCP: Rate of change Percentage: (price-prevPrice)/prevPrice */
TA_RetCode TA_ROCP(int startIdx, int endIdx, const double inReal[], int optInTimePeriod, int* outBegIdx,
                   int* outNBElement, double outReal[]);
/* The same change as in TA_ROC as a fraction: 50 to 55 gives 0.1. The lookback is again n. */
int TA_ROCP_Lookback(int optInTimePeriod);

/* ROCR: Rate of change ratio: (price/prevPrice) */
TA_RetCode TA_ROCR(int startIdx, int endIdx, const double inReal[], int optInTimePeriod, int* outBegIdx,
                   int* outNBElement, double outReal[]);
/* No change gives 1, not 0: 50 to 55 is 1.1. Keep this apart from TA_ROCP when setting thresholds. */
int TA_ROCR_Lookback(int optInTimePeriod);

/* ROCR100: Rate of change ratio 100 scale: (price/prevPrice)*100 */
TA_RetCode TA_ROCR100(int startIdx, int endIdx, const double inReal[], int optInTimePeriod, int* outBegIdx,
                      int* outNBElement, double outReal[]);
/* A hundred times TA_ROCR, so no change is 100 and 50 to 55 is 110. The lookback is n as for the
   whole group. */
int TA_ROCR100_Lookback(int optInTimePeriod);

/* RSI: Relative Strength Index */
TA_RetCode TA_RSI(int startIdx, int endIdx, const double inReal[], int optInTimePeriod, int* outBegIdx,
                  int* outNBElement, double outReal[]);
/* Gains and losses are bar-to-bar changes: 14 of them need 15 prices, so a period of 14 gives a
   lookback of 14. */
int TA_RSI_Lookback(int optInTimePeriod);

/* STOCH: Stochastic */
TA_RetCode TA_STOCH(int startIdx, int endIdx, const double inHigh[], const double inLow[],
                    const double inClose[], int optInFastK_Period, int optInSlowK_Period,
                    TA_MAType optInSlowK_MAType, int optInSlowD_Period, TA_MAType optInSlowD_MAType,
                    int* outBegIdx, int* outNBElement, double outSlowK[], double outSlowD[]);
/* The stages add up: the high-low window, then the slow K average of it, then the slow D average
   of that. With simple averages and periods 5, 3 and 3 that is 4 + 2 + 2 = 8. */
int TA_STOCH_Lookback(int optInFastK_Period, int optInSlowK_Period, TA_MAType optInSlowK_MAType,
                      int optInSlowD_Period, TA_MAType optInSlowD_MAType);

/* STOCHF: Stochastic Fast */
TA_RetCode TA_STOCHF(int startIdx, int endIdx, const double inHigh[], const double inLow[],
                     const double inClose[], int optInFastK_Period, int optInFastD_Period,
                     TA_MAType optInFastD_MAType, int* outBegIdx, int* outNBElement, double outFastK[],
                     double outFastD[]);
/* One averaging stage less than TA_STOCH: periods 5 and 3 with a simple average give 4 + 2 = 6. */
int TA_STOCHF_Lookback(int optInFastK_Period, int optInFastD_Period, TA_MAType optInFastD_MAType);

/* STOCHRSI: Stochastic Relative Strength Index */
TA_RetCode TA_STOCHRSI(int startIdx, int endIdx, const double inReal[], int optInTimePeriod,
                       int optInFastK_Period, int optInFastD_Period, TA_MAType optInFastD_MAType,
                       int* outBegIdx, int* outNBElement, double outFastK[], double outFastD[]);
/* The stochastic runs over RSI values, so the RSI's own lookback comes first: 14, 5 and 3 with a
   simple average give 14 + 4 + 2 = 20. */
int TA_STOCHRSI_Lookback(int optInTimePeriod, int optInFastK_Period, int optInFastD_Period,
                         TA_MAType optInFastD_MAType);

/* TRIX: 1-day Rate-Of-Change (ROC) of a Triple Smooth EMA */
TA_RetCode TA_TRIX(int startIdx, int endIdx, const double inReal[], int optInTimePeriod, int* outBegIdx,
                   int* outNBElement, double outReal[]);
/* Three chained averages cost n - 1 bars each and the one-bar change one more: a period of 30
   gives 3 * 29 + 1 = 88. */
int TA_TRIX_Lookback(int optInTimePeriod);

/* ULTOSC: Ultimate Oscillator */
TA_RetCode TA_ULTOSC(int startIdx, int endIdx, const double inHigh[], const double inLow[],
                     const double inClose[], int optInTimePeriod1, int optInTimePeriod2, int optInTimePeriod3,
                     int* outBegIdx, int* outNBElement, double outReal[]);
/* The longest of the three periods decides, in whatever position it is passed. The true range
   needs the previous close, so 7, 14 and 28 give 28. */
int TA_ULTOSC_Lookback(int optInTimePeriod1, int optInTimePeriod2, int optInTimePeriod3);

/* WILLR: Williams' %R */
TA_RetCode TA_WILLR(int startIdx, int endIdx, const double inHigh[], const double inLow[],
                    const double inClose[], int optInTimePeriod, int* outBegIdx, int* outNBElement,
                    double outReal[]);
/* The highest high and lowest low include the current bar, so n - 1 earlier bars are enough. */
int TA_WILLR_Lookback(int optInTimePeriod);

/* Overlap Studies */

/* ACCBANDS: Acceleration Bands */
TA_RetCode TA_ACCBANDS(int startIdx, int endIdx, const double inHigh[], const double inLow[],
                       const double inClose[], int optInTimePeriod, int* outBegIdx, int* outNBElement,
                       double outRealUpperBand[], double outRealMiddleBand[], double outRealLowerBand[]);
/* The three bands are averages over the same n bars, so they share the lookback of n - 1 and one
   begin index. */
int TA_ACCBANDS_Lookback(int optInTimePeriod);

/* BBANDS: Bollinger Bands */
TA_RetCode TA_BBANDS(int startIdx, int endIdx, const double inReal[], int optInTimePeriod,
                     double optInNbDevUp, double optInNbDevDn, TA_MAType optInMAType, int* outBegIdx,
                     int* outNBElement, double outRealUpperBand[], double outRealMiddleBand[],
                     double outRealLowerBand[]);
/* The deviation factors move the bands without asking for more bars; period and average type set
   the history. The factors are still arguments here, as an invalid one gives -1. */
int TA_BBANDS_Lookback(int optInTimePeriod, double optInNbDevUp, double optInNbDevDn, TA_MAType optInMAType);

/* DEMA: Double Exponential Moving Average */
TA_RetCode TA_DEMA(int startIdx, int endIdx, const double inReal[], int optInTimePeriod, int* outBegIdx,
                   int* outNBElement, double outReal[]);
/* An average of an average is part of the formula, so the warm-up of a single one counts twice: a
   period of 10 gives 2 * 9 = 18. */
int TA_DEMA_Lookback(int optInTimePeriod);

/* EMA: Exponential Moving Average */
TA_RetCode TA_EMA(int startIdx, int endIdx, const double inReal[], int optInTimePeriod, int* outBegIdx,
                  int* outNBElement, double outReal[]);
/* Takes n - 1 bars, as many as the simple average. Because each value builds on the previous one,
   a different startIdx can still change the early results slightly. */
int TA_EMA_Lookback(int optInTimePeriod);

/* HT_TRENDLINE: Hilbert Transform - Instantaneous Trendline */
TA_RetCode TA_HT_TRENDLINE(int startIdx, int endIdx, const double inReal[], int* outBegIdx, int* outNBElement,
                           double outReal[]);
/* The cycle length is measured from the data, so there is no period to pass and the lookback is
   the same for every call. */
int TA_HT_TRENDLINE_Lookback(void);

/* KAMA: Kaufman Adaptive Moving Average */
TA_RetCode TA_KAMA(int startIdx, int endIdx, const double inReal[], int optInTimePeriod, int* outBegIdx,
                   int* outNBElement, double outReal[]);
/* The efficiency ratio compares the price with that of n bars ago, which makes the lookback n and
   not n - 1. */
int TA_KAMA_Lookback(int optInTimePeriod);

/* MA: Moving average */
TA_RetCode TA_MA(int startIdx, int endIdx, const double inReal[], int optInTimePeriod, TA_MAType optInMAType,
                 int* outBegIdx, int* outNBElement, double outReal[]);
/* The type selects one of the averages of TA_MAType, each with a history of its own: a period of
   10 needs 9 bars for the simple average but 18 for the double exponential one. */
int TA_MA_Lookback(int optInTimePeriod, TA_MAType optInMAType);

/* MAMA: MESA Adaptive Moving Average */
TA_RetCode TA_MAMA(int startIdx, int endIdx, const double inReal[], double optInFastLimit,
                   double optInSlowLimit, int* outBegIdx, int* outNBElement, double outMAMA[],
                   double outFAMA[]);
/* The limits bound how fast the average adapts and leave the bar count alone; they are passed so
   that invalid ones can be answered with -1. */
int TA_MAMA_Lookback(double optInFastLimit, double optInSlowLimit);

/* MAVP: Moving average with variable period */
TA_RetCode TA_MAVP(int startIdx, int endIdx, const double inReal[], const double inPeriods[],
                   int optInMinPeriod, int optInMaxPeriod, TA_MAType optInMAType, int* outBegIdx,
                   int* outNBElement, double outReal[]);
/* The period may change from bar to bar, so the lookback must cover the largest one allowed: the
   maximum period and the average type determine it. */
int TA_MAVP_Lookback(int optInMinPeriod, int optInMaxPeriod, TA_MAType optInMAType);

/* MIDPOINT: MidPoint over period */
TA_RetCode TA_MIDPOINT(int startIdx, int endIdx, const double inReal[], int optInTimePeriod, int* outBegIdx,
                       int* outNBElement, double outReal[]);
/* Halfway between the highest and the lowest value of one series over n bars; the full window
   takes n - 1 earlier bars. */
int TA_MIDPOINT_Lookback(int optInTimePeriod);

/* MIDPRICE: Midpoint Price over period */
TA_RetCode TA_MIDPRICE(int startIdx, int endIdx, const double inHigh[], const double inLow[],
                       int optInTimePeriod, int* outBegIdx, int* outNBElement, double outReal[]);
/* As TA_MIDPOINT, but the top comes from the highs and the bottom from the lows of the n bars. */
int TA_MIDPRICE_Lookback(int optInTimePeriod);

/* SAR: Parabolic SAR */
TA_RetCode TA_SAR(int startIdx, int endIdx, const double inHigh[], const double inLow[],
                  double optInAcceleration, double optInMaximum, int* outBegIdx, int* outNBElement,
                  double outReal[]);
/* The initial direction is read from two neighbouring bars, so one earlier bar is needed whatever
   the acceleration is. Each value follows from the one before, so results depend on where the
   range starts. */
int TA_SAR_Lookback(double optInAcceleration, double optInMaximum);

/* SAREXT: Parabolic SAR - Extended */
TA_RetCode TA_SAREXT(int startIdx, int endIdx, const double inHigh[], const double inLow[],
                     double optInStartValue, double optInOffsetOnReverse, double optInAccelerationInitLong,
                     double optInAccelerationLong, double optInAccelerationMaxLong,
                     double optInAccelerationInitShort, double optInAccelerationShort,
                     double optInAccelerationMaxShort, int* outBegIdx, int* outNBElement, double outReal[]);
/* Long and short trends have separate acceleration settings. None of the eight values asks for
   more history; they are arguments so that an invalid one can give -1. */
int TA_SAREXT_Lookback(double optInStartValue, double optInOffsetOnReverse, double optInAccelerationInitLong,
                       double optInAccelerationLong, double optInAccelerationMaxLong,
                       double optInAccelerationInitShort, double optInAccelerationShort,
                       double optInAccelerationMaxShort);

/* SMA: Simple Moving Average */
TA_RetCode TA_SMA(int startIdx, int endIdx, const double inReal[], int optInTimePeriod, int* outBegIdx,
                  int* outNBElement, double outReal[]);
/* The plain window case: a period of 30 has its first full window at bar 29. A range from 0 to 28
   therefore succeeds with no values. */
int TA_SMA_Lookback(int optInTimePeriod);

/* T3: Triple Exponential Moving Average (T3) */
TA_RetCode TA_T3(int startIdx, int endIdx, const double inReal[], int optInTimePeriod, double optInVFactor,
                 int* outBegIdx, int* outNBElement, double outReal[]);
/* Six exponential averages are chained, each costing n - 1 bars: a period of 5 gives 6 * 4 = 24.
   The volume factor only weights them. */
int TA_T3_Lookback(int optInTimePeriod, double optInVFactor);

/* TEMA: Triple Exponential Moving Average */
TA_RetCode TA_TEMA(int startIdx, int endIdx, const double inReal[], int optInTimePeriod, int* outBegIdx,
                   int* outNBElement, double outReal[]);
/* Uses the third average of an average, so it needs three warm-ups: a period of 10 gives 3 * 9 =
   27. */
int TA_TEMA_Lookback(int optInTimePeriod);

/* TRIMA: Triangular Moving Average */
TA_RetCode TA_TRIMA(int startIdx, int endIdx, const double inReal[], int optInTimePeriod, int* outBegIdx,
                    int* outNBElement, double outReal[]);
/* The weights rise to the middle of the window and fall again, but the window is still n bars
   long, so the lookback is n - 1. */
int TA_TRIMA_Lookback(int optInTimePeriod);

/* WLMA: Wilders Moving Average */
TA_RetCode TA_WLMA(int startIdx, int endIdx, const double inReal[], int optInTimePeriod, int* outBegIdx,
                   int* outNBElement, double outReal[]);
/* Wilder's smoothing gives the newest value a weight of 1/n, less than the 2/(n + 1) of TA_EMA, so
   for equal periods it reacts more slowly. */
int TA_WLMA_Lookback(int optInTimePeriod);

/* WMA: Weighted Moving Average */
TA_RetCode TA_WMA(int startIdx, int endIdx, const double inReal[], int optInTimePeriod, int* outBegIdx,
                  int* outNBElement, double outReal[]);
/* The newest bar weighs n and the oldest 1. For a period of 3 the divisor is 3 + 2 + 1 = 6 and the
   lookback 2. */
int TA_WMA_Lookback(int optInTimePeriod);

/* Pattern Recognition
 *
 * Each candlestick pattern gives one integer per bar: 100 where the bullish form of the pattern ends at the
 * bar, -100 where the bearish form does, 0 elsewhere; engulfing and harami give 80 or -80 where a body
 * only touches the edge it should pass, and hikkake gives 200 or -200 on the bar that confirms it. What
 * counts as long, short, near and so on is taken from the candle settings (TA_SetCandleSettings), and so
 * are the lookbacks: a pattern needs the averaging period of each setting it uses before its first bar. */

/* CDL2CROWS: Two Crows */
TA_RetCode TA_CDL2CROWS(int startIdx, int endIdx, const double inOpen[], const double inHigh[],
                        const double inLow[], const double inClose[], int* outBegIdx, int* outNBElement,
                        int outInteger[]);
/* Three candles take part, so two bars precede the one that carries the result. If a setting with
   10 averaging bars is measured on the candle two bars back, 12 bars are needed in all. Bearish,
   so a hit is -100. */
int TA_CDL2CROWS_Lookback(void);

/* CDL3BLACKCROWS: Three Black Crows */
TA_RetCode TA_CDL3BLACKCROWS(int startIdx, int endIdx, const double inOpen[], const double inHigh[],
                             const double inLow[], const double inClose[], int* outBegIdx, int* outNBElement,
                             int outInteger[]);
/* Three falling candles in a row, each with a close near its low. A hit is marked at the third and
   is -100. */
int TA_CDL3BLACKCROWS_Lookback(void);

/* CDL3INSIDE: Three Inside Up/Down */
TA_RetCode TA_CDL3INSIDE(int startIdx, int endIdx, const double inOpen[], const double inHigh[],
                         const double inLow[], const double inClose[], int* outBegIdx, int* outNBElement,
                         int outInteger[]);
/* A harami followed by a confirming candle: the third close decides, so the result comes one bar
   later than that of TA_CDLHARAMI. */
int TA_CDL3INSIDE_Lookback(void);

/* CDL3LINESTRIKE: Three-Line Strike */
TA_RetCode TA_CDL3LINESTRIKE(int startIdx, int endIdx, const double inOpen[], const double inHigh[],
                             const double inLow[], const double inClose[], int* outBegIdx, int* outNBElement,
                             int outInteger[]);
/* Three candles in one direction and a fourth that takes their progress back, so at least three
   earlier bars are read. */
int TA_CDL3LINESTRIKE_Lookback(void);

/* CDL3OUTSIDE: Three Outside Up/Down */
TA_RetCode TA_CDL3OUTSIDE(int startIdx, int endIdx, const double inOpen[], const double inHigh[],
                          const double inLow[], const double inClose[], int* outBegIdx, int* outNBElement,
                          int outInteger[]);
/* An engulfing pair followed by a confirming candle. The result belongs to the confirming bar, not
   to the one that engulfs. */
int TA_CDL3OUTSIDE_Lookback(void);

/* CDL3STARSINSOUTH: Three Stars In The South */
TA_RetCode TA_CDL3STARSINSOUTH(int startIdx, int endIdx, const double inOpen[], const double inHigh[],
                               const double inLow[], const double inClose[], int* outBegIdx,
                               int* outNBElement, int outInteger[]);
/* Three shrinking black candles; the result is on the third and bullish, so 100. */
int TA_CDL3STARSINSOUTH_Lookback(void);

/* CDL3WHITESOLDIERS: Three Advancing White Soldiers */
TA_RetCode TA_CDL3WHITESOLDIERS(int startIdx, int endIdx, const double inOpen[], const double inHigh[],
                                const double inLow[], const double inClose[], int* outBegIdx,
                                int* outNBElement, int outInteger[]);
/* The bullish mirror of TA_CDL3BLACKCROWS, three rising candles with a hit of 100 at the last. */
int TA_CDL3WHITESOLDIERS_Lookback(void);

/* CDLABANDONEDBABY: Abandoned Baby */
TA_RetCode TA_CDLABANDONEDBABY(int startIdx, int endIdx, const double inOpen[], const double inHigh[],
                               const double inLow[], const double inClose[], double optInPenetration,
                               int* outBegIdx, int* outNBElement, int outInteger[]);
/* The middle candle is separated by gaps that include the shadows, which is stricter than a gap
   between bodies. The penetration says how far the third candle must reach into the first body and
   does not alter the bar count. */
int TA_CDLABANDONEDBABY_Lookback(double optInPenetration);

/* CDLADVANCEBLOCK: Advance Block */
TA_RetCode TA_CDLADVANCEBLOCK(int startIdx, int endIdx, const double inOpen[], const double inHigh[],
                              const double inLow[], const double inClose[], int* outBegIdx, int* outNBElement,
                              int outInteger[]);
/* Three rising candles that lose strength. The colours match TA_CDL3WHITESOLDIERS, but this warns
   of a turn and so gives -100. */
int TA_CDLADVANCEBLOCK_Lookback(void);

/* CDLBELTHOLD: Belt-hold */
TA_RetCode TA_CDLBELTHOLD(int startIdx, int endIdx, const double inOpen[], const double inHigh[],
                          const double inLow[], const double inClose[], int* outBegIdx, int* outNBElement,
                          int outInteger[]);
/* A single candle that opens at one end of its range, so the history is only what the averages
   need. */
int TA_CDLBELTHOLD_Lookback(void);

/* CDLBREAKAWAY: Breakaway */
TA_RetCode TA_CDLBREAKAWAY(int startIdx, int endIdx, const double inOpen[], const double inHigh[],
                           const double inLow[], const double inClose[], int* outBegIdx, int* outNBElement,
                           int outInteger[]);
/* Five candles, so at least four bars lie before the one with the result, and the averages reach
   further back still. */
int TA_CDLBREAKAWAY_Lookback(void);

/* CDLCLOSINGMARUBOZU: Closing Marubozu */
TA_RetCode TA_CDLCLOSINGMARUBOZU(int startIdx, int endIdx, const double inOpen[], const double inHigh[],
                                 const double inLow[], const double inClose[], int* outBegIdx,
                                 int* outNBElement, int outInteger[]);
/* One candle without a shadow at the closing end; the sign follows its colour. The history serves
   the averages alone. */
int TA_CDLCLOSINGMARUBOZU_Lookback(void);

/* CDLCONCEALBABYSWALL: Concealing Baby Swallow */
TA_RetCode TA_CDLCONCEALBABYSWALL(int startIdx, int endIdx, const double inOpen[], const double inHigh[],
                                  const double inLow[], const double inClose[], int* outBegIdx,
                                  int* outNBElement, int outInteger[]);
/* Four black candles, so three earlier bars belong to the pattern itself. Despite their colour the
   pattern is bullish. */
int TA_CDLCONCEALBABYSWALL_Lookback(void);

/* CDLCOUNTERATTACK: Counterattack */
TA_RetCode TA_CDLCOUNTERATTACK(int startIdx, int endIdx, const double inOpen[], const double inHigh[],
                               const double inLow[], const double inClose[], int* outBegIdx,
                               int* outNBElement, int outInteger[]);
/* Two candles of opposite colour that close at about the same price; how close counts as equal
   comes from the candle settings. */
int TA_CDLCOUNTERATTACK_Lookback(void);

/* CDLDARKCLOUDCOVER: Dark Cloud Cover */
TA_RetCode TA_CDLDARKCLOUDCOVER(int startIdx, int endIdx, const double inOpen[], const double inHigh[],
                                const double inLow[], const double inClose[], double optInPenetration,
                                int* outBegIdx, int* outNBElement, int outInteger[]);
/* The second candle must close inside the first body by at least the penetration, a fraction of
   that body: with 0.5 and a body from 10 to 14, below 12. */
int TA_CDLDARKCLOUDCOVER_Lookback(double optInPenetration);

/* CDLDOJI: Doji */
TA_RetCode TA_CDLDOJI(int startIdx, int endIdx, const double inOpen[], const double inHigh[],
                      const double inLow[], const double inClose[], int* outBegIdx, int* outNBElement,
                      int outInteger[]);
/* A single candle whose body is judged against TA_BodyDoji, by default a tenth of the average
   range of the 10 bars before. If that setting's averaging period is changed, the lookback changes
   too. */
int TA_CDLDOJI_Lookback(void);

/* CDLDOJISTAR: Doji Star */
TA_RetCode TA_CDLDOJISTAR(int startIdx, int endIdx, const double inOpen[], const double inHigh[],
                          const double inLow[], const double inClose[], int* outBegIdx, int* outNBElement,
                          int outInteger[]);
/* A long candle and then a doji beyond its body, so the averages for the first candle must be
   complete one bar earlier. */
int TA_CDLDOJISTAR_Lookback(void);

/* CDLDRAGONFLYDOJI: Dragonfly Doji */
TA_RetCode TA_CDLDRAGONFLYDOJI(int startIdx, int endIdx, const double inOpen[], const double inHigh[],
                               const double inLow[], const double inClose[], int* outBegIdx,
                               int* outNBElement, int outInteger[]);
/* A doji with its body at the high of the bar and a lower shadow; one candle, so no earlier bar
   belongs to the pattern. */
int TA_CDLDRAGONFLYDOJI_Lookback(void);

/* CDLENGULFING: Engulfing Pattern */
TA_RetCode TA_CDLENGULFING(int startIdx, int endIdx, const double inOpen[], const double inHigh[],
                           const double inLow[], const double inClose[], int* outBegIdx, int* outNBElement,
                           int outInteger[]);
/* The second body covers the first. An edge that is only met, not passed, gives 80 or -80, so test
   the sign rather than equality with 100. */
int TA_CDLENGULFING_Lookback(void);

/* CDLEVENINGDOJISTAR: Evening Doji Star */
TA_RetCode TA_CDLEVENINGDOJISTAR(int startIdx, int endIdx, const double inOpen[], const double inHigh[],
                                 const double inLow[], const double inClose[], double optInPenetration,
                                 int* outBegIdx, int* outNBElement, int outInteger[]);
/* Three candles, the middle one a doji. The penetration is the fraction of the first body that the
   third must retrace. */
int TA_CDLEVENINGDOJISTAR_Lookback(double optInPenetration);

/* CDLEVENINGSTAR: Evening Star */
TA_RetCode TA_CDLEVENINGSTAR(int startIdx, int endIdx, const double inOpen[], const double inHigh[],
                             const double inLow[], const double inClose[], double optInPenetration,
                             int* outBegIdx, int* outNBElement, int outInteger[]);
/* As TA_CDLEVENINGDOJISTAR, but a short body in the middle is enough. A hit is -100 at the third
   candle. */
int TA_CDLEVENINGSTAR_Lookback(double optInPenetration);

/* CDLGAPSIDESIDEWHITE: Up/Down-gap side-by-side white lines */
TA_RetCode TA_CDLGAPSIDESIDEWHITE(int startIdx, int endIdx, const double inOpen[], const double inHigh[],
                                  const double inLow[], const double inClose[], int* outBegIdx,
                                  int* outNBElement, int outInteger[]);
/* A gap and then two similar white candles side by side. The colour is white in both forms, so the
   sign comes from the gap's direction. */
int TA_CDLGAPSIDESIDEWHITE_Lookback(void);

/* CDLGRAVESTONEDOJI: Gravestone Doji */
TA_RetCode TA_CDLGRAVESTONEDOJI(int startIdx, int endIdx, const double inOpen[], const double inHigh[],
                                const double inLow[], const double inClose[], int* outBegIdx,
                                int* outNBElement, int outInteger[]);
/* The upside-down form of TA_CDLDRAGONFLYDOJI: body at the low, shadow above. */
int TA_CDLGRAVESTONEDOJI_Lookback(void);

/* CDLHAMMER: Hammer */
TA_RetCode TA_CDLHAMMER(int startIdx, int endIdx, const double inOpen[], const double inHigh[],
                        const double inLow[], const double inClose[], int* outBegIdx, int* outNBElement,
                        int outInteger[]);
/* A small body with a long lower shadow, placed by the candle before it. That earlier candle adds
   a bar to the history of the averages. */
int TA_CDLHAMMER_Lookback(void);

/* CDLHANGINGMAN: Hanging Man */
TA_RetCode TA_CDLHANGINGMAN(int startIdx, int endIdx, const double inOpen[], const double inHigh[],
                            const double inLow[], const double inClose[], int* outBegIdx, int* outNBElement,
                            int outInteger[]);
/* The same candle shape as TA_CDLHAMMER, found near the highs instead of the lows, which turns the
   sign to -100. */
int TA_CDLHANGINGMAN_Lookback(void);

/* CDLHARAMI: Harami Pattern */
TA_RetCode TA_CDLHARAMI(int startIdx, int endIdx, const double inOpen[], const double inHigh[],
                        const double inLow[], const double inClose[], int* outBegIdx, int* outNBElement,
                        int outInteger[]);
/* The second body lies inside the first, the reverse of an engulfing. As there, an edge that is
   only touched gives 80 or -80. */
int TA_CDLHARAMI_Lookback(void);

/* CDLHARAMICROSS: Harami Cross Pattern */
TA_RetCode TA_CDLHARAMICROSS(int startIdx, int endIdx, const double inOpen[], const double inHigh[],
                             const double inLow[], const double inClose[], int* outBegIdx, int* outNBElement,
                             int outInteger[]);
/* A harami whose second candle is a doji, so the body limit for that candle is the doji one and
   not merely the short one. */
int TA_CDLHARAMICROSS_Lookback(void);

/* CDLHIGHWAVE: High-Wave Candle */
TA_RetCode TA_CDLHIGHWAVE(int startIdx, int endIdx, const double inOpen[], const double inHigh[],
                          const double inLow[], const double inClose[], int* outBegIdx, int* outNBElement,
                          int outInteger[]);
/* One candle with a short body and very long shadows; the shadows are compared with a multiple of
   the body by default, which needs no averaging bars. */
int TA_CDLHIGHWAVE_Lookback(void);

/* CDLHIKKAKE: Hikkake Pattern */
TA_RetCode TA_CDLHIKKAKE(int startIdx, int endIdx, const double inOpen[], const double inHigh[],
                         const double inLow[], const double inClose[], int* outBegIdx, int* outNBElement,
                         int outInteger[]);
/* The setup can be confirmed some bars later, so one pattern can write twice: 100 or -100 at the
   setup and 200 or -200 at the confirmation. Looking for a confirmation at the first bar needs
   bars further back than the setup itself. */
int TA_CDLHIKKAKE_Lookback(void);

/* CDLHIKKAKEMOD: Modified Hikkake Pattern */
TA_RetCode TA_CDLHIKKAKEMOD(int startIdx, int endIdx, const double inOpen[], const double inHigh[],
                            const double inLow[], const double inClose[], int* outBegIdx, int* outNBElement,
                            int outInteger[]);
/* Adds a condition on the candle before the usual setup, so it looks back one bar further than
   TA_CDLHIKKAKE, besides the averages it uses. */
int TA_CDLHIKKAKEMOD_Lookback(void);

/* CDLHOMINGPIGEON: Homing Pigeon */
TA_RetCode TA_CDLHOMINGPIGEON(int startIdx, int endIdx, const double inOpen[], const double inHigh[],
                              const double inLow[], const double inClose[], int* outBegIdx, int* outNBElement,
                              int outInteger[]);
/* Two black candles, the second body within the first. Equal colours set it apart from a harami;
   the pattern is bullish. */
int TA_CDLHOMINGPIGEON_Lookback(void);

/* CDLIDENTICAL3CROWS: Identical Three Crows */
TA_RetCode TA_CDLIDENTICAL3CROWS(int startIdx, int endIdx, const double inOpen[], const double inHigh[],
                                 const double inLow[], const double inClose[], int* outBegIdx,
                                 int* outNBElement, int outInteger[]);
/* Three black candles, each opening at about the previous close. That extra condition separates it
   from TA_CDL3BLACKCROWS. */
int TA_CDLIDENTICAL3CROWS_Lookback(void);

/* CDLINNECK: In-Neck Pattern */
TA_RetCode TA_CDLINNECK(int startIdx, int endIdx, const double inOpen[], const double inHigh[],
                        const double inLow[], const double inClose[], int* outBegIdx, int* outNBElement,
                        int outInteger[]);
/* A black candle and a white one that closes only just into its body. The weak recovery makes it
   bearish, so a hit is -100. */
int TA_CDLINNECK_Lookback(void);

/* CDLINVERTEDHAMMER: Inverted Hammer */
TA_RetCode TA_CDLINVERTEDHAMMER(int startIdx, int endIdx, const double inOpen[], const double inHigh[],
                                const double inLow[], const double inClose[], int* outBegIdx,
                                int* outNBElement, int outInteger[]);
/* A small body with a long upper shadow after a fall; the preceding candle gives the position, so
   one more bar is read than the shape needs. */
int TA_CDLINVERTEDHAMMER_Lookback(void);

/* CDLKICKING: Kicking */
TA_RetCode TA_CDLKICKING(int startIdx, int endIdx, const double inOpen[], const double inHigh[],
                         const double inLow[], const double inClose[], int* outBegIdx, int* outNBElement,
                         int outInteger[]);
/* Two marubozu of opposite colour with a gap between them. The second gives the sign, which is
   where TA_CDLKICKINGBYLENGTH differs. */
int TA_CDLKICKING_Lookback(void);

/* CDLKICKINGBYLENGTH: Kicking - bull/bear determined by the longer marubozu */
TA_RetCode TA_CDLKICKINGBYLENGTH(int startIdx, int endIdx, const double inOpen[], const double inHigh[],
                                 const double inLow[], const double inClose[], int* outBegIdx,
                                 int* outNBElement, int outInteger[]);
/* The same candles as TA_CDLKICKING, so the same history; only the choice between 100 and -100 is
   made differently. */
int TA_CDLKICKINGBYLENGTH_Lookback(void);

/* CDLLADDERBOTTOM: Ladder Bottom */
TA_RetCode TA_CDLLADDERBOTTOM(int startIdx, int endIdx, const double inOpen[], const double inHigh[],
                              const double inLow[], const double inClose[], int* outBegIdx, int* outNBElement,
                              int outInteger[]);
/* Five candles, with the white one that turns the fall at the end: at least four earlier bars, and
   a hit is 100. */
int TA_CDLLADDERBOTTOM_Lookback(void);

/* CDLLONGLEGGEDDOJI: Long Legged Doji */
TA_RetCode TA_CDLLONGLEGGEDDOJI(int startIdx, int endIdx, const double inOpen[], const double inHigh[],
                                const double inLow[], const double inClose[], int* outBegIdx,
                                int* outNBElement, int outInteger[]);
/* A doji with at least one long shadow. The body and the shadow are judged by different settings,
   and the one with the longer averaging period decides. */
int TA_CDLLONGLEGGEDDOJI_Lookback(void);

/* CDLLONGLINE: Long Line Candle */
TA_RetCode TA_CDLLONGLINE(int startIdx, int endIdx, const double inOpen[], const double inHigh[],
                          const double inLow[], const double inClose[], int* outBegIdx, int* outNBElement,
                          int outInteger[]);
/* A long body with short shadows, so two averages are compared; the candle's colour gives the
   sign. */
int TA_CDLLONGLINE_Lookback(void);

/* CDLMARUBOZU: Marubozu */
TA_RetCode TA_CDLMARUBOZU(int startIdx, int endIdx, const double inOpen[], const double inHigh[],
                          const double inLow[], const double inClose[], int* outBegIdx, int* outNBElement,
                          int outInteger[]);
/* Both shadows must be very short, where TA_CDLCLOSINGMARUBOZU asks this of the closing end alone. */
int TA_CDLMARUBOZU_Lookback(void);

/* CDLMATCHINGLOW: Matching Low */
TA_RetCode TA_CDLMATCHINGLOW(int startIdx, int endIdx, const double inOpen[], const double inHigh[],
                             const double inLow[], const double inClose[], int* outBegIdx, int* outNBElement,
                             int outInteger[]);
/* Two black candles with equal closes. Equal means within the tolerance of the TA_Equal setting,
   not identical doubles. */
int TA_CDLMATCHINGLOW_Lookback(void);

/* CDLMATHOLD: Mat Hold */
TA_RetCode TA_CDLMATHOLD(int startIdx, int endIdx, const double inOpen[], const double inHigh[],
                         const double inLow[], const double inClose[], double optInPenetration,
                         int* outBegIdx, int* outNBElement, int outInteger[]);
/* Five candles. The penetration limits how far the small candles in between may fall into the
   first body; more of it accepts more patterns and leaves the span unchanged. */
int TA_CDLMATHOLD_Lookback(double optInPenetration);

/* CDLMORNINGDOJISTAR: Morning Doji Star */
TA_RetCode TA_CDLMORNINGDOJISTAR(int startIdx, int endIdx, const double inOpen[], const double inHigh[],
                                 const double inLow[], const double inClose[], double optInPenetration,
                                 int* outBegIdx, int* outNBElement, int outInteger[]);
/* The bullish mirror of TA_CDLEVENINGDOJISTAR: a fall, a doji and a white candle that retraces the
   given fraction of the first body. */
int TA_CDLMORNINGDOJISTAR_Lookback(double optInPenetration);

/* CDLMORNINGSTAR: Morning Star */
TA_RetCode TA_CDLMORNINGSTAR(int startIdx, int endIdx, const double inOpen[], const double inHigh[],
                             const double inLow[], const double inClose[], double optInPenetration,
                             int* outBegIdx, int* outNBElement, int outInteger[]);
/* The middle candle needs a short body but not a doji, so hits of TA_CDLMORNINGDOJISTAR are the
   narrower case. Bullish, so 100. */
int TA_CDLMORNINGSTAR_Lookback(double optInPenetration);

/* CDLONNECK: On-Neck Pattern */
TA_RetCode TA_CDLONNECK(int startIdx, int endIdx, const double inOpen[], const double inHigh[],
                        const double inLow[], const double inClose[], int* outBegIdx, int* outNBElement,
                        int outInteger[]);
/* The second candle closes at about the low of the first, where TA_CDLINNECK already asks for a
   close at the edge of its body. */
int TA_CDLONNECK_Lookback(void);

/* CDLPIERCING: Piercing Pattern */
TA_RetCode TA_CDLPIERCING(int startIdx, int endIdx, const double inOpen[], const double inHigh[],
                          const double inLow[], const double inClose[], int* outBegIdx, int* outNBElement,
                          int outInteger[]);
/* The white candle must close above the middle of the black body before it. There is no
   penetration argument, unlike in TA_CDLDARKCLOUDCOVER, its bearish mirror. */
int TA_CDLPIERCING_Lookback(void);

/* CDLRICKSHAWMAN: Rickshaw Man */
TA_RetCode TA_CDLRICKSHAWMAN(int startIdx, int endIdx, const double inOpen[], const double inHigh[],
                             const double inLow[], const double inClose[], int* outBegIdx, int* outNBElement,
                             int outInteger[]);
/* A long-legged doji with the body near the middle of the range; the test for near brings in a
   further candle setting. */
int TA_CDLRICKSHAWMAN_Lookback(void);

/* CDLRISEFALL3METHODS: Rising/Falling Three Methods */
TA_RetCode TA_CDLRISEFALL3METHODS(int startIdx, int endIdx, const double inOpen[], const double inHigh[],
                                  const double inLow[], const double inClose[], int* outBegIdx,
                                  int* outNBElement, int outInteger[]);
/* A long candle, three small ones against it and another long one: four earlier bars belong to the
   pattern, and the averages for the first candle start before these. */
int TA_CDLRISEFALL3METHODS_Lookback(void);

/* CDLSEPARATINGLINES: Separating Lines */
TA_RetCode TA_CDLSEPARATINGLINES(int startIdx, int endIdx, const double inOpen[], const double inHigh[],
                                 const double inLow[], const double inClose[], int* outBegIdx,
                                 int* outNBElement, int outInteger[]);
/* Two candles of opposite colour with the same open, which is where it differs from
   TA_CDLCOUNTERATTACK with its same close. */
int TA_CDLSEPARATINGLINES_Lookback(void);

/* CDLSHOOTINGSTAR: Shooting Star */
TA_RetCode TA_CDLSHOOTINGSTAR(int startIdx, int endIdx, const double inOpen[], const double inHigh[],
                              const double inLow[], const double inClose[], int* outBegIdx, int* outNBElement,
                              int outInteger[]);
/* The shape of TA_CDLINVERTEDHAMMER after a rise instead of a fall, and therefore bearish. The
   candle before it has to be read for this. */
int TA_CDLSHOOTINGSTAR_Lookback(void);

/* CDLSHORTLINE: Short Line Candle */
TA_RetCode TA_CDLSHORTLINE(int startIdx, int endIdx, const double inOpen[], const double inHigh[],
                           const double inLow[], const double inClose[], int* outBegIdx, int* outNBElement,
                           int outInteger[]);
/* Short body and short shadows. The body and the shadows are measured by separate settings; the
   candle's colour gives the sign. */
int TA_CDLSHORTLINE_Lookback(void);

/* CDLSPINNINGTOP: Spinning Top */
TA_RetCode TA_CDLSPINNINGTOP(int startIdx, int endIdx, const double inOpen[], const double inHigh[],
                             const double inLow[], const double inClose[], int* outBegIdx, int* outNBElement,
                             int outInteger[]);
/* The shadows are longer than the short body itself, so the candle provides that yardstick and
   just the body needs an average. */
int TA_CDLSPINNINGTOP_Lookback(void);

/* CDLSTALLEDPATTERN: Stalled Pattern */
TA_RetCode TA_CDLSTALLEDPATTERN(int startIdx, int endIdx, const double inOpen[], const double inHigh[],
                                const double inLow[], const double inClose[], int* outBegIdx,
                                int* outNBElement, int outInteger[]);
/* Two long white candles and a small third that shows the rise faltering, which makes it bearish
   although all three are white. */
int TA_CDLSTALLEDPATTERN_Lookback(void);

/* CDLSTICKSANDWICH: Stick Sandwich */
TA_RetCode TA_CDLSTICKSANDWICH(int startIdx, int endIdx, const double inOpen[], const double inHigh[],
                               const double inLow[], const double inClose[], int* outBegIdx,
                               int* outNBElement, int outInteger[]);
/* Two black candles with equal closes around a white one; the outer two are compared across a
   distance of two bars. */
int TA_CDLSTICKSANDWICH_Lookback(void);

/* CDLTAKURI: Takuri (Dragonfly Doji with very long lower shadow) */
TA_RetCode TA_CDLTAKURI(int startIdx, int endIdx, const double inOpen[], const double inHigh[],
                        const double inLow[], const double inClose[], int* outBegIdx, int* outNBElement,
                        int outInteger[]);
/* Stricter than TA_CDLDRAGONFLYDOJI: the lower shadow must be very long, not merely present. A
   single candle, so the averages alone set the history. */
int TA_CDLTAKURI_Lookback(void);

/* CDLTASUKIGAP: Tasuki Gap */
TA_RetCode TA_CDLTASUKIGAP(int startIdx, int endIdx, const double inOpen[], const double inHigh[],
                           const double inLow[], const double inClose[], int* outBegIdx, int* outNBElement,
                           int outInteger[]);
/* Two candles around a gap and a third that enters the gap without closing it. The sign follows
   the gap, not the colour of the third candle. */
int TA_CDLTASUKIGAP_Lookback(void);

/* CDLTHRUSTING: Thrusting Pattern */
TA_RetCode TA_CDLTHRUSTING(int startIdx, int endIdx, const double inOpen[], const double inHigh[],
                           const double inLow[], const double inClose[], int* outBegIdx, int* outNBElement,
                           int outInteger[]);
/* The white candle closes further into the black body than in TA_CDLINNECK but stays below its
   middle; above the middle it would be a piercing pattern. */
int TA_CDLTHRUSTING_Lookback(void);

/* CDLTRISTAR: Tristar Pattern */
TA_RetCode TA_CDLTRISTAR(int startIdx, int endIdx, const double inOpen[], const double inHigh[],
                         const double inLow[], const double inClose[], int* outBegIdx, int* outNBElement,
                         int outInteger[]);
/* Three dojis in a row, the middle one beyond its neighbours. One doji threshold can serve for
   all, but two earlier bars are still read. */
int TA_CDLTRISTAR_Lookback(void);

/* CDLUNIQUE3RIVER: Unique 3 River */
TA_RetCode TA_CDLUNIQUE3RIVER(int startIdx, int endIdx, const double inOpen[], const double inHigh[],
                              const double inLow[], const double inClose[], int* outBegIdx, int* outNBElement,
                              int outInteger[]);
/* Three candles at the end of a fall, the second with a new low; the result is at the third and is
   bullish. */
int TA_CDLUNIQUE3RIVER_Lookback(void);

/* CDLUPSIDEGAP2CROWS: Upside Gap Two Crows */
TA_RetCode TA_CDLUPSIDEGAP2CROWS(int startIdx, int endIdx, const double inOpen[], const double inHigh[],
                                 const double inLow[], const double inClose[], int* outBegIdx,
                                 int* outNBElement, int outInteger[]);
/* The gap above the first candle must still be open after both black candles, in contrast to
   TA_CDL2CROWS, where the last one closes inside the first body. */
int TA_CDLUPSIDEGAP2CROWS_Lookback(void);

/* CDLXSIDEGAP3METHODS: Upside/Downside Gap Three Methods */
TA_RetCode TA_CDLXSIDEGAP3METHODS(int startIdx, int endIdx, const double inOpen[], const double inHigh[],
                                  const double inLow[], const double inClose[], int* outBegIdx,
                                  int* outNBElement, int outInteger[]);
/* The third candle fills the gap between the first two, in contrast to TA_CDLTASUKIGAP. The
   direction of the gap gives the sign. */
int TA_CDLXSIDEGAP3METHODS_Lookback(void);

/* Price Transform */

/* AVGDEV: Average Deviation */
TA_RetCode TA_AVGDEV(int startIdx, int endIdx, const double inReal[], int optInTimePeriod, int* outBegIdx,
                     int* outNBElement, double outReal[]);
/* The mean and the distances from it come from the same n values, so n - 1 earlier bars do for
   both. */
int TA_AVGDEV_Lookback(int optInTimePeriod);

/* AVGPRICE: Average Price */
TA_RetCode TA_AVGPRICE(int startIdx, int endIdx, const double inOpen[], const double inHigh[],
                       const double inLow[], const double inClose[], int* outBegIdx, int* outNBElement,
                       double outReal[]);
/* The mean of open, high, low and close of one bar, without history: 10, 14, 8 and 12 give 11. */
int TA_AVGPRICE_Lookback(void);

/* MEDPRICE: Median Price */
TA_RetCode TA_MEDPRICE(int startIdx, int endIdx, const double inHigh[], const double inLow[], int* outBegIdx,
                       int* outNBElement, double outReal[]);
/* Halfway between the high and the low of a single bar, not a median over time. TA_MIDPRICE is the
   version with a period. */
int TA_MEDPRICE_Lookback(void);

/* TYPPRICE: Typical Price */
TA_RetCode TA_TYPPRICE(int startIdx, int endIdx, const double inHigh[], const double inLow[],
                       const double inClose[], int* outBegIdx, int* outNBElement, double outReal[]);
/* A third of high plus low plus close: 14, 8 and 11 give 11. It is calculated for each bar by
   itself. */
int TA_TYPPRICE_Lookback(void);

/* WCLPRICE: Weighted Close Price */
TA_RetCode TA_WCLPRICE(int startIdx, int endIdx, const double inHigh[], const double inLow[],
                       const double inClose[], int* outBegIdx, int* outNBElement, double outReal[]);
/* The close counts twice: (high + low + 2 * close) / 4, so 14, 8 and 12 give 11.5. One bar is
   enough. */
int TA_WCLPRICE_Lookback(void);

/* Statistic Functions */

/* BETA: Beta */
TA_RetCode TA_BETA(int startIdx, int endIdx, const double inReal0[], const double inReal1[],
                   int optInTimePeriod, int* outBegIdx, int* outNBElement, double outReal[]);
/* Works on the relative changes of both series, so n pairs of changes need n + 1 bars and the
   lookback is n, unlike TA_CORREL. */
int TA_BETA_Lookback(int optInTimePeriod);

/* CORREL: Pearson's Correlation Coefficient (r) */
TA_RetCode TA_CORREL(int startIdx, int endIdx, const double inReal0[], const double inReal1[],
                     int optInTimePeriod, int* outBegIdx, int* outNBElement, double outReal[]);
/* Uses the values themselves, not their changes, so n pairs take n - 1 earlier bars. */
int TA_CORREL_Lookback(int optInTimePeriod);

/* LINEARREG: Linear Regression */
TA_RetCode TA_LINEARREG(int startIdx, int endIdx, const double inReal[], int optInTimePeriod, int* outBegIdx,
                        int* outNBElement, double outReal[]);
/* Gives the fitted line's value at the last bar of the window; all n points enter the fit, so the
   lookback is n - 1. */
int TA_LINEARREG_Lookback(int optInTimePeriod);

/* LINEARREG_ANGLE: Linear Regression Angle */
TA_RetCode TA_LINEARREG_ANGLE(int startIdx, int endIdx, const double inReal[], int optInTimePeriod,
                              int* outBegIdx, int* outNBElement, double outReal[]);
/* The slope as an angle in degrees. It depends on the price scale, so the angles of differently
   priced instruments are not comparable. */
int TA_LINEARREG_ANGLE_Lookback(int optInTimePeriod);

/* LINEARREG_INTERCEPT: Linear Regression Intercept */
TA_RetCode TA_LINEARREG_INTERCEPT(int startIdx, int endIdx, const double inReal[], int optInTimePeriod,
                                  int* outBegIdx, int* outNBElement, double outReal[]);
/* The line's value at the oldest bar of the window, n - 1 bars before the bar to which the result
   belongs. */
int TA_LINEARREG_INTERCEPT_Lookback(int optInTimePeriod);

/* LINEARREG_SLOPE: Linear Regression Slope */
TA_RetCode TA_LINEARREG_SLOPE(int startIdx, int endIdx, const double inReal[], int optInTimePeriod,
                              int* outBegIdx, int* outNBElement, double outReal[]);
/* The change of the fitted line for each bar, in input units. TA_LINEARREG equals the intercept
   plus n - 1 times this slope. */
int TA_LINEARREG_SLOPE_Lookback(int optInTimePeriod);

/* STDDEV: Standard Deviation */
TA_RetCode TA_STDDEV(int startIdx, int endIdx, const double inReal[], int optInTimePeriod, double optInNbDev,
                     int* outBegIdx, int* outNBElement, double outReal[]);
/* optInNbDev multiplies the deviation and has no effect on the bar count; an invalid one still
   gives -1 here. */
int TA_STDDEV_Lookback(int optInTimePeriod, double optInNbDev);

/* TSF: Time Series Forecast */
TA_RetCode TA_TSF(int startIdx, int endIdx, const double inReal[], int optInTimePeriod, int* outBegIdx,
                  int* outNBElement, double outReal[]);
/* Extends the fitted line one bar beyond the window, so it is TA_LINEARREG plus one slope. The
   forecast is still stored at the last bar of the window. */
int TA_TSF_Lookback(int optInTimePeriod);

/* VAR: Variance */
TA_RetCode TA_VAR(int startIdx, int endIdx, const double inReal[], int optInTimePeriod, double optInNbDev,
                  int* outBegIdx, int* outNBElement, double outReal[]);
/* The square of the deviation without a multiplier, so TA_STDDEV with a factor of 1 is its root.
   The window needs n - 1 earlier bars. */
int TA_VAR_Lookback(int optInTimePeriod, double optInNbDev);

/* Volatility Indicators */

/* ATR: Average True Range */
TA_RetCode TA_ATR(int startIdx, int endIdx, const double inHigh[], const double inLow[],
                  const double inClose[], int optInTimePeriod, int* outBegIdx, int* outNBElement,
                  double outReal[]);
/* Averages true ranges, which need the previous close, so n of them take n earlier bars: a period
   of 14 gives 14. */
int TA_ATR_Lookback(int optInTimePeriod);

/* NATR: Normalized Average True Range */
TA_RetCode TA_NATR(int startIdx, int endIdx, const double inHigh[], const double inLow[],
                   const double inClose[], int optInTimePeriod, int* outBegIdx, int* outNBElement,
                   double outReal[]);
/* The average true range as a percentage of the close, with the lookback of TA_ATR: a range of 2
   at a close of 50 gives 4. */
int TA_NATR_Lookback(int optInTimePeriod);

/* TRANGE: True Range */
TA_RetCode TA_TRANGE(int startIdx, int endIdx, const double inHigh[], const double inLow[],
                     const double inClose[], int* outBegIdx, int* outNBElement, double outReal[]);
/* The previous close enters the range so that gaps count; the very first bar has none, hence a
   lookback of 1. */
int TA_TRANGE_Lookback(void);

/* Volume Indicators */

/* AD: Chaikin A/D Line */
TA_RetCode TA_AD(int startIdx, int endIdx, const double inHigh[], const double inLow[],
                 const double inClose[], const double inVolume[], int* outBegIdx, int* outNBElement,
                 double outReal[]);
/* Zero, because TA_AD starts its running sum at startIdx. The level therefore depends on the
   range: compare values from one call, not from two. A bar with high 12, low 8, close 11 and
   volume 100 adds ((3 - 1) / 4) * 100 = 50. */
int TA_AD_Lookback(void);

/* ADOSC: Chaikin A/D Oscillator */
TA_RetCode TA_ADOSC(int startIdx, int endIdx, const double inHigh[], const double inLow[],
                    const double inClose[], const double inVolume[], int optInFastPeriod, int optInSlowPeriod,
                    int* outBegIdx, int* outNBElement, double outReal[]);
/* The larger period minus 1, whichever argument it is in: 3 and 10 give 9. TA_ADOSC uses these
   bars to build the A/D line and settle both averages. Its result is fast minus slow, so swapped
   periods change the sign. */
int TA_ADOSC_Lookback(int optInFastPeriod, int optInSlowPeriod);

/* NVI: Negative Volume Index */
TA_RetCode TA_NVI(int startIdx, int endIdx, const double inClose[], const double inVolume[], int* outBegIdx,
                  int* outNBElement, double outReal[]);
/* One bar, since volume and close are compared with the bar before. If volume falls while the
   close goes from 50 to 55, the index moves from 100 to 110. Unchanged volume or a previous close
   of 0 leaves it as it was. */
int TA_NVI_Lookback(void);

/* OBV: On Balance Volume */
TA_RetCode TA_OBV(int startIdx, int endIdx, const double inClose[], const double inVolume[], int* outBegIdx,
                  int* outNBElement, double outReal[]);
/* Zero, because the first bar has no comparison: TA_OBV enters it at its own volume, whatever the
   close did before. Equal closes repeat the last value. With closes 10, 11, 11 and 9 and volumes
   5, 3, 4 and 2 the results are 5, 8, 8 and 6. */
int TA_OBV_Lookback(void);

/* PVI: Positive Volume Index */
TA_RetCode TA_PVI(int startIdx, int endIdx, const double inClose[], const double inVolume[], int* outBegIdx,
                  int* outNBElement, double outReal[]);
/* Same history and start of 100 as TA_NVI, with the test reversed to rising volume. Bars with
   unchanged volume move neither index. */
int TA_PVI_Lookback(void);

/* PVT: Price Volume Trend */
TA_RetCode TA_PVT(int startIdx, int endIdx, const double inClose[], const double inVolume[], int* outBegIdx,
                  int* outNBElement, double outReal[]);
/* One bar for the previous close. The sum starts from 0, so the first value is already that bar's
   contribution: 50 to 55 on a volume of 200 gives 20. A previous close of 0 adds nothing, which
   avoids the division. */
int TA_PVT_Lookback(void);

#ifdef __cplusplus
}
#endif

#endif
