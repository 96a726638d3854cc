#pragma once
// Session, account and reference records of the trading protocol: logon, challenge, password change and
// logoff; business rejects and request completions; the currency, account and position lists with their
// requests; message synchronisation; the security list and its requests; market-data subscriptions;
// liquidity, position and account-relation updates.
//
// Every record is a plain fixed structure copied by value. Text fields are character arrays of exactly
// their capacity: a text that fills the capacity has no terminator, so every reader bounds it by the
// capacity (see fieldText in WireCodec.h). Records are zeroed before they are filled or decoded; a field
// that a message does not carry stays zero. Field names are those of the protocol and the local database.

#include <cstdint>
#include <type_traits>

// Capacities of the lists and texts of these records.
inline constexpr int kDigestLength = 32;
inline constexpr int kMaxCurrencies = 120;
inline constexpr int kMaxAccounts = 32;
inline constexpr int kMaxPositions = 120;
inline constexpr int kMaxSecurityIds = 512;
inline constexpr int kMaxSecurityListItems = 512;

// LOGON request ('A' out) and CHANGE_PASSWORD ('*' out and in).
struct LogonRequest {
    char MsgType;
    // LOGON: all zero. CHANGE_PASSWORD request: digest of the new password. CHANGE_PASSWORD reply: the first
    // byte is the result, '0' = accepted.
    char NewPasswordDigest[32];
    char UserName[32];
    char PasswordDigest[32];
    char LogonText[32];
    std::uint8_t VersionMajor;
    std::uint8_t VersionMinor;
};

// CHALLENGE ('(' in) and CHALLENGE_RESPONSE (')' out).
struct Challenge {
    char MsgType;
    char ChallengeText[64];
};

// LOGON response ('A' in).
struct LogonResponse {
    char MsgType;
    std::uint32_t UserID;
    std::uint64_t UserFlags;       // bit 30: the user must change the password
    std::uint64_t PermissionFlags; // bit 2: test account, else live
    std::uint32_t TradeDate;
    char Text[128];
};

inline constexpr std::uint64_t kUserFlagMustChangePassword = 0x40000000ull;
inline constexpr std::uint64_t kPermissionFlagTestAccount = 0x4ull;

// LOGOFF ('5' in).
struct Logoff {
    char MsgType;
    char Reason;
    char Text[64];
};

// BUSINESS_REJECT ('3' in).
struct BusinessReject {
    char MsgType;
    char Reason;
    std::uint32_t RequestID;
    char Text[64];
};

// REQUEST_COMPLETION ('.' in).
struct RequestCompletion {
    char MsgType;
    char ReqMsgType;
    std::uint32_t RequestID;
    std::uint32_t ReferenceID;
    char ReferenceData[64];
};

// CURRENCY_REQUEST ('C' out), 12 bytes.
struct CurrencyRequest {
    char MsgType;
    std::uint32_t Reserved; // sent as 0
    std::uint32_t Date;     // today's local midnight, seconds since 1970-01-01 UTC
};

// One currency of a CURRENCY_UPDATE; memory and wire order are the same.
struct CurrencyRecord {
    char Code[8];
    std::uint32_t ID;
    std::uint32_t Unused;
    double Rate;
};

// CURRENCY_UPDATE ('R' in).
struct CurrencyUpdate {
    char MsgType;
    char Completed; // 1 on the last part of the list
    std::uint32_t Unused;
    std::uint32_t TradeDate;
    std::uint16_t ItemNumber;
    CurrencyRecord Currencies[kMaxCurrencies];
};

// ACCOUNT_LIST_REQUEST ('r' out), 16 bytes; the three values are sent as 0.
struct AccountListRequest {
    char MsgType;
    std::uint32_t Reserved1;
    std::uint32_t Reserved2;
    std::uint32_t Reserved3;
};

// One account of an ACCOUNT_LIST. The wire order differs from this memory order (see the codec).
struct AccountRecord {
    std::uint32_t AccountID;
    std::uint16_t Extra16;
    std::uint16_t CurrencyID;
    double SODNLV; // start-of-day net liquidation value
    double ExtraValue1;
    double ExtraValue2;
    float WarningLevel;
    float ForceFlatLevel;
    std::uint32_t ExtraNumber1;
    std::uint32_t ExtraNumber2;
    char AccountCode[32]; // the account's name as users see it
    char ExtraText[32];
};

// ACCOUNT_LIST ('a' in).
struct AccountList {
    char MsgType;
    char CompleteFlag; // 1 on the last part of the list
    std::uint32_t RequestID;
    std::uint16_t ItemNumber;
    AccountRecord Accounts[kMaxAccounts];
};

// POSITION_REQUEST ('Q' out), 20 bytes.
struct PositionRequest {
    char MsgType;
    char Reserved1;
    std::uint32_t Reserved2;
    std::uint32_t AccountID;
    std::uint32_t Reserved3;
    std::uint32_t Reserved4;
};

// One position of a POSITION_REPORT. On the wire Margin comes before AvgPrice.
struct PositionItem {
    char PositionType;
    std::uint32_t StrategyID;
    std::uint32_t Security; // the SecurityID
    std::uint32_t AccountID;
    std::int32_t NetPos; // positive long, negative short
    double AvgPrice;
    double Margin;
};

// POSITION_REPORT ('P' in).
struct PositionReport {
    char MsgType;
    char Completed; // 1 on the last part for the account
    std::uint32_t Unused;
    std::uint32_t TradeDate;
    std::uint16_t ItemNumber;
    PositionItem Positions[kMaxPositions];
};

// MESSAGE_SYNC_REQUEST ('S' out), 16 bytes.
struct MessageSyncRequest {
    char MsgType;
    char SyncType; // sent as '0'
    std::uint32_t RequestID;
    std::uint32_t MsgID; // highest MsgID received so far for the account, 0 if none
    std::uint32_t AccountID;
};

// SECURITY_LIST_REQUEST ('x' out, no ids) and SECURITY_DEFINITION_REQUEST ('c' out, up to 512 ids).
struct SecurityDefinitionRequest {
    char MsgType;
    std::uint32_t Reserved1;
    char Reserved2;
    std::uint32_t Reserved3;
    char ReservedText1[16];
    char ReservedText2[16];
    std::uint16_t Count;
    std::uint32_t SecurityIDs[kMaxSecurityIds];
};

// One entry of a SECURITY_LIST; VersionNumber 0 means the security is withdrawn.
struct SecurityListItem {
    std::uint32_t SecurityID;
    std::uint32_t VersionNumber;
};

// SECURITY_LIST ('y' in). On the wire Completed follows the pairs.
struct SecurityList {
    char MsgType;
    char Completed;
    std::uint32_t RequestID;
    std::uint32_t TradeDate;
    std::uint16_t ItemNumber;
    SecurityListItem Securities[kMaxSecurityListItems];
};

// MARKET_DATA_REQUEST ('V' out, subscribe) and MARKET_DATA_CANCEL ('Z' out), 12 bytes.
struct MarketDataRequest {
    char MsgType;
    char Reserved1;
    std::uint32_t Reserved2;
    std::uint32_t InstrumentID;
};

// LIQUIDITY_UPDATE ('$' in) and CN_LIQUIDITY_UPDATE (']' in), 60 bytes.
struct LiquidityUpdate {
    char MsgType;
    std::uint32_t AccountID;
    std::uint32_t CurrencyID;
    double SODLiquidity; // becomes the account's SODNLV
    double Liquidity2;
    double Liquidity3;
    double WarningLevel;
    double ForceFlatLevel;
    std::uint32_t LiquidityFlags;
};

// POSITION_UPDATE ('{' in).
struct PositionUpdate {
    char MsgType;
    char ResultFlag;
    char PositionType;
    char HedgeFlag;
    std::uint32_t UserID;
    std::uint32_t AccountID;
    std::uint32_t RequestID;
    std::uint32_t InstrumentID;
    char ExchangeAccount[32];
    std::int32_t Qty;
    std::int32_t TodayQty;
    std::int32_t YesterdayQty;
    std::int32_t AvaiableQty;
    double AvgPrice;
    double Margin;
    double RealizedProfit;
    double UnrealizedProfit;
};

// USER_ACCOUNT_RELATION_UPDATE (0x0E in). On the wire UpdateType lies at offset 8, after RequestID.
struct UserAccountRelationUpdate {
    char MsgType;
    char UpdateType; // 'D': the user no longer has the account
    std::uint32_t RequestID;
    std::uint32_t UserID;
    std::uint32_t AccountID;
};

static_assert(std::is_trivially_copyable_v<LogonRequest> && std::is_standard_layout_v<LogonRequest>);
static_assert(std::is_trivially_copyable_v<CurrencyUpdate> && std::is_standard_layout_v<CurrencyUpdate>);
static_assert(std::is_trivially_copyable_v<AccountList> && std::is_standard_layout_v<AccountList>);
static_assert(std::is_trivially_copyable_v<PositionReport> && std::is_standard_layout_v<PositionReport>);
static_assert(std::is_trivially_copyable_v<SecurityList> && std::is_standard_layout_v<SecurityList>);
static_assert(std::is_trivially_copyable_v<PositionUpdate> && std::is_standard_layout_v<PositionUpdate>);
