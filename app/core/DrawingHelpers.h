#pragma once
// Helpers of the charts that need no widget: the line through two chart points, the shown names of themes
// and indicator groups, the pen of an indicator output and the reading of indicator labels and values.

#include "app/core/ChartTypes.h"

#include <QString>
#include <Qt>

#include <vector>

// The y on the line through a and b at x; not finite when a.x equals b.x.
double lineYAt(const ChartPoint& a, const ChartPoint& b, double x);

// The translation (context "QObject") of the two shipped theme names; any other name unchanged.
QString translatedThemeName(const QString& name);
// The translation of the ten group names of the indicator catalogue; any other name unchanged.
QString translatedIndicatorGroupName(const QString& name);

// The pen of an indicator output flag: 2 dotted, 4 dashed, 1 and 16 to 8192 (single bits) solid, any other
// value (8 and combinations of bits included) no pen.
Qt::PenStyle penStyleOfOutputFlag(int flag);

// The part of "name(p1,p2,...)" before the first "(", trimmed; the whole label untrimmed without "(".
QString indicatorBaseName(const QString& label);
// The values between the first "(" and the first ")", split at ","; a part that is not a number gives 0.
// Empty when either parenthesis is missing or nothing stands between them.
std::vector<double> parseIndicatorParameters(const QString& label);

// The value at index, an int widened to double when the series holds ints; 0 for a series without values
// or a negative index.
double outputValue(const IndicatorSeries& series, int index);
// An int value in decimal, a double with the shorter of fixed or exponent notation and 6 significant digits.
QString outputValueText(const IndicatorSeries& series, int index);

// Compares two zero-terminated byte strings with 'A' to 'Z' folded to lower case: the difference of the
// first pair of folded bytes that differ (as unsigned bytes), 0 when equal. A null string counts as empty.
int compareNoCase(const char* a, const char* b);
