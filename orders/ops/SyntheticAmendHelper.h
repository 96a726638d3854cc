#pragma once
// Amendment by cancel and re-entry, for the exchanges that take no native amendment (those listed in the
// settings' [ExchangeConfig]): the order is cancelled and, once the cancel is confirmed, a new order for
// the quantity still open goes in at the new price, with the account, type, side, strategy and tag of the
// cancelled order. Orders on any other exchange are amended natively.
//
// The program owns the one helper (the main window makes it after logon and destroys it before the trade
// client goes); windows reach it through current(). It learns the outcome from the execution reports and
// cancel rejects of the client's Order receiver list. Every refusal reaches the user: the pending-order box
// or a local reject that the reject alerts show. Main thread only.

#include "client/wire/Order.h"

#include <QObject>

#include <cstdint>
#include <map>

class QEvent;
class TradeClient;

class SyntheticAmendHelper : public QObject {
public:
    explicit SyntheticAmendHelper(TradeClient& client, QObject* parent = nullptr);
    ~SyntheticAmendHelper() override;
    Q_DISABLE_COPY_MOVE(SyntheticAmendHelper)

    // The helper the program made; null while there is none.
    static SyntheticAmendHelper* current();

    // Amends the order (the caller's copy of its latest execution report) to a new total quantity and
    // price. On a listed exchange: refused with the pending box while the order's request is unanswered,
    // with the local reject "the order can't be amended because the required quantity is invalid." when
    // the quantity is not above the filled quantity; else the cancel goes out. Elsewhere the native
    // amendment. True when the cancel or the amendment was handed over; a refused cancel leaves nothing
    // behind.
    bool amendOrder(const Order& order, std::int32_t quantity, double price);

    // The outcome, as the receiver list delivers it (customEvent). The cancel report re-enters the open
    // quantity (total asked for minus CumQty) once; a reject or a cancel reject ends the amendment with a
    // local reject. Fills and acknowledgements between the cancel and its report leave it waiting.
    void onExecutionReport(const Order& report);
    void onCancelReject(const Order& reject);

    // Whether an amendment of the order waits for its cancel to be answered.
    bool isAmending(std::uint32_t orderID) const { return m_amendments.count(orderID) != 0; }
    std::size_t amendmentCount() const { return m_amendments.size(); }

protected:
    void customEvent(QEvent* event) override;

private:
    struct SyntheticAmendment {
        double price;
        std::int32_t quantity; // the new total quantity the user asked for
        Order order;           // the latest execution report when the amendment was asked for
    };

    // Sends the new order for the open quantity; a local reject tells the user when it could not go.
    void reenter(const SyntheticAmendment& amendment, const Order& cancelReport, std::int32_t quantity);

    TradeClient& m_client;
    std::map<std::uint32_t, SyntheticAmendment> m_amendments;
};
