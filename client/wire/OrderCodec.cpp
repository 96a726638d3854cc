// Encoder and decoder of the order record: one field list per message type, then the common tail.

#include "client/wire/WireCodec.h"

namespace {

void encodeTail(ACE_OutputCDR& out, const Order& r) {
    writeCdrOctet(out, r.ReserveBits);
    for (int i = 0; i < kReserveFieldCount; ++i) {
        if (r.ReserveBits & (1u << i)) {
            writeCdrCharArray(out, orderReserveField(r, i), kReserveFieldLength);
        }
    }
    writeCdrU32(out, r.UserID);
    writeCdrChar(out, r.ExtraFlag);
    writeCdrString(out, r.ExtraText, sizeof r.ExtraText);
}

void decodeTail(ACE_InputCDR& in, Order& r) {
    readCdrOctet(in, r.ReserveBits);
    for (int i = 0; i < kReserveFieldCount; ++i) {
        if (r.ReserveBits & (1u << i)) {
            readCdrCharArray(in, orderReserveField(r, i), kReserveFieldLength);
        }
    }
    readCdrU32(in, r.UserID);
    readCdrChar(in, r.ExtraFlag);
    readCdrString(in, r.ExtraText, sizeof r.ExtraText);
}

// ORDER_SINGLE and ORDER_CANCEL_REPLACE_REQUEST share one layout.
void encodeNewOrAmend(ACE_OutputCDR& out, const Order& r) {
    writeCdrChar(out, r.Side);
    writeCdrChar(out, r.OrdType);
    writeCdrChar(out, r.TimeInForce);
    writeCdrU32(out, r.AccountID);
    writeCdrU32(out, r.ClOrdID);
    writeCdrU32(out, r.StrategyID);
    writeCdrU32(out, r.InstrumentID);
    writeCdrU32(out, r.ExpireDate);
    writeCdrU64(out, r.TransactTime);
    writeCdrDouble(out, r.Price);
    writeCdrDouble(out, r.Price2);
    writeCdrDouble(out, r.ExtraPx1);
    writeCdrDouble(out, r.ExtraPx2);
    writeCdrI32(out, r.MinQty);
    writeCdrI32(out, r.OrderQty);
    writeCdrU32(out, r.OrderID);
    writeCdrU32(out, r.OrderInfoMask);
}

void decodeNewOrAmend(ACE_InputCDR& in, Order& r) {
    readCdrChar(in, r.Side);
    readCdrChar(in, r.OrdType);
    readCdrChar(in, r.TimeInForce);
    readCdrU32(in, r.AccountID);
    readCdrU32(in, r.ClOrdID);
    readCdrU32(in, r.StrategyID);
    readCdrU32(in, r.InstrumentID);
    readCdrU32(in, r.ExpireDate);
    readCdrU64(in, r.TransactTime);
    readCdrDouble(in, r.Price);
    readCdrDouble(in, r.Price2);
    readCdrDouble(in, r.ExtraPx1);
    readCdrDouble(in, r.ExtraPx2);
    readCdrI32(in, r.MinQty);
    readCdrI32(in, r.OrderQty);
    readCdrU32(in, r.OrderID);
    readCdrU32(in, r.OrderInfoMask);
}

void encodeCancel(ACE_OutputCDR& out, const Order& r) {
    writeCdrChar(out, r.Side);
    writeCdrChar(out, r.OrdType);
    writeCdrChar(out, r.TimeInForce);
    writeCdrU32(out, r.AccountID);
    writeCdrU32(out, r.StrategyID);
    writeCdrU32(out, r.InstrumentID);
    writeCdrU32(out, r.ClOrdID);
    writeCdrU32(out, r.OrderID);
    writeCdrU64(out, r.TransactTime);
    writeCdrU32(out, r.OrderInfoMask);
    writeCdrDouble(out, r.Price);
    writeCdrDouble(out, r.Price2);
    writeCdrDouble(out, r.ExtraPx1);
}

void decodeCancel(ACE_InputCDR& in, Order& r) {
    readCdrChar(in, r.Side);
    readCdrChar(in, r.OrdType);
    readCdrChar(in, r.TimeInForce);
    readCdrU32(in, r.AccountID);
    readCdrU32(in, r.StrategyID);
    readCdrU32(in, r.InstrumentID);
    readCdrU32(in, r.ClOrdID);
    readCdrU32(in, r.OrderID);
    readCdrU64(in, r.TransactTime);
    readCdrU32(in, r.OrderInfoMask);
    readCdrDouble(in, r.Price);
    readCdrDouble(in, r.Price2);
    readCdrDouble(in, r.ExtraPx1);
}

void encodeExecutionReport(ACE_OutputCDR& out, const Order& r) {
    writeCdrU32(out, r.MsgID);
    writeCdrChar(out, r.Side);
    writeCdrChar(out, r.OrdType);
    writeCdrChar(out, r.ExecType);
    writeCdrChar(out, r.OrdStatus);
    writeCdrChar(out, r.TimeInForce);
    writeCdrU32(out, r.AccountID);
    writeCdrU32(out, r.OrderID);
    writeCdrU32(out, r.ClOrdID);
    writeCdrU32(out, r.OrigClOrdID);
    writeCdrU32(out, r.StrategyID);
    writeCdrU32(out, r.InstrumentID);
    writeCdrDouble(out, r.Price);
    writeCdrDouble(out, r.Price2);
    writeCdrDouble(out, r.ExtraPx1);
    writeCdrDouble(out, r.ExtraPx2);
    writeCdrDouble(out, r.AvgPx);
    writeCdrDouble(out, r.LastPx);
    writeCdrI32(out, r.LastShares);
    writeCdrI32(out, r.OrderQty);
    writeCdrI32(out, r.LeavesQty);
    writeCdrI32(out, r.CumQty);
    writeCdrI32(out, r.MinQty);
    writeCdrChar(out, r.OrdRejReason);
    writeCdrU32(out, r.ExpireDate);
    writeCdrU64(out, r.TransactTime);
    writeCdrDouble(out, r.Fees);
    writeCdrDouble(out, r.Margin);
    writeCdrU32(out, r.OrderInfoMask);
    writeCdrString(out, r.Text, sizeof r.Text);
    writeCdrString(out, r.ExecID, sizeof r.ExecID);
    writeCdrString(out, r.ExchClOrdID, sizeof r.ExchClOrdID);
    writeCdrString(out, r.ExchOrderID, sizeof r.ExchOrderID);
}

void decodeExecutionReport(ACE_InputCDR& in, Order& r) {
    readCdrU32(in, r.MsgID);
    readCdrChar(in, r.Side);
    readCdrChar(in, r.OrdType);
    readCdrChar(in, r.ExecType);
    readCdrChar(in, r.OrdStatus);
    readCdrChar(in, r.TimeInForce);
    readCdrU32(in, r.AccountID);
    readCdrU32(in, r.OrderID);
    readCdrU32(in, r.ClOrdID);
    readCdrU32(in, r.OrigClOrdID);
    readCdrU32(in, r.StrategyID);
    readCdrU32(in, r.InstrumentID);
    readCdrDouble(in, r.Price);
    readCdrDouble(in, r.Price2);
    readCdrDouble(in, r.ExtraPx1);
    readCdrDouble(in, r.ExtraPx2);
    readCdrDouble(in, r.AvgPx);
    readCdrDouble(in, r.LastPx);
    readCdrI32(in, r.LastShares);
    readCdrI32(in, r.OrderQty);
    readCdrI32(in, r.LeavesQty);
    readCdrI32(in, r.CumQty);
    readCdrI32(in, r.MinQty);
    readCdrChar(in, r.OrdRejReason);
    readCdrU32(in, r.ExpireDate);
    readCdrU64(in, r.TransactTime);
    readCdrDouble(in, r.Fees);
    readCdrDouble(in, r.Margin);
    readCdrU32(in, r.OrderInfoMask);
    readCdrString(in, r.Text, sizeof r.Text);
    readCdrString(in, r.ExecID, sizeof r.ExecID);
    readCdrString(in, r.ExchClOrdID, sizeof r.ExchClOrdID);
    readCdrString(in, r.ExchOrderID, sizeof r.ExchOrderID);
}

void encodeCancelReject(ACE_OutputCDR& out, const Order& r) {
    writeCdrU32(out, r.MsgID);
    writeCdrChar(out, r.OrdStatus);
    writeCdrChar(out, r.OrdRejReason);
    writeCdrU32(out, r.AccountID);
    writeCdrU32(out, r.StrategyID);
    writeCdrU32(out, r.InstrumentID);
    writeCdrU32(out, r.ClOrdID);
    writeCdrU32(out, r.OrderID);
    writeCdrU64(out, r.TransactTime);
    writeCdrU32(out, r.OrderInfoMask);
    writeCdrDouble(out, r.Fees);
    writeCdrDouble(out, r.Margin);
    writeCdrString(out, r.Text, sizeof r.Text);
}

void decodeCancelReject(ACE_InputCDR& in, Order& r) {
    readCdrU32(in, r.MsgID);
    readCdrChar(in, r.OrdStatus);
    readCdrChar(in, r.OrdRejReason);
    readCdrU32(in, r.AccountID);
    readCdrU32(in, r.StrategyID);
    readCdrU32(in, r.InstrumentID);
    readCdrU32(in, r.ClOrdID);
    readCdrU32(in, r.OrderID);
    readCdrU64(in, r.TransactTime);
    readCdrU32(in, r.OrderInfoMask);
    readCdrDouble(in, r.Fees);
    readCdrDouble(in, r.Margin);
    readCdrString(in, r.Text, sizeof r.Text);
}

} // namespace

ACE_OutputCDR& encode(ACE_OutputCDR& out, const Order& r) {
    writeCdrChar(out, r.MsgType);
    switch (r.MsgType) {
    case ORDER_SINGLE:
    case ORDER_CANCEL_REPLACE_REQUEST:
        encodeNewOrAmend(out, r);
        break;
    case ORDER_CANCEL_REQUEST:
        encodeCancel(out, r);
        break;
    case EXECUTION_REPORT:
        encodeExecutionReport(out, r);
        break;
    case ORDER_CANCEL_REJECT:
        encodeCancelReject(out, r);
        break;
    default:
        break;
    }
    encodeTail(out, r);
    return out;
}

ACE_InputCDR& decode(ACE_InputCDR& in, Order& r) {
    if (!readCdrChar(in, r.MsgType)) {
        return in;
    }
    switch (r.MsgType) {
    case ORDER_SINGLE:
    case ORDER_CANCEL_REPLACE_REQUEST:
        decodeNewOrAmend(in, r);
        break;
    case ORDER_CANCEL_REQUEST:
        decodeCancel(in, r);
        break;
    case EXECUTION_REPORT:
        decodeExecutionReport(in, r);
        break;
    case ORDER_CANCEL_REJECT:
        decodeCancelReject(in, r);
        break;
    default:
        break;
    }
    decodeTail(in, r);
    return in;
}
