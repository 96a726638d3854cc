// Bodies from the network that do not match their record: cut short, with over-long strings, with counts
// above a list's capacity, with impossible leg counts. Each decodes without touching memory outside the
// record and keeps every field after the fault zero or in its proper place.

#include "WireTestSupport.h"

#include <QtTest>

#include <string>

namespace {

std::string letters(int n) {
    std::string s;
    for (int i = 0; i < n; ++i) {
        s += static_cast<char>('a' + i % 26);
    }
    return s;
}

} // namespace

class TestWireSafety : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void catalogue() {
        const QByteArray inbound("A(*53.RaPydWX<_$]{89");
        for (char c : inbound) {
            QVERIFY2(isInboundMsgType(c), qPrintable(QString(QChar(c))));
        }
        QVERIFY(isInboundMsgType(0x0E));
        QVERIFY(isInboundMsgType(0x12));
        for (char c : QByteArray("YH!)")) {
            QVERIFY(!isInboundMsgType(c));
        }
        for (int c = 0; c < 256; ++c) {
            if (c < kLowestInboundMsgType || c > kHighestInboundMsgType) {
                QVERIFY(!isInboundMsgType(static_cast<char>(c)));
            }
        }
        for (char c : QByteArray("A)*CrQSxcVZ>-DGF")) {
            QVERIFY(isOutboundMsgType(c));
        }
        QVERIFY(isOutboundMsgType(0x11));
        QVERIFY(!isOutboundMsgType('8'));
        QVERIFY(!isOutboundMsgType('H'));
    }

    // ACE's input stream lets a one-byte read succeed after a wider read failed at the end of the body;
    // the decoders must stop at the first failure instead of reading a later field from the wrong place.
    void noFieldIsReadAfterTheFirstShortRead() {
        const QByteArray body = Bytes(7).c(0, 0x0E).c(1, 'D').c(2, 'D').c(3, 'D').u8(4, 3).bytes();
        UserAccountRelationUpdate r;
        QVERIFY(!decodeBytes(body, r));
        QCOMPARE(r.MsgType, char(0x0E));
        QCOMPARE(r.RequestID, 0u);
        QCOMPARE(r.UpdateType, '\0');
        QCOMPARE(r.UserID, 0u);

        // A LOGON response cut inside UserFlags: UserID is kept, everything after it is zero.
        const QByteArray logon =
            Bytes(31).c(0, 'A').u32(4, 99).u64(8, ~0ull).u64(16, ~0ull).u32(24, 5).str(28, "hi");
        LogonResponse response;
        QVERIFY(!decodeBytes(logon.left(12), response));
        QCOMPARE(response.UserID, 99u);
        QCOMPARE(response.UserFlags, 0ull);
        QCOMPARE(response.PermissionFlags, 0ull);
        QCOMPARE(response.TradeDate, 0u);
        QCOMPARE(fieldText(response.Text), std::string_view());
    }

    void emptyBodyGivesAZeroRecord() {
        Order o;
        std::memset(&o, 0x33, sizeof o);
        QVERIFY(!decodeMessage(nullptr, 0, o));
        Order zero;
        zeroRecord(zero);
        QVERIFY(sameBytes(o, zero));
        QVERIFY(!decodeMessage("8", 0, o));
        QVERIFY(sameBytes(o, zero));
    }

    void countedStringWriterClipsToCapacity() {
        alignas(8) char buffer[128];
        ACE_OutputCDR out(buffer, sizeof buffer, ACE_CDR::BYTE_ORDER_LITTLE_ENDIAN);
        const std::string forty = letters(40);
        writeCdrString(out, forty.c_str(), 32);
        writeCdrString(out, "", 16);
        writeCdrString(out, nullptr, 16);
        const QByteArray bytes(out.buffer(), static_cast<int>(out.total_length()));
        QCOMPARE(bytes.size(), 35);
        QCOMPARE(static_cast<unsigned char>(bytes[0]), 32);
        QCOMPARE(bytes.mid(1, 32), QByteArray::fromStdString(forty.substr(0, 32)));
        QCOMPARE(bytes[33], '\0');
        QCOMPARE(bytes[34], '\0');
    }

    void overLongStringFillsTheFieldWithoutTerminator() {
        const std::string text = letters(200);
        Bytes b(28 + 1 + 200);
        b.c(0, 'A').u32(4, 1).u32(24, 20240105).str(28, text);
        LogonResponse r;
        QVERIFY(decodeBytes(b.bytes(), r));
        QCOMPARE(r.TradeDate, 20240105u);
        QCOMPARE(fieldText(r.Text).size(), std::size_t(128));
        QCOMPARE(std::string(fieldText(r.Text)), text.substr(0, 128));
    }

    // The surplus characters of an over-long string are skipped, so the fields after it stay in place.
    void surplusCharactersAreSkipped() {
        const std::string text = letters(100);
        // Execution report: Text (100 characters, capacity 64) at 148, then ExecID, ExchClOrdID,
        // ExchOrderID, and the tail.
        const int execId = 148 + 1 + 100;
        Bytes b(266);
        b.c(0, '8').u32(4, 55).u32(36, 5001).str(148, text);
        // ExecID at 249, ExchClOrdID at 252, ExchOrderID at 255, ReserveBits at 258, UserID aligned to 260.
        b.str(execId, "E1").str(execId + 3, "C1").str(execId + 6, "X1").u8(execId + 9, 0);
        b.u32(260, 7).c(264, 'f').str(265, "");
        Order o;
        QVERIFY(decodeBytes(b.bytes(), o));
        QCOMPARE(o.MsgID, 55u);
        QCOMPARE(std::string(fieldText(o.Text)), text.substr(0, 64));
        QCOMPARE(fieldText(o.ExecID), std::string_view("E1"));
        QCOMPARE(fieldText(o.ExchClOrdID), std::string_view("C1"));
        QCOMPARE(fieldText(o.ExchOrderID), std::string_view("X1"));
        QCOMPARE(o.UserID, 7u);
        QCOMPARE(o.ExtraFlag, 'f');
    }

    // A text ends at its first zero byte; the bytes a sender put after it are not kept.
    void textEndsAtAnEmbeddedZero() {
        Bytes b(9);
        b.c(0, '5').c(1, '1').str(2, std::string("ab\0cd\xfe", 6));
        Logoff r;
        QVERIFY(decodeBytes(b.bytes(), r));
        QCOMPARE(fieldText(r.Text), std::string_view("ab"));
        for (std::size_t i = 2; i < sizeof r.Text; ++i) {
            QCOMPARE(r.Text[i], '\0');
        }
        QCOMPARE(encodeToBytes(r).toHex(), Bytes(5).c(0, '5').c(1, '1').str(2, "ab").bytes().toHex());
    }

    void stringRunningPastTheBodyLeavesItsFieldZero() {
        Bytes b(20);
        b.c(0, '5').c(1, '3').u8(2, 64).raw(3, "only seventeen..."); // says 64, carries 17
        Logoff r;
        QVERIFY(!decodeBytes(b.bytes(), r));
        QCOMPARE(r.Reason, '3');
        QCOMPARE(fieldText(r.Text), std::string_view());
    }

    void listsAboveCapacityReadNothing_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("read");
        QTest::newRow("at capacity") << 32 << true;
        QTest::newRow("one above") << 33 << false;
        QTest::newRow("far above") << 65535 << false;
    }
    void listsAboveCapacityReadNothing() {
        QFETCH(int, count);
        QFETCH(bool, read);
        // An account list whose header claims `count` accounts, with 32 accounts and 60 more bytes.
        AccountList source;
        zeroRecord(source);
        source.MsgType = ACCOUNT_LIST;
        source.CompleteFlag = 1;
        source.RequestID = 42;
        source.ItemNumber = 32;
        for (int i = 0; i < 32; ++i) {
            source.Accounts[i].AccountID = 1000 + i;
            setFieldText(source.Accounts[i].AccountCode, "A");
        }
        QByteArray body = encodeToBytes(source);
        body += body.mid(body.size() - 60); // one more account's worth of bytes
        body[8] = static_cast<char>(count & 0xFF);
        body[9] = static_cast<char>(count >> 8);
        AccountList r;
        decodeBytes(body, r);
        QCOMPARE(r.MsgType, 'a');
        QCOMPARE(r.CompleteFlag, char(1));
        QCOMPARE(r.RequestID, 42u);
        if (read) {
            QCOMPARE(r.ItemNumber, std::uint16_t(32));
            QCOMPARE(r.Accounts[31].AccountID, 1031u);
        } else {
            QCOMPARE(r.ItemNumber, std::uint16_t(0));
            QCOMPARE(r.Accounts[0].AccountID, 0u);
        }
    }

    void otherListsAboveCapacity() {
        // CURRENCY_UPDATE and POSITION_REPORT with 121 items: none read, the header kept.
        const QByteArray currencies =
            Bytes(14 + 121 * 24).c(0, 'R').c(1, 1).u32(8, 20240105).u16(12, 121).u8(14, 3).raw(15, "USD");
        CurrencyUpdate cu;
        decodeBytes(currencies, cu);
        QCOMPARE(cu.TradeDate, 20240105u);
        QCOMPARE(cu.ItemNumber, std::uint16_t(0));
        QCOMPARE(cu.Currencies[0].Code[0], '\0');

        const QByteArray positions =
            Bytes(14 + 121 * 40).c(0, 'P').c(1, 1).u16(12, 121).c(14, '1').u32(16, 9);
        PositionReport pr;
        decodeBytes(positions, pr);
        QCOMPARE(pr.Completed, char(1));
        QCOMPARE(pr.ItemNumber, std::uint16_t(0));
        QCOMPARE(pr.Positions[0].StrategyID, 0u);

        // SECURITY_LIST with 513 pairs: neither the pairs nor Completed are read.
        Bytes list(16 + 513 * 8 + 1);
        list.c(0, 'y').u32(4, 8).u16(12, 513).u32(16, 101).u32(20, 1).c(16 + 513 * 8, 1);
        SecurityList sl;
        decodeBytes(list.bytes(), sl);
        QCOMPARE(sl.RequestID, 8u);
        QCOMPARE(sl.ItemNumber, std::uint16_t(0));
        QCOMPARE(sl.Securities[0].SecurityID, 0u);
        QCOMPARE(sl.Completed, '\0');

        // SECURITY_DEFINITION_REQUEST: 513 ids are not read, and above 512 the encoder sends none.
        SecurityDefinitionRequest sdr;
        decodeBytes(Bytes(20 + 513 * 4).c(0, 'c').u16(18, 513).u32(20, 77).bytes(), sdr);
        QCOMPARE(sdr.Count, std::uint16_t(0));
        QCOMPARE(sdr.SecurityIDs[0], 0u);
        zeroRecord(sdr);
        sdr.MsgType = SECURITY_DEFINITION_REQUEST;
        sdr.Count = 600;
        sdr.SecurityIDs[0] = 77;
        QCOMPARE(encodeToBytes(sdr).toHex(), Bytes(20).c(0, 'c').bytes().toHex());
    }

    void tickListAtAndAboveCapacity_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("kept");
        QTest::newRow("240") << 240 << 240;
        QTest::newRow("241") << 241 << 0;
    }
    void tickListAtAndAboveCapacity() {
        QFETCH(int, count);
        QFETCH(int, kept);
        Bytes b(20 + 12 * count);
        b.c(0, 0x12).c(1, 1).u32(8, 5001).u16(16, static_cast<std::uint16_t>(count));
        for (int i = 0; i < count; ++i) {
            b.u32(20 + 12 * i, 1000 + i).f32(24 + 12 * i, 1.5f).i32(28 + 12 * i, i);
        }
        TickData r;
        QVERIFY(decodeBytes(b.bytes(), r));
        QCOMPARE(int(r.ItemNumber), kept);
        QCOMPARE(r.Instrument, 5001u);
        if (kept > 0) {
            QCOMPARE(r.Ticks[kept - 1].Time, std::uint32_t(1000 + kept - 1));
            QCOMPARE(r.Ticks[kept - 1].Volume, kept - 1);
        } else {
            QCOMPARE(r.Ticks[0].Time, 0u);
        }
    }

    // Bar lists are the exception: the first 120 bars are kept, and the count says how many there are.
    void barListKeepsItsFirst120() {
        Bytes b(20 + 24 * 130);
        b.c(0, '<').c(1, '4').c(2, 1).u32(4, 9).u32(8, 5001).u16(16, 130);
        for (int i = 0; i < 130; ++i) {
            b.u32(20 + 24 * i, 1000 + i).i32(40 + 24 * i, i);
        }
        BarData r;
        decodeBytes(b.bytes(), r);
        QCOMPARE(r.ItemNumber, std::uint16_t(kMaxBars));
        QCOMPARE(r.Bars[0].Time, 1000u);
        QCOMPARE(r.Bars[119].Time, 1119u);
        QCOMPARE(r.Bars[119].Volume, 119);
    }

    void legCounts_data() {
        QTest::addColumn<int>("legByte");
        QTest::addColumn<int>("legsInBody");
        QTest::addColumn<int>("legNumber");
        QTest::addColumn<int>("legsKept");
        QTest::newRow("200 is negative: none") << 200 << 40 << -56 << 0;
        QTest::newRow("255 is -1: none") << 255 << 3 << -1 << 0;
        QTest::newRow("33 keeps 32") << 33 << 33 << 32 << 32;
        QTest::newRow("127 keeps 32") << 127 << 127 << 32 << 32;
        QTest::newRow("127 with 3 in the body") << 127 << 3 << 32 << 3;
        QTest::newRow("32") << 32 << 32 << 32 << 32;
    }
    void legCounts() {
        QFETCH(int, legByte);
        QFETCH(int, legsInBody);
        QFETCH(int, legNumber);
        QFETCH(int, legsKept);
        // Five empty texts after the 44-byte header, LegNumber at 49, legs from 52 on, 16 bytes each.
        Bytes b(52 + 16 * legsInBody);
        b.c(0, 'd').c(9, 'B').u32(32, 6000).u8(49, static_cast<std::uint8_t>(legByte));
        for (int i = 0; i < legsInBody; ++i) {
            b.u32(52 + 16 * i, 7000 + i).f64(56 + 16 * i, 1.0).u8(64 + 16 * i, 1);
        }
        SecurityDefinition r;
        decodeBytes(b.bytes(), r);
        QCOMPARE(r.SecurityID, 6000u);
        QCOMPARE(int(r.LegNumber), legNumber);
        for (int i = 0; i < kMaxLegs; ++i) {
            QCOMPARE(r.Legs[i].SecurityID, i < legsKept ? std::uint32_t(7000 + i) : 0u);
        }
    }

    void encoderNeverSendsMoreLegsThanTheRecordHolds() {
        SecurityDefinition r;
        zeroRecord(r);
        r.MsgType = SECURITY_DEFINITION;
        r.LegNumber = 100;
        const QByteArray body = encodeToBytes(r);
        QCOMPARE(static_cast<unsigned char>(body[49]), 32);
        QCOMPARE(body.size(), 52 + 16 * 31 + 13);
    }

    void reportsCarryOnlyTheirFields() {
        // A new order built from fields that only reports carry sends none of them.
        Order bare;
        zeroRecord(bare);
        bare.MsgType = ORDER_SINGLE;
        bare.AccountID = 1;
        bare.OrderQty = 2;
        Order loaded;
        std::memcpy(&loaded, &bare, sizeof loaded);
        loaded.ExecType = 'A';
        loaded.OrdStatus = 'A';
        loaded.MsgID = 9;
        loaded.LastPx = 1.0;
        loaded.AvgPx = 2.0;
        loaded.CumQty = 3;
        loaded.Fees = 4.0;
        setFieldText(loaded.Text, "text");
        setFieldText(loaded.ExecID, "exec");
        setFieldText(loaded.Account, "account");
        loaded.ExchangeID = 5;
        QCOMPARE(encodeToBytes(loaded).toHex(), encodeToBytes(bare).toHex());

        // An ORDER_CANCEL_REJECT leaves what it does not carry zero.
        Order full;
        zeroRecord(full);
        full.MsgType = ORDER_CANCEL_REJECT;
        full.Side = '1';
        full.OrdType = '2';
        full.ExecType = 'F';
        full.OrderQty = 5;
        full.LastShares = 1;
        full.Price = 10.0;
        full.LastPx = 10.0;
        full.ClOrdID = 8;
        Order decoded;
        QVERIFY(decodeBytes(encodeToBytes(full), decoded));
        QCOMPARE(decoded.ClOrdID, 8u);
        QCOMPARE(decoded.Side, '\0');
        QCOMPARE(decoded.OrdType, '\0');
        QCOMPARE(decoded.ExecType, '\0');
        QCOMPARE(decoded.OrderQty, 0);
        QCOMPARE(decoded.LastShares, 0);
        QCOMPARE(decoded.Price, 0.0);
        QCOMPARE(decoded.LastPx, 0.0);
    }

    void onlyReserve8WithBit7() {
        // Type byte, tail: ReserveBits 0x80 at 1, Reserve8 at 2..11, UserID at 12, ExtraFlag 16, text 17.
        Bytes b(18);
        b.c(0, 'Q').u8(1, 0x80).raw(2, "R8R8R8R8R8").u32(12, 7).c(16, 0).u8(17, 0);
        Order o;
        QVERIFY(decodeBytes(b.bytes(), o));
        QCOMPARE(o.ReserveBits, std::uint8_t(0x80));
        QCOMPARE(std::string(o.Reserve8, kReserveFieldLength), std::string("R8R8R8R8R8"));
        for (int i = 0; i < 7; ++i) {
            QCOMPARE(orderReserveField(o, i)[0], '\0');
        }
        QCOMPARE(o.UserID, 7u);
    }

    void longUnalignedBodyIsCopiedWhole() {
        // Longer than any inbound body: decoded from a heap copy, not clipped.
        QByteArray body(1, 'x');
        SecurityDefinitionRequest r;
        zeroRecord(r);
        r.MsgType = SECURITY_DEFINITION_REQUEST;
        setFieldText(r.ReservedText1, letters(16));
        setFieldText(r.ReservedText2, letters(16));
        r.Count = kMaxSecurityIds;
        for (int i = 0; i < kMaxSecurityIds; ++i) {
            r.SecurityIDs[i] = i + 1;
        }
        body += encodeToBytes(r);
        body += QByteArray(kMaxInboundBodyLength, '\0');
        SecurityDefinitionRequest d;
        QVERIFY(decodeMessage(body.constData() + 1, static_cast<std::size_t>(body.size() - 1), d));
        QVERIFY(sameBytes(d, r));
    }
};

QTEST_APPLESS_MAIN(TestWireSafety)
#include "tst_wire_safety.moc"
