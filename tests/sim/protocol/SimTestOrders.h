#pragma once
// Requests as the trade client builds them, for the simulator's tests: a new order, an amend and a cancel
// built from the newest report, any zeroed request record, and a bar request.

#include "client/wire/WireCodec.h"

#include <QDateTime>

#include <cstring>
#include <string>
#include <string_view>

inline uint64_t nowSeconds() {
    return static_cast<uint64_t>(QDateTime::currentSecsSinceEpoch());
}

// A new order as the client's order operations build it: tag "TAG1" in Reserve1.
inline Order newOrder(uint32_t clOrdId, uint32_t account, uint32_t instrument, char side, char ordType,
                      double price, int32_t qty, uint32_t userId = 7, char tif = '0') {
    Order o;
    zeroRecord(o);
    o.MsgType = ORDER_SINGLE;
    o.ExecType = 'A';
    o.OrdStatus = 'A';
    o.Side = side;
    o.OrdType = ordType;
    o.TimeInForce = tif;
    o.ClOrdID = clOrdId;
    o.AccountID = account;
    o.InstrumentID = instrument;
    o.Price = price;
    o.OrderQty = qty;
    o.LeavesQty = qty;
    o.UserID = userId;
    o.TransactTime = nowSeconds();
    o.ReserveBits = 1;
    std::memcpy(o.Reserve1, "TAG1", 4);
    return o;
}

// An amend or cancel built from the newest report, as the order operations build them.
inline Order amendOf(const Order& report, double price, int32_t qty) {
    Order o = report;
    o.MsgType = ORDER_CANCEL_REPLACE_REQUEST;
    o.ExecType = 'E';
    o.OrdStatus = 'E';
    o.OrigClOrdID = report.ClOrdID;
    o.Price = price;
    o.OrderQty = qty;
    o.TransactTime = nowSeconds();
    return o;
}

inline Order cancelOf(const Order& report) {
    Order o = report;
    o.MsgType = ORDER_CANCEL_REQUEST;
    o.ExecType = '6';
    o.OrdStatus = '6';
    o.OrigClOrdID = report.ClOrdID;
    o.TransactTime = nowSeconds();
    return o;
}

template <class Record> Record request(char type) {
    Record r;
    zeroRecord(r);
    r.MsgType = type;
    return r;
}

inline BarDataRequest barRequest(uint32_t requestId, uint32_t instrument, char barType, uint32_t start,
                                 uint32_t end, uint16_t count, bool newestFirst, bool subscribe = false) {
    auto r = request<BarDataRequest>(BAR_DATA_REQUEST);
    r.BarType = barType;
    r.RequestType = 0;
    r.RequestID = requestId;
    r.InstrumentID = instrument;
    r.StartTime = start;
    r.EndTime = end;
    r.Count = count;
    r.SortOrder = newestFirst ? 1 : 0;
    r.Subscribe = subscribe ? 1 : 0;
    return r;
}

inline std::string text(std::string_view v) {
    return std::string(v);
}
