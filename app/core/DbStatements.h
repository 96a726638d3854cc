#pragma once
// The statements on the data database and the user database that several parts of the program run. Each
// function gives the statement's text with "?" placeholders and the values to bind to them; no value from
// a user, the server or a record is ever spliced into the text.
//
// The row mappings between the wire records and the tables instruments and messages are in RecordRows.h.

#include "app/core/DBOperator.h"

#include <QList>
#include <QString>
#include <QVariantList>

#include <cstdint>

// The most values bound to one statement: well below SQLite's own limit (999 in older builds), so a long
// id list never fails for its length. Longer lists are split over several statements.
constexpr int kMaxBoundValuesPerStatement = 500;

QString selectInstrumentsSql();
QString deleteInstrumentsSql();
QString deleteMessagesSql();
QString selectIniTemplateSql();
QString selectLanguagesSql();
QString selectFontSettingsSql();
QString selectLoginUsersSql();
QString countInstrumentsSql();

// Deletes the instruments whose ID is one of `ids`: one statement per kMaxBoundValuesPerStatement ids, run
// in order (an empty list gives no statement).
QList<SqlStatement> deleteInstrumentsByIdValues(const QVariantList& ids);
template <typename Ids> QList<SqlStatement> deleteInstrumentsByIdSql(const Ids& ids) {
    QVariantList values;
    for (const auto id : ids) {
        values.append(static_cast<qint32>(id));
    }
    return deleteInstrumentsByIdValues(values);
}

// Deletes the messages whose TradeDate differs from the given one.
SqlStatement deleteMessagesOfOtherDaysSql(int tradeDate);

// Selects the stored messages of the given accounts that are not ExecType 'D', oldest first (48 columns,
// MsgID ... Text, Fees, Margin). One bound value per account; a list longer than
// kMaxBoundValuesPerStatement travels as one bound JSON array instead, so the rows still come from one
// statement in one order.
SqlStatement selectAccountMessagesValues(const QVariantList& accountIds);
template <typename Ids> SqlStatement selectAccountMessagesSql(const Ids& accountIds) {
    QVariantList values;
    for (const auto id : accountIds) {
        values.append(static_cast<qint32>(id));
    }
    return selectAccountMessagesValues(values);
}
