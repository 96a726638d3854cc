#pragma once
// The rows of the tables instruments and messages as the wire records fill them: one SecurityDefinition is
// one instruments row, one Order one messages row. Every value is bound to a placeholder.
//
// Stored forms: integer fields as signed 32-bit numbers; floating-point values rounded to six decimal
// places; a character field as a one-character text, a blank when its byte is zero; text fields up to their
// first zero byte and never beyond their capacity; the order's Text in Base64.

#include "app/core/DBOperator.h"
#include "client/wire/InstrumentRecords.h"
#include "client/wire/Order.h"

#include <QString>

// value rounded half away from zero to six decimal places; values too large to carry six decimals, and
// values that are not finite, are returned unchanged.
double roundedToSixDecimals(double value);

// "LegNumber[SecurityID/PriceFactor/LegRatio;...]" for baskets ('B') and spreads ('R'), for example
// "2[1001/1/1;1002/1/-1]"; the PriceFactor as a standard stream prints a double by default. Empty for
// every other SecurityType. At most the 32 legs the record holds are listed.
QString legInformationText(const SecurityDefinition& definition);

// Inserts the instruments row of a definition, replacing a stored row of the same ID: the newest
// definition the server sent for an instrument is the one kept.
SqlStatement insertInstrumentSql(const SecurityDefinition& definition);

// Inserts the messages row of an order message stored during the logon of the given trade date.
SqlStatement insertOrderMessageSql(const Order& order, int tradeDate);
