#pragma once
// The one-byte message type that opens every body of the trading protocol, and which types travel in which
// direction. The first byte of a received body selects its decoder; any byte that is not an inbound type is
// ignored by the receiver.

#include <cstdint>

enum MsgType : char {
    USER_ACCOUNT_RELATION_UPDATE = 0x0E,
    TICK_DATA_REQUEST = 0x11,
    TICK_DATA_UPDATE = 0x12,
    BAR_DATA_REJECT = '!',
    LIQUIDITY_UPDATE = '$',
    CHALLENGE = '(',
    CHALLENGE_RESPONSE = ')',
    CHANGE_PASSWORD = '*',
    BAR_DATA_CANCEL = '-',
    REQUEST_COMPLETION = '.',
    BUSINESS_REJECT = '3',
    LOGOFF = '5',
    EXECUTION_REPORT = '8',
    ORDER_CANCEL_REJECT = '9',
    BAR_DATA_UPDATE = '<',
    BAR_DATA_REQUEST = '>',
    LOGON = 'A',
    CURRENCY_REQUEST = 'C',
    ORDER_SINGLE = 'D',
    ORDER_CANCEL_REQUEST = 'F',
    ORDER_CANCEL_REPLACE_REQUEST = 'G',
    ORDER_STATUS_REQUEST = 'H',
    POSITION_REPORT = 'P',
    POSITION_REQUEST = 'Q',
    CURRENCY_UPDATE = 'R',
    MESSAGE_SYNC_REQUEST = 'S',
    MARKET_DATA_REQUEST = 'V',
    MARKET_DATA_SNAPSHOT_FULL_UPDATE = 'W',
    MARKET_DATA_INCREMENTAL_REFRESH = 'X',
    MARKET_DATA_REJECT = 'Y',
    MARKET_DATA_CANCEL = 'Z',
    CN_LIQUIDITY_UPDATE = ']',
    BAR_SUMMARY = '_',
    ACCOUNT_LIST = 'a',
    SECURITY_DEFINITION_REQUEST = 'c',
    SECURITY_DEFINITION = 'd',
    ACCOUNT_LIST_REQUEST = 'r',
    SECURITY_LIST_REQUEST = 'x',
    SECURITY_LIST = 'y',
    POSITION_UPDATE = '{',
};

// Lowest and highest byte that can open a message the client handles; anything outside is ignored unread.
inline constexpr unsigned char kLowestInboundMsgType = 0x0E;
inline constexpr unsigned char kHighestInboundMsgType = 0x7B;

// True for the types the server sends and the client decodes: LOGON (the response), CHALLENGE,
// CHANGE_PASSWORD (the reply), LOGOFF, BUSINESS_REJECT, REQUEST_COMPLETION, CURRENCY_UPDATE, ACCOUNT_LIST,
// POSITION_REPORT, SECURITY_LIST, SECURITY_DEFINITION, the two market-data updates, BAR_DATA_UPDATE,
// BAR_SUMMARY, TICK_DATA_UPDATE, the two liquidity updates, POSITION_UPDATE, USER_ACCOUNT_RELATION_UPDATE,
// EXECUTION_REPORT and ORDER_CANCEL_REJECT. MARKET_DATA_REJECT and BAR_DATA_REJECT are not: they are ignored.
constexpr bool isInboundMsgType(char type) {
    switch (type) {
    case LOGON:
    case CHALLENGE:
    case CHANGE_PASSWORD:
    case LOGOFF:
    case BUSINESS_REJECT:
    case REQUEST_COMPLETION:
    case CURRENCY_UPDATE:
    case ACCOUNT_LIST:
    case POSITION_REPORT:
    case SECURITY_LIST:
    case SECURITY_DEFINITION:
    case MARKET_DATA_SNAPSHOT_FULL_UPDATE:
    case MARKET_DATA_INCREMENTAL_REFRESH:
    case BAR_DATA_UPDATE:
    case BAR_SUMMARY:
    case TICK_DATA_UPDATE:
    case LIQUIDITY_UPDATE:
    case CN_LIQUIDITY_UPDATE:
    case POSITION_UPDATE:
    case USER_ACCOUNT_RELATION_UPDATE:
    case EXECUTION_REPORT:
    case ORDER_CANCEL_REJECT:
        return true;
    default:
        return false;
    }
}

// True for the types the client sends: LOGON (the request), CHALLENGE_RESPONSE, CHANGE_PASSWORD (the
// request), the currency, account, position, message-sync, security-list and security-definition requests,
// market-data subscribe and cancel, bar-data request and cancel, tick-data request and the three order
// requests.
constexpr bool isOutboundMsgType(char type) {
    switch (type) {
    case LOGON:
    case CHALLENGE_RESPONSE:
    case CHANGE_PASSWORD:
    case CURRENCY_REQUEST:
    case ACCOUNT_LIST_REQUEST:
    case POSITION_REQUEST:
    case MESSAGE_SYNC_REQUEST:
    case SECURITY_LIST_REQUEST:
    case SECURITY_DEFINITION_REQUEST:
    case MARKET_DATA_REQUEST:
    case MARKET_DATA_CANCEL:
    case BAR_DATA_REQUEST:
    case BAR_DATA_CANCEL:
    case TICK_DATA_REQUEST:
    case ORDER_SINGLE:
    case ORDER_CANCEL_REPLACE_REQUEST:
    case ORDER_CANCEL_REQUEST:
        return true;
    default:
        return false;
    }
}
