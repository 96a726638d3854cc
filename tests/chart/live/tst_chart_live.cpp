// A chart's series kept current by the real trade client against the simulated server: the first page,
// then live trades folded in from the trade client's live bar, checked against the server's own bars.
#include "app/core/AppDataHelper.h"
#include "app/core/LogonDigest.h"
#include "chart/model/ChartDataMerger.h"
#include "chart/model/ChartSeries.h"
#include "chart/model/TradeClientDataSource.h"
#include "client/events/Events.h"
#include "client/tradeclient/TradeClient.h"
#include "sim/Simulator.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QtTest>

#include <functional>

using quorvex::sim::SimConfig;
using quorvex::sim::Simulator;

namespace {

// The simulated server's user record, the client's logon and the user directory all take the name
// from here, so the three agree.
const std::string kUser = "carol";
const std::string kPassword = "Car0l#Pass";
constexpr std::uint32_t kInstrument = 101;

// The test declares its client after the simulator, so this closes the connection while the server
// object still exists.
class LiveClient : public TradeClient {
public:
    ~LiveClient() override { close(); }
};

// Polls the condition while pumping the Qt event loop, because the receivers' flags change only
// when queued events are delivered on this thread. The condition is tested before the clock, so
// one that already holds returns at once. The short sleep keeps the loop from spinning when no
// events are pending.
bool waitUntil(const std::function<bool()>& condition, int timeoutMs = 15000) {
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > timeoutMs) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(2);
    }
    return true;
}

// For spells with no condition to wait for: events keep being delivered until the time is up,
// where a plain sleep would leave them queued.
void runFor(int milliseconds) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < milliseconds) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(2);
    }
}

SimConfig simConfig() {
    SimConfig c;
    c.tradeDate = 20261222;
    c.seed = 5;
    c.currencies = {{"USDT", 1, 1.0}};
    quorvex::sim::AccountSpec account;
    account.id = 7;
    account.code = "ACC-7";
    account.currencyId = 1;
    account.sodNlv = 1e6;
    c.accounts.push_back(account);
    quorvex::sim::UserSpec user;
    user.name = kUser;
    user.passwordDigest = logonPasswordDigest(kUser, kPassword);
    user.userId = 21;
    // Must name the id of the account set up above, 7, as the user's only account.
    user.accounts = {7};
    c.users.push_back(user);
    quorvex::sim::InstrumentSpec instr;
    instr.id = kInstrument;
    instr.exchange = "SIMX";
    instr.exchangeId = 9;
    instr.type = 'F';
    instr.symbol = "S101";
    instr.code = "C101";
    instr.exchSecurityId = instr.code;
    instr.currency = "USDT";
    instr.decimals = 2;
    instr.tickSize = 0.01;
    instr.tickValue = 10.0f;
    instr.expireDate = 20271231;
    instr.ordTypeMask = 0xFFFFFFFFu;
    instr.referencePrice = 100.0;
    c.instruments.push_back(instr);
    // The market starts still; the test switches trading on and off itself with
    // setUpdatesPerSecond, so it decides when bars may change.
    c.market.updatesPerSecond = 0;
    // Leaves nothing to chance: the trading spells last only a few seconds and have to produce
    // trades.
    c.market.tradeProbability = 1.0;
    c.market.historyDays = 1;
    return c;
}

// What the chart window does with the trade client's events: hands them to its merger.
class ChartReceiver : public QObject {
public:
    // Registers for the five event kinds that customEvent tells apart. The client is held by
    // reference and must outlive this object, since the destructor calls it again.
    ChartReceiver(TradeClient& client, ChartDataSource& source) : m_client(client), merger(source) {
        m_client.receivers(ReceiverKind::BarData).add(this);
        m_client.receivers(ReceiverKind::MarketData).add(this);
        m_client.receivers(ReceiverKind::Logon).add(this);
        m_client.receivers(ReceiverKind::Connected).add(this);
        m_client.receivers(ReceiverKind::AccountDataFinish).add(this);
    }
    // Undoes each registration of the constructor, so the client's lists keep no pointer to a
    // destroyed receiver.
    ~ChartReceiver() override {
        m_client.receivers(ReceiverKind::BarData).remove(this);
        m_client.receivers(ReceiverKind::MarketData).remove(this);
        m_client.receivers(ReceiverKind::Logon).remove(this);
        m_client.receivers(ReceiverKind::Connected).remove(this);
        m_client.receivers(ReceiverKind::AccountDataFinish).remove(this);
    }

    // The type is compared before each cast, which is what makes the static_cast valid. Both
    // counters go up only when the merger reports a completed load or a changed series, not for
    // every event received.
    void customEvent(QEvent* event) override {
        if (event->type() == BarDataUpdateEvent::kType) {
            if (merger.onBarData(*static_cast<BarDataUpdateEvent*>(event)->getBarData()).completed) {
                ++completed;
            }
        } else if (event->type() == MarketDataUpdateEvent::kType) {
            if (merger
                    .onMarketDataUpdate(
                        static_cast<std::uint32_t>(static_cast<MarketDataUpdateEvent*>(event)->getID()))
                    .changed) {
                ++liveChanges;
            }
        } else if (event->type() == ConnectedEvent::kType) {
            connected = true;
        } else if (event->type() == LogonEvent::kType) {
            loggedOn = true;
        } else if (event->type() == AccountDataFinishEvent::kType) {
            accounts = true;
        }
    }

    TradeClient& m_client;
    ChartDataMerger merger;
    int completed = 0;
    int liveChanges = 0;
    bool connected = false;
    bool loggedOn = false;
    bool accounts = false;
};

// Copies up to n of the newest bars, oldest first. With 20 bars and n = 3 it reads indexes 17 to
// 19; with 2 bars the start is clamped from -1 to 0 and both are returned.
std::vector<BarRecord> lastBars(const DataAdaptor& series, int n) {
    std::vector<BarRecord> out;
    for (int i = std::max(0, series.size() - n); i < series.size(); ++i) {
        BarRecord b{};
        series.barAt(i, &b);
        out.push_back(b);
    }
    return out;
}

// Comparing bars as text makes a failed QCOMPARE print all the fields of both bars at once.
QString describe(const BarRecord& b) {
    return QString("%1 o%2 h%3 l%4 c%5 v%6")
        .arg(b.Time)
        .arg(b.Open)
        .arg(b.High)
        .arg(b.Low)
        .arg(b.Close)
        .arg(b.Volume);
}

} // namespace

class TestChartLive : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // If the check here fails, Qt Test runs none of the test functions.
    void initTestCase() {
        AppDataHelper::setAppDir(QStringLiteral(QUORVEX_BIN_DIR));
        AppDataHelper::initDataDir();
        QVERIFY(AppDataHelper::initUserDir(QString::fromStdString(kUser)));
    }

    // The market trades, then stands still while the first page is loaded, so the page's newest bar holds
    // part of the current minute; then it trades again, and the series' bars are those the server itself
    // gives afterwards: open, high, low, close and volume.
    void firstPageAndLiveTradesMatchTheServer() {
        // Locals are destroyed in reverse order, also when a failed check returns early: the
        // receiver leaves the client's lists, then the client closes, and the simulator goes last.
        Simulator sim(simConfig());
        QString error;
        // Port 0 lets the system pick a free port, which the client then reads from sim.port().
        QVERIFY2(sim.start(QHostAddress(QHostAddress::LocalHost), 0, &error), qPrintable(error));
        LiveClient client;
        TradeClientDataSource source(client);
        setChartDataSource(&source);
        ChartReceiver chart(client, source);
        QVERIFY(client.connect("127.0.0.1", sim.port()));
        // Each step waits for the answer to the one before: connection, logon, then accounts.
        QVERIFY(waitUntil([&] { return chart.connected; }));
        QVERIFY(client.logon(kUser, kPassword));
        QVERIFY(waitUntil([&] { return chart.loggedOn; }));
        QVERIFY(client.requestAccounts());
        QVERIFY(waitUntil([&] { return chart.accounts; }));
        client.readSettings(nullptr);
        client.loadSecurities();
        client.loadTodayOrders();
        client.setTagList(client.loadTagList());
        QVERIFY(client.requestCurrencies());
        QVERIFY(waitUntil([&] { return client.security(kInstrument).has_value(); }, 30000));
        QVERIFY(client.subscribeMarketData(kInstrument, true));

        sim.setUpdatesPerSecond(50);
        runFor(800);
        sim.setUpdatesPerSecond(0);
        // With the market off, events still under way are delivered before the page is requested.
        runFor(300);

        BarDataAdaptor series('0', static_cast<int>(kInstrument));
        QCOMPARE(series.size(), 0);
        chart.merger.setSeries(&series);
        QVERIFY(chart.merger.requestInitialBars(20));
        QVERIFY(waitUntil([&] { return chart.completed == 1; }));
        QVERIFY(series.size() > 0);
        const int pageBars = series.size();

        // Trades for a while, folded in from the live bar on the quote events.
        sim.setUpdatesPerSecond(50);
        // At 50 updates a second this is about 125 updates.
        runFor(2500);
        sim.setUpdatesPerSecond(0);
        // Lets the last quote events reach the merger; the comparison below needs a series that
        // has caught up.
        runFor(500);
        QVERIFY(chart.liveChanges > 0);
        // Not strictly greater: trades within the current minute change the newest bar without
        // adding one.
        QVERIFY(series.size() >= pageBars);

        // The server's own bars now, through a second series loaded while the market is still.
        BarDataAdaptor check('0', static_cast<int>(kInstrument));
        // A second receiver has its own merger and a count starting at 0, so the first page cannot
        // satisfy the wait below.
        ChartReceiver reference(client, source);
        reference.merger.setSeries(&check);
        QVERIFY(reference.merger.requestInitialBars(20));
        QVERIFY(waitUntil([&] { return reference.completed == 1; }));
        // The newest bars are the ones live trades touched, including the bar before the last if
        // the minute turned during the run.
        const std::vector<BarRecord> ours = lastBars(series, 3);
        const std::vector<BarRecord> theirs = lastBars(check, 3);
        // Checked first because the loop indexes both lists by the length of ours.
        QCOMPARE(ours.size(), theirs.size());
        for (std::size_t i = 0; i < ours.size(); ++i) {
            QCOMPARE(describe(ours[i]), describe(theirs[i]));
        }
        // The series is declared after chart and so is destroyed before it; detaching keeps the
        // merger from holding a dead series.
        chart.merger.setSeries(nullptr);
        reference.merger.setSeries(nullptr);
        setChartDataSource(nullptr);
    }
};

// Creates a QCoreApplication without a GUI, which is enough for the event loop the waits rely on.
QTEST_GUILESS_MAIN(TestChartLive)
#include "tst_chart_live.moc"
