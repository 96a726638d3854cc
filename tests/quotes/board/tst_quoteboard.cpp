// The quote board and the contract selector, driven offscreen: against the simulator with a real trade
// client (restoring the saved list during and after the start-up, quotes through the network, intake,
// clicks), and against an unconnected client where the order of securities must be controlled exactly
// (saved instruments the security list has not announced yet) or the client must be offline.
#include "app/core/GeneralSettings.h"
#include "app/core/IniSetting.h"
#include "app/core/NumberHelpers.h"
#include "app/core/Vocabulary.h"
#include "app/widgets/ModalSeams.h"
#include "app/widgets/WindowHelpers.h"
#include "client/core/DisplayNames.h"
#include "client/tradeclient/TradeClient.h"
#include "client/wire/WireCodec.h"
#include "orders/widgets/NewOrderDialogEx.h"
#include "quotes/board/HotQuoteItemDelegate.h"
#include "quotes/board/HotQuotesDialog.h"
#include "quotes/board/SelectorDialog.h"
#include "quotes/core/HotQuoteColumns.h"
#include "shell/ConfigColumnDialog.h"
#include "shell/MyItemDelegate.h"
#include "shell/QTableWidgetEx.h"
#include "shell/QTreeWidgetEx.h"
#include "shell/ShellClient.h"
#include "shell/colours/ColorSettings.h"
#include "shell/colours/ThemeConfig.h"
#include "sim/Simulator.h"
#include "tests/support/Screenshots.h"
#include "tests/support/SimSession.h"
#include "tests/support/TestLanguage.h"

#include <QAction>
#include <QDoubleSpinBox>
#include <QDragEnterEvent>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QMimeData>
#include <QPaintEvent>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTreeWidgetItem>
#include <QtTest>

#include <memory>

using testsupport::SimSession;
using testsupport::waitUntil;
using Ids = std::vector<std::uint32_t>;

namespace {

const QColor kUp(220, 0, 0);
const QColor kDown(0, 150, 0);

// A client with no connection whose securities the test announces itself, one by one.
class LocalClient : public TradeClient {
public:
    ~LocalClient() override { close(); }
    using TradeClient::addSecurityDefinition;
    using TradeClient::dispatchSecurityDefinitions;
};

quorvex::sim::InstrumentSpec instrument(std::uint32_t id, const char* exchange, const char* symbol,
                                        const std::string& code, std::uint32_t expiry, double price,
                                        char type = 'F') {
    quorvex::sim::InstrumentSpec s;
    s.id = id;
    s.exchange = exchange;
    s.exchangeId = 1;
    s.type = type;
    s.symbol = symbol;
    s.code = code;
    s.exchSecurityId = code;
    s.currency = "USDT";
    s.decimals = 1;
    s.tickSize = 0.2;
    s.tickValue = 10.0f;
    s.expireDate = expiry;
    s.ordTypeMask = 0x1 | 0x2 | 0x40 | 0x80;
    s.referencePrice = price;
    return s;
}

// Futures on three exchanges (ids 201 to 222), two stocks, a currency pair, a basket and a spread.
quorvex::sim::SimConfig boardConfig() {
    quorvex::sim::SimConfig c = SimSession::defaultConfig();
    c.instruments.clear();
    std::uint32_t id = 201;
    const auto add = [&](const char* exchange, const char* symbol, const char* prefix, int first, int count,
                         double price) {
        for (int k = 0; k < count; ++k) {
            const int month = first + k;
            const std::string code = std::string(prefix) + std::to_string(2700 + month);
            c.instruments.push_back(instrument(id++, exchange, symbol, code,
                                               20270015u + static_cast<std::uint32_t>(month) * 100u,
                                               price + 10.0 * k));
        }
    };
    add("CFFEX", "IF", "IF", 1, 4, 3000.0);
    add("CFFEX", "TF", "TF", 3, 2, 100.0);
    add("SHFE", "CU", "cu", 1, 3, 70000.0);
    add("SHFE", "AU", "au", 2, 2, 450.0);
    add("SHFE", "RB", "rb", 1, 3, 3600.0);
    add("CZCE", "SR", "SR", 1, 3, 6100.0);
    add("CZCE", "CF", "CF", 5, 2, 15000.0);
    add("CZCE", "TA", "TA", 1, 3, 5800.0);
    c.instruments.push_back(instrument(301, "SIMX", "600000", "600000", 0, 10.0, 'S'));
    c.instruments.push_back(instrument(302, "SIMX", "600036", "600036", 0, 30.0, 'S'));
    c.instruments.push_back(instrument(303, "SIMX", "EURUSD", "EURUSD", 0, 1.2, 'X'));
    c.instruments.push_back(instrument(304, "SIMX", "BASKET", "BSK1", 0, 100.0, 'B'));
    // A spread without legs: the trade client announces those without strategies enabled.
    c.instruments.push_back(instrument(305, "CFFEX", "IF", "IF2701-IF2702", 20270115, 1.0, 'R'));
    return c;
}

// One best level each side, a last trade and the previous settlement.
MarketDataUpdate quote(std::uint32_t id, float bid, std::int32_t bidVolume, float ask, std::int32_t askVolume,
                       float last, float ydsp) {
    MarketDataUpdate u;
    zeroRecord(u);
    u.MsgType = MARKET_DATA_INCREMENTAL_REFRESH;
    u.SecurityID = id;
    u.Time = nowUtc();
    u.Status = '1';
    u.ChangeBits = (1u << kMdBitStatus) | (1u << kMdBitLastPx) | (1u << (kMdBitFirstPrice + 4)) |
                   (1u << kMdBitLastVol) | (1u << kMdBitTotalVol);
    u.LastPx = last;
    u.YDSP = ydsp;
    u.LastVol = 2;
    u.TotalVol = 1500;
    const auto level = [&](int entry, float price, std::int32_t volume) {
        u.DepthPrices[entry] = price;
        u.DepthVolumes[entry] = volume;
        u.ChangeBits |= (1u << (kMdBitFirstDepthPrice + entry)) | (1u << (kMdBitFirstDepthVolume + entry));
    };
    // Levels 2 to 5 empty unless the test fills them.
    for (int k = 1; k < 5; ++k) {
        level(kBestBidEntry - k, 0.0f, 0);
        level(kBestAskEntry + k, 0.0f, 0);
    }
    level(kBestBidEntry, bid, bidVolume);
    level(kBestAskEntry, ask, askVolume);
    return u;
}

void setDepth(MarketDataUpdate& u, char side, int level, float price, std::int32_t volume) {
    const int entry = side == '1' ? kBestBidEntry - (level - 1) : kBestAskEntry + (level - 1);
    u.DepthPrices[entry] = price;
    u.DepthVolumes[entry] = volume;
    u.ChangeBits |= (1u << (kMdBitFirstDepthPrice + entry)) | (1u << (kMdBitFirstDepthVolume + entry));
}

void deliver() {
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents();
    }
}

// What the order ticket showed when a click opened it.
struct Ticket {
    NewOrderDialogEx* dialog;
    bool isBuy;
    unsigned orderType;
    double price;
    int quantity;
    QString symbol;
};

// A message box the board showed.
struct Box {
    QMessageBox::Icon icon;
    QString title;
    QString text;
};

// Everything a widget repainted while the spy watched it.
class PaintRegionSpy : public QObject {
public:
    explicit PaintRegionSpy(QWidget* widget) : m_widget(widget) { widget->installEventFilter(this); }
    ~PaintRegionSpy() override { m_widget->removeEventFilter(this); }
    const QRegion& region() const { return m_region; }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            m_region += static_cast<QPaintEvent*>(event)->region();
        }
        return false;
    }

private:
    QWidget* m_widget;
    QRegion m_region;
};

} // namespace

class TestQuoteBoard : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    int m_files = 0;
    SimSession m_session;
    std::unique_ptr<IniSetting> m_ini;
    QList<Box> m_boxes;
    // The board made last: a pushed quote is waited for until it has taken it.
    QPointer<HotQuotesDialog> m_board;

    // A settings file with a theme whose rising and falling colours are kUp and kDown, plus content.
    IniSetting* freshIni(const QByteArray& content = QByteArray()) {
        setChartIniSetting(nullptr);
        m_ini.reset();
        const QString path = m_dir.filePath(QString("u%1-Quorvex.ini").arg(++m_files));
        QFile file(path);
        if (file.open(QIODevice::WriteOnly)) {
            file.write(
                "[Configuration]\nActiveConfig=1\n[Configuration_1]\nConfigName=White Theme\n"
                "MainChartTemplate=WhiteChart\nTickDataChartTemplate=WhiteTick\nStyleSettings=white.qss\n"
                "IncreasedPriceColor=220 0 0\nDecreasedPriceColor=0 150 0\n");
            file.write(content);
            file.close();
        }
        m_ini = std::make_unique<IniSetting>(path);
        setChartIniSetting(m_ini.get());
        loadThemeConfigs();
        return m_ini.get();
    }

    QString storedList() const {
        return m_ini->getString(hotQuotesGroup(), instrumentListKey(), QStringLiteral("<absent>"));
    }

    std::unique_ptr<HotQuotesDialog> newBoard(const QByteArray& content = QByteArray()) {
        auto board = std::make_unique<HotQuotesDialog>(freshIni(content));
        board->resize(960, 660);
        board->show();
        deliver();
        m_board = board.get();
        return board;
    }

    static QString cell(const HotQuotesDialog& board, int row, std::uint32_t column) {
        const QTableWidgetItem* item = board.table()->item(row, board.columnIndex(column));
        return item ? item->text() : QString();
    }

    static QColor foreground(const HotQuotesDialog& board, int row, std::uint32_t column) {
        const QTableWidgetItem* item = board.table()->item(row, board.columnIndex(column));
        const QVariant data = item ? item->data(Qt::ForegroundRole) : QVariant();
        return data.isValid() ? data.value<QBrush>().color() : QColor();
    }

    static int firstRow(const HotQuotesDialog& board, std::uint32_t id) {
        const auto it = board.rowMap().find(id);
        return it == board.rowMap().end() ? -1 : it->second.firstRow;
    }

    static QPoint cellCentre(const HotQuotesDialog& board, int row, int column) {
        QTableWidget* t = board.table();
        return t->visualRect(t->model()->index(row, column)).center();
    }

    void click(const HotQuotesDialog& board, int row, std::uint32_t column) {
        QTest::mouseClick(board.table()->viewport(), Qt::LeftButton, {},
                          cellCentre(board, row, board.columnIndex(column)));
    }

    // A click, then the double click a person's second press makes (sent as such, so no second press can
    // make Qt synthesise one more).
    static void doubleClick(QWidget* viewport, const QPoint& at) {
        QTest::mouseClick(viewport, Qt::LeftButton, {}, at);
        QMouseEvent event(QEvent::MouseButtonDblClick, at, viewport->mapToGlobal(at), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(viewport, &event);
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, at);
    }

    // Whether a record has taken the pushed quote (the server's snapshot can have the same time).
    static bool holdsQuote(const MarketDataRecord& r, const MarketDataUpdate& u) {
        return r.Time == u.Time && r.Prices[5] == u.LastPx &&
               r.DepthPrices[kBestBidEntry] == u.DepthPrices[kBestBidEntry];
    }

    void pushQuote(const MarketDataUpdate& u) {
        // The snapshot the server sends on subscription comes first, so it cannot overwrite this quote.
        QVERIFY(waitUntil([&] { return m_session.client().marketData(u.SecurityID).has_value(); }));
        QVERIFY(m_session.simulator().pushRecord(m_session.sessionId(), u));
        QVERIFY(waitUntil([&] {
            const std::optional<MarketDataRecord> r = m_session.client().marketData(u.SecurityID);
            return r && holdsQuote(*r, u);
        }));
        // The network thread files the quote in the cache before it posts the board's event, so the
        // event may not be queued yet: deliver until the board has refreshed from this quote.
        QVERIFY(waitUntil([&] {
            deliver();
            if (!m_board) {
                return true;
            }
            const auto row = m_board->rowMap().find(u.SecurityID);
            return row == m_board->rowMap().end() || holdsQuote(row->second.texts.record(), u);
        }));
    }

    // Selects exactly these rows' first cells.
    static void selectRows(HotQuotesDialog& board, const std::vector<int>& rows) {
        QTableWidget* t = board.table();
        t->clearSelection();
        for (const int row : rows) {
            t->selectionModel()->select(t->model()->index(row, 0), QItemSelectionModel::Select);
        }
    }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        testsupport::TestLanguage::setUp();
        QVERIFY(m_session.start(boardConfig()));
        setMessageBoxAnswerer([this](QMessageBox& box) {
            m_boxes.append({box.icon(), box.windowTitle(), box.text()});
            return int(QMessageBox::Ok);
        });
    }

    void init() {
        m_boxes.clear();
        setShellTradeClient(&m_session.client());
        GeneralSettings::resetToDefaults();
    }

    void cleanup() {
        testsupport::TestLanguage::use(testsupport::TestLanguage::kEnglish);
        setDialogRunner({});
    }

    void cleanupTestCase() {
        setMessageBoxAnswerer({});
        setChartIniSetting(nullptr);
        m_session.stop();
    }

    // ---- restoring the saved list ------------------------------------------------------------------

    // Saved instruments the security list has not announced yet survive every save, a column rebuild and
    // a deletion, and come back at their saved places when announced; after the last SecurityEvent the
    // ones never announced are dropped at the next save, and later SecurityEvents change nothing.
    void savedInstrumentsWaitForTheirSecurity() {
        LocalClient local;
        setShellTradeClient(&local);
        const std::map<std::uint32_t, SecurityDefinition> known = m_session.client().securities();
        auto board = newBoard("[HotQuotesList]\nInstrumentList=\"203(1,0) 999(0,0) 201(0,1) 202(0,0) \"\n");
        QCOMPARE(board->table()->rowCount(), 0);
        QVERIFY(!board->hasSeenEndOfSecurities());

        local.addSecurityDefinition(known.at(202));
        local.addSecurityDefinition(known.at(211));
        deliver();
        QCOMPARE(board->instrumentsInRowOrder(), (Ids{202}));
        QVERIFY(board->selector()->isListed(211));
        local.addSecurityDefinition(known.at(201));
        deliver();
        QCOMPARE(board->instrumentsInRowOrder(), (Ids{201, 202}));
        QCOMPARE(board->rowMap().at(201).separatorCount, 1);
        QCOMPARE(board->table()->rowCount(), 3);
        QCOMPARE(storedList(), QString("203(1,0) 999(0,0) 201(0,1) 202(0,0) ")); // restoring writes nothing

        QVERIFY(board->setInstrumentExpanded(202, true)); // a save before the end of the list
        QCOMPARE(storedList(), QString("203(1,0) 999(0,0) 201(0,1) 202(1,0) "));

        QCoreApplication::postEvent(board.get(), new ColumnChangeEvent({"Contract", "Bid Px", "Ask Px"}));
        deliver();
        QCOMPARE(board->instrumentsInRowOrder(), (Ids{201, 202}));
        QCOMPARE(board->savedEntries().size(), std::size_t{4});
        QCOMPARE(board->table()->rowCount(), 7);

        selectRows(*board, {firstRow(*board, 202)});
        board->delInstrumentAndSeparator();
        QCOMPARE(storedList(), QString("203(1,0) 999(0,0) 201(0,1) "));
        QVERIFY(board->selector()->isListed(202));

        local.addSecurityDefinition(known.at(203));
        deliver();
        QCOMPARE(board->instrumentsInRowOrder(), (Ids{203, 201}));
        QVERIFY(board->rowMap().at(203).expanded);
        QCOMPARE(firstRow(*board, 201), 5);

        local.dispatchSecurityDefinitions(); // the final SecurityEvent
        deliver();
        QVERIFY(board->hasSeenEndOfSecurities());
        QVERIFY(board->setInstrumentExpanded(203, false));
        QCOMPARE(storedList(), QString("203(0,0) 201(0,1) "));

        local.addSecurityDefinition(known.at(204));
        local.addSecurityDefinition(known.at(202));
        deliver();
        QVERIFY(!board->selector()->isListed(204));
        QCOMPARE(board->instrumentsInRowOrder(), (Ids{203, 201}));
    }

    // A saved instrument whose definition is in the client's cache while its SecurityEvent still waits in
    // the queue behind a column change joins the board in the rebuild: it is subscribed there, and its
    // SecurityEvent, finding it on the board, changes nothing. After the start-up every row has its
    // subscription, once.
    void savedInstrumentJoiningInTheColumnRebuild() {
        LocalClient local;
        setShellTradeClient(&local);
        const std::map<std::uint32_t, SecurityDefinition> known = m_session.client().securities();
        auto board = newBoard("[HotQuotesList]\nInstrumentList=\"201(0,0) 202(1,1) 203(0,0) \"\n");
        local.addSecurityDefinition(known.at(201));
        deliver();
        QCOMPARE(board->instrumentsInRowOrder(), (Ids{201}));

        QCoreApplication::postEvent(board.get(), new ColumnChangeEvent({"Contract", "Bid Px", "Ask Px"}));
        local.addSecurityDefinition(known.at(202)); // its SecurityEvent is queued after the column change
        deliver();
        QCOMPARE(board->shownColumns(), (QStringList{"Contract", "Bid Px", "Ask Px"}));
        QCOMPARE(board->instrumentsInRowOrder(), (Ids{201, 202}));
        QVERIFY(board->rowMap().at(202).expanded);
        QCOMPARE(board->rowMap().at(202).separatorCount, 1);
        QVERIFY(!board->selector()->isListed(202));

        local.addSecurityDefinition(known.at(203));
        local.dispatchSecurityDefinitions(); // the final SecurityEvent
        deliver();
        QVERIFY(board->hasSeenEndOfSecurities());
        QCOMPARE(board->instrumentsInRowOrder(), (Ids{201, 202, 203}));
        for (const std::uint32_t id : board->instrumentsInRowOrder()) {
            QCOMPARE(local.subscriptionCount(id), 1);
        }
        QCOMPARE(storedList(), QString("201(0,0) 202(1,1) 203(0,0) "));
    }

    // A board made while the start-up chain runs fills as the securities arrive; one made after it
    // fills from what the client knows. Either way the saved order and row states come back, the restored
    // instruments are subscribed once and are not offered in the selector.
    void restoredDuringAndAfterStartup_data() {
        QTest::addColumn<bool>("duringStartup");
        QTest::newRow("during the start-up chain") << true;
        QTest::newRow("after the start-up chain") << false;
    }
    void restoredDuringAndAfterStartup() {
        QFETCH(bool, duringStartup);
        const QByteArray saved =
            "[HotQuotesList]\nInstrumentList=\"212(0,1) 9999(0,0) 205(1,0) 201(0,0) \"\n";
        SimSession& session = m_session; // a new session, so the start-up chain runs again
        std::unique_ptr<HotQuotesDialog> board;
        if (duringStartup) {
            QVERIFY(session.start(boardConfig(), false));
            board = newBoard(saved);
            QVERIFY(waitUntil([&] { return session.client().isInitialised(); }, 30000));
        } else {
            QVERIFY(session.start(boardConfig()));
            board = newBoard(saved);
        }
        QVERIFY(waitUntil([&] { return board->hasSeenEndOfSecurities() && board->rowMap().size() == 3; }));
        QCOMPARE(board->instrumentsInRowOrder(), (Ids{212, 205, 201}));
        QCOMPARE(board->rowMap().at(212).separatorCount, 1);
        QVERIFY(board->rowMap().at(205).expanded);
        QCOMPARE(board->table()->rowCount(), 1 + 1 + 5 + 1);
        for (const std::uint32_t id : {212u, 205u, 201u}) {
            QCOMPARE(session.client().subscriptionCount(id), 1);
            QVERIFY(!board->selector()->isListed(id));
        }
        QVERIFY(board->selector()->isListed(202));
        board->addSeparatorAt(firstRow(*board, 201));
        QCOMPARE(storedList(), QString("212(0,1) 205(1,0) 201(0,1) "));
    }

    // ---- adding, moving, removing ------------------------------------------------------------------

    void addMoveRemove() {
        auto board = newBoard();
        TradeClient& client = m_session.client();
        board->onAddContracts("CONTRACTS\n201\n202\n203\n");
        QCOMPARE(board->instrumentsInRowOrder(), (Ids{201, 202, 203}));
        QCOMPARE(storedList(), QString("201(0,0) 202(0,0) 203(0,0) "));
        QVERIFY(!board->selector()->isListed(202));
        QCOMPARE(client.subscriptionCount(202), 1);

        board->table()->setCurrentCell(firstRow(*board, 201), 1);
        board->addSeparator();
        board->addSeparator(); // at most one per instrument
        QCOMPARE(board->separators().size(), std::size_t{1});
        QVERIFY(board->setInstrumentExpanded(202, true));
        QVERIFY(!board->setInstrumentExpanded(202, true));
        // A separator asked for on a depth row goes after the fifth row of the group.
        board->addSeparatorAt(firstRow(*board, 202) + 2);
        QCOMPARE(board->separators().back().row, firstRow(*board, 202) + 5);
        QCOMPARE(storedList(), QString("201(0,1) 202(1,1) 203(0,0) "));
        QCOMPARE(board->table()->rowCount(), 1 + 1 + 5 + 1 + 1);

        // The bottom group down and the top group up change nothing.
        board->table()->setCurrentCell(firstRow(*board, 203), 3);
        board->onMoveDownContract();
        QCOMPARE(board->instrumentsInRowOrder(), (Ids{201, 202, 203}));
        board->onMoveUpContract();
        QCOMPARE(board->instrumentsInRowOrder(), (Ids{201, 203, 202}));
        QCOMPARE(board->table()->currentRow(), firstRow(*board, 203));
        QCOMPARE(board->table()->currentColumn(), 3);
        board->onMoveUpContract();
        QCOMPARE(board->instrumentsInRowOrder(), (Ids{203, 201, 202}));
        board->onMoveUpContract();
        QCOMPARE(board->instrumentsInRowOrder(), (Ids{203, 201, 202}));
        // Moving keeps the group's state, its subscription, and keeps it out of the selector.
        board->table()->setCurrentCell(firstRow(*board, 202) + 3, 0);
        board->onMoveUpContract();
        QCOMPARE(board->instrumentsInRowOrder(), (Ids{203, 202, 201}));
        QVERIFY(board->rowMap().at(202).expanded);
        QCOMPARE(board->rowMap().at(202).separatorCount, 1);
        QCOMPARE(board->rowMap().at(201).separatorCount, 1);
        QCOMPARE(client.subscriptionCount(202), 1);
        QVERIFY(!board->selector()->isListed(202));
        QCOMPARE(storedList(), QString("203(0,0) 202(1,1) 201(0,1) "));
        for (const HotQuoteSeparator& separator : board->separators()) {
            QCOMPARE(separator.row, board->rowMap().at(separator.InstrumentID).firstRow +
                                        board->rowMap().at(separator.InstrumentID).rowCount());
        }
        QCOMPARE(board->table()->item(firstRow(*board, 201), board->columnOrder().size())->text(),
                 QString("201"));

        // Two separator rows and one instrument in one selection: all three go, the rows between stay.
        const int sep202 = firstRow(*board, 202) + 5;
        const int sep201 = firstRow(*board, 201) + 1;
        selectRows(*board, {sep202, firstRow(*board, 203), sep201});
        board->delInstrumentAndSeparator();
        QCOMPARE(board->instrumentsInRowOrder(), (Ids{202, 201}));
        QVERIFY(board->separators().empty());
        QCOMPARE(board->table()->rowCount(), 6);
        QCOMPARE(storedList(), QString("202(1,0) 201(0,0) "));
        QCOMPARE(client.subscriptionCount(203), 0);
        QVERIFY(board->selector()->isListed(203));
        QCOMPARE(board->currentInstrument(), 202u);
        board.reset();
        client.subscribeMarketData(202, false);
        client.subscribeMarketData(201, false);
    }

    // A column change rebuilds the rows and loses nothing; a list left empty by the chooser divides
    // nothing by zero and leaves the stored columns.
    void columnChangeLosesNothing() {
        auto board = newBoard("[HotQuotesList]\nColumnList=Exchange,Contract,Bid Px,Ask Px,Last Px,Status\n");
        board->onAddContracts("CONTRACTS\n204\n205\n");
        QVERIFY(board->setInstrumentExpanded(204, true));
        board->addSeparatorAt(firstRow(*board, 205));
        const QStringList hiddenBefore = board->hiddenColumns();

        setDialogRunner([](QDialog& dialog) {
            auto& chooser = static_cast<ConfigColumnDialog&>(dialog);
            chooser.show();
            return int(QDialog::Accepted);
        });
        board->configureColumns(); // accepted with the columns as they were shown
        deliver();
        QCOMPARE(board->shownColumns(),
                 (QStringList{"Exchange", "Contract", "Bid Px", "Ask Px", "Last Px", "Status"}));

        board->onColumnMoved(0, 5, 0); // Status to the front
        deliver();
        QCOMPARE(board->shownColumns(),
                 (QStringList{"Status", "Exchange", "Contract", "Bid Px", "Ask Px", "Last Px"}));
        QCOMPARE(m_ini->getString(hotQuotesGroup(), columnListKey(), QString()),
                 QString("Status,Exchange,Contract,Bid Px,Ask Px,Last Px"));
        QCOMPARE(board->hiddenColumns(), hiddenBefore);

        QCoreApplication::postEvent(board.get(), new ColumnChangeEvent({"Contract", "Bid Total", "Bid Px"}));
        deliver();
        QCOMPARE(board->columnOrder().mid(0, 3), (QStringList{"Contract", "Bid Total", "Bid Px"}));
        // Hidden columns keep the relative order they had in the previous column order.
        QCOMPARE(board->hiddenColumns(),
                 (QStringList{"Status", "Exchange", "Ask Px", "Last Px", "Bid Vol", "Ask Vol", "Ask Total",
                              "Last Vol", "Total Vol", "Opening", "High", "Low", "Closing", "Change", "YDSP",
                              "Ref Px"}));
        QVERIFY(board->table()->isColumnHidden(board->columnIndex(HotQuoteColumn::Status)));
        QVERIFY(!board->table()->isColumnHidden(board->columnIndex(HotQuoteColumn::BidTotal)));
        QCOMPARE(board->instrumentsInRowOrder(), (Ids{204, 205}));
        QVERIFY(board->rowMap().at(204).expanded);
        QCOMPARE(board->rowMap().at(205).separatorCount, 1);
        QCOMPARE(board->table()->rowCount(), 5 + 1 + 1);
        QCOMPARE(m_session.client().subscriptionCount(204), 1);
        QCOMPARE(storedList(), QString("204(1,0) 205(0,1) "));

        QCoreApplication::postEvent(board.get(), new ColumnChangeEvent(QStringList{}));
        deliver();
        board->resizeColumnsToScreen();
        QCOMPARE(board->shownColumns(), (QStringList{"Contract", "Bid Total", "Bid Px"}));
        QVERIFY(!board->table()->isColumnHidden(board->columnIndex(HotQuoteColumn::Contract)));
        QCOMPARE(board->instrumentsInRowOrder(), (Ids{204, 205}));
        QCOMPARE(m_ini->getString(hotQuotesGroup(), columnListKey(), QString()),
                 QString("Contract,Bid Total,Bid Px"));
        board->onAddContracts("CONTRACTS\n");
        board.reset();
        m_session.client().subscribeMarketData(204, false);
        m_session.client().subscribeMarketData(205, false);
    }

    // The chooser may be closed with OK and no column chosen: the board keeps its columns, with the header
    // and its menu, and says why.
    void emptyColumnChoiceKeepsTheColumns() {
        auto board = newBoard("[HotQuotesList]\nColumnList=Exchange,Contract,Bid Px,Ask Px\n");
        board->onAddContracts("CONTRACTS\n206\n");
        setDialogRunner([](QDialog& dialog) {
            auto& chooser = static_cast<ConfigColumnDialog&>(dialog);
            chooser.show();
            QTest::mouseClick(chooser.findChild<QPushButton*>("m_removeAllPushButton"), Qt::LeftButton);
            return chooser.selectedColumns().isEmpty() ? int(QDialog::Accepted) : int(QDialog::Rejected);
        });
        board->configureColumns();
        deliver();
        QCOMPARE(m_boxes.size(), 1);
        QCOMPARE(m_boxes[0].icon, QMessageBox::Warning);
        QCOMPARE(m_boxes[0].title, QString("Notify"));
        QVERIFY(m_boxes[0].text.contains("At least one column"));
        QCOMPARE(board->shownColumns(), (QStringList{"Exchange", "Contract", "Bid Px", "Ask Px"}));
        QCOMPARE(m_ini->getString(hotQuotesGroup(), columnListKey(), QString()),
                 QString("Exchange,Contract,Bid Px,Ask Px"));
        int visible = 0;
        for (int column = 0; column < board->table()->columnCount(); ++column) {
            visible += board->table()->isColumnHidden(column) ? 0 : 1;
        }
        QCOMPARE(visible, 4);
        QVERIFY(board->table()->horizontalHeader()->height() > 0);
        const QPoint header = board->table()->horizontalHeader()->geometry().center();
        QVERIFY(!board->contextMenuActions(board->table()->mapTo(board.get(), header)).isEmpty());
        board.reset();
        m_session.client().subscribeMarketData(206, false);
    }

    // ---- contract intake ---------------------------------------------------------------------------

    void intakeStopsAtTheLimit() {
        auto board = newBoard("[HotQuotesList]\nInstrumentCount=3\n");
        QCOMPARE(board->instrumentLimit(), 3);
        board->onAddContracts("CONTRACTS\n206\n");
        board->onAddContracts("CONTRACTS\n207\n206\n208\n209\n210\n");
        QCOMPARE(board->instrumentsInRowOrder(), (Ids{206, 207, 208}));
        QCOMPARE(m_boxes.size(), 1);
        QCOMPARE(m_boxes[0].icon, QMessageBox::Warning);
        QCOMPARE(m_boxes[0].title, QString("Notify"));
        QVERIFY(m_boxes[0].text.startsWith("You can't subscribe more instruments in \nhot quotes dialog"));
        QCOMPARE(storedList(), QString("206(0,0) 207(0,0) 208(0,0) "));
        QVERIFY(board->selector()->isListed(209));
        board.reset();
        for (const int id : {206, 207, 208}) {
            m_session.client().subscribeMarketData(id, false);
        }
    }

    // Saved instruments still waiting for their security hold their places: the intake stops at the
    // limit counting them, so the list saved never holds more than InstrumentCount entries and the next
    // start reads every one of them back.
    void intakeCountsSavedEntriesWaitingForTheirSecurity() {
        // Built without a turn of the event loop, the board has not yet ended its saved list: 9998 and
        // 9999 (which the server never announces) still wait, 201 is on the board.
        auto board = std::make_unique<HotQuotesDialog>(freshIni(
            "[HotQuotesList]\nInstrumentCount=4\nInstrumentList=\"9998(0,0) 201(0,0) 9999(0,1) \"\n"));
        QCOMPARE(board->instrumentsInRowOrder(), (Ids{201}));
        QVERIFY(!board->hasSeenEndOfSecurities());
        board->onAddContracts("CONTRACTS\n202\n203\n204\n");
        QCOMPARE(board->instrumentsInRowOrder(), (Ids{201, 202}));
        QCOMPARE(m_boxes.size(), 1);
        QCOMPARE(m_boxes[0].title, QString("Notify"));
        QCOMPARE(storedList(), QString("9998(0,0) 201(0,0) 202(0,0) 9999(0,1) "));
        QCOMPARE(readInstrumentList(*m_ini, board->instrumentLimit()).size(), std::size_t{4});
        QVERIFY(board->selector()->isListed(203));
        // Once the list has ended, the ones never announced free their places.
        deliver();
        QVERIFY(board->hasSeenEndOfSecurities());
        board->onAddContracts("CONTRACTS\n203\n204\n205\n");
        QCOMPARE(board->instrumentsInRowOrder(), (Ids{201, 202, 203, 204}));
        QCOMPARE(m_boxes.size(), 2);
        QCOMPARE(storedList(), QString("201(0,0) 202(0,0) 203(0,0) 204(0,0) "));
        board.reset();
        for (const int id : {201, 202, 203, 204}) {
            m_session.client().subscribeMarketData(id, false);
        }
    }

    void intakeTexts() {
        auto board = newBoard();
        board->onAddContracts("contracts\n211\n");
        QCOMPARE(board->table()->rowCount(), 0);
        QCOMPARE(storedList(), QString("<absent>")); // ignored: nothing written
        board->onAddContracts("CONTRACTS\n");
        QCOMPARE(storedList(), QString("")); // nothing added, but saved
        board->onAddContracts("CONTRACTS\nabc\n5555\n");
        QCOMPARE(board->table()->rowCount(), 0);
        // Drops: only from the program's trees.
        QVERIFY(HotQuotesDialog::acceptsDragSource(board->selector()->tree()));
        QVERIFY(!HotQuotesDialog::acceptsDragSource(board.get()));
        QVERIFY(!HotQuotesDialog::acceptsDragSource(nullptr));
        QMimeData data;
        data.setText("CONTRACTS\n211\n");
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(board.get(), &enter);
        QVERIFY(!enter.isAccepted());
        QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(board.get(), &drop);
        QCOMPARE(board->table()->rowCount(), 0);
    }

    // ---- offline ---------------------------------------------------------------------------------------

    // Offline, a click on a bid cell and an intake tell the user and change nothing.
    void offlineTellsTheUser() {
        LocalClient local;
        local.addSecurityDefinition(m_session.client().securities().at(201));
        setShellTradeClient(&local);
        auto board = newBoard("[HotQuotesList]\nInstrumentList=\"201(0,0) \"\n");
        QCOMPARE(board->instrumentsInRowOrder(), (Ids{201}));
        int tickets = 0;
        setDialogRunner([&](QDialog&) {
            ++tickets;
            return int(QDialog::Rejected);
        });
        click(*board, 0, HotQuoteColumn::BidPx);
        QCOMPARE(tickets, 0);
        QVERIFY(board->ticket() == nullptr);
        QCOMPARE(m_boxes.size(), 1);
        QCOMPARE(m_boxes[0].title, QString("Warning"));
        QVERIFY(m_boxes[0].text.startsWith("You can't place orders when the client is offline"));
        board->onAddContracts("CONTRACTS\n202\n");
        QCOMPARE(m_boxes.size(), 2);
        QVERIFY(m_boxes[1].text.startsWith("You can't subscribe contracts when the client is offline"));
        QCOMPARE(board->instrumentsInRowOrder(), (Ids{201}));
        QCOMPARE(storedList(), QString("201(0,0) "));
    }

    // ---- cells -----------------------------------------------------------------------------------------

    void cellsAfterQuotes() {
        auto board = newBoard("[HotQuotesList]\nInstrumentList=\"213(0,0) \"\n");
        QCOMPARE(board->instrumentsInRowOrder(), (Ids{213}));
        MarketDataUpdate u = quote(213, 0.0f, 0, 0.0f, 0, 0.0f, 3000.0f); // empties the server's snapshot
        u.Time -= 10;
        pushQuote(u);
        QCOMPARE(cell(*board, 0, HotQuoteColumn::BidPx), QString());
        QCOMPARE(cell(*board, 0, HotQuoteColumn::LastPx), QString());
        u = quote(213, 3000.2f, 5, 3000.4f, 3, 3000.4f, 3000.0f);
        pushQuote(u);
        using namespace HotQuoteColumn;
        QCOMPARE(cell(*board, 0, BidPx), QString("3000.2"));
        QCOMPARE(cell(*board, 0, BidVol), QString("5"));
        QCOMPARE(cell(*board, 0, AskPx), QString("3000.4"));
        QCOMPARE(cell(*board, 0, LastPx), QString("3000.4"));
        QCOMPARE(cell(*board, 0, LastVol), QString("2"));
        QCOMPARE(cell(*board, 0, TotalVol), QString("1500"));
        QCOMPARE(cell(*board, 0, YDSP), QString("3000.0"));
        QCOMPARE(cell(*board, 0, Status), QString("Open"));
        QCOMPARE(cell(*board, 0, Change), QString("0.01% ↑"));
        QCOMPARE(foreground(*board, 0, Change), kUp);
        // The first price in an empty cell counts as a rise from 0.
        QCOMPARE(foreground(*board, 0, BidPx), kUp);
        QCOMPARE(foreground(*board, 0, LastPx), kUp);

        u = quote(213, 3000.0f, 4, 3000.4f, 3, 3000.0f, 3000.0f);
        u.Time += 1;
        pushQuote(u);
        QCOMPARE(foreground(*board, 0, BidPx), kDown);
        QCOMPARE(foreground(*board, 0, LastPx), kDown);
        QCOMPARE(foreground(*board, 0, AskPx), kUp); // unchanged price keeps its colour
        QCOMPARE(cell(*board, 0, Change), QString("0.00% ↓"));
        QCOMPARE(foreground(*board, 0, Change), kDown);

        // Bid and ask colours fade after more than 5 seconds; the last price keeps its colour.
        const std::time_t changed = board->rowMap().at(213).bidChangeTime;
        board->fadeHighlights(changed + 5);
        QCOMPARE(foreground(*board, 0, BidPx), kDown);
        board->fadeHighlights(changed + 6);
        QCOMPARE(foreground(*board, 0, BidPx), QColor());
        QCOMPARE(foreground(*board, 0, AskPx), QColor());
        QCOMPARE(foreground(*board, 0, LastPx), kDown);
        QCOMPARE(board->rowMap().at(213).bidChange, int(NoPriceChange));
        QCOMPARE(board->rowMap().at(213).lastChange, int(PriceWentDown));

        // A price finer than the cell's decimal shows the same text again: no move, no colour.
        u = quote(213, 3000.0049f, 4, 3000.4f, 3, 3000.0f, 3000.0f);
        u.Time += 2;
        pushQuote(u);
        u.Time += 1;
        u.DepthPrices[kBestBidEntry] = 2999.9951f;
        pushQuote(u);
        QCOMPARE(cell(*board, 0, BidPx), QString("3000.0"));
        QCOMPARE(board->rowMap().at(213).bidChange, int(NoPriceChange));
        QCOMPARE(foreground(*board, 0, BidPx), QColor());

        // A zero best quantity empties the side; a last price or settlement of 0 leaves the change.
        u = quote(213, 3000.0f, 0, 3000.4f, 3, 0.0f, 3000.0f);
        u.Time += 3;
        pushQuote(u);
        QCOMPARE(cell(*board, 0, BidPx), QString());
        QCOMPARE(cell(*board, 0, BidVol), QString());
        QCOMPARE(cell(*board, 0, BidTotal), QString());
        QCOMPARE(cell(*board, 0, LastPx), QString());
        QCOMPARE(cell(*board, 0, Change), QString("0.00% ↓"));
    }

    void depthRows() {
        auto board = newBoard("[HotQuotesList]\nColumnList=Exchange,Contract,Bid Total,Bid Vol,Bid Px,Ask Px,"
                              "Ask Vol,Ask Total,Last Px,Status\nInstrumentList=\"214(0,0) 215(0,0) \"\n");
        MarketDataUpdate u = quote(214, 3600.0f, 2, 3600.2f, 1, 3600.0f, 3590.0f);
        setDepth(u, '1', 2, 3599.8f, 3);
        setDepth(u, '1', 3, 3599.6f, 0);
        setDepth(u, '1', 4, 3599.4f, 7);
        setDepth(u, '2', 2, 3600.4f, 4);
        pushQuote(u);
        // A double click on the Contract cell expands, on another cell asks for the chart.
        testsupport::EventCounter receiver;
        board->setMainWidget(&receiver);
        const QPoint contract = cellCentre(*board, 0, board->columnIndex(HotQuoteColumn::Contract));
        doubleClick(board->table()->viewport(), contract);
        QVERIFY(board->rowMap().at(214).expanded);
        QCOMPARE(firstRow(*board, 215), 5);
        using namespace HotQuoteColumn;
        QCOMPARE(cell(*board, 1, BidVol), QString("3"));
        QCOMPARE(cell(*board, 1, BidTotal), QString("5"));
        QCOMPARE(cell(*board, 1, BidPx), QString("3599.8"));
        QCOMPARE(cell(*board, 2, BidVol), QString());
        QCOMPARE(cell(*board, 2, BidTotal), QString());
        QCOMPARE(cell(*board, 2, BidPx), QString());
        QCOMPARE(cell(*board, 3, BidTotal), QString("12"));
        QCOMPARE(cell(*board, 1, AskTotal), QString("5"));
        QCOMPARE(cell(*board, 2, AskVol), QString());
        QCOMPARE(foreground(*board, 1, BidPx), QColor()); // depth cells get no colours
        // Exchange and Contract form one merged cell over the depth rows, Last Px and Status another.
        QTableWidget* t = board->table();
        QCOMPARE(t->rowSpan(1, board->columnIndex(Exchange)), 4);
        QCOMPARE(t->columnSpan(1, board->columnIndex(Exchange)), 2);
        QCOMPARE(t->columnSpan(1, board->columnIndex(LastPx)), 2);
        QCOMPARE(t->columnSpan(1, board->columnIndex(BidPx)), 1);
        QCOMPARE(storedList(), QString("214(1,0) 215(0,0) "));

        doubleClick(t->viewport(), cellCentre(*board, 5, board->columnIndex(LastPx)));
        deliver();
        QCOMPARE(receiver.count<ContractChangedEvent>(), 1);
        t->setCurrentCell(2, board->columnIndex(BidPx));
        board->openReflector();
        deliver();
        QCOMPARE(receiver.count<OpenReflectorEvent>(), 1);
        doubleClick(t->viewport(), contract);
        QVERIFY(!board->rowMap().at(214).expanded);
        QCOMPARE(t->rowCount(), 2);
    }

    // ---- click-to-trade ----------------------------------------------------------------------------

    void clickToTrade() {
        auto board = newBoard("[HotQuotesList]\nColumnList=Exchange,Contract,Bid Total,Bid Vol,Bid Px,Ask Px,"
                              "Ask Vol,Ask Total,Last Px,Change,Status\nInstrumentList=\"216(1,0) \"\n");
        MarketDataUpdate u = quote(216, 6100.0f, 2, 6100.4f, 3, 6100.2f, 6090.0f);
        setDepth(u, '1', 2, 6099.8f, 4);
        setDepth(u, '1', 3, 6099.6f, 6);
        setDepth(u, '2', 2, 6100.6f, 5);
        pushQuote(u);
        GeneralSettings::setDefaultLotsPerOrder(2);
        std::vector<Ticket> tickets;
        setDialogRunner([&](QDialog& dialog) {
            auto* ticket = qobject_cast<NewOrderDialogEx*>(&dialog);
            if (ticket) {
                const auto* buy = ticket->findChild<QPushButton*>("m_buyButton");
                const auto* sell = ticket->findChild<QPushButton*>("m_sellButton");
                tickets.push_back({ticket, buy->width() > sell->width(), ticket->currentOrderType().bit,
                                   ticket->findChild<QDoubleSpinBox*>("m_priceSpinBox")->value(),
                                   ticket->findChild<QSpinBox*>("m_volumeEdit")->value(),
                                   ticket->findChild<QLineEdit*>("m_symbolEdit")->text()});
            }
            return int(QDialog::Rejected);
        });
        using namespace HotQuoteColumn;
        click(*board, 0, BidPx); // a bid sells at the bid, a limit order of the default lots
        QCOMPARE(tickets.size(), std::size_t{1});
        QVERIFY(!tickets[0].isBuy);
        QCOMPARE(tickets[0].price, 6100.0);
        QCOMPARE(tickets[0].orderType, defaultOrderTypeBit(false, 0x1 | 0x2 | 0x40 | 0x80));
        QCOMPARE(tickets[0].quantity, 2);
        QCOMPARE(tickets[0].symbol, QString("SR2702"));
        click(*board, 1, AskPx); // an ask buys, here at the second level
        QCOMPARE(tickets.size(), std::size_t{2});
        QVERIFY(tickets[1].isBuy);
        QCOMPARE(tickets[1].price, 6100.6);
        QCOMPARE(tickets[1].dialog, tickets[0].dialog); // one ticket, re-targeted
        click(*board, 2, BidVol);                       // not cumulative: the default lots, a market type
        QCOMPARE(tickets[2].quantity, 2);
        QCOMPARE(tickets[2].orderType, defaultOrderTypeBit(true, 0x1 | 0x2 | 0x40 | 0x80));
        GeneralSettings::setIsDepthCumulativeVolume(true);
        click(*board, 2, BidVol);
        QCOMPARE(tickets[3].quantity, 2 + 4 + 6);
        QVERIFY(!tickets[3].isBuy);
        click(*board, 1, AskTotal);
        QCOMPARE(tickets[4].quantity, 8);
        QVERIFY(tickets[4].isBuy);
        // An ask level without price: the price is carried on from the level above by a tick a level.
        click(*board, 3, AskPx);
        QCOMPARE(tickets[5].price, 6101.0);
        click(*board, 0, LastPx);
        click(*board, 0, Change);
        click(*board, 0, Contract);
        QCOMPARE(tickets.size(), std::size_t{6});
        QCOMPARE(board->ticket(), tickets[0].dialog);
        QCOMPARE(m_boxes.size(), 0);
    }

    // ---- menus, selection, language --------------------------------------------------------------------

    void contextMenu() {
        auto board = newBoard("[HotQuotesList]\nInstrumentList=\"217(1,1) 218(0,0) \"\n");
        const auto texts = [&](const QPoint& at) {
            QStringList result;
            for (const QAction* action : board->contextMenuActions(at)) {
                result << (action ? action->whatsThis() : QString("-"));
            }
            return result;
        };
        const QHeaderView* header = board->table()->horizontalHeader();
        const QPoint onHeader = header->mapTo(board.get(), QPoint(20, header->height() / 2));
        QCOMPARE(texts(onHeader), (QStringList{"Configure Hot Quote Columns", "Resize Columns To Content",
                                               "Resize Columns To Screen"}));
        const QPoint onCells = board->table()->viewport()->mapTo(board.get(), QPoint(20, 20));
        board->table()->clearSelection();
        QCOMPARE(texts(onCells), QStringList{"Add Contracts"});
        selectRows(*board, {2}); // a depth row alone
        QCOMPARE(texts(onCells), QStringList{"Add Contracts"});
        const QStringList full{"Add Contracts", "Delete From Hot Quotes", "-", "Open Nimbal Ladder"};
        selectRows(*board, {5}); // the separator row
        QCOMPARE(texts(onCells), full);
        selectRows(*board, {6});
        QCOMPARE(texts(onCells), full);
    }

    void selectionWhileDragging() {
        auto board = newBoard("[HotQuotesList]\nInstrumentList=\"219(0,0) 220(0,0) 221(0,0) \"\n");
        QWidget* viewport = board->table()->viewport();
        const int column = board->columnIndex(HotQuoteColumn::LastPx);
        QTest::mousePress(viewport, Qt::LeftButton, {}, cellCentre(*board, 0, column));
        QCOMPARE(board->table()->selectionBehavior(), QAbstractItemView::SelectItems);
        QMouseEvent move(QEvent::MouseMove, cellCentre(*board, 2, column),
                         viewport->mapToGlobal(cellCentre(*board, 2, column)), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QCoreApplication::sendEvent(viewport, &move);
        QCOMPARE(board->table()->selectionBehavior(), QAbstractItemView::SelectRows);
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, cellCentre(*board, 2, column));
        QCOMPARE(board->table()->selectionBehavior(), QAbstractItemView::SelectItems);
    }

    void languageChange() {
        auto board = newBoard("[HotQuotesList]\nInstrumentList=\"201(0,0) 209(0,0) \"\n");
        QVERIFY(testsupport::TestLanguage::use(testsupport::TestLanguage::kChinese));
        deliver();
        const QTableWidget* t = board->table();
        const int exchange = board->columnIndex(HotQuoteColumn::Exchange);
        QCOMPARE(t->horizontalHeaderItem(exchange)->text(), trString("Exchange"));
        QVERIFY(t->horizontalHeaderItem(exchange)->text() != "Exchange");
        const QString chineseExchange = cell(*board, 0, HotQuoteColumn::Exchange);
        QCOMPARE(chineseExchange, exchangeDisplayName("CFFEX"));
        const QTableWidgetItem* status = t->item(0, board->columnIndex(HotQuoteColumn::Status));
        QCOMPARE(status->text(), tradingSessionText(static_cast<char>(status->whatsThis().toInt())));
        QVERIFY(status->text() != "Open" && status->text() != "Closed");
        QVERIFY(board->actions()[0]->text() != board->actions()[0]->whatsThis());
        QVERIFY(testsupport::TestLanguage::use(testsupport::TestLanguage::kEnglish));
        deliver();
        QCOMPARE(cell(*board, 0, HotQuoteColumn::Exchange), exchangeDisplayName("CFFEX"));
        QVERIFY(cell(*board, 0, HotQuoteColumn::Exchange) != chineseExchange);
        QCOMPARE(board->actions()[0]->text(), QString("Configure Hot Quote Columns"));
    }

    // The board's delegate draws plain cells as the standard one does: alignment, colours, selection,
    // focus, empty cells; a text too wide for its cell is elided as there.
    void delegatePaintsAsTheStandardOne() {
        const auto fill = [](QTableWidget& t) {
            t.setAlternatingRowColors(true);
            const auto put = [&](int row, int column, const QString& text, Qt::Alignment alignment) {
                auto* item = new QTableWidgetItem(text);
                item->setTextAlignment(alignment);
                t.setItem(row, column, item);
                return item;
            };
            put(0, 0, "China Financial Futures Exchange", Qt::AlignHCenter | Qt::AlignVCenter);
            put(0, 1, "IF2701", Qt::AlignLeft | Qt::AlignVCenter);
            put(0, 2, "3000.2", Qt::AlignRight | Qt::AlignVCenter)->setForeground(kUp);
            put(1, 2, "2999.8", Qt::AlignRight | Qt::AlignVCenter)->setForeground(kDown);
            put(1, 1, "", Qt::AlignRight | Qt::AlignVCenter);
            put(2, 1, "0.01% ↑", Qt::AlignRight | Qt::AlignVCenter);
            put(2, 0, "交易中", Qt::AlignHCenter | Qt::AlignVCenter);
            t.resize(420, 130);
            t.setColumnWidth(0, 120);
            t.show();
            t.setCurrentCell(1, 2);
            t.item(2, 1)->setSelected(true);
        };
        QTableWidget standard(3, 3);
        standard.setItemDelegate(new MyItemDelegate(&standard));
        QTableWidget ours(3, 3);
        auto* delegate = new HotQuoteItemDelegate(&ours);
        ours.setItemDelegate(delegate);
        fill(standard);
        fill(ours);
        QVERIFY(QTest::qWaitForWindowExposed(&ours));
        QCOMPARE(ours.grab().toImage(), standard.grab().toImage());
        QVERIFY(delegate->cachedTexts() > 0);
    }

    // The board's grid, drawn by its delegate, has the pixels of the table's own grid, over the merged depth
    // cells and a separator too, and the columns sized to their content come out as wide.
    void gridAsTheTableDrawsIt() {
        auto board = newBoard("[HotQuotesList]\nInstrumentList=\"213(1,0) 214(0,1) 215(0,0) \"\n");
        MarketDataUpdate u = quote(213, 3000.2f, 5, 3000.4f, 3, 3000.4f, 3000.0f);
        setDepth(u, '1', 2, 3000.0f, 7);
        setDepth(u, '2', 3, 3000.8f, 12);
        pushQuote(u);
        pushQuote(quote(215, 3600.0f, 2, 3600.2f, 1, 3600.0f, 3610.0f));
        QTableWidget* t = board->table();
        auto* delegate = qobject_cast<HotQuoteItemDelegate*>(t->itemDelegate());
        QVERIFY(delegate != nullptr);
        QVERIFY(delegate->drawsGrid());
        QVERIFY(!t->showGrid());
        t->setCurrentCell(0, board->columnIndex(HotQuoteColumn::BidVol));
        const auto picture = [&] {
            t->resizeColumnsToContents();
            std::vector<int> widths;
            for (int c = 0; c < t->columnCount(); ++c) {
                widths.push_back(t->columnWidth(c));
            }
            return std::make_pair(widths, t->viewport()->grab().toImage());
        };
        const auto ours = picture();
        delegate->setDrawsGrid(false);
        t->setShowGrid(true);
        const auto standard = picture();
        delegate->setDrawsGrid(true);
        t->setShowGrid(false);
        QCOMPARE(ours.first, standard.first);
        QCOMPARE(ours.second, standard.second);
    }

    // Number texts, which the delegate places from their glyphs' advances, come out as when it lays them out
    // like other texts: every number character, every alignment, colours, selection and focus, each picture
    // taken twice (the second from what the delegate kept), and again after the texts, colours and font
    // change.
    void numbersPaintAsLaidOutTexts() {
        constexpr int kRows = 8;
        constexpr int kColumns = 4;
        const QString patterns[] = {"%1.2",     "-0.%1",   "+%1.75%", "10:%1:45", "1,%1,567", "%1",
                                    "-1,%1.00", "0.000%1", "%1%",     "+%1",      "%1:%1",    "%1-%1"};
        const Qt::Alignment alignments[] = {
            Qt::AlignLeft | Qt::AlignVCenter, Qt::AlignRight | Qt::AlignVCenter,
            Qt::AlignHCenter | Qt::AlignVCenter, Qt::AlignRight | Qt::AlignTop};
        const auto fill = [&](QTableWidget& t, int round) {
            const QColor colours[] = {kUp, kDown, QColor(Qt::black), QColor(30, 60, 200 - 40 * round)};
            for (int row = 0; row < kRows; ++row) {
                for (int column = 0; column < kColumns; ++column) {
                    const int k = row * kColumns + column;
                    const QString text =
                        patterns[(k + round) % std::size(patterns)].arg(k * 7919 + round * 104729);
                    auto* item = t.item(row, column);
                    if (!item) {
                        item = new QTableWidgetItem;
                        t.setItem(row, column, item);
                    }
                    item->setText(text);
                    item->setTextAlignment(alignments[(k + round) % std::size(alignments)]);
                    if ((k + round) % 5 != 0) {
                        item->setForeground(colours[(k + round) % std::size(colours)]);
                    } else {
                        item->setData(Qt::ForegroundRole, QVariant());
                    }
                }
            }
        };
        QTableWidget standard(kRows, kColumns);
        auto* layingOut = new HotQuoteItemDelegate(&standard);
        layingOut->setPlacesNumbersByAdvances(false);
        standard.setItemDelegate(layingOut);
        QTableWidget ours(kRows, kColumns);
        auto* delegate = new HotQuoteItemDelegate(&ours);
        ours.setItemDelegate(delegate);
        for (QTableWidget* t : {&standard, &ours}) {
            t->setAlternatingRowColors(true);
            t->resize(520, 300);
            t->show();
        }
        QVERIFY(QTest::qWaitForWindowExposed(&ours));
        const auto same = [&](const char* when) {
            for (int pass = 0; pass < 2; ++pass) {
                const QImage expected = standard.grab().toImage();
                QImage image = ours.grab().toImage();
                QVERIFY2(image == expected, when);
                QImage rendered(ours.size(), QImage::Format_ARGB32_Premultiplied);
                QImage renderedExpected(standard.size(), QImage::Format_ARGB32_Premultiplied);
                ours.render(&rendered);
                standard.render(&renderedExpected);
                QVERIFY2(rendered == renderedExpected, when);
            }
        };
        for (int round = 0; round < 3; ++round) {
            fill(standard, round);
            fill(ours, round);
            same("texts and colours");
            QVERIFY2(delegate->placesNumbersByAdvances(ours.font()), "numbers laid out as other texts");
            QVERIFY(!layingOut->placesNumbersByAdvances(standard.font()));
        }
        for (QTableWidget* t : {&standard, &ours}) {
            t->setCurrentCell(2, 1);
            t->item(3, 2)->setSelected(true);
            t->item(5, 0)->setSelected(true);
        }
        same("selection and focus");
        QFont larger = ours.font();
        larger.setPointSizeF(larger.pointSizeF() * 1.3);
        larger.setBold(true);
        for (QTableWidget* t : {&standard, &ours}) {
            t->setFont(larger);
        }
        fill(standard, 3);
        fill(ours, 3);
        same("another font");
        QVERIFY2(delegate->placesNumbersByAdvances(larger), "numbers laid out as other texts");
    }

    // A quote repaints the cells it changed, not its whole row, nor the other rows.
    void quoteRepaintsItsChangedCells() {
        auto board = newBoard("[HotQuotesList]\nInstrumentList=\"213(0,0) 215(0,0) \"\n");
        MarketDataUpdate u = quote(213, 3000.2f, 5, 3000.4f, 3, 3000.4f, 3000.0f);
        pushQuote(u);
        pushQuote(quote(215, 3600.0f, 2, 3600.2f, 1, 3600.0f, 3610.0f));
        QTest::qWait(50); // the repaint of those
        QTableWidget* t = board->table();
        PaintRegionSpy spy(t->viewport());
        u.Time += 1;
        u.DepthVolumes[kBestBidEntry] = 9;
        pushQuote(u);
        QVERIFY(QTest::qWaitFor([&] { return !spy.region().isEmpty(); }, 2000));
        QTest::qWait(50);
        const auto rect = [&](int row, std::uint32_t column) {
            return t->visualRect(t->model()->index(row, board->columnIndex(column)));
        };
        using namespace HotQuoteColumn;
        QCOMPARE(cell(*board, 0, BidVol), QString("9"));
        QVERIFY(spy.region().contains(rect(0, BidVol)));
        QVERIFY(!spy.region().intersects(rect(0, BidPx)));
        QVERIFY(!spy.region().intersects(rect(0, Contract)));
        QVERIFY(!spy.region().intersects(rect(1, BidVol)));
    }

    // ---- the selector ------------------------------------------------------------------------------

    void selectorModes_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("futures");
        QTest::addColumn<bool>("basket");
        QTest::addColumn<bool>("spread");
        QTest::newRow("all contracts") << int(AllContracts) << true << true << true;
        QTest::newRow("only portfolios") << int(OnlyPortfolios) << false << true << false;
        QTest::newRow("without portfolios") << int(WithoutPortfolios) << true << false << false;
    }
    void selectorModes() {
        QFETCH(int, mode);
        QFETCH(bool, futures);
        QFETCH(bool, basket);
        QFETCH(bool, spread);
        SelectorDialog selector(nullptr, static_cast<SelectorMode>(mode));
        QCOMPARE(selector.windowFlags() & Qt::Popup, Qt::Popup);
        QCOMPARE(selector.isListed(201), futures);
        QCOMPARE(selector.isListed(301), futures);
        QCOMPARE(selector.isListed(304), basket);
        QCOMPARE(selector.isListed(305), spread);
    }

    void selectorTree() {
        SelectorDialogWithOutPortfolios selector;
        QTreeWidgetEx* tree = selector.tree();
        QCOMPARE(tree->topLevelItemCount(), 4); // CFFEX, CZCE, SHFE, SIMX
        QCOMPARE(tree->topLevelItem(0)->whatsThis(1), QString("CFFEX"));
        QTreeWidgetItem* cffex = tree->topLevelItem(0);
        QCOMPARE(cffex->whatsThis(0), QString("Exchange"));
        QCOMPARE(cffex->child(0)->whatsThis(1), QString("IF"));
        QCOMPARE(cffex->child(0)->whatsThis(0), QString("Commodity"));
        QCOMPARE(cffex->child(0)->childCount(), 4);
        QTreeWidgetItem* first = cffex->child(0)->child(0);
        QCOMPARE(first->whatsThis(0), QString("Contract"));
        QCOMPARE(first->whatsThis(1), QString("201"));
        QCOMPARE(first->text(0), QString("IF2701"));
        // Stocks gather under one commodity, the pair under FOREX.
        QTreeWidgetItem* simx = tree->topLevelItem(3);
        QCOMPARE(simx->childCount(), 2);
        QCOMPARE(simx->child(0)->whatsThis(1), QString("FOREX"));
        QCOMPARE(simx->child(1)->whatsThis(1), QString("STOCK"));
        QCOMPARE(simx->child(1)->childCount(), 2);

        // Taken out in any order and put back, the contracts of a product stay by expiry.
        selector.removeContract(203);
        selector.removeContract(201);
        selector.addContract(203);
        selector.addContract(201);
        selector.addContract(201);
        QCOMPARE(cffex->child(0)->childCount(), 4);
        QCOMPARE(cffex->child(0)->child(0)->whatsThis(1), QString("201"));
        QCOMPARE(cffex->child(0)->child(2)->whatsThis(1), QString("203"));
        // The last contract of the last commodity of an exchange takes the exchange with it.
        selector.removeContract(301);
        selector.removeContract(302);
        selector.removeContract(303);
        QCOMPARE(tree->topLevelItemCount(), 3);
        selector.removeContract(301); // not listed: nothing
        selector.addContract(4242);   // unknown: logged, nothing
        QCOMPARE(tree->topLevelItemCount(), 3);

        // A double click hands over the selection; an exchange alone gives the header line only.
        QSignalSpy spy(&selector, &SelectorDialog::dblClickSelectedContractInfo);
        tree->clearSelection();
        cffex->setSelected(true);
        selector.onDblClickContractTreeWidget(cffex, 0);
        QCOMPARE(spy.size(), 1);
        QCOMPARE(spy.at(0).at(0).toString(), QString("CONTRACTS\n"));
        tree->clearSelection();
        selector.contractItem(202)->setSelected(true);
        selector.contractItem(212)->setSelected(true);
        selector.onDblClickContractTreeWidget(selector.contractItem(212), 0);
        QCOMPARE(spy.at(1).at(0).toString(), QString("CONTRACTS\n202\n212\n"));
        tree->clearSelection();
        selector.onDblClickContractTreeWidget(nullptr, 0);
        QCOMPARE(spy.size(), 2);
    }

    // The commodity key never depends on the language: a stock offered after a switch joins the stocks.
    void selectorKeepsItsKeysAcrossLanguages() {
        SelectorDialogWithOutPortfolios selector;
        selector.removeContract(302);
        QVERIFY(testsupport::TestLanguage::use(testsupport::TestLanguage::kChinese));
        deliver();
        QTreeWidgetItem* simx = selector.tree()->topLevelItem(3);
        QVERIFY(simx->child(1)->text(0) != "STOCK");
        QVERIFY(selector.tree()->topLevelItem(0)->text(0) != "CFFEX");
        selector.addContract(302);
        QCOMPARE(simx->childCount(), 2);
        QCOMPARE(simx->child(1)->childCount(), 2);
    }

    // Two securities with the same expiry and code are two contracts.
    void selectorTwins() {
        LocalClient local;
        SecurityDefinition a = m_session.client().securities().at(201);
        SecurityDefinition b = a;
        b.SecurityID = 901;
        local.addSecurityDefinition(a);
        local.addSecurityDefinition(b);
        setShellTradeClient(&local);
        SelectorDialog selector(nullptr, AllContracts);
        QCOMPARE(selector.listedContracts(), (Ids{201, 901}));
        QCOMPARE(selector.tree()->topLevelItem(0)->child(0)->childCount(), 2);
        selector.removeContract(201);
        QCOMPARE(selector.listedContracts(), (Ids{901}));
        deliver();
    }

    // ---- pictures ----------------------------------------------------------------------------------

    void screenshots_data() {
        QTest::addColumn<QString>("language");
        QTest::newRow("en") << testsupport::TestLanguage::kEnglish;
        QTest::newRow("zh_CN") << testsupport::TestLanguage::kChinese;
    }
    void screenshots() {
        QFETCH(QString, language);
        QVERIFY(testsupport::TestLanguage::use(language));
        QByteArray list = "[HotQuotesList]\nInstrumentList=\"";
        for (std::uint32_t id = 201; id <= 220; ++id) {
            list += QByteArray::number(id) + (id == 205 ? "(1,0) " : id == 210 ? "(0,1) " : "(0,0) ");
        }
        auto board = newBoard(list + "\"\n");
        QCOMPARE(board->rowMap().size(), std::size_t{20});
        const auto& instruments = boardConfig().instruments;
        for (const auto& instr : instruments) {
            if (instr.id > 220) {
                continue;
            }
            const float p = static_cast<float>(instr.referencePrice);
            MarketDataUpdate u = quote(instr.id, p - 0.2f, 3 + instr.id % 7, p + 0.2f, 2 + instr.id % 5, p,
                                       p - static_cast<float>(instr.id % 3) + 1.0f);
            for (int level = 2; level <= 5; ++level) {
                setDepth(u, '1', level, p - 0.2f * level, level * 2);
                setDepth(u, '2', level, p + 0.2f * level, level + 1);
            }
            pushQuote(u);
        }
        board->resizeColumnsToContent();
        board->resizeColumnsToScreen();
        QTest::qWait(50); // the view lays out its scroll bars on a timer
        QVERIFY(testsupport::saveScreenshot(board.get(), "HotQuotesDialog"));
        // The board's own selector lists what the board does not show; the picture is of a full one.
        board->showSelector();
        QVERIFY(board->selector()->isVisible());
        QCOMPARE(board->selector()->height(), board->table()->height() * 4 / 5);
        board->selector()->hide();
        SelectorDialogWithOutPortfolios selector;
        selector.show();
        selector.tree()->expandAll();
        QTest::qWait(50);
        QVERIFY(testsupport::saveScreenshot(&selector, "SelectorDialog"));
    }
};

QTEST_MAIN(TestQuoteBoard)
#include "tst_quoteboard.moc"
