// Two measurements of the order code.
//
// CSV export: the day's orders of a trade client, 10 instruments with `orders` orders each of three
// execution reports (new, partial fill, fill), fed into the client's real dispatch; the export of every
// message (the largest kind) into a file of a temporary folder, per message written.
//
// Price rounding: roundOrderPrice of float-widened quotes on a 0.2 tick, per price.

#include "client/tradeclient/TradeClient.h"
#include "orders/ops/OrderCsvExporter.h"
#include "orders/ops/OrderOperations.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <ace/Log_Msg.h>

#include <string>
#include <vector>

namespace {

constexpr std::uint32_t kAccount = 7;
constexpr int kInstruments = 10;

// A letter and a number, appended piecewise (GCC 12 misreports "C" + std::to_string(n) under -Wrestrict).
std::string prefixed(char letter, std::uint32_t number) {
    std::string text(1, letter);
    text += std::to_string(number);
    return text;
}

// A client whose caches and books are filled through its own dispatch, without a connection.
class FilledClient : public TradeClient {
public:
    explicit FilledClient(int ordersPerInstrument) {
        auto list = std::make_unique<AccountList>();
        zeroRecord(*list);
        list->MsgType = ACCOUNT_LIST;
        list->ItemNumber = 1;
        list->Accounts[0].AccountID = kAccount;
        setFieldText(list->Accounts[0].AccountCode, "ACC-7");
        onAccountList(*list);
        std::uint32_t orderID = 1;
        for (int i = 0; i < kInstruments; ++i) {
            const std::uint32_t instrument = 100 + static_cast<std::uint32_t>(i);
            SecurityDefinition d;
            zeroRecord(d);
            d.MsgType = SECURITY_DEFINITION;
            d.SecurityID = instrument;
            d.SecurityType = 'F';
            d.DecimalPlace = 1;
            d.TickSize = 0.2f;
            setFieldText(d.InstrumentCode, prefixed('C', instrument));
            setFieldText(d.SecurityExchange, "SIMX");
            addSecurityDefinition(d);
            for (int n = 0; n < ordersPerInstrument; ++n, ++orderID) {
                Order r;
                zeroRecord(r);
                r.MsgType = EXECUTION_REPORT;
                r.Side = n % 2 == 0 ? '1' : '2';
                r.OrdType = '2';
                r.TimeInForce = '0';
                r.AccountID = kAccount;
                r.InstrumentID = instrument;
                r.OrderID = orderID;
                r.ClOrdID = orderID;
                r.Price = 3456.2 + n % 50;
                r.OrderQty = 10;
                r.TransactTime = 1'800'000'000u + static_cast<unsigned>(n);
                feed(r, ExecType::New, OrdStatus::New, 0);
                r.LastPx = r.Price;
                r.AvgPx = r.Price;
                setFieldText(r.ExecID, prefixed('E', orderID));
                feed(r, ExecType::PartialFill, OrdStatus::PartiallyFilled, 4);
                feed(r, ExecType::Fill, OrdStatus::Filled, 10);
            }
        }
    }
    ~FilledClient() override { close(); }

private:
    void feed(Order& r, char execType, char ordStatus, std::int32_t cumQty) {
        r.MsgID = ++m_msgID;
        r.ExecType = execType;
        r.OrdStatus = ordStatus;
        r.LastShares = cumQty - r.CumQty;
        r.CumQty = cumQty;
        r.LeavesQty = r.OrderQty - cumQty;
        const std::string body = encodeMessage(r);
        onReceived(body.data(), static_cast<unsigned>(body.size()));
    }
    std::uint32_t m_msgID = 0;
};

void BM_CsvExportOrdersAndFills(benchmark::State& state) {
    const int orders = static_cast<int>(state.range(0));
    FilledClient client(orders);
    QTemporaryDir folder;
    const std::string path = (folder.path() + QStringLiteral("/orders.csv")).toStdString();
    for (auto _ : state) {
        OrderCsvExporter exporter(client, path, OrderCsvExporter::kOrdersAndFills);
        if (!exporter.exportToFile()) {
            state.SkipWithError("export failed");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * kInstruments * orders * 3);
}
BENCHMARK(BM_CsvExportOrdersAndFills)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_RoundOrderPrice(benchmark::State& state) {
    SecurityDefinition d;
    zeroRecord(d);
    d.DecimalPlace = 1;
    d.TickSize = 0.2f;
    std::vector<double> prices;
    for (int i = 0; i < 1024; ++i) {
        prices.push_back(static_cast<double>(3000.0f + 0.2f * static_cast<float>(i)));
    }
    double sum = 0;
    for (auto _ : state) {
        for (const double price : prices) {
            sum += roundOrderPrice(d, price);
        }
    }
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations() * static_cast<long long>(prices.size()));
}
BENCHMARK(BM_RoundOrderPrice);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // The dispatch logs every order message: the measurement is of the export, not of the log.
    ACE_Log_Msg::instance()->priority_mask(0, ACE_Log_Msg::PROCESS);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
