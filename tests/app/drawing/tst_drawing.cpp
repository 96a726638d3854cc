/*
 * Pins the results of the chart drawing helpers, from line geometry and pen styles to label
 * parsing, value texts, case-insensitive comparison and translated names. The helpers are called
 * directly, without a window. Table-driven tests pair a _data slot that adds rows with a slot that
 * runs once per row; the others use fixed arguments. The translation test changes application-wide
 * state by installing a translator, and undoes that at its end.
 */
#include "app/core/DrawingHelpers.h"

#include <QCoreApplication>
#include <QTranslator>
#include <QtTest>

#include <cmath>

class TestDrawing : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void lineY() {
        const ChartPoint a{0.0, 10.0};
        const ChartPoint b{10.0, 20.0};
        QCOMPARE(lineYAt(a, b, 5.0), 15.0);
        // The line isn't limited to the stretch between its points: with slope 1, x = 20 gives 30
        // and x = -10 gives 0.
        QCOMPARE(lineYAt(a, b, 20.0), 30.0);
        QCOMPARE(lineYAt(a, b, -10.0), 0.0);
        // Equal x values make a vertical line with no single y. The result is infinite or NaN, so
        // it can't serve as a coordinate without an isfinite test.
        QVERIFY(!std::isfinite(lineYAt(a, ChartPoint{0.0, 12.0}, 3.0)));
    }

    void penStyles_data() {
        QTest::addColumn<int>("flag");
        QTest::addColumn<int>("style");
        QTest::newRow("1 line") << 1 << int(Qt::SolidLine);
        QTest::newRow("2 dotted") << 2 << int(Qt::DotLine);
        QTest::newRow("4 dashed") << 4 << int(Qt::DashLine);
        QTest::newRow("8 dots, no pen") << 8 << int(Qt::NoPen);
        // 3 is 1 and 2 together: the value is matched as a whole, not bit by bit, so no pen
        // results.
        QTest::newRow("3 combination") << 3 << int(Qt::NoPen);
        QTest::newRow("16 histogram") << 16 << int(Qt::SolidLine);
        QTest::newRow("8192") << 8192 << int(Qt::SolidLine);
        QTest::newRow("16384") << 16384 << int(Qt::NoPen);
        QTest::newRow("0") << 0 << int(Qt::NoPen);
        QTest::newRow("-1") << -1 << int(Qt::NoPen);
    }

    void penStyles() {
        QFETCH(int, flag);
        QFETCH(int, style);
        QCOMPARE(int(penStyleOfOutputFlag(flag)), style);
    }

    void baseName_data() {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("name");
        QTest::newRow("with parameters") << "MACD (12,26,9)"
                                         << "MACD";
        // The blank before a parenthesis is cut, but a label without parentheses comes back
        // untouched.
        QTest::newRow("no parameters keeps blanks") << " RSI "
                                                    << " RSI ";
        QTest::newRow("empty parentheses") << "KDJ()"
                                           << "KDJ";
        QTest::newRow("empty") << ""
                               << "";
    }

    void baseName() {
        QFETCH(QString, label);
        QFETCH(QString, name);
        QCOMPARE(indicatorBaseName(label), name);
    }

    void parameters_data() {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QList<double>>("values");
        QTest::newRow("three") << "MACD(12,26,9)" << QList<double>{12, 26, 9};
        QTest::newRow("blanks and decimals") << "BBANDS( 20 , 2.5 )" << QList<double>{20, 2.5};
        // A part that is empty or not a number yields 0 instead of being dropped, so later values
        // keep their positions.
        QTest::newRow("empty part and letter") << "X(5,,a)" << QList<double>{5, 0, 0};
        QTest::newRow("empty parentheses") << "KDJ()" << QList<double>{};
        QTest::newRow("blank parentheses") << "KDJ(  )" << QList<double>{};
        QTest::newRow("none") << "MA" << QList<double>{};
        QTest::newRow("no close") << "MA(5" << QList<double>{};
        QTest::newRow("close before open") << "MA)5(" << QList<double>{};
        QTest::newRow("negative") << "SAR(-0.02)" << QList<double>{-0.02};
    }

    void parameters() {
        QFETCH(QString, label);
        QFETCH(QList<double>, values);
        const std::vector<double> parsed = parseIndicatorParameters(label);
        QCOMPARE(QList<double>(parsed.begin(), parsed.end()), values);
    }

    void outputValues() {
        const int ints[] = {7, -3};
        const double reals[] = {1.5, 123456789.0, 0.000012345678};
        const IndicatorSeries intSeries{true, ints};
        const IndicatorSeries realSeries{false, reals};
        QCOMPARE(outputValue(intSeries, 1), -3.0);
        QCOMPARE(outputValueText(intSeries, 0), QStringLiteral("7"));
        QCOMPARE(outputValue(realSeries, 0), 1.5);
        QCOMPARE(outputValueText(realSeries, 0), QStringLiteral("1.5"));
        // Texts have six significant digits and change to exponent form when the number is too
        // large or too small: 123456789 becomes 1.23457e+08.
        QCOMPARE(outputValueText(realSeries, 1), QStringLiteral("1.23457e+08"));
        QCOMPARE(outputValueText(realSeries, 2), QStringLiteral("1.23457e-05"));
        // An index without a value gives 0.0, both in an empty series and below zero.
        QCOMPARE(outputValue(IndicatorSeries{}, 0), 0.0);
        QCOMPARE(outputValue(realSeries, -1), 0.0);
    }

    void compareNoCase_data() {
        QTest::addColumn<QByteArray>("a");
        QTest::addColumn<QByteArray>("b");
        QTest::addColumn<int>("sign");
        QTest::newRow("mixed case") << QByteArray("MAVOLUME") << QByteArray("MaVolume") << 0;
        QTest::newRow("prefix is smaller") << QByteArray("MA") << QByteArray("MAVOLUME") << -1;
        QTest::newRow("longer is larger") << QByteArray("rsi2") << QByteArray("RSI") << 1;
        QTest::newRow("letters") << QByteArray("abc") << QByteArray("ABD") << -1;
        // The codes 91 and 123 differ by 32, as a letter's two cases do, so folding by that bit
        // alone would make them equal.
        QTest::newRow("only ASCII letters fold") << QByteArray("[") << QByteArray("{") << -1;
        // 0xE4 counts as 228 and exceeds the 97 of "a"; as a signed char it would be -28 and sort
        // first.
        QTest::newRow("high bytes unsigned") << QByteArray("\xE4") << QByteArray("a") << 1;
        QTest::newRow("empty") << QByteArray("") << QByteArray("") << 0;
    }

    void compareNoCase() {
        QFETCH(QByteArray, a);
        QFETCH(QByteArray, b);
        QFETCH(int, sign);
        // The qualifier is needed because the test slot of the same name hides the free function.
        const int result = ::compareNoCase(a.constData(), b.constData());
        QCOMPARE((result > 0) - (result < 0), sign);
    }

    void compareNoCaseDifferenceOfBytes() {
        // Folding goes to lower case and the end of a text counts as 0, hence 0 - 118.
        QCOMPARE(::compareNoCase("MA", "MAV"), -int('v'));
        QCOMPARE(::compareNoCase("b", "A"), 1);
    }

    void themeAndGroupNames() {
        QTranslator chinese;
        QVERIFY(chinese.load(QStringLiteral("quorvex_zh_CN.qm"), QStringLiteral(QUORVEX_BIN_DIR)));
        QCOMPARE(translatedThemeName(QStringLiteral("Black Theme")), QStringLiteral("Black Theme"));
        QCoreApplication::installTranslator(&chinese);
        QCOMPARE(translatedThemeName(QStringLiteral("Black Theme")), QString::fromUtf8("黑色主题"));
        QCOMPARE(translatedThemeName(QStringLiteral("White Theme")), QString::fromUtf8("白色主题"));
        // The lookup is case-sensitive, and an unknown name comes back as it is.
        QCOMPARE(translatedThemeName(QStringLiteral("black theme")), QStringLiteral("black theme"));
        QCOMPARE(translatedThemeName(QStringLiteral("My Theme")), QStringLiteral("My Theme"));
        QCOMPARE(translatedIndicatorGroupName(QStringLiteral("Momentum Indicators")),
                 QString::fromUtf8("动量指标"));
        QCOMPARE(translatedIndicatorGroupName(QStringLiteral("Volume Indicators")),
                 QString::fromUtf8("成交量指标"));
        QCOMPARE(translatedIndicatorGroupName(QStringLiteral("Other")), QStringLiteral("Other"));
        QCoreApplication::removeTranslator(&chinese);
    }
};

QTEST_GUILESS_MAIN(TestDrawing)
#include "tst_drawing.moc"
