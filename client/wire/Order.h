#pragma once
// The one record of everything that concerns an order: the client's requests (ORDER_SINGLE 'D',
// ORDER_CANCEL_REPLACE_REQUEST 'G', ORDER_CANCEL_REQUEST 'F'), the server's answers (EXECUTION_REPORT '8',
// ORDER_CANCEL_REJECT '9'), the entries of the order books, the payload of the order events, the rows of the
// local table "messages" and the pending orders that are resent. Field names are the column names of that
// table. Each message type carries its own subset of the fields on the wire (see encodeOrder in
// OrderCodec.h).

#include <cstddef>
#include <cstdint>
#include <type_traits>

inline constexpr int kReserveFieldCount = 8;
inline constexpr int kReserveFieldLength = 10;
// ReserveBits followed by the eight reserve fields: one block that the order operations copy as a whole.
inline constexpr int kReserveBlockLength = 1 + kReserveFieldCount * kReserveFieldLength;

// The codes of an execution report's ExecType, and of OrdStatus, the state of the order it reports. The
// client's own requests use some of them too: a new order is filed as PendingNew, an amend as
// PendingReplace and a cancel as PendingCancel.
namespace ExecType {
inline constexpr char New = '0';
inline constexpr char PartialFill = '1';
inline constexpr char Fill = '2';
inline constexpr char DoneForDay = '3';
inline constexpr char Canceled = '4';
inline constexpr char Replaced = '5';
inline constexpr char PendingCancel = '6';
inline constexpr char Stopped = '7';
inline constexpr char Rejected = '8';
inline constexpr char Suspended = '9';
inline constexpr char PendingNew = 'A';
inline constexpr char Calculated = 'B';
inline constexpr char Expired = 'C';
inline constexpr char Restated = 'D';
inline constexpr char PendingReplace = 'E';
inline constexpr char Trade = 'F';
inline constexpr char TradeCorrect = 'G';
inline constexpr char TradeCancel = 'H';
inline constexpr char OrderStatus = 'I';
} // namespace ExecType

namespace OrdStatus {
inline constexpr char New = '0';
inline constexpr char PartiallyFilled = '1';
inline constexpr char Filled = '2';
inline constexpr char DoneForDay = '3';
inline constexpr char Canceled = '4';
inline constexpr char Replaced = '5';
inline constexpr char PendingCancel = '6';
inline constexpr char Stopped = '7';
inline constexpr char Rejected = '8';
inline constexpr char Suspended = '9';
inline constexpr char PendingNew = 'A';
inline constexpr char Calculated = 'B';
inline constexpr char Expired = 'C';
inline constexpr char AcceptedForBidding = 'D';
inline constexpr char PendingReplace = 'E';
inline constexpr char BalanceCanceled = 'F';

// An order in one of these states takes no further request and gets no further report of its own.
constexpr bool isEnded(char status) {
    return status == Filled || status == DoneForDay || status == Canceled || status == Rejected ||
           status == Expired;
}
} // namespace OrdStatus

struct Order {
    char MsgType;
    char ExecType;
    char OrdStatus;
    char Side;
    char OrdType;
    std::uint32_t MsgID;
    std::uint32_t UserID;
    std::uint32_t OrderID; // 0 until the server has assigned one
    std::uint32_t ClOrdID;
    std::uint32_t OrigClOrdID;
    std::uint32_t AccountID;
    std::uint32_t ExchangeID; // kept in the local database only
    std::uint32_t StrategyID; // 0 for a plain order, else the strategy's (spread's) SecurityID
    std::uint32_t InstrumentID;
    double Price;
    double Price2;
    double ExtraPx1;
    double LastPx;
    double AvgPx;
    double ExtraPx2;
    std::int32_t LastShares;
    std::int32_t LeavesQty;
    std::int32_t OrderQty;
    std::int32_t CumQty;
    std::int32_t MinQty;
    char TimeInForce;
    char OrdRejReason;
    char ExtraFlag;
    std::uint32_t ExpireDate;
    std::uint32_t OrderInfoMask; // bits: kOrderInfo* below
    std::uint64_t TransactTime;  // seconds since 1970-01-01 UTC
    double Fees;
    double Margin;
    char ExecID[32];
    char Account[32]; // kept in the local database only
    char ExchOrderID[32];
    char ExchClOrdID[32];
    std::uint8_t ReserveBits; // bit i set: Reserve1 + i travels on the wire
    char Reserve1[kReserveFieldLength];
    char Reserve2[kReserveFieldLength];
    char Reserve3[kReserveFieldLength];
    char Reserve4[kReserveFieldLength];
    char Reserve5[kReserveFieldLength];
    char Reserve6[kReserveFieldLength];
    char Reserve7[kReserveFieldLength];
    char Reserve8[kReserveFieldLength];
    char Text[64];
    char ExtraText[32];
};

static_assert(std::is_trivially_copyable_v<Order> && std::is_standard_layout_v<Order>);
static_assert(sizeof(Order) == 464);
static_assert(offsetof(Order, Reserve8) + kReserveFieldLength - offsetof(Order, ReserveBits) ==
                  kReserveBlockLength,
              "ReserveBits and the reserve fields must form one contiguous block");

// Reserve field index (0 to 7) of an order: Reserve1 to Reserve8. Null for any other index.
char* orderReserveField(Order& order, int index);
const char* orderReserveField(const Order& order, int index);

// Bits of Order::OrderInfoMask. The order operations set them; the trade client passes the word on
// unchanged in both directions and acts on none of them.
inline constexpr std::uint32_t kOrderInfoSynthetic = 0x8;        // locally managed (synthetic) order type
inline constexpr std::uint32_t kOrderInfoDetailFlag = 0x10;      // only tested, by the order detail view
inline constexpr std::uint32_t kOrderInfoHedger = 0x20;          // hedger
inline constexpr std::uint32_t kOrderInfoOpen = 0x40;            // open
inline constexpr std::uint32_t kOrderInfoClose = 0x80;           // close
inline constexpr std::uint32_t kOrderInfoCloseToday = 0x100;     // close today
inline constexpr std::uint32_t kOrderInfoCloseYesterday = 0x200; // close yesterday
inline constexpr std::uint32_t kOrderInfoOpenToday = 0x400;      // open today
inline constexpr std::uint32_t kOrderInfoServerGtc = 0x800;      // good-till-cancel kept by the server
inline constexpr std::uint32_t kOrderInfoServerTrigger = 0x1000; // trigger kept by the server
inline constexpr std::uint32_t kOrderInfoAmendPassThrough =
    0x2000; // passed through by the synthetic amendment

// Derives the open/close and hedge codes of an order from its OrderInfoMask. openClose becomes '1' for
// open, else '2' for open today, else '3' for close, else '4' for close today, else '5' for close
// yesterday, else '0'; hedge becomes '2' for a hedger, else '1'. Both outputs are always written.
void getOpenCloseAndHedge(unsigned infoMask, char* openClose, char* hedge);
