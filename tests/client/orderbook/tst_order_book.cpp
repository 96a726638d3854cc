// The per-instrument order book: messages grouped by OrderID, oldest first, and the report look-ups that
// the order views, the position book and the amend and cancel builders rely on.

#include "client/wire/OrderBook.h"
#include "client/wire/WireCodec.h"

#include <QtTest>

#include <algorithm>
#include <thread>

namespace {

// The defaults describe a report of a new order on account 1001, so a test spells out only the
// fields it is about. MsgID 0 is used for the client's own messages, which are told apart by
// MsgType.
Order message(char type, std::uint32_t orderID, std::uint32_t msgID = 0, char status = '0',
              char execType = '0', std::uint32_t account = 1001) {
    Order o;
    // Clearing comes first so that fields the test doesn't set, such as ClOrdID, hold zero instead
    // of stack garbage.
    zeroRecord(o);
    o.MsgType = type;
    o.OrderID = orderID;
    o.MsgID = msgID;
    o.OrdStatus = status;
    o.ExecType = execType;
    o.AccountID = account;
    o.InstrumentID = 5001;
    return o;
}

// The look-ups that return a single Order have no other way to say "not found" than a cleared
// record, so the tests ask this instead of checking a pointer.
bool isZeroed(const Order& o) {
    Order zero;
    zeroRecord(zero);
    // The comparison covers every byte of the record, so a single field left set is enough to make
    // it false.
    return std::memcmp(&o, &zero, sizeof o) == 0;
}

} // namespace

// Each slot builds its own OrderBook, so no messages carry over from one test to the next.
class TestOrderBook : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void appendNeedsAnExistingOrder() {
        OrderBook book;
        const Order report = message('8', 900, 1, '0', '0');
        // appendMessage only extends an order that already has a list. For an unknown OrderID it
        // returns false and must not leave an empty list behind, which the next two checks
        // confirm.
        QVERIFY(!book.appendMessage(report));
        QVERIFY(book.allOrders().empty());
        QVERIFY(book.messages(900).empty());
        // addMessage creates the list when it is missing, after which the same OrderID accepts
        // appendMessage.
        book.addMessage(report);
        QCOMPARE(book.allOrders(), std::vector<std::uint32_t>{900});
        QVERIFY(book.appendMessage(message('8', 900, 2, '1', 'F')));
        QCOMPARE(book.messages(900).size(), std::size_t(2));
        // Index 1 holds the message that arrived second, so the list runs oldest first.
        QCOMPARE(book.messages(900)[1].MsgID, 2u);
    }

    void ownRequestIsNoExecutionReport() {
        OrderBook book;
        Order request = message('D', 900);
        request.ClOrdID = 5;
        book.addMessage(request);
        // An order that holds only the client's 'D' request has messages but no execution report,
        // so both report look-ups come back cleared while lastMessage still finds the request.
        QVERIFY(isZeroed(book.lastExecutionReport(900)));
        QVERIFY(isZeroed(book.firstExecutionReport(900)));
        const Order last = book.lastMessage(900);
        QCOMPARE(last.MsgType, 'D');
        QCOMPARE(last.ClOrdID, 5u);
        QVERIFY(isZeroed(book.lastMessage(901)));
    }

    // Client messages ('D', 'G', 'F') are mixed between the reports. The report look-ups must skip
    // them at both ends, while lastMessage and messages() must not.
    void reportsOldestAndNewest() {
        OrderBook book;
        book.addMessage(message('D', 900));
        book.addMessage(message('8', 900, 10, '0', '0'));
        book.addMessage(message('G', 900));
        book.addMessage(message('8', 900, 11, '5', '5'));
        book.addMessage(message('F', 900));
        QCOMPARE(book.firstExecutionReport(900).MsgID, 10u);
        // The newest message is the 'F' added last, but the newest report is still MsgID 11.
        QCOMPARE(book.lastExecutionReport(900).MsgID, 11u);
        QCOMPARE(book.lastMessage(900).MsgType, 'F');
        const std::vector<Order> all = book.messages(900);
        QCOMPARE(all.size(), std::size_t(5));
        QCOMPARE(all.front().MsgType, 'D');
        QCOMPARE(all[2].MsgType, 'G');
    }

    // The order holds reports 10, 12 and 13 with client messages in between; an expected value of
    // 0 stands for "no such report".
    void previousExecutionReport_data() {
        QTest::addColumn<std::uint32_t>("msgID");
        QTest::addColumn<std::uint32_t>("expected");
        // The search starts from the report with the given MsgID and goes back to the nearest
        // earlier report: from 13 it skips the 'F' and gives 12, from 12 it skips the 'G' and
        // gives 10.
        QTest::newRow("newest gives the one before") << 13u << 12u;
        QTest::newRow("middle") << 12u << 10u;
        QTest::newRow("oldest gives none") << 10u << 0u;
        // An unknown MsgID must not fall back to the newest report; a caller that takes
        // differences between reports would otherwise use the wrong base.
        QTest::newRow("unknown gives none") << 99u << 0u;
    }
    void previousExecutionReport() {
        QFETCH(std::uint32_t, msgID);
        QFETCH(std::uint32_t, expected);
        OrderBook book;
        book.addMessage(message('D', 900));
        book.addMessage(message('8', 900, 10, '0', '0'));
        book.addMessage(message('G', 900));
        book.addMessage(message('8', 900, 12, '1', 'F'));
        book.addMessage(message('F', 900));
        book.addMessage(message('8', 900, 13, '1', 'F'));
        const Order previous = book.previousExecutionReport(900, msgID);
        if (expected == 0) {
            QVERIFY(isZeroed(previous));
        } else {
            QCOMPARE(previous.MsgType, '8');
            QCOMPARE(previous.MsgID, expected);
        }
        QVERIFY(isZeroed(book.previousExecutionReport(901, 13)));
    }

    void firstFillIsOneEntry() {
        OrderBook book;
        book.addMessage(message('8', 900, 1, '0', '0'));
        book.addMessage(message('8', 900, 2, '1', '1'));
        book.addMessage(message('8', 900, 3, '1', 'F'));
        book.addMessage(message('8', 900, 4, '2', '2'));
        const std::vector<Order> fills = book.firstFill(900);
        // Three reports here are fills, but only the oldest, MsgID 2, is returned. The vector
        // holds one entry or none.
        QCOMPARE(fills.size(), std::size_t(1));
        QCOMPARE(fills.front().MsgID, 2u);
        OrderBook none;
        none.addMessage(message('8', 901, 1, '0', '0'));
        // ExecType 'F' alone is not enough: this is a 'D' request, so it must not pass as a fill.
        none.addMessage(message('D', 901, 0, 'A', 'F'));
        QVERIFY(none.firstFill(901).empty());
        QVERIFY(none.firstFill(902).empty());
    }

    // Rejects that carry no OrderID all land under OrderID 0, where ClOrdID is what tells them
    // apart.
    void rejectsWithoutOrderIdShareOneList() {
        OrderBook book;
        Order first = message('8', 0, 1, '8', '8');
        first.ClOrdID = 5;
        Order second = message('8', 0, 2, '8', '8');
        second.ClOrdID = 6;
        book.addMessage(first);
        book.addMessage(second);
        QCOMPARE(book.allOrders(), std::vector<std::uint32_t>{0});
        QCOMPARE(book.messages(0).size(), std::size_t(2));
        QCOMPARE(book.findByClOrdID(5).MsgID, 1u);
        QCOMPARE(book.findByClOrdID(6).MsgID, 2u);
        QVERIFY(isZeroed(book.findByClOrdID(7)));
        // Only OrderID 0 is searched.
        Order other = message('8', 900, 3);
        other.ClOrdID = 7;
        book.addMessage(other);
        QVERIFY(isZeroed(book.findByClOrdID(7)));
    }

    void clearEmptiesTheBook() {
        OrderBook book;
        book.addMessage(message('8', 900, 1));
        book.addMessage(message('8', 0, 2));
        QCOMPARE(book.allOrders().size(), std::size_t(2));
        book.clear();
        QVERIFY(book.allOrders().empty());
        // A refused append shows that the order itself is gone, not merely its messages.
        QVERIFY(!book.appendMessage(message('8', 900, 3)));
    }

    void workingOrders() {
        OrderBook book;
        // 900: account 1001, newest report new ('0'): working.
        book.addMessage(message('D', 900, 0, 'A', 'A', 1001));
        book.addMessage(message('8', 900, 1, '0', '0', 1001));
        // 901: account 1001, partially filled then filled: not working, whatever the older report says.
        book.addMessage(message('8', 901, 2, '1', '1', 1001));
        book.addMessage(message('8', 901, 3, '2', '2', 1001));
        // 902: account 1001, only the client's request: no report, not working.
        book.addMessage(message('D', 902, 0, 'A', 'A', 1001));
        // 903: the oldest message names account 1002; a later report naming 1001 does not move it.
        book.addMessage(message('8', 903, 4, '0', '0', 1002));
        book.addMessage(message('8', 903, 5, '1', 'F', 1001));
        // 904: pending cancel status is working; a newer non-report message does not hide the report.
        book.addMessage(message('8', 904, 6, '6', '6', 1001));
        book.addMessage(message('F', 904, 0, '6', '6', 1001));

        // The newest execution report decides whether an order is working, and the oldest message
        // decides whose order it is.
        QVERIFY(book.hasWorkingOrders(1001));
        QVERIFY(book.hasWorkingOrders(1002));
        QVERIFY(!book.hasWorkingOrders(1003));
        std::vector<Order> working = book.workingOrders(1001);
        // The order in which workingOrders lists its results is not part of the contract, so the
        // test sorts by MsgID before it indexes.
        std::sort(working.begin(), working.end(),
                  [](const Order& a, const Order& b) { return a.MsgID < b.MsgID; });
        QCOMPARE(working.size(), std::size_t(2));
        QCOMPARE(working[0].OrderID, 900u);
        QCOMPARE(working[1].OrderID, 904u);
        // The returned record is the report that made the order count as working, not the newer
        // 'F' request.
        QCOMPARE(working[1].MsgType, '8');
        const std::vector<Order> other = book.workingOrders(1002);
        QCOMPARE(other.size(), std::size_t(1));
        // Order 903 is listed under 1002 because of its oldest message, yet the record returned is
        // its newest report, MsgID 5, which itself names account 1001.
        QCOMPARE(other[0].MsgID, 5u);
    }

    // A status counts as done only if it is in the closed set '8', '2', '3', '4' and 'C'; the
    // pending and replaced statuses still count as working.
    void doneStatusesAreNotWorking_data() {
        QTest::addColumn<char>("status");
        QTest::addColumn<bool>("working");
        QTest::newRow("rejected") << '8' << false;
        QTest::newRow("filled") << '2' << false;
        QTest::newRow("done for day") << '3' << false;
        QTest::newRow("canceled") << '4' << false;
        QTest::newRow("expired") << 'C' << false;
        QTest::newRow("new") << '0' << true;
        QTest::newRow("partially filled") << '1' << true;
        QTest::newRow("pending new") << 'A' << true;
        QTest::newRow("pending replace") << 'E' << true;
        QTest::newRow("replaced") << '5' << true;
    }
    void doneStatusesAreNotWorking() {
        QFETCH(char, status);
        QFETCH(bool, working);
        OrderBook book;
        // ExecType stays '0' in every row, so the outcome can only come from OrdStatus.
        book.addMessage(message('8', 900, 1, status, '0'));
        QCOMPARE(book.hasWorkingOrders(1001), working);
        QCOMPARE(book.workingOrders(1001).size(), std::size_t(working ? 1 : 0));
    }

    void resultsAreCopies() {
        OrderBook book;
        book.addMessage(message('8', 900, 1, '0'));
        std::vector<Order> copy = book.messages(900);
        // Changing the returned vector must not reach the book. Readers depend on this, as they
        // use results after the call while another thread may be adding messages.
        copy[0].OrdStatus = '4';
        QCOMPARE(book.lastMessage(900).OrdStatus, '0');
    }

    void concurrentWritersAndReaders() {
        OrderBook book;
        std::thread writer([&] {
            for (std::uint32_t i = 0; i < 2000; ++i) {
                // The 2000 messages spread over OrderIDs 0 to 49, 40 for each, so lists are
                // created and extended while the main thread reads.
                book.addMessage(message('8', i % 50, i, '0'));
            }
        });
        std::size_t seen = 0;
        for (int i = 0; i < 200; ++i) {
            // The list of IDs may already be out of date when its messages are read; each call
            // only has to return a consistent result of its own.
            for (std::uint32_t id : book.allOrders()) {
                seen += book.messages(id).size();
                book.lastExecutionReport(id);
            }
            book.hasWorkingOrders(1001);
        }
        // Joining first makes the count below final. There is no check before it that could leave
        // the slot while the thread is still running, which would end the program.
        writer.join();
        std::size_t total = 0;
        for (std::uint32_t id : book.allOrders()) {
            total += book.messages(id).size();
        }
        QCOMPARE(total, std::size_t(2000));
        // What the readers saw depends on timing, so the sum is not checked; adding it up only
        // makes use of the results.
        Q_UNUSED(seen);
    }
};

QTEST_APPLESS_MAIN(TestOrderBook)
#include "tst_order_book.moc"
