/*
 * Checks how wire records become database rows. Functions from RecordRows turn a record into an
 * SqlStatement with placeholders and bound values, insert() runs it on a fresh user database, and
 * the stored row is read back as text with its columns joined by "|". Rounding and the leg text
 * are also tested directly, without a database. The expected strings fix the stored format,
 * including how unsigned numbers, zero characters and unterminated text fields come out.
 */
#include "StoreTestSupport.h"

#include "app/core/DBOperator.h"
#include "app/core/RecordRows.h"
#include "client/wire/WireCodec.h"

#include <QtTest>

#include <locale>

using namespace storetest;

namespace {

// All fields except the given ones are zero, so a test sets just those it wants to see in the row.
SecurityDefinition definition(char type, std::uint32_t id) {
    SecurityDefinition d;
    zeroRecord(d);
    d.MsgType = 'd';
    d.SecurityType = type;
    d.SecurityID = id;
    return d;
}

Order order() {
    Order o;
    zeroRecord(o);
    o.MsgType = '8';
    return o;
}

// A locale whose decimal separator is a comma, as a German desktop has.
struct CommaDecimal : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
};

} // namespace

class TestRecordRows : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    // Path of the current test's database; init() replaces it, so rows of one test do not show up
    // in another.
    QString m_user;

    // The operator lives for this call only, so its connection is gone before the row is read
    // back. The statement is not run if the connection fails.
    bool insert(const SqlStatement& statement) {
        DBOperator db(m_user, configDbConnectionName());
        return db.createConnection() && db.executeNonQuery(statement);
    }

private Q_SLOTS:
    void init() {
        m_user = freshUserDb(m_dir);
        QVERIFY(!m_user.isEmpty());
    }

    // Halves round away from zero: -0.0000005 lies midway between 0 and -0.000001 and gives the
    // latter. The float 0.2f widens to about 0.200000003, which is cut back to 0.2. The value
    // 1e300 has no decimals to round and must come back unchanged.
    void rounding_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("stored");
        QTest::newRow("seven decimals") << 12.3456789 << 12.345679;
        QTest::newRow("half away from zero") << -0.0000005 << -0.000001;
        QTest::newRow("float widened") << double(0.2f) << 0.2;
        QTest::newRow("tiny negative is zero") << -0.0000001 << 0.0;
        QTest::newRow("large kept") << 1e300 << 1e300;
    }
    void rounding() {
        QFETCH(double, value);
        QFETCH(double, stored);
        QCOMPARE(roundedToSixDecimals(value), stored);
        // QCOMPARE treats -0.0 and 0.0 as equal, so the sign bit is checked apart, to keep a
        // negative zero out of the database.
        QVERIFY(!std::signbit(roundedToSixDecimals(-0.0000001)));
    }

    // The text is the leg count followed by id/factor/ratio for each leg in brackets. Types 'R'
    // and 'B' have it, even as "0[]" with no legs, while 'S' and 'F' give an empty text even if
    // legs are set. Factors keep six significant digits, not six decimals: 1234567 becomes
    // 1.23457e+06.
    void legInformation_data() {
        QTest::addColumn<char>("type");
        QTest::addColumn<int>("legs");
        QTest::addColumn<double>("factor");
        QTest::addColumn<int>("ratio");
        QTest::addColumn<QString>("text");
        QTest::newRow("spread") << 'R' << 2 << 1.0 << 1 << "2[1001/1/1;1002/1/-1]";
        QTest::newRow("basket of one") << 'B' << 1 << 0.5 << 3 << "1[1001/0.5/3]";
        QTest::newRow("six significant digits") << 'B' << 1 << 1.0 / 3 << 1 << "1[1001/0.333333/1]";
        QTest::newRow("large factor") << 'B' << 1 << 1234567.0 << 1 << "1[1001/1.23457e+06/1]";
        QTest::newRow("small factor") << 'B' << 1 << 0.0000001 << 1 << "1[1001/1e-07/1]";
        QTest::newRow("no legs") << 'R' << 0 << 1.0 << 1 << "0[]";
        QTest::newRow("stock with legs") << 'S' << 2 << 1.0 << 1 << "";
        QTest::newRow("future") << 'F' << 0 << 1.0 << 1 << "";
    }
    void legInformation() {
        QFETCH(char, type);
        QFETCH(int, legs);
        QFETCH(double, factor);
        QFETCH(int, ratio);
        QFETCH(QString, text);
        SecurityDefinition d = definition(type, 1);
        d.LegNumber = static_cast<std::int8_t>(legs);
        for (int i = 0; i < legs; ++i) {
            d.Legs[i].SecurityID = 1001 + static_cast<std::uint32_t>(i);
            d.Legs[i].PriceFactor = factor;
            // The first leg takes the ratio and later ones its negative, so a spread with ratio 1
            // gives 1001/1/1 and 1002/1/-1.
            d.Legs[i].LegRatio = static_cast<std::int8_t>(i == 0 ? ratio : -ratio);
        }
        QCOMPARE(legInformationText(d), text);
        // Under a locale with a decimal comma the stored text stays the same.
        const std::locale previous =
            std::locale::global(std::locale(std::locale::classic(), new CommaDecimal));
        // The text is kept and the old locale put back before the comparison, because a failing
        // QCOMPARE returns at once and would leave the comma in force for later tests.
        const QString underComma = legInformationText(d);
        std::locale::global(previous);
        QCOMPARE(underComma, text);
    }

    // The stated count is printed as it came, but the loop over the legs must stop at the array's
    // end: kMaxLegs entries have kMaxLegs - 1 separators between them.
    void legNumberAboveTheRecordsCapacity() {
        SecurityDefinition d = definition('B', 1);
        d.LegNumber = 40;
        const QString text = legInformationText(d);
        QVERIFY(text.startsWith("40[0/0/0;"));
        QCOMPARE(text.count(';'), kMaxLegs - 1);
    }

    // Unsigned 32-bit values go into signed columns by their bit pattern: 0xFFFFFFF0 is stored as
    // -16 and the mask 0x80000041 as -2147483583. ExpireDate is the exception, kept as text, so
    // 4000000000 stays readable.
    void instrumentRow() {
        SecurityDefinition d = definition('R', 0xFFFFFFF0u);
        d.ExchangeID = -3;
        d.GroupID = 12;
        d.DecimalPlace = 2;
        d.TickSize = 0.2f;
        d.TickValue = 10.0f;
        d.StrikePrice = 3.3f;
        d.ExpireDate = 4000000000u;
        setFieldText(d.Symbol, "ABCDEFGHIJKLMNOP"); // all 16 bytes, no terminator
        setFieldText(d.Currency, "CNY");
        setFieldText(d.InstrumentCode, "IF2301-IF2302");
        // A quote and a second statement inside the text show that values are bound and not pasted
        // into the SQL.
        setFieldText(d.ExchSecurityID, "x'); drop table instruments; --");
        setFieldText(d.SecurityExchange, "CFFEX");
        d.OrdTypeMask = 0x80000041u;
        d.LegNumber = 2;
        d.Legs[0] = {1001, 1.0, 1};
        d.Legs[1] = {1002, 1.0, -1};
        d.VersionNumber = 7;
        const SqlStatement statement = insertInstrumentSql(d);
        // Placeholders and values must agree in number, or the values would not match their
        // columns.
        QCOMPARE(statement.sql.count('?'), 17);
        QCOMPARE(statement.values.size(), 17);
        QVERIFY(insert(statement));
        QCOMPARE(
            single(m_user,
                   "select ID, ExchangeID, GroupID, SecurityType, DecimalPlace, TickSize, TickValue, "
                   "StrikePrice, ExpireDate, typeof(ExpireDate), Symbol, Currency, Code, ExchSecurityID, "
                   "SecurityExchange, OrdTypeMask, LegInformation, VersionNumber from instruments"),
            QString("-16|-3|12|R|2|0.2|10|3.3|4000000000|text|ABCDEFGHIJKLMNOP|CNY|IF2301-IF2302|"
                    "x'); drop table instruments; --|CFFEX|-2147483583|2[1001/1/1;1002/1/-1]|7"));
    }

    // A second insert with the same ID must replace the row instead of failing on the key or
    // adding another.
    void newerDefinitionReplacesTheStoredRow() {
        SecurityDefinition d = definition('F', 5);
        d.VersionNumber = 1;
        QVERIFY(insert(insertInstrumentSql(d)));
        d.VersionNumber = 2;
        QVERIFY(insert(insertInstrumentSql(d)));
        QCOMPARE(rows(m_user, "select ID, VersionNumber from instruments"), QStringList{"5|2"});
    }

    // Fills the fields with values that show each conversion: prices rounded to six decimals,
    // UserID 0x80000000 stored as -2147483648, and OrderInfoMask kept unsigned as 2147483712,
    // unlike the instrument's mask.
    void orderRow() {
        Order o = order();
        o.ExecType = 'F';
        o.OrdStatus = '2';
        o.Side = '1';
        o.OrdType = '2';
        o.TimeInForce = '0';
        o.OrdRejReason = 0;
        o.MsgID = 11;
        o.UserID = 0x80000000u;
        o.OrderID = 21;
        o.ClOrdID = 31;
        o.OrigClOrdID = 30;
        o.AccountID = 41;
        o.ExchangeID = 3;
        o.StrategyID = 0;
        o.InstrumentID = 1001;
        o.Price = 12.3456789;
        o.Price2 = -1.0000004;
        o.LastPx = 12.3456781;
        o.AvgPx = 12.5;
        o.LastShares = 2;
        o.LeavesQty = -1;
        o.OrderQty = 3;
        o.CumQty = 2;
        o.MinQty = 0;
        o.ExpireDate = 20230110;
        o.OrderInfoMask = 0x80000040u;
        // Wider than 32 bits: only the low half is stored, so 0x100000005 reads back as 5.
        o.TransactTime = 0x100000005ull;
        o.Fees = 0.1234566;
        o.Margin = 1000;
        setFieldText(o.ExecID, "E-1");
        setFieldText(o.Account, "ACC1");
        setFieldText(o.ExchOrderID, "X1");
        setFieldText(o.ExchClOrdID, "XC1");
        // 0x81 must read back as 129; treating the byte as signed would give -127.
        o.ReserveBits = 0x81;
        setFieldText(o.Reserve1, "TAGTAGTAG1"); // all ten bytes
        setFieldText(o.Reserve8, "r8");
        setFieldText(o.Text, "Rejected: price");
        const SqlStatement statement = insertOrderMessageSql(o, 20230102);
        QCOMPARE(statement.sql.count('?'), 49);
        QCOMPARE(statement.values.size(), 49);
        QVERIFY(insert(statement));
        QCOMPARE(
            single(
                m_user,
                "select MsgID, MsgType, ExecType, OrdStatus, Side, OrdType, UserID, OrderID, ClOrdID, "
                "OrigClOrdID, AccountID, ExchangeID, StrategyID, InstrumentID, Price, Price2, LastPx, AvgPx, "
                "LastShares, LeavesQty, OrderQty, CumQty, MinQty, TimeInForce, OrderInfoMask, "
                "'<' || OrdRejReason || '>', ExpireDate, TransactTime, Fees, Margin from messages"),
            QString("11|8|F|2|1|2|-2147483648|21|31|30|41|3|0|1001|12.345679|-1|12.345678|12.5|2|-1|3|2|0|0|"
                    "2147483712|< >|20230110|5|0.123457|1000"));
        // Text is stored as Base64, so "Rejected: price" appears encoded, while the other text
        // fields are stored as they are.
        QCOMPARE(
            single(m_user,
                   "select Symbol, IDSource, SecurityID, SecurityExchange, ExecID, Account, ExchOrderID, "
                   "ExchClOrdID, ReserveBits, Reserve1, Reserve2, Reserve8, Text, TradeDate from messages"),
            QString("||||E-1|ACC1|X1|XC1|129|TAGTAGTAG1||r8|UmVqZWN0ZWQ6IHByaWNl|20230102"));
        // The record supplies no row ID, so the database has to assign one.
        QVERIFY(single(m_user, "select ID from messages").toInt() > 0);
    }

    // Base64 works on the raw bytes, so UTF-8 text needs no conversion first. The 64-byte row
    // fills the field and leaves no room for a terminator.
    void orderCharactersAndText_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("stored");
        QTest::newRow("empty") << QByteArray() << "";
        QTest::newRow("one byte") << QByteArray("a") << "YQ==";
        QTest::newRow("full field") << QByteArray(64, 'z') << QString(QByteArray(64, 'z').toBase64());
        QTest::newRow("utf-8") << QByteArray("价格") << QString(QByteArray("价格").toBase64());
    }
    void orderCharactersAndText() {
        QFETCH(QByteArray, text);
        QFETCH(QString, stored);
        Order o = order();
        o.MsgType = 'D';
        // Copies no terminator; the end of shorter texts comes from the zeros already in the
        // record.
        std::memcpy(o.Text, text.constData(), static_cast<std::size_t>(text.size()));
        QVERIFY(insert(insertOrderMessageSql(o, 1)));
        // The six character fields are zero in the record and must be stored as one space each,
        // not as empty text or a zero byte, hence six spaces between the brackets.
        QCOMPARE(single(m_user,
                        "select Text, '<' || ExecType || OrdStatus || Side || OrdType || TimeInForce || "
                        "OrdRejReason || '>' from messages"),
                 stored + "|<      >");
    }
};

QTEST_GUILESS_MAIN(TestRecordRows)
#include "tst_recordrows.moc"
