// What the order views compute without a window: the stored codes and texts of a row, the keys rows are
// found by, the working-order view's decision per report, the sorting regime, a position's figures and a
// spread leg's round trip, the currency factors and the account summary, and the alerts' values and texts.

#include "orders/viewlogic/AlertStack.h"
#include "orders/viewlogic/AlertValues.h"
#include "orders/viewlogic/ColumnFit.h"
#include "orders/viewlogic/OrderRowValues.h"
#include "orders/viewlogic/PositionFigures.h"
#include "orders/viewlogic/SortingGate.h"

#include "app/core/NumberHelpers.h"
#include "app/core/Vocabulary.h"
#include "client/wire/MsgType.h"
#include "client/wire/WireCodec.h"

#include <QtTest>

#include <cmath>
#include <limits>

// Checks the order views' calculations against literal results, with no window or server. Small
// builders make zeroed wire records, each slot sets the fields its case depends on, passes the
// record through one or more view functions and compares what comes out. Table-driven slots come
// in pairs, where the `_data` slot supplies rows and its partner fetches them one by one. No state
// is kept between slots, but the sorting gate, the leg round trip and the alert stack carry state
// within theirs, so the order of calls there is part of the test. The metatype declarations let
// the tables carry the enum and the width lists.
Q_DECLARE_METATYPE(WorkingReportAction)
Q_DECLARE_METATYPE(std::vector<int>)

namespace {

// Zeroing comes first, so a field not set here, such as CumQty or Text, reads as 0 or empty until
// a test fills it. Several tests rely on the fixed values: ClOrdID 5 in the row keys, OrderQty 5
// in the partly filled cases. Pass orderID 0 for an order that has no number yet.
Order report(char execType, char ordStatus, std::uint32_t orderID = 900) {
    Order o;
    zeroRecord(o);
    o.MsgType = EXECUTION_REPORT;
    o.ExecType = execType;
    o.OrdStatus = ordStatus;
    o.OrderID = orderID;
    o.ClOrdID = 5;
    o.Side = '1';
    o.OrdType = '2';
    o.OrderQty = 5;
    return o;
}

// The rate is the worth of one unit in a common measure, so only ratios between two records
// matter: 0.128 against 1.0 makes 1,000 of the one equal to 128 of the other.
CurrencyRecord currency(const char* code, std::uint32_t id, double rate) {
    CurrencyRecord c;
    zeroRecord(c);
    setFieldText(c.Code, code);
    c.ID = id;
    c.Rate = rate;
    return c;
}

// DecimalPlace 2 is what makes the alert tests expect "3456.20" and "12.50". The code and exchange
// feed the contract texts, and SecurityID 35 is only a filler here.
SecurityDefinition instrumentIn(const char* currencyCode) {
    SecurityDefinition d;
    zeroRecord(d);
    d.SecurityID = 35;
    d.DecimalPlace = 2;
    setFieldText(d.Currency, currencyCode);
    setFieldText(d.InstrumentCode, "IF2606");
    setFieldText(d.SecurityExchange, "CFFEX");
    return d;
}

// Both maps must be filled together: account and display currencies are looked up by ID, while an
// instrument names its currency by code. If a code were given twice, the later record's ID would
// win.
CurrencyTable table(std::initializer_list<CurrencyRecord> records) {
    CurrencyTable t;
    for (const CurrencyRecord& c : records) {
        t.byId[c.ID] = c;
        t.idsByCode[std::string(fieldText(c.Code))] = c.ID;
    }
    return t;
}

} // namespace

// Qt Test finds the slots by name and runs `x_data` before `x`. Rename a pair together, or the
// fetching slot loses its table. Column names in addColumn and QFETCH must match as well, in both
// name and type.
class TestOrderViewLogic : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // A code is stored as the decimal number of its character, so '6' becomes "54" and '2' becomes
    // "50".
    void codesRoundTrip() {
        QCOMPARE(codeText('6'), QString("54"));
        QCOMPARE(codeFromText("54"), '6');
        // Empty text, text that is no number and a number too large for a character, such as 300,
        // all give the null code instead of a wrapped or partial value.
        QCOMPARE(codeFromText(""), '\0');
        QCOMPARE(codeFromText("x"), '\0');
        QCOMPARE(codeFromText("300"), '\0');
        QCOMPARE(orderTypeCode('2', 0), QString("50"));
        QCOMPARE(orderTypeCode('2', kOrderInfoSynthetic), QString("#50"));
        // The synthetic mark survives a rebuild of the text from the code.
        QCOMPARE(orderTypeTextFromCode(orderTypeCode('3', kOrderInfoSynthetic)),
                 orderTypeCellText('3', kOrderInfoSynthetic));
        // Only the synthetic flag brings the leading '#'; another flag in the same info field must
        // leave the text unmarked.
        QVERIFY(orderTypeCellText('3', kOrderInfoSynthetic).startsWith('#'));
        QVERIFY(!orderTypeCellText('3', kOrderInfoDetailFlag).startsWith('#'));
        QCOMPARE(orderTypeTextFromCode(QString()), QString());
    }

    // Status '4' is shown as 'F' only when the filled quantity lies strictly between 0 and
    // OrderQty. With an OrderQty of 5, 2 filled changes the status, while 0 and 5 leave it.
    // Expired and filled orders keep their own status whatever the quantity.
    void historyStatusOfABalanceCancel_data() {
        QTest::addColumn<char>("status");
        QTest::addColumn<int>("cumQty");
        QTest::addColumn<char>("shown");
        QTest::newRow("cancel unfilled") << '4' << 0 << '4';
        QTest::newRow("cancel partly filled") << '4' << 2 << 'F';
        QTest::newRow("cancel fully filled") << '4' << 5 << '4';
        QTest::newRow("expired partly filled") << 'C' << 2 << 'C';
        QTest::newRow("filled") << '2' << 5 << '2';
    }
    void historyStatusOfABalanceCancel() {
        QFETCH(char, status);
        QFETCH(int, cumQty);
        QFETCH(char, shown);
        // ExecType stays '4' for every row, so the status and the quantity alone account for the
        // differences in the result.
        Order o = report('4', status);
        o.CumQty = cumQty;
        QCOMPARE(historyStatus(o), shown);
    }

    void reasonIsReadWithinItsField() {
        Order o = report('8', '8');
        std::memset(o.Text, 'x', sizeof o.Text); // no terminator: the field ends the text
        // A second filler in ExtraText makes an overrun visible: reading on from Text into it
        // would bring 'y' into a result that must be exactly 64 'x'.
        std::memset(o.ExtraText, 'y', sizeof o.ExtraText);
        QCOMPARE(orderReasonText(o), QString(64, 'x'));
        // Clearing the record empties Text too, which makes the reason come from the reject code
        // instead.
        zeroRecord(o);
        o.OrdRejReason = '8';
        QCOMPARE(orderReasonText(o), rejectReasonText('8'));
    }

    void rowKeys() {
        // Numbered orders by OrderID; unnumbered ones by ClOrdID, each its own key.
        QCOMPARE(orderRowKey(900, 5), std::uint64_t(900));
        QCOMPARE(orderRowKey(900, 6), orderRowKey(900, 5));
        QVERIFY(orderRowKey(0, 5) != orderRowKey(0, 6));
        // The two kinds of key must not collide: ClOrdID 5 without an order number and OrderID 5
        // are different orders. The key is 64 bits wide while an OrderID has 32, which leaves room
        // to keep them apart.
        QVERIFY(orderRowKey(0, 5) != orderRowKey(5, 0));
        QCOMPARE(orderRowKey(report('8', '8', 0)), orderRowKey(0, 5));
    }

    // ExecType picks the action first; for a restated report, 'D', the choice moves on to
    // OrdStatus. The legFill flag turns what would be a fill into Ignore on both routes.
    void workingReportActions_data() {
        QTest::addColumn<char>("execType");
        QTest::addColumn<char>("status");
        QTest::addColumn<std::uint32_t>("orderID");
        QTest::addColumn<bool>("legFill");
        QTest::addColumn<WorkingReportAction>("action");
        using A = WorkingReportAction;
        QTest::newRow("new") << '0' << '0' << 900u << false << A::Acknowledge;
        QTest::newRow("partial") << '1' << '1' << 900u << false << A::Fill;
        QTest::newRow("fill") << '2' << '2' << 900u << false << A::Fill;
        QTest::newRow("trade") << 'F' << '1' << 900u << false << A::Fill;
        QTest::newRow("leg fill") << '2' << '2' << 900u << true << A::Ignore;
        QTest::newRow("canceled") << '4' << '4' << 900u << false << A::End;
        QTest::newRow("done for day") << '3' << '3' << 900u << false << A::End;
        QTest::newRow("expired") << 'C' << 'C' << 900u << false << A::End;
        QTest::newRow("replaced") << '5' << '5' << 900u << false << A::Replace;
        // A stop counts only while the order's status is still new; the next row has the same
        // ExecType with another status and is ignored.
        QTest::newRow("stopped, new") << '7' << '0' << 900u << false << A::Stop;
        QTest::newRow("stopped, other") << '7' << '7' << 900u << false << A::Ignore;
        // A rejected order may have no number, so OrderID 0 still leads to Reject here. A restated
        // cancel with OrderID 0 is ignored, as the row "restated without id" shows.
        QTest::newRow("rejected") << '8' << '8' << 0u << false << A::Reject;
        QTest::newRow("restated new") << 'D' << '0' << 900u << false << A::Acknowledge;
        QTest::newRow("restated fill") << 'D' << '2' << 900u << false << A::Fill;
        QTest::newRow("restated leg fill") << 'D' << '1' << 900u << true << A::Ignore;
        QTest::newRow("restated done") << 'D' << '3' << 900u << false << A::End;
        QTest::newRow("restated expired") << 'D' << 'C' << 900u << false << A::End;
        QTest::newRow("restated replaced") << 'D' << '5' << 900u << false << A::Replace;
        QTest::newRow("restated rejected") << 'D' << '8' << 900u << false << A::Reject;
        QTest::newRow("restated pending new") << 'D' << 'A' << 900u << false << A::Ignore;
        QTest::newRow("restated without id") << 'D' << '4' << 0u << false << A::Ignore;
        QTest::newRow("restated suspended") << 'D' << '9' << 900u << false << A::Ignore;
        QTest::newRow("pending cancel") << '6' << '6' << 900u << false << A::Ignore;
    }
    void workingReportActions() {
        QFETCH(char, execType);
        QFETCH(char, status);
        QFETCH(std::uint32_t, orderID);
        QFETCH(bool, legFill);
        QFETCH(WorkingReportAction, action);
        QCOMPARE(workingReportAction(report(execType, status, orderID), legFill), action);
    }

    // The order's status decides, not the kind of execution: a trade, 'F', ends the order when the
    // status is '2', just as a plain fill does, and status '1' leaves it working.
    void fillsEndWhenTheOrderEnded() {
        QVERIFY(!fillEndsOrder(report('1', '1')));
        QVERIFY(fillEndsOrder(report('2', '2')));
        QVERIFY(fillEndsOrder(report('F', '2')));
    }

    void sortingRegime() {
        SortingGate gate;
        // Never before the start-up's synchronisation.
        QVERIFY(!gate.suspend());
        // The arguments are the time in seconds and whether the view is visible. Before
        // synchronise() both calls are refused, even with a time and visibility that would do
        // later.
        QVERIFY(!gate.resume(1000, true));
        gate.synchronise();
        QVERIFY(gate.suspend());
        // A refused resume leaves the gate suspended, so the next call at the same second succeeds
        // once the view is visible.
        QVERIFY(!gate.resume(1000, false)); // hidden
        QVERIFY(gate.resume(1000, true));
        QVERIFY(!gate.isSuspended());
        // Five seconds have passed and the view is visible, yet there is nothing to resume because
        // no suspend() came in between.
        QVERIFY(!gate.resume(1005, true)); // nothing changed since
        QVERIFY(gate.suspend());
        // The last resume was at 1000, so 1002 is too early and 1003, exactly 3 seconds on, is
        // allowed.
        QVERIFY(!gate.resume(1002, true)); // at most once every 3 seconds
        QVERIFY(gate.resume(1003, true));
        QVERIFY(gate.suspend());
        // The last resume was at 1003 and the clock now says 5. Taken as elapsed time that is
        // -998, which would hold the sorting back until the clock had caught up.
        QVERIFY(gate.resume(5, true)); // a clock set back counts as long ago
    }

    // One object follows one leg, and each shown() call may move its base, so the three calls must
    // stay in this order. The base starts at 0, which is why the first figures come out unchanged.
    void legRoundTrip() {
        LegRoundTrip leg;
        PositionFigures f;
        f.quantity = 2;
        f.openPnL = 10;
        f.cumPnL = 4;
        f.totalPnL = 14;
        PositionFigures shown = leg.shown(f);
        QCOMPARE(shown.totalPnL, 14.0);
        // Flat: the total becomes the base, the figures restart from 0.
        f.quantity = 0;
        f.openPnL = 0;
        f.cumPnL = 20;
        f.totalPnL = 20;
        shown = leg.shown(f);
        QCOMPARE(shown.openPnL, 0.0);
        QCOMPARE(shown.cumPnL, 0.0);
        QCOMPARE(shown.totalPnL, 0.0);
        // The realised 20 is now kept as the base and taken off later figures, instead of being
        // shown as part of the next trade.
        QCOMPARE(leg.base(), 20.0);
        // The next trade counts from the base.
        f.quantity = -1;
        f.openPnL = 3;
        f.cumPnL = 25;
        f.totalPnL = 28;
        // The base comes off the cumulative and total figures, not off the open one: 25 - 20 = 5
        // and 28 - 20 = 8, while the open 3 stays, so open plus cumulative still equals the total.
        // A short quantity counts as a position like a long one.
        shown = leg.shown(f);
        QCOMPARE(shown.openPnL, 3.0);
        QCOMPARE(shown.cumPnL, 5.0);
        QCOMPARE(shown.totalPnL, 8.0);
    }

    void spreadRowSumsItsLegs() {
        PositionFigures a, b;
        a.openPnL = 1.5;
        a.cumPnL = 2;
        a.totalPnL = 3.5;
        a.fee = 4;
        a.margin = 100;
        a.quantity = 1;
        b.openPnL = -0.5;
        b.cumPnL = 1;
        b.totalPnL = 0.5;
        b.fee = 4;
        b.margin = 50;
        b.quantity = -1;
        // The money adds up even where the quantities cancel: one long and one short leg give
        // quantity 0 but a margin of 100 + 50 = 150.
        const PositionFigures s = sumOfLegs({a, b});
        QCOMPARE(s.openPnL, 1.0);
        QCOMPARE(s.cumPnL, 3.0);
        QCOMPARE(s.totalPnL, 4.0);
        QCOMPARE(s.fee, 8.0);
        QCOMPARE(s.margin, 150.0);
        QCOMPARE(s.quantity, 0);
    }

    void currencyFactors() {
        const CurrencyTable t = table({currency("USD", 1, 1.0), currency("HKD", 2, 0.128)});
        const SecurityDefinition hkd = instrumentIn("HKD");
        // The factor is the instrument's rate divided by the display currency's: 0.128 / 1.0 here,
        // and 1.0 / 0.128 = 7.8125 the other way round. It is an optional, so it may be
        // dereferenced only where a factor is known to exist.
        QCOMPARE(*conversionFactor(t, t.find(1), hkd), 0.128);
        QCOMPARE(*conversionFactor(t, t.find(2), instrumentIn("USD")), 1.0 / 0.128);
        QCOMPARE(*rateRatio(t.find(2), t.find(2)), 1.0);
        // Unknown: an instrument currency the cache lacks, an empty one, an unknown display currency.
        QVERIFY(!conversionFactor(t, t.find(1), instrumentIn("JPY")));
        QVERIFY(!conversionFactor(t, t.find(1), instrumentIn("")));
        QVERIFY(!conversionFactor(t, t.find(7), hkd));
        // A rate of 0 or NaN gives no ratio at all, so money is reported as unconverted instead of
        // turning into 0, infinity or NaN.
        QVERIFY(!rateRatio(t.find(1), currency("BAD", 9, 0.0)));
        QVERIFY(!rateRatio(t.find(1), currency("NAN", 9, std::numeric_limits<double>::quiet_NaN())));
        // The display currency is the base currency when one is chosen, else the account's.
        AccountRecord account;
        zeroRecord(account);
        account.CurrencyID = 2;
        // A base currency with ID 0 means none is chosen, so the account's currency 2 is used; the
        // next line chooses 1, and that wins.
        QCOMPARE(displayCurrency(t, currency("", 0, 0), account).ID, 2u);
        QCOMPARE(displayCurrency(t, t.find(1), account).ID, 1u);
        account.CurrencyID = 9;
        // An account currency the table lacks comes back as a record with ID 0, not as an error.
        QCOMPARE(accountCurrency(t, account).ID, 0u);
    }

    // A USD account with SODNLV 100,000 and one HKD position at 0.128 with a total of 1,000, fees 20 and
    // margin 5,000 (account currency).
    void accountSummaryWorkedExample() {
        const CurrencyTable t = table({currency("USD", 1, 1.0), currency("HKD", 2, 0.128)});
        AccountRecord account;
        zeroRecord(account);
        account.CurrencyID = 1;
        account.SODNLV = 100000;
        const CurrencyRecord display = displayCurrency(t, currency("", 0, 0), account);
        SummaryPosition p;
        p.figures.quantity = 3;
        p.figures.openPnL = 400;
        p.figures.cumPnL = 600;
        p.figures.totalPnL = 1000;
        p.figures.fee = 20;
        p.figures.margin = 5000;
        p.longQty = 3;
        // Only the position's profit figures go through this factor. The fee and margin are
        // already in the account's currency and go through the account's own ratio, which is 1
        // here.
        p.factor = conversionFactor(t, display, instrumentIn("HKD"));
        const AccountSummary s =
            summarizeAccount("ACC1", account.SODNLV, rateRatio(display, accountCurrency(t, account)), {p});
        QCOMPARE(s.accountCode, std::string("ACC1"));
        // 1,000 x 0.128 = 128 in total and 400 x 0.128 = 51.2 open, while the fees stay 20 instead
        // of becoming 2.56.
        QCOMPARE(s.totalPnL, 128.0);
        QCOMPARE(s.openPnL, 51.2);
        QCOMPARE(s.fees, 20.0);
        QCOMPARE(s.margin, 5000.0);
        // 100,000 + 128 - 20 = 100,108; taking off the margin of 5,000 leaves 95,108 free.
        QCOMPARE(s.equity, 100108.0);
        QCOMPARE(s.freeMargin, 95108.0);
        QCOMPARE(s.longQty, 3);
        QCOMPARE(s.unconverted, 0);
        QVERIFY(s.accountConverted);
    }

    void accountSummaryEdges() {
        // No positions: Equity = SODNLV x r - fees, FreeMargin = Equity - margin.
        AccountSummary s = summarizeAccount("A", 1000, 2.0, {});
        QCOMPARE(s.equity, 2000.0);
        QCOMPARE(s.freeMargin, 2000.0);
        // A long of 3 and a short of 2 in two instruments; one of them in a currency without a rate is
        // counted in the quantities, not in the money.
        SummaryPosition longOne, shortOne;
        longOne.longQty = 3;
        longOne.figures.totalPnL = 10;
        longOne.factor = 1.0;
        // A short quantity goes in as a negative number and comes out of the summary as the count
        // 2. The factor is left unset, which marks this position as not convertible.
        shortOne.shortQty = -2;
        shortOne.figures.totalPnL = 999;
        shortOne.figures.fee = 1;
        s = summarizeAccount("A", 1000, 1.0, {longOne, shortOne});
        QCOMPARE(s.longQty, 3);
        QCOMPARE(s.shortQty, 2);
        QCOMPARE(s.totalPnL, 10.0);
        QCOMPARE(s.unconverted, 1);
        QCOMPARE(s.fees, 1.0);
        // The 999 is left out but the fee of 1 still counts, as fees need only the account's
        // ratio: 1,000 + 10 - 1 = 1,009.
        QCOMPARE(s.equity, 1009.0);
        // An account whose currency cannot be converted is shown unconverted and says so.
        s = summarizeAccount("A", 1000, std::nullopt, {});
        QVERIFY(!s.accountConverted);
        // With no ratio the start-of-day value passes through as it is, so accountConverted must
        // be read along with the figure to know which currency it is in.
        QCOMPARE(s.equity, 1000.0);
        // The start of a row: equity and free margin are the start-of-day value.
        AccountRecord account;
        zeroRecord(account);
        account.SODNLV = 5.5;
        setFieldText(account.AccountCode, "ACC9");
        s = initialAccountSummary(account);
        QCOMPARE(s.equity, 5.5);
        QCOMPARE(s.freeMargin, 5.5);
        QCOMPARE(s.accountCode, std::string("ACC9"));
    }

    // "Pnl Pctg" is the equity as a share of the start-of-day value in the same currency: 100 at the start.
    void pnlPercentageOfTheSummary() {
        SummaryPosition losing;
        losing.longQty = 2;
        losing.figures.totalPnL = -12500; // in an instrument currency worth twice the display's
        losing.factor = 2.0;
        // The start-of-day value becomes 100,000 x 0.5 = 50,000 and the loss 12,500 x 2 = 25,000,
        // leaving 25,000, or 50 percent. Dividing by the unconverted 100,000 would give 25.
        const AccountSummary s = summarizeAccount("A", 100000, 0.5, {losing});
        QCOMPARE(s.equity, 50000.0 - 25000.0);
        QVERIFY(s.pnlPercentage.has_value());
        QCOMPARE(*s.pnlPercentage, 50.0);
        QCOMPARE(*summarizeAccount("A", 100000, 1.0, {}).pnlPercentage, 100.0);
        // A start-of-day value of zero or less gives no percentage, since a share of it would be
        // infinite or have a misleading sign. An equity that is NaN gives none either.
        QVERIFY(!summarizeAccount("A", 0.0, 1.0, {}).pnlPercentage);
        QVERIFY(!summarizeAccount("A", -5.0, 1.0, {}).pnlPercentage);
        QVERIFY(!pnlPercentage(std::numeric_limits<double>::quiet_NaN(), 100.0));
        AccountRecord account;
        zeroRecord(account);
        account.SODNLV = 200.0;
        QCOMPARE(*initialAccountSummary(account).pnlPercentage, 100.0);
        account.SODNLV = 0.0;
        QVERIFY(!initialAccountSummary(account).pnlPercentage);
    }

    // Levels are fractions while the percentage is in hundredths, so 0.8 is compared as 80. A
    // state begins strictly below its level: 80.0 is still None and 50.0 still Warning. An account
    // without lots has no state, however low it stands.
    void riskStates_data() {
        QTest::addColumn<double>("percentage"); // NaN stands for none
        QTest::addColumn<double>("warning");
        QTest::addColumn<double>("forceFlat");
        QTest::addColumn<bool>("holdsLots");
        QTest::addColumn<int>("state");
        const int none = int(RiskState::None);
        const int warning = int(RiskState::Warning);
        const int forceFlat = int(RiskState::ForceFlat);
        QTest::newRow("at the start of the day") << 100.0 << 0.8 << 0.5 << true << none;
        QTest::newRow("just above the warning") << 80.0 << 0.8 << 0.5 << true << none;
        QTest::newRow("below the warning") << 79.99 << 0.8 << 0.5 << true << warning;
        QTest::newRow("just above force flat") << 50.0 << 0.8 << 0.5 << true << warning;
        QTest::newRow("below force flat") << 49.5 << 0.8 << 0.5 << true << forceFlat;
        QTest::newRow("no start-of-day value")
            << std::numeric_limits<double>::quiet_NaN() << 0.8 << 0.5 << true << none;
        QTest::newRow("equity below zero") << -5.0 << 0.8 << 0.5 << true << forceFlat;
        QTest::newRow("no lots, deep below") << 10.0 << 0.8 << 0.5 << false << none;
        QTest::newRow("no levels") << 10.0 << 0.0 << 0.0 << true << none;
        // A warning level of 0 does not stop the other level from working: 30 is below 0.4, or 40
        // percent.
        QTest::newRow("force flat only") << 30.0 << 0.0 << 0.4 << true << forceFlat;
        QTest::newRow("a gain") << 140.0 << 0.8 << 0.5 << true << none;
    }
    void riskStates() {
        QFETCH(double, percentage);
        QFETCH(double, warning);
        QFETCH(double, forceFlat);
        QFETCH(bool, holdsLots);
        QFETCH(int, state);
        const std::optional<double> p =
            std::isnan(percentage) ? std::nullopt : std::optional<double>(percentage);
        QCOMPARE(int(riskState(p, warning, forceFlat, holdsLots)), state);
    }

    void riskStateNames() {
        QCOMPARE(QString(riskStateName(RiskState::Warning)), QString("Warning"));
        QCOMPARE(QString(riskStateName(RiskState::ForceFlat)), QString("ForceFlat"));
        // A null and an empty QString compare equal, so this holds whichever of the two the empty
        // name yields.
        QCOMPARE(QString(riskStateName(RiskState::None)), QString());
    }

    // Money is shown from its value with two decimals: no tick value takes part (none divides by a tick
    // value of 0, none truncates to an int), and what rounds to zero shows as a plain 0.00.
    void moneyShownFromTheValue_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("two decimals stay") << 6.67 << "6.67";
        QTest::newRow("beyond an int") << 12345678901.5 << "12,345,678,901.50";
        QTest::newRow("negative") << -1234.5 << "-1,234.50";
        // Rounding alone would keep the sign and show "-0.00". NaN and infinity, in the rows
        // below, also end as a plain zero.
        QTest::newRow("rounds to zero") << -0.004 << "0.00";
        QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << "0.00";
        QTest::newRow("infinite") << std::numeric_limits<double>::infinity() << "0.00";
    }
    void moneyShownFromTheValue() {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(formatNumber(shownMoney(value)), text);
    }

    // The first ID is used when it is not 0; otherwise the second, the instrument's, identifies
    // the position.
    void positionKeys() {
        QCOMPARE(positionKeyId(0, 35), 35u);
        QCOMPARE(positionKeyId(900, 35), 900u);
    }

    // A column short of its needed width takes from the spare room of others, where spare is
    // planned minus needed. A column planned at 0 counts as hidden and gets nothing, whatever its
    // text needs.
    void columnsFitTheirTexts_data() {
        QTest::addColumn<std::vector<int>>("planned");
        QTest::addColumn<std::vector<int>>("needed");
        QTest::addColumn<int>("total");
        QTest::addColumn<std::vector<int>>("widths");
        using V = std::vector<int>;
        QTest::newRow("everything fits") << V{50, 60, 0} << V{40, 60, 10} << 110 << V{50, 60, 0};
        QTest::newRow("one column gives") << V{50, 60} << V{20, 80} << 110 << V{30, 80};
        // The last column is 20 short. The others can spare 30 and 10, so they give 15 and 5.
        QTest::newRow("in proportion to the room") << V{60, 30, 50} << V{30, 20, 70} << 140 << V{45, 25, 70};
        // The plan uses 110 of 140, so the missing 20 comes from the unused 30 and the first
        // column keeps its 50. The last 10 are not handed out.
        QTest::newRow("the plan's leftover first") << V{50, 60} << V{20, 80} << 140 << V{50, 80};
        // Only 5 can be spared against 50 missing. Columns still get the width they need, and the
        // sum of 145 exceeds the total.
        QTest::newRow("not enough room: the view scrolls") << V{50, 50} << V{45, 100} << 100 << V{45, 100};
        // The plan is 20 too wide, and the spare 40 and 10 shrink by 16 and 4.
        QTest::newRow("a plan wider than the total") << V{60, 60} << V{20, 50} << 100 << V{44, 56};
        QTest::newRow("a hidden column stays hidden") << V{0, 50, 50} << V{90, 60, 30} << 100 << V{0, 60, 40};
    }
    void columnsFitTheirTexts() {
        QFETCH(std::vector<int>, planned);
        QFETCH(std::vector<int>, needed);
        QFETCH(int, total);
        QFETCH(std::vector<int>, widths);
        QCOMPARE(fitColumnWidths(planned, needed, total), widths);
    }

    // With room for 3, pushing 1 to 5 drops the oldest entries, never the newest. An empty stack
    // answers top() with a null pointer and pop() with false, so check before dereferencing.
    void alertStackIsBounded() {
        AlertStack<int> stack(3);
        QVERIFY(stack.top() == nullptr);
        QVERIFY(!stack.pop());
        for (int i = 1; i <= 5; ++i) {
            stack.push(i);
        }
        QCOMPARE(stack.size(), std::size_t(3));
        QCOMPARE(*stack.top(), 5);
        QVERIFY(stack.pop());
        QCOMPARE(*stack.top(), 4);
        QVERIFY(stack.pop());
        QCOMPARE(*stack.top(), 3); // 1 and 2 went when the stack was full
        stack.clear();
        QVERIFY(stack.empty());
    }

    void fillAlertValues() {
        Order r = report('1', '1');
        r.LastPx = 3456.2;
        r.LastShares = 2;
        r.CumQty = 2;
        r.OrderQty = 5;
        QVERIFY(isFillReport(r));
        const FillAlert a = makeFillAlert(r, instrumentIn("CNY"), "ACC1");
        QCOMPARE(a.contract, QString("IF2606"));
        // The working part is OrderQty less CumQty, 5 - 2 = 3.
        QCOMPARE(fillBalanceText(a), QString("W 3 \\ F 2"));
        QCOMPARE(fillPriceText(a), QString("3456.20"));
        QCOMPARE(a.account, QString("ACC1"));
        for (const char execType : {'0', '4', '5', '8', '3'}) {
            QVERIFY(!isFillReport(report(execType, '0')));
        }
        Order request = r;
        // The fields still describe a fill, but the message is a new order, so the message type
        // has to be checked as well as ExecType.
        request.MsgType = ORDER_SINGLE;
        QVERIFY(!isFillReport(request));
    }

    void rejectAlertValues() {
        Order r = report('8', '8', 0);
        r.Price = 12.5;
        r.OrderQty = 4;
        // Line breaks would split the one-line reason, so both "\n" and the pair "\r\n" must
        // become a single space.
        setFieldText(r.Text, "price out of\nrange\r\ntoday");
        QVERIFY(isRejectMessage(r));
        const SecurityDefinition d = instrumentIn("CNY");
        // The definition is passed by pointer because it may be unknown; the second call below
        // passes null and must still give a usable alert.
        RejectAlert a = makeRejectAlert(r, &d, QString());
        QCOMPARE(orderIdText(a.orderID), QString("N/A"));
        QCOMPARE(orderIdText(1478450), QString("1478450"));
        QCOMPARE(rejectReasonLine(a), QString("price out of range today"));
        QCOMPARE(rejectContractText(a), QString("CFFEX \\ IF2606"));
        QCOMPARE(rejectDetailsText(a, "Buy"), QString("Buy \\ 12.50 \\ 4"));
        // Without a definition the contract and details stay empty; an empty Text gives the reason's text.
        setFieldText(r.Text, "");
        r.OrdRejReason = '8';
        a = makeRejectAlert(r, nullptr, "ACC1");
        QCOMPARE(rejectContractText(a), QString());
        QCOMPARE(rejectDetailsText(a, "Buy"), QString());
        QCOMPARE(rejectReasonLine(a), oneLine(rejectReasonText('8')));
        // A cancel reject is a reject; an execution report that is not one is not.
        Order cancelReject = report('8', '0');
        cancelReject.MsgType = ORDER_CANCEL_REJECT;
        QVERIFY(isRejectMessage(cancelReject));
        QVERIFY(!isRejectMessage(report('4', '4')));
    }
};

// This main creates a QCoreApplication, so nothing tested here may construct a widget. The moc
// include that follows is needed because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TestOrderViewLogic)
#include "tst_order_viewlogic.moc"
