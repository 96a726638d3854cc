/*
 * Maps an index to one of an order's reserve fields and turns the info mask into open/close and
 * hedge codes, working on the arguments alone with no state kept.
 */
#include "client/wire/Order.h"

char* orderReserveField(Order& order, int index) {
    // Casting const away is allowed here because the order came in as non-const, so one switch
    // serves both overloads.
    return const_cast<char*>(orderReserveField(static_cast<const Order&>(order), index));
}

const char* orderReserveField(const Order& order, int index) {
    switch (index) {
    case 0:
        return order.Reserve1;
    case 1:
        return order.Reserve2;
    case 2:
        return order.Reserve3;
    case 3:
        return order.Reserve4;
    case 4:
        return order.Reserve5;
    case 5:
        return order.Reserve6;
    case 6:
        return order.Reserve7;
    case 7:
        return order.Reserve8;
    default:
        return nullptr;
    }
}

void getOpenCloseAndHedge(unsigned infoMask, char* openClose, char* hedge) {
    char oc = '0';
    // The first matching bit wins: 0x440 has both open and open today set and gives '1'.
    if (infoMask & kOrderInfoOpen) {
        oc = '1';
    } else if (infoMask & kOrderInfoOpenToday) {
        oc = '2';
    } else if (infoMask & kOrderInfoClose) {
        oc = '3';
    } else if (infoMask & kOrderInfoCloseToday) {
        oc = '4';
    } else if (infoMask & kOrderInfoCloseYesterday) {
        oc = '5';
    }
    // A null pointer skips that output, so a caller may ask for one code alone.
    if (openClose) {
        *openClose = oc;
    }
    if (hedge) {
        *hedge = (infoMask & kOrderInfoHedger) ? '2' : '1';
    }
}
