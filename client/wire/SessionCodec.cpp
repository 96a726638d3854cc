// Encoders and decoders of the session, account and reference records.

#include "client/wire/WireCodec.h"

#include <algorithm>

ACE_OutputCDR& encode(ACE_OutputCDR& out, const LogonRequest& r) {
    writeCdrChar(out, r.MsgType);
    writeCdrCharArray(out, r.NewPasswordDigest, sizeof r.NewPasswordDigest);
    writeCdrCharArray(out, r.UserName, sizeof r.UserName);
    writeCdrCharArray(out, r.PasswordDigest, sizeof r.PasswordDigest);
    writeCdrOctet(out, r.VersionMajor);
    writeCdrOctet(out, r.VersionMinor);
    writeCdrString(out, r.LogonText, sizeof r.LogonText);
    return out;
}

ACE_InputCDR& decode(ACE_InputCDR& in, LogonRequest& r) {
    readCdrChar(in, r.MsgType);
    readCdrCharArray(in, r.NewPasswordDigest, sizeof r.NewPasswordDigest);
    readCdrCharArray(in, r.UserName, sizeof r.UserName);
    readCdrCharArray(in, r.PasswordDigest, sizeof r.PasswordDigest);
    readCdrOctet(in, r.VersionMajor);
    readCdrOctet(in, r.VersionMinor);
    readCdrString(in, r.LogonText, sizeof r.LogonText);
    return in;
}

ACE_OutputCDR& encode(ACE_OutputCDR& out, const Challenge& r) {
    writeCdrChar(out, r.MsgType);
    writeCdrString(out, r.ChallengeText, sizeof r.ChallengeText);
    return out;
}

ACE_InputCDR& decode(ACE_InputCDR& in, Challenge& r) {
    readCdrChar(in, r.MsgType);
    readCdrString(in, r.ChallengeText, sizeof r.ChallengeText);
    return in;
}

ACE_OutputCDR& encode(ACE_OutputCDR& out, const LogonResponse& r) {
    writeCdrChar(out, r.MsgType);
    writeCdrU32(out, r.UserID);
    writeCdrU64(out, r.UserFlags);
    writeCdrU64(out, r.PermissionFlags);
    writeCdrU32(out, r.TradeDate);
    writeCdrString(out, r.Text, sizeof r.Text);
    return out;
}

ACE_InputCDR& decode(ACE_InputCDR& in, LogonResponse& r) {
    readCdrChar(in, r.MsgType);
    readCdrU32(in, r.UserID);
    readCdrU64(in, r.UserFlags);
    readCdrU64(in, r.PermissionFlags);
    readCdrU32(in, r.TradeDate);
    readCdrString(in, r.Text, sizeof r.Text);
    return in;
}

ACE_OutputCDR& encode(ACE_OutputCDR& out, const Logoff& r) {
    writeCdrChar(out, r.MsgType);
    writeCdrChar(out, r.Reason);
    writeCdrString(out, r.Text, sizeof r.Text);
    return out;
}

ACE_InputCDR& decode(ACE_InputCDR& in, Logoff& r) {
    readCdrChar(in, r.MsgType);
    readCdrChar(in, r.Reason);
    readCdrString(in, r.Text, sizeof r.Text);
    return in;
}

ACE_OutputCDR& encode(ACE_OutputCDR& out, const BusinessReject& r) {
    writeCdrChar(out, r.MsgType);
    writeCdrChar(out, r.Reason);
    writeCdrU32(out, r.RequestID);
    writeCdrString(out, r.Text, sizeof r.Text);
    return out;
}

ACE_InputCDR& decode(ACE_InputCDR& in, BusinessReject& r) {
    readCdrChar(in, r.MsgType);
    readCdrChar(in, r.Reason);
    readCdrU32(in, r.RequestID);
    readCdrString(in, r.Text, sizeof r.Text);
    return in;
}

ACE_OutputCDR& encode(ACE_OutputCDR& out, const RequestCompletion& r) {
    writeCdrChar(out, r.MsgType);
    writeCdrChar(out, r.ReqMsgType);
    writeCdrU32(out, r.RequestID);
    writeCdrU32(out, r.ReferenceID);
    writeCdrString(out, r.ReferenceData, sizeof r.ReferenceData);
    return out;
}

ACE_InputCDR& decode(ACE_InputCDR& in, RequestCompletion& r) {
    readCdrChar(in, r.MsgType);
    readCdrChar(in, r.ReqMsgType);
    readCdrU32(in, r.RequestID);
    readCdrU32(in, r.ReferenceID);
    readCdrString(in, r.ReferenceData, sizeof r.ReferenceData);
    return in;
}

ACE_OutputCDR& encode(ACE_OutputCDR& out, const CurrencyRequest& r) {
    writeCdrChar(out, r.MsgType);
    writeCdrU32(out, r.Reserved);
    writeCdrU32(out, r.Date);
    return out;
}

ACE_InputCDR& decode(ACE_InputCDR& in, CurrencyRequest& r) {
    readCdrChar(in, r.MsgType);
    readCdrU32(in, r.Reserved);
    readCdrU32(in, r.Date);
    return in;
}

// Lists: the encoder sends at most the capacity (the count it writes is the number of items that follow).
// The decoder reads a list only when its count fits the record; otherwise it reads no item and stores the
// count as 0, so that no reader of the record walks past its array.

ACE_OutputCDR& encode(ACE_OutputCDR& out, const CurrencyUpdate& r) {
    const std::uint16_t count = std::min<std::uint16_t>(r.ItemNumber, kMaxCurrencies);
    writeCdrChar(out, r.MsgType);
    writeCdrChar(out, r.Completed);
    writeCdrU32(out, r.Unused);
    writeCdrU32(out, r.TradeDate);
    writeCdrU16(out, count);
    for (int i = 0; i < count; ++i) {
        const CurrencyRecord& c = r.Currencies[i];
        writeCdrString(out, c.Code, sizeof c.Code);
        writeCdrU32(out, c.ID);
        writeCdrU32(out, c.Unused);
        writeCdrDouble(out, c.Rate);
    }
    return out;
}

ACE_InputCDR& decode(ACE_InputCDR& in, CurrencyUpdate& r) {
    readCdrChar(in, r.MsgType);
    readCdrChar(in, r.Completed);
    readCdrU32(in, r.Unused);
    readCdrU32(in, r.TradeDate);
    if (!readCdrU16(in, r.ItemNumber)) {
        return in;
    }
    if (r.ItemNumber > kMaxCurrencies) {
        r.ItemNumber = 0;
        return in;
    }
    for (int i = 0; i < r.ItemNumber; ++i) {
        CurrencyRecord& c = r.Currencies[i];
        readCdrString(in, c.Code, sizeof c.Code);
        readCdrU32(in, c.ID);
        readCdrU32(in, c.Unused);
        readCdrDouble(in, c.Rate);
    }
    return in;
}

ACE_OutputCDR& encode(ACE_OutputCDR& out, const AccountListRequest& r) {
    writeCdrChar(out, r.MsgType);
    writeCdrU32(out, r.Reserved1);
    writeCdrU32(out, r.Reserved2);
    writeCdrU32(out, r.Reserved3);
    return out;
}

ACE_InputCDR& decode(ACE_InputCDR& in, AccountListRequest& r) {
    readCdrChar(in, r.MsgType);
    readCdrU32(in, r.Reserved1);
    readCdrU32(in, r.Reserved2);
    readCdrU32(in, r.Reserved3);
    return in;
}

ACE_OutputCDR& encode(ACE_OutputCDR& out, const AccountList& r) {
    const std::uint16_t count = std::min<std::uint16_t>(r.ItemNumber, kMaxAccounts);
    writeCdrChar(out, r.MsgType);
    writeCdrChar(out, r.CompleteFlag);
    writeCdrU32(out, r.RequestID);
    writeCdrU16(out, count);
    for (int i = 0; i < count; ++i) {
        const AccountRecord& a = r.Accounts[i];
        writeCdrU32(out, a.AccountID);
        writeCdrU16(out, a.Extra16);
        writeCdrU16(out, a.CurrencyID);
        writeCdrDouble(out, a.SODNLV);
        writeCdrDouble(out, a.ExtraValue1);
        writeCdrDouble(out, a.ExtraValue2);
        writeCdrU32(out, a.ExtraNumber1);
        writeCdrFloat(out, a.WarningLevel);
        writeCdrFloat(out, a.ForceFlatLevel);
        writeCdrU32(out, a.ExtraNumber2);
        writeCdrString(out, a.AccountCode, sizeof a.AccountCode);
        writeCdrString(out, a.ExtraText, sizeof a.ExtraText);
    }
    return out;
}

ACE_InputCDR& decode(ACE_InputCDR& in, AccountList& r) {
    readCdrChar(in, r.MsgType);
    readCdrChar(in, r.CompleteFlag);
    readCdrU32(in, r.RequestID);
    if (!readCdrU16(in, r.ItemNumber)) {
        return in;
    }
    if (r.ItemNumber > kMaxAccounts) {
        r.ItemNumber = 0;
        return in;
    }
    for (int i = 0; i < r.ItemNumber; ++i) {
        AccountRecord& a = r.Accounts[i];
        readCdrU32(in, a.AccountID);
        readCdrU16(in, a.Extra16);
        readCdrU16(in, a.CurrencyID);
        readCdrDouble(in, a.SODNLV);
        readCdrDouble(in, a.ExtraValue1);
        readCdrDouble(in, a.ExtraValue2);
        readCdrU32(in, a.ExtraNumber1);
        readCdrFloat(in, a.WarningLevel);
        readCdrFloat(in, a.ForceFlatLevel);
        readCdrU32(in, a.ExtraNumber2);
        readCdrString(in, a.AccountCode, sizeof a.AccountCode);
        readCdrString(in, a.ExtraText, sizeof a.ExtraText);
    }
    return in;
}

ACE_OutputCDR& encode(ACE_OutputCDR& out, const PositionRequest& r) {
    writeCdrChar(out, r.MsgType);
    writeCdrChar(out, r.Reserved1);
    writeCdrU32(out, r.Reserved2);
    writeCdrU32(out, r.AccountID);
    writeCdrU32(out, r.Reserved3);
    writeCdrU32(out, r.Reserved4);
    return out;
}

ACE_InputCDR& decode(ACE_InputCDR& in, PositionRequest& r) {
    readCdrChar(in, r.MsgType);
    readCdrChar(in, r.Reserved1);
    readCdrU32(in, r.Reserved2);
    readCdrU32(in, r.AccountID);
    readCdrU32(in, r.Reserved3);
    readCdrU32(in, r.Reserved4);
    return in;
}

ACE_OutputCDR& encode(ACE_OutputCDR& out, const PositionReport& r) {
    const std::uint16_t count = std::min<std::uint16_t>(r.ItemNumber, kMaxPositions);
    writeCdrChar(out, r.MsgType);
    writeCdrChar(out, r.Completed);
    writeCdrU32(out, r.Unused);
    writeCdrU32(out, r.TradeDate);
    writeCdrU16(out, count);
    for (int i = 0; i < count; ++i) {
        const PositionItem& p = r.Positions[i];
        writeCdrChar(out, p.PositionType);
        writeCdrU32(out, p.StrategyID);
        writeCdrU32(out, p.Security);
        writeCdrU32(out, p.AccountID);
        writeCdrI32(out, p.NetPos);
        writeCdrDouble(out, p.Margin);
        writeCdrDouble(out, p.AvgPrice);
    }
    return out;
}

ACE_InputCDR& decode(ACE_InputCDR& in, PositionReport& r) {
    readCdrChar(in, r.MsgType);
    readCdrChar(in, r.Completed);
    readCdrU32(in, r.Unused);
    readCdrU32(in, r.TradeDate);
    if (!readCdrU16(in, r.ItemNumber)) {
        return in;
    }
    if (r.ItemNumber > kMaxPositions) {
        r.ItemNumber = 0;
        return in;
    }
    for (int i = 0; i < r.ItemNumber; ++i) {
        PositionItem& p = r.Positions[i];
        readCdrChar(in, p.PositionType);
        readCdrU32(in, p.StrategyID);
        readCdrU32(in, p.Security);
        readCdrU32(in, p.AccountID);
        readCdrI32(in, p.NetPos);
        readCdrDouble(in, p.Margin);
        readCdrDouble(in, p.AvgPrice);
    }
    return in;
}

ACE_OutputCDR& encode(ACE_OutputCDR& out, const MessageSyncRequest& r) {
    writeCdrChar(out, r.MsgType);
    writeCdrChar(out, r.SyncType);
    writeCdrU32(out, r.RequestID);
    writeCdrU32(out, r.MsgID);
    writeCdrU32(out, r.AccountID);
    return out;
}

ACE_InputCDR& decode(ACE_InputCDR& in, MessageSyncRequest& r) {
    readCdrChar(in, r.MsgType);
    readCdrChar(in, r.SyncType);
    readCdrU32(in, r.RequestID);
    readCdrU32(in, r.MsgID);
    readCdrU32(in, r.AccountID);
    return in;
}

ACE_OutputCDR& encode(ACE_OutputCDR& out, const SecurityDefinitionRequest& r) {
    // A count above the capacity goes out as 0 with no ids.
    const std::uint16_t count = r.Count > kMaxSecurityIds ? 0 : r.Count;
    writeCdrChar(out, r.MsgType);
    writeCdrU32(out, r.Reserved1);
    writeCdrChar(out, r.Reserved2);
    writeCdrU32(out, r.Reserved3);
    writeCdrString(out, r.ReservedText1, sizeof r.ReservedText1);
    writeCdrString(out, r.ReservedText2, sizeof r.ReservedText2);
    writeCdrU16(out, count);
    for (int i = 0; i < count; ++i) {
        writeCdrU32(out, r.SecurityIDs[i]);
    }
    return out;
}

ACE_InputCDR& decode(ACE_InputCDR& in, SecurityDefinitionRequest& r) {
    readCdrChar(in, r.MsgType);
    readCdrU32(in, r.Reserved1);
    readCdrChar(in, r.Reserved2);
    readCdrU32(in, r.Reserved3);
    readCdrString(in, r.ReservedText1, sizeof r.ReservedText1);
    readCdrString(in, r.ReservedText2, sizeof r.ReservedText2);
    if (!readCdrU16(in, r.Count)) {
        return in;
    }
    if (r.Count > kMaxSecurityIds) {
        r.Count = 0;
        return in;
    }
    for (int i = 0; i < r.Count; ++i) {
        readCdrU32(in, r.SecurityIDs[i]);
    }
    return in;
}

ACE_OutputCDR& encode(ACE_OutputCDR& out, const SecurityList& r) {
    const std::uint16_t count = std::min<std::uint16_t>(r.ItemNumber, kMaxSecurityListItems);
    writeCdrChar(out, r.MsgType);
    writeCdrU32(out, r.RequestID);
    writeCdrU32(out, r.TradeDate);
    writeCdrU16(out, count);
    for (int i = 0; i < count; ++i) {
        writeCdrU32(out, r.Securities[i].SecurityID);
        writeCdrU32(out, r.Securities[i].VersionNumber);
    }
    writeCdrChar(out, r.Completed);
    return out;
}

ACE_InputCDR& decode(ACE_InputCDR& in, SecurityList& r) {
    readCdrChar(in, r.MsgType);
    readCdrU32(in, r.RequestID);
    readCdrU32(in, r.TradeDate);
    if (!readCdrU16(in, r.ItemNumber)) {
        return in;
    }
    if (r.ItemNumber > kMaxSecurityListItems) {
        // Neither the pairs nor Completed are read.
        r.ItemNumber = 0;
        return in;
    }
    for (int i = 0; i < r.ItemNumber; ++i) {
        readCdrU32(in, r.Securities[i].SecurityID);
        readCdrU32(in, r.Securities[i].VersionNumber);
    }
    readCdrChar(in, r.Completed);
    return in;
}

ACE_OutputCDR& encode(ACE_OutputCDR& out, const MarketDataRequest& r) {
    writeCdrChar(out, r.MsgType);
    writeCdrChar(out, r.Reserved1);
    writeCdrU32(out, r.Reserved2);
    writeCdrU32(out, r.InstrumentID);
    return out;
}

ACE_InputCDR& decode(ACE_InputCDR& in, MarketDataRequest& r) {
    readCdrChar(in, r.MsgType);
    readCdrChar(in, r.Reserved1);
    readCdrU32(in, r.Reserved2);
    readCdrU32(in, r.InstrumentID);
    return in;
}

ACE_OutputCDR& encode(ACE_OutputCDR& out, const LiquidityUpdate& r) {
    writeCdrChar(out, r.MsgType);
    writeCdrU32(out, r.AccountID);
    writeCdrU32(out, r.CurrencyID);
    writeCdrDouble(out, r.SODLiquidity);
    writeCdrDouble(out, r.Liquidity2);
    writeCdrDouble(out, r.Liquidity3);
    writeCdrDouble(out, r.WarningLevel);
    writeCdrDouble(out, r.ForceFlatLevel);
    writeCdrU32(out, r.LiquidityFlags);
    return out;
}

ACE_InputCDR& decode(ACE_InputCDR& in, LiquidityUpdate& r) {
    readCdrChar(in, r.MsgType);
    readCdrU32(in, r.AccountID);
    readCdrU32(in, r.CurrencyID);
    readCdrDouble(in, r.SODLiquidity);
    readCdrDouble(in, r.Liquidity2);
    readCdrDouble(in, r.Liquidity3);
    readCdrDouble(in, r.WarningLevel);
    readCdrDouble(in, r.ForceFlatLevel);
    readCdrU32(in, r.LiquidityFlags);
    return in;
}

ACE_OutputCDR& encode(ACE_OutputCDR& out, const PositionUpdate& r) {
    writeCdrChar(out, r.MsgType);
    writeCdrChar(out, r.ResultFlag);
    writeCdrChar(out, r.PositionType);
    writeCdrChar(out, r.HedgeFlag);
    writeCdrU32(out, r.UserID);
    writeCdrU32(out, r.AccountID);
    writeCdrU32(out, r.RequestID);
    writeCdrU32(out, r.InstrumentID);
    writeCdrString(out, r.ExchangeAccount, sizeof r.ExchangeAccount);
    writeCdrI32(out, r.Qty);
    writeCdrI32(out, r.TodayQty);
    writeCdrI32(out, r.YesterdayQty);
    writeCdrI32(out, r.AvaiableQty);
    writeCdrDouble(out, r.AvgPrice);
    writeCdrDouble(out, r.Margin);
    writeCdrDouble(out, r.RealizedProfit);
    writeCdrDouble(out, r.UnrealizedProfit);
    return out;
}

ACE_InputCDR& decode(ACE_InputCDR& in, PositionUpdate& r) {
    readCdrChar(in, r.MsgType);
    readCdrChar(in, r.ResultFlag);
    readCdrChar(in, r.PositionType);
    readCdrChar(in, r.HedgeFlag);
    readCdrU32(in, r.UserID);
    readCdrU32(in, r.AccountID);
    readCdrU32(in, r.RequestID);
    readCdrU32(in, r.InstrumentID);
    readCdrString(in, r.ExchangeAccount, sizeof r.ExchangeAccount);
    readCdrI32(in, r.Qty);
    readCdrI32(in, r.TodayQty);
    readCdrI32(in, r.YesterdayQty);
    readCdrI32(in, r.AvaiableQty);
    readCdrDouble(in, r.AvgPrice);
    readCdrDouble(in, r.Margin);
    readCdrDouble(in, r.RealizedProfit);
    readCdrDouble(in, r.UnrealizedProfit);
    return in;
}

ACE_OutputCDR& encode(ACE_OutputCDR& out, const UserAccountRelationUpdate& r) {
    writeCdrChar(out, r.MsgType);
    writeCdrU32(out, r.RequestID);
    writeCdrChar(out, r.UpdateType);
    writeCdrU32(out, r.UserID);
    writeCdrU32(out, r.AccountID);
    return out;
}

ACE_InputCDR& decode(ACE_InputCDR& in, UserAccountRelationUpdate& r) {
    readCdrChar(in, r.MsgType);
    readCdrU32(in, r.RequestID);
    readCdrChar(in, r.UpdateType);
    readCdrU32(in, r.UserID);
    readCdrU32(in, r.AccountID);
    return in;
}
