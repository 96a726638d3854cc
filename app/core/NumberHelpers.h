#pragma once
// Times, numbers and prices as every window and the trade client show and store them. Times are seconds
// since 1970-01-01 UTC in 32 bits and are shown in the machine's local time. Narrow strings are UTF-8.

#include <QString>

// Date and time texts --------------------------------------------------------------------------------

// Now, as "yyyy-MM-ddThh:mm:ss" in local time without a zone.
QString currentDateTimeText();
// t in the same form.
QString dateTimeIsoText(unsigned t);
// "hh:mm:ss" when timeOnly, else "yyyy-MM-dd hh:mm:ss".
QString timeText(unsigned t, bool timeOnly);
// "yyyy/MM/dd hh:mm:ss".
QString dateTimeSlashText(unsigned t);
// The current time in seconds since 1970 (UTC).
unsigned nowUtc();

// Fixed character arrays -----------------------------------------------------------------------------

// Writes the UTF-8 form of value into dst, cut to at most size - 1 bytes, and a terminating zero byte.
// The cut never splits a multi-byte character: a character that does not fit is left out whole. Nothing
// is written when dst is null or size is below 1.
void copyToCharBuffer(char* dst, int size, const QString& value);

// The first character as a one-byte code; 0 for an empty text and for a text that begins with a blank.
char charFromText(const QString& value);

// Number texts ---------------------------------------------------------------------------------------

// Every character is a digit, '-', ',' or '.'; true for the empty text.
bool isNumberText(const QString& text);
// value when it is a number text with something left after removing every '0', '.' and ','; otherwise
// fallback. A price that shows as zero at its precision thus becomes the fallback (an empty cell).
QString valueTextOrDefault(const QString& value, const QString& fallback);
// Fixed notation, 2 decimals, with the English locale's decimal point and group separators.
QString formatNumber(double value);
// The English-locale reading of text (group separators accepted); 0 when it is not a number.
double parseNumber(const QString& text);
// The printf conversion for a double with n decimals ("%0.3f"); a negative n counts as 0.
QString decimalFormat(signed char n);
// value widened to double and formatted printf-style with format (the numeric locale is "C", see
// useCNumericLocale, so the decimal separator is always a point).
QString formatFloat(const char* format, float value);
// price widened to double in fixed notation with decimals decimals; a negative count counts as 0.
QString priceText(signed char decimals, float price);
// The decimals used to show prices: decimalPlace, but at least 2.
signed char displayDecimals(signed char decimalPlace);

// Rounding -------------------------------------------------------------------------------------------

// price rounded to the nearest multiple of tick, halves away from zero. A tick that is not a positive
// finite number leaves the price as it is; a quotient beyond 32 bits is rounded in floating point.
double roundToTick(double price, double tick);
// value rounded to n decimals (n may be negative: tens, hundreds, ...), halves away from zero; -0 is +0.
double roundToDecimals(signed char n, double value);
// A value that arrived as a 4-byte float (a quote, a tick size) taken at n decimals: the number of n
// decimals nearest to it when the two differ by no more than a float's precision (3456.199951171875,
// the float of 3456.2, becomes 3456.2), else the value as it is, so a value with more decimals is never
// rounded away. Not finite: the value as it is.
double snapToDecimals(signed char n, double value);
// Whether price lies on the grid of tick at decimals decimals; true when the scaled tick is below 1.
// The scaled values are compared in 64-bit integers; a negative count counts as 0, and a price whose
// scaled value does not fit 64 bits is not on the tick.
bool isOnTick(int decimals, double price, double tick);

// Numeric locale ---------------------------------------------------------------------------------------

// Sets the C library's numeric locale to "C". Qt's application object adopts the environment's locale
// for the C library when it is created, which would make printf-style price formats print a decimal comma
// under a German or French locale; start-up calls this right after creating the application object.
void useCNumericLocale();
