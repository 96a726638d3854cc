// The order ticket, driven offscreen at event positions against a trade client logged on to the simulated
// trading server: the types it offers, its layout by type, the tick check, the refusals that keep it open,
// the order it places as it reaches the server, and its screenshots in English and Chinese.

#include "tests/orders/support/MessageBoxRecorder.h"
#include "tests/support/Screenshots.h"
#include "tests/support/SimSession.h"
#include "tests/support/TestLanguage.h"

#include "app/core/AppDataHelper.h"
#include "app/core/GeneralSettings.h"
#include "app/core/IniSetting.h"
#include "app/core/Vocabulary.h"
#include "client/core/LogicalPosition.h"
#include "client/tradeclient/TradeClient.h"
#include "orders/widgets/NewOrderDialogEx.h"
#include "shell/colours/ColorSettings.h"
#include "shell/colours/ThemeConfig.h"
#include "sim/Simulator.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest>

using testsupport::SimSession;
using testsupport::TestLanguage;
using testsupport::waitUntil;

namespace {

constexpr std::uint32_t kAccount = 31;
constexpr std::uint32_t kSecondAccount = 32;
constexpr std::uint32_t kNative = 201;     // every order type, tick 0.2, one decimal
constexpr std::uint32_t kLimitOnly = 204;  // Limit only
constexpr std::uint32_t kMarketOnly = 205; // Market only
constexpr std::uint32_t kNoTypes = 206;    // no order type at all

// Copies the base instrument, so tick size and decimals stay those of the base; identity and order
// types change. For id 204 the symbol is "S204", and the code and exchange security ID are "C204".
quorvex::sim::InstrumentSpec like(const quorvex::sim::InstrumentSpec& base, std::uint32_t id, unsigned mask) {
    quorvex::sim::InstrumentSpec instr = base;
    instr.id = id;
    // Built in strings of their own and moved in: GCC 12's -Wrestrict misreads the inlined string copies.
    const std::string number = std::to_string(id);
    std::string symbol("S");
    symbol.append(number);
    std::string code("C");
    code.append(number);
    instr.symbol = std::move(symbol);
    instr.code = std::move(code);
    // Reads instr.code, not the local string, which has been moved from by now.
    instr.exchSecurityId = instr.code;
    instr.ordTypeMask = mask;
    return instr;
}

// Adds three restricted instruments to the default session. like() returns a finished copy before
// push_back() runs, so growing the vector can't disturb the reference to its first element.
quorvex::sim::SimConfig config() {
    quorvex::sim::SimConfig c = SimSession::defaultConfig();
    c.instruments.push_back(like(c.instruments[0], kLimitOnly, 0x1));
    c.instruments.push_back(like(c.instruments[0], kMarketOnly, 0x40));
    c.instruments.push_back(like(c.instruments[0], kNoTypes, 0));
    return c;
}

} // namespace

class TestOrderTicket : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void heightsByType_data();
    void heightsByType();
    void offeredTypes_data();
    void offeredTypes();
    void offTickPriceDisablesBuyAndSell();
    void quantityAboveTheMaximum();
    void placedOrderComesBackFilled();
    void limitOrderOnTheWire();
    void syntheticStopOnTheWire();
    void goodTillDateCarriesTheExpiry();
    void refusalsKeepTheTicketOpen();
    void confirmationFirst();
    void bestPriceLine();
    void singleAccountLayout_data();
    void singleAccountLayout();
    void singleAccountSendsToTheDefaultAccount();
    void screenshots_data();
    void screenshots();

private:
    // A ticket for the instrument, with its own OrdTypeMask unless another mask is given.
    std::unique_ptr<NewOrderDialogEx> ticket(std::uint32_t instrument, unsigned defaultBit, bool buy = true,
                                             double price = 3000.4, int quantity = 1, unsigned mask = 0);
    void click(NewOrderDialogEx& dialog, const char* button);
    // Looks a widget up by type and object name at run time. Renaming one in the dialog still
    // compiles here but yields null, so the names used in these tests have to follow the dialog.
    template <class W> W* child(NewOrderDialogEx& dialog, const char* name) {
        return dialog.findChild<W*>(QString::fromLatin1(name));
    }
    std::vector<Order> requests(std::size_t n);
    // Logs on again as a user who trades the given accounts only.
    bool restartWithAccounts(const std::vector<std::uint32_t>& accounts);

    QTemporaryDir m_folder;
    // The theme code is given a plain pointer to this object, so it has to live until
    // cleanupTestCase() takes that pointer back.
    std::unique_ptr<IniSetting> m_ini;
    std::unique_ptr<SimSession> m_session;
};

// Prepares what all tests share: the data folder, the languages and a colour theme. The directory
// is set before the data folder is initialised, and the ini file is handed over complete before
// the themes are loaded.
void TestOrderTicket::initTestCase() {
    QVERIFY(m_folder.isValid());
    AppDataHelper::setAppDir(QStringLiteral(QUORVEX_BIN_DIR));
    AppDataHelper::initDataDir();
    TestLanguage::setUp();
    // A theme whose price colours the best-price line shows.
    m_ini = std::make_unique<IniSetting>(m_folder.path() + QStringLiteral("/user.ini"));
    const QString theme = QStringLiteral("Configuration_1");
    m_ini->setString(theme, QStringLiteral("ConfigName"), QStringLiteral("White"));
    m_ini->setString(theme, QStringLiteral("MainChartTemplate"), QStringLiteral("WhiteMain"));
    m_ini->setString(theme, QStringLiteral("TickDataChartTemplate"), QStringLiteral("WhiteTick"));
    // The colours are stored as red, green and blue separated by blanks; the check at the end
    // proves this one was parsed. bestPriceLine() expects the same two colours in its markup.
    m_ini->setString(QStringLiteral("Configuration_1"), QStringLiteral("IncreasedPriceColor"),
                     QStringLiteral("220 20 60"));
    m_ini->setString(QStringLiteral("Configuration_1"), QStringLiteral("DecreasedPriceColor"),
                     QStringLiteral("0 128 0"));
    m_ini->setString(QStringLiteral("Configuration"), QStringLiteral("ActiveConfig"), QStringLiteral("1"));
    setChartIniSetting(m_ini.get());
    loadThemeConfigs();
    QCOMPARE(increasedPriceColor(), QColor(220, 20, 60));
}

// Starts a session of its own for each test and data row. Clearing the simulator's list last means
// that requests() counts from zero for the ticket under test.
void TestOrderTicket::init() {
    GeneralSettings::resetToDefaults();
    m_session = std::make_unique<SimSession>();
    QVERIFY(m_session->start(config()));
    m_session->simulator().clearOrderRequests();
}

// A failed check returns from a test at once, so a test that switched language or settings may
// never reach its own restore. Doing it here keeps the next test independent of that.
void TestOrderTicket::cleanup() {
    m_session.reset();
    GeneralSettings::resetToDefaults();
    TestLanguage::use(TestLanguage::kEnglish);
}

void TestOrderTicket::cleanupTestCase() {
    // m_ini is destroyed with the test object; the pointer handed out in initTestCase() must not
    // outlast it.
    setChartIniSetting(nullptr);
}

// Builds a ticket as a window would, from the definition the client received at logon; the
// instrument has to be one from config(). The second price is one tick above the first, so an
// off-tick preset such as 3000.3 makes both prices off-tick.
std::unique_ptr<NewOrderDialogEx> TestOrderTicket::ticket(std::uint32_t instrument, unsigned defaultBit,
                                                          bool buy, double price, int quantity,
                                                          unsigned mask) {
    const SecurityDefinition d = *m_session->client().security(instrument);
    auto dialog = std::make_unique<NewOrderDialogEx>(
        instrument, QStringLiteral("C%1").arg(instrument), d.DecimalPlace, defaultBit,
        mask != 0 ? mask : d.OrdTypeMask, d.TickSize, price, price + 0.2, buy, quantity, 0);
    // Child widgets report isVisible() as false until their dialog is shown, and many checks rely
    // on that property.
    dialog->show();
    QCoreApplication::sendPostedEvents();
    return dialog;
}

// Sends a real mouse press and release to the button's centre instead of calling a slot, so a
// disabled button stays silent. The click is handled before this returns, so a test expecting a
// message box creates its recorder first.
void TestOrderTicket::click(NewOrderDialogEx& dialog, const char* button) {
    QPushButton* b = child<QPushButton>(dialog, button);
    QVERIFY(b != nullptr);
    QTest::mouseClick(b, Qt::LeftButton, Qt::NoModifier, b->rect().center());
    QCoreApplication::sendPostedEvents();
}

// The order crosses a connection, so it arrives some time after the click. On a timeout this
// returns whatever has come in, which is why callers check the size before they read an element.
std::vector<Order> TestOrderTicket::requests(std::size_t n) {
    std::vector<Order> received;
    waitUntil([&] {
        received = m_session->simulator().orderRequests();
        // At least n, not exactly n: a surplus order that has already arrived stays in the result
        // and fails the caller's size check.
        return received.size() >= n;
    });
    return received;
}

// Replaces the session and changes the first user's accounts. A ticket from the old session has to
// be destroyed before this call. The result is true once the client knows as many accounts as were
// given, so an empty list works too.
bool TestOrderTicket::restartWithAccounts(const std::vector<std::uint32_t>& accounts) {
    m_session.reset();
    quorvex::sim::SimConfig c = config();
    c.users[0].accounts = accounts;
    m_session = std::make_unique<SimSession>();
    if (!m_session->start(c)) {
        return false;
    }
    m_session->simulator().clearOrderRequests();
    return m_session->client().accounts().size() == accounts.size();
}

// The heights add up by rows: Market has 239, one price row adds 30 (269), a second adds 30 more
// (299), and the expiry row adds 32 (331). The expiry row sits above the prices, so it also moves
// the first price from 147 to 179.
void TestOrderTicket::heightsByType_data() {
    QTest::addColumn<unsigned>("bit");
    QTest::addColumn<int>("height");
    QTest::addColumn<bool>("expiry");
    QTest::addColumn<bool>("price");
    QTest::addColumn<bool>("price2");
    QTest::addColumn<int>("priceTop");
    QTest::addColumn<QString>("priceLabel");
    QTest::newRow("Limit") << 0x1u << 269 << false << true << false << 147 << "Price:";
    // The last two values are fillers: heightsByType() doesn't look at position or label while the
    // price row is hidden.
    QTest::newRow("Market") << 0x40u << 239 << false << false << false << 147 << "Price:";
    QTest::newRow("Stop-Limit") << 0x10000u << 299 << false << true << true << 147 << "Trigger Price:";
    QTest::newRow("Stop-Limit-GTD") << 0x40000u << 331 << true << true << true << 179 << "Trigger Price:";
}

void TestOrderTicket::heightsByType() {
    QFETCH(unsigned, bit);
    QFETCH(int, height);
    QFETCH(bool, expiry);
    QFETCH(bool, price);
    QFETCH(bool, price2);
    QFETCH(int, priceTop);
    QFETCH(QString, priceLabel);
    // Opens as Limit and then switches, so the layout is tested after a change of type and not as
    // first built.
    auto dialog = ticket(kNative, 0x1);
    QVERIFY(dialog->selectOrderType(bit));
    QCOMPARE(dialog->height(), height);
    QCOMPARE(dialog->width(), 356);
    QCOMPARE(child<QDateTimeEdit>(*dialog, "m_expiryDateTimeEdit")->isVisible(), expiry);
    QCOMPARE(child<QDoubleSpinBox>(*dialog, "m_priceSpinBox")->isVisible(), price);
    QCOMPARE(child<QDoubleSpinBox>(*dialog, "m_price2SpinBox")->isVisible(), price2);
    if (price) {
        QCOMPARE(child<QDoubleSpinBox>(*dialog, "m_priceSpinBox")->y(), priceTop);
        QCOMPARE(child<QLabel>(*dialog, "m_priceLabel")->text(), priceLabel);
    } else {
        // Switching from Limit to Market must clear the 3000.4 preset, so that no leftover price
        // stays behind the hidden row.
        QCOMPARE(child<QDoubleSpinBox>(*dialog, "m_priceSpinBox")->value(), 0.0);
    }
    if (price2) {
        QCOMPARE(child<QDoubleSpinBox>(*dialog, "m_price2SpinBox")->y(), priceTop + 30);
        QCOMPARE(child<QLabel>(*dialog, "m_price2Label")->text(), QStringLiteral("Limit Price:"));
    }
    // The buttons and the best-price line sit at the bottom, whatever the height.
    QPushButton* buy = child<QPushButton>(*dialog, "m_buyButton");
    // A QRect's bottom() is the last pixel inside it, one less than top plus height, hence the
    // extra -1. With a 17-pixel margin, a ticket 269 high has its buttons end at 251.
    QCOMPARE(buy->geometry().bottom(), height - 17 - 1);
    // The open/close, hedger and tag rows stay outside the shown area.
    QVERIFY(child<QComboBox>(*dialog, "m_tagNameComboBox")->y() > dialog->height());
}

// The "#" marks types offered as synthetic. They depend on what the instrument has natively: Limit
// brings the two that end in a limit order, Market the two that end in a market order. The columns
// are typed unsigned, so the values need the u suffix or a cast to match.
void TestOrderTicket::offeredTypes_data() {
    QTest::addColumn<unsigned>("instrument");
    QTest::addColumn<unsigned>("mask"); // the window's mask, 0 for the instrument's own
    QTest::addColumn<bool>("synthetic");
    QTest::addColumn<QStringList>("texts");
    QTest::newRow("Limit only") << unsigned(kLimitOnly) << 0u << true
                                << QStringList{"Limit", "#Stop-Limit", "#Limit-If-Touched"};
    QTest::newRow("Market only") << unsigned(kMarketOnly) << 0u << true
                                 << QStringList{"Market", "#Stop", "#Market-If-Touched"};
    QTest::newRow("Limit only, synthetic off") << unsigned(kLimitOnly) << 0u << false << QStringList{"Limit"};
    QTest::newRow("no type, synthetic off") << unsigned(kNoTypes) << 0u << false << QStringList{};
    // The window's mask decides, not the instrument's: Limit and Market of an instrument that has all.
    QTest::newRow("window's mask")
        << unsigned(kNative) << 0x41u << true
        << QStringList{"Limit", "Market", "#Stop", "#Stop-Limit", "#Market-If-Touched", "#Limit-If-Touched"};
}

void TestOrderTicket::offeredTypes() {
    QFETCH(unsigned, instrument);
    QFETCH(unsigned, mask);
    QFETCH(bool, synthetic);
    QFETCH(QStringList, texts);
    if (!synthetic) {
        // The ini file lives in this block alone, so the settings are loaded from it at once and
        // the pointer is withdrawn before it goes out of scope. cleanup() turns the synthetic
        // types back on.
        IniSetting ini(m_folder.path() + QStringLiteral("/general.ini"));
        ini.setBool(QStringLiteral("GeneralSettings"), QStringLiteral("IsShowSyntheticOrderTypes"), false);
        GeneralSettings::setIniSetting(&ini);
        GeneralSettings::load();
        GeneralSettings::setIniSetting(nullptr);
        QVERIFY(!GeneralSettings::isShowSyntheticOrderTypes());
    }
    // Asks for Limit even where it isn't offered, as with kMarketOnly; the list must come out
    // right all the same.
    auto dialog = ticket(instrument, 0x1, true, 3000.4, 1, mask);
    QComboBox* types = child<QComboBox>(*dialog, "m_ordTypeComboBox");
    QStringList shown;
    for (int i = 0; i < types->count(); ++i) {
        shown << types->itemText(i);
    }
    QCOMPARE(shown, texts);
    // With 3000.4 on the tick, an empty list is the one thing here that can stop the order.
    QCOMPARE(dialog->canPlaceOrder(), !texts.isEmpty());
}

void TestOrderTicket::offTickPriceDisablesBuyAndSell() {
    // Preset off its tick: both buttons off from the start.
    auto dialog = ticket(kNative, 0x1, true, 3000.3);
    // 3000.3 / 0.2 is 15001.5 ticks, so it is refused; 3000.4 is 15002 ticks and passes below.
    QVERIFY(!dialog->canPlaceOrder());
    QDoubleSpinBox* price = child<QDoubleSpinBox>(*dialog, "m_priceSpinBox");
    QDoubleSpinBox* price2 = child<QDoubleSpinBox>(*dialog, "m_price2SpinBox");
    price->setValue(3000.4);
    QVERIFY(dialog->canPlaceOrder());
    // Two prices are judged together: a good second price never clears a bad first one.
    QVERIFY(dialog->selectOrderType(0x10000));
    price->setValue(3000.5);
    // Set after the bad first price on purpose. If each box judged itself alone, this last change,
    // on the tick at 15003, would switch the buttons back on.
    price2->setValue(3000.6);
    QVERIFY(!dialog->canPlaceOrder());
    price->setValue(3000.6);
    QVERIFY(dialog->canPlaceOrder());
    // The reverse case: the first price is fine and the second is off, at 14999.5 ticks.
    price2->setValue(2999.9);
    QVERIFY(!child<QPushButton>(*dialog, "m_buyButton")->isEnabled());
    QVERIFY(!child<QPushButton>(*dialog, "m_sellButton")->isEnabled());
    // A market order shows no price: the preset it keeps in the hidden box is not judged until shown.
    auto market = ticket(kNative, 0x40, true, 3000.3);
    QVERIFY(market->canPlaceOrder());
    QVERIFY(market->selectOrderType(0x1));
    QVERIFY(!market->canPlaceOrder());
    // A disabled button sends nothing.
    click(*dialog, "m_sellButton");
    // Gives an order sent by mistake time to reach the simulator; without the wait the empty list
    // would prove little.
    QTest::qWait(100);
    QVERIFY(m_session->simulator().orderRequests().empty());
}

// Uses a market order, so no price check can interfere, and 1000 lots, the smallest quantity above
// the limit of 999. The box has to accept 1000, so the refusal comes at the click and not from the
// spin box.
void TestOrderTicket::quantityAboveTheMaximum() {
    GeneralSettings::setMaximumLotsPerOrder(999);
    auto dialog = ticket(kNative, 0x40);
    child<QSpinBox>(*dialog, "m_volumeEdit")->setValue(1000);
    MessageBoxRecorder boxes;
    click(*dialog, "m_buyButton");
    QCOMPARE(boxes.count(), 1);
    QCOMPARE(boxes.last().icon, QMessageBox::Critical);
    QCOMPARE(boxes.last().title, QStringLiteral("Error"));
    QCOMPARE(boxes.last().text, QStringLiteral("The quantity is larger than the maximum lots value, \nplease "
                                               "change the setting or try again."));
    QVERIFY(dialog->isVisible());
    // A QDialog's result is Rejected from the start, so this says just that it wasn't accepted.
    // The visibility check before it shows that the ticket wasn't closed either.
    QCOMPARE(dialog->result(), int(QDialog::Rejected));
    QTest::qWait(100);
    QVERIFY(m_session->simulator().orderRequests().empty());
}

// Follows one order all the way: click, request at the simulator, fill back in the client's book,
// position. A market order needs no price, so a preset of 0 is fine.
void TestOrderTicket::placedOrderComesBackFilled() {
    auto dialog = ticket(kNative, 0x40, true, 0, 3);
    QCOMPARE(dialog->currentOrderType().bit, 0x40u);
    click(*dialog, "m_buyButton");
    QCOMPARE(dialog->result(), int(QDialog::Accepted));
    QVERIFY(!dialog->isVisible());
    const auto received = requests(1);
    QCOMPARE(received.size(), std::size_t(1));
    // These are FIX codes: OrdType '1' is Market and Side '1' is Buy. Further down, '2' stands for
    // Limit and Sell respectively, and '3' for Stop.
    QCOMPARE(received[0].OrdType, '1');
    QCOMPARE(received[0].Side, '1');
    QCOMPARE(received[0].OrderQty, 3);
    QCOMPARE(received[0].AccountID, kAccount);
    // The request having arrived doesn't mean the fill is back, so this waits a second time. Only
    // the flag leaves the callback; the reference to the book is used inside it alone.
    QVERIFY(waitUntil([&] {
        bool filled = false;
        m_session->client().withOrderBook(kNative, [&](const OrderBook& book) {
            for (const std::uint32_t id : book.allOrders()) {
                filled = filled || book.lastExecutionReport(id).OrdStatus == OrdStatus::Filled;
            }
        });
        return filled;
    }));
    const auto position = m_session->client().logicalPosition(kAccount, 0, kNative);
    // Equals the order's quantity because the session is new and the account starts flat in this
    // instrument.
    QVERIFY(position && position->getPosition() == 3);
}

void TestOrderTicket::limitOrderOnTheWire() {
    auto dialog = ticket(kNative, 0x1, false, 3010.0, 2);
    // The chosen account, not the default one.
    QComboBox* accounts = child<QComboBox>(*dialog, "m_accountComboBox");
    // Each entry carries its account ID as item data, so the choice doesn't depend on the order or
    // the text of the list.
    accounts->setCurrentIndex(accounts->findData(QVariant(kSecondAccount)));
    dialog->selectTag(QStringLiteral("测试标签"));
    // Changed after opening, so the order must take the price from the box at the click and not
    // the 3010.0 preset.
    child<QDoubleSpinBox>(*dialog, "m_priceSpinBox")->setValue(3010.2);
    click(*dialog, "m_sellButton");
    QCOMPARE(dialog->result(), int(QDialog::Accepted));
    const auto received = requests(1);
    QCOMPARE(received.size(), std::size_t(1));
    const Order& order = received[0];
    QCOMPARE(order.OrdType, '2');
    QCOMPARE(order.TimeInForce, '0');
    QCOMPARE(order.Side, '2');
    QCOMPARE(order.Price, 3010.2);
    QCOMPARE(order.OrderQty, 2);
    QCOMPARE(order.AccountID, kSecondAccount);
    // A type the instrument supports natively carries no flags, in contrast to the synthetic stop
    // in the next test.
    QCOMPARE(order.OrderInfoMask, 0u);
    // The tag travels in its 10 bytes, cut before the character that would not fit.
    QCOMPARE(order.ReserveBits, std::uint8_t(1));
    // Each of these characters takes 3 bytes in UTF-8. All four would need 12 bytes, three need 9,
    // so the tenth byte stays zero.
    QCOMPARE(QString::fromUtf8(order.Reserve1, 9), QStringLiteral("测试标"));
    QCOMPARE(order.Reserve1[9], '\0');
    // The list keeps the tag in its shortened form, the same text the server received.
    QVERIFY(child<QComboBox>(*dialog, "m_tagNameComboBox")->findText(QStringLiteral("测试标")) >= 0);
}

// The instrument has Market only, so the stop has to be a synthetic one. It still goes out as
// OrdType '3', with the trigger in Price, and the two flags tell the server how to treat it.
void TestOrderTicket::syntheticStopOnTheWire() {
    auto dialog = ticket(kMarketOnly, 0x40);
    QComboBox* types = child<QComboBox>(*dialog, "m_ordTypeComboBox");
    // Selected by its visible text, as a user would do it, which also checks that the price label
    // follows the combo box.
    types->setCurrentIndex(types->findText(QStringLiteral("#Stop")));
    QVERIFY(dialog->currentOrderType().synthetic);
    QCOMPARE(child<QLabel>(*dialog, "m_priceLabel")->text(), QStringLiteral("Trigger Price:"));
    child<QDoubleSpinBox>(*dialog, "m_priceSpinBox")->setValue(3050.0);
    click(*dialog, "m_buyButton");
    const auto received = requests(1);
    QCOMPARE(received.size(), std::size_t(1));
    QCOMPARE(received[0].OrdType, '3');
    QCOMPARE(received[0].TimeInForce, '0');
    QCOMPARE(received[0].OrderInfoMask, kOrderInfoSynthetic | kOrderInfoServerTrigger);
    QCOMPARE(received[0].Price, 3050.0);
}

void TestOrderTicket::goodTillDateCarriesTheExpiry() {
    auto dialog = ticket(kNative, 0x10);
    QCOMPARE(dialog->currentOrderType().bit, 0x10u);
    QVERIFY(child<QDateTimeEdit>(*dialog, "m_expiryDateTimeEdit")->isVisible());
    // Forty days ahead always falls in a later month, so mixing up the month or the year would
    // show.
    const QDate expiry = QDate::currentDate().addDays(40);
    child<QDateTimeEdit>(*dialog, "m_expiryDateTimeEdit")->setDate(expiry);
    click(*dialog, "m_buyButton");
    const auto received = requests(1);
    QCOMPARE(received.size(), std::size_t(1));
    QCOMPARE(received[0].TimeInForce, '6');
    // The date travels as one decimal number, year first: 5 March 2027 becomes 2027 * 10000 + 3 *
    // 100 + 5 = 20270305.
    QCOMPARE(received[0].ExpireDate,
             static_cast<std::uint32_t>(expiry.year() * 10000 + expiry.month() * 100 + expiry.day()));
}

// Goes through two refusals on one ticket. Each cause is removed or added on its own, and the
// recorder's running count shows that each click brought exactly one box.
void TestOrderTicket::refusalsKeepTheTicketOpen() {
    auto dialog = ticket(kNative, 0x40);
    MessageBoxRecorder boxes;
    // No account chosen.
    child<QComboBox>(*dialog, "m_accountComboBox")->setCurrentIndex(-1);
    click(*dialog, "m_buyButton");
    QCOMPARE(boxes.count(), 1);
    QCOMPARE(boxes.last().icon, QMessageBox::Critical);
    QCOMPARE(boxes.last().text, QStringLiteral("There is no available trading account, \nplease contact "
                                               "administrator and try again."));
    QVERIFY(dialog->isVisible());
    // Puts an account back, so the next refusal can't be the one about accounts again.
    child<QComboBox>(*dialog, "m_accountComboBox")->setCurrentIndex(0);
    // Offline.
    m_session->client().disconnect();
    // Disconnecting takes effect with a delay; clicking before the client knows it is offline
    // would send the order.
    QVERIFY(waitUntil([&] { return !m_session->client().isOnline(); }));
    click(*dialog, "m_buyButton");
    QCOMPARE(boxes.count(), 2);
    QCOMPARE(boxes.last().title, QStringLiteral("Error"));
    QCOMPARE(boxes.last().text,
             QStringLiteral("The order can't be placed because the connection to the server is down."));
    QVERIFY(dialog->isVisible());
    QCOMPARE(dialog->result(), int(QDialog::Rejected));
    QVERIFY(m_session->simulator().orderRequests().empty());
}

void TestOrderTicket::confirmationFirst() {
    GeneralSettings::setIsOrderToBeDblConfirmed(true);
    auto dialog = ticket(kNative, 0x40);
    // The recorder answers the question with No, which must leave the ticket open as if nothing
    // had been clicked.
    MessageBoxRecorder boxes(QMessageBox::No);
    click(*dialog, "m_buyButton");
    QCOMPARE(boxes.count(), 1);
    QCOMPARE(boxes.last().icon, QMessageBox::Question);
    QCOMPARE(boxes.last().title, QStringLiteral("Warning"));
    QCOMPARE(boxes.last().text, QStringLiteral("Are you sure to placing the order"));
    QCOMPARE(boxes.last().buttons, QMessageBox::Yes | QMessageBox::No);
    QVERIFY(dialog->isVisible());
    boxes.answerWith(QMessageBox::Yes);
    click(*dialog, "m_buyButton");
    QCOMPARE(dialog->result(), int(QDialog::Accepted));
    // Exactly one request after two clicks: had the No let an order through, there would be two.
    QCOMPARE(requests(1).size(), std::size_t(1));
}

void TestOrderTicket::bestPriceLine() {
    auto dialog = ticket(kNative, 0x1);
    // No quote kept yet: the line stays empty.
    dialog->updateBestPrice();
    QCOMPARE(dialog->bestPriceText(), QString());
    // The first check ran without a subscription. From here quotes arrive by themselves, and the
    // test waits for a level-1 price on side '2' before it expects any text.
    QVERIFY(m_session->client().subscribeMarketData(kNative, true));
    QVERIFY(waitUntil([&] {
        const auto quote = m_session->client().marketData(kNative);
        return quote && quote->getDepthPrice('2', 1) > 0;
    }));
    // The test doesn't call updateBestPrice() here, so the ticket has to pick up the quote on its
    // own.
    QVERIFY(waitUntil([&] { return !dialog->bestPriceText().isEmpty(); }));
    const MarketDataRecord quote = *m_session->client().marketData(kNative);
    // Side '1' comes first in the colour for falling prices, side '2' second in the one for rising
    // prices, both with the instrument's one decimal.
    QCOMPARE(dialog->bestPriceText(), QStringLiteral("<html><a style=\"color:rgb(0,128,0)\">%1</a><a> / </a>"
                                                     "<a style=\"color:rgb(220,20,60)\">%2</a></html>")
                                          .arg(QString::number(quote.getDepthPrice('1', 1), 'f', 1))
                                          .arg(QString::number(quote.getDepthPrice('2', 1), 'f', 1)));
    // Without level-1 prices: "0" on both sides, in the two colours.
    QCOMPARE(bestPriceText(0.0f, 0.0f, 1, QColor(0, 128, 0), QColor(220, 20, 60)),
             QStringLiteral("<html><a style=\"color:rgb(0,128,0)\">0</a><a> / </a>"
                            "<a style=\"color:rgb(220,20,60)\">0</a></html>"));
    // A language change empties it until the next update.
    QVERIFY(TestLanguage::use(TestLanguage::kChinese));
    QCOMPARE(dialog->bestPriceText(), QString());
    // The switch changes the texts but not the choice: the selected type is still Limit, now shown
    // under its translated name.
    QCOMPARE(dialog->currentOrderType().bit, 0x1u);
    QCOMPARE(child<QComboBox>(*dialog, "m_ordTypeComboBox")->currentText(), orderTypeBitText(0x1));
    QVERIFY(TestLanguage::use(TestLanguage::kEnglish));
}

// A user without accounts gets the narrow layout as well, since there is nothing to choose
// between.
void TestOrderTicket::singleAccountLayout_data() {
    QTest::addColumn<std::vector<std::uint32_t>>("accounts");
    QTest::addColumn<bool>("single");
    QTest::newRow("no account") << std::vector<std::uint32_t>{} << true;
    QTest::newRow("one account") << std::vector<std::uint32_t>{kAccount} << true;
    QTest::newRow("two accounts") << std::vector<std::uint32_t>{kAccount, kSecondAccount} << false;
}

void TestOrderTicket::singleAccountLayout() {
    QFETCH(std::vector<std::uint32_t>, accounts);
    QFETCH(bool, single);
    QVERIFY(restartWithAccounts(accounts));
    // Opened as Stop-Limit-GTD, the type that shows both prices and the expiry, so all those rows
    // are on view when the layout is narrowed.
    auto dialog = ticket(kNative, 0x40000);
    QCOMPARE(dialog->useSingleAccountLayout(), single);
    QCOMPARE(dialog->isSingleAccountLayout(), single);
    // A second call narrows nothing more.
    QCOMPARE(dialog->useSingleAccountLayout(), single);
    // Narrowing takes 60 pixels off the dialog. The price box (240 to 180) and the best-price line
    // (321 to 261) lose the same 60.
    const int width = single ? 296 : 356;
    QComboBox* accountBox = child<QComboBox>(*dialog, "m_accountComboBox");
    QCOMPARE(accountBox->isEnabled(), !single);
    // Every type keeps its height, the width stays narrowed, and every shown widget lies inside the dialog
    // with the form's right margin.
    const struct {
        unsigned bit;
        int height;
    } types[] = {{0x40000, 331}, {0x1, 269}, {0x40, 239}, {0x10000, 299}};
    // Selecting a type sets the size anew, so each one is visited to show that it doesn't bring
    // back the wide layout.
    for (const auto& type : types) {
        QVERIFY(dialog->selectOrderType(type.bit));
        QCOMPARE(dialog->height(), type.height);
        QCOMPARE(dialog->width(), width);
        // Direct children only, because geometry() is relative to the parent: the inner parts of a
        // spin box or combo box would be measured from another origin.
        for (QWidget* w : dialog->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            // Rows parked below the dialog's lower edge still count as visible to Qt, so their
            // position has to rule them out.
            if (w->isVisible() && w->y() < dialog->height()) {
                QVERIFY2(w->geometry().right() <= width - 13, qPrintable(w->objectName()));
            }
        }
    }
    QCOMPARE(child<QDoubleSpinBox>(*dialog, "m_priceSpinBox")->width(), single ? 180 : 240);
    QCOMPARE(child<QLabel>(*dialog, "m_bestPxLabel")->width(), single ? 261 : 321);
    // The side buttons keep their gap; the preset side's button is still the wider one.
    QPushButton* buy = child<QPushButton>(*dialog, "m_buyButton");
    QPushButton* sell = child<QPushButton>(*dialog, "m_sellButton");
    // right() is the last pixel inside the button, so one more is subtracted to get the true gap
    // of 12.
    QCOMPARE(sell->x() - buy->geometry().right() - 1, 12);
    QVERIFY(buy->width() > sell->width());
    QCOMPARE(sell->geometry().right(), width - 22);
    // Re-targeting at a sell keeps the layout.
    const SecurityDefinition d = *m_session->client().security(kNative);
    // Reuses the open dialog, which stands at Stop-Limit after the loop. The call must set the new
    // type and side, giving height 269 and the wider button on the sell side, yet leave the width
    // and the account box alone.
    dialog->setOrderInfo(kNative, QStringLiteral("C201"), d.DecimalPlace, 0x1, d.OrdTypeMask, d.TickSize,
                         3000.4, 3000.6, false, 1, 0);
    QCOMPARE(dialog->width(), width);
    QCOMPARE(dialog->height(), 269);
    QVERIFY(sell->width() > buy->width());
    QCOMPARE(sell->geometry().right(), width - 22);
    QCOMPARE(accountBox->isEnabled(), !single);
}

// With the account box disabled the ticket must still send to the right account. The user has
// account 32 alone, so an ID fixed to the usual 31 would be noticed.
void TestOrderTicket::singleAccountSendsToTheDefaultAccount() {
    QVERIFY(restartWithAccounts({kSecondAccount}));
    QCOMPARE(m_session->client().getDefaultAccountID(), kSecondAccount);
    auto dialog = ticket(kNative, 0x40, true, 0, 2);
    QVERIFY(dialog->useSingleAccountLayout());
    QComboBox* accountBox = child<QComboBox>(*dialog, "m_accountComboBox");
    QCOMPARE(accountBox->currentData().toUInt(), kSecondAccount);
    QCOMPARE(accountBox->currentText(), QStringLiteral("ACC-32"));
    // The ticket was opened for a buy, but the button clicked decides the side, so Side '2' is
    // expected below.
    click(*dialog, "m_sellButton");
    QCOMPARE(dialog->result(), int(QDialog::Accepted));
    const auto received = requests(1);
    QCOMPARE(received.size(), std::size_t(1));
    QCOMPARE(received[0].AccountID, kSecondAccount);
    QCOMPARE(received[0].Side, '2');
    QCOMPARE(received[0].OrderQty, 2);

    // Without any account there is no default one: the ticket says so, stays open and sends nothing.
    dialog.reset(); // a ticket lives within its trade client's session
    QVERIFY(restartWithAccounts({}));
    // A new ticket on the session without accounts; its account box has no entry to take an ID
    // from.
    auto empty = ticket(kNative, 0x40);
    QVERIFY(empty->useSingleAccountLayout());
    MessageBoxRecorder boxes;
    click(*empty, "m_buyButton");
    QCOMPARE(boxes.count(), 1);
    QCOMPARE(boxes.last().text, QStringLiteral("There is no available trading account, \nplease contact "
                                               "administrator and try again."));
    QVERIFY(empty->isVisible());
    QTest::qWait(100);
    QVERIFY(m_session->simulator().orderRequests().empty());
}

void TestOrderTicket::screenshots_data() {
    QTest::addColumn<QString>("language");
    QTest::newRow("en") << TestLanguage::kEnglish;
    QTest::newRow("zh_CN") << TestLanguage::kChinese;
}

// The language is set before the ticket is built, and the quote is awaited first so that the
// best-price line has something to show.
void TestOrderTicket::screenshots() {
    QFETCH(QString, language);
    QVERIFY(TestLanguage::use(language));
    QVERIFY(m_session->client().subscribeMarketData(kNative, true));
    QVERIFY(waitUntil([&] {
        const auto quote = m_session->client().marketData(kNative);
        return quote && quote->getDepthPrice('2', 1) > 0;
    }));
    auto dialog = ticket(kNative, 0x1);
    dialog->selectTag(QStringLiteral("swing"));
    const struct {
        unsigned bit;
        const char* name;
    } cases[] = {{0x1, "Limit"}, {0x40, "Market"}, {0x40000, "Stop-Limit-GTD"}};
    for (const auto& c : cases) {
        QVERIFY(dialog->selectOrderType(c.bit));
        // Both prices are set again for each picture because switching to Market clears the price
        // box, and the type after it shows that box again.
        child<QDoubleSpinBox>(*dialog, "m_priceSpinBox")->setValue(3000.4);
        child<QDoubleSpinBox>(*dialog, "m_price2SpinBox")->setValue(3001.0);
        // As a user who tabs into the price sees it: the whole value selected.
        child<QDoubleSpinBox>(*dialog, "m_priceSpinBox")->selectAll();
        // Called directly so that the picture shows the current quote without waiting for the
        // ticket's own refresh.
        dialog->updateBestPrice();
        QVERIFY(testsupport::saveScreenshot(dialog.get(), QStringLiteral("NewOrderDialogEx"),
                                            QString::fromLatin1(c.name)));
    }
    // The single-account layout, for a user with one account, with a Stop-Limit-GTD (every row shown).
    dialog.reset(); // a ticket lives within its trade client's session
    QVERIFY(restartWithAccounts({kAccount}));
    QVERIFY(m_session->client().subscribeMarketData(kNative, true));
    QVERIFY(waitUntil([&] {
        const auto quote = m_session->client().marketData(kNative);
        return quote && quote->getDepthPrice('2', 1) > 0;
    }));
    auto single = ticket(kNative, 0x40000);
    QVERIFY(single->useSingleAccountLayout());
    // Six digits before the point show whether a long price still fits the box narrowed to 180
    // pixels. Both values lie on the 0.2 tick, so the buttons are pictured enabled.
    child<QDoubleSpinBox>(*single, "m_priceSpinBox")->setValue(123456.4);
    child<QDoubleSpinBox>(*single, "m_price2SpinBox")->setValue(123457.0);
    single->updateBestPrice();
    QVERIFY(testsupport::saveScreenshot(single.get(), QStringLiteral("NewOrderDialogEx"),
                                        QStringLiteral("SingleAccount")));
}

QTEST_MAIN(TestOrderTicket)
#include "tst_order_ticket.moc"
