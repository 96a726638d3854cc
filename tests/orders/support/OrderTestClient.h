#pragma once
// A trade client without a socket that counts as online (connected and logged on), with instruments and
// an account cached: the order code's tests drive it with scripted execution reports and read back the
// encoded requests it would have sent.

#include "tests/client/tradeclient/TradeClientTestSupport.h"

#include <cstring>
#include <string>
#include <vector>

namespace ordertest {

constexpr std::uint32_t kUserID = 77;
constexpr std::uint32_t kAccount = 5;
constexpr std::uint32_t kNative = 101;    // every order type natively
constexpr std::uint32_t kPlain = 102;     // Limit and Market only
constexpr std::uint32_t kLimitOnly = 103; // Limit only
constexpr std::uint32_t kListed = 104;    // on SHFE, an exchange amended by cancel and re-entry

inline SecurityDefinition definition(std::uint32_t id, unsigned mask, int decimals = 1, float tick = 0.2f) {
    SecurityDefinition d = makeDefinition(id);
    d.OrdTypeMask = mask;
    d.DecimalPlace = static_cast<std::int8_t>(decimals);
    d.TickSize = tick;
    return d;
}

class OrderTestClient : public TestClient {
public:
    OrderTestClient() {
        onConnected();
        logon("trader", "secret");
        receive(makeLogonReply(kUserID, 20261222));
        addSecurityDefinition(definition(kNative, 0xFFFFFFFFu));
        addSecurityDefinition(definition(kPlain, 0x41));
        addSecurityDefinition(definition(kLimitOnly, 0x1));
        SecurityDefinition listed = definition(kListed, 0x41);
        setFieldText(listed.SecurityExchange, "SHFE");
        addSecurityDefinition(listed);
        AccountRecord account = accountWithId(kAccount);
        setFieldText(account.AccountCode, "ACC-5");
        cacheAccounts({account});
        clearSent();
    }
    ~OrderTestClient() override { close(); }

    // The requests of one message type sent so far, decoded.
    std::vector<Order> sentOrders(char type) {
        std::vector<Order> orders;
        for (const std::string& body : sentOfType(type)) {
            orders.push_back(decoded<Order>(body));
        }
        return orders;
    }
};

// The acknowledgement of a working limit buy of quantity at price, tagged "tag-1": receiving it makes the
// order known to the client's book.
inline Order workingReport(std::uint32_t instrument, std::uint32_t orderID, std::uint32_t clOrdID,
                           std::int32_t quantity = 10, double price = 3000.4) {
    Order request = makeNewOrder(clOrdID, kAccount, instrument, 1'800'000'000);
    request.Price = price;
    request.OrderQty = quantity;
    Order report = makeReport(request, orderID, orderID, ExecType::New, OrdStatus::New);
    report.ReserveBits = 1;
    std::memcpy(report.Reserve1, "tag-1", 5);
    return report;
}

// A report that follows `previous`: a fill of lastShares, or any other ExecType with its OrdStatus.
inline Order nextReport(const Order& previous, std::uint32_t msgID, char execType, char ordStatus,
                        std::int32_t cumQty) {
    Order report = previous;
    report.MsgID = msgID;
    report.ExecType = execType;
    report.OrdStatus = ordStatus;
    report.LastShares = cumQty - previous.CumQty;
    report.CumQty = cumQty;
    report.LeavesQty = ordStatus == OrdStatus::Canceled ? 0 : previous.OrderQty - cumQty;
    return report;
}

} // namespace ordertest
