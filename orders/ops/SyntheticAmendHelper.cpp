/*
 * Carries out an amendment either natively or as a cancel followed by a new order, depending on
 * the instrument's exchange. For the second way amendOrder files the request in m_amendments under
 * the OrderID and sends the cancel; the answer arrives later through customEvent, which passes it
 * to onExecutionReport or onCancelReject. A confirmed cancel leads to reenter, which builds the
 * new order from the old one's first execution report. An entry lives from just before the cancel
 * is sent until its answer is handled, so the map decides which reports matter here.
 */
#include "orders/ops/SyntheticAmendHelper.h"

#include "app/core/ExchangeConfig.h"
#include "app/core/Logger.h"
#include "app/widgets/WindowHelpers.h"
#include "client/events/Events.h"
#include "client/tradeclient/TradeClient.h"
#include "client/wire/OrderBook.h"
#include "client/wire/WireCodec.h"
#include "orders/ops/OrderOperations.h"

#include <exception>
#include <string>

namespace {

// One slot shared by the constructor, the destructor and current(), returned by reference so that
// they can assign it.
SyntheticAmendHelper*& registeredHelper() {
    static SyntheticAmendHelper* helper = nullptr;
    return helper;
}

QString invalidQuantityText() {
    return QObject::tr("the order can't be amended because the required quantity is invalid.");
}

QString newOrderRejectedText() {
    return QObject::tr("the order can't be amended because the new order is rejected.");
}

} // namespace

SyntheticAmendHelper::SyntheticAmendHelper(TradeClient& client, QObject* parent)
    : QObject(parent), m_client(client) {
    m_client.receivers(ReceiverKind::Order).add(this);
    // The first helper keeps the slot. A second one still receives reports and serves its own
    // amendments, but current() does not return it.
    if (registeredHelper() == nullptr) {
        registeredHelper() = this;
    }
}

SyntheticAmendHelper::~SyntheticAmendHelper() {
    m_client.receivers(ReceiverKind::Order).remove(this);
    // Without this test, destroying a second helper would unregister the first.
    if (registeredHelper() == this) {
        registeredHelper() = nullptr;
    }
}

SyntheticAmendHelper* SyntheticAmendHelper::current() {
    return registeredHelper();
}

bool SyntheticAmendHelper::amendOrder(const Order& order, std::int32_t quantity, double price) {
    const std::optional<SecurityDefinition> definition = m_client.security(order.InstrumentID);
    if (!definition) {
        return false;
    }
    if (!ExchangeConfig::isChineseExchange(std::string(fieldText(definition->SecurityExchange)))) {
        // The leading :: is needed: inside the class the plain name finds this member function,
        // which takes other arguments.
        return ::amendOrder(m_client, order.InstrumentID, order.OrderID, price, quantity);
    }
    if (isPendingStatus(order.OrdStatus)) {
        showMessageBox(
            QMessageBox::Warning, QObject::tr("Warning"),
            QObject::tr("the order can't be amended because it's pending for the previous request."),
            QMessageBox::Ok);
        return false;
    }
    // The quantity is the new total, not the open part. With 4 already filled, a total of 10
    // leaves 6 to enter, while a total of 4 leaves nothing and is refused before any cancel goes
    // out.
    if (quantity - order.CumQty <= 0) {
        rejectAmendLocally(m_client, order, invalidQuantityText());
        return false;
    }
    // Filed before the cancel leaves: its report may come back before cancelOrder returns.
    m_amendments[order.OrderID] = SyntheticAmendment{roundOrderPrice(*definition, price), quantity, order};
    if (!cancelOrder(m_client, order.InstrumentID, order.OrderID)) {
        // An entry left behind would turn a later, ordinary cancel of the same order into a
        // re-entry.
        m_amendments.erase(order.OrderID);
        return false;
    }
    writeLog(LM_INFO, "Synthetic Amendment - cancel sent for order %u, to re-enter %d at %f", order.OrderID,
             quantity - order.CumQty, price);
    return true;
}

void SyntheticAmendHelper::onExecutionReport(const Order& report) {
    const auto it = m_amendments.find(report.OrderID);
    if (it == m_amendments.end()) {
        return;
    }
    switch (report.ExecType) {
    case ExecType::Canceled: {
        // Taken out before anything is sent: the amendment re-enters once, whatever follows.
        const SyntheticAmendment amendment = it->second;
        // The entry is copied above because erase destroys it, and reenter and the local reject
        // still need its values.
        m_amendments.erase(it);
        // Fills until the cancel count: only what is still open is entered again.
        const std::int32_t remaining = amendment.quantity - report.CumQty;
        // Counted again from the cancel report. For a total of 10 with 4 filled when asked and 2
        // more before the cancel, CumQty is 6 and 4 are entered; if fills have reached 10, no new
        // order goes in.
        if (remaining > 0) {
            reenter(amendment, report, remaining);
        } else {
            rejectAmendLocally(m_client, amendment.order, invalidQuantityText());
        }
        break;
    }
    case ExecType::Rejected:
        rejectAmendLocally(m_client, it->second.order, newOrderRejectedText());
        m_amendments.erase(it);
        break;
    default:
        // A fill, or the acknowledgement of the pending cancel: the cancel's own report is still to come.
        break;
    }
}

void SyntheticAmendHelper::onCancelReject(const Order& reject) {
    const auto it = m_amendments.find(reject.OrderID);
    if (it == m_amendments.end()) {
        return;
    }
    // The reject is built from the stored order, so it has to come before the erase.
    rejectAmendLocally(
        m_client, it->second.order,
        QObject::tr("the order can't be amended because the existing order can't be canceled."));
    m_amendments.erase(it);
}

void SyntheticAmendHelper::reenter(const SyntheticAmendment& amendment, const Order& cancelReport,
                                   std::int32_t quantity) {
    // Zeroed so that, if the lookup fills nothing in, the InstrumentID comparison below fails and
    // no order is built from unset fields.
    Order first;
    zeroRecord(first);
    m_client.withOrderBook(cancelReport.InstrumentID, [&](const OrderBook& book) {
        first = book.firstExecutionReport(cancelReport.OrderID);
    });
    bool sent = false;
    if (first.InstrumentID == cancelReport.InstrumentID) {
        char reserve[kReserveBlockLength];
        copyReserveFields(first, reserve);
        // Only price and quantity come from the amendment; the other terms, the reserve block with
        // the tag included, repeat the first report. The result tells that the order was handed
        // over, not that the server accepted it.
        sent = sendNewOrder(m_client, first.InstrumentID, first.AccountID, first.OrdType, first.TimeInForce,
                            '0', '0', first.Side, amendment.price, first.Price2, quantity,
                            (first.OrderInfoMask & kOrderInfoAmendPassThrough) != 0, first.StrategyID,
                            (first.OrderInfoMask & kOrderInfoSynthetic) != 0, reserve, nullptr,
                            first.ExpireDate);
    } else {
        writeLog(LM_ERROR, "Synthetic Amendment - no first execution report of order %u",
                 cancelReport.OrderID);
    }
    if (sent) {
        writeLog(LM_INFO, "Synthetic Amendment - order %u re-entered for %d", cancelReport.OrderID, quantity);
    } else {
        // The order is cancelled and its replacement did not go: the user must learn of it.
        rejectAmendLocally(m_client, amendment.order, newOrderRejectedText());
    }
}

// The event type is checked before each cast, since the cast itself checks nothing. Exceptions end
// here because Qt does not support throwing out of an event handler.
void SyntheticAmendHelper::customEvent(QEvent* event) {
    try {
        if (event->type() == ExecutionReportEvent::kType) {
            onExecutionReport(*static_cast<ExecutionReportEvent*>(event)->getMessage());
        } else if (event->type() == OrderCancelRejectEvent::kType) {
            onCancelReject(*static_cast<OrderCancelRejectEvent*>(event)->getMessage());
        }
    } catch (const std::exception& e) {
        writeLog(LM_ERROR, "Synthetic Amendment - standard exception - %s", e.what());
    } catch (...) {
        writeLog(LM_ERROR, "Synthetic Amendment - unknown exception");
    }
}
