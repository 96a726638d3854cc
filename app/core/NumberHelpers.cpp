#include "app/core/NumberHelpers.h"

#include <QByteArray>
#include <QDateTime>
#include <QLocale>

#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

QDateTime localTime(unsigned t) {
    return QDateTime::fromSecsSinceEpoch(static_cast<qint64>(t));
}

const QLocale& englishLocale() {
    static const QLocale locale(QLocale::English, QLocale::UnitedStates);
    return locale;
}

// Scales a value to an integer the way the tick test needs it: truncation toward zero, plus one when the
// dropped fraction is greater than one half. False when the value is not finite or does not fit 64 bits.
bool scaledInteger(double value, std::int64_t* out) {
    // 2^63 is exactly representable; anything at or beyond it would overflow the conversion.
    constexpr double kLimit = 9223372036854775808.0;
    if (!std::isfinite(value) || std::fabs(value) >= kLimit) {
        return false;
    }
    const double whole = std::trunc(value);
    std::int64_t result = static_cast<std::int64_t>(whole);
    if (value - whole > 0.5 && result < INT64_MAX) {
        ++result;
    }
    *out = result;
    return true;
}

} // namespace

QString currentDateTimeText() {
    return QDateTime::currentDateTime().toString(Qt::ISODate);
}

QString dateTimeIsoText(unsigned t) {
    return localTime(t).toString(Qt::ISODate);
}

QString timeText(unsigned t, bool timeOnly) {
    return localTime(t).toString(timeOnly ? QStringLiteral("hh:mm:ss")
                                          : QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

QString dateTimeSlashText(unsigned t) {
    return localTime(t).toString(QStringLiteral("yyyy/MM/dd hh:mm:ss"));
}

unsigned nowUtc() {
    return static_cast<unsigned>(QDateTime::currentSecsSinceEpoch());
}

void copyToCharBuffer(char* dst, int size, const QString& value) {
    if (!dst || size < 1) {
        return;
    }
    const QByteArray bytes = value.toUtf8();
    qsizetype n = qMin<qsizetype>(bytes.size(), size - 1);
    // Back off to the lead byte of a character that the cut would split; continuation bytes are 10xxxxxx.
    while (n > 0 && n < bytes.size() && (static_cast<unsigned char>(bytes[n]) & 0xC0) == 0x80) {
        --n;
    }
    std::memcpy(dst, bytes.constData(), static_cast<size_t>(n));
    dst[n] = '\0';
}

char charFromText(const QString& value) {
    if (value.isEmpty() || value.at(0) == QLatin1Char(' ')) {
        return 0;
    }
    return value.at(0).toLatin1();
}

bool isNumberText(const QString& text) {
    for (QChar c : text) {
        if (!((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('-') ||
              c == QLatin1Char(',') || c == QLatin1Char('.'))) {
            return false;
        }
    }
    return true;
}

QString valueTextOrDefault(const QString& value, const QString& fallback) {
    QString rest = value;
    rest.remove(QLatin1Char('0')).remove(QLatin1Char('.')).remove(QLatin1Char(','));
    return (!rest.isEmpty() && isNumberText(value)) ? value : fallback;
}

QString formatNumber(double value) {
    return englishLocale().toString(value, 'f', 2);
}

double parseNumber(const QString& text) {
    bool ok = false;
    const double value = englishLocale().toDouble(text, &ok);
    return ok ? value : 0.0;
}

QString decimalFormat(signed char n) {
    return QStringLiteral("%0.") + QString::number(qMax<int>(0, n)) + QLatin1Char('f');
}

QString formatFloat(const char* format, float value) {
    if (!format) {
        return {};
    }
    return QString::asprintf(format, static_cast<double>(value));
}

QString priceText(signed char decimals, float price) {
    return QString::number(static_cast<double>(price), 'f', qMax<int>(0, decimals));
}

signed char displayDecimals(signed char decimalPlace) {
    return decimalPlace < 2 ? static_cast<signed char>(2) : decimalPlace;
}

double roundToTick(double price, double tick) {
    if (!(tick > 0.0) || !std::isfinite(tick)) {
        return price;
    }
    // The quotient is truncated in floating point, so a price far from zero or a tiny tick cannot overflow
    // an integer conversion; within 32 bits this is the same as the integer part.
    const double quotient = price >= 0.0 ? (price + tick / 2.0) / tick : (price - tick / 2.0) / tick;
    return tick * std::trunc(quotient);
}

double roundToDecimals(signed char n, double value) {
    double factor = 1.0;
    for (int i = 0; i < n; ++i) {
        factor *= 10.0;
    }
    for (int i = 0; i > n; --i) {
        factor /= 10.0;
    }
    const double scaled = value * factor;
    if (!std::isfinite(scaled)) {
        return value;
    }
    if (value > 0.0) {
        value = std::floor(scaled + 0.5) / factor;
    } else if (value < 0.0) {
        value = std::ceil(scaled - 0.5) / factor;
    }
    return value == 0.0 ? 0.0 : value;
}

double snapToDecimals(signed char n, double value) {
    if (!std::isfinite(value)) {
        return value;
    }
    const double rounded = roundToDecimals(n, value);
    // A float keeps 24 significant bits: its distance to the decimal it stands for is at most half a unit
    // of its last place, 2^-24 of its size; twice that leaves room for the widening's own rounding.
    constexpr double kFloatPrecision = 1.0 / 8388608.0; // 2^-23
    const double size = std::max(std::fabs(value), std::fabs(rounded));
    return std::fabs(rounded - value) <= size * kFloatPrecision ? rounded : value;
}

bool isOnTick(int decimals, double price, double tick) {
    const double scale = std::pow(10.0, qMax(0, decimals));
    std::int64_t scaledTick = 0;
    if (!scaledInteger(tick * scale, &scaledTick)) {
        return false;
    }
    if (scaledTick < 1) {
        return true;
    }
    std::int64_t scaledPrice = 0;
    if (!scaledInteger(price * scale, &scaledPrice)) {
        return false;
    }
    return scaledPrice % scaledTick == 0;
}

void useCNumericLocale() {
    std::setlocale(LC_NUMERIC, "C");
}
