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
int TA_ADD_Lookback(void);

/* DIV: Vector Arithmetic Div */
TA_RetCode TA_DIV(int startIdx, int endIdx, const double inReal0[], const double inReal1[], int* outBegIdx,
                  int* outNBElement, double outReal[]);
int TA_DIV_Lookback(void);

/* MAX: Highest value over a specified period */
TA_RetCode TA_MAX(int startIdx, int endIdx, const double inReal[], int optInTimePeriod, int* outBegIdx,
                  int* outNBElement, double outReal[]);
int TA_MAX_Lookback(int optInTimePeriod);

/* MAXINDEX: Index of highest value over a specified period */
TA_RetCode TA_MAXINDEX(int startIdx, int endIdx, const double inReal[], int optInTimePeriod, int* outBegIdx,
                       int* outNBElement, int outInteger[]);
int TA_MAXINDEX_Lookback(int optInTimePeriod);

/* MIN: Lowest value over a specified period */
TA_RetCode TA_MIN(int startIdx, int endIdx, const double inReal[], int optInTimePeriod, int* outBegIdx,
                  int* outNBElement, double outReal[]);
int TA_MIN_Lookback(int optInTimePeriod);

/* MININDEX: Index of lowest value over a specified period */
TA_RetCode TA_MININDEX(int startIdx, int endIdx, const double inReal[], int optInTimePeriod, int* outBegIdx,
                       int* outNBElement, int outInteger[]);
int TA_MININDEX_Lookback(int optInTimePeriod);

/* MINMAX: Lowest and highest values over a specified period */
TA_RetCode TA_MINMAX(int startIdx, int endIdx, const double inReal[], int optInTimePeriod, int* outBegIdx,
                     int* outNBElement, double outMin[], double outMax[]);
int TA_MINMAX_Lookback(int optInTimePeriod);

/* MINMAXINDEX: Indexes of lowest and highest values over a specified period */
TA_RetCode TA_MINMAXINDEX(int startIdx, int endIdx, const double inReal[], int optInTimePeriod,
                          int* outBegIdx, int* outNBElement, int outMinIdx[], int outMaxIdx[]);
int TA_MINMAXINDEX_Lookback(int optInTimePeriod);

/* MULT: Vector Arithmetic Mult */
TA_RetCode TA_MULT(int startIdx, int endIdx, const double inReal0[], const double inReal1[], int* outBegIdx,
                   int* outNBElement, double outReal[]);
int TA_MULT_Lookback(void);

/* SUB: Vector Arithmetic Substraction */
TA_RetCode TA_SUB(int startIdx, int endIdx, const double inReal0[], const double inReal1[], int* outBegIdx,
                  int* outNBElement, double outReal[]);
int TA_SUB_Lookback(void);

/* SUM: Summation */
TA_RetCode TA_SUM(int startIdx, int endIdx, const double inReal[], int optInTimePeriod, int* outBegIdx,
                  int* outNBElement, double outReal[]);
int TA_SUM_Lookback(int optInTimePeriod);

/* Math Transform */

/* ACOS: Vector Trigonometric ACos */
TA_RetCode TA_ACOS(int startIdx, int endIdx, const double inReal[], int* outBegIdx, int* outNBElement,
                   double outReal[]);
int TA_ACOS_Lookback(void);

/* ASIN: Vector Trigonometric ASin */
TA_RetCode TA_ASIN(int startIdx, int endIdx, const double inReal[], int* outBegIdx, int* outNBElement,
                   double outReal[]);
int TA_ASIN_Lookback(void);

/* ATAN: Vector Trigonometric ATan */
TA_RetCode TA_ATAN(int startIdx, int endIdx, const double inReal[], int* outBegIdx, int* outNBElement,
                   double outReal[]);
int TA_ATAN_Lookback(void);

/* CEIL: Vector Ceil */
TA_RetCode TA_CEIL(int startIdx, int endIdx, const double inReal[], int* outBegIdx, int* outNBElement,
                   double outReal[]);
int TA_CEIL_Lookback(void);

/* COS: Vector Trigonometric Cos */
TA_RetCode TA_COS(int startIdx, int endIdx, const double inReal[], int* outBegIdx, int* outNBElement,
                  double outReal[]);
int TA_COS_Lookback(void);

/* COSH: Vector Trigonometric Cosh */
TA_RetCode TA_COSH(int startIdx, int endIdx, const double inReal[], int* outBegIdx, int* outNBElement,
                   double outReal[]);
int TA_COSH_Lookback(void);

/* EXP: Vector Arithmetic Exp */
TA_RetCode TA_EXP(int startIdx, int endIdx, const double inReal[], int* outBegIdx, int* outNBElement,
                  double outReal[]);
int TA_EXP_Lookback(void);

/* FLOOR: Vector Floor */
TA_RetCode TA_FLOOR(int startIdx, int endIdx, const double inReal[], int* outBegIdx, int* outNBElement,
                    double outReal[]);
int TA_FLOOR_Lookback(void);

/* LN: Vector Log Natural */
TA_RetCode TA_LN(int startIdx, int endIdx, const double inReal[], int* outBegIdx, int* outNBElement,
                 double outReal[]);
int TA_LN_Lookback(void);

/* LOG10: Vector Log10 */
TA_RetCode TA_LOG10(int startIdx, int endIdx, const double inReal[], int* outBegIdx, int* outNBElement,
                    double outReal[]);
int TA_LOG10_Lookback(void);

/* SIN: Vector Trigonometric Sin */
TA_RetCode TA_SIN(int startIdx, int endIdx, const double inReal[], int* outBegIdx, int* outNBElement,
                  double outReal[]);
int TA_SIN_Lookback(void);

/* SINH: Vector Trigonometric Sinh */
TA_RetCode TA_SINH(int startIdx, int endIdx, const double inReal[], int* outBegIdx, int* outNBElement,
                   double outReal[]);
int TA_SINH_Lookback(void);

/* SQRT: Vector Square Root */
TA_RetCode TA_SQRT(int startIdx, int endIdx, const double inReal[], int* outBegIdx, int* outNBElement,
                   double outReal[]);
int TA_SQRT_Lookback(void);

/* TAN: Vector Trigonometric Tan */
TA_RetCode TA_TAN(int startIdx, int endIdx, const double inReal[], int* outBegIdx, int* outNBElement,
                  double outReal[]);
int TA_TAN_Lookback(void);

/* TANH: Vector Trigonometric Tanh */
TA_RetCode TA_TANH(int startIdx, int endIdx, const double inReal[], int* outBegIdx, int* outNBElement,
                   double outReal[]);
int TA_TANH_Lookback(void);

/* Momentum Indicators */

/* ADX: Average Directional Movement Index */
TA_RetCode TA_ADX(int startIdx, int endIdx, const double inHigh[], const double inLow[],
                  const double inClose[], int optInTimePeriod, int* outBegIdx, int* outNBElement,
                  double outReal[]);
int TA_ADX_Lookback(int optInTimePeriod);

/* ADXR: Average Directional Movement Index Rating */
TA_RetCode TA_ADXR(int startIdx, int endIdx, const double inHigh[], const double inLow[],
                   const double inClose[], int optInTimePeriod, int* outBegIdx, int* outNBElement,
                   double outReal[]);
int TA_ADXR_Lookback(int optInTimePeriod);

/* APO: Absolute Price Oscillator */
TA_RetCode TA_APO(int startIdx, int endIdx, const double inReal[], int optInFastPeriod, int optInSlowPeriod,
                  TA_MAType optInMAType, int* outBegIdx, int* outNBElement, double outReal[]);
int TA_APO_Lookback(int optInFastPeriod, int optInSlowPeriod, TA_MAType optInMAType);

/* AROON: Aroon */
TA_RetCode TA_AROON(int startIdx, int endIdx, const double inHigh[], const double inLow[],
                    int optInTimePeriod, int* outBegIdx, int* outNBElement, double outAroonDown[],
                    double outAroonUp[]);
int TA_AROON_Lookback(int optInTimePeriod);

/* AROONOSC: Aroon Oscillator */
TA_RetCode TA_AROONOSC(int startIdx, int endIdx, const double inHigh[], const double inLow[],
                       int optInTimePeriod, int* outBegIdx, int* outNBElement, double outReal[]);
int TA_AROONOSC_Lookback(int optInTimePeriod);

/* BOP: Balance Of Power */
TA_RetCode TA_BOP(int startIdx, int endIdx, const double inOpen[], const double inHigh[],
                  const double inLow[], const double inClose[], int* outBegIdx, int* outNBElement,
                  double outReal[]);
int TA_BOP_Lookback(void);

/* CCI: Commodity Channel Index */
TA_RetCode TA_CCI(int startIdx, int endIdx, const double inHigh[], const double inLow[],
                  const double inClose[], int optInTimePeriod, int* outBegIdx, int* outNBElement,
                  double outReal[]);
int TA_CCI_Lookback(int optInTimePeriod);

/* CMO: Chande Momentum Oscillator */
TA_RetCode TA_CMO(int startIdx, int endIdx, const double inReal[], int optInTimePeriod, int* outBegIdx,
                  int* outNBElement, double outReal[]);
int TA_CMO_Lookback(int optInTimePeriod);

/* DX: Directional Movement Index */
TA_RetCode TA_DX(int startIdx, int endIdx, const double inHigh[], const double inLow[],
                 const double inClose[], int optInTimePeriod, int* outBegIdx, int* outNBElement,
                 double outReal[]);
int TA_DX_Lookback(int optInTimePeriod);

/* IMI: Intraday Momentum Index */
TA_RetCode TA_IMI(int startIdx, int endIdx, const double inOpen[], const double inClose[],
                  int optInTimePeriod, int* outBegIdx, int* outNBElement, double outReal[]);
int TA_IMI_Lookback(int optInTimePeriod);

/* MACD: Moving Average Convergence/Divergence */
TA_RetCode TA_MACD(int startIdx, int endIdx, const double inReal[], int optInFastPeriod, int optInSlowPeriod,
                   int optInSignalPeriod, int* outBegIdx, int* outNBElement, double outMACD[],
                   double outMACDSignal[], double outMACDHist[]);
int TA_MACD_Lookback(int optInFastPeriod, int optInSlowPeriod, int optInSignalPeriod);

/* MACDEXT: MACD with controllable MA type */
TA_RetCode TA_MACDEXT(int startIdx, int endIdx, const double inReal[], int optInFastPeriod,
                      TA_MAType optInFastMAType, int optInSlowPeriod, TA_MAType optInSlowMAType,
                      int optInSignalPeriod, TA_MAType optInSignalMAType, int* outBegIdx, int* outNBElement,
                      double outMACD[], double outMACDSignal[], double outMACDHist[]);
int TA_MACDEXT_Lookback(int optInFastPeriod, TA_MAType optInFastMAType, int optInSlowPeriod,
                        TA_MAType optInSlowMAType, int optInSignalPeriod, TA_MAType optInSignalMAType);

/* MACDFIX: Moving Average Convergence/Divergence Fix 12/26 */
TA_RetCode TA_MACDFIX(int startIdx, int endIdx, const double inReal[], int optInSignalPeriod, int* outBegIdx,
                      int* outNBElement, double outMACD[], double outMACDSignal[], double outMACDHist[]);
int TA_MACDFIX_Lookback(int optInSignalPeriod);

/* MFI: Money Flow Index */
TA_RetCode TA_MFI(int startIdx, int endIdx, const double inHigh[], const double inLow[],
                  const double inClose[], const double inVolume[], int optInTimePeriod, int* outBegIdx,
                  int* outNBElement, double outReal[]);
int TA_MFI_Lookback(int optInTimePeriod);

/* MINUS_DI: Minus Directional Indicator */
TA_RetCode TA_MINUS_DI(int startIdx, int endIdx, const double inHigh[], const double inLow[],
                       const double inClose[], int optInTimePeriod, int* outBegIdx, int* outNBElement,
                       double outReal[]);
int TA_MINUS_DI_Lookback(int optInTimePeriod);

/* MINUS_DM: Minus Directional Movement */
TA_RetCode TA_MINUS_DM(int startIdx, int endIdx, const double inHigh[], const double inLow[],
                       int optInTimePeriod, int* outBegIdx, int* outNBElement, double outReal[]);
int TA_MINUS_DM_Lookback(int optInTimePeriod);

/* MOM: Momentum */
TA_RetCode TA_MOM(int startIdx, int endIdx, const double inReal[], int optInTimePeriod, int* outBegIdx,
                  int* outNBElement, double outReal[]);
int TA_MOM_Lookback(int optInTimePeriod);

/* PLUS_DI: Plus Directional Indicator */
TA_RetCode TA_PLUS_DI(int startIdx, int endIdx, const double inHigh[], const double inLow[],
                      const double inClose[], int optInTimePeriod, int* outBegIdx, int* outNBElement,
                      double outReal[]);
int TA_PLUS_DI_Lookback(int optInTimePeriod);

/* PLUS_DM: Plus Directional Movement */
TA_RetCode TA_PLUS_DM(int startIdx, int endIdx, const double inHigh[], const double inLow[],
                      int optInTimePeriod, int* outBegIdx, int* outNBElement, double outReal[]);
int TA_PLUS_DM_Lookback(int optInTimePeriod);

/* PPO: Percentage Price Oscillator */
TA_RetCode TA_PPO(int startIdx, int endIdx, const double inReal[], int optInFastPeriod, int optInSlowPeriod,
                  TA_MAType optInMAType, int* outBegIdx, int* outNBElement, double outReal[]);
int TA_PPO_Lookback(int optInFastPeriod, int optInSlowPeriod, TA_MAType optInMAType);

/* ROC: Rate of change : ((price/prevPrice)-1)*100 */
TA_RetCode TA_ROC(int startIdx, int endIdx, const double inReal[], int optInTimePeriod, int* outBegIdx,
                  int* outNBElement, double outReal[]);
int TA_ROC_Lookback(int optInTimePeriod);

/* ROCP: Rate of change Percentage: (price-prevPrice)/prevPrice */
TA_RetCode TA_ROCP(int startIdx, int endIdx, const double inReal[], int optInTimePeriod, int* outBegIdx,
                   int* outNBElement, double outReal[]);
int TA_ROCP_Lookback(int optInTimePeriod);

/* ROCR: Rate of change ratio: (price/prevPrice) */
TA_RetCode TA_ROCR(int startIdx, int endIdx, const double inReal[], int optInTimePeriod, int* outBegIdx,
                   int* outNBElement, double outReal[]);
int TA_ROCR_Lookback(int optInTimePeriod);

/* ROCR100: Rate of change ratio 100 scale: (price/prevPrice)*100 */
TA_RetCode TA_ROCR100(int startIdx, int endIdx, const double inReal[], int optInTimePeriod, int* outBegIdx,
                      int* outNBElement, double outReal[]);
int TA_ROCR100_Lookback(int optInTimePeriod);

/* RSI: Relative Strength Index */
TA_RetCode TA_RSI(int startIdx, int endIdx, const double inReal[], int optInTimePeriod, int* outBegIdx,
                  int* outNBElement, double outReal[]);
int TA_RSI_Lookback(int optInTimePeriod);

/* STOCH: Stochastic */
TA_RetCode TA_STOCH(int startIdx, int endIdx, const double inHigh[], const double inLow[],
                    const double inClose[], int optInFastK_Period, int optInSlowK_Period,
                    TA_MAType optInSlowK_MAType, int optInSlowD_Period, TA_MAType optInSlowD_MAType,
                    int* outBegIdx, int* outNBElement, double outSlowK[], double outSlowD[]);
int TA_STOCH_Lookback(int optInFastK_Period, int optInSlowK_Period, TA_MAType optInSlowK_MAType,
                      int optInSlowD_Period, TA_MAType optInSlowD_MAType);

/* STOCHF: Stochastic Fast */
TA_RetCode TA_STOCHF(int startIdx, int endIdx, const double inHigh[], const double inLow[],
                     const double inClose[], int optInFastK_Period, int optInFastD_Period,
                     TA_MAType optInFastD_MAType, int* outBegIdx, int* outNBElement, double outFastK[],
                     double outFastD[]);
int TA_STOCHF_Lookback(int optInFastK_Period, int optInFastD_Period, TA_MAType optInFastD_MAType);

/* STOCHRSI: Stochastic Relative Strength Index */
TA_RetCode TA_STOCHRSI(int startIdx, int endIdx, const double inReal[], int optInTimePeriod,
                       int optInFastK_Period, int optInFastD_Period, TA_MAType optInFastD_MAType,
                       int* outBegIdx, int* outNBElement, double outFastK[], double outFastD[]);
int TA_STOCHRSI_Lookback(int optInTimePeriod, int optInFastK_Period, int optInFastD_Period,
                         TA_MAType optInFastD_MAType);

/* TRIX: 1-day Rate-Of-Change (ROC) of a Triple Smooth EMA */
TA_RetCode TA_TRIX(int startIdx, int endIdx, const double inReal[], int optInTimePeriod, int* outBegIdx,
                   int* outNBElement, double outReal[]);
int TA_TRIX_Lookback(int optInTimePeriod);

/* ULTOSC: Ultimate Oscillator */
TA_RetCode TA_ULTOSC(int startIdx, int endIdx, const double inHigh[], const double inLow[],
                     const double inClose[], int optInTimePeriod1, int optInTimePeriod2, int optInTimePeriod3,
                     int* outBegIdx, int* outNBElement, double outReal[]);
int TA_ULTOSC_Lookback(int optInTimePeriod1, int optInTimePeriod2, int optInTimePeriod3);

/* WILLR: Williams' %R */
TA_RetCode TA_WILLR(int startIdx, int endIdx, const double inHigh[], const double inLow[],
                    const double inClose[], int optInTimePeriod, int* outBegIdx, int* outNBElement,
                    double outReal[]);
int TA_WILLR_Lookback(int optInTimePeriod);

/* Overlap Studies */

/* ACCBANDS: Acceleration Bands */
TA_RetCode TA_ACCBANDS(int startIdx, int endIdx, const double inHigh[], const double inLow[],
                       const double inClose[], int optInTimePeriod, int* outBegIdx, int* outNBElement,
                       double outRealUpperBand[], double outRealMiddleBand[], double outRealLowerBand[]);
int TA_ACCBANDS_Lookback(int optInTimePeriod);

/* BBANDS: Bollinger Bands */
TA_RetCode TA_BBANDS(int startIdx, int endIdx, const double inReal[], int optInTimePeriod,
                     double optInNbDevUp, double optInNbDevDn, TA_MAType optInMAType, int* outBegIdx,
                     int* outNBElement, double outRealUpperBand[], double outRealMiddleBand[],
                     double outRealLowerBand[]);
int TA_BBANDS_Lookback(int optInTimePeriod, double optInNbDevUp, double optInNbDevDn, TA_MAType optInMAType);

/* DEMA: Double Exponential Moving Average */
TA_RetCode TA_DEMA(int startIdx, int endIdx, const double inReal[], int optInTimePeriod, int* outBegIdx,
                   int* outNBElement, double outReal[]);
int TA_DEMA_Lookback(int optInTimePeriod);

/* EMA: Exponential Moving Average */
TA_RetCode TA_EMA(int startIdx, int endIdx, const double inReal[], int optInTimePeriod, int* outBegIdx,
                  int* outNBElement, double outReal[]);
int TA_EMA_Lookback(int optInTimePeriod);

/* HT_TRENDLINE: Hilbert Transform - Instantaneous Trendline */
TA_RetCode TA_HT_TRENDLINE(int startIdx, int endIdx, const double inReal[], int* outBegIdx, int* outNBElement,
                           double outReal[]);
int TA_HT_TRENDLINE_Lookback(void);

/* KAMA: Kaufman Adaptive Moving Average */
TA_RetCode TA_KAMA(int startIdx, int endIdx, const double inReal[], int optInTimePeriod, int* outBegIdx,
                   int* outNBElement, double outReal[]);
int TA_KAMA_Lookback(int optInTimePeriod);

/* MA: Moving average */
TA_RetCode TA_MA(int startIdx, int endIdx, const double inReal[], int optInTimePeriod, TA_MAType optInMAType,
                 int* outBegIdx, int* outNBElement, double outReal[]);
int TA_MA_Lookback(int optInTimePeriod, TA_MAType optInMAType);

/* MAMA: MESA Adaptive Moving Average */
TA_RetCode TA_MAMA(int startIdx, int endIdx, const double inReal[], double optInFastLimit,
                   double optInSlowLimit, int* outBegIdx, int* outNBElement, double outMAMA[],
                   double outFAMA[]);
int TA_MAMA_Lookback(double optInFastLimit, double optInSlowLimit);

/* MAVP: Moving average with variable period */
TA_RetCode TA_MAVP(int startIdx, int endIdx, const double inReal[], const double inPeriods[],
                   int optInMinPeriod, int optInMaxPeriod, TA_MAType optInMAType, int* outBegIdx,
                   int* outNBElement, double outReal[]);
int TA_MAVP_Lookback(int optInMinPeriod, int optInMaxPeriod, TA_MAType optInMAType);

/* MIDPOINT: MidPoint over period */
TA_RetCode TA_MIDPOINT(int startIdx, int endIdx, const double inReal[], int optInTimePeriod, int* outBegIdx,
                       int* outNBElement, double outReal[]);
int TA_MIDPOINT_Lookback(int optInTimePeriod);

/* MIDPRICE: Midpoint Price over period */
TA_RetCode TA_MIDPRICE(int startIdx, int endIdx, const double inHigh[], const double inLow[],
                       int optInTimePeriod, int* outBegIdx, int* outNBElement, double outReal[]);
int TA_MIDPRICE_Lookback(int optInTimePeriod);

/* SAR: Parabolic SAR */
TA_RetCode TA_SAR(int startIdx, int endIdx, const double inHigh[], const double inLow[],
                  double optInAcceleration, double optInMaximum, int* outBegIdx, int* outNBElement,
                  double outReal[]);
int TA_SAR_Lookback(double optInAcceleration, double optInMaximum);

/* SAREXT: Parabolic SAR - Extended */
TA_RetCode TA_SAREXT(int startIdx, int endIdx, const double inHigh[], const double inLow[],
                     double optInStartValue, double optInOffsetOnReverse, double optInAccelerationInitLong,
                     double optInAccelerationLong, double optInAccelerationMaxLong,
                     double optInAccelerationInitShort, double optInAccelerationShort,
                     double optInAccelerationMaxShort, int* outBegIdx, int* outNBElement, double outReal[]);
int TA_SAREXT_Lookback(double optInStartValue, double optInOffsetOnReverse, double optInAccelerationInitLong,
                       double optInAccelerationLong, double optInAccelerationMaxLong,
                       double optInAccelerationInitShort, double optInAccelerationShort,
                       double optInAccelerationMaxShort);

/* SMA: Simple Moving Average */
TA_RetCode TA_SMA(int startIdx, int endIdx, const double inReal[], int optInTimePeriod, int* outBegIdx,
                  int* outNBElement, double outReal[]);
int TA_SMA_Lookback(int optInTimePeriod);

/* T3: Triple Exponential Moving Average (T3) */
TA_RetCode TA_T3(int startIdx, int endIdx, const double inReal[], int optInTimePeriod, double optInVFactor,
                 int* outBegIdx, int* outNBElement, double outReal[]);
int TA_T3_Lookback(int optInTimePeriod, double optInVFactor);

/* TEMA: Triple Exponential Moving Average */
TA_RetCode TA_TEMA(int startIdx, int endIdx, const double inReal[], int optInTimePeriod, int* outBegIdx,
                   int* outNBElement, double outReal[]);
int TA_TEMA_Lookback(int optInTimePeriod);

/* TRIMA: Triangular Moving Average */
TA_RetCode TA_TRIMA(int startIdx, int endIdx, const double inReal[], int optInTimePeriod, int* outBegIdx,
                    int* outNBElement, double outReal[]);
int TA_TRIMA_Lookback(int optInTimePeriod);

/* WLMA: Wilders Moving Average */
TA_RetCode TA_WLMA(int startIdx, int endIdx, const double inReal[], int optInTimePeriod, int* outBegIdx,
                   int* outNBElement, double outReal[]);
int TA_WLMA_Lookback(int optInTimePeriod);

/* WMA: Weighted Moving Average */
TA_RetCode TA_WMA(int startIdx, int endIdx, const double inReal[], int optInTimePeriod, int* outBegIdx,
                  int* outNBElement, double outReal[]);
int TA_WMA_Lookback(int optInTimePeriod);

/* Price Transform */

/* AVGDEV: Average Deviation */
TA_RetCode TA_AVGDEV(int startIdx, int endIdx, const double inReal[], int optInTimePeriod, int* outBegIdx,
                     int* outNBElement, double outReal[]);
int TA_AVGDEV_Lookback(int optInTimePeriod);

/* AVGPRICE: Average Price */
TA_RetCode TA_AVGPRICE(int startIdx, int endIdx, const double inOpen[], const double inHigh[],
                       const double inLow[], const double inClose[], int* outBegIdx, int* outNBElement,
                       double outReal[]);
int TA_AVGPRICE_Lookback(void);

/* MEDPRICE: Median Price */
TA_RetCode TA_MEDPRICE(int startIdx, int endIdx, const double inHigh[], const double inLow[], int* outBegIdx,
                       int* outNBElement, double outReal[]);
int TA_MEDPRICE_Lookback(void);

/* TYPPRICE: Typical Price */
TA_RetCode TA_TYPPRICE(int startIdx, int endIdx, const double inHigh[], const double inLow[],
                       const double inClose[], int* outBegIdx, int* outNBElement, double outReal[]);
int TA_TYPPRICE_Lookback(void);

/* WCLPRICE: Weighted Close Price */
TA_RetCode TA_WCLPRICE(int startIdx, int endIdx, const double inHigh[], const double inLow[],
                       const double inClose[], int* outBegIdx, int* outNBElement, double outReal[]);
int TA_WCLPRICE_Lookback(void);

/* Statistic Functions */

/* BETA: Beta */
TA_RetCode TA_BETA(int startIdx, int endIdx, const double inReal0[], const double inReal1[],
                   int optInTimePeriod, int* outBegIdx, int* outNBElement, double outReal[]);
int TA_BETA_Lookback(int optInTimePeriod);

/* CORREL: Pearson's Correlation Coefficient (r) */
TA_RetCode TA_CORREL(int startIdx, int endIdx, const double inReal0[], const double inReal1[],
                     int optInTimePeriod, int* outBegIdx, int* outNBElement, double outReal[]);
int TA_CORREL_Lookback(int optInTimePeriod);

/* LINEARREG: Linear Regression */
TA_RetCode TA_LINEARREG(int startIdx, int endIdx, const double inReal[], int optInTimePeriod, int* outBegIdx,
                        int* outNBElement, double outReal[]);
int TA_LINEARREG_Lookback(int optInTimePeriod);

/* LINEARREG_ANGLE: Linear Regression Angle */
TA_RetCode TA_LINEARREG_ANGLE(int startIdx, int endIdx, const double inReal[], int optInTimePeriod,
                              int* outBegIdx, int* outNBElement, double outReal[]);
int TA_LINEARREG_ANGLE_Lookback(int optInTimePeriod);

/* LINEARREG_INTERCEPT: Linear Regression Intercept */
TA_RetCode TA_LINEARREG_INTERCEPT(int startIdx, int endIdx, const double inReal[], int optInTimePeriod,
                                  int* outBegIdx, int* outNBElement, double outReal[]);
int TA_LINEARREG_INTERCEPT_Lookback(int optInTimePeriod);

/* LINEARREG_SLOPE: Linear Regression Slope */
TA_RetCode TA_LINEARREG_SLOPE(int startIdx, int endIdx, const double inReal[], int optInTimePeriod,
                              int* outBegIdx, int* outNBElement, double outReal[]);
int TA_LINEARREG_SLOPE_Lookback(int optInTimePeriod);

/* STDDEV: Standard Deviation */
TA_RetCode TA_STDDEV(int startIdx, int endIdx, const double inReal[], int optInTimePeriod, double optInNbDev,
                     int* outBegIdx, int* outNBElement, double outReal[]);
int TA_STDDEV_Lookback(int optInTimePeriod, double optInNbDev);

/* TSF: Time Series Forecast */
TA_RetCode TA_TSF(int startIdx, int endIdx, const double inReal[], int optInTimePeriod, int* outBegIdx,
                  int* outNBElement, double outReal[]);
int TA_TSF_Lookback(int optInTimePeriod);

/* VAR: Variance */
TA_RetCode TA_VAR(int startIdx, int endIdx, const double inReal[], int optInTimePeriod, double optInNbDev,
                  int* outBegIdx, int* outNBElement, double outReal[]);
int TA_VAR_Lookback(int optInTimePeriod, double optInNbDev);

/* Volatility Indicators */

/* ATR: Average True Range */
TA_RetCode TA_ATR(int startIdx, int endIdx, const double inHigh[], const double inLow[],
                  const double inClose[], int optInTimePeriod, int* outBegIdx, int* outNBElement,
                  double outReal[]);
int TA_ATR_Lookback(int optInTimePeriod);

/* NATR: Normalized Average True Range */
TA_RetCode TA_NATR(int startIdx, int endIdx, const double inHigh[], const double inLow[],
                   const double inClose[], int optInTimePeriod, int* outBegIdx, int* outNBElement,
                   double outReal[]);
int TA_NATR_Lookback(int optInTimePeriod);

/* TRANGE: True Range */
TA_RetCode TA_TRANGE(int startIdx, int endIdx, const double inHigh[], const double inLow[],
                     const double inClose[], int* outBegIdx, int* outNBElement, double outReal[]);
int TA_TRANGE_Lookback(void);

/* Volume Indicators */

/* AD: Chaikin A/D Line */
TA_RetCode TA_AD(int startIdx, int endIdx, const double inHigh[], const double inLow[],
                 const double inClose[], const double inVolume[], int* outBegIdx, int* outNBElement,
                 double outReal[]);
int TA_AD_Lookback(void);

/* ADOSC: Chaikin A/D Oscillator */
TA_RetCode TA_ADOSC(int startIdx, int endIdx, const double inHigh[], const double inLow[],
                    const double inClose[], const double inVolume[], int optInFastPeriod, int optInSlowPeriod,
                    int* outBegIdx, int* outNBElement, double outReal[]);
int TA_ADOSC_Lookback(int optInFastPeriod, int optInSlowPeriod);

/* NVI: Negative Volume Index */
TA_RetCode TA_NVI(int startIdx, int endIdx, const double inClose[], const double inVolume[], int* outBegIdx,
                  int* outNBElement, double outReal[]);
int TA_NVI_Lookback(void);

/* OBV: On Balance Volume */
TA_RetCode TA_OBV(int startIdx, int endIdx, const double inClose[], const double inVolume[], int* outBegIdx,
                  int* outNBElement, double outReal[]);
int TA_OBV_Lookback(void);

/* PVI: Positive Volume Index */
TA_RetCode TA_PVI(int startIdx, int endIdx, const double inClose[], const double inVolume[], int* outBegIdx,
                  int* outNBElement, double outReal[]);
int TA_PVI_Lookback(void);

/* PVT: Price Volume Trend */
TA_RetCode TA_PVT(int startIdx, int endIdx, const double inClose[], const double inVolume[], int* outBegIdx,
                  int* outNBElement, double outReal[]);
int TA_PVT_Lookback(void);

#ifdef __cplusplus
}
#endif

#endif
