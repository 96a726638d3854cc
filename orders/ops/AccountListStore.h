#pragma once
// The trading accounts the user has enabled, in memory and in table "account_list" of the user's database
// (columns AccountID, unique, and Enabled, 1 or 0). After logon the main window prunes the table to the
// accounts the server reported, loads the enabled ones, and enables the default account when none is:
//
//   AccountListStore::init(AppDataHelper::userConfigDbPath(user), accountIds);
//   if (!AccountListStore::hasEnabledAccount())
//       AccountListStore::setEnabledAccount(client.getDefaultAccountID());
//
// Memory and table stay in step: a save is one transaction that is rolled back as a whole on any failure,
// and the set in memory changes only when it was committed. Account 0 (no account) is never enabled.
// Every statement takes its ids as bound values. Main thread only.

#include <QString>

#include <cstdint>
#include <set>
#include <string>

class AccountListStore {
public:
    AccountListStore() = delete;

    // Remembers the user's database for the later saves, purges it to userAccounts and loads it.
    static bool init(const QString& databaseFile, const std::set<std::uint32_t>& userAccounts);
    // Deletes the disabled rows and the rows of accounts not in userAccounts (every row for none).
    static bool purge(const std::set<std::uint32_t>& userAccounts);
    // The set becomes the enabled rows of the table (empty when the table can't be read).
    static bool load();
    // Makes exactly ids the enabled accounts, in the table and then in memory; false, with both as they
    // were, when the database can't be opened or a statement fails.
    static bool save(const std::set<std::uint32_t>& ids);
    // save of {accountID}; false for account 0.
    static bool setEnabledAccount(std::uint32_t accountID);

    static bool hasEnabledAccount();
    static bool isAccountEnabled(std::uint32_t accountID);
    // The smallest enabled id, 0 when none is.
    static std::uint32_t firstEnabledAccount();
    static std::set<std::uint32_t> enabledAccounts();
    // The ids ascending, as decimal numbers separated by ",".
    static std::string joinIds(const std::set<std::uint32_t>& ids);

    // Forgets the database and the set (a fresh process); tests.
    static void reset();
};
