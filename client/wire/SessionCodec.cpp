// Field lists of the session, account and reference records: one list per record drives its encoder and
// its decoder.

#include "client/wire/WireFields.h"

namespace {

// The FieldsOf constraint selects the overload by record type; without it these templates would
// all have the same signature. The wire order is not the struct order: the two version bytes go
// before LogonText, which comes last.
template <class Io, FieldsOf<LogonRequest> R> void fields(Io& io, R& r) {
    io.field(r.MsgType);
    io.bytes(r.NewPasswordDigest);
    io.bytes(r.UserName);
    io.bytes(r.PasswordDigest);
    io.field(r.VersionMajor);
    io.field(r.VersionMinor);
    io.text(r.LogonText);
}

template <class Io, FieldsOf<Challenge> R> void fields(Io& io, R& r) {
    io.field(r.MsgType);
    io.text(r.ChallengeText);
}

template <class Io, FieldsOf<LogonResponse> R> void fields(Io& io, R& r) {
    io.field(r.MsgType);
    io.field(r.UserID);
    io.field(r.UserFlags);
    io.field(r.PermissionFlags);
    io.field(r.TradeDate);
    io.text(r.Text);
}

template <class Io, FieldsOf<Logoff> R> void fields(Io& io, R& r) {
    io.field(r.MsgType);
    io.field(r.Reason);
    io.text(r.Text);
}

template <class Io, FieldsOf<BusinessReject> R> void fields(Io& io, R& r) {
    io.field(r.MsgType);
    io.field(r.Reason);
    io.field(r.RequestID);
    io.text(r.Text);
}

template <class Io, FieldsOf<RequestCompletion> R> void fields(Io& io, R& r) {
    io.field(r.MsgType);
    io.field(r.ReqMsgType);
    // The same number is the key in PendingRequestTable, which holds the MsgType of a request
    // until its completion arrives.
    io.field(r.RequestID);
    io.field(r.ReferenceID);
    io.text(r.ReferenceData);
}

template <class Io, FieldsOf<CurrencyRequest> R> void fields(Io& io, R& r) {
    io.field(r.MsgType);
    io.field(r.Reserved);
    io.field(r.Date);
}

// Lists: the encoder sends at most the capacity (the count it writes is the number of items that follow).
// The decoder reads a list only when its count fits the record; otherwise it reads no item and stores the
// count as 0, so that no reader of the record walks past its array.

template <class Io, FieldsOf<CurrencyUpdate> R> void fields(Io& io, R& r) {
    io.field(r.MsgType);
    // Comes before the list, so the last-part flag and the date are still decoded when the items
    // are dropped.
    io.field(r.Completed);
    io.field(r.Unused);
    io.field(r.TradeDate);
    // With a capacity of 120, a decoded count of 121 is stored as 0 and no currency is read, while
    // the encoder given 121 sends the first 120. A dropped list makes n negative, so the loop does
    // not run.
    const int n = io.count(r.ItemNumber, kMaxCurrencies, ListOverflow::Drop);
    for (int i = 0; i < n; ++i) {
        // Must be a reference: with a copy, the decoder would fill a temporary and leave the
        // record's array untouched.
        auto& c = r.Currencies[i];
        io.text(c.Code);
        io.field(c.ID);
        io.field(c.Unused);
        io.field(c.Rate);
    }
}

template <class Io, FieldsOf<AccountListRequest> R> void fields(Io& io, R& r) {
    io.field(r.MsgType);
    io.field(r.Reserved1);
    io.field(r.Reserved2);
    io.field(r.Reserved3);
}

template <class Io, FieldsOf<AccountList> R> void fields(Io& io, R& r) {
    io.field(r.MsgType);
    io.field(r.CompleteFlag);
    io.field(r.RequestID);
    const int n = io.count(r.ItemNumber, kMaxAccounts, ListOverflow::Drop);
    for (int i = 0; i < n; ++i) {
        auto& a = r.Accounts[i];
        io.field(a.AccountID);
        io.field(a.Extra16);
        io.field(a.CurrencyID);
        io.field(a.SODNLV);
        io.field(a.ExtraValue1);
        io.field(a.ExtraValue2);
        // ExtraNumber1 goes before the two levels and ExtraNumber2 after them, unlike in
        // AccountRecord. All four are 4 bytes wide, so a wrong order would keep the message length
        // and show only as odd values.
        io.field(a.ExtraNumber1);
        io.field(a.WarningLevel);
        io.field(a.ForceFlatLevel);
        io.field(a.ExtraNumber2);
        io.text(a.AccountCode);
        io.text(a.ExtraText);
    }
}

template <class Io, FieldsOf<PositionRequest> R> void fields(Io& io, R& r) {
    io.field(r.MsgType);
    io.field(r.Reserved1);
    io.field(r.Reserved2);
    io.field(r.AccountID);
    io.field(r.Reserved3);
    io.field(r.Reserved4);
}

template <class Io, FieldsOf<PositionReport> R> void fields(Io& io, R& r) {
    io.field(r.MsgType);
    io.field(r.Completed);
    io.field(r.Unused);
    io.field(r.TradeDate);
    const int n = io.count(r.ItemNumber, kMaxPositions, ListOverflow::Drop);
    for (int i = 0; i < n; ++i) {
        auto& p = r.Positions[i];
        io.field(p.PositionType);
        io.field(p.StrategyID);
        io.field(p.Security);
        io.field(p.AccountID);
        io.field(p.NetPos);
        // Margin and AvgPrice are both doubles, so swapping these two lines would go unnoticed by
        // the compiler and by any length check.
        io.field(p.Margin);
        io.field(p.AvgPrice);
    }
}

template <class Io, FieldsOf<MessageSyncRequest> R> void fields(Io& io, R& r) {
    io.field(r.MsgType);
    io.field(r.SyncType);
    io.field(r.RequestID);
    io.field(r.MsgID);
    io.field(r.AccountID);
}

// Serves both the list request and the definition request, told apart by MsgType. The former has
// no ids, so its data ends with a Count of 0.
template <class Io, FieldsOf<SecurityDefinitionRequest> R> void fields(Io& io, R& r) {
    io.field(r.MsgType);
    io.field(r.Reserved1);
    io.field(r.Reserved2);
    io.field(r.Reserved3);
    io.text(r.ReservedText1);
    io.text(r.ReservedText2);
    // A count above the capacity goes out as 0 with no ids.
    const int n = io.count(r.Count, kMaxSecurityIds, ListOverflow::SendNone);
    // 512 ids go out whole, but 513 send none, so a shortened id list is never sent as if it were
    // complete.
    for (int i = 0; i < n; ++i) {
        io.field(r.SecurityIDs[i]);
    }
}

template <class Io, FieldsOf<SecurityList> R> void fields(Io& io, R& r) {
    io.field(r.MsgType);
    io.field(r.RequestID);
    io.field(r.TradeDate);
    const int n = io.count(r.ItemNumber, kMaxSecurityListItems, ListOverflow::Drop);
    for (int i = 0; i < n; ++i) {
        io.field(r.Securities[i].SecurityID);
        io.field(r.Securities[i].VersionNumber);
    }
    // An empty list has n equal to 0 and goes on to Completed. After a count of 513 the pairs are
    // still unread, so the next bytes would be a SecurityID, not the flag.
    if (n < 0) {
        return; // a dropped list leaves Completed unread
    }
    io.field(r.Completed);
}

// Subscribing and cancelling share this list; only the type byte differs.
template <class Io, FieldsOf<MarketDataRequest> R> void fields(Io& io, R& r) {
    io.field(r.MsgType);
    io.field(r.Reserved1);
    io.field(r.Reserved2);
    io.field(r.InstrumentID);
}

// The 60 bytes fit values aligned to their own size: the type byte and two ids end at 12, the five
// doubles run from 16 to 56, and LiquidityFlags takes the last 4.
template <class Io, FieldsOf<LiquidityUpdate> R> void fields(Io& io, R& r) {
    io.field(r.MsgType);
    io.field(r.AccountID);
    io.field(r.CurrencyID);
    io.field(r.SODLiquidity);
    io.field(r.Liquidity2);
    io.field(r.Liquidity3);
    // The two levels are doubles here but floats in AccountRecord, so they take 8 bytes each
    // instead of 4, and storing them in an account narrows them.
    io.field(r.WarningLevel);
    io.field(r.ForceFlatLevel);
    io.field(r.LiquidityFlags);
}

template <class Io, FieldsOf<PositionUpdate> R> void fields(Io& io, R& r) {
    io.field(r.MsgType);
    io.field(r.ResultFlag);
    io.field(r.PositionType);
    io.field(r.HedgeFlag);
    io.field(r.UserID);
    io.field(r.AccountID);
    io.field(r.RequestID);
    io.field(r.InstrumentID);
    io.text(r.ExchangeAccount);
    io.field(r.Qty);
    io.field(r.TodayQty);
    io.field(r.YesterdayQty);
    io.field(r.AvaiableQty);
    // AvgPrice comes before Margin here, the reverse of the items in a PositionReport; the two
    // lists can't be shared or copied from each other.
    io.field(r.AvgPrice);
    io.field(r.Margin);
    io.field(r.RealizedProfit);
    io.field(r.UnrealizedProfit);
}

template <class Io, FieldsOf<UserAccountRelationUpdate> R> void fields(Io& io, R& r) {
    io.field(r.MsgType);
    // Sent in struct order, UpdateType would land at offset 1, right behind MsgType, and the
    // receiver would read the wrong byte at offset 8.
    io.field(r.RequestID);
    io.field(r.UpdateType);
    io.field(r.UserID);
    io.field(r.AccountID);
}

} // namespace

// The overloads above are visible only in this file, so these lines have to stay here and below
// them. There is one for each overload; a new record needs both.
QUORVEX_WIRE_CODEC(LogonRequest)
QUORVEX_WIRE_CODEC(Challenge)
QUORVEX_WIRE_CODEC(LogonResponse)
QUORVEX_WIRE_CODEC(Logoff)
QUORVEX_WIRE_CODEC(BusinessReject)
QUORVEX_WIRE_CODEC(RequestCompletion)
QUORVEX_WIRE_CODEC(CurrencyRequest)
QUORVEX_WIRE_CODEC(CurrencyUpdate)
QUORVEX_WIRE_CODEC(AccountListRequest)
QUORVEX_WIRE_CODEC(AccountList)
QUORVEX_WIRE_CODEC(PositionRequest)
QUORVEX_WIRE_CODEC(PositionReport)
QUORVEX_WIRE_CODEC(MessageSyncRequest)
QUORVEX_WIRE_CODEC(SecurityDefinitionRequest)
QUORVEX_WIRE_CODEC(SecurityList)
QUORVEX_WIRE_CODEC(MarketDataRequest)
QUORVEX_WIRE_CODEC(LiquidityUpdate)
QUORVEX_WIRE_CODEC(PositionUpdate)
QUORVEX_WIRE_CODEC(UserAccountRelationUpdate)
