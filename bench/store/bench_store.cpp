// The batch writer against the floor. Both store the same execution reports into a fresh user database
// made from the shipped template, in a temporary folder on the same file system:
// - BM_DataPersistor: the trade client's path: each record copied into a block and queued, written by the
//   worker in transactions of 200 with the order id sequence update; the writer's stop writes the rest.
// - BM_PreparedInsertLoop: one prepared insert, the rows' values bound one after the other, one
//   transaction, nothing else.

#include "app/core/AppDataHelper.h"
#include "app/core/DataPersistor.h"
#include "app/core/RecordRows.h"
#include "client/wire/WireCodec.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <ace/Log_Msg.h>

#include <memory>
#include <vector>

namespace {

const char* const kUser = "bench";
constexpr int kTradeDate = 20230102;

std::vector<Order> executionReports(int count) {
    std::vector<Order> reports(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        Order& o = reports[static_cast<std::size_t>(i)];
        zeroRecord(o);
        o.MsgType = '8';
        o.ExecType = i % 3 == 0 ? 'F' : '0';
        o.OrdStatus = i % 3 == 0 ? '2' : '0';
        o.Side = i % 2 == 0 ? '1' : '2';
        o.OrdType = '2';
        o.TimeInForce = '0';
        o.MsgID = static_cast<std::uint32_t>(i + 1);
        o.UserID = 3;
        o.OrderID = static_cast<std::uint32_t>(100000 + i);
        o.ClOrdID = static_cast<std::uint32_t>(i + 1);
        o.AccountID = 7;
        o.InstrumentID = 1001;
        o.Price = 4012.2 + i % 10;
        o.LastPx = o.Price;
        o.AvgPx = o.Price;
        o.OrderQty = 5;
        o.LastShares = 1;
        o.CumQty = 1;
        o.LeavesQty = 4;
        o.TransactTime = 1672650000u + static_cast<std::uint64_t>(i);
        o.Fees = 1.25;
        setFieldText(o.ExecID, "EX-0001234567");
        setFieldText(o.ExchOrderID, "SHFE-88812345");
        setFieldText(o.Account, "ACC-7");
        o.ReserveBits = 1;
        setFieldText(o.Reserve1, "scalp");
        setFieldText(o.Text, "partially filled");
    }
    return reports;
}

// A data folder of its own with the user's database made fresh from the template.
class Store {
public:
    Store() {
        qputenv("XDG_DATA_HOME", QFile::encodeName(m_home.path()));
        AppDataHelper::setAppDir(QStringLiteral(QUORVEX_BIN_DIR));
        AppDataHelper::initDataDir();
        AppDataHelper::initUserDir(kUser);
    }
    void reset() {
        QFile::remove(path());
        QFile::copy(AppDataHelper::configDbPath(), path());
        QFile::setPermissions(path(), QFile::ReadOwner | QFile::WriteOwner);
    }
    QString path() const { return AppDataHelper::userConfigDbPath(kUser); }

private:
    QTemporaryDir m_home{QDir::currentPath() + QStringLiteral("/bench-store-XXXXXX")};
};

void BM_DataPersistor(benchmark::State& state) {
    const std::vector<Order> reports = executionReports(static_cast<int>(state.range(0)));
    Store store;
    for (auto _ : state) {
        state.PauseTiming();
        store.reset();
        state.ResumeTiming();
        DataPersistor writer(kUser, ACE_Time_Value(3600));
        for (const Order& report : reports) {
            writer.queueOrderMessage(report, kTradeDate);
        }
        // Leaving the scope stops the writer, which writes what is left; the rows are then on disk.
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_PreparedInsertLoop(benchmark::State& state) {
    const std::vector<Order> reports = executionReports(static_cast<int>(state.range(0)));
    std::vector<SqlStatement> rows;
    rows.reserve(reports.size());
    for (const Order& report : reports) {
        rows.push_back(insertOrderMessageSql(report, kTradeDate));
    }
    Store store;
    for (auto _ : state) {
        state.PauseTiming();
        store.reset();
        state.ResumeTiming();
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("floor"));
            db.setDatabaseName(store.path());
            db.open();
            QSqlQuery insert(db);
            insert.prepare(rows.front().sql);
            db.transaction();
            for (const SqlStatement& row : rows) {
                for (int i = 0; i < row.values.size(); ++i) {
                    insert.bindValue(i, row.values.at(i));
                }
                insert.exec();
            }
            db.commit();
            insert = QSqlQuery();
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("floor"));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK(BM_DataPersistor)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PreparedInsertLoop)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // The writer's information lines would drown the table.
    ACE_Log_Msg::instance()->priority_mask(LM_ERROR | LM_CRITICAL, ACE_Log_Msg::PROCESS);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
