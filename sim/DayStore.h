#pragma once
// The simulator's state file: an SQLite database that keeps each trading day as it changes, so that a
// restarted simulator carries on with the day as a real server does. A day is kept under a key of its
// trade date and the configuration it was traded with (dayKey); the file also keeps the ids it has handed
// out on any day, which never go back. Orders are written in one transaction per request, before their
// reports are sent; the markets are written every second. The database runs in write-ahead mode, so a
// killed simulator loses nothing it had written. One simulator at a time uses a file: it holds a lock
// file beside it while it runs. Used on one thread, the thread that opened it.

#include "app/core/DBOperator.h"
#include "sim/TradingDay.h"

#include <QLockFile>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

namespace quorvex::sim {

class DayStore {
    Q_DISABLE_COPY_MOVE(DayStore)

public:
    // Opens the file (creating it and its folder when missing) and takes its lock. Nothing, with the reason
    // in *error, when another simulator holds the lock, or the file is not a state file of this format.
    static std::unique_ptr<DayStore> open(const QString& file, QString* error);
    ~DayStore();

    const QString& file() const { return m_file; }

    // The key of a day: its trade date and a digest of what in the configuration shapes the day (users,
    // accounts, instruments, the seed and the history), so that a day traded with another configuration is
    // kept apart and never mixed in.
    static QString dayKey(uint32_t tradeDate, const SimConfig& config);

    // The day saved under the key, or nothing when there is none; false with *error when it cannot be read.
    bool load(const QString& key, std::optional<TradingDay>* day, QString* error);
    // Starts a day under the key with its trade date, anchor and start-of-day accounts and positions.
    bool beginDay(const QString& key, const TradingDay& day, QString* error);
    // Forgets everything saved under the key (an empty day starts); the ids handed out stay taken.
    bool dropDay(const QString& key, QString* error);

    // The next OrderID and ExecID the file has not handed out on any day (1 and 1 for a new file).
    uint32_t nextOrderId();
    uint32_t nextExecId();

    // One transaction: the orders, the journal's new messages and the next ids. False (logged) on failure.
    bool saveOrders(const QString& key, const OrderChanges& changes);
    // One transaction: the markets' last state and their changed minutes.
    bool saveMarkets(const QString& key, const std::vector<SavedMarket>& markets);

private:
    DayStore(const QString& file, std::unique_ptr<QLockFile> lock);
    bool prepare(QString* error);
    uint32_t counter(const char* name);
    bool run(const QString& sql, const QVariantList& values = {});

    QString m_file;
    std::unique_ptr<QLockFile> m_lock;
    DBOperator m_db;
};

} // namespace quorvex::sim
