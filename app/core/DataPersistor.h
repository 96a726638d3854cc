#pragma once
// The background writer of the user database. The trade client copies every order message and security
// definition into a message block and queues it; one worker thread collects them in two batches and writes
// a batch in one transaction when it holds 200 order messages or 500 definitions, or when the flush timer
// (every 2 seconds, on a thread of its own) asks for it. Producers never touch the database.
//
// The worker opens the writer's own connection and is the only thread that uses it; it puts the database
// into write-ahead-log mode so that a batch costs no sync of its own. A batch whose transaction cannot be
// started or committed is rolled back and kept for the next write (kWriteAttempts in all). When the writer
// stops, every record queued before the stop is still written (a last flush); records queued while the
// writer is disabled are dropped.

#include "client/wire/InstrumentRecords.h"
#include "client/wire/Order.h"

#include "app/core/DBOperator.h"

#include <ace/Message_Block.h>
#include <ace/Task_T.h>
#include <ace/Thread_Mutex.h>
#include <ace/Time_Value.h>
#include <ace/Timer_Queue_Adapters.h>
#include <ace/Timer_Wheel.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <future>
#include <mutex>
#include <string>
#include <vector>

class DataPersistor : public ACE_Task<ACE_MT_SYNCH, ACE_System_Time_Policy> {
public:
    static constexpr std::size_t kQueueHighWaterMark = 104857600; // 100 MiB
    static constexpr int kWorkerThreads = 1;
    static constexpr std::size_t kSecurityBatchSize = 500;
    static constexpr std::size_t kOrderBatchSize = 200;
    // A batch whose transaction cannot be started or committed is tried again with the next write, this
    // many times in all; then it is given up (and logged).
    static constexpr int kWriteAttempts = 3;

    // An order message as it is queued: the record followed by the trade date (32 bits) of the logon it
    // belongs to, taken when the record is queued, so the worker never asks the trade client for it.
    static constexpr std::size_t kOrderBlockLength = sizeof(Order) + sizeof(std::int32_t);
    static constexpr std::size_t kSecurityBlockLength = sizeof(SecurityDefinition);

    struct QueuedOrder {
        Order order;
        std::int32_t tradeDate;
    };

    // Opens the user's database (an existing file only: a missing one is never created), starts the worker
    // and the timer. flushInterval is the timer's period; tests shorten or lengthen it.
    explicit DataPersistor(const std::string& userName,
                           const ACE_Time_Value& flushInterval = ACE_Time_Value(2));
    // Stops the timer, writes what was queued before, closes the database and joins both threads.
    ~DataPersistor() override;

    DataPersistor(const DataPersistor&) = delete;
    DataPersistor& operator=(const DataPersistor&) = delete;
    DataPersistor(DataPersistor&&) = delete;
    DataPersistor& operator=(DataPersistor&&) = delete;

    // A new block holding a copy of the record (and, for an order, the trade date), ready for putq.
    static ACE_Message_Block* makeOrderBlock(const Order& order, int tradeDate);
    static ACE_Message_Block* makeSecurityBlock(const SecurityDefinition& definition);

    // Queues a block, waiting while the queue is above its high-water mark when no time-out is given. The
    // writer takes the block over; -1 (and the block released) once the writer is stopping.
    int putq(ACE_Message_Block* block, ACE_Time_Value* timeout = nullptr);
    // Copies a record into a block and queues it; false when the writer no longer takes records.
    bool queueOrderMessage(const Order& order, int tradeDate);
    bool queueSecurityDefinition(const SecurityDefinition& definition);

    // Disabled, the worker drops every block unprocessed, flush requests included. Returns only after the
    // block in hand is done, so no record reaches the database after it.
    void setEnabled(bool enabled);

    // Whether the worker has its connection to the user database.
    bool isDatabaseOpen() const { return m_databaseOpen.load(); }
    // Records (order messages and definitions) the worker has taken off the queue so far.
    std::uint64_t handledRecords() const { return m_handledRecords.load(); }

    int handle_timeout(const ACE_Time_Value& currentTime, const void* act = nullptr) override;
    int svc() override;

private:
    using Base = ACE_Task<ACE_MT_SYNCH, ACE_System_Time_Policy>;
    using Base::flush;
    using TimerAdapter = ACE_Thread_Timer_Queue_Adapter<ACE_Timer_Wheel>;

    void process(ACE_Message_Block* block);
    void flush();
    std::size_t persistSecurityDefinition(const SecurityDefinition* definition);
    std::size_t persistOrderMessage(const QueuedOrder* order);
    bool beginBatch(const char* kind, std::size_t size, int& failures);
    bool commitBatch(const char* kind, std::size_t size, int& failures);
    bool openDatabase();
    void useWriteAheadLog();
    void closeDatabase();

    std::mutex m_taskMutex;
    bool m_enabled = true;
    std::string m_userName;
    ACE_Time_Value m_flushInterval;
    TimerAdapter m_timer;
    long m_timerId = -1;
    bool m_workerStarted = false;

    DBOperator m_database; // used by the worker thread only
    std::vector<SecurityDefinition> m_securities;
    std::vector<QueuedOrder> m_orders;
    int m_securityFailures = 0;
    int m_orderFailures = 0;

    std::atomic<bool> m_databaseOpen{false};
    std::atomic<std::uint64_t> m_handledRecords{0};

    // The worker's open result, handed to the constructor.
    std::promise<bool> m_openResult;
};
