#pragma once
// The kinds of news the trade client posts, one receiver list each, valued by the list's index. A window
// joins a list with TradeClient::receivers(kind).add(this) and leaves it in its destructor. The ReservedN
// lists are kept so every list keeps its number; nothing posts to them.

#include <cstddef>

enum class ReceiverKind : int {
    Connected = 0,
    Disconnected,
    Logon,
    Logoff,
    BusinessReject,
    Security,
    MarketData,
    Reserved7,
    Order,
    OrderProgress,
    LocalReject,
    Reserved11,
    Reserved12,
    BarData,
    TickData,
    NetworkIssue,
    NetworkOK,
    Reserved17,
    LogicalPosition,
    Reserved19,
    Currency,
    AccountData,
    AccountDataFinish,
    Chart,
    UserOrder,
    Liquidity,
    AccountRelation,
    PasswordChange,
    RestartApp,
    CnPosition,
    Count
};

inline constexpr std::size_t kReceiverKindCount = static_cast<std::size_t>(ReceiverKind::Count);
static_assert(static_cast<int>(ReceiverKind::CnPosition) == 29);
