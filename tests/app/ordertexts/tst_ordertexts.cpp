/*
 * Checks the texts made from orders and instrument definitions: the labelled log form, the export
 * line with its header, the confirmation shown for an order and the exchange flag text. It also
 * checks which orders count as working. Ids in an order are resolved through fake caches, which
 * are built fresh before each test and deleted after it, so a test may change them freely.
 * Translators are installed on the application object, which all tests share, so each is removed
 * again before its result is checked.
 */
#include "FakeTradeCaches.h"
#include "app/core/Logger.h"
#include "app/core/OrderTexts.h"
#include "client/wire/Order.h"
#include "client/wire/OrderBook.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTranslator>
#include <QtTest>

#include <cstring>
#include <ctime>

namespace {

// The trade client's caches with one order book per instrument.
class CachesWithBooks : public FakeTradeCaches {
public:
    // A map keeps its elements in place when others are added, so a pointer handed out by findBook
    // stays valid while the entry exists.
    std::map<unsigned, OrderBook> books;

protected:
    const OrderBook* findBook(unsigned id) const override {
        // The lookup must not create an entry: an instrument without a book has to give null,
        // which is a different case from an empty book.
        const auto it = books.find(id);
        return it == books.end() ? nullptr : &it->second;
    }
};

// Starts from all zero bytes, so numeric fields a test does not set are 0 and text fields are
// empty. This is valid only while Order is a plain record without members that need construction.
Order zeroOrder() {
    Order o;
    std::memset(&o, 0, sizeof o);
    return o;
}

// A filled limit buy of 2 lots on account 7 ("ACC-7"), instrument 1001 ("cu2406" on SHFE).
Order filledLimitBuy() {
    // The account and instrument ids must match those that init() puts in the caches, or the text
    // of this order is empty.
    Order o = zeroOrder();
    o.MsgType = '8';
    o.ExecType = '2';
    o.OrdStatus = '2';
    o.Side = '1';
    o.OrdType = '2';
    o.OrderID = 4711;
    o.AccountID = 7;
    o.InstrumentID = 1001;
    o.Price = 70120.0;
    o.Price2 = 0.0;
    o.LastPx = 70120.0;
    o.AvgPx = 70120.5;
    o.LastShares = 2;
    o.LeavesQty = 0;
    o.OrderQty = 2;
    o.CumQty = 2;
    o.TimeInForce = '0';
    o.OrdRejReason = 0;
    o.ExpireDate = 20240614;
    // 2023-11-14 22:13:20 in UTC, the time expected in the texts below.
    o.TransactTime = 1700000000;
    std::strcpy(o.ExecID, "E-1");
    std::strcpy(o.Text, "from ladder");
    return o;
}

// Answers the confirmation text with a long Chinese format, to push the text past its limit.
class LongTranslation : public QTranslator {
public:
    QString translate(const char* context, const char* source, const char*, int) const override {
        if (QByteArray(context) == "QObject" && QByteArray(source).startsWith("Order Type:")) {
            // 600 characters of three bytes are 1800 bytes, well past the limit even before the
            // values are filled in. The placeholders are kept so that the five arguments have
            // somewhere to go.
            return QString(600, QChar(0x4EF7)) + QStringLiteral("%1%2%3%4%5");
        }
        // A null string means that there is no translation here, so other texts keep their source
        // wording.
        return QString();
    }
    // A QTranslator without a loaded file reports itself as empty. This one answers from code, so
    // it must say that it is not.
    bool isEmpty() const override { return false; }
};

} // namespace

class TestOrderTexts : public QObject {
    Q_OBJECT

    CachesWithBooks* m_caches = nullptr;

private Q_SLOTS:
    void initTestCase() {
        // Transaction times are written in local time, so the zone is fixed before any test runs.
        qputenv("TZ", "UTC");
        tzset();
    }

    // Qt calls this before each test function and again for each data row, and cleanup() after
    // each of them.
    void init() {
        m_caches = new CachesWithBooks;
        m_caches->addAccount(7, "ACC-7");
        SecurityDefinition& cu = m_caches->addSecurity(1001, 'F', 0, 10.0f);
        std::strcpy(cu.SecurityExchange, "SHFE");
        std::strcpy(cu.InstrumentCode, "cu2406");
        // Type 'R' is what makes instrument 2002 a spread in the tests below.
        m_caches->addSecurity(2002, 'R');
    }

    void cleanup() {
        delete m_caches;
        m_caches = nullptr;
    }

    void header() {
        // Compared as byte arrays so that Qt prints both texts when they differ.
        QCOMPARE(
            QByteArray::fromStdString(orderCsvHeader()),
            QByteArray("OrdStatus, Side, OrdType, UserID, OrderID, AccountID, ExchangeID, InstrumentID, "
                       "Price, Price2, LastPx, AvgPx, LastShares, LeavesQty, OrderQty, CumQty, TimeInForce, "
                       "RejectReason, ExpireDate, TransactTime, ExecID, Text"));
    }

    void labelledText() {
        // The account and instrument ids appear as names from the caches. The user name comes from
        // there too, since the order sets none.
        QCOMPARE(
            QByteArray::fromStdString(orderToText(*m_caches, filledLimitBuy(), true)),
            QByteArray("OrdStatus: Filled, Side: Buy, OrdType: Limit, UserID: trader1, OrderID: 4711, "
                       "AccountID: ACC-7, ExchangeID: SHFE, InstrumentID: cu2406, Price: 70120, Price2: 0, "
                       "LastPx: 70120, AvgPx: 70120.5, LastShares: 2, LeavesQty: 0, OrderQty: 2, CumQty: 2, "
                       "TimeInForce: Day, RejectReason: OK, ExpireDate: 20240614, "
                       "TransactTime: 2023-11-14 22:13:20, ExecID: E-1, Text: from ladder"));
    }

    void exportLine() {
        const std::string line = orderToText(*m_caches, filledLimitBuy(), false);
        QCOMPARE(
            QByteArray::fromStdString(line),
            QByteArray("Filled, Buy, Limit, trader1, 4711, ACC-7, SHFE, cu2406, 70120, 0, 70120, 70120.5, 2, "
                       "0, 2, 2, Day, OK, 20240614, 2023-11-14 22:13:20, E-1, from ladder"));
        // Header and line are built by separate functions. Equal numbers of separators show that
        // the columns still match: 21 separators for 22 columns.
        QCOMPARE(QByteArray::fromStdString(line).count(", "),
                 QByteArray::fromStdString(orderCsvHeader()).count(", "));
        QCOMPARE(QByteArray::fromStdString(orderCsvHeader()).count(", "), 21);
    }

    // Nothing is escaped: a text with ", " adds separators.
    void textIsNotEscaped() {
        Order o = filledLimitBuy();
        std::strcpy(o.Text, "a, b, c");
        // The 21 separators between the columns plus the two inside the text.
        QCOMPARE(QByteArray::fromStdString(orderToText(*m_caches, o, false)).count(", "), 23);
    }

    void valuesAtTheirEdges() {
        Order o = filledLimitBuy();
        o.TransactTime = 0;
        // Prices are written with six significant digits, not with the instrument's decimals.
        // 1234567 therefore loses its last digit and switches to exponent form, as does 0.00001.
        o.Price = 1234567.0;
        o.Price2 = 0.00001;
        o.LastShares = -3;
        o.OrdRejReason = 'R';
        o.TimeInForce = '9';
        // A full ExecID without a terminating zero byte stops at its capacity.
        std::memset(o.ExecID, 'X', sizeof o.ExecID);
        const QByteArray text = QByteArray::fromStdString(orderToText(*m_caches, o, true));
        QVERIFY(text.contains("TransactTime: 1970-01-01 00:00:00, "));
        QVERIFY(text.contains("Price: 1.23457e+06, "));
        QVERIFY(text.contains("Price2: 1e-05, "));
        QVERIFY(text.contains("LastShares: -3, "));
        QVERIFY(text.contains("RejectReason: Not-Enough-Position-To-Close, "));
        QVERIFY(text.contains("TimeInForce: Unknown, "));
        QVERIFY(text.contains("ExecID: " + QByteArray(32, 'X') + ", Text: "));
    }

    void unknownAccountOrInstrument() {
        Order o = filledLimitBuy();
        o.AccountID = 8;
        // An id that cannot be resolved makes the whole text empty, not just its own column. A
        // caller can use the empty string as the sign of failure.
        QVERIFY(orderToText(*m_caches, o, true).empty());
        o = filledLimitBuy();
        o.InstrumentID = 1;
        QVERIFY(orderToText(*m_caches, o, false).empty());
        const FakeTradeCaches none;
        QVERIFY(orderToText(none, filledLimitBuy(), true).empty());
    }

    void translatedCodeTexts() {
        QTranslator chinese;
        QVERIFY(chinese.load(QStringLiteral("quorvex_zh_CN.qm"), QStringLiteral(QUORVEX_BIN_DIR)));
        QCoreApplication::installTranslator(&chinese);
        const QByteArray text = QByteArray::fromStdString(orderToText(*m_caches, filledLimitBuy(), true));
        // Removed before the checks, because a failed check leaves the function at once and would
        // leave later tests in Chinese.
        QCoreApplication::removeTranslator(&chinese);
        // Only the texts for codes are translated. The labels and the names from the caches stay
        // as they are.
        QVERIFY(text.startsWith("OrdStatus: 全部成交, Side: 买入, OrdType: 限价, UserID: trader1"));
        QVERIFY(text.contains("TimeInForce: 当日有效, RejectReason: 正常, "));
    }

    void definitionText() {
        // A copy, so the changes below do not reach the cached definition.
        SecurityDefinition d = m_caches->securities[1001];
        d.RequestID = 12;
        d.ExchangeID = 3;
        d.TickValue = 50.0f;
        d.StrikePrice = 0.0f;
        d.VersionNumber = 2;
        d.GroupID = 9;
        d.ExpireDate = 20240615;
        // The mask is written in decimal: 0x41 is 64 + 1 = 65.
        d.OrdTypeMask = 0x41;
        std::strcpy(d.Symbol, "cu");
        // All four bytes are used, so the text must stop at the size of the field and not wait for
        // a zero.
        std::memcpy(d.Currency, "CNYX", 4); // full field, no terminating zero
        std::strcpy(d.ExchSecurityID, "cu2406");
        QCOMPARE(QByteArray::fromStdString(securityDefinitionText(d)),
                 QByteArray(
                     "MsgType: SECURITY_DEFINITION, RequestID: 12, ExchangeID: 3, SecurityType: FUTURE, "
                     "DecimalPlace: 0, TickSize: 10, TickValue: 50, StrikePrice: 0, Version: 2, GroupID: 9, "
                     "SecurityID: 1001, ExpiredDate: 20240615, OrdTypeMask: 65, Symbol: cu, Currency: CNYX, "
                     "InstrumentCode: cu2406, ExchSecurityID: cu2406, SecurityExchange: SHFE, "
                     "LegNumber: 0 - "));
        d.SecurityType = 'R';
        d.LegNumber = 2;
        // The fields are the security id, the price factor and the ratio. The text numbers the
        // legs from 1, so Legs[0] appears as Leg[1].
        d.Legs[0] = SecurityLeg{1001, 1.0, 1};
        d.Legs[1] = SecurityLeg{1002, 0.5, -2};
        QVERIFY(QByteArray::fromStdString(securityDefinitionText(d))
                    .endsWith("LegNumber: 2 - Leg[1]<SecurityID: 1001, PriceFactor: 1, LegRatio: 1>, "
                              "Leg[2]<SecurityID: 1002, PriceFactor: 0.5, LegRatio: -2>, "));
        // More legs than the record holds: only its 32 are written.
        d.LegNumber = 100;
        QCOMPARE(QByteArray::fromStdString(securityDefinitionText(d)).count("Leg["), 32);
        // A code without a text leaves the value empty but keeps its label, so the order of the
        // fields does not change.
        d.MsgType = 'q';
        d.SecurityType = 'Q';
        QVERIFY(
            QByteArray::fromStdString(securityDefinitionText(d)).startsWith("MsgType: , RequestID: 12, "));
        QVERIFY(
            QByteArray::fromStdString(securityDefinitionText(d)).contains(", SecurityType: , DecimalPlace"));
    }

    // The log writers pass the texts as values: a "%" in a symbol or an order text is written as it is.
    void logLinesKeepPercentSigns() {
        QTemporaryDir dir;
        const QString path = openDiagnosticLog(dir.filePath(QStringLiteral("log")));
        QVERIFY(!path.isEmpty());
        SecurityDefinition d = m_caches->securities[1001];
        // Used as a printf format, this would read arguments that were never passed, and "%n"
        // would even write through one of them.
        std::strcpy(d.Symbol, "50%s%n");
        logSecurityDefinition(d);
        Order o = filledLimitBuy();
        std::strcpy(o.Text, "100%d off");
        logOrderMessage(*m_caches, o);
        // The log is closed before it is read, so that buffered lines have reached the file.
        closeDiagnosticLog();
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray log = file.readAll();
        // The "] " ties the text to the end of the prefix that the log puts before each message.
        QVERIFY(log.contains("] MsgType: SECURITY_DEFINITION, "));
        QVERIFY(log.contains("Symbol: 50%s%n, "));
        QVERIFY(log.contains("] OrdStatus: Filled, Side: Buy, "));
        QVERIFY(log.contains("Text: 100%d off\n"));
    }

    void confirmation_data() {
        QTest::addColumn<bool>("chinese");
        QTest::addColumn<char>("side");
        QTest::addColumn<QString>("expected");
        QTest::newRow("buy") << false << '1'
                             << "Order Type:\tStop-Limit\nBuy or "
                                "Sell:\tBuy\nQuantity:\t3\nPrice:\t3517.50\nPrice2:\t3520.00\t";
        QTest::newRow("sell")
            << false << '2'
            << "Order Type:\tStop-Limit\nBuy or Sell:\tSell\nQuantity:\t3\nPrice:\t3517.50\n"
               "Price2:\t3520.00\t";
        // Only '1' reads as Buy in these rows. A side code that is neither buy nor sell is still
        // shown as Sell.
        QTest::newRow("any other side is sell")
            << false << '0'
            << "Order Type:\tStop-Limit\nBuy or "
               "Sell:\tSell\nQuantity:\t3\nPrice:\t3517.50\nPrice2:\t3520.00\t";
        QTest::newRow("chinese")
            << true << '2'
            << QString::fromUtf8(
                   "委托类型:\t止损限价\n买卖方向:\t卖出\n数量:\t3\n价格:\t3517.50\n价格2:\t3520.00\t");
    }

    void confirmation() {
        QFETCH(bool, chinese);
        QFETCH(char, side);
        QFETCH(QString, expected);
        QTranslator translator;
        if (chinese) {
            QVERIFY(translator.load(QStringLiteral("quorvex_zh_CN.qm"), QStringLiteral(QUORVEX_BIN_DIR)));
            QCoreApplication::installTranslator(&translator);
        }
        // Type '4' is shown as Stop-Limit, and the 2 is the number of decimals: 3517.5 becomes
        // 3517.50.
        const QString text = orderConfirmationText('4', '0', 2, side, 3, 3517.5, 3520.0);
        // Removing a translator that was never installed does nothing, so the English rows can
        // share this line.
        QCoreApplication::removeTranslator(&translator);
        QCOMPARE(text, expected);
        QVERIFY(text.endsWith(QLatin1Char('\t')));
    }

    void confirmationPricesInSinglePrecision() {
        // 0.1 + 0.2 is not 0.3 in doubles, but shows as 0.3 once narrowed to a float at 6 decimals.
        const QString text = orderConfirmationText('2', '0', 6, '1', 1, 0.1 + 0.2, 1.0 / 3.0);
        QVERIFY(text.contains("Price:\t0.300000\n"));
        QVERIFY(text.contains("Price2:\t0.333333\t"));
        // An unknown type code still gives a text, even together with an unknown time in force and
        // a negative quantity.
        QVERIFY(orderConfirmationText('9', '9', 0, '1', -5, 0, 0).startsWith("Order Type:\tUnknown\n"));
    }

    // A long translation is cut at 1023 bytes without splitting a character.
    void confirmationIsLimited() {
        LongTranslation translator;
        QCoreApplication::installTranslator(&translator);
        const QString text = orderConfirmationText('2', '0', 2, '1', 1, 1.0, 2.0);
        QCoreApplication::removeTranslator(&translator);
        const QByteArray bytes = text.toUtf8();
        QVERIFY(bytes.size() <= 1023);
        // 341 characters of three bytes make exactly 1023 bytes, so the limit is used in full. The
        // integer division would give the last whole character for another limit as well.
        QCOMPARE(bytes.size(), 1023 / 3 * 3);
        QCOMPARE(text, QString(341, QChar(0x4EF7)));
    }

    void extraColumn() {
        // This order on a future has nothing extra to show, so the column and its tooltip are both
        // empty.
        QCOMPARE(orderExtraText(filledLimitBuy(), m_caches->securities[1001]), QString());
        QCOMPARE(orderExtraTooltip(filledLimitBuy(), m_caches->securities[1001]), QString());
    }

    void chinaExchangeFlags_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("text");
        // The key has three parts: a fixed prefix, the instrument id and the flags as a decimal
        // number. The text has two halves, and the second reads Speculator unless the flags say
        // otherwise.
        QTest::newRow("open speculator") << "ChinaExchangeFlag:1001:64"
                                         << "Open/Speculator";
        // The first half is left out for a spread, but the slash stays, so the text begins with
        // it.
        QTest::newRow("spread leaves open/close out") << "ChinaExchangeFlag:2002:64"
                                                      << "/Speculator";
        // 160 is 128 + 32. Two bits are set, and both halves differ from the row with flags 0.
        QTest::newRow("close hedger") << "ChinaExchangeFlag:1001:160"
                                      << "Close/Hedger";
        QTest::newRow("open today") << "ChinaExchangeFlag:1001:1024"
                                    << "Open-Today/Speculator";
        QTest::newRow("close yesterday") << "ChinaExchangeFlag:1001:512"
                                         << "Close-Yesterday/Speculator";
        QTest::newRow("none") << "ChinaExchangeFlag:1001:0"
                              << "None/Speculator";
        QTest::newRow("bad mask reads 0") << "ChinaExchangeFlag:1001:x"
                                          << "None/Speculator";
        // Exactly three parts are needed. One too few or one too many gives an empty text.
        QTest::newRow("two parts") << "ChinaExchangeFlag:1001"
                                   << "";
        QTest::newRow("four parts") << "ChinaExchangeFlag:1001:64:1"
                                    << "";
        QTest::newRow("case differs") << "chinaExchangeFlag:1001:64"
                                      << "";
        QTest::newRow("unknown instrument") << "ChinaExchangeFlag:5:64"
                                            << "";
        // "abc" is read as id 0, which is not in the caches, so the result is the same as for an
        // unknown instrument. A bad mask differs: it also reads as 0, but 0 is a valid set of
        // flags.
        QTest::newRow("bad id reads 0") << "ChinaExchangeFlag:abc:64"
                                        << "";
        QTest::newRow("empty") << ""
                               << "";
    }

    void chinaExchangeFlags() {
        QFETCH(QString, key);
        QFETCH(QString, text);
        QCOMPARE(chinaExchangeFlagText(*m_caches, key), text);
    }

    void workingStatus_data() {
        QTest::addColumn<char>("status");
        QTest::addColumn<bool>("working");
        for (char c : {'8', '2', '3', '4', 'C'}) {
            QTest::newRow(QByteArray(1, c)) << c << false;
        }
        // Every status outside the five above counts as working, including 0 and letters with no
        // meaning here. A new final status would therefore count as working until it is added to
        // the excluded ones.
        for (char c : {'0', '1', '5', '6', '7', '9', 'A', 'B', 'D', 'E', 'F', char(0), 'Z'}) {
            // The number is used as the row name because char(0) would give an empty one. It also
            // keeps '0', which is 48, apart from the zero byte.
            QTest::newRow(QByteArray::number(uchar(c))) << c << true;
        }
    }

    void workingStatus() {
        QFETCH(char, status);
        QFETCH(bool, working);
        Order o = zeroOrder();
        o.OrdStatus = status;
        QCOMPARE(isWorkingOrder(o), working);
    }

    void workingOrdersOfABook() {
        Order report = zeroOrder();
        report.MsgType = '8';
        report.OrdStatus = '0';
        report.OrderID = 1;
        report.AccountID = 7;
        report.InstrumentID = 1001;
        // Indexing the map creates the book on first use. From here on instrument 1001 has a book
        // while 2002 still has none.
        m_caches->books[1001].addMessage(report);

        QVERIFY(hasWorkingOrders(*m_caches, 7, 1001));
        // The book belongs to the instrument and can hold orders of several accounts, so the
        // account must be checked for each order.
        QVERIFY(!hasWorkingOrders(*m_caches, 8, 1001));
        QVERIFY(!hasWorkingOrders(*m_caches, 7, 2002));

        // One vector goes through all three calls. Its content after the first shows whether a
        // later call left it alone or replaced it.
        std::vector<Order> out;
        QVERIFY(workingOrders(*m_caches, 7, 1001, out));
        QCOMPARE(out.size(), size_t(1));
        QCOMPARE(out[0].OrderID, 1u);

        // Without a book the caller's list stays as it was.
        QVERIFY(!workingOrders(*m_caches, 7, 2002, out));
        QCOMPARE(out.size(), size_t(1));
        // With a book but nothing working it is replaced by an empty list.
        QVERIFY(!workingOrders(*m_caches, 8, 1001, out));
        QVERIFY(out.empty());
    }

    void spreads() {
        // The answer comes from the cached definition's type. Ids that are not cached, 0 among
        // them, are simply not spreads.
        QVERIFY(isSpread(*m_caches, 2002));
        QVERIFY(!isSpread(*m_caches, 1001));
        QVERIFY(!isSpread(*m_caches, 3));
        QVERIFY(!isSpread(*m_caches, 0));
    }
};

// Runs the tests with a QCoreApplication, which needs no display but is enough to install
// translators. The generated file included below holds the meta-object code for the class, which
// is needed because the class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestOrderTexts)
#include "tst_ordertexts.moc"
