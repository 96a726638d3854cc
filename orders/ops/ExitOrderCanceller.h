#pragma once
// Cancels every working order before the terminal closes and tells the main window when none of them
// works any more. The main window owns one, arms it with collectWorkingOrders, sends the cancels with
// cancelAll, and passes it every execution report and cancel reject; it closes when an answer is true or
// when finished() is emitted.
//
// An order leaves the wait when a report shows it ended, when its cancel is rejected or when the cancel
// could not be handed over; the wait ends at the latest after the time-out given to cancelAll, so a
// server that stays silent never keeps the terminal from closing. Once it has answered, the canceller
// disarms: later reports answer false. Main thread only.

#include "client/wire/Order.h"

#include <QObject>
#include <QTimer>

#include <cstdint>
#include <map>
#include <set>

class TradeClient;

class ExitOrderCanceller : public QObject {
    Q_OBJECT

public:
    static constexpr int kDefaultTimeoutMs = 10000;

    explicit ExitOrderCanceller(TradeClient& client, QObject* parent = nullptr);
    ~ExitOrderCanceller() override;
    Q_DISABLE_COPY_MOVE(ExitOrderCanceller)

    // Collects the working orders of every order book (an order whose latest execution report is
    // working) and arms when there is any; returns whether it armed.
    bool collectWorkingOrders();
    // Sends a cancel for every collected order and starts the time-out. True when nothing is left to
    // wait for (finished() has then been emitted); nothing when not armed.
    bool cancelAll(int timeoutMs = kDefaultTimeoutMs);

    // False while not armed. Else the report's order leaves the wait when it no longer works, and the
    // answer is true (once) when no collected order is left.
    bool onExecutionReport(const Order& report);
    // As onExecutionReport for the rejected cancel of a collected order.
    bool onCancelReject(const Order& reject);

    bool isArmed() const { return m_armed; }
    bool hasTimedOut() const { return m_timedOut; }
    const std::set<std::uint32_t>& workingOrderIDs() const { return m_workingOrderIDs; }

Q_SIGNALS:
    // The wait is over: every collected order ended or was answered, or the time-out passed.
    void finished();

private:
    // Takes the order out of the wait; true (and disarmed) when that emptied it.
    bool settle(std::uint32_t orderID);
    void finish();

    TradeClient& m_client;
    bool m_armed = false;
    bool m_timedOut = false;
    std::set<std::uint32_t> m_workingOrderIDs;
    std::map<std::uint32_t, std::uint32_t> m_instruments; // OrderID -> InstrumentID
    QTimer m_timeout;
};
