// Events and receiver lists: one copy per receiver, record payloads never shared, the position snapshot
// always shared, and receivers that disappear without removing themselves skipped safely.

#include "client/events/EventReceiverList.h"
#include "client/events/Events.h"
#include "client/wire/WireCodec.h"

#include <QCoreApplication>
#include <QtTest>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

// Stand-in for the position book's snapshot; the events only hold it by pointer.
class LogicalPositionDetail {
public:
    int netQuantity = 0;
};

namespace {

// Records what arrives, in order of delivery. The tests deliver events on the main thread, so the
// plain vectors need no lock even when another thread does the posting.
class Receiver : public QObject {
public:
    Receiver() = default;
    Q_DISABLE_COPY_MOVE(Receiver)

    std::vector<int> types;
    std::vector<std::uint32_t> clOrdIds;
    // Addresses kept only to compare which snapshot each receiver saw. They own nothing and must
    // not be dereferenced later, since the snapshot may be gone by then.
    std::vector<const LogicalPositionDetail*> positions;
    // When set, the receiver writes 999 into the order of its event after noting the original id,
    // to show whether anyone else sees the change.
    bool changeOrders = false;

protected:
    // Qt calls this for event types from QEvent::User (1000) upwards, which covers the numbers
    // used here. The type is checked before each static_cast, since the cast itself verifies
    // nothing.
    void customEvent(QEvent* event) override {
        types.push_back(event->type());
        if (event->type() == ExecutionReportEvent::kType) {
            auto* e = static_cast<ExecutionReportEvent*>(event);
            clOrdIds.push_back(e->getMessage()->ClOrdID);
            if (changeOrders) {
                e->getMessage()->ClOrdID = 999;
            }
        } else if (event->type() == LogicalPositionReportEvent::kType) {
            positions.push_back(static_cast<LogicalPositionReportEvent*>(event)->getPosition().get());
        }
    }
};

// The record is zeroed first, so that fields the tests do not set have a known value when the
// event copies it.
Order report(std::uint32_t clOrdID) {
    Order o;
    zeroRecord(o);
    o.MsgType = EXECUTION_REPORT;
    o.ClOrdID = clOrdID;
    return o;
}

// Delivers what is queued at the time of the call. An event posted during delivery waits for the
// next call, which is why the coalescing tests deliver more than once.
void deliver() {
    QCoreApplication::sendPostedEvents();
}

} // namespace

class TestEventReceivers : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The numbers are written out so that a changed type fails here. They have gaps (1002 is
    // followed by 1004), so adding an event must not shift those after it.
    void eventTypes_data() {
        QTest::addColumn<int>("actual");
        QTest::addColumn<int>("expected");
        QTest::newRow("SecurityEvent") << int(SecurityEvent::kType) << 1001;
        QTest::newRow("MarketDataUpdateEvent") << int(MarketDataUpdateEvent::kType) << 1002;
        QTest::newRow("ExecutionReportEvent") << int(ExecutionReportEvent::kType) << 1004;
        QTest::newRow("OrderCancelRejectEvent") << int(OrderCancelRejectEvent::kType) << 1005;
        QTest::newRow("BarDataUpdateEvent") << int(BarDataUpdateEvent::kType) << 1007;
        QTest::newRow("LogonEvent") << int(LogonEvent::kType) << 1008;
        QTest::newRow("LogoffEvent") << int(LogoffEvent::kType) << 1009;
        QTest::newRow("TickDataUpdateEvent") << int(TickDataUpdateEvent::kType) << 1010;
        QTest::newRow("DeleteIndicatorEvent") << int(DeleteIndicatorEvent::kType) << 1011;
        QTest::newRow("AddIndicatorEvent") << int(AddIndicatorEvent::kType) << 1012;
        QTest::newRow("ConnectedEvent") << int(ConnectedEvent::kType) << 1013;
        QTest::newRow("DisConnectedEvent") << int(DisConnectedEvent::kType) << 1014;
        QTest::newRow("NetworkIssueEvent") << int(NetworkIssueEvent::kType) << 1016;
        QTest::newRow("NetworkOKEvent") << int(NetworkOKEvent::kType) << 1017;
        QTest::newRow("CurrencyOKEvent") << int(CurrencyOKEvent::kType) << 1020;
        QTest::newRow("UserOrderMessageEvent") << int(UserOrderMessageEvent::kType) << 1023;
        QTest::newRow("BarDataTypeChangedEvent") << int(BarDataTypeChangedEvent::kType) << 1025;
        QTest::newRow("ContractChangedEvent") << int(ContractChangedEvent::kType) << 1026;
        QTest::newRow("DataReqCompletedEvent") << int(DataReqCompletedEvent::kType) << 1027;
        QTest::newRow("LiquidityUpdateEvent") << int(LiquidityUpdateEvent::kType) << 1028;
        QTest::newRow("PasswordChangeEvent") << int(PasswordChangeEvent::kType) << 1029;
        QTest::newRow("RestartAppEvent") << int(RestartAppEvent::kType) << 1030;
        QTest::newRow("BarSummaryUpdateEvent") << int(BarSummaryUpdateEvent::kType) << 1033;
        QTest::newRow("ColumnChangeEvent") << int(ColumnChangeEvent::kType) << 1034;
        QTest::newRow("BusinessRejectEvent") << int(BusinessRejectEvent::kType) << 1035;
        QTest::newRow("AccountDataEvent") << int(AccountDataEvent::kType) << 1037;
        QTest::newRow("AccountDataFinishEvent") << int(AccountDataFinishEvent::kType) << 1038;
        QTest::newRow("MsgSyncCompletionEvent") << int(MsgSyncCompletionEvent::kType) << 1040;
        QTest::newRow("OrderReplayFinishEvent") << int(OrderReplayFinishEvent::kType) << 1041;
        QTest::newRow("LocalRejectOrderEvent") << int(LocalRejectOrderEvent::kType) << 1042;
        QTest::newRow("OrderMessageProgressEvent") << int(OrderMessageProgressEvent::kType) << 1045;
        QTest::newRow("CnLiquidityUpdateEvent") << int(CnLiquidityUpdateEvent::kType) << 1046;
        QTest::newRow("CnPositionReportEvent") << int(CnPositionReportEvent::kType) << 1047;
        QTest::newRow("LogicalPositionReportEvent") << int(LogicalPositionReportEvent::kType) << 1048;
        QTest::newRow("UserAccountRelationUpdateEvent") << int(UserAccountRelationUpdateEvent::kType) << 1058;
        QTest::newRow("OpenReflectorEvent") << int(OpenReflectorEvent::kType) << 1059;
    }
    void eventTypes() {
        QFETCH(int, actual);
        QFETCH(int, expected);
        QCOMPARE(actual, expected);
    }

    void copiesKeepTypeAndPayload() {
        LogonResponse response;
        std::memset(&response, 0x5C, sizeof response); // padding too: the copy is byte for byte
        response.MsgType = LOGON;
        const LogonEvent logon(response);
        const LogonEvent logonCopy(logon);
        QCOMPARE(logonCopy.type(), LogonEvent::kType);
        // The two records match in every byte, yet the next check wants different addresses: the
        // copy has its own record and does not point into the original.
        QVERIFY(std::memcmp(logonCopy.getLogonResponse(), &response, sizeof response) == 0);
        QVERIFY(logonCopy.getLogonResponse() != logon.getLogonResponse());

        const SecurityEvent finished(0, true);
        // clone returns a new event that the caller owns. It is reached through the base class
        // here, so the check shows that the type, the id and the finished flag survive without the
        // static type being known.
        std::unique_ptr<QEvent> cloned(finished.clone());
        QCOMPARE(cloned->type(), SecurityEvent::kType);
        auto* asSecurity = static_cast<SecurityEvent*>(cloned.get());
        QVERIFY(asSecurity->isFinished());
        QCOMPARE(asSecurity->getID(), 0u);

        const OpenReflectorEvent reflector(5001, QPoint(10, 20));
        const OpenReflectorEvent reflectorCopy(reflector);
        QCOMPARE(reflectorCopy.getInstrumentID(), 5001u);
        QCOMPARE(reflectorCopy.getPosition(), QPoint(10, 20));

        const ColumnChangeEvent columns(QStringList{"Last", "Bid"});
        QCOMPARE(ColumnChangeEvent(columns).getColumns(), QStringList({"Last", "Bid"}));

        const ExecutionReportEvent replayed(report(5), true);
        // The replay flag has to travel with the copy too, or a receiver would take a replayed
        // report for a live one.
        QVERIFY(ExecutionReportEvent(replayed).isReplay());
        QCOMPARE(ExecutionReportEvent(replayed).getMessage()->ClOrdID, 5u);
    }

    void postingToAnEmptyListDoesNothing() {
        EventReceiverList list;
        const ConnectedEvent event;
        list.post(event);
        QCOMPARE(list.size(), std::size_t(0));
        deliver();
    }

    // The list does not filter duplicates: a receiver added twice gets two copies per post. Each
    // remove takes out one entry, so after the first remove the next post brings one event, 2 + 1
    // = 3 in all.
    void receiverAddedTwiceGetsTwoCopies() {
        EventReceiverList list;
        Receiver r;
        list.add(&r);
        list.add(&r);
        list.post(NetworkIssueEvent(0));
        deliver();
        QCOMPARE(r.types, (std::vector<int>{1016, 1016}));
        list.remove(&r);
        QCOMPARE(list.size(), std::size_t(1));
        list.post(NetworkOKEvent());
        deliver();
        QCOMPARE(r.types.size(), std::size_t(3));
        QCOMPARE(r.types.back(), 1017);
        list.remove(&r);
        // The last entry is already gone, so this call finds nothing and must leave the list as it
        // is.
        list.remove(&r);
        QCOMPARE(list.size(), std::size_t(0));
    }

    void receiversGetSeparateRecordCopies() {
        EventReceiverList list;
        Receiver first;
        Receiver second;
        // The first receiver overwrites the id in its own copy. Were the record shared, the 999
        // would also turn up in the event still held here, which is checked at the end.
        first.changeOrders = true;
        list.add(&first);
        list.add(&second);
        ExecutionReportEvent event(report(5), false);
        list.post(event);
        deliver();
        QCOMPARE(first.clOrdIds, std::vector<std::uint32_t>{5});
        QCOMPARE(second.clOrdIds, std::vector<std::uint32_t>{5});
        QCOMPARE(event.getMessage()->ClOrdID, 5u);
    }

    void positionSnapshotIsShared() {
        EventReceiverList list;
        Receiver first;
        Receiver second;
        list.add(&first);
        list.add(&second);
        // A weak pointer tells when the snapshot is freed without being one of its owners. After
        // the block below, the local pointer and the event are gone and only the queued copies can
        // keep it alive.
        std::weak_ptr<LogicalPositionDetail> watch;
        {
            auto snapshot = std::make_shared<LogicalPositionDetail>();
            watch = snapshot;
            const LogicalPositionReportEvent event(1001, 0, 5001, snapshot);
            list.post(event);
        }
        QVERIFY(!watch.expired()); // still held by the queued copies
        deliver();
        QCOMPARE(first.positions.size(), std::size_t(1));
        QCOMPARE(second.positions.size(), std::size_t(1));
        // Equal addresses show that both receivers saw one object, in contrast to order records,
        // which are copied for each receiver.
        QCOMPARE(first.positions[0], second.positions[0]);
        QVERIFY(watch.expired()); // freed with the last copy
    }

    // Five security events, the finished marker and an execution report must arrive in that order.
    // The marker means something only if it comes after the events it closes, even when types are
    // mixed.
    void eventsArriveInPostingOrder() {
        EventReceiverList list;
        Receiver r;
        list.add(&r);
        for (std::uint32_t id = 1; id <= 5; ++id) {
            list.post(SecurityEvent(id, false));
        }
        list.post(SecurityEvent(0, true));
        list.post(ExecutionReportEvent(report(8), false));
        deliver();
        QCOMPARE(r.types.size(), std::size_t(7));
        QCOMPARE(r.types[5], 1001);
        QCOMPARE(r.types[6], 1004);
    }

    void destroyedReceiverIsSkipped() {
        EventReceiverList list;
        auto* gone = new Receiver;
        Receiver stays;
        list.add(gone);
        list.add(&stays);
        // The receiver is entered twice, with another one in between, so its destruction has to
        // clear both entries and leave the one in the middle.
        list.add(gone);
        delete gone; // without removing itself
        QCOMPARE(list.size(), std::size_t(1));
        list.post(MarketDataUpdateEvent(5001));
        deliver();
        QCOMPARE(stays.types, std::vector<int>{1002});
    }

    void receiverDestroyedWithEventsQueued() {
        EventReceiverList list;
        auto* r = new Receiver;
        list.add(r);
        list.post(ExecutionReportEvent(report(1), false));
        list.post(ExecutionReportEvent(report(2), false));
        delete r; // Qt drops the copies queued for it
        deliver();
        // This post comes after the destruction and must find an empty list; the first two reports
        // were already queued when the receiver went.
        list.post(ExecutionReportEvent(report(3), false));
        deliver();
        QCOMPARE(list.size(), std::size_t(0));
    }

    void listDestroyedBeforeItsReceivers() {
        Receiver r;
        {
            EventReceiverList list;
            list.add(&r);
            // Once posted, the copy belongs to Qt's event queue and no longer to the list, so it
            // still arrives after the list is destroyed.
            list.post(ConnectedEvent());
        }
        deliver();
        QCOMPARE(r.types, std::vector<int>{1013});
        // r's destruction at the end of the scope must not touch the gone list.
    }

    void clearDropsEveryReceiver() {
        EventReceiverList list;
        Receiver a;
        Receiver b;
        list.add(&a);
        list.add(&b);
        // The receivers stay alive and are merely forgotten, so the post that follows reaches
        // neither of them.
        list.clear();
        list.post(DisConnectedEvent());
        deliver();
        QVERIFY(a.types.empty());
        QVERIFY(b.types.empty());
    }

    // A network thread posts while the main thread creates and destroys receivers, some without removing
    // themselves: every post either reaches a live receiver or none.
    void postingFromAnotherThreadWhileReceiversComeAndGo() {
        EventReceiverList list;
        Receiver steady;
        // Added before the thread starts and kept to the end, so this receiver gets every post.
        // That is what makes the final comparison with the counter exact.
        list.add(&steady);
        std::atomic<bool> stop{false};
        std::atomic<int> posted{0};
        std::thread network([&] {
            while (!stop.load()) {
                list.post(MarketDataUpdateEvent(7));
                // Counted after the post has returned, so once the thread is joined the counter
                // equals the number of posts made.
                ++posted;
            }
        });
        for (int i = 0; i < 300; ++i) {
            auto* transient = new Receiver;
            list.add(transient);
            // Even rounds remove the receiver before deleting it. Odd rounds leave its entry in
            // place, so its destruction can coincide with a post from the other thread.
            if (i % 2 == 0) {
                list.remove(transient);
            }
            // Delivers while the transient receiver still exists, so some of its copies arrive and
            // others are still queued when it is deleted.
            QCoreApplication::processEvents();
            delete transient;
        }
        // The 300 rounds may finish before the other thread has done much, so wait until at least
        // 1000 posts were made.
        while (posted.load() < 1000) {
            std::this_thread::yield();
        }
        stop = true;
        // The join comes before the last delivery, so no post can follow it and the counts below
        // are final. It also has to happen before the list goes out of scope, because the thread
        // still uses it.
        network.join();
        deliver();
        QCOMPARE(list.size(), std::size_t(1));
        QCOMPARE(int(steady.types.size()), posted.load());
    }

    // At most one queued event per receiver and key; news while it is queued brings one more after it.
    void coalescedPostsQueueOnePerKey() {
        EventReceiverList list;
        Receiver first;
        Receiver second;
        list.add(&first);
        list.add(&second);
        for (int i = 0; i < 3; ++i) {
            // The first call queues an event for key 7. The second and third find it still queued
            // and only mark it as having news, so together they lead to one more event, not two.
            list.postCoalesced<MarketDataUpdateEvent>(7);
        }
        list.postCoalesced<MarketDataUpdateEvent>(8);
        deliver();
        QCOMPARE(first.types.size(), std::size_t(2)); // 7 and 8
        QCOMPARE(second.types.size(), std::size_t(2));
        // 7 had news while queued: one more of it, delivered in the next turn; 8 had none.
        deliver();
        QCOMPARE(first.types.size(), std::size_t(3));
        QCOMPARE(second.types.size(), std::size_t(3));
        // The extra event for 7 had no news while it was queued, so it has no successor and the
        // third turn delivers nothing.
        deliver();
        QCOMPARE(first.types.size(), std::size_t(3));
        // Once delivered, a key is free: the next news is posted at once.
        list.postCoalesced<MarketDataUpdateEvent>(8);
        deliver();
        QCOMPARE(first.types.size(), std::size_t(4));
        QCOMPARE(int(first.types.back()), int(MarketDataUpdateEvent::kType));
    }

    // A copy of a coalesced event (a receiver that keeps one) neither frees nor reposts its key.
    void coalescedCopiesTakeNoPart() {
        EventReceiverList list;
        Receiver receiver;
        list.add(&receiver);
        list.postCoalesced<MarketDataUpdateEvent>(5);
        // Holds the copy beyond the block, so that it outlives the event it was cloned from and is
        // destroyed at a chosen moment.
        std::unique_ptr<QEvent> kept;
        {
            MarketDataUpdateEvent plain(5);
            kept.reset(plain.clone());
        }
        list.postCoalesced<MarketDataUpdateEvent>(5); // stale: one more after delivery
        // The copy is destroyed while key 5 is still queued with news. That must not count as a
        // delivery, so the total stays at two: the queued event and its one successor.
        kept.reset();
        deliver();
        // The successor is posted only while the first event is being delivered, so a second turn
        // is needed to receive it.
        deliver();
        QCOMPARE(receiver.types.size(), std::size_t(2));
    }

    // A receiver that leaves, or goes, with a stale event queued gets nothing more.
    void coalescedStopsWithTheReceiver() {
        EventReceiverList list;
        Receiver leaving;
        list.add(&leaving);
        list.postCoalesced<MarketDataUpdateEvent>(1);
        list.postCoalesced<MarketDataUpdateEvent>(1);
        // Removing the receiver does not take back the event already in the queue. It does stop
        // the successor that the second post had asked for, so one event arrives and not two.
        list.remove(&leaving);
        deliver();
        deliver();
        QCOMPARE(leaving.types.size(), std::size_t(1)); // the one already queued
        auto* going = new Receiver;
        list.add(going);
        list.postCoalesced<MarketDataUpdateEvent>(1);
        // The second post marks the queued event as having news, so its destruction along with the
        // receiver is a moment at which a successor could wrongly be posted.
        list.postCoalesced<MarketDataUpdateEvent>(1);
        delete going; // its queued event is dropped, and no successor is posted to it
        deliver();
        QCOMPARE(list.size(), std::size_t(0));
    }
};

// Runs the tests under a QCoreApplication, which is enough to deliver posted events and needs no
// display. The moc output follows because the test class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestEventReceivers)
#include "tst_event_receivers.moc"
