// Order submission, the pending-order maps, the execution-report and cancel-reject handlers, and the
// resend of unanswered requests.

#include "client/tradeclient/TradeClient.h"

#include "app/core/DataPersistor.h"
#include "app/core/Logger.h"
#include "app/core/OrderTexts.h"

namespace {

bool isSpreadDefinition(const SecurityDefinition* definition) {
    return definition != nullptr && definition->SecurityType == kSecurityTypeSpread;
}

} // namespace

void TradeClient::raiseHighestClOrdID(std::uint32_t clOrdID) {
    std::uint32_t current = m_highestClOrdID.load();
    while (clOrdID > current && !m_highestClOrdID.compare_exchange_weak(current, clOrdID)) {
    }
}

bool TradeClient::sendOrderMessage(Order* message, bool send) {
    if (message == nullptr) {
        return false;
    }
    std::lock_guard<std::recursive_mutex> lock(m_dispatchMutex);
    if (send) {
        persist(*message);
    }
    logOrderMessage(*this, *message);
    if (!m_strategyEnabled && message->StrategyID != 0) {
        return false;
    }
    if (m_caches.securities.find(message->InstrumentID) == nullptr) {
        return false;
    }
    if (message->OrdStatus == OrdStatus::PendingNew) {
        m_pendingNewOrders.bind(message->ClOrdID, *message);
    } else {
        OrderBook* book = m_caches.orderBooks.find(message->InstrumentID);
        if (book == nullptr) {
            writeLog(LM_ERROR, "Trade Client - can't find order book for Instrument: %d, Order: %d",
                     static_cast<int>(message->InstrumentID), static_cast<int>(message->OrderID));
            return false;
        }
        book->appendMessage(*message);
        if (message->OrdStatus == OrdStatus::PendingReplace) {
            // The newest amend is the one kept and resent: an older price sent again after a time-out
            // could land after the newer one.
            m_pendingAmendOrders.replace(message->OrderID, *message);
        } else if (message->OrdStatus == OrdStatus::PendingCancel) {
            m_pendingCancelOrders.bind(message->OrderID, *message);
        }
    }
    receiverList(ReceiverKind::UserOrder).post(UserOrderMessageEvent(*message));
    if (send) {
        return this->send(*message);
    }
    return true;
}

void TradeClient::persist(const Order& order) {
    if (m_dataPersistor) {
        m_dataPersistor->queueOrderMessage(order, m_tradeDate.load());
    }
}

void TradeClient::persist(const SecurityDefinition& definition) {
    if (m_dataPersistor) {
        m_dataPersistor->queueSecurityDefinition(definition);
    }
}

// Requests of an order that has ended stop being pending, whatever kind of report ended it.
void TradeClient::clearEndedOrder(const Order& report) {
    // A pending amend or cancel of an ended order will never be answered by a report of its own.
    if (!OrdStatus::isEnded(report.OrdStatus)) {
        return;
    }
    m_pendingAmendOrders.unbind(report.OrderID);
    m_pendingCancelOrders.unbind(report.OrderID);
    m_pendingNewOrders.unbind(report.ClOrdID);
}

void TradeClient::onExecutionReport(Order* report, bool live) {
    const SecurityDefinition* definition = m_caches.securities.find(report->InstrumentID);
    if (definition == nullptr) {
        writeLog(LM_ERROR, "Trade Client - Execution Report - can't find the definition for security: %u",
                 report->InstrumentID);
        return;
    }
    m_lastMessages.record(report->AccountID, report->MsgID);
    raiseHighestClOrdID(report->ClOrdID);
    if (live) {
        persist(*report);
    }
    logOrderMessage(*this, *report);
    if (!m_strategyEnabled && report->StrategyID != 0) {
        return;
    }
    OrderBook* book = m_caches.orderBooks.find(report->InstrumentID);
    if (book == nullptr) {
        book = new OrderBook();
        m_caches.orderBooks.set(report->InstrumentID, book);
    }
    if ((report->ReserveBits & 1) != 0 && report->Reserve1[0] != '\0') {
        m_tagList.insert(std::string(fieldText(report->Reserve1)));
    }
    const bool spread = isSpreadDefinition(definition);
    switch (report->ExecType) {
    case ExecType::New:
    case ExecType::Rejected: {
        if (report->ExecType == ExecType::New &&
            book->lastMessage(report->OrderID).OrderID == report->OrderID) {
            writeLog(LM_ERROR,
                     "Trade Client - Execution Report - duplicate NEW message found on the order: %u",
                     report->OrderID);
            return;
        }
        Order request;
        if (m_pendingNewOrders.find(report->ClOrdID, request)) {
            book->addOrder(report->OrderID, request);
        }
        book->addMessage(*report);
        m_pendingNewOrders.unbind(report->ClOrdID);
        if (report->ExecType == ExecType::New && !spread) {
            m_caches.logicalPositions.onNewOrder(*report);
        }
        break;
    }
    case ExecType::PartialFill:
    case ExecType::Fill:
    case ExecType::Trade: {
        // A fill that comes before any NEW report still answers the new order.
        Order request;
        if (m_pendingNewOrders.find(report->ClOrdID, request) && request.OrderID == 0 &&
            book->messages(report->OrderID).empty()) {
            book->addOrder(report->OrderID, request);
            m_pendingNewOrders.unbind(report->ClOrdID);
        }
        if (!book->appendMessage(*report)) {
            writeLog(LM_WARNING, "Trade Client - Execution Report - received a fill without order: %u",
                     report->OrderID);
            book->addMessage(*report);
        }
        if (report->StrategyID == 0 || !isSpreadDefinition(m_caches.securities.find(report->StrategyID))) {
            m_caches.logicalPositions.onFill(*report);
        }
        break;
    }
    case ExecType::Canceled:
        book->appendMessage(*report);
        m_pendingCancelOrders.unbind(report->OrderID);
        if (!spread) {
            m_caches.logicalPositions.onCanceled(*report);
        }
        break;
    case ExecType::DoneForDay:
    case ExecType::Expired:
        // The server ended the order at the close: filed like a cancel, so the book's newest report says
        // the order has ended (every reader counts it working until then) and its margin is released.
        book->appendMessage(*report);
        if (!spread) {
            m_caches.logicalPositions.onCanceled(*report);
        }
        break;
    case ExecType::Replaced:
        book->appendMessage(*report);
        m_pendingAmendOrders.unbind(report->OrderID);
        m_caches.logicalPositions.onAmended(*report);
        break;
    case ExecType::Stopped:
        book->appendMessage(*report);
        break;
    case ExecType::Restated:
        book->appendMessage(*report);
        m_pendingAmendOrders.unbind(report->OrderID);
        m_pendingCancelOrders.unbind(report->OrderID);
        break;
    default:
        break;
    }
    clearEndedOrder(*report);
    receiverList(ReceiverKind::Order).post(ExecutionReportEvent(*report, !live));
}

void TradeClient::onOrderCancelReject(Order* reject, bool live) {
    writeLog(LM_INFO,
             "Trade Client - Cancel operation was rejected by exchange - Order ID: %d, Client Order ID: %d",
             static_cast<int>(reject->OrderID), static_cast<int>(reject->ClOrdID));
    Order copy = *reject;
    copy.ExecType = ExecType::Rejected;
    if (m_caches.securities.find(copy.InstrumentID) == nullptr) {
        writeLog(LM_ERROR, "Trade Client - Cancel Reject - can't find the definition for security: %u",
                 copy.InstrumentID);
        return;
    }
    m_lastMessages.record(copy.AccountID, copy.MsgID);
    raiseHighestClOrdID(copy.ClOrdID);
    if (live) {
        persist(copy);
    }
    logOrderMessage(*this, copy);
    if (!m_strategyEnabled && copy.StrategyID != 0) {
        return;
    }
    if (OrderBook* book = m_caches.orderBooks.find(copy.InstrumentID)) {
        const Order last = book->lastExecutionReport(copy.OrderID);
        if (last.MsgType == EXECUTION_REPORT) {
            copy.Side = last.Side;
            copy.OrdType = last.OrdType;
        }
        book->appendMessage(copy);
    } else {
        writeLog(LM_ERROR, "Trade Client - can't find the order book for order ID: %u", copy.OrderID);
    }
    m_pendingAmendOrders.unbind(copy.OrderID);
    m_pendingCancelOrders.unbind(copy.OrderID);
    receiverList(ReceiverKind::Order).post(OrderCancelRejectEvent(copy, !live));
}

void TradeClient::onBusinessReject(const BusinessReject& reject) {
    writeLog(LM_INFO, "Trade Client - Business Reject - MsgType: %c, Reason: %c, RequestID: %d, Text: %s",
             reject.MsgType, reject.Reason ? reject.Reason : ' ', static_cast<int>(reject.RequestID),
             std::string(fieldText(reject.Text)).c_str());
    // A business reject answers a request by its RequestID (bar, tick and definition requests have one),
    // which is no ClOrdID: it ends no order. The server refuses a bad order with a rejected execution
    // report instead.
    receiverList(ReceiverKind::BusinessReject).post(BusinessRejectEvent(reject));
}

void TradeClient::postLogicalPosition(std::uint32_t accountID, std::uint32_t strategyID,
                                      std::uint32_t instrumentID) {
    // The snapshot is a copy of the position: not made when no window listens.
    if (!m_initialised || receiverList(ReceiverKind::LogicalPosition).size() == 0) {
        return;
    }
    const LogicalPositionDetail* position =
        m_caches.logicalPositions.find(accountID, strategyID, instrumentID);
    if (position == nullptr) {
        return;
    }
    // One queued event per window and position, keyed by the detail (which lives as long as this object;
    // the lists, destroyed last, stop every successor first). A window that is behind gets one successor
    // with a snapshot taken when it is posted, on the window's thread.
    std::shared_ptr<LogicalPositionDetail> snapshot;
    const auto key = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(position));
    const LogicalPositionReportEvent::Refresh refresh = [position] { return position->clone(); };
    receiverList(ReceiverKind::LogicalPosition)
        .postCoalesced(key, [&](const std::shared_ptr<CoalescedDelivery>& delivery) -> QEvent* {
            if (!snapshot) {
                snapshot = position->clone(); // one snapshot for every window of this post
            }
            return new LogicalPositionReportEvent(accountID, strategyID, instrumentID, snapshot, delivery,
                                                  key, refresh);
        });
}

// ---- resend ------------------------------------------------------------------------------------------

void TradeClient::resendTick() {
    std::lock_guard<std::recursive_mutex> lock(m_dispatchMutex);
    if (!isOnline()) {
        return;
    }
    const std::uint64_t now = currentTime();
    resendPending(m_pendingNewOrders, "new", true, now);
    resendPending(m_pendingAmendOrders, "amend", false, now);
    resendPending(m_pendingCancelOrders, "cancel", false, now);
    checkDefinitionTimeout(now);
}

// A request whose stamp is at least one time-out old is sent again and stamped with the time of the
// resend, so the next resend follows one time-out later however long it had been waiting. A stamp ahead of
// the clock (the clock was set back) is pulled back to now instead of counting as due.
void TradeClient::resendPending(PendingOrderMap& map, const char* kind, bool byClOrdID, std::uint64_t now) {
    const std::uint64_t timeout =
        m_pendingOrderTimeout > 0 ? static_cast<std::uint64_t>(m_pendingOrderTimeout) : 0;
    map.forEach([&](std::uint32_t, Order& order) {
        if (order.TransactTime > now) {
            order.TransactTime = now;
            return;
        }
        if (now - order.TransactTime < timeout) {
            return;
        }
        order.TransactTime = now;
        send(order);
        writeLog(LM_INFO, "Pending Orders - resend the pending %s order - %d", kind,
                 static_cast<int>(byClOrdID ? order.ClOrdID : order.OrderID));
    });
}
