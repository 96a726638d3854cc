/*
 * Pins down how numbers, prices and times become text and back, and how prices are rounded,
 * snapped to their decimals and tested against a tick. Expected values are mostly literals, with
 * many rows at the edges where a simpler calculation goes wrong: halves, float errors, negative
 * zero, overflow and values that are not numbers. Two slots touch state of the whole process. The
 * time zone is set once before the other tests and stays, while the locale test changes the C
 * locale and its environment and puts them back at its end.
 */
#include "app/core/NumberHelpers.h"

#include <QDateTime>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <limits>

class TestNumbers : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() {
        // Local time is UTC here, so the time texts have fixed expected values.
        qputenv("TZ", "UTC");
        // The C library keeps the zone it has read, so it must be told to read TZ again before the
        // first local time is formatted.
        tzset();
    }

    void timeTexts() {
        QCOMPARE(timeText(0, false), QStringLiteral("1970-01-01 00:00:00"));
        QCOMPARE(timeText(0, true), QStringLiteral("00:00:00"));
        QCOMPARE(timeText(1700000000u, false), QStringLiteral("2023-11-14 22:13:20"));
        QCOMPARE(dateTimeIsoText(1700000000u), QStringLiteral("2023-11-14T22:13:20"));
        QCOMPARE(dateTimeSlashText(1700000000u), QStringLiteral("2023/11/14 22:13:20"));
        // The largest unsigned 32-bit time. Read as a signed value it would be -1, which is a date
        // in 1969.
        QCOMPARE(timeText(4294967295u, false), QStringLiteral("2106-02-07 06:28:15"));
        // The current time has no fixed text, so only its shape is checked.
        QVERIFY(QRegularExpression("^\\d{4}-\\d{2}-\\d{2}T\\d{2}:\\d{2}:\\d{2}$")
                    .match(currentDateTimeText())
                    .hasMatch());
        const qint64 now = QDateTime::currentSecsSinceEpoch();
        // The clock may pass into the next second between the two readings, so a difference of 1
        // is allowed.
        QVERIFY(qAbs(qint64(nowUtc()) - now) <= 1);
    }

    void copyToCharBuffer_data() {
        QTest::addColumn<int>("size");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QByteArray>("expected");
        // One byte of the size is kept for the terminating zero, so 16 leaves room for 15
        // characters.
        QTest::newRow("cut to 15 bytes") << 16 << "ABCDEFGHIJKLMNOPQRST" << QByteArray("ABCDEFGHIJKLMNO");
        QTest::newRow("fits") << 16 << "CU2406" << QByteArray("CU2406");
        QTest::newRow("exactly size-1") << 4 << "abc" << QByteArray("abc");
        QTest::newRow("size 1") << 1 << "abc" << QByteArray();
        QTest::newRow("empty") << 8 << "" << QByteArray();
        // Three bytes per character: a cut inside the second one leaves the first only.
        QTest::newRow("no split of a character") << 6 << QString::fromUtf8("价格表") << QByteArray("价");
        // Two characters of three bytes each and the zero make exactly 7.
        QTest::newRow("whole characters fit") << 7 << QString::fromUtf8("价格表") << QByteArray("价格");
        QTest::newRow("mixed") << 5 << QString::fromUtf8("a价b") << QByteArray("a价");
        // The room is 3 bytes, but "a" and the next character need 1 + 3 = 4, so that character is
        // dropped whole.
        QTest::newRow("mixed cut") << 4 << QString::fromUtf8("a价b") << QByteArray("a");
        // This character takes four bytes in UTF-8 and two units in a QString. A cut made by
        // QString units could leave half of it.
        QTest::newRow("four-byte character") << 4 << QString::fromUtf8("x😀") << QByteArray("x");
    }

    // The slot hides the free function of the same name, so the call needs the leading "::". Other
    // slots here do the same.
    void copyToCharBuffer() {
        QFETCH(int, size);
        QFETCH(QString, value);
        QFETCH(QByteArray, expected);
        char buffer[32];
        // The filler makes every written byte visible, and without a terminating zero the
        // comparison below would read filler too.
        std::memset(buffer, 'Z', sizeof buffer);
        ::copyToCharBuffer(buffer, size, value);
        QCOMPARE(QByteArray(buffer), expected);
        // Nothing beyond the terminating zero is touched, and nothing beyond size is written.
        QCOMPARE(buffer[expected.size() + 1], 'Z');
        QVERIFY(expected.size() < size);
    }

    void copyToCharBufferRefusesNothing() {
        ::copyToCharBuffer(nullptr, 8, QStringLiteral("x"));
        char one = 'Z';
        ::copyToCharBuffer(&one, 0, QStringLiteral("x"));
        // With size 0 there is no room even for the terminating zero, so nothing may be written.
        QCOMPARE(one, 'Z');
    }

    void charFromText_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<char>("code");
        QTest::newRow("Buy") << "Buy" << 'B';
        // A leading blank gives 0. It is not skipped to reach the "1" behind it.
        QTest::newRow("blank first") << " 1" << char(0);
        QTest::newRow("empty") << "" << char(0);
        QTest::newRow("digit") << "2" << '2';
    }

    void charFromText() {
        QFETCH(QString, text);
        QFETCH(char, code);
        QCOMPARE(::charFromText(text), code);
    }

    void numberTexts_data() {
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("isNumber");
        QTest::addColumn<QString>("shown");
        // Two answers are checked per text: whether it reads as a number, and what is shown for
        // it. Empty text counts as a number but shows the default, as do texts made of zeros,
        // commas and a point.
        QTest::newRow("empty") << "" << true << "-";
        QTest::newRow("zeros") << "0.000" << true << "-";
        QTest::newRow("zeros and commas") << "0,000.00" << true << "-";
        // The minus sign keeps this from being taken as an empty value, so it is shown unchanged.
        QTest::newRow("minus zero") << "-0.00" << true << "-0.00";
        QTest::newRow("lone minus") << "-" << true << "-";
        QTest::newRow("price") << "101.50" << true << "101.50";
        QTest::newRow("negative") << "-2.5" << true << "-2.5";
        QTest::newRow("letter") << "1.5a" << false << "-";
        // A C or Qt conversion would accept an exponent. Here the letter makes the text no number,
        // and the default is shown.
        QTest::newRow("exponent") << "1e5" << false << "-";
        QTest::newRow("blank") << "1 000" << false << "-";
    }

    void numberTexts() {
        QFETCH(QString, value);
        QFETCH(bool, isNumber);
        QFETCH(QString, shown);
        QCOMPARE(isNumberText(value), isNumber);
        QCOMPARE(valueTextOrDefault(value, QStringLiteral("-")), shown);
    }

    void englishNumbers() {
        QCOMPARE(formatNumber(1234567.891), QStringLiteral("1,234,567.89"));
        QCOMPARE(formatNumber(-0.5), QStringLiteral("-0.50"));
        QCOMPARE(parseNumber(QStringLiteral("1,234.5")), 1234.5);
        QCOMPARE(parseNumber(QStringLiteral("42")), 42.0);
        // Text that cannot be read gives 0, so a caller cannot tell it from a real zero by the
        // result alone.
        QCOMPARE(parseNumber(QStringLiteral("abc")), 0.0);
        QCOMPARE(parseNumber(QString()), 0.0);
    }

    void priceFormats_data() {
        QTest::addColumn<int>("decimals");
        QTest::addColumn<float>("price");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("text");
        QTest::newRow("3") << 3 << 98.2f << "%0.3f"
                           << "98.200";
        // The text is rounded, not cut: 3512.6 without decimals becomes 3513.
        QTest::newRow("0") << 0 << 3512.6f << "%0.0f"
                           << "3513";
        QTest::newRow("2 zero") << 2 << 0.0f << "%0.2f"
                                << "0.00";
        // A negative count is treated as 0 decimals. Put into the format as it is, it would not
        // give a usable precision.
        QTest::newRow("negative count") << -1 << 12.75f << "%0.0f"
                                        << "13";
        QTest::newRow("negative price") << 1 << -2.24f << "%0.1f"
                                        << "-2.2";
    }

    void priceFormats() {
        QFETCH(int, decimals);
        QFETCH(float, price);
        QFETCH(QString, format);
        QFETCH(QString, text);
        const signed char n = static_cast<signed char>(decimals);
        QCOMPARE(decimalFormat(n), format);
        QCOMPARE(priceText(n, price), text);
        // The temporary byte array lives until the whole comparison has been evaluated, so the
        // format pointer stays valid during the call.
        QCOMPARE(formatFloat(decimalFormat(n).toLatin1().constData(), price), text);
    }

    void displayDecimals_data() {
        QTest::addColumn<int>("decimalPlace");
        QTest::addColumn<int>("shown");
        // At least two decimals are shown, and a larger count is kept.
        QTest::newRow("0") << 0 << 2;
        QTest::newRow("-1") << -1 << 2;
        QTest::newRow("2") << 2 << 2;
        QTest::newRow("4") << 4 << 4;
    }

    void displayDecimals() {
        QFETCH(int, decimalPlace);
        QFETCH(int, shown);
        QCOMPARE(int(::displayDecimals(static_cast<signed char>(decimalPlace))), shown);
    }

    void roundToTick_data() {
        QTest::addColumn<double>("price");
        QTest::addColumn<double>("tick");
        QTest::addColumn<double>("rounded");
        // The price is divided by the tick, rounded and multiplied back: 1.26 / 0.05 = 25.2,
        // rounded to 25, gives 1.25. For 1.28 the quotient 25.6 becomes 26 and gives 1.30.
        QTest::newRow("down to 1.25") << 1.26 << 0.05 << 1.25;
        QTest::newRow("up") << 1.28 << 0.05 << 1.30;
        QTest::newRow("negative away from zero") << -1.28 << 0.05 << -1.30;
        // Halves go away from zero. Rounding to the even neighbour would give 2 here and -2 in the
        // next row.
        QTest::newRow("exact half away") << 2.5 << 1.0 << 3.0;
        QTest::newRow("negative exact half away") << -2.5 << 1.0 << -3.0;
        QTest::newRow("negative") << -1.26 << 0.05 << -1.25;
        QTest::newRow("zero") << 0.0 << 0.2 << 0.0;
        QTest::newRow("whole tick") << 3517.0 << 1.0 << 3517.0;
        // The quotient is far beyond 32 bits: an integer conversion would overflow.
        QTest::newRow("quotient beyond 32 bits") << 5.0e9 + 0.3 << 1.0 << 5.0e9;
        QTest::newRow("tiny tick") << 12345.678 << 1e-6 << 12345.678;
        // A tick of 0 or below cannot serve as a divisor, so the price comes back unrounded.
        QTest::newRow("tick 0 keeps the price") << 1.26 << 0.0 << 1.26;
        QTest::newRow("negative tick keeps the price") << 1.26 << -0.05 << 1.26;
    }

    void roundToTick() {
        QFETCH(double, price);
        QFETCH(double, tick);
        QFETCH(double, rounded);
        // Multiplying a whole number by 0.05 can differ from the literal in the last bits, hence
        // the tolerance. The 17 digits in the message are enough to identify the double exactly.
        QVERIFY2(std::fabs(::roundToTick(price, tick) - rounded) < 1e-9,
                 qPrintable(QString::number(::roundToTick(price, tick), 'g', 17)));
    }

    void roundToTickWithoutANumber() {
        // Every ordered comparison with NaN is false, so a check for "tick <= 0" alone would let
        // it through. An infinite tick passes that check as well and would end in 0 * infinity,
        // which is NaN.
        QCOMPARE(::roundToTick(7.5, std::numeric_limits<double>::quiet_NaN()), 7.5);
        QCOMPARE(::roundToTick(7.5, std::numeric_limits<double>::infinity()), 7.5);
    }

    void roundToDecimals_data() {
        QTest::addColumn<int>("n");
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("rounded");
        // The nearest double to 1.005 is slightly smaller, so it rounds down to 1.00. 1.125 in the
        // next row is exact in binary and is a true half.
        QTest::newRow("1.005 lies below the half") << 2 << 1.005 << 1.0;
        QTest::newRow("half away") << 2 << 1.125 << 1.13;
        QTest::newRow("negative half away") << 2 << -1.125 << -1.13;
        // Negative counts round to the left of the point. For -2, 1250 becomes 12.5 hundreds, then
        // 13, then 1300.
        QTest::newRow("tens") << -1 << 1234.0 << 1230.0;
        QTest::newRow("hundreds up") << -2 << 1250.0 << 1300.0;
        QTest::newRow("none") << 0 << 2.5 << 3.0;
        QTest::newRow("six places") << 6 << 12.3456789 << 12.345679;
        // Scaling by 10^6 would overflow to infinity, so the value must come back as it was.
        QTest::newRow("huge value") << 6 << 1e308 << 1e308;
    }

    void roundToDecimals() {
        QFETCH(int, n);
        QFETCH(double, value);
        QFETCH(double, rounded);
        QCOMPARE(::roundToDecimals(static_cast<signed char>(n), value), rounded);
    }

    void roundToDecimalsNeverGivesMinusZero() {
        const double r = ::roundToDecimals(2, -0.001);
        QCOMPARE(r, 0.0);
        // 0.0 and -0.0 compare equal, so only the sign bit shows the difference. Rounding -0.1 to
        // a whole number gives minus zero, which could be printed as "-0.00".
        QVERIFY(!std::signbit(r));
        QVERIFY(!std::signbit(::roundToDecimals(2, -0.0)));
    }

    // A float's error is taken away at the decimals; a value that really has more decimals is kept.
    void snapToDecimals_data() {
        QTest::addColumn<int>("n");
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("snapped");
        // 3456.2f widened to double is 3456.199951171875. The nearest value with one decimal is
        // close enough to be taken as the price that was meant.
        QTest::newRow("float quote") << 1 << double(3456.2f) << 3456.2;
        QTest::newRow("float quote below") << 1 << double(3439.9f) << 3439.9;
        QTest::newRow("float tick") << 1 << double(0.2f) << 0.2;
        QTest::newRow("float tick, three decimals") << 3 << double(0.005f) << 0.005;
        QTest::newRow("negative float") << 2 << double(-12.34f) << -12.34;
        QTest::newRow("large float") << 0 << double(1234567.0f) << 1234567.0;
        // The nearest value with one decimal is 0.05 away, far more than a float's error at this
        // size, so the second decimal is real and must stay.
        QTest::newRow("more decimals kept") << 1 << 3456.25 << 3456.25;
        QTest::newRow("average price kept") << 1 << 3440.0666666 << 3440.0666666;
        QTest::newRow("zero") << 2 << 0.0 << 0.0;
        QTest::newRow("no decimals, whole") << 0 << 17.0 << 17.0;
        QTest::newRow("infinity") << 2 << std::numeric_limits<double>::infinity()
                                  << std::numeric_limits<double>::infinity();
    }

    void snapToDecimals() {
        QFETCH(int, n);
        QFETCH(double, value);
        QFETCH(double, snapped);
        QCOMPARE(::snapToDecimals(static_cast<signed char>(n), value), snapped);
    }

    void isOnTick_data() {
        QTest::addColumn<int>("decimals");
        QTest::addColumn<double>("price");
        QTest::addColumn<double>("tick");
        QTest::addColumn<bool>("onTick");
        // Price and tick are compared as whole numbers at the given decimals: 1025 is 205 * 5,
        // while 1026 in the next row leaves 1.
        QTest::newRow("10.25 / 0.05") << 2 << 10.25 << 0.05 << true;
        QTest::newRow("10.26 / 0.05") << 2 << 10.26 << 0.05 << false;
        // Without decimals the tick of 0.5 is below one whole unit, so it cannot rule out a price
        // and the answer is true.
        QTest::newRow("tick scales below 1") << 0 << 10.3 << 0.5 << true;
        QTest::newRow("whole ticks") << 0 << 3518.0 << 2.0 << true;
        QTest::newRow("odd on 2") << 0 << 3517.0 << 2.0 << false;
        QTest::newRow("negative on tick") << 2 << -10.25 << 0.05 << true;
        // Scaled prices beyond 32 bits: 30,000,000.00 at two decimals is 3,000,000,000.
        QTest::newRow("beyond 32 bits on tick") << 2 << 30000000.05 << 0.05 << true;
        // 3,000,000,007 leaves 2 when divided by 5. The row before scales to 3,000,000,005, which
        // leaves nothing.
        QTest::newRow("beyond 32 bits off tick") << 2 << 30000000.07 << 0.05 << false;
        QTest::newRow("exactly half does not round up") << 1 << 0.05 << 0.1 << true;
        QTest::newRow("negative count counts as 0") << -2 << 7.0 << 2.0 << false;
        // 1e300 * 10^10 exceeds even a double, and no 64-bit integer can hold it. The answer must
        // be false without converting it.
        QTest::newRow("beyond 64 bits") << 10 << 1e300 << 0.5 << false;
        QTest::newRow("not a number") << 2 << std::numeric_limits<double>::quiet_NaN() << 0.05 << false;
    }

    void isOnTick() {
        QFETCH(int, decimals);
        QFETCH(double, price);
        QFETCH(double, tick);
        QFETCH(bool, onTick);
        QCOMPARE(::isOnTick(decimals, price, tick), onTick);
    }

    // Qt's application object adopts the environment's locale for the C library; under a locale with a
    // decimal comma printf-style formats (the log's "%.2f" among them) would print "1,50".
    void numericLocaleIsC() {
        QTemporaryDir locales;
        QProcess localedef;
        // Builds the German locale into the temporary directory, so the test does not depend on
        // which locales are installed.
        localedef.start(QStringLiteral("localedef"),
                        {QStringLiteral("-i"), QStringLiteral("de_DE"), QStringLiteral("-f"),
                         QStringLiteral("UTF-8"), locales.filePath(QStringLiteral("de_DE.UTF-8"))});
        // waitForFinished is also false when the program could not be started, so a machine
        // without localedef skips the test and does not fail it.
        if (!localedef.waitForFinished(60000) || localedef.exitCode() != 0) {
            QSKIP("no German locale can be built on this machine");
        }
        // The C library looks for locales in LOCPATH, so both variables must be set before
        // setlocale reads the environment.
        qputenv("LOCPATH", locales.path().toLocal8Bit());
        qputenv("LC_ALL", "de_DE.UTF-8");
        const char* previous = std::setlocale(LC_ALL, "");
        // setlocale returns the name of the locale now in force, or null if it could not be
        // loaded.
        QVERIFY(previous);
        char text[32];
        std::snprintf(text, sizeof text, "%.2f", 1.5);
        // Proves that the decimal comma is really in effect. Otherwise the check after
        // useCNumericLocale would pass without showing anything.
        QCOMPARE(QByteArray(text), QByteArray("1,50"));
        useCNumericLocale();
        std::snprintf(text, sizeof text, "%.2f", 1.5);
        QCOMPARE(QByteArray(text), QByteArray("1.50"));
        // The locale and the environment belong to the whole process, so they are put back before
        // the temporary directory with the locale files goes away.
        std::setlocale(LC_ALL, "C");
        qunsetenv("LC_ALL");
        qunsetenv("LOCPATH");
    }
};

QTEST_GUILESS_MAIN(TestNumbers)
#include "tst_numbers.moc"
