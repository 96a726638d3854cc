/*
 * Keeps the set of enabled accounts in one process-wide state and mirrors it in an SQL table. init
 * stores the database path that purge, load and save open their connections with, so it has to run
 * before them. The queries at the end read only the set in memory, which load fills from the table
 * and save replaces after its commit.
 */
#include "orders/ops/AccountListStore.h"

#include "app/core/DBOperator.h"
#include "app/core/Logger.h"

#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

namespace {

struct StoreState {
    QString databaseFile;
    std::set<std::uint32_t> enabled;
};

StoreState& state() {
    static StoreState s;
    return s;
}

// The table's value as an account id; 0 for anything that is no id of 32 bits.
std::uint32_t accountIdOf(const QVariant& value) {
    bool ok = false;
    // A negative, zero, non-numeric or too large value gives 0, which load skips: 4294967295 is
    // accepted, 4294967296 is not.
    const qlonglong id = value.toLongLong(&ok);
    return ok && id > 0 && id <= 0xFFFFFFFFLL ? static_cast<std::uint32_t>(id) : 0;
}

void logFailure(const char* what, const QString& sql) {
    writeLog(LM_ERROR, "Account List - Failed to execute the account %s sql <%s>", what, qPrintable(sql));
}

} // namespace

bool AccountListStore::init(const QString& databaseFile, const std::set<std::uint32_t>& userAccounts) {
    state().databaseFile = databaseFile;
    // The result of purge is not passed on: load runs either way and alone decides what init
    // returns.
    purge(userAccounts);
    return load();
}

bool AccountListStore::purge(const std::set<std::uint32_t>& userAccounts) {
    DBOperator db(state().databaseFile, removeAccountListConnectionName());
    if (!db.createConnection()) {
        return false;
    }
    QString sql = QStringLiteral("delete from account_list");
    QVariantList values;
    // One placeholder per account: for {7, 12} the clause ends in "not in (?,?)". With no accounts
    // the clause is left out, so the delete takes the whole table.
    if (!userAccounts.empty()) {
        QStringList marks;
        for (const std::uint32_t id : userAccounts) {
            marks << QStringLiteral("?");
            values << QVariant::fromValue(static_cast<qlonglong>(id));
        }
        sql += QStringLiteral(" where Enabled = 0 or AccountID not in (") + marks.join(QLatin1Char(',')) +
               QLatin1Char(')');
    }
    if (!db.executeNonQuery(sql, values)) {
        logFailure("deletion", sql);
        return false;
    }
    return true;
}

bool AccountListStore::load() {
    std::set<std::uint32_t>& enabled = state().enabled;
    // Cleared before the database is opened, so that an early return leaves no accounts of an
    // earlier load enabled.
    enabled.clear();
    DBOperator db(state().databaseFile, loadAccountListConnectionName());
    if (!db.createConnection()) {
        return false;
    }
    const QString sql = QStringLiteral("select AccountID from account_list where Enabled = 1");
    QSqlQuery query;
    if (!db.executeQuery(query, sql)) {
        logFailure("load", sql);
        return false;
    }
    while (query.next()) {
        if (const std::uint32_t id = accountIdOf(query.value(0))) {
            enabled.insert(id);
        }
    }
    return true;
}

bool AccountListStore::save(const std::set<std::uint32_t>& ids) {
    std::set<std::uint32_t> chosen = ids;
    chosen.erase(0);
    DBOperator db(state().databaseFile, updateAccountListConnectionName());
    if (!db.createConnection() || !db.transaction()) {
        writeLog(LM_ERROR, "Account List - Failed to start saving the enabled accounts <%s>",
                 joinIds(chosen).c_str());
        return false;
    }
    // Every row is disabled first, then the chosen ones are enabled. With 5 enabled, saving {7}
    // leaves 5 in the table with Enabled 0 until the next purge deletes it.
    const QString clear = QStringLiteral("update account_list set Enabled = 0");
    if (!db.executeNonQuery(clear)) {
        logFailure("updation", clear);
        db.rollback();
        return false;
    }
    // Relies on AccountID being unique: an existing row is replaced, and an account without a row
    // gets one.
    const QString replace =
        QStringLiteral("insert or replace into account_list(AccountID, Enabled) values(?, 1)");
    for (const std::uint32_t id : chosen) {
        if (!db.executeNonQuery(replace, {QVariant::fromValue(static_cast<qlonglong>(id))})) {
            logFailure("replace", replace);
            db.rollback();
            return false;
        }
    }
    if (!db.commit()) {
        writeLog(LM_ERROR, "Account List - Failed to commit the enabled accounts <%s> - %s",
                 joinIds(chosen).c_str(), qPrintable(db.lastError()));
        db.rollback();
        return false;
    }
    state().enabled = chosen;
    return true;
}

bool AccountListStore::setEnabledAccount(std::uint32_t accountID) {
    // Without this test save would drop the 0 and disable every account.
    if (accountID == 0) {
        return false;
    }
    return save({accountID});
}

bool AccountListStore::hasEnabledAccount() {
    return !state().enabled.empty();
}

bool AccountListStore::isAccountEnabled(std::uint32_t accountID) {
    return state().enabled.count(accountID) != 0;
}

std::uint32_t AccountListStore::firstEnabledAccount() {
    return state().enabled.empty() ? 0 : *state().enabled.begin();
}

std::set<std::uint32_t> AccountListStore::enabledAccounts() {
    // Returns a copy, which a later save or load does not change.
    return state().enabled;
}

std::string AccountListStore::joinIds(const std::set<std::uint32_t>& ids) {
    std::string text;
    for (const std::uint32_t id : ids) {
        if (!text.empty()) {
            text += ',';
        }
        text += std::to_string(id);
    }
    return text;
}

void AccountListStore::reset() {
    state() = StoreState{};
}
