#include "app/core/DataPersistor.h"

#include "app/core/AppDataHelper.h"
#include "app/core/Logger.h"
#include "app/core/RecordRows.h"

#include <QDateTime>
#include <QFileInfo>
#include <QSqlQuery>

#include <algorithm>
#include <cstring>
#include <exception>

namespace {

// What the log lines call the queue size and the worker count.
constexpr int kBufferSizeMiB = 100;

// How long a statement waits for another connection's lock (the driver's default).
constexpr int kBusyTimeoutMs = 5000;

bool isOrderMessageKind(char kind) {
    return kind == '8' || kind == '9' || kind == 'D' || kind == 'F' || kind == 'G';
}

QString currentDateTimeIso() {
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
}

} // namespace

DataPersistor::DataPersistor(const std::string& userName, const ACE_Time_Value& flushInterval)
    : Base(ACE_Thread_Manager::instance()), m_userName(userName), m_flushInterval(flushInterval),
      m_timer(ACE_Thread_Manager::instance()),
      m_database(AppDataHelper::userConfigDbPath(QString::fromStdString(userName)),
                 configDbConnectionName()) {
    msg_queue()->high_water_mark(kQueueHighWaterMark);

    // The worker opens the connection itself: a connection is only ever used on the thread that opened it.
    std::future<bool> opened = m_openResult.get_future();
    if (activate(THR_NEW_LWP | THR_JOINABLE, kWorkerThreads) == 0) {
        m_workerStarted = true;
    } else {
        writeLog(LM_ERROR, "Data Persister - failed to start the worker thread for %s", m_userName.c_str());
    }
    const bool open = m_workerStarted && opened.get();
    writeLog(LM_INFO, "Data Persister - %s to open shared data db connection for %s, %s",
             open ? "Succeeded" : "Failed", m_database.databaseFile().toUtf8().constData(),
             m_database.connectionName().toUtf8().constData());

    if (m_timer.activate() == 0) {
        const ACE_Time_Value first = m_timer.timer_queue()->gettimeofday() + m_flushInterval;
        m_timerId = m_timer.schedule(this, nullptr, first, m_flushInterval);
    }
    if (m_timerId == -1) {
        writeLog(LM_ERROR, "Data Persister - failed to start the flush timer for %s", m_userName.c_str());
    }
    writeLog(LM_INFO, "Data Persister - started - buffer size: %d, thread count: %d", kBufferSizeMiB,
             kWorkerThreads);
}

DataPersistor::~DataPersistor() {
    if (m_timerId != -1) {
        m_timer.cancel(m_timerId);
    }
    m_timer.deactivate();
    m_timer.wait();

    // The stop request queues behind every record already queued, so the worker writes them all (its last
    // flush) before it ends.
    if (m_workerStarted) {
        auto* stop = new ACE_Message_Block(0, ACE_Message_Block::MB_HANGUP);
        if (Base::putq(stop) == -1) {
            stop->release();
        }
        wait();
    }
    // Releases anything a producer still queued after the worker ended, and refuses further blocks.
    msg_queue()->close();
    writeLog(LM_INFO, "Data Persister - stopped - buffer size: %d, thread count: %d", kBufferSizeMiB,
             kWorkerThreads);
}

ACE_Message_Block* DataPersistor::makeOrderBlock(const Order& order, int tradeDate) {
    auto* block = new ACE_Message_Block(kOrderBlockLength);
    const std::int32_t date = tradeDate;
    block->copy(reinterpret_cast<const char*>(&order), sizeof(Order));
    block->copy(reinterpret_cast<const char*>(&date), sizeof(date));
    return block;
}

ACE_Message_Block* DataPersistor::makeSecurityBlock(const SecurityDefinition& definition) {
    auto* block = new ACE_Message_Block(kSecurityBlockLength);
    block->copy(reinterpret_cast<const char*>(&definition), sizeof(SecurityDefinition));
    return block;
}

int DataPersistor::putq(ACE_Message_Block* block, ACE_Time_Value* timeout) {
    const int result = Base::putq(block, timeout);
    if (result == -1) {
        block->release();
    }
    return result;
}

bool DataPersistor::queueOrderMessage(const Order& order, int tradeDate) {
    return putq(makeOrderBlock(order, tradeDate)) != -1;
}

bool DataPersistor::queueSecurityDefinition(const SecurityDefinition& definition) {
    return putq(makeSecurityBlock(definition)) != -1;
}

void DataPersistor::setEnabled(bool enabled) {
    std::lock_guard<std::mutex> lock(m_taskMutex);
    m_enabled = enabled;
}

int DataPersistor::handle_timeout(const ACE_Time_Value&, const void*) {
    auto* request = new ACE_Message_Block(1);
    *request->wr_ptr() = 0;
    request->wr_ptr(1);
    putq(request);
    return 0;
}

int DataPersistor::svc() {
    bool opened = false;
    try {
        opened = openDatabase();
    } catch (...) {
        opened = false;
    }
    m_openResult.set_value(opened);

    for (;;) {
        ACE_Message_Block* block = nullptr;
        if (getq(block) == -1) {
            break;
        }
        if (block->msg_type() == ACE_Message_Block::MB_HANGUP) {
            block->release();
            std::lock_guard<std::mutex> lock(m_taskMutex);
            if (m_enabled) {
                try {
                    flush();
                } catch (const std::exception& e) {
                    writeLog(LM_ERROR, "Data Persister - C++ exception - %s", e.what());
                } catch (...) {
                    writeLog(LM_ERROR, "Data Persister - unknown exception");
                }
            }
            break;
        }
        process(block);
        block->release();
    }
    closeDatabase();
    return 0;
}

void DataPersistor::process(ACE_Message_Block* block) {
    const std::size_t length = block->length();
    if (length == 0) {
        return;
    }
    const char* bytes = block->rd_ptr();
    const char kind = bytes[0];
    const bool isOrder = isOrderMessageKind(kind) && length == kOrderBlockLength;
    const bool isSecurity = kind == 'd' && length == kSecurityBlockLength;
    {
        std::lock_guard<std::mutex> lock(m_taskMutex);
        if (m_enabled) {
            try {
                if (kind == 0) {
                    flush();
                } else if (isOrder) {
                    QueuedOrder queued;
                    std::memcpy(static_cast<void*>(&queued.order), bytes, sizeof(Order));
                    std::memcpy(&queued.tradeDate, bytes + sizeof(Order), sizeof(queued.tradeDate));
                    persistOrderMessage(&queued);
                } else if (isSecurity) {
                    SecurityDefinition definition;
                    std::memcpy(static_cast<void*>(&definition), bytes, sizeof(SecurityDefinition));
                    persistSecurityDefinition(&definition);
                }
            } catch (const std::exception& e) {
                writeLog(LM_ERROR, "Data Persister - C++ exception - %s", e.what());
            } catch (...) {
                writeLog(LM_ERROR, "Data Persister - unknown exception");
            }
        }
    }
    if (isOrder || isSecurity) {
        m_handledRecords.fetch_add(1);
    }
}

void DataPersistor::flush() {
    persistSecurityDefinition(nullptr);
    persistOrderMessage(nullptr);
}

bool DataPersistor::beginBatch(const char* kind, std::size_t size, int& failures) {
    // Immediate: the write lock is taken now, so a batch either starts whole or waits for the busy time-out
    // here, instead of failing halfway.
    if (m_database.executeNonQuery(QStringLiteral("begin immediate"))) {
        return true;
    }
    ++failures;
    writeLog(LM_ERROR, "Data Persister - %s - failed to start a transaction for %d records: %s", kind,
             static_cast<int>(size), m_database.lastError().toUtf8().constData());
    return false;
}

bool DataPersistor::commitBatch(const char* kind, std::size_t size, int& failures) {
    if (m_database.executeNonQuery(QStringLiteral("commit"))) {
        failures = 0;
        return true;
    }
    ++failures;
    const QString reason = m_database.lastError();
    m_database.rollback();
    writeLog(LM_ERROR, "Data Persister - %s - failed to commit %d records, rolled back: %s", kind,
             static_cast<int>(size), reason.toUtf8().constData());
    return false;
}

std::size_t DataPersistor::persistSecurityDefinition(const SecurityDefinition* definition) {
    if (definition != nullptr) {
        m_securities.push_back(*definition);
        if (m_securities.size() < kSecurityBatchSize) {
            return m_securities.size();
        }
    }
    if (m_securities.empty()) {
        return 0;
    }
    const std::size_t size = m_securities.size();
    writeLog(LM_INFO, "Data Persister - security definition - insert %d securities in data persistor",
             static_cast<int>(size));
    if (!m_database.isOpen()) {
        return 0;
    }
    bool written = false;
    if (beginBatch("security definition", size, m_securityFailures)) {
        for (const SecurityDefinition& record : m_securities) {
            const SqlStatement insert = insertInstrumentSql(record);
            if (!m_database.executeNonQuery(insert)) {
                writeLog(LM_ERROR,
                         "Data Persister - security definition - failed to execute instrument sql %s",
                         insert.sql.toUtf8().constData());
            }
        }
        written = commitBatch("security definition", size, m_securityFailures);
    }
    if (!written && m_securityFailures < kWriteAttempts) {
        return m_securities.size(); // kept for the next write
    }
    if (!written) {
        writeLog(LM_ERROR, "Data Persister - security definition - gave up %d records after %d failed writes",
                 static_cast<int>(size), m_securityFailures);
        m_securityFailures = 0;
    }
    m_securities.clear();
    return 0;
}

std::size_t DataPersistor::persistOrderMessage(const QueuedOrder* order) {
    if (order != nullptr) {
        m_orders.push_back(*order);
        if (m_orders.size() < kOrderBatchSize) {
            return m_orders.size();
        }
    }
    if (m_orders.empty()) {
        return 0;
    }
    const std::size_t size = m_orders.size();
    if (!m_database.isOpen()) {
        return 0;
    }
    static const QString raiseSequence =
        QStringLiteral("update user_order_sequence set UserOrderIDSequence = ?, DateLastUpdated = ? where "
                       "UserOrderIDSequence < ?");
    bool written = false;
    if (beginBatch("order message", size, m_orderFailures)) {
        // Raising the sequence to each record's ClOrdID + 1 in turn ends where raising it once to the
        // batch's highest ClOrdID + 1 does; one statement per batch instead of one per record.
        qint64 next = 0;
        for (const QueuedOrder& record : m_orders) {
            const SqlStatement insert = insertOrderMessageSql(record.order, record.tradeDate);
            if (!m_database.executeNonQuery(insert)) {
                writeLog(LM_ERROR, "Data Persister - order message - failed to execute order message sql %s",
                         insert.sql.toUtf8().constData());
            }
            next = std::max(next, static_cast<qint64>(record.order.ClOrdID) + 1);
        }
        if (!m_database.executeNonQuery(raiseSequence, {next, currentDateTimeIso(), next})) {
            writeLog(LM_ERROR, "Data Persister - order message - failed to execute one update sql - %s",
                     raiseSequence.toUtf8().constData());
        }
        written = commitBatch("order message", size, m_orderFailures);
    }
    if (!written && m_orderFailures < kWriteAttempts) {
        return m_orders.size(); // kept for the next write
    }
    if (!written) {
        writeLog(LM_ERROR, "Data Persister - order message - gave up %d records after %d failed writes",
                 static_cast<int>(size), m_orderFailures);
        m_orderFailures = 0;
    }
    m_orders.clear();
    return 0;
}

bool DataPersistor::openDatabase() {
    if (m_database.isOpen()) {
        return true;
    }
    const QString path = m_database.databaseFile();
    if (path.isEmpty() || !QFileInfo(path).isFile()) {
        // Opening would create an empty file without tables: every later write would fail on it.
        writeLog(LM_ERROR, "Data Persister - the user database of %s is missing: %s", m_userName.c_str(),
                 path.toUtf8().constData());
        return false;
    }
    if (!m_database.createConnection()) {
        return false;
    }
    // SQLite opens any file lazily; a damaged one shows itself at its first read.
    QSqlQuery probe;
    if (!m_database.executeQuery(probe, QStringLiteral("select count(*) from sqlite_master")) ||
        !probe.next()) {
        writeLog(LM_ERROR, "Data Persister - the user database %s cannot be read: %s",
                 path.toUtf8().constData(), m_database.lastError().toUtf8().constData());
        probe = QSqlQuery();
        m_database.closeConnection();
        return false;
    }
    probe = QSqlQuery();
    useWriteAheadLog();
    m_databaseOpen.store(true);
    return true;
}

void DataPersistor::useWriteAheadLog() {
    // With a write-ahead log a commit appends to the log instead of syncing a rollback journal and the
    // database file (three syncs per batch), and readers on other connections (the windows' loads on the
    // main thread) neither wait for the writer nor make it wait. A crash can cost the last batches but
    // never consistency; the server sends those messages again at the next synchronisation. The switch
    // needs the database to itself, so it is tried once without waiting: a database another connection is
    // reading keeps its rollback journal, which works the same, only slower.
    QSqlQuery mode;
    m_database.executeNonQuery(QStringLiteral("pragma busy_timeout = 0"));
    const bool wal = m_database.executeQuery(mode, QStringLiteral("pragma journal_mode = wal")) &&
                     mode.next() &&
                     mode.value(0).toString().compare(QLatin1String("wal"), Qt::CaseInsensitive) == 0;
    mode = QSqlQuery();
    m_database.executeNonQuery(QStringLiteral("pragma busy_timeout = %1").arg(kBusyTimeoutMs));
    if (wal) {
        m_database.executeNonQuery(QStringLiteral("pragma synchronous = normal"));
    } else {
        writeLog(LM_INFO, "Data Persister - the user database %s keeps its rollback journal",
                 m_database.databaseFile().toUtf8().constData());
    }
}

void DataPersistor::closeDatabase() {
    if (!m_database.isOpen()) {
        return;
    }
    m_database.closeConnection();
    m_databaseOpen.store(false);
    writeLog(LM_INFO, "Data Persister - Close shared data db connection for %s, %s",
             m_database.databaseFile().toUtf8().constData(),
             m_database.connectionName().toUtf8().constData());
}
