// Field list of the order record: one list per message type, then the common tail, driving both the
// encoder and the decoder.

#include "client/wire/WireFields.h"

namespace {

// Ends the record for whichever MsgType was chosen. ReserveBits must go first because the decoder
// needs it to know which reserve fields follow: 0x05 means Reserve1 and Reserve3, 20 bytes in all.
// The index stays below 8, so orderReserveField does not return null here.
template <class Io, class R> void tailFields(Io& io, R& r) {
    io.field(r.ReserveBits);
    for (int i = 0; i < kReserveFieldCount; ++i) {
        if (r.ReserveBits & (1u << i)) {
            io.bytes(orderReserveField(r, i), kReserveFieldLength);
        }
    }
    io.field(r.UserID);
    io.field(r.ExtraFlag);
    io.text(r.ExtraText);
}

// ORDER_SINGLE and ORDER_CANCEL_REPLACE_REQUEST share one layout.
template <class Io, class R> void newOrAmendFields(Io& io, R& r) {
    // The order of these calls is the wire order, for encoding and decoding alike. Moving a line
    // changes the message even though it still compiles and both directions still agree with each
    // other.
    io.field(r.Side);
    io.field(r.OrdType);
    io.field(r.TimeInForce);
    io.field(r.AccountID);
    io.field(r.ClOrdID);
    io.field(r.StrategyID);
    io.field(r.InstrumentID);
    io.field(r.ExpireDate);
    io.field(r.TransactTime);
    io.field(r.Price);
    io.field(r.Price2);
    io.field(r.ExtraPx1);
    io.field(r.ExtraPx2);
    io.field(r.MinQty);
    io.field(r.OrderQty);
    io.field(r.OrderID);
    io.field(r.OrderInfoMask);
}

// Not a shortened copy of the list above: ClOrdID comes after InstrumentID here, and OrderInfoMask
// before the prices. Quantities, ExpireDate and ExtraPx2 are not sent.
template <class Io, class R> void cancelFields(Io& io, R& r) {
    io.field(r.Side);
    io.field(r.OrdType);
    io.field(r.TimeInForce);
    io.field(r.AccountID);
    io.field(r.StrategyID);
    io.field(r.InstrumentID);
    io.field(r.ClOrdID);
    io.field(r.OrderID);
    io.field(r.TransactTime);
    io.field(r.OrderInfoMask);
    io.field(r.Price);
    io.field(r.Price2);
    io.field(r.ExtraPx1);
}

// The only list with ExecType, the fill fields and the exchange's ids. It carries OrdStatus too,
// which OrderBook tests to tell whether an order is still working.
template <class Io, class R> void executionReportFields(Io& io, R& r) {
    io.field(r.MsgID);
    io.field(r.Side);
    io.field(r.OrdType);
    io.field(r.ExecType);
    io.field(r.OrdStatus);
    io.field(r.TimeInForce);
    io.field(r.AccountID);
    io.field(r.OrderID);
    io.field(r.ClOrdID);
    io.field(r.OrigClOrdID);
    io.field(r.StrategyID);
    io.field(r.InstrumentID);
    io.field(r.Price);
    io.field(r.Price2);
    io.field(r.ExtraPx1);
    io.field(r.ExtraPx2);
    io.field(r.AvgPx);
    io.field(r.LastPx);
    io.field(r.LastShares);
    io.field(r.OrderQty);
    io.field(r.LeavesQty);
    io.field(r.CumQty);
    io.field(r.MinQty);
    io.field(r.OrdRejReason);
    io.field(r.ExpireDate);
    io.field(r.TransactTime);
    io.field(r.Fees);
    io.field(r.Margin);
    io.field(r.OrderInfoMask);
    io.text(r.Text);
    io.text(r.ExecID);
    io.text(r.ExchClOrdID);
    io.text(r.ExchOrderID);
}

// Side, OrdType, the prices and the quantities are not carried, so they stay zero in a decoded
// reject; a reader that needs them has to take them from the order's other messages.
template <class Io, class R> void cancelRejectFields(Io& io, R& r) {
    io.field(r.MsgID);
    io.field(r.OrdStatus);
    io.field(r.OrdRejReason);
    io.field(r.AccountID);
    io.field(r.StrategyID);
    io.field(r.InstrumentID);
    io.field(r.ClOrdID);
    io.field(r.OrderID);
    io.field(r.TransactTime);
    io.field(r.OrderInfoMask);
    io.field(r.Fees);
    io.field(r.Margin);
    io.text(r.Text);
}

// The field list is chosen by MsgType; any other type is the type byte followed by the tail.
template <class Io, FieldsOf<Order> R> void fields(Io& io, R& r) {
    io.field(r.MsgType);
    // If the type byte could not be transferred, r.MsgType is no basis for choosing a list, so
    // nothing more is attempted.
    if (!io.ok()) {
        return;
    }
    switch (r.MsgType) {
    case ORDER_SINGLE:
    case ORDER_CANCEL_REPLACE_REQUEST:
        newOrAmendFields(io, r);
        break;
    case ORDER_CANCEL_REQUEST:
        cancelFields(io, r);
        break;
    case EXECUTION_REPORT:
        executionReportFields(io, r);
        break;
    case ORDER_CANCEL_REJECT:
        cancelRejectFields(io, r);
        break;
    default:
        break;
    }
    tailFields(io, r);
}

} // namespace

QUORVEX_WIRE_CODEC(Order)
