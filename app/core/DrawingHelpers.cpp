/*
 * Stateless helpers for drawing charts. Theme and group names are looked up in fixed tables and
 * translated on a match, so user-defined names pass through untouched. Indicator labels are cut at
 * their parentheses into a name and numbers, and output values are read from an untyped array
 * whose element type the series itself tells.
 */
#include "app/core/DrawingHelpers.h"

#include <QCoreApplication>
#include <QStringList>

namespace {

QString trObject(const char* source) {
    return QCoreApplication::translate("QObject", source);
}

// Translates name when it is one of the given source texts (exact, case-sensitive), else returns it as it is.
template <size_t N> QString translateKnown(const QString& name, const char* const (&known)[N]) {
    for (const char* source : known) {
        if (name == QLatin1String(source)) {
            return trObject(source);
        }
    }
    return name;
}

// QT_TRANSLATE_NOOP only marks the literals for Qt's translation tools; the lookup happens in
// trObject at each call, so the result follows the translators installed at that moment.
const char* const kThemeNames[] = {
    QT_TRANSLATE_NOOP("QObject", "Black Theme"),
    QT_TRANSLATE_NOOP("QObject", "White Theme"),
};

const char* const kIndicatorGroupNames[] = {
    QT_TRANSLATE_NOOP("QObject", "Custom Indicators"),
    QT_TRANSLATE_NOOP("QObject", "Math Operators"),
    QT_TRANSLATE_NOOP("QObject", "Math Transform"),
    QT_TRANSLATE_NOOP("QObject", "Momentum Indicators"),
    QT_TRANSLATE_NOOP("QObject", "Overlap Studies"),
    QT_TRANSLATE_NOOP("QObject", "Pattern Recognition"),
    QT_TRANSLATE_NOOP("QObject", "Price Transform"),
    QT_TRANSLATE_NOOP("QObject", "Statistic Functions"),
    QT_TRANSLATE_NOOP("QObject", "Volatility Indicators"),
    QT_TRANSLATE_NOOP("QObject", "Volume Indicators"),
};

} // namespace

double lineYAt(const ChartPoint& a, const ChartPoint& b, double x) {
    // Goes from a along the slope: a = (0, 10), b = (4, 18) and x = 1 give 10 + 1 * -8 / -4 = 12.
    // An x outside the two points extends the line.
    return a.y + (x - a.x) * (a.y - b.y) / (a.x - b.x);
}

QString translatedThemeName(const QString& name) {
    return translateKnown(name, kThemeNames);
}

QString translatedIndicatorGroupName(const QString& name) {
    return translateKnown(name, kIndicatorGroupNames);
}

Qt::PenStyle penStyleOfOutputFlag(int flag) {
    switch (flag) {
    case 2:
        return Qt::DotLine;
    case 4:
        return Qt::DashLine;
    case 1:
    case 16:
    case 32:
    case 64:
    case 128:
    case 256:
    case 512:
    case 1024:
    case 2048:
    case 4096:
    case 8192:
        return Qt::SolidLine;
    default:
        return Qt::NoPen;
    }
}

QString indicatorBaseName(const QString& label) {
    const qsizetype open = label.indexOf(QLatin1Char('('));
    return open < 0 ? label : label.left(open).trimmed();
}

std::vector<double> parseIndicatorParameters(const QString& label) {
    const qsizetype open = label.indexOf(QLatin1Char('('));
    const qsizetype close = label.indexOf(QLatin1Char(')'));
    if (open < 0 || close < 0) {
        return {};
    }
    // A ")" before the first "(" leaves nothing between them.
    const QString inner = close > open ? label.mid(open + 1, close - open - 1).trimmed() : QString();
    if (inner.isEmpty()) {
        return {};
    }
    std::vector<double> values;
    // Empty parts are kept so that each value stays at its parameter's position: "X(12, abc,)"
    // gives 12, 0, 0.
    for (const QString& part : inner.split(QLatin1Char(','), Qt::KeepEmptyParts)) {
        bool ok = false;
        const double value = part.trimmed().toDouble(&ok);
        values.push_back(ok ? value : 0.0);
    }
    return values;
}

// The index has no upper check here, so the caller must keep it below the number of elements
// behind values.
double outputValue(const IndicatorSeries& series, int index) {
    if (!series.values || index < 0) {
        return 0.0;
    }
    return series.isInteger ? static_cast<double>(static_cast<const int*>(series.values)[index])
                            : static_cast<const double*>(series.values)[index];
}

QString outputValueText(const IndicatorSeries& series, int index) {
    if (series.isInteger) {
        // The way through double loses nothing, since a double holds every 32-bit int exactly.
        return QString::number(static_cast<int>(outputValue(series, index)));
    }
    return QString::number(outputValue(series, index), 'g', 6);
}

int compareNoCase(const char* a, const char* b) {
    const auto fold = [](unsigned char c) -> int { return (c >= 'A' && c <= 'Z') ? c - 'A' + 'a' : c; };
    const unsigned char* p = reinterpret_cast<const unsigned char*>(a ? a : "");
    const unsigned char* q = reinterpret_cast<const unsigned char*>(b ? b : "");
    for (;; ++p, ++q) {
        const int d = fold(*p) - fold(*q);
        // Testing p alone is enough: with d at 0 and *p at 0, *q is 0 too, because fold maps no
        // other byte to 0. "Ab" against "aC" ends at 'b' - 'c' = -1.
        if (d != 0 || *p == 0) {
            return d;
        }
    }
}
