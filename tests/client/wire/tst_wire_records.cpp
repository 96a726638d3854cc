// The records' own behaviour: order flags, the merged market-data quote, the request counters.

#include "client/wire/InstrumentRecords.h"
#include "client/wire/Order.h"
#include "client/wire/RequestIdSequence.h"
#include "client/wire/WireCodec.h"

#include <QtTest>

#include <algorithm>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

// Checks the wire records in memory with Qt Test: the order flag mapping, the reserve block
// layout, the merging of market data updates into a record, the request id counter, the request
// tables and the fixed-width text helpers. Qt Test runs the private slots one after another, and a
// slot whose name ends in _data supplies the rows for its namesake, which runs once per row. Each
// test builds its own records, so no state passes between slots and their order does not matter.
class TestWireRecords : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The combined masks fix the precedence: 0x40 beats the other four open/close bits, 0x400
    // beats 0x80, and 0x80 beats 0x100. The hedge character depends on 0x20 alone, so 0x20 | 0x80
    // | 0x8 gives '3' and '2' independently of each other.
    void openCloseAndHedge_data() {
        QTest::addColumn<unsigned>("mask");
        QTest::addColumn<char>("openClose");
        QTest::addColumn<char>("hedge");
        QTest::newRow("none") << 0u << '0' << '1';
        QTest::newRow("open") << 0x40u << '1' << '1';
        QTest::newRow("open wins over all") << (0x40u | 0x400u | 0x80u | 0x100u | 0x200u) << '1' << '1';
        QTest::newRow("open today") << 0x400u << '2' << '1';
        QTest::newRow("open today before close") << (0x400u | 0x80u) << '2' << '1';
        QTest::newRow("close") << 0x80u << '3' << '1';
        QTest::newRow("close before close today") << (0x80u | 0x100u) << '3' << '1';
        QTest::newRow("close today") << 0x100u << '4' << '1';
        QTest::newRow("close yesterday") << 0x200u << '5' << '1';
        QTest::newRow("hedger") << 0x20u << '0' << '2';
        QTest::newRow("hedger close") << (0x20u | 0x80u | 0x8u) << '3' << '2';
        QTest::newRow("unrelated bits") << (0x8u | 0x10u | 0x800u | 0x1000u | 0x2000u) << '0' << '1';
    }
    void openCloseAndHedge() {
        QFETCH(unsigned, mask);
        QFETCH(char, openClose);
        QFETCH(char, hedge);
        // Neither output starts as a character found in the table, so an output left unwritten
        // fails the comparison.
        char oc = 'x';
        char h = 'x';
        getOpenCloseAndHedge(mask, &oc, &h);
        QCOMPARE(oc, openClose);
        QCOMPARE(h, hedge);
    }

    void reserveBlockIsContiguous() {
        Order order;
        zeroRecord(order);
        char block[kReserveBlockLength];
        block[0] = 1;
        // Byte 0 is the bits byte, hence the i - 1: bytes 1 to kReserveFieldLength hold 'A', the
        // next kReserveFieldLength bytes hold 'B', and so on.
        for (int i = 1; i < kReserveBlockLength; ++i) {
            block[i] = static_cast<char>('A' + (i - 1) / kReserveFieldLength);
        }
        // One copy starting at ReserveBits must fill every reserve field, which works only while
        // they follow it directly with no padding. Reordering or realigning those members shifts
        // the letters, and the first and last byte checks below catch it.
        std::memcpy(&order.ReserveBits, block, sizeof block);
        QCOMPARE(order.ReserveBits, std::uint8_t(1));
        for (int i = 0; i < kReserveFieldCount; ++i) {
            QCOMPARE(orderReserveField(order, i)[0], char('A' + i));
            QCOMPARE(orderReserveField(order, i)[kReserveFieldLength - 1], char('A' + i));
        }
        // An index past the last field yields a null pointer, so callers have to test the result
        // before reading it.
        QCOMPARE(orderReserveField(order, 8), nullptr);
        QCOMPARE(order.Text[0], '\0');
    }

    void marketDataRecordInitialState() {
        const MarketDataRecord record(77);
        QCOMPARE(record.InstrumentID, 77u);
        QCOMPARE(record.Status, '3');
        QCOMPARE(record.Time, 0u);
        QVERIFY(record.changedMask().none());
        for (int k = 0; k < 7; ++k) {
            QCOMPARE(record.getPrice(k), 0.0f);
        }
    }

    void mergeMarksOnlyChangedPresentFields() {
        MarketDataRecord record(5);
        MarketDataUpdate u;
        zeroRecord(u);
        u.MsgType = 'X';
        u.SecurityID = 5;
        u.Time = 100;
        u.ChangeBits = 1u << kMdBitLastPx;
        u.LastPx = 12.5f;
        record.update(u);
        // The mask describes the latest update only: bits from an earlier merge do not accumulate,
        // as the next two merges confirm.
        QCOMPARE(record.changedMask().to_ulong(), 1ul << kMdBitLastPx);
        QCOMPARE(record.getPrice(5), 12.5f);

        // The same LastPx again: present but not changed.
        u.Time = 101;
        record.update(u);
        QVERIFY(record.changedMask().none());
        QCOMPARE(record.Time, 101u);

        // A field whose bit is clear never counts, even with a different value in the update.
        u.ChangeBits = 1u << kMdBitTotalVol;
        u.TotalVol = 900;
        u.High = 99.0f;
        u.Status = '2';
        record.update(u);
        QCOMPARE(record.changedMask().to_ulong(), 1ul << kMdBitTotalVol);
        QCOMPARE(record.getPrice(1), 0.0f);
        QCOMPARE(record.Status, '3');
        QCOMPARE(record.getQuantity(3), 900);

        // All three values differ from what the record holds, so the resulting mask equals
        // ChangeBits exactly. Depth entry 4 is read back as bid level 1 and entry 5 as ask level
        // 1.
        u.ChangeBits =
            (1u << kMdBitStatus) | (1u << (kMdBitFirstDepthPrice + 4)) | (1u << (kMdBitFirstDepthVolume + 5));
        u.DepthPrices[4] = 10.0f;
        u.DepthVolumes[5] = 7;
        record.update(u);
        QCOMPARE(record.changedMask().to_ulong(), static_cast<unsigned long>(u.ChangeBits));
        QCOMPARE(record.Status, '2');
        QCOMPARE(record.getDepthPrice('1', 1), 10.0f);
        QCOMPARE(record.getDepthVolume('2', 1), 7);
    }

    // Both sides share one array with the best levels in the middle: a bid level sits at 5 - level
    // and an ask level at 4 + level. Bid 5 is therefore entry 0, ask 5 is entry 9, and side 'x' at
    // level 2 follows the bid rule to entry 3.
    void depthLevels_data() {
        QTest::addColumn<char>("side");
        QTest::addColumn<int>("level");
        QTest::addColumn<int>("entry");
        QTest::newRow("bid 1 best") << '1' << 1 << 4;
        QTest::newRow("bid 5") << '1' << 5 << 0;
        QTest::newRow("ask 1 best") << '2' << 1 << 5;
        QTest::newRow("ask 5") << '2' << 5 << 9;
        QTest::newRow("other side counts as bid") << 'x' << 2 << 3;
    }
    void depthLevels() {
        QFETCH(char, side);
        QFETCH(int, level);
        QFETCH(int, entry);
        MarketDataRecord record(1);
        // Every entry gets a distinct value, so the value returned identifies the entry that was
        // read.
        for (int i = 0; i < kDepthEntries; ++i) {
            record.DepthPrices[i] = 100.0f + i;
            record.DepthVolumes[i] = 10 + i;
        }
        QCOMPARE(record.getDepthPrice(side, level), 100.0f + entry);
        QCOMPARE(record.getDepthVolume(side, level), 10 + entry);
    }

    void depthLevelOutOfRangeThrows() {
        const MarketDataRecord record(1);
        // The level itself has to be checked, not just the array index: ask level 0 would compute
        // entry 4, which exists but belongs to the best bid.
        for (int level : {0, 6, -1}) {
            try {
                record.getDepthPrice('2', level);
                QFAIL("no exception");
            } catch (const std::out_of_range& e) {
                QCOMPARE(QString(e.what()), QString("position is out of range"));
            }
            QVERIFY_THROWS_EXCEPTION(std::out_of_range, record.getDepthVolume('1', level));
        }
    }

    void snapshotCarriesEveryField() {
        MarketDataRecord record(9);
        record.Time = 55;
        record.Status = '2';
        for (int k = 0; k < 7; ++k) {
            record.Prices[k] = 1.0f + k;
        }
        // Distinct values per slot expose swapped fields: price slot 5 must come out as LastPx
        // (6.0) and quantity slot 3 as TotalVol (23).
        for (int k = 0; k < 4; ++k) {
            record.Quantities[k] = 20 + k;
        }
        record.DepthPrices[9] = 3.5f;
        record.DepthVolumes[0] = 42;
        const MarketDataUpdate u = record.toSnapshot();
        QCOMPARE(u.MsgType, 'W');
        QCOMPARE(u.SecurityID, 9u);
        QCOMPARE(u.Time, 55u);
        // With every bit set, update() on the receiving side considers all fields, which is what
        // lets a fresh record be filled from a single snapshot.
        QCOMPARE(u.ChangeBits, 0xFFFFFFFFu);
        QCOMPARE(u.Status, '2');
        QCOMPARE(u.Opening, 1.0f);
        QCOMPARE(u.Closing, 7.0f);
        QCOMPARE(u.LastPx, 6.0f);
        QCOMPARE(u.ExtraQty1, 20);
        QCOMPARE(u.TotalVol, 23);
        QCOMPARE(u.DepthPrices[9], 3.5f);
        QCOMPARE(u.DepthVolumes[0], 42);

        // Merging the snapshot into a fresh record reproduces the quote.
        MarketDataRecord copy(9);
        copy.update(u);
        QCOMPARE(copy.getPrice(5), record.getPrice(5));
        QCOMPARE(copy.getDepthPrice('2', 5), 3.5f);
    }

    void requestIdsFromTwoThreadsAreDistinct() {
        RequestIdSequence sequence;
        // Ids start at 1, so the threads below share out 2 to 10001.
        QCOMPARE(sequence.next(), 1u);
        std::vector<std::uint32_t> a;
        std::vector<std::uint32_t> b;
        // Each thread appends to its own vector, leaving the sequence as the only shared object.
        // The vectors are read only after both joins.
        std::thread ta([&] {
            for (int i = 0; i < 5000; ++i) {
                a.push_back(sequence.next());
            }
        });
        std::thread tb([&] {
            for (int i = 0; i < 5000; ++i) {
                b.push_back(sequence.next());
            }
        });
        ta.join();
        tb.join();
        QVERIFY(std::is_sorted(a.begin(), a.end()));
        QVERIFY(std::is_sorted(b.begin(), b.end()));
        // Sorting alone would let equal ids through, so the set is what detects duplicates. 10000
        // distinct ids between 2 and 10001 also leave no gaps.
        std::set<std::uint32_t> all(a.begin(), a.end());
        all.insert(b.begin(), b.end());
        QCOMPARE(all.size(), std::size_t(10000));
        QCOMPARE(*all.begin(), 2u);
        QCOMPARE(*all.rbegin(), 10001u);
    }

    void requestTables() {
        LastMessageTable last;
        QCOMPARE(last.lastMsgID(3), 0u);
        last.record(3, 120);
        // A lower id arriving late does not move the stored value back: after 120, recording 100
        // still reads 120. Keys are tracked separately, and an unknown key reads 0.
        last.record(3, 100);
        QCOMPARE(last.lastMsgID(3), 120u);
        last.record(3, 121);
        QCOMPARE(last.lastMsgID(3), 121u);
        last.record(4, 7);
        QCOMPARE(last.lastMsgID(4), 7u);

        PendingRequestTable pending;
        pending.enter(11, 'S');
        QCOMPARE(pending.find(11), 'S');
        // An absent request is reported as '\0', and erase() returns true only when it actually
        // removed an entry.
        QCOMPARE(pending.find(12), '\0');
        QVERIFY(pending.erase(11));
        QVERIFY(!pending.erase(11));
        QCOMPARE(pending.size(), std::size_t(0));
    }

    void fieldTextIsBoundedByCapacity() {
        // Text that fills the field has no terminator, so the length must be limited by the array
        // size.
        char full[4] = {'A', 'B', 'C', 'D'};
        QCOMPARE(fieldText(full), std::string_view("ABCD"));
        char shortText[8];
        setFieldText(shortText, "xyz");
        QCOMPARE(fieldText(shortText), std::string_view("xyz"));
        // "xyz" and its terminator need four bytes, so checking byte 7 covers the padding up to
        // the end of the field.
        QCOMPARE(shortText[7], '\0');
        // Text that is too long is cut to the capacity, and all four bytes go to characters.
        setFieldText(full, "longer than four");
        QCOMPARE(fieldText(full), std::string_view("long"));
    }
};

// Generates a main() without an application object, which suffices because no test needs an event
// loop. The .moc include after it is required because the Q_OBJECT class is defined in a source
// file.
QTEST_APPLESS_MAIN(TestWireRecords)
#include "tst_wire_records.moc"
