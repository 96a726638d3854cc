// Byte-exact encoding of every record of the protocol, one table per message type: each row is a record
// and the body it must encode to, written at the offsets of the protocol. Each row also decodes back,
// from unaligned memory, with surplus bytes, and cut at every length.

#include "WireTestSupport.h"

#include <QtTest>

#include <string>

namespace {

// Builds records by hand next to the exact bytes they must become, and leaves the comparison to
// verifyCodec(). Qt calls a slot ending in _data to fill a table, then the slot of the same name
// once per row; runRow() restores the record from its raw bytes and checks it. Numbers lie at
// multiples of their own size counted from the start of the body, and the skipped bytes are zero.
// Counted texts have no alignment, so their length moves what follows, and many expected offsets
// depend on it. A change of a record's layout therefore needs its expected offsets and body size
// changed together.
const std::string kDigest1 = "0123456789ABCDEF0123456789ABCDEF";
const std::string kDigest2 = "FEDCBA9876543210FEDCBA9876543210";

// Cycles through 26 consecutive character codes, so a shifted or cut text is noticed. A late start
// runs beyond the letters: from 'k' (107) the codes reach 132, which also checks that bytes above
// 127 pass unchanged.
std::string repeated(char first, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) {
        s += static_cast<char>(first + i % 26);
    }
    return s;
}

// Rows carry the record as its raw bytes: a copy through QVariant, or any member-wise copy, need not keep
// the padding bytes, and the checks compare whole records byte for byte.
template <class R> void addColumns() {
    // QFETCH in runRow() finds the columns by these names and types, so both places must change
    // together. R does not affect the columns.
    QTest::addColumn<QByteArray>("record");
    QTest::addColumn<QByteArray>("expected");
}

// Copies the bytes into the table at once, so a caller may go on changing the same record for its
// next row.
template <class R> void row(const char* name, const R& record, const QByteArray& expected) {
    QTest::newRow(name) << QByteArray(reinterpret_cast<const char*>(&record), sizeof(R)) << expected;
}

// The size check comes before the copy, because memcpy takes sizeof(R) bytes from the array
// whatever it holds. The copy then fills the whole of r, padding included, so r needs no zeroing
// first.
template <class R> void runRow() {
    QFETCH(QByteArray, record);
    QFETCH(QByteArray, expected);
    QCOMPARE(record.size(), qsizetype(sizeof(R)));
    R r;
    std::memcpy(static_cast<void*>(&r), record.constData(), sizeof(R));
    verifyCodec(r, expected);
}

// A byte-for-byte copy, padding included.
template <class R> R clone(const R& source) {
    R r;
    std::memcpy(static_cast<void*>(&r), &source, sizeof(R));
    return r;
}

// The arguments follow the order on the wire, with close before high and low. Swapping them to the
// common open, high, low, close order would compile without complaint.
BarRecord bar(std::uint32_t time, float open, float close, float high, float low, std::int32_t volume) {
    BarRecord b;
    zeroRecord(b);
    b.Time = time;
    b.Open = open;
    b.Close = close;
    b.High = high;
    b.Low = low;
    b.Volume = volume;
    return b;
}

// A bar takes 24 bytes, six values of four bytes, so bars follow each other without gaps once the
// first offset is a multiple of 4. The expected bytes come from the record itself, which keeps the
// two in step.
Bytes& putBar(Bytes& b, int offset, const BarRecord& bar) {
    return b.u32(offset, bar.Time)
        .f32(offset + 4, bar.Open)
        .f32(offset + 8, bar.Close)
        .f32(offset + 12, bar.High)
        .f32(offset + 16, bar.Low)
        .i32(offset + 20, bar.Volume);
}

// Holds the values that new orders and amends have in common. A value changed here must be changed
// in newOrderBytes() too, or in the rows' own tails in the case of UserID.
Order newOrder(char type) {
    Order o;
    zeroRecord(o);
    o.MsgType = type;
    o.Side = '1';
    o.OrdType = '2';
    o.TimeInForce = '0';
    o.AccountID = 1001;
    o.ClOrdID = 5;
    o.InstrumentID = 5001;
    o.TransactTime = 1700000000;
    o.Price = 3500.5;
    o.OrderQty = 3;
    o.OrderInfoMask = kOrderInfoOpen;
    o.UserID = 7;
    return o;
}

// Writes the part whose offsets are the same for new orders and amends. StrategyID (12),
// ExpireDate (20), the further prices (40 to 63), MinQty (64), OrderID (72) and the reserve bits
// (80) stay zero for the rows to fill. UserID is left out because its offset depends on the
// reserve fields before it.
Bytes newOrderBytes(int size, char type) {
    Bytes b(size);
    b.c(0, type).c(1, '1').c(2, '2').c(3, '0').u32(4, 1001).u32(8, 5).u32(16, 5001);
    b.u64(24, 1700000000).f64(32, 3500.5).i32(68, 3).u32(76, 0x40);
    return b;
}

// The texts and reserve fields stay empty here, since they decide the length of the body; the rows
// add them on both sides.
Order executionReport() {
    Order o;
    zeroRecord(o);
    o.MsgType = '8';
    o.MsgID = 120;
    o.Side = '1';
    o.OrdType = '2';
    o.ExecType = 'F';
    o.OrdStatus = '2';
    o.TimeInForce = '0';
    o.AccountID = 1001;
    o.OrderID = 900;
    o.ClOrdID = 5;
    o.OrigClOrdID = 4;
    o.StrategyID = 5003;
    o.InstrumentID = 5001;
    o.Price = 3500.5;
    o.Price2 = 3400.25;
    o.ExtraPx1 = 1.5;
    o.ExtraPx2 = 2.5;
    o.AvgPx = 3500.125;
    o.LastPx = 3500.0;
    o.LastShares = 2;
    o.OrderQty = 3;
    o.LeavesQty = 1;
    o.CumQty = 2;
    o.MinQty = 1;
    o.OrdRejReason = '0';
    o.ExpireDate = 20250115;
    // Eight different bytes, so a wrong byte order or two swapped 32-bit halves cannot go
    // unnoticed.
    o.TransactTime = 0x1122334455667788ull;
    o.Fees = 12.75;
    o.Margin = 2100.5;
    o.OrderInfoMask = 0x2040;
    o.UserID = 7;
    return o;
}

// Ends with the order mask at 144, so the length byte of Text is at 148 in every report. Bytes 116
// to 119 are padding that brings TransactTime to 120. UserID is left to the caller, because the
// texts and reserve fields before it move it.
Bytes executionReportBytes(int size) {
    Bytes b(size);
    b.c(0, '8').u32(4, 120).c(8, '1').c(9, '2').c(10, 'F').c(11, '2').c(12, '0');
    b.u32(16, 1001).u32(20, 900).u32(24, 5).u32(28, 4).u32(32, 5003).u32(36, 5001);
    b.f64(40, 3500.5).f64(48, 3400.25).f64(56, 1.5).f64(64, 2.5).f64(72, 3500.125).f64(80, 3500.0);
    b.i32(88, 2).i32(92, 3).i32(96, 1).i32(100, 2).i32(104, 1).c(108, '0').u32(112, 20250115);
    b.u64(120, 0x1122334455667788ull).f64(128, 12.75).f64(136, 2100.5).u32(144, 0x2040);
    return b;
}

} // namespace

// A new record type needs a pair of slots: one that calls addColumns() and row(), and one of the
// same name without _data that calls runRow(). Qt finds the pair by name.
class TestWireCodec : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // ---- session records ----

    void logonRequest_data() {
        addColumns<LogonRequest>();
        LogonRequest r;
        // Zeroing covers the padding and the unused ends of text fields as well. The decoded
        // record is compared with memcmp, so a stray byte there would fail the row.
        zeroRecord(r);
        r.MsgType = LOGON;
        setFieldText(r.UserName, "abc");
        setFieldText(r.PasswordDigest, kDigest1);
        r.VersionMajor = 2;
        r.VersionMinor = 2;
        // The digests and the name are fixed fields of 32 bytes and travel whole: 1 + 32 = 33, 33
        // + 32 = 65, 65 + 32 = 97. After the two version bytes comes the length byte of LogonText
        // at 99; it is zero here, which gives 100 bytes.
        row("LOGON abc", r, Bytes(100).c(0, 'A').raw(33, "abc").raw(65, kDigest1).u8(97, 2).u8(98, 2));

        LogonRequest change = clone(r);
        change.MsgType = CHANGE_PASSWORD;
        setFieldText(change.NewPasswordDigest, kDigest2);
        setFieldText(change.UserName, "trader01");
        row("CHANGE_PASSWORD request", change,
            Bytes(100).c(0, '*').raw(1, kDigest2).raw(33, "trader01").raw(65, kDigest1).u8(97, 2).u8(98, 2));

        LogonRequest reply;
        zeroRecord(reply);
        reply.MsgType = CHANGE_PASSWORD;
        // In the reply the first character of this field carries a result code in place of a
        // digest, so the other 31 bytes stay zero.
        reply.NewPasswordDigest[0] = '0';
        setFieldText(reply.UserName, "trader01");
        setFieldText(reply.LogonText, "password changed");
        // The text has 16 characters and adds them to the 100 bytes of an empty one: 116.
        row("CHANGE_PASSWORD reply", reply,
            Bytes(116).c(0, '*').c(1, '0').raw(33, "trader01").str(99, "password changed"));

        // A text that fills its field has no terminator and still travels whole.
        setFieldText(reply.LogonText, repeated('a', 32));
        row("reply with full text", reply,
            Bytes(132).c(0, '*').c(1, '0').raw(33, "trader01").str(99, repeated('a', 32)));
    }
    void logonRequest() { runRow<LogonRequest>(); }

    void challenge_data() {
        addColumns<Challenge>();
        Challenge c;
        zeroRecord(c);
        c.MsgType = CHALLENGE;
        setFieldText(c.ChallengeText, repeated('A', 64));
        // A counted text is a length byte and its characters, without a terminator: 1 + 1 + 64 =
        // 66.
        row("CHALLENGE of 64", c, Bytes(66).c(0, '(').str(1, repeated('A', 64)));
        Challenge answer;
        zeroRecord(answer);
        answer.MsgType = CHALLENGE_RESPONSE;
        setFieldText(answer.ChallengeText, kDigest1);
        row("CHALLENGE_RESPONSE of 32", answer, Bytes(34).c(0, ')').str(1, kDigest1));
        Challenge empty;
        zeroRecord(empty);
        empty.MsgType = CHALLENGE;
        row("empty challenge is one length byte", empty, Bytes(2).c(0, '('));
    }
    void challenge() { runRow<Challenge>(); }

    void logonResponse_data() {
        addColumns<LogonResponse>();
        LogonResponse r;
        zeroRecord(r);
        r.MsgType = LOGON;
        r.UserID = 1234;
        r.UserFlags = kUserFlagMustChangePassword;
        r.PermissionFlags = kPermissionFlagTestAccount;
        r.TradeDate = 20240105;
        setFieldText(r.Text, "hi");
        // The flags are written as numbers, not by their constants, so a changed constant would
        // fail the row. The text starts at 28, straight after the date, and the body ends with it:
        // 28 + 1 + 2 = 31.
        row("short text", r,
            Bytes(31).c(0, 'A').u32(4, 1234).u64(8, 0x40000000).u64(16, 4).u32(24, 20240105).str(28, "hi"));
        setFieldText(r.Text, repeated('k', 128));
        // A length of 128 sets the top bit of the length byte, so the decoder has to read it as
        // unsigned. The body is 28 + 1 + 128 = 157 bytes.
        row("longest", r,
            Bytes(157)
                .c(0, 'A')
                .u32(4, 1234)
                .u64(8, 0x40000000)
                .u64(16, 4)
                .u32(24, 20240105)
                .str(28, repeated('k', 128)));
    }
    void logonResponse() { runRow<LogonResponse>(); }

    void logoff_data() {
        addColumns<Logoff>();
        Logoff r;
        zeroRecord(r);
        r.MsgType = LOGOFF;
        r.Reason = '7';
        setFieldText(r.Text, "bye");
        // The text begins at 2, since a length byte needs no alignment.
        row("reason and text", r, Bytes(6).c(0, '5').c(1, '7').str(2, "bye"));
        setFieldText(r.Text, repeated('b', 64));
        row("longest", r, Bytes(67).c(0, '5').c(1, '7').str(2, repeated('b', 64)));
    }
    void logoff() { runRow<Logoff>(); }

    void businessReject_data() {
        addColumns<BusinessReject>();
        BusinessReject r;
        zeroRecord(r);
        r.MsgType = BUSINESS_REJECT;
        r.Reason = '1';
        r.RequestID = 77;
        setFieldText(r.Text, "bad");
        // RequestID moves up to the next multiple of 4, which leaves bytes 2 and 3 zero; the text
        // then starts at 8.
        row("reject", r, Bytes(12).c(0, '3').c(1, '1').u32(4, 77).str(8, "bad"));
        setFieldText(r.Text, repeated('r', 64));
        row("longest", r, Bytes(73).c(0, '3').c(1, '1').u32(4, 77).str(8, repeated('r', 64)));
    }
    void businessReject() { runRow<BusinessReject>(); }

    void requestCompletion_data() {
        addColumns<RequestCompletion>();
        RequestCompletion r;
        zeroRecord(r);
        r.MsgType = REQUEST_COMPLETION;
        r.ReqMsgType = 'S';
        r.RequestID = 5;
        r.ReferenceID = 99;
        setFieldText(r.ReferenceData, "done");
        // ReqMsgType names the kind of request that is completed, here 'S', while byte 0 holds the
        // type of this message.
        row("completion", r, Bytes(17).c(0, '.').c(1, 'S').u32(4, 5).u32(8, 99).str(12, "done"));
        setFieldText(r.ReferenceData, repeated('d', 64));
        row("longest", r, Bytes(77).c(0, '.').c(1, 'S').u32(4, 5).u32(8, 99).str(12, repeated('d', 64)));
    }
    void requestCompletion() { runRow<RequestCompletion>(); }

    void currencyRequest_data() {
        addColumns<CurrencyRequest>();
        CurrencyRequest r;
        zeroRecord(r);
        r.MsgType = CURRENCY_REQUEST;
        r.Date = 1700000000;
        // Date takes four bytes at 8, although the value is a count of seconds and not a yyyymmdd
        // number as in the TradeDate fields.
        row("request", r, Bytes(12).c(0, 'C').u32(8, 1700000000));
    }
    void currencyRequest() { runRow<CurrencyRequest>(); }

    void currencyUpdate_data() {
        addColumns<CurrencyUpdate>();
        CurrencyUpdate r;
        zeroRecord(r);
        r.MsgType = CURRENCY_UPDATE;
        r.Completed = 1;
        r.TradeDate = 20240105;
        // With no items the body ends right after the 16-bit count at 12.
        row("empty list", r, Bytes(14).c(0, 'R').c(1, 1).u32(8, 20240105));
        r.ItemNumber = 2;
        setFieldText(r.Currencies[0].Code, "USD");
        r.Currencies[0].ID = 1;
        r.Currencies[0].Rate = 1.0;
        setFieldText(r.Currencies[1].Code, "ABCDEFGH");
        r.Currencies[1].ID = 2;
        // The field is carried in spite of its name, so it gets a value that would be missed if it
        // were skipped.
        r.Currencies[1].Unused = 7;
        r.Currencies[1].Rate = 0.14;
        // Items differ in size because each begins with a counted code. "USD" ends at 18 and ID
        // moves to 20; the eight characters of the second code end at 49 and ID moves to 52. Both
        // rates are brought to a multiple of 8, at 32 and 64.
        Bytes b(72);
        b.c(0, 'R').c(1, 1).u32(8, 20240105).u16(12, 2);
        b.str(14, "USD").u32(20, 1).f64(32, 1.0);
        b.str(40, "ABCDEFGH").u32(52, 2).u32(56, 7).f64(64, 0.14);
        row("two currencies, the second code full", r, b);
    }
    void currencyUpdate() { runRow<CurrencyUpdate>(); }

    void accountListRequest_data() {
        addColumns<AccountListRequest>();
        AccountListRequest r;
        zeroRecord(r);
        r.MsgType = ACCOUNT_LIST_REQUEST;
        row("request", r, Bytes(16).c(0, 'r'));
    }
    void accountListRequest() { runRow<AccountListRequest>(); }

    void accountList_data() {
        addColumns<AccountList>();
        AccountList r;
        zeroRecord(r);
        r.MsgType = ACCOUNT_LIST;
        r.CompleteFlag = 1;
        r.RequestID = 3;
        r.ItemNumber = 2;
        AccountRecord& a = r.Accounts[0];
        a.AccountID = 1001;
        a.Extra16 = 5;
        a.CurrencyID = 2;
        a.SODNLV = 100000.5;
        a.ExtraValue1 = 1.5;
        a.ExtraValue2 = 2.5;
        a.ExtraNumber1 = 11;
        a.WarningLevel = 0.8f;
        a.ForceFlatLevel = 0.5f;
        a.ExtraNumber2 = 12;
        setFieldText(a.AccountCode, "ACC1");
        AccountRecord& b2 = r.Accounts[1];
        b2.AccountID = 1002;
        // Extra16 stays zero in this account but still takes its two bytes at 76, so CurrencyID is
        // at 78.
        b2.CurrencyID = 3;
        b2.SODNLV = -4.25;
        b2.WarningLevel = 1.25f;
        setFieldText(b2.AccountCode, "B");
        setFieldText(b2.ExtraText, "x");
        // Padding is counted from the start of the body, not of the account. The first account
        // starts at 12 and needs four bytes of padding before its doubles at 24; the second starts
        // at 72 and has its doubles at 80 without any. Its start follows from the texts before it:
        // "ACC1" ends at 69, the empty text at 70, and the next multiple of 4 is 72.
        Bytes b(124);
        b.c(0, 'a').c(1, 1).u32(4, 3).u16(8, 2);
        b.u32(12, 1001).u16(16, 5).u16(18, 2).f64(24, 100000.5).f64(32, 1.5).f64(40, 2.5);
        b.u32(48, 11).f32(52, 0.8f).f32(56, 0.5f).u32(60, 12).str(64, "ACC1").str(69, "");
        b.u32(72, 1002).u16(78, 3).f64(80, -4.25).f32(108, 1.25f).str(120, "B").str(122, "x");
        row("two accounts", r, b);
    }
    void accountList() { runRow<AccountList>(); }

    void positionRequest_data() {
        addColumns<PositionRequest>();
        PositionRequest r;
        zeroRecord(r);
        r.MsgType = POSITION_REQUEST;
        r.AccountID = 1001;
        row("request", r, Bytes(20).c(0, 'Q').u32(8, 1001));
    }
    void positionRequest() { runRow<PositionRequest>(); }

    void positionReport_data() {
        addColumns<PositionReport>();
        PositionReport r;
        zeroRecord(r);
        r.MsgType = POSITION_REPORT;
        r.Completed = 1;
        r.TradeDate = 20240105;
        r.ItemNumber = 2;
        // The arguments give the average price before the margin; on the wire Margin comes first.
        auto setPosition = [](PositionItem& p, char type, std::uint32_t strategy, std::uint32_t security,
                              std::int32_t net, double avg, double margin) {
            p.PositionType = type;
            p.StrategyID = strategy;
            p.Security = security;
            p.AccountID = 1001;
            p.NetPos = net;
            p.AvgPrice = avg;
            p.Margin = margin;
        };
        setPosition(r.Positions[0], '1', 0, 5001, 3, 3500.5, 1500.0);
        setPosition(r.Positions[1], '2', 9, 5002, -2, 99.75, 800.0);
        Bytes b(88);
        b.c(0, 'P').c(1, 1).u32(8, 20240105).u16(12, 2);
        // An item starts with one character, so the first follows the count directly at 14. Its
        // numbers end at 32 and Margin fits there at once; in the second they end at 68 and Margin
        // moves to 72.
        b.c(14, '1').u32(16, 0).u32(20, 5001).u32(24, 1001).i32(28, 3).f64(32, 1500.0).f64(40, 3500.5);
        b.c(48, '2').u32(52, 9).u32(56, 5002).u32(60, 1001).i32(64, -2).f64(72, 800.0).f64(80, 99.75);
        row("two positions", r, b);
    }
    void positionReport() { runRow<PositionReport>(); }

    void messageSyncRequest_data() {
        addColumns<MessageSyncRequest>();
        MessageSyncRequest r;
        zeroRecord(r);
        r.MsgType = MESSAGE_SYNC_REQUEST;
        r.SyncType = '0';
        r.RequestID = 1;
        r.MsgID = 120;
        r.AccountID = 1001;
        row("request", r, Bytes(16).c(0, 'S').c(1, '0').u32(4, 1).u32(8, 120).u32(12, 1001));
    }
    void messageSyncRequest() { runRow<MessageSyncRequest>(); }

    void securityDefinitionRequest_data() {
        addColumns<SecurityDefinitionRequest>();
        SecurityDefinitionRequest r;
        zeroRecord(r);
        r.MsgType = SECURITY_LIST_REQUEST;
        // The count at 18 is part of the body even when it is zero, so a list request has 20
        // bytes.
        row("SECURITY_LIST_REQUEST", r, Bytes(20).c(0, 'x'));
        r.MsgType = SECURITY_DEFINITION_REQUEST;
        r.Count = 3;
        r.SecurityIDs[0] = 11;
        r.SecurityIDs[1] = 12;
        r.SecurityIDs[2] = 13;
        row("three ids", r, Bytes(32).c(0, 'c').u16(18, 3).u32(20, 11).u32(24, 12).u32(28, 13));
        SecurityDefinitionRequest full;
        zeroRecord(full);
        full.MsgType = SECURITY_DEFINITION_REQUEST;
        full.Count = kMaxSecurityIds;
        // The ids follow the count without a gap, as 20 is already a multiple of 4. With 512 ids
        // the body has 20 + 2048 = 2068 bytes.
        Bytes b(20 + 4 * kMaxSecurityIds);
        b.c(0, 'c').u16(18, kMaxSecurityIds);
        for (int i = 0; i < kMaxSecurityIds; ++i) {
            full.SecurityIDs[i] = 100000 + i;
            b.u32(20 + 4 * i, 100000 + i);
        }
        row("512 ids", full, b);
    }
    void securityDefinitionRequest() { runRow<SecurityDefinitionRequest>(); }

    void securityList_data() {
        addColumns<SecurityList>();
        SecurityList r;
        zeroRecord(r);
        r.MsgType = SECURITY_LIST;
        r.Completed = 1;
        r.RequestID = 8;
        r.TradeDate = 20240105;
        r.ItemNumber = 3;
        r.Securities[0] = {101, 1};
        r.Securities[1] = {102, 0};
        r.Securities[2] = {103, 7};
        // Completed comes after the pairs, not near the type as in the other lists: 16 + 3 * 8 =
        // 40. Offset 28 is not written because the second pair's second value is zero.
        row("three pairs", r,
            Bytes(41)
                .c(0, 'y')
                .u32(4, 8)
                .u32(8, 20240105)
                .u16(12, 3)
                .u32(16, 101)
                .u32(20, 1)
                .u32(24, 102)
                .u32(32, 103)
                .u32(36, 7)
                .c(40, 1));
        // Without pairs no 32-bit value follows the count, so Completed follows it directly.
        r.ItemNumber = 0;
        // The old pairs must go as well as the count. They are not sent, so the decoded record has
        // zeros there and would differ from one that still held them.
        zeroRecord(r.Securities);
        row("no pairs", r, Bytes(15).c(0, 'y').u32(4, 8).u32(8, 20240105).c(14, 1));
    }
    void securityList() { runRow<SecurityList>(); }

    void marketDataRequest_data() {
        addColumns<MarketDataRequest>();
        MarketDataRequest r;
        zeroRecord(r);
        r.MsgType = MARKET_DATA_REQUEST;
        r.InstrumentID = 5001;
        row("subscribe", r, Bytes(12).c(0, 'V').u32(8, 5001));
        // Subscribing and cancelling share one layout, and the type byte alone tells them apart.
        r.MsgType = MARKET_DATA_CANCEL;
        row("cancel", r, Bytes(12).c(0, 'Z').u32(8, 5001));
    }
    void marketDataRequest() { runRow<MarketDataRequest>(); }

    void liquidityUpdate_data() {
        addColumns<LiquidityUpdate>();
        LiquidityUpdate r;
        zeroRecord(r);
        r.MsgType = LIQUIDITY_UPDATE;
        r.AccountID = 1001;
        r.CurrencyID = 2;
        r.SODLiquidity = 250000.5;
        r.Liquidity2 = 1.0;
        r.Liquidity3 = 2.0;
        r.WarningLevel = 0.75;
        r.ForceFlatLevel = 0.25;
        r.LiquidityFlags = 0x10;
        // CurrencyID ends at 12 and the doubles start at 16, the next multiple of 8. From there on
        // the fields follow without gaps to the flags at 56.
        Bytes b(60);
        b.c(0, '$').u32(4, 1001).u32(8, 2).f64(16, 250000.5).f64(24, 1.0).f64(32, 2.0).f64(40, 0.75);
        b.f64(48, 0.25).u32(56, 0x10);
        row("LIQUIDITY_UPDATE", r, b);
        // The second type has the same layout, so the record and the expected bytes are both
        // reused with byte 0 replaced.
        r.MsgType = CN_LIQUIDITY_UPDATE;
        b.c(0, ']');
        row("CN_LIQUIDITY_UPDATE", r, b);
    }
    void liquidityUpdate() { runRow<LiquidityUpdate>(); }

    void positionUpdate_data() {
        addColumns<PositionUpdate>();
        PositionUpdate r;
        zeroRecord(r);
        r.MsgType = POSITION_UPDATE;
        r.ResultFlag = '0';
        r.PositionType = '1';
        r.HedgeFlag = '1';
        r.UserID = 7;
        r.AccountID = 1001;
        r.RequestID = 12;
        r.InstrumentID = 5001;
        r.Qty = 10;
        r.TodayQty = 4;
        r.YesterdayQty = 6;
        r.AvaiableQty = 9;
        r.AvgPrice = 3500.5;
        r.Margin = 1000.0;
        r.RealizedProfit = -20.5;
        r.UnrealizedProfit = 30.25;
        // Covers the fields before ExchangeAccount, whose length byte is at 20. The total size is
        // passed in because it depends on that text.
        auto header = [](int size) {
            Bytes b(size);
            b.c(0, '{').c(1, '0').c(2, '1').c(3, '1').u32(4, 7).u32(8, 1001).u32(12, 12).u32(16, 5001);
            return b;
        };
        // Takes two offsets because the gap between the quantities and the doubles changes with
        // the text. Without an account the text ends at 21, the quantities start at 24 and the
        // doubles at 40. With five characters it ends at 26, and they start at 28 and 48, after
        // four bytes of padding. With 32 it ends at 53, and they start at 56 and 72.
        auto tail = [](Bytes b, int qty, int avg) {
            b.i32(qty, 10).i32(qty + 4, 4).i32(qty + 8, 6).i32(qty + 12, 9);
            b.f64(avg, 3500.5).f64(avg + 8, 1000.0).f64(avg + 16, -20.5).f64(avg + 24, 30.25);
            return b;
        };
        row("no exchange account: 72 bytes", r, tail(header(72), 24, 40));
        setFieldText(r.ExchangeAccount, "ABCDE");
        row("five characters move the numbers", r, tail(header(80).str(20, "ABCDE"), 28, 48));
        setFieldText(r.ExchangeAccount, repeated('e', 32));
        row("full exchange account: 104 bytes", r, tail(header(104).str(20, repeated('e', 32)), 56, 72));
    }
    void positionUpdate() { runRow<PositionUpdate>(); }

    void userAccountRelationUpdate_data() {
        addColumns<UserAccountRelationUpdate>();
        UserAccountRelationUpdate r;
        zeroRecord(r);
        r.MsgType = USER_ACCOUNT_RELATION_UPDATE;
        r.UpdateType = 'D';
        r.RequestID = 3;
        r.UserID = 7;
        r.AccountID = 1001;
        // UpdateType travels after RequestID, and three zero bytes follow it before UserID at 12.
        row("removal", r, Bytes(20).c(0, 0x0E).u32(4, 3).c(8, 'D').u32(12, 7).u32(16, 1001));
    }
    void userAccountRelationUpdate() { runRow<UserAccountRelationUpdate>(); }

    // ---- order ----

    void order_data() {
        addColumns<Order>();
        const Order d = newOrder(ORDER_SINGLE);
        // The tail starts with the reserve bits at 80. With none set, UserID follows at 84, then
        // ExtraFlag at 88 and the zero length of ExtraText at 89, which makes 90 bytes.
        row("new order, no reserve: 90 bytes", d, newOrderBytes(90, 'D').u32(84, 7));

        Order tagged = clone(d);
        // A reserve field is sent when its bit is set, so the bit and the text have to be set
        // together. It travels as ten fixed bytes without a length: 81 + 10 = 91, and UserID moves
        // to 92.
        tagged.ReserveBits = 1;
        setFieldText(tagged.Reserve1, "TAG1");
        row("new order with Reserve1: 98 bytes", tagged,
            newOrderBytes(98, 'D').u8(80, 1).raw(81, "TAG1").u32(92, 7));

        Order amend = newOrder(ORDER_CANCEL_REPLACE_REQUEST);
        amend.OrderID = 900;
        amend.StrategyID = 5003;
        amend.ExpireDate = 20250115;
        amend.Price2 = 1.25;
        amend.ExtraPx1 = 2.25;
        amend.ExtraPx2 = 3.25;
        amend.MinQty = 1;
        amend.ExtraFlag = 1;
        setFieldText(amend.ExtraText, "zz");
        row("amend with extra text", amend,
            newOrderBytes(92, 'G')
                .u32(12, 5003)
                .u32(20, 20250115)
                .f64(40, 1.25)
                .f64(48, 2.25)
                .f64(56, 3.25)
                .i32(64, 1)
                .u32(72, 900)
                .u32(84, 7)
                .c(88, 1)
                .str(89, "zz"));

        // Starts from the amend above, so the strategy, expiry, further prices, MinQty and OrderID
        // must again be in the expected bytes. ExtraFlag is kept too.
        Order longest = clone(amend);
        longest.ReserveBits = 0xFF;
        Bytes longestBytes = newOrderBytes(202, 'G')
                                 .u32(12, 5003)
                                 .u32(20, 20250115)
                                 .f64(40, 1.25)
                                 .f64(48, 2.25)
                                 .f64(56, 3.25)
                                 .i32(64, 1)
                                 .u32(72, 900)
                                 .u8(80, 0xFF);
        for (int i = 0; i < kReserveFieldCount; ++i) {
            const std::string text = repeated(static_cast<char>('A' + i), kReserveFieldLength);
            // Copied straight into the field, because the text fills it and leaves no room for a
            // terminator. The texts begin with different letters, so fields sent in the wrong
            // order would show.
            std::memcpy(orderReserveField(longest, i), text.data(), kReserveFieldLength);
            longestBytes.raw(81 + i * kReserveFieldLength, text);
        }
        setFieldText(longest.ExtraText, repeated('t', 32));
        // Eight reserve fields of ten bytes end at 161, so UserID is at 164, ExtraFlag at 168 and
        // the text's length byte at 169: 170 + 32 = 202.
        row("amend at its longest: 202 bytes", longest,
            longestBytes.u32(164, 7).c(168, 1).str(169, repeated('t', 32)));

        Order cancel;
        zeroRecord(cancel);
        cancel.MsgType = ORDER_CANCEL_REQUEST;
        cancel.Side = '2';
        cancel.OrdType = '2';
        cancel.TimeInForce = '0';
        cancel.AccountID = 1001;
        cancel.StrategyID = 5003;
        cancel.InstrumentID = 5001;
        cancel.ClOrdID = 6;
        cancel.OrderID = 900;
        cancel.TransactTime = 1700000001;
        cancel.OrderInfoMask = 0x80;
        cancel.Price = 10.5;
        cancel.Price2 = 11.5;
        cancel.ExtraPx1 = 12.5;
        cancel.UserID = 7;
        // A cancel has a layout of its own and cannot start from newOrderBytes(). The prices end
        // at 64, where the reserve bits are zero, so UserID is at 68 and the two empty tail bytes
        // end the body at 74.
        Bytes cancelBytes(74);
        cancelBytes.c(0, 'F').c(1, '2').c(2, '2').c(3, '0').u32(4, 1001).u32(8, 5003).u32(12, 5001);
        cancelBytes.u32(16, 6).u32(20, 900).u64(24, 1700000001).u32(32, 0x80).f64(40, 10.5).f64(48, 11.5);
        cancelBytes.f64(56, 12.5).u32(68, 7);
        row("cancel: ClOrdID after InstrumentID, mask before prices", cancel, cancelBytes);

        Order report = executionReport();
        setFieldText(report.Text, "0123456789");
        setFieldText(report.ExecID, "E1");
        setFieldText(report.ExchClOrdID, "C1");
        setFieldText(report.ExchOrderID, "X123");
        // Bit 7 stands for Reserve8. The seven absent fields leave no gap, so its ten bytes follow
        // the bits directly at 171 and end at 181; UserID is then at 184.
        report.ReserveBits = 0x80;
        setFieldText(report.Reserve8, "LAST");
        row("execution report, Text of 10, only Reserve8", report,
            executionReportBytes(190)
                .str(148, "0123456789")
                .str(159, "E1")
                .str(162, "C1")
                .str(165, "X123")
                .u8(170, 0x80)
                .raw(171, "LAST")
                .u32(184, 7));

        Order fullReport = executionReport();
        setFieldText(fullReport.Text, repeated('T', 64));
        setFieldText(fullReport.ExecID, repeated('e', 32));
        setFieldText(fullReport.ExchClOrdID, repeated('c', 32));
        setFieldText(fullReport.ExchOrderID, repeated('o', 32));
        fullReport.ReserveBits = 0xFF;
        // The four texts follow one another without padding, each one byte longer than its
        // characters: 148 + 65 = 213, then 246, 279 and 312, where the reserve bits are.
        Bytes fullBytes = executionReportBytes(434)
                              .str(148, repeated('T', 64))
                              .str(213, repeated('e', 32))
                              .str(246, repeated('c', 32))
                              .str(279, repeated('o', 32))
                              .u8(312, 0xFF);
        for (int i = 0; i < kReserveFieldCount; ++i) {
            const std::string text = repeated(static_cast<char>('a' + i), kReserveFieldLength);
            std::memcpy(orderReserveField(fullReport, i), text.data(), kReserveFieldLength);
            fullBytes.raw(313 + i * kReserveFieldLength, text);
        }
        fullReport.ExtraFlag = 'Z';
        setFieldText(fullReport.ExtraText, repeated('x', 32));
        // The reserve fields end at 313 + 80 = 393, which puts UserID at 396 and ExtraFlag at 400.
        // The last text then runs from its length byte at 401 to the end at 434.
        row("execution report at its longest: 434 bytes", fullReport,
            fullBytes.u32(396, 7).c(400, 'Z').str(401, repeated('x', 32)));

        Order reject;
        zeroRecord(reject);
        reject.MsgType = ORDER_CANCEL_REJECT;
        reject.MsgID = 121;
        reject.OrdStatus = '8';
        reject.OrdRejReason = '1';
        reject.AccountID = 1001;
        reject.StrategyID = 5003;
        reject.InstrumentID = 5001;
        reject.ClOrdID = 6;
        reject.OrderID = 900;
        reject.TransactTime = 1700000002;
        reject.OrderInfoMask = 0x40;
        reject.Fees = 1.5;
        reject.Margin = 2.5;
        reject.UserID = 7;
        setFieldText(reject.Text, "too late");
        // Here the status and the reject reason come before the ids, and the mask before Fees and
        // Margin. The text of eight characters ends at 73, the reserve bits take one byte, and
        // UserID moves to 76.
        Bytes rejectBytes(82);
        rejectBytes.c(0, '9').u32(4, 121).c(8, '8').c(9, '1').u32(12, 1001).u32(16, 5003).u32(20, 5001);
        rejectBytes.u32(24, 6).u32(28, 900).u64(32, 1700000002).u32(40, 0x40).f64(48, 1.5).f64(56, 2.5);
        rejectBytes.str(64, "too late").u32(76, 7);
        row("cancel reject", reject, rejectBytes);

        Order other;
        zeroRecord(other);
        other.MsgType = 'Q';
        other.UserID = 7;
        // A type without a layout of its own still carries the common tail: UserID at 4, ExtraFlag
        // at 8 and the empty ExtraText at 9. The other order fields are not sent, so a record with
        // values in them would not survive the round trip.
        row("any other type: type byte and tail", other, Bytes(10).c(0, 'Q').u32(4, 7));
    }
    void order() { runRow<Order>(); }

    // ---- instrument, market data, bars, ticks ----

    void securityDefinition_data() {
        addColumns<SecurityDefinition>();
        SecurityDefinition r;
        zeroRecord(r);
        r.MsgType = SECURITY_DEFINITION;
        r.RequestID = 4;
        r.ExchangeID = 3;
        r.SecurityType = 'R';
        r.DecimalPlace = 2;
        r.TickSize = 0.5f;
        r.TickValue = 5.0f;
        r.VersionNumber = 7;
        r.GroupID = 1;
        r.SecurityID = 5003;
        r.ExpireDate = 20250115;
        r.OrdTypeMask = 0x3F;
        setFieldText(r.Symbol, "CU");
        setFieldText(r.Currency, "CNY");
        setFieldText(r.InstrumentCode, "cu2501-cu2502");
        setFieldText(r.ExchSecurityID, "x1");
        setFieldText(r.SecurityExchange, "SHFE");
        r.LegNumber = 2;
        r.Legs[0].SecurityID = 5001;
        r.Legs[0].PriceFactor = 1.0;
        r.Legs[0].LegRatio = 1;
        r.Legs[1].SecurityID = 5002;
        r.Legs[1].PriceFactor = -1.0;
        r.Legs[1].LegRatio = -1;
        Bytes b(105);
        b.c(0, 'd').u32(4, 4).u8(8, 3).c(9, 'R').u8(10, 2).f32(12, 0.5f).f32(16, 5.0f).u32(24, 7);
        b.u32(28, 1).u32(32, 5003).u32(36, 20250115).u32(40, 0x3F);
        // The texts travel in the order Symbol, Currency, InstrumentCode, ExchSecurityID,
        // SecurityExchange. They end at 73, where LegNumber is a single byte, so the first leg
        // starts at 76.
        b.str(44, "CU").str(47, "CNY").str(51, "cu2501-cu2502").str(65, "x1").str(68, "SHFE").u8(73, 2);
        // A leg is an id, a factor aligned to 8 and a signed ratio in one byte, so -1 is sent as
        // 0xFF. The second leg starts at 92, since the first ends at 89.
        b.u32(76, 5001).f64(80, 1.0).u8(88, 1).u32(92, 5002).f64(96, -1.0).u8(104, 0xFF);
        row("spread with two legs", r, b);

        SecurityDefinition f;
        zeroRecord(f);
        f.MsgType = SECURITY_DEFINITION;
        f.SecurityType = 'F';
        // A negative number of decimals has to keep its sign through its single byte, 0xFF.
        f.DecimalPlace = -1;
        f.StrikePrice = 12.5f;
        f.SecurityID = 6001;
        setFieldText(f.Symbol, "ABCDEFGHIJKLMNOP");
        setFieldText(f.Currency, "USD");
        setFieldText(f.SecurityExchange, "CME");
        // The symbol fills its 16 characters and ends at 61. InstrumentCode and ExchSecurityID are
        // empty and take one length byte each, at 65 and 66, so the exchange starts at 67.
        // LegNumber at 71 is the last byte.
        row("future without legs ends at LegNumber", f,
            Bytes(72)
                .c(0, 'd')
                .c(9, 'F')
                .u8(10, 0xFF)
                .f32(20, 12.5f)
                .u32(32, 6001)
                .str(44, "ABCDEFGHIJKLMNOP")
                .str(61, "USD")
                .str(67, "CME"));

        SecurityDefinition many;
        zeroRecord(many);
        many.MsgType = SECURITY_DEFINITION;
        many.SecurityType = 'B';
        many.LegNumber = kMaxLegs;
        // Header 44 bytes, five empty texts, LegNumber at 49, legs from 52 on. A leg whose SecurityID lies
        // 4 past a multiple of 8 needs no padding before PriceFactor, and 3 bytes before the next leg: 16.
        Bytes mb(52 + 16 * (kMaxLegs - 1) + 13);
        mb.c(0, 'd').c(9, 'B').u8(49, kMaxLegs);
        for (int i = 0; i < kMaxLegs; ++i) {
            many.Legs[i].SecurityID = 7000 + i;
            many.Legs[i].PriceFactor = 0.5 * i;
            // The ratios run from -16 to 15 and so cover both signs; as bytes they go from 0xF0
            // through 0xFF to 0x0F.
            many.Legs[i].LegRatio = static_cast<std::int8_t>(i - 16);
            mb.u32(52 + 16 * i, 7000 + i)
                .f64(56 + 16 * i, 0.5 * i)
                .u8(64 + 16 * i, static_cast<std::uint8_t>(i - 16));
        }
        row("basket with 32 legs", many, mb);
    }
    void securityDefinition() { runRow<SecurityDefinition>(); }

    void marketDataUpdate_data() {
        addColumns<MarketDataUpdate>();
        MarketDataUpdate last;
        zeroRecord(last);
        last.MsgType = MARKET_DATA_INCREMENTAL_REFRESH;
        last.SecurityID = 5001;
        last.Time = 1700000000;
        // ChangeBits tells which fields follow the header, in the order of the bits. This bit is
        // 0x40, and with nothing else set LastPx comes first, at 16.
        last.ChangeBits = 1u << kMdBitLastPx;
        last.LastPx = 3501.5f;
        row("LastPx only: 20 bytes", last,
            Bytes(20).c(0, 'X').u32(4, 5001).u32(8, 1700000000).u32(12, 0x40).f32(16, 3501.5f));

        MarketDataUpdate statusOpen;
        zeroRecord(statusOpen);
        statusOpen.MsgType = MARKET_DATA_INCREMENTAL_REFRESH;
        statusOpen.SecurityID = 5001;
        // Bit 0 announces Status and bit 1 Opening. Status is one character at 16, so the price
        // after it moves from 17 to 20.
        statusOpen.ChangeBits = 0x3;
        statusOpen.Status = '2';
        statusOpen.Opening = 3400.0f;
        row("status then Opening at 20", statusOpen,
            Bytes(24).c(0, 'X').u32(4, 5001).u32(12, 3).c(16, '2').f32(20, 3400.0f));

        MarketDataUpdate edges;
        zeroRecord(edges);
        edges.MsgType = MARKET_DATA_INCREMENTAL_REFRESH;
        // The lowest and the highest bit together: Status and the last depth volume. The thirty
        // fields between them take no room, so the volume is at 20.
        edges.ChangeBits = 0x80000001u;
        edges.Status = '1';
        edges.DepthVolumes[9] = 77;
        row("status and ask volume 5", edges,
            Bytes(24).c(0, 'X').u32(12, 0x80000001u).c(16, '1').i32(20, 77));

        MarketDataUpdate full;
        zeroRecord(full);
        full.MsgType = MARKET_DATA_SNAPSHOT_FULL_UPDATE;
        full.SecurityID = 5001;
        full.Time = 1700000005;
        // The 32 bits are used up by one status, seven prices, four quantities, ten depth prices
        // and ten depth volumes.
        full.ChangeBits = 0xFFFFFFFFu;
        full.Status = '2';
        // The order in this array is the order on the wire, and the loop below relies on it:
        // prices from 20, quantities from 48. Note that YDSP and LastPx come before Closing.
        float* prices[7] = {&full.Opening, &full.High,   &full.Low,    &full.RefPx,
                            &full.YDSP,    &full.LastPx, &full.Closing};
        std::int32_t* quantities[4] = {&full.ExtraQty1, &full.ExtraQty2, &full.LastVol, &full.TotalVol};
        Bytes fb(144);
        fb.c(0, 'W').u32(4, 5001).u32(8, 1700000005).u32(12, 0xFFFFFFFFu).c(16, '2');
        for (int k = 0; k < 7; ++k) {
            *prices[k] = 100.0f + k;
            fb.f32(20 + 4 * k, 100.0f + k);
        }
        for (int k = 0; k < 4; ++k) {
            *quantities[k] = 10 + k;
            fb.i32(48 + 4 * k, 10 + k);
        }
        // The depth is sent as two blocks, not as pairs of price and volume: ten prices from 64,
        // then ten volumes from 104, which end at 144.
        for (int k = 0; k < kDepthEntries; ++k) {
            full.DepthPrices[k] = 99.5f - k;
            full.DepthVolumes[k] = 1000 + k;
            fb.f32(64 + 4 * k, 99.5f - k).i32(104 + 4 * k, 1000 + k);
        }
        row("every field: 144 bytes", full, fb);
    }
    void marketDataUpdate() { runRow<MarketDataUpdate>(); }

    void barData_data() {
        addColumns<BarData>();
        BarData r;
        zeroRecord(r);
        r.MsgType = BAR_DATA_UPDATE;
        r.BarDataType = '0';
        r.Completed = 1;
        r.RequestID = 9;
        r.Instrument = 5001;
        r.Unused = 3;
        r.ItemNumber = 2;
        r.Bars[0] = bar(1700000000, 1.0f, 2.0f, 3.0f, 0.5f, 100);
        // The volume is signed, and -1 checks that it stays so.
        r.Bars[1] = bar(1700000060, 2.0f, 2.5f, 2.75f, 1.75f, -1);
        // The 16-bit count ends at 18, so the bars start at 20 and 44, and the body ends at 68.
        Bytes b(68);
        b.c(0, '<').c(1, '0').c(2, 1).u32(4, 9).u32(8, 5001).u32(12, 3).u16(16, 2);
        putBar(b, 20, r.Bars[0]);
        putBar(b, 44, r.Bars[1]);
        row("two bars", r, b);
    }
    void barData() { runRow<BarData>(); }

    void tickData_data() {
        addColumns<TickData>();
        TickData r;
        zeroRecord(r);
        r.MsgType = TICK_DATA_UPDATE;
        // The value is 100 and not 1, so a decoder that turned this byte into a yes or no would
        // fail the row.
        r.Completed = 100;
        r.Instrument = 5001;
        r.UpdateTime = 1700000009;
        r.ItemNumber = 2;
        r.Ticks[0] = {1700000008, 3500.5f, 2};
        r.Ticks[1] = {1700000009, 3501.0f, 1};
        Bytes b(44);
        // The type is the unprintable byte 0x12. Ticks are twelve bytes long and start at 20,
        // after two bytes of padding behind the count.
        b.c(0, 0x12).c(1, 100).u32(8, 5001).u32(12, 1700000009).u16(16, 2);
        b.u32(20, 1700000008).f32(24, 3500.5f).i32(28, 2).u32(32, 1700000009).f32(36, 3501.0f).i32(40, 1);
        row("two ticks", r, b);
    }
    void tickData() { runRow<TickData>(); }

    void barSummary_data() {
        addColumns<BarSummary>();
        BarSummary r;
        zeroRecord(r);
        r.MsgType = BAR_SUMMARY;
        // 0x21 has bits 0 and 5 set, and each bit selects the bar of the same index. The bars are
        // sent one after the other, so the one with index 5 is at 32 and not where a full table
        // would have it. The body ends at 8 + 2 * 24 = 56.
        r.ChangeBits = 0x21;
        r.SecurityID = 5001;
        r.Bars[0] = bar(1700000040, 1.0f, 1.5f, 2.0f, 0.5f, 10);
        r.Bars[5] = bar(1699920000, 0.75f, 1.5f, 2.25f, 0.25f, 5000);
        Bytes b(56);
        b.c(0, '_').u8(1, 0x21).u32(4, 5001);
        putBar(b, 8, r.Bars[0]);
        putBar(b, 32, r.Bars[5]);
        row("bars for '0' and '5'", r, b);
        BarSummary all;
        zeroRecord(all);
        all.MsgType = BAR_SUMMARY;
        all.ChangeBits = 0xFF;
        Bytes ab(200);
        ab.c(0, '_').u8(1, 0xFF);
        for (int i = 0; i < kBarSummarySlots; ++i) {
            // The time is i + 1, so that slot 0 is not a bar of zeros, which would look the same
            // as a missing one. Eight bars give 8 + 8 * 24 = 200 bytes.
            all.Bars[i] = bar(i + 1, i, i, i, i, i);
            putBar(ab, 8 + 24 * i, all.Bars[i]);
        }
        row("all eight: 200 bytes", all, ab);
    }
    void barSummary() { runRow<BarSummary>(); }

    void barDataRequest_data() {
        addColumns<BarDataRequest>();
        BarDataRequest r;
        zeroRecord(r);
        r.MsgType = BAR_DATA_REQUEST;
        r.BarType = '1';
        r.RequestType = '0';
        r.RequestID = 11;
        r.InstrumentID = 5001;
        r.StartTime = 1699990000;
        r.EndTime = 1700000000;
        r.Count = 500;
        r.SortOrder = 1;
        r.Subscribe = 1;
        // After the 16-bit count at 20 come the sort order and the subscribe flag as single bytes,
        // which fill the body to 24 without padding.
        row("request", r,
            Bytes(24)
                .c(0, '>')
                .c(1, '1')
                .c(2, '0')
                .u32(4, 11)
                .u32(8, 5001)
                .u32(12, 1699990000)
                .u32(16, 1700000000)
                .u16(20, 500)
                .u8(22, 1)
                .u8(23, 1));
        BarDataRequest cancel;
        zeroRecord(cancel);
        cancel.MsgType = BAR_DATA_CANCEL;
        cancel.BarType = '1';
        cancel.InstrumentID = 5001;
        // A cancel has the full length of a request; the fields it does not use are sent as zeros.
        row("cancel", cancel, Bytes(24).c(0, '-').c(1, '1').u32(8, 5001));
    }
    void barDataRequest() { runRow<BarDataRequest>(); }

    void tickDataRequest_data() {
        addColumns<TickDataRequest>();
        TickDataRequest r;
        zeroRecord(r);
        r.MsgType = TICK_DATA_REQUEST;
        r.RequestType = '1';
        r.RequestID = 12;
        r.InstrumentID = 5001;
        r.StartTime = 1699990000;
        r.EndTime = 1700000000;
        r.Count = 240;
        r.SortOrder = 1;
        // Close to the bar request, but RequestType is at 1 because there is no bar type, and
        // there is no subscribe byte, so the body ends with SortOrder at 22.
        row("request", r,
            Bytes(23)
                .c(0, 0x11)
                .c(1, '1')
                .u32(4, 12)
                .u32(8, 5001)
                .u32(12, 1699990000)
                .u32(16, 1700000000)
                .u16(20, 240)
                .u8(22, 1));
    }
    void tickDataRequest() { runRow<TickDataRequest>(); }
};

// No application object is created: the tests work on memory alone and need no event loop.
QTEST_APPLESS_MAIN(TestWireCodec)
#include "tst_wire_codec.moc"
