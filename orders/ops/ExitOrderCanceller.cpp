/*
 * Takes a snapshot of the orders still working in the client's order books, requests a cancel for
 * each and waits until the set of open ids is empty or a one-shot timer fires.
 * collectWorkingOrders has to come first, since it arms the wait and the other entry points return
 * false without it. Refused cancels, execution reports and cancel rejects all go through settle,
 * and both ways out of the wait meet in finish.
 */
#include "orders/ops/ExitOrderCanceller.h"

#include "app/core/Logger.h"
#include "app/core/OrderTexts.h"
#include "client/tradeclient/TradeClient.h"
#include "client/wire/OrderBook.h"
#include "orders/ops/OrderOperations.h"

ExitOrderCanceller::ExitOrderCanceller(TradeClient& client, QObject* parent)
    : QObject(parent), m_client(client) {
    m_timeout.setSingleShot(true);
    connect(&m_timeout, &QTimer::timeout, this, [this] {
        if (m_armed) {
            writeLog(LM_INFO, "Exit Order Canceller - %u orders still working at the time-out",
                     static_cast<unsigned>(m_workingOrderIDs.size()));
            // Set before finish(), so a slot called directly by finished() already reads
            // hasTimedOut() as true.
            m_timedOut = true;
            finish();
        }
    });
}

ExitOrderCanceller::~ExitOrderCanceller() = default;

bool ExitOrderCanceller::collectWorkingOrders() {
    m_workingOrderIDs.clear();
    m_instruments.clear();
    m_timedOut = false;
    for (const std::uint32_t instrumentID : m_client.orderBookIds()) {
        m_client.withOrderBook(instrumentID, [&](const OrderBook& book) {
            for (const std::uint32_t orderID : book.allOrders()) {
                const Order report = book.lastExecutionReport(orderID);
                // An order without report (all zero) is no working order of this instrument.
                if (report.InstrumentID == instrumentID && isWorkingOrder(report)) {
                    m_workingOrderIDs.insert(orderID);
                    m_instruments[orderID] = instrumentID;
                }
            }
        });
    }
    m_armed = !m_workingOrderIDs.empty();
    return m_armed;
}

bool ExitOrderCanceller::cancelAll(int timeoutMs) {
    if (!m_armed) {
        return false;
    }
    m_timeout.start(timeoutMs);
    // Copied: a refused cancel takes its order out of the set while the loop runs.
    const std::map<std::uint32_t, std::uint32_t> orders = m_instruments;
    for (const auto& [orderID, instrumentID] : orders) {
        if (!cancelOrder(m_client, instrumentID, orderID)) {
            writeLog(LM_INFO, "Exit Order Canceller - the cancel of order %u was not sent", orderID);
            if (settle(orderID)) {
                return true;
            }
        }
    }
    return false;
}

bool ExitOrderCanceller::onExecutionReport(const Order& report) {
    if (!m_armed || isWorkingOrder(report)) {
        return false;
    }
    return settle(report.OrderID);
}

bool ExitOrderCanceller::onCancelReject(const Order& reject) {
    if (!m_armed) {
        return false;
    }
    return settle(reject.OrderID);
}

bool ExitOrderCanceller::settle(std::uint32_t orderID) {
    // Erasing an id that was never collected changes nothing, so reports of other orders can't end
    // the wait. With 7 and 9 waiting, 7 gives false and then 9 gives true.
    m_workingOrderIDs.erase(orderID);
    if (!m_workingOrderIDs.empty()) {
        return false;
    }
    finish();
    return true;
}

void ExitOrderCanceller::finish() {
    // Disarmed before the signal goes out, so a slot that passes in another report gets false and
    // the wait can't end twice.
    m_armed = false;
    m_timeout.stop();
    emit finished();
}
