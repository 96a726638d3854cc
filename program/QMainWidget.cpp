/*
 * Builds the trading window around one chart, the quote board, the depth panel and the order
 * pages, and keeps them in step with the trade client. Clicks, the client's events and a
 * one-second timer come together here: bar-type changes are posted as events to handleEvent, which
 * opens charts through showChartsWithBarDataType, while tick watches the time-outs and drives the
 * reconnection. m_currentInstrument and m_currentBarType name the shown chart, m_busySince marks a
 * wait for bars, and m_reconnecting with its companions holds the state of a lost connection.
 * Layout and chart choices are written to the user's settings as they change. Closing and
 * restarting save the views before they disconnect.
 */
#include "program/QMainWidget.h"

#include "app/core/AppDataHelper.h"
#include "app/core/DrawingHelpers.h"
#include "app/core/ExchangeConfig.h"
#include "app/core/FontSetting.h"
#include "app/core/GeneralSettings.h"
#include "app/core/IniSetting.h"
#include "app/core/LanguageSetting.h"
#include "app/core/Logger.h"
#include "app/core/UpdateLauncher.h"
#include "app/widgets/GeneralSettingsDialog.h"
#include "app/widgets/ModalSeams.h"
#include "app/widgets/WindowHelpers.h"
#include "chart/model/ChartDrawings.h"
#include "chart/model/ChartSeries.h"
#include "chart/model/IndicatorCatalogue.h"
#include "chart/model/TradeClientDataSource.h"
#include "chart/widgets/QChart.h"
#include "chart/widgets/QCustomThemes.h"
#include "client/core/DataAdaptor.h"
#include "client/tradeclient/TradeClient.h"
#include "orders/ops/AccountListStore.h"
#include "orders/ops/OrderCsvExporter.h"
#include "orders/views/FillAlertsDialog.h"
#include "orders/views/OrderHistoryDialog.h"
#include "orders/views/OrderViews.h"
#include "orders/views/RejectAlertsDialog.h"
#include "orders/views/UserPositionDialog.h"
#include "orders/views/WorkingOrderDialog.h"
#include "platform/ProcessSpawn.h"
#include "program/CommandLine.h"
#include "program/LoginDialog.h"
#include "quotes/board/HotQuotesDialog.h"
#include "quotes/ladder/PriceDepthDialog.h"
#include "quotes/ladder/ReflectorManager.h"
#include "shell/AboutDialog.h"
#include "shell/BackOffInterface.h"
#include "shell/CurrencyListDialog.h"
#include "shell/ModifyFontSizeDialog.h"
#include "shell/PasswordChangeDialog.h"
#include "shell/QActionEx.h"
#include "shell/QNetworkIssueDialog.h"
#include "shell/QSplitterEx.h"
#include "shell/ReceiverSubscription.h"
#include "shell/ShellClient.h"
#include "shell/ShellEvents.h"
#include "shell/StartupProgressDialog.h"
#include "shell/colours/ColorSettings.h"

#include <QActionGroup>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFile>
#include <QKeyEvent>
#include <QMenuBar>
#include <QTabWidget>
#include <QTimerEvent>
#include <QToolBar>

#include <chrono>
#include <exception>
#include <set>

namespace {

const QString kLayoutGroup = QStringLiteral("LayoutConfig");
const QString kChartGroup = QStringLiteral("ChartConfig");

// An empty function stands for the system clock; now() makes the choice.
QMainWidget::Clock& clockFunction() {
    static QMainWidget::Clock clock;
    return clock;
}

// Empty means the running program's own file, which restartApplication looks up.
QString& restartProgramPath() {
    static QString path;
    return path;
}

// Whole seconds in 32 unsigned bits. Callers compare times by subtracting them, which gives the
// right distance even across a wrap.
std::uint32_t now() {
    if (const QMainWidget::Clock& clock = clockFunction()) {
        return clock();
    }
    return static_cast<std::uint32_t>(
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
            .count());
}

// Sizes 700 and 300 become 700,300, the form that sizesFromText reads back.
QString sizesText(const QList<int>& sizes) {
    QStringList parts;
    for (const int size : sizes) {
        parts.append(QString::number(size));
    }
    return parts.join(QLatin1Char(','));
}

// The text 700, x gives 700 and 0, and spaces around a number do no harm. An empty text would give
// one size of 0, so restoreLayout tests for that before calling.
QList<int> sizesFromText(const QString& text) {
    QList<int> sizes;
    for (const QString& part : text.split(QLatin1Char(','))) {
        sizes.append(part.trimmed().toInt()); // a part that is no number gives 0
    }
    return sizes;
}

// The two toolbars name their separators differently. This one has several, numbered to keep their
// names apart, because the rows end up in a map keyed by name.
bool isChartOperationSeparator(const QString& identifier) {
    return identifier.startsWith(QStringLiteral("Separator"));
}

bool isChartStyleSeparator(const QString& identifier) {
    return identifier == QStringLiteral("Separator");
}

// The table of a toolbar: index, checkable, identifier, icon, tip.
struct ToolBarRow {
    // Must run from 0 upwards without a gap within a table: buildToolBar uses it as the position
    // in a list with exactly one place per row.
    int index;
    bool checkable;
    // The key for everything else: the lookup in toolBarAction, the choice in onToolBarAction and
    // the separator test. It has to be unique, also across the toolbars.
    const char* identifier;
    const char* icon;
    // The untranslated text. QT_TRANSLATE_NOOP only marks it for the translation tools; the lookup
    // happens when the button is made and again on a language change.
    const char* tip;
};

// The positions are also used as plain numbers: createChartOperationToolBar groups 0 and 1, 13 and
// 14, and everything from 16 on. A row added in between moves those limits, so both places have to
// change together.
const ToolBarRow kChartOperationRows[] = {
    {0, true, "HotQuote", ":/images/quotes.png", QT_TRANSLATE_NOOP("QMainWidget", "show the hot quotes.")},
    {1, true, "Chart", ":/images/chart.png", QT_TRANSLATE_NOOP("QMainWidget", "show the chart window.")},
    {2, false, "Separator0", "", ""},
    {3, false, "AddQuotes", ":/images/quotes_add.png", QT_TRANSLATE_NOOP("QMainWidget", "add hot quotes.")},
    {4, false, "RemoveQuotes", ":/images/quotes_remove.png",
     QT_TRANSLATE_NOOP("QMainWidget", "remove hot quotes.")},
    {5, false, "AddSeparator", ":/images/separator_add.png",
     QT_TRANSLATE_NOOP("QMainWidget", "add separator.")},
    {6, false, "RemoveSeparator", ":/images/separator_remove.png",
     QT_TRANSLATE_NOOP("QMainWidget", "remove separator.")},
    {7, false, "QuotesUp", ":/images/quotes_up.png", QT_TRANSLATE_NOOP("QMainWidget", "move up quotes.")},
    {8, false, "QuotesDown", ":/images/quotes_down.png",
     QT_TRANSLATE_NOOP("QMainWidget", "move down quotes.")},
    {9, false, "Separator1", "", ""},
    {10, true, "TradeWindow", ":/images/splitter_bottom.png",
     QT_TRANSLATE_NOOP("QMainWidget", "show or hide the trade window.")},
    {11, true, "DepthWindow", ":/images/splitter_right.png",
     QT_TRANSLATE_NOOP("QMainWidget", "show or hide the depth window.")},
    {12, false, "Separator2", "", ""},
    {13, true, "Arrow", ":/images/cursor.png", QT_TRANSLATE_NOOP("QMainWidget", "show normal mouse arrow.")},
    {14, true, "CrossCursor", ":/images/cross_line.png",
     QT_TRANSLATE_NOOP("QMainWidget", "show cross cursor.")},
    {15, false, "Separator3", "", ""},
    {16, true, "HorizLine", ":/images/horiz_line.png",
     QT_TRANSLATE_NOOP("QMainWidget", "draw horizontal line.")},
    {17, true, "VertiLine", ":/images/verti_line.png",
     QT_TRANSLATE_NOOP("QMainWidget", "draw vertical line.")},
    {18, true, "ObliqueLine", ":/images/oblique_line.png",
     QT_TRANSLATE_NOOP("QMainWidget", "draw oblique line.")},
    {19, true, "HandUp", ":/images/hand_up.png", QT_TRANSLATE_NOOP("QMainWidget", "draw hand up image.")},
    {20, true, "HandDown", ":/images/hand_down.png",
     QT_TRANSLATE_NOOP("QMainWidget", "draw hand down image.")},
    {21, true, "ArrowUp", ":/images/arrow_up.png", QT_TRANSLATE_NOOP("QMainWidget", "draw arrow up image.")},
    {22, true, "ArrowDown", ":/images/arrow_down.png",
     QT_TRANSLATE_NOOP("QMainWidget", "draw arrow down image.")},
    {23, true, "StopSign", ":/images/stop_sign.png",
     QT_TRANSLATE_NOOP("QMainWidget", "draw stop sign image.")},
    {24, true, "CheckSign", ":/images/check_sign.png",
     QT_TRANSLATE_NOOP("QMainWidget", "draw check sign image.")},
};

// Positions 0 to 2 are the exclusive chart styles, in the order of the values given to
// setChartStyle; createChartStyleToolBar relies on them coming first.
const ToolBarRow kChartStyleRows[] = {
    {0, true, "CSChart", ":/images/chart_candlestick.png",
     QT_TRANSLATE_NOOP("QMainWidget", "CandleStick Chart.")},
    {1, true, "LineChart", ":/images/chart_line.png", QT_TRANSLATE_NOOP("QMainWidget", "Bar Line Chart.")},
    {2, true, "CurveChart", ":/images/chart_curve.png",
     QT_TRANSLATE_NOOP("QMainWidget", "Curve Line Chart.")},
    {3, false, "Separator", "", ""},
    {4, false, "ChartLeft", ":/images/chart_left.png",
     QT_TRANSLATE_NOOP("QMainWidget", "Jump to The Left-Most.")},
    {5, false, "ChartRight", ":/images/chart_right.png",
     QT_TRANSLATE_NOOP("QMainWidget", "Jump to The Right-Most.")},
    {6, false, "ZoomIn", ":/images/zoom_in.png", QT_TRANSLATE_NOOP("QMainWidget", "Zoom In.")},
    {7, false, "ZoomOut", ":/images/zoom_out.png", QT_TRANSLATE_NOOP("QMainWidget", "Zoom Out.")},
    {8, false, "DefaultZoom", ":/images/zoom.png", QT_TRANSLATE_NOOP("QMainWidget", "Default Zoom.")},
};

// The drawing tool of a chart-operation button; NoDrawing for any other button.
DrawingType drawingTool(const QString& identifier) {
    // The names have to match the rows from 16 on in the chart-operation table. A drawing button
    // missing here would give NoDrawing, and its click would do nothing.
    static const QMap<QString, DrawingType> tools{
        {QStringLiteral("HorizLine"), HorizLine},     {QStringLiteral("VertiLine"), VertiLine},
        {QStringLiteral("ObliqueLine"), ObliqueLine}, {QStringLiteral("HandUp"), HandUp},
        {QStringLiteral("HandDown"), HandDown},       {QStringLiteral("ArrowUp"), ArrowUp},
        {QStringLiteral("ArrowDown"), ArrowDown},     {QStringLiteral("StopSign"), StopSign},
        {QStringLiteral("CheckSign"), CheckSign}};
    return tools.value(identifier, NoDrawing);
}

// The bar-type buttons in their order; the index is the bar type's distance from '0'.
const char* const kBarTypeTexts[] = {"M1", "M5", "M15", "M30", "H1", "D"};

// Turns table rows into a map by identifier. The map sorts by name, so each item carries its index
// for buildToolBar to restore the order. Two rows with one name would collapse into one item and
// leave fewer places than the highest index needs.
QMap<QString, ToolBarActionItem> toolBarItems(const ToolBarRow* rows, std::size_t count) {
    QMap<QString, ToolBarActionItem> items;
    for (std::size_t i = 0; i < count; ++i) {
        ToolBarActionItem item;
        item.index = rows[i].index;
        item.checkable = rows[i].checkable;
        item.identifier = QString::fromLatin1(rows[i].identifier);
        item.icon = QString::fromLatin1(rows[i].icon);
        // Kept beside the translated tip, because a later language change has to start from the
        // source text again.
        item.sourceTip = QString::fromLatin1(rows[i].tip);
        item.tip = QCoreApplication::translate("QMainWidget", rows[i].tip);
        items.insert(item.identifier, item);
    }
    return items;
}

} // namespace

// Applies to every window of the process; an empty function brings back the system clock.
void QMainWidget::setClock(Clock clock) {
    clockFunction() = std::move(clock);
}

void QMainWidget::setRestartProgram(const QString& program) {
    restartProgramPath() = program;
}

// ---- construction ---------------------------------------------------------------------------------------

QMainWidget::QMainWidget(IniSetting* userIni, QWidget* parent, Qt::WindowFlags flags)
    : QMainWindow(parent, flags), m_userIni(userIni),
      m_reflectorManager(std::make_unique<ReflectorManager>()) {
    TradeClient& client = shellTradeClient();
    // Counting starts at construction, so the first background update check comes half an hour
    // later and not at once.
    m_lastUpdateCheckTime = now();
    // Read early: the bar-type toolbar built below checks the button of the default type.
    readChartConfig();
    client.readSettings(userIni);
    setMainWidget(this);
    // The settings must be loaded before the toolbars are built, since the cursor buttons take
    // their start state from them.
    GeneralSettings::setIniSetting(userIni);
    GeneralSettings::load();
    setWindowTitle(baseWindowTitle());
    setWindowIcon(QIcon(QStringLiteral(":/images/app_icon.png")));
    ExchangeConfig::setIniSetting(userIni);
    ExchangeConfig::load();
    // The source is in place before the chart is created and, in the destructor, stays until the
    // chart is deleted.
    m_chartSource = std::make_unique<TradeClientDataSource>(client);
    setChartDataSource(m_chartSource.get());
    setChartIniSetting(userIni);
    // Themes come before the chart, whose constructor wants the name of its template. Without an
    // active theme the pointer is null and the name stays empty.
    loadThemeConfigs();
    m_themeConfig = activeThemeConfig();

    // The views.
    m_chart =
        new QChart(userIni, -1, m_themeConfig != nullptr ? m_themeConfig->MainChartTemplate : std::string(),
                   false, nullptr);
    m_chart->setOwner(this);
    connect(m_chart, &QChart::onDrawingCompleted, this, &QMainWidget::onDrawingCompleted);
    m_depthWindow = new PriceDepthDialog(userIni, 0, nullptr);
    const bool showMargin =
        userIni->getBool(QStringLiteral("MarginConfig"), QStringLiteral("IsShowMargin"), false);
    // With the synthetic amendment the working orders and the chart's order lines amend through.
    m_orderViews = std::make_unique<OrderViews>(client, showMargin);
    // The three pages come from m_orderViews and are then put into the lower tabs. The destructor
    // drops m_orderViews itself, so the pages go at a chosen moment and not with the tab widget.
    m_orderHistory = m_orderViews->history();
    m_workingOrders = m_orderViews->working();
    m_positions = m_orderViews->positions();
    m_fillAlerts = new FillAlertsDialog(this);
    m_rejectAlerts = new RejectAlertsDialog(this);
    m_startupProgress = new StartupProgressDialog(this);
    m_hotQuotes = new HotQuotesDialog(userIni, nullptr);
    m_hotQuotes->setMainWidget(this);

    // Lower tabs.
    m_lowerTabs = new QTabWidget(this);
    m_lowerTabs->setMovable(true);
    m_lowerTabs->setTabsClosable(false);
    m_lowerTabs->setTabShape(QTabWidget::Triangular);
    m_lowerTabs->setUsesScrollButtons(true);
    m_lowerTabs->setTabPosition(QTabWidget::South);
    m_lowerTabs->addTab(m_workingOrders, tr("Working-Orders"));
    m_lowerTabs->addTab(m_orderHistory, tr("Completed-Orders"));
    m_lowerTabs->addTab(m_positions, tr("Positions"));
    // Index 2 is the positions page, the last one added.
    m_lowerTabs->setCurrentIndex(2);

    // Chart splitter and upper tabs.
    m_chartSplitter = new QSplitterEx(Qt::Horizontal);
    m_chartSplitter->setHandleWidth(1);
    m_chartSplitter->addWidget(m_chart);
    m_chartSplitter->addWidget(m_depthWindow);
    m_chartSplitter->setStretchFactor(0, 7);
    m_chartSplitter->setStretchFactor(1, 3);
    connect(m_chartSplitter, &QSplitter::splitterMoved, this, &QMainWidget::onSplitterMoved);
    m_upperTabs = new QTabWidget(this);
    m_upperTabs->setMovable(true);
    m_upperTabs->setTabsClosable(false);
    m_upperTabs->setTabShape(QTabWidget::Triangular);
    m_upperTabs->setUsesScrollButtons(true);
    m_upperTabs->setTabPosition(QTabWidget::West);
    m_upperTabs->addTab(m_hotQuotes, tr("Nimbal Quotes"));
    m_upperTabs->addTab(m_chartSplitter, tr("Nimbal Charts"));
    // Connected after both tabs are added: the first addTab changes the current tab, and the slot
    // would then look for toolbar buttons that don't exist yet.
    connect(m_upperTabs, &QTabWidget::currentChanged, this, &QMainWidget::hotQuoteOrChartChanged);

    // Central splitter.
    m_centralSplitter = new QSplitter(Qt::Vertical);
    m_centralSplitter->setHandleWidth(1);
    m_centralSplitter->addWidget(m_upperTabs);
    m_centralSplitter->addWidget(m_lowerTabs);
    m_centralSplitter->setStretchFactor(0, 10);
    m_centralSplitter->setStretchFactor(1, 7);
    connect(m_centralSplitter, &QSplitter::splitterMoved, this, &QMainWidget::onSplitterMoved);
    setCentralWidget(m_centralSplitter);

    // Has no parent, so the destructor has to delete it.
    m_networkIssueDialog = new QNetworkIssueDialog;
    m_networkIssueDialog->setMainWidget(this);

    // Menus use the actions made first. Menus and toolbars both need the chart: the indicator
    // entries connect to it, and the style and cursor buttons exchange their state with it.
    createActions();
    createMenus();
    createToolBars();

    // Waits until here because applyTheme passes the styles to the splitter and to four views,
    // which must all exist.
    if (m_themeConfig != nullptr && !m_themeConfig->StyleSettings.empty()) {
        applyTheme(*m_themeConfig);
    }
    applyFonts();

    // Joined before the loads below, so no event they raise is missed, and after the widgets are
    // built, since the handlers use them.
    m_subscription = std::make_unique<ReceiverSubscription>(
        this, std::initializer_list<ReceiverKind>{ReceiverKind::Security, ReceiverKind::RestartApp,
                                                  ReceiverKind::NetworkIssue, ReceiverKind::NetworkOK});

    client.loadSecurities();
    client.loadTodayOrders();
    client.setTagList(client.loadTagList());

    std::set<std::uint32_t> accountIds;
    for (const auto& [id, account] : client.accounts()) {
        accountIds.insert(id);
    }
    const QString user = QString::fromStdString(client.userName());
    AccountListStore::init(AppDataHelper::userConfigDbPath(user), accountIds);
    // If no account is enabled for this user, the default account is switched on.
    if (!AccountListStore::hasEnabledAccount()) {
        AccountListStore::setEnabledAccount(client.getDefaultAccountID());
    }
    loadChartDrawings(user);
    client.requestCurrencies();
    // One tick a second serves the wait for bars, the reconnection and the update check.
    m_timerId = startTimer(1000);
}

// Takes the window apart in dependency order: first whatever could still call in, then the chart,
// then the data source behind it, the ladders and the order pages. Leaving this to the members and
// child widgets would give another order.
QMainWidget::~QMainWidget() {
    stopTimer();
    // After this the trade client has no receiver left that points to this window.
    m_subscription.reset();
    delete m_networkIssueDialog;
    // Null when the theme dialog was never opened, and deleting null does nothing.
    delete m_customThemes;
    setMainWidget(nullptr);
    // The chart's series requests and live bars go through the source until the chart is gone.
    delete m_chart;
    m_chart = nullptr;
    // Takes down only this window's own source; one installed by someone else in the meantime
    // stays.
    if (chartDataSource() == m_chartSource.get()) {
        setChartDataSource(nullptr);
    }
    // Every open ladder writes its row and closes before the views go.
    m_reflectorManager.reset();
    // The order pages, then the amendment helper that they and the chart used.
    m_orderViews.reset();
}

// Used by restartApplication to release the dialog's lock; without a dialog that step is skipped.
void QMainWidget::setLoginDialog(LoginDialog* dialog) {
    m_loginDialog = dialog;
}

// User u1 on a test account gives Quorvex [u1] - Test. The reconnection text is added behind this
// and removed again by setting the base title.
QString QMainWidget::baseWindowTitle() const {
    const TradeClient& client = shellTradeClient();
    return QStringLiteral("Quorvex [") + QString::fromStdString(client.userName()) + QStringLiteral("] - ") +
           (client.isTestAccount() ? tr("Test") : tr("Live"));
}

// An empty path and an unreadable file both give an empty string, with which applyTheme clears the
// style sheet instead of keeping the previous theme's.
std::string QMainWidget::readStyleSheetFile(const std::string& path) {
    QFile file(QFile::decodeName(QByteArray::fromStdString(path)));
    if (path.empty() || !file.open(QIODevice::ReadOnly)) {
        return std::string();
    }
    return file.readAll().toStdString();
}

// Heights add up because the two tab widgets stand one above the other; the width is that of the
// upper one alone.
QSize QMainWidget::sizeHint() const {
    const QSize upper = m_upperTabs->sizeHint();
    return QSize(upper.width(), upper.height() + m_lowerTabs->sizeHint().height());
}

// A fixed small size that does not ask the children, so their own minimums are not reported to the
// window's parent layout or manager through this hint.
QSize QMainWidget::minimumSizeHint() const {
    return QSize(64, 48);
}

// In the order in which createMenus puts them on the menu bar.
QList<QMenu*> QMainWidget::menus() const {
    return {m_filesMenu,    m_indicatorMenu, m_themesMenu, m_languageMenu,
            m_settingsMenu, m_exportsMenu,   m_aboutMenu};
}

// ---- layout ---------------------------------------------------------------------------------------------

void QMainWidget::showEvent(QShowEvent* event) {
    // Runs on every show, not just the first. That loses nothing, since moves of the splitters and
    // the two show buttons are stored as they happen.
    restoreLayout();
    QMainWindow::showEvent(event);
}

// Values missing from the file mean different things: without sizes the splitters keep their
// stretch factors, without flags both panels are shown.
void QMainWidget::restoreLayout() {
    const QString overall = m_userIni->getString(kLayoutGroup, QStringLiteral("OverallSizes"), QString());
    if (!overall.isEmpty()) {
        m_centralSplitter->setSizes(sizesFromText(overall));
    }
    const QString chart = m_userIni->getString(kLayoutGroup, QStringLiteral("ChartSizes"), QString());
    if (!chart.isEmpty()) {
        m_chartSplitter->setSizes(sizesFromText(chart));
    }
    m_isDepthWindowShown = m_userIni->getBool(kLayoutGroup, QStringLiteral("IsDepthWindowShown"), true);
    m_depthWindow->setVisible(m_isDepthWindowShown);
    if (QActionEx* action = toolBarAction(QStringLiteral("DepthWindow"))) {
        // setChecked does not count as a click, so onToolBarAction is not called and the flag is
        // not turned over again.
        action->setChecked(m_isDepthWindowShown);
    }
    m_isBottomTabShown = m_userIni->getBool(kLayoutGroup, QStringLiteral("IsBottomTabShown"), true);
    m_lowerTabs->setVisible(m_isBottomTabShown);
    if (QActionEx* action = toolBarAction(QStringLiteral("TradeWindow"))) {
        action->setChecked(m_isBottomTabShown);
    }
}

void QMainWidget::saveLayout() {
    m_userIni->setString(kLayoutGroup, QStringLiteral("OverallSizes"), sizesText(m_centralSplitter->sizes()));
    m_userIni->sync();
    m_userIni->setString(kLayoutGroup, QStringLiteral("ChartSizes"), sizesText(m_chartSplitter->sizes()));
    m_userIni->sync();
}

// Serves both splitters. The position and index are not needed, as saveLayout asks the splitters
// for their sizes.
void QMainWidget::onSplitterMoved(int, int) {
    saveLayout();
}

void QMainWidget::readChartConfig() {
    m_defaultInstrument = m_userIni->getInt(kChartGroup, QStringLiteral("DefaultInstrument"), 0);
    // Bar types are characters stored as numbers. With nothing stored, 53 is the character '5',
    // the sixth button, D.
    m_defaultBarType =
        static_cast<char>(m_userIni->getInt(kChartGroup, QStringLiteral("DefaultBarDataType"), 53) & 0xFF);
    m_currentBarType = m_defaultBarType;
}

void QMainWidget::saveChartConfig(std::uint32_t instrument, char barType) {
    m_userIni->setInt(kChartGroup, QStringLiteral("DefaultInstrument"), static_cast<int>(instrument));
    // Going through unsigned char keeps the number from turning negative; type '4' is stored as 52
    // and read back as '4'.
    m_userIni->setInt(kChartGroup, QStringLiteral("DefaultBarDataType"), static_cast<unsigned char>(barType));
    m_userIni->sync();
}

// A language without a valid font entry leaves the current font in place. The search below the
// menu bar also reaches the indicator submenus, so this has to run after the menus are built.
void QMainWidget::applyFonts() {
    const int language = LanguageSetting::currentLanguageID();
    const FontSetting tabs = FontSettingStore::fontSetting(language, "QTabWidget");
    if (tabs.isValid()) {
        m_upperTabs->setFont(tabs.toFont());
        m_lowerTabs->setFont(tabs.toFont());
    }
    const FontSetting menus = FontSettingStore::fontSetting(language, "QMenu");
    if (menus.isValid()) {
        menuBar()->setFont(menus.toFont());
        for (QMenu* menu : menuBar()->findChildren<QMenu*>()) {
            menu->setFont(menus.toFont());
        }
    }
}

// The style sheet on the splitter reaches the widgets inside it by Qt's own inheritance; the views
// are also given the text to apply themselves.
void QMainWidget::applyTheme(const ThemeConfig& theme) {
    const std::string styles = readStyleSheetFile(theme.StyleSettings);
    m_centralSplitter->setStyleSheet(QString::fromUtf8(styles.data(), static_cast<qsizetype>(styles.size())));
    onChangeStyleSheet(theme.ConfigName, styles);
}

void QMainWidget::onChangeStyleSheet(std::string name, std::string styles) {
    m_positions->onChangeStyleSheet(name, styles);
    m_hotQuotes->onChangeStyleSheet(styles);
    m_workingOrders->onChangeStyleSheet(styles);
    m_orderHistory->onChangeStyleSheet(styles);
}

// Looks the theme up by its untranslated name, which the menu action carries in its whatsThis
// text. An unknown name changes nothing.
void QMainWidget::onChangeTheme(QString name) {
    const std::vector<ThemeConfig>& themes = themeConfigs();
    for (std::size_t i = 0; i < themes.size(); ++i) {
        if (QString::fromStdString(themes[i].ConfigName) != name) {
            continue;
        }
        // Active themes are counted from 1, so the first entry of the list is set as 1.
        // createThemeActions compares in the same way.
        setActiveThemeConfig(static_cast<unsigned>(i + 1));
        applyTheme(themes[i]);
        if (i < m_themeActions.size()) {
            m_themeActions[i]->setChecked(true);
        }
        m_chart->setTemplate(themes[i].MainChartTemplate);
    }
}

// ---- charts ---------------------------------------------------------------------------------------------

void QMainWidget::showChartsWithBarDataType(std::uint32_t instrumentID, char barDataType, bool) {
    writeLog(LM_INFO, "Main Widget - show chart - instrument: %d, bar data type: %c",
             static_cast<int>(instrumentID), barDataType);
    // Accepts '0' to '7', two types more than there are buttons; barTypeAction returns null for
    // '6' and '7'. Instrument 0 stands for none.
    if (instrumentID == 0 || barDataType < '0' || barDataType > '7') {
        return;
    }
    // Without a definition the chart, its series and the stored default stay as they are.
    if (!shellTradeClient().security(instrumentID)) {
        writeLog(LM_INFO, "Main Widget - no definition of instrument %d, the chart stays",
                 static_cast<int>(instrumentID));
        return;
    }
    // The tab change also checks the Chart button, through hotQuoteOrChartChanged.
    if (m_upperTabs->currentWidget() != m_chartSplitter) {
        m_upperTabs->setCurrentWidget(m_chartSplitter);
    }
    // Must run while the two members still name the old chart. When the same chart is shown again,
    // as after a reconnection, this drops its last bar and the request below fetches from there.
    stopBarDataAdaptor(m_currentInstrument, m_currentBarType);
    // Remembered as the chart to open at the next start, see the security branch of handleEvent.
    saveChartConfig(instrumentID, barDataType);
    m_currentInstrument = instrumentID;
    m_currentBarType = barDataType;
    changeBarDataAdaptor(instrumentID, barDataType);
    updateDepthPanel(instrumentID);
}

// Ends the live bars of a chart that is being left. Its series stays in the cache for the next
// time it is shown.
void QMainWidget::stopBarDataAdaptor(std::uint32_t instrumentID, char barDataType) {
    TradeClient& client = shellTradeClient();
    // Null when the client keeps no series for this bar type; the cancel below is sent all the
    // same.
    if (DataAdaptorCache* cache = client.barAdaptors(barDataType)) {
        // The last bar may still have been growing: the next request fetches it again.
        if (auto* series = dynamic_cast<BarDataAdaptor*>(cache->find(instrumentID))) {
            series->removeLastBar();
        }
    }
    client.cancelBarData(static_cast<int>(instrumentID), barDataType);
}

void QMainWidget::changeBarDataAdaptor(std::uint32_t instrumentID, char barDataType) {
    TradeClient& client = shellTradeClient();
    const std::optional<SecurityDefinition> definition = client.security(instrumentID);
    DataAdaptorCache* cache = client.barAdaptors(barDataType);
    // Checked again here, since the definition supplies the decimal places of a new series.
    if (!definition || cache == nullptr) {
        return;
    }
    // A series, once made, stays in the trade client's cache and is shown again next time.
    DataAdaptor* series = cache->find(instrumentID);
    if (series == nullptr) {
        series = new BarDataAdaptor(barDataType, static_cast<int>(instrumentID));
        series->setDecimalPlace(definition->DecimalPlace);
        cache->set(instrumentID, series);
    }
    // Instrument and series are set before the request, which depends on what the series already
    // holds.
    m_chart->setInstrumentID(static_cast<int>(instrumentID));
    m_chart->setDataAdaptor(series);
    // The first page, or the catch-up from the bar after the last cached one.
    m_chart->requestInitialBars();
}

void QMainWidget::updateDepthPanel(std::uint32_t instrumentID) {
    m_depthWindow->setInstrument(instrumentID);
}

// ---- events ---------------------------------------------------------------------------------------------

void QMainWidget::customEvent(QEvent* event) {
    // Exceptions must not travel through Qt's event loop, so they end here with a log line and the
    // window carries on.
    try {
        handleEvent(event);
    } catch (const std::exception& e) {
        writeLog(LM_ERROR, "Main Widget - C++ exception - %s", e.what());
    } catch (...) {
        writeLog(LM_ERROR, "Main Widget - unknown exception");
    }
}

// Chooses by event type; the casts are valid because the type was compared first. Requests for
// another chart are taken only while the window is idle and are dropped, not queued, during a
// wait.
void QMainWidget::handleEvent(QEvent* event) {
    const QEvent::Type type = event->type();
    if (type == SecurityEvent::kType) {
        const auto* security = static_cast<SecurityEvent*>(event);
        const std::uint32_t id = security->getID();
        // The chart of the last session opens as soon as the definition of its instrument arrives,
        // without waiting for the rest, and only if the user's settings ask for it.
        if (id != 0 && !security->isFinished() && id == static_cast<std::uint32_t>(m_defaultInstrument) &&
            GeneralSettings::isOpenPreviousChart()) {
            if (QAction* action = barTypeAction(m_defaultBarType)) {
                action->setChecked(true);
            }
            setBusy(false);
            showChartsWithBarDataType(id, m_defaultBarType, false);
        }
        if (security->isFinished()) {
            // The finished mark means that the definitions are in, which the ladders being
            // reopened need.
            m_reflectorManager->restoreReflectors(this);
        }
    } else if (type == ContractChangedEvent::kType) {
        const std::uint32_t id = static_cast<ContractChangedEvent*>(event)->getID();
        if (isIdle() && id != 0) {
            setBusy(false);
            showChartsWithBarDataType(id, m_currentBarType, false);
        }
    } else if (type == BarDataTypeChangedEvent::kType) {
        const auto* changed = static_cast<BarDataTypeChangedEvent*>(event);
        const std::uint32_t instrument = changed->getInstrumentID();
        // A click on the type already shown would only fetch the same bars again.
        const bool same = instrument == m_currentInstrument && changed->getBarType() == m_currentBarType;
        if (isIdle() && instrument != 0 && !same) {
            setBusy(false);
            showChartsWithBarDataType(instrument, changed->getBarType(), false);
        }
        // No chart is open yet, so the choice is just noted; the first chart will use it.
        if (instrument == 0) {
            m_currentBarType = changed->getBarType();
        }
    } else if (type == DataReqCompletedEvent::kType) {
        if (!isIdle()) {
            setBusy(true);
        }
    } else if (type == OpenReflectorEvent::kType) {
        const auto* open = static_cast<OpenReflectorEvent*>(event);
        onOpenReflector(open->getInstrumentID(), open->getPosition());
    } else if (type == NetworkIssueEvent::kType) {
        onNetworkIssueEvent(static_cast<char>(static_cast<NetworkIssueEvent*>(event)->getReason()));
    } else if (type == NetworkOKEvent::kType) {
        onNetworkOKEvent();
    } else if (type == ExitAppEvent::kType) {
        close();
    } else if (type == RestartAppEvent::kType) {
        restartApplication();
    }
}

// Mind the argument: false starts a wait, true ends it. A call that does not change the state does
// nothing, so a second start does not prolong the wait.
void QMainWidget::setBusy(bool done) {
    if (isIdle() && !done) {
        setCursor(Qt::WaitCursor);
        // The bar-type buttons are off during the wait, so no further series can be asked for by a
        // click.
        for (QAction* action : m_barTypeGroup->actions()) {
            action->setEnabled(false);
        }
        m_busySince = now();
        // 0 in m_busySince means no wait, so a clock that really shows 0 is moved to 1.
        if (m_busySince == 0) {
            m_busySince = 1;
        }
    } else if (!isIdle() && done) {
        for (QAction* action : m_barTypeGroup->actions()) {
            action->setEnabled(true);
        }
        setCursor(Qt::ArrowCursor);
        m_busySince = 0;
    }
}

void QMainWidget::timerEvent(QTimerEvent* event) {
    // Timers of the base class or of Qt itself go on to the base.
    if (event->timerId() != m_timerId) {
        QMainWindow::timerEvent(event);
        return;
    }
    tick();
}

void QMainWidget::stopTimer() {
    // -1 marks a stopped timer, so a second call is without effect.
    if (m_timerId != -1) {
        killTimer(m_timerId);
        m_timerId = -1;
    }
}

void QMainWidget::tick() {
    const std::uint32_t t = now();
    // A wait begun at second 100 ends with the tick at 111. The bars that did arrive are shown,
    // and the buttons work again.
    if (m_busySince != 0 && t - m_busySince > 10) {
        writeLog(LM_INFO, "Main Widget - Bar data request is timed out, show all the available data now");
        m_chart->moveToLastBar();
        setBusy(true);
    }
    if (m_reconnecting) {
        // One attempt for each reported failure: m_attemptMade blocks further ones until
        // onNetworkIssueEvent clears it. With a back-off of 0 and a failure at second 100, the
        // attempt starts at 101; with 5 it starts at 106.
        if (!m_attemptMade && t - m_lastAttemptTime > static_cast<std::uint32_t>(m_backOff)) {
            // Returns at once; the outcome comes back as NetworkOKEvent or NetworkIssueEvent.
            shellTradeClient().recoverConnection();
            m_attemptMade = true;
            m_lastAttemptTime = t;
        }
        // Set on every tick while reconnecting, which makes the dots move.
        setWindowTitle(reconnectingTitle());
    }
    // More than half an hour since the last check. The flag is true for this background start and
    // false where the user asks for the update.
    if (t - m_lastUpdateCheckTime > 1800) {
        startUpdater(true);
        m_lastUpdateCheckTime = t;
    }
}

// Advances the dots from 1 to 6 and then back to 1. Since every call moves them on, retranslate
// builds its title without this method.
QString QMainWidget::reconnectingTitle() {
    ++m_dotCount;
    if (m_dotCount > 6) {
        m_dotCount = 1;
    }
    return baseWindowTitle() + tr(" - Reconnecting ") + QString(m_dotCount, QLatin1Char('.'));
}

// Sorts the reasons into three kinds: the session is over and the window closes, retrying is
// pointless, or the connection was merely lost and may be recovered. A client that is online again
// makes the first two out of date, and they are ignored.
void QMainWidget::onNetworkIssueEvent(char reason) {
    TradeClient& client = shellTradeClient();
    switch (reason) {
    case '3':
    case '4':
    case '5':
    case '6':
        // The logon is over for good, unless the client is online again already.
        if (client.isOnline()) {
            return;
        }
        // False starts the wait state, so the bar-type buttons are off while the box is open.
        setBusy(false);
        if (reason == '3') {
            showUserDisabledConfirmDialog();
        } else if (reason == '4') {
            showUserLogonConfirmDialog();
        } else if (reason == '5') {
            showForceLogoutConfirmDialog();
        } else {
            showEODConfirmDialog();
        }
        return;
    case '1':
    case '2':
        // The server refused the stored user or password: retrying would only be refused again.
        if (client.isOnline()) {
            return;
        }
        setBusy(false);
        // Stopped before the dialog opens, because ticks go on while it is shown and would start
        // further attempts.
        stopReconnecting();
        showNetworkIssueDialog();
        return;
    case '7':
        // The server no longer takes this version: every further attempt would be refused alike. The
        // update is offered as at the login, and the program ends.
        if (client.isOnline()) {
            return;
        }
        setBusy(false);
        stopReconnecting();
        showDeprecatedVersionBox();
        return;
    default:
        break;
    }
    setBusy(false);
    if (GeneralSettings::isAutoReConnectToServer()) {
        // An issue that comes while reconnecting means that the last attempt failed. The waits
        // therefore run 0, 5, 10 and then stay at 10 seconds until the connection stands or the
        // attempts are stopped.
        if (m_reconnecting) {
            m_backOff = m_backOff == 0 ? 5 : 10;
        } else {
            m_reconnecting = true;
            m_backOff = 0;
        }
        // Allows the next attempt; its waiting time is counted from this failure.
        m_attemptMade = false;
        m_lastAttemptTime = now();
        // The next call goes past 6 and starts again at one dot.
        m_dotCount = 6;
        setWindowTitle(reconnectingTitle());
        return;
    }
    showNetworkIssueDialog();
}

void QMainWidget::stopReconnecting() {
    m_reconnecting = false;
    m_attemptMade = false;
    m_backOff = 0;
    setWindowTitle(baseWindowTitle());
}

void QMainWidget::showDeprecatedVersionBox() {
    offerUpgradeOfDeprecatedVersion();
    // Closes whether or not the user chose to upgrade.
    close();
}

void QMainWidget::onNetworkOKEvent() {
    // Without automatic reconnection the title and the counters were never changed, so there is
    // nothing to reset.
    if (GeneralSettings::isAutoReConnectToServer()) {
        m_reconnecting = false;
        m_attemptMade = false;
        m_backOff = 0;
        setWindowTitle(baseWindowTitle());
    }
    // Showing the same chart again catches up the bars missed while offline: the last, possibly
    // unfinished bar is dropped and the series continues from the one before it.
    showChartsWithBarDataType(m_currentInstrument, m_currentBarType, true);
    // Starts the wait for those bars; the completed request or the time-out in tick ends it.
    setBusy(false);
}

void QMainWidget::showNetworkIssueDialog() {
    // The client may have come back since the issue was reported.
    if (shellTradeClient().isOnline()) {
        return;
    }
    // An open dialog is told to start over instead of being run a second time.
    if (m_networkIssueDialog->isVisible()) {
        QCoreApplication::postEvent(m_networkIssueDialog, new ResetNetIssueDialogEvent);
        return;
    }
    centreOnMainWidget(m_networkIssueDialog);
    runDialog(*m_networkIssueDialog);
}

// Shared by the four reasons that end the session. The box has nothing to choose, and the window
// closes after it.
void QMainWidget::showLogoffBox(const QString& title, const QString& text, const QString& informativeText) {
    if (shellTradeClient().isOnline()) {
        return;
    }
    showMessageBox(QMessageBox::Information, title, text, QMessageBox::Ok, informativeText);
    close();
}

void QMainWidget::showUserDisabledConfirmDialog() {
    showLogoffBox(tr("User Disabled"), tr("The trader has been disabled in the server side."),
                  tr("please close the Quorvex."));
}

void QMainWidget::showUserLogonConfirmDialog() {
    showLogoffBox(tr("User Logon"), tr("The trader has logged into the server in another place."),
                  tr("please close the Quorvex."));
}

void QMainWidget::showForceLogoutConfirmDialog() {
    showLogoffBox(tr("Force Logout"), tr("The trader has been forcedly logged out in the server side."),
                  tr("please close the Quorvex."));
}

void QMainWidget::showEODConfirmDialog() {
    showLogoffBox(tr("EOD Process"),
                  tr("The trader has been temporarily paused \nbecause of the end of day process."),
                  tr("please restart and try again later."));
}

void QMainWidget::onReConnectToNetwork() {
    if (shellTradeClient().isOnline()) {
        showMessageBox(QMessageBox::Information, tr("Notify"), tr("The network is OK currently."));
        return;
    }
    showNetworkIssueDialog();
}

void QMainWidget::onExitApplication() {
    close();
}

void QMainWidget::onCheckForUpdatesAction() {
    // False is the interactive start, unlike the background check in tick.
    startUpdater(false);
}

void QMainWidget::onOpenReflector(std::uint32_t instrumentId, QPoint pt) {
    m_reflectorManager->openReflector(this, instrumentId, pt);
}

// Closing the ladders is what stores them, each writing its row as it goes.
void QMainWidget::saveViews() {
    m_chart->saveIndicators();
    m_chart->saveDrawings();
    m_reflectorManager->closeAll();
}

void QMainWidget::saveAndDisconnect() {
    TradeClient& client = shellTradeClient();
    // The coming disconnection is ours: it must raise no reconnection and no dialog. A reconnection under
    // way ends here too: the trade client gives up its attempt, and no later tick starts another.
    client.receivers(ReceiverKind::NetworkIssue).clear();
    m_reconnecting = false;
    m_attemptMade = false;
    client.disconnect();
}

void QMainWidget::onUpdateAllInformation() {
    const int answer = showMessageBox(QMessageBox::Question, tr("Update All Information"),
                                      tr("Do you want to update contracts and orders from server?"),
                                      QMessageBox::Yes | QMessageBox::No);
    if (answer != QMessageBox::Yes) {
        return;
    }
    TradeClient& client = shellTradeClient();
    // Disconnected first, so no new contracts or orders arrive while the stored ones are being
    // cleared. Persisting is switched off for the same reason, before the clearing.
    saveAndDisconnect();
    client.disableDataPersistor();
    client.clearSecuritiesAndOrders();
    // The new program starts with an empty store and so gets everything from the server again.
    restartApplication();
}

void QMainWidget::restartApplication() {
    // A restart can be asked for by the server and by the user. The flag also tells closeEvent
    // that saving and disconnecting are already taken care of.
    if (m_restarting) {
        return;
    }
    m_restarting = true;
    TradeClient& client = shellTradeClient();
    const QString user = QString::fromStdString(client.userName());
    // Read before the disconnect. The password travels as one line on the new program's standard
    // input, and the line break ends it; the arguments are built from the user name alone.
    QByteArray input = QByteArray::fromStdString(client.getPassword());
    input.append('\n');
    // What the new program reads is written first; everything it needs free is let go before it starts:
    // the lock of this user and server, the connection (the server would see the user twice).
    saveViews();
    saveAndDisconnect();
    if (m_loginDialog) {
        m_loginDialog->releaseSingleLoginMutex();
    }
    const QString program =
        restartProgramPath().isEmpty() ? QCoreApplication::applicationFilePath() : restartProgramPath();
    QString error;
    pid_t pid = 0;
    const bool started = spawnDetached(program, restartArguments(user), input, &pid, &error);
    // Blanks this copy of the password whether or not the start succeeded.
    input.fill('\0');
    if (started) {
        m_restartedProcess = pid;
        writeLog(LM_INFO, "Main Widget - restarted the program as process %d for user %s",
                 static_cast<int>(pid), user.toUtf8().constData());
    } else {
        writeLog(LM_ERROR, "Main Widget - failed to restart the program - %s", error.toUtf8().constData());
        showMessageBox(QMessageBox::Critical, tr("Error"),
                       tr("The program could not be restarted, please start it again."));
    }
    // Ends this program even if the new one did not start: the connection and the lock are gone by
    // now, and the message has asked the user to start it by hand. runProgram then goes on to the
    // normal shutdown.
    QCoreApplication::exit(0);
}

void QMainWidget::closeEvent(QCloseEvent* event) {
    // In a restart the views are saved and the connection is closed before the window gets here,
    // so it is not done twice.
    if (!m_restarting) {
        m_chart->saveIndicators();
        m_chart->saveDrawings();
        saveAndDisconnect();
        m_reflectorManager->closeAll();
    }
    event->accept();
}

void QMainWidget::keyPressEvent(QKeyEvent* event) {
    // Other keys end here as well and are not passed to the base class.
    if (event->key() == Qt::Key_Escape) {
        BackOffInterface::goBack();
    }
}

// ---- menus ----------------------------------------------------------------------------------------------

void QMainWidget::createActions() {
    // The window owns these actions. Their texts are set a second time in retranslate, so an entry
    // added here needs a line there too, or it keeps its old language.
    m_exitAction = new QAction(tr("&Exit"), this);
    m_exitAction->setShortcuts(QKeySequence::Quit);
    m_exitAction->setStatusTip(tr("close application"));
    connect(m_exitAction, &QAction::triggered, this, &QMainWidget::onExitApplication);
    m_resetAction = new QAction(tr("&Reset"), this);
    connect(m_resetAction, &QAction::triggered, this, &QMainWidget::onUpdateAllInformation);
    m_reconnectAction = new QAction(tr("&ReConnect"), this);
    m_reconnectAction->setStatusTip(tr("recover network connection"));
    connect(m_reconnectAction, &QAction::triggered, this, &QMainWidget::onReConnectToNetwork);
    m_changePasswordAction = new QAction(tr("&Change Password"), this);
    connect(m_changePasswordAction, &QAction::triggered, this, &QMainWidget::onChangePassword);
    m_themeSettingsAction = new QAction(tr("Theme Settings"), this);
    connect(m_themeSettingsAction, &QAction::triggered, this, &QMainWidget::onThemeSettings);
    m_generalSettingsAction = new QAction(tr("General Settings"), this);
    connect(m_generalSettingsAction, &QAction::triggered, this, &QMainWidget::onGeneralSettings);
    m_currencySettingsAction = new QAction(tr("Currency Settings"), this);
    connect(m_currencySettingsAction, &QAction::triggered, this, &QMainWidget::onCurrencySettings);
    m_fontSettingsAction = new QAction(tr("Font Size Settings"), this);
    connect(m_fontSettingsAction, &QAction::triggered, this, &QMainWidget::onFontSettings);
    m_exportOrdersAction = new QAction(tr("Export Orders"), this);
    connect(m_exportOrdersAction, &QAction::triggered, this, &QMainWidget::onExportOrders);
    m_exportFillsAction = new QAction(tr("Export Fills"), this);
    connect(m_exportFillsAction, &QAction::triggered, this, &QMainWidget::onExportFills);
    m_exportOrdersAndFillsAction = new QAction(tr("Export Orders and Fills"), this);
    connect(m_exportOrdersAndFillsAction, &QAction::triggered, this, &QMainWidget::onExportOrdersAndFills);
    m_checkForUpdatesAction = new QAction(tr("Check for Updates"), this);
    m_checkForUpdatesAction->setStatusTip(tr("Check for Updates"));
    connect(m_checkForUpdatesAction, &QAction::triggered, this, &QMainWidget::onCheckForUpdatesAction);
    m_aboutUsAction = new QAction(tr("About Us"), this);
    m_aboutUsAction->setStatusTip(tr("Show the software information"));
    connect(m_aboutUsAction, &QAction::triggered, this, &QMainWidget::onAboutUsAction);
    createThemeActions();
    createLanguageActions();
}

void QMainWidget::createThemeActions() {
    m_themeGroup = new QActionGroup(this);
    m_themeGroup->setExclusive(true);
    const std::vector<ThemeConfig>& themes = themeConfigs();
    const int active = activeThemeIndex();
    for (std::size_t i = 0; i < themes.size(); ++i) {
        const QString name = QString::fromStdString(themes[i].ConfigName);
        auto* action = new QActionEx(translatedThemeName(name), this);
        // The text shown is translated, so the real name travels in whatsThis; onChangeTheme and
        // retranslate both work from it.
        action->setWhatsThis(name);
        action->setCheckable(true);
        connect(action, &QActionEx::triggeredWhatsThis, this, &QMainWidget::onChangeTheme);
        action->setChecked(static_cast<int>(i + 1) == active);
        m_themeGroup->addAction(action);
        m_themeActions.push_back(action);
    }
}

void QMainWidget::createLanguageActions() {
    m_languageGroup = new QActionGroup(this);
    m_languageGroup->setExclusive(true);
    for (const auto& [language, file] : LanguageSetting::translationFiles()) {
        // A click hands on the text that is shown, and onChangeLanguage finds the language by
        // translating each name and comparing. The untranslated name is in whatsThis for
        // retranslate.
        auto* action = new QActionEx(tr(language.toUtf8().constData()), this);
        action->setWhatsThis(language);
        action->setCheckable(true);
        connect(action, &QActionEx::triggeredEx, this, &QMainWidget::onChangeLanguage);
        action->setChecked(language == LanguageSetting::currentLanguage());
        m_languageGroup->addAction(action);
        m_languageActions.push_back(action);
    }
}

void QMainWidget::createMenus() {
    m_filesMenu = menuBar()->addMenu(tr("&Files"));
    m_filesMenu->addAction(m_exitAction);
    m_filesMenu->addAction(m_resetAction);
    m_filesMenu->addAction(m_reconnectAction);
    m_filesMenu->addSeparator();
    m_filesMenu->addAction(m_changePasswordAction);
    m_indicatorMenu = menuBar()->addMenu(tr("&Indicators"));
    // Called as soon as the menu exists; retranslate calls it again to rebuild the entries.
    createIndicatorActions();
    m_themesMenu = menuBar()->addMenu(tr("&Themes"));
    for (QActionEx* action : m_themeActions) {
        m_themesMenu->addAction(action);
    }
    m_languageMenu = menuBar()->addMenu(tr("&Language"));
    for (QActionEx* action : m_languageActions) {
        m_languageMenu->addAction(action);
    }
    m_settingsMenu = menuBar()->addMenu(tr("&Settings"));
    m_settingsMenu->addAction(m_themeSettingsAction);
    m_settingsMenu->addAction(m_generalSettingsAction);
    m_settingsMenu->addAction(m_currencySettingsAction);
    m_settingsMenu->addAction(m_fontSettingsAction);
    m_exportsMenu = menuBar()->addMenu(tr("&Exports"));
    m_exportsMenu->addAction(m_exportOrdersAction);
    m_exportsMenu->addAction(m_exportFillsAction);
    m_exportsMenu->addAction(m_exportOrdersAndFillsAction);
    m_aboutMenu = menuBar()->addMenu(tr("&About"));
    m_aboutMenu->addAction(m_checkForUpdatesAction);
    m_aboutMenu->addAction(m_aboutUsAction);
}

// Puts neighbouring catalogue entries of the same group into one submenu, so the catalogue has to
// be sorted by group. Groups A, A, B give submenu A with two entries and B with one; an A after
// that would open a second submenu A.
void QMainWidget::createIndicatorActions() {
    QString group;
    QMenu* submenu = nullptr;
    const auto newSubmenu = [this](const QString& name) {
        // The indicator menu is the parent, which is how retranslate finds the old submenus to
        // delete.
        auto* menu = new QMenu(translatedIndicatorGroupName(name), m_indicatorMenu);
        menu->setFont(menuBar()->font());
        return menu;
    };
    for (const IndicatorDefinition& indicator : indicatorCatalogue()) {
        const QString groupName = QString::fromStdString(indicator.GroupName);
        if (group.isEmpty()) {
            group = groupName;
            submenu = newSubmenu(group);
        } else if (group != groupName) {
            group = groupName;
            // A submenu is hung in when the next group begins, so the last one is still missing
            // after the loop and is added there.
            m_indicatorMenu->addMenu(submenu);
            submenu = newSubmenu(group);
        }
        const QString text = tr("Add ") + QString::fromStdString(indicator.Hint);
        // Owned by its submenu, so a language change, which rebuilds the menus, leaves none behind.
        auto* action = new QActionEx(text, text, QString::fromStdString(indicator.Name), submenu);
        action->setStatusTip(text);
        // Sends the indicator's name and not the text shown; addIndicator has overloads, and
        // qOverload picks the one for a string.
        connect(action, &QActionEx::triggeredIdentifier, m_chart, qOverload<QString>(&QChart::addIndicator));
        submenu->addAction(action);
    }
    // Null only for an empty catalogue, which leaves the menu empty and without a separator.
    if (submenu != nullptr) {
        m_indicatorMenu->addMenu(submenu);
        m_indicatorMenu->addSeparator();
    }
}

// ---- toolbars -------------------------------------------------------------------------------------------

QToolBar* QMainWidget::buildToolBar(const QString& title, const QMap<QString, ToolBarActionItem>& items,
                                    std::vector<QActionEx*>& slotsOut, bool (*isSeparator)(const QString&)) {
    QToolBar* toolBar = addToolBar(title);
    toolBar->setIconSize(QSize(16, 16));
    // One place for every item, separators included. Those stay null, and the callers turn a null
    // into a separator on the toolbar.
    slotsOut.assign(static_cast<std::size_t>(items.size()), nullptr);
    for (const ToolBarActionItem& item : items) {
        if (isSeparator(item.identifier)) {
            continue;
        }
        auto* action = new QActionEx(item.tip, item.sourceTip, item.identifier, this);
        action->setIcon(QIcon(item.icon));
        action->setCheckable(item.checkable);
        connect(action, &QActionEx::triggeredIdentifier, this, &QMainWidget::onToolBarAction);
        // The map is walked in order of names; storing by index brings back the order of the
        // table.
        slotsOut[static_cast<std::size_t>(item.index)] = action;
    }
    return toolBar;
}

void QMainWidget::createToolBars() {
    createChartOperationToolBar();
    createChartStyleToolBar();
    createBarDataTypeToolBar();
}

void QMainWidget::createChartOperationToolBar() {
    m_chartOperationItems = toolBarItems(kChartOperationRows, std::size(kChartOperationRows));
    m_chartOperationToolBar = buildToolBar(tr("Chart Operation"), m_chartOperationItems,
                                           m_chartOperationActions, isChartOperationSeparator);
    // A fixed name, independent of the translated title.
    m_chartOperationToolBar->setObjectName(QStringLiteral("ChartOperation"));
    m_quoteOrChartGroup = new QActionGroup(this);
    m_cursorGroup = new QActionGroup(this);
    m_drawingGroup = new QActionGroup(this);
    for (QActionGroup* group : {m_quoteOrChartGroup, m_cursorGroup, m_drawingGroup}) {
        group->setExclusive(true);
    }
    for (std::size_t i = 0; i < m_chartOperationActions.size(); ++i) {
        QActionEx* action = m_chartOperationActions[i];
        if (action == nullptr) {
            m_chartOperationToolBar->addSeparator();
            continue;
        }
        m_chartOperationToolBar->addAction(action);
        // Positions 0 and 1 choose the upper tab, 13 and 14 the cursor, 16 and up the drawing
        // tool. The other buttons belong to no group.
        if (i <= 1) {
            m_quoteOrChartGroup->addAction(action);
        } else if (i == 13 || i == 14) {
            m_cursorGroup->addAction(action);
        } else if (i >= 16) {
            m_drawingGroup->addAction(action);
        }
    }
    // The start state before any settings are applied: the quote board is the first tab, and
    // restoreLayout later sets the two panel buttons from the file.
    for (const char* identifier : {"HotQuote", "TradeWindow", "DepthWindow"}) {
        toolBarAction(QString::fromLatin1(identifier))->setChecked(true);
    }
    const bool crossLine = GeneralSettings::isShowCrossLineCursor();
    toolBarAction(crossLine ? QStringLiteral("CrossCursor") : QStringLiteral("Arrow"))->setChecked(true);
    // Button and chart are set from the same value, because setChecked alone would not reach the
    // chart.
    m_chart->setCrossLine(crossLine);
}

void QMainWidget::createChartStyleToolBar() {
    m_chartStyleItems = toolBarItems(kChartStyleRows, std::size(kChartStyleRows));
    m_chartStyleToolBar =
        buildToolBar(tr("Chart Style"), m_chartStyleItems, m_chartStyleActions, isChartStyleSeparator);
    m_chartStyleToolBar->setObjectName(QStringLiteral("ChartStyle"));
    m_chartStyleGroup = new QActionGroup(this);
    m_chartStyleGroup->setExclusive(true);
    for (std::size_t i = 0; i < m_chartStyleActions.size(); ++i) {
        QActionEx* action = m_chartStyleActions[i];
        if (action == nullptr) {
            m_chartStyleToolBar->addSeparator();
            continue;
        }
        m_chartStyleToolBar->addAction(action);
        if (i <= 2) {
            m_chartStyleGroup->addAction(action);
        }
    }
    // Here the chart leads and the button follows. Any value other than 1 or 2 shows as the
    // candlestick style.
    const int style = m_chart->chartStyle();
    toolBarAction(style == 1   ? QStringLiteral("LineChart")
                  : style == 2 ? QStringLiteral("CurveChart")
                               : QStringLiteral("CSChart"))
        ->setChecked(true);
}

void QMainWidget::createBarDataTypeToolBar() {
    m_barDataTypeToolBar = addToolBar(tr("Bar Data Type"));
    m_barDataTypeToolBar->setObjectName(QStringLiteral("BarDataType"));
    m_barDataTypeToolBar->setIconSize(QSize(16, 16));
    m_barTypeGroup = new QActionGroup(this);
    m_barTypeGroup->setExclusive(true);
    // The position i is used twice: for the button in the list and for the bar type '0' + i. H1
    // stands at position 4 and so is type '4'; changing the order would change the meaning of
    // stored types.
    for (int i = 0; i < static_cast<int>(std::size(kBarTypeTexts)); ++i) {
        const QString text = QString::fromLatin1(kBarTypeTexts[i]);
        ToolBarActionItem item;
        item.index = i;
        item.checkable = true;
        item.identifier = text;
        item.icon = text;
        m_barTypeItems.insert(text, item);
        auto* action = new QActionEx(QString(), this);
        action->setText(text);
        action->setCheckable(true);
        // These buttons hand on their text, which is also their identifier in m_barTypeItems. They
        // are not translated for that reason.
        connect(action, &QActionEx::triggeredEx, this, &QMainWidget::onToolBarAction);
        m_barTypeGroup->addAction(action);
        m_barDataTypeToolBar->addAction(action);
        m_barTypeActions.push_back(action);
    }
    if (QAction* action = barTypeAction(m_defaultBarType)) {
        action->setChecked(true);
    }
}

// Searches the three toolbars one after the other. Null comes back for an unknown name and also
// for a separator, whose place is empty.
QActionEx* QMainWidget::toolBarAction(const QString& identifier) const {
    const auto operation = m_chartOperationItems.constFind(identifier);
    if (operation != m_chartOperationItems.cend()) {
        return m_chartOperationActions.at(static_cast<std::size_t>(operation->index));
    }
    const auto style = m_chartStyleItems.constFind(identifier);
    if (style != m_chartStyleItems.cend()) {
        return m_chartStyleActions.at(static_cast<std::size_t>(style->index));
    }
    const auto barType = m_barTypeItems.constFind(identifier);
    if (barType != m_barTypeItems.cend()) {
        return m_barTypeActions.at(static_cast<std::size_t>(barType->index));
    }
    return nullptr;
}

QAction* QMainWidget::barTypeAction(char barType) const {
    const int index = barType - '0';
    // A type without a button, such as '6', gives null, so callers have to check.
    if (index < 0 || index >= static_cast<int>(m_barTypeActions.size())) {
        return nullptr;
    }
    return m_barTypeActions[static_cast<std::size_t>(index)];
}

void QMainWidget::onToolBarAction(QString name) {
    const auto barType = m_barTypeItems.constFind(name);
    if (barType != m_barTypeItems.cend()) {
        // Posted instead of handled here, so that a click takes the same path as other requests
        // and is subject to the idle check in handleEvent. The type is the position counted from
        // '0': M30 at position 3 gives '3'. Qt deletes the event after delivery.
        QCoreApplication::postEvent(
            this, new BarDataTypeChangedEvent(m_currentInstrument, static_cast<char>('0' + barType->index)));
        return;
    }
    if (name == QStringLiteral("CSChart")) {
        m_chart->setChartStyle(0);
    } else if (name == QStringLiteral("LineChart")) {
        m_chart->setChartStyle(1);
    } else if (name == QStringLiteral("CurveChart")) {
        m_chart->setChartStyle(2);
    } else if (name == QStringLiteral("ChartLeft")) {
        m_chart->moveToFirstBar();
    } else if (name == QStringLiteral("ChartRight")) {
        m_chart->moveToLastBar();
    } else if (name == QStringLiteral("ZoomIn")) {
        m_chart->zoomInOrOut(1);
    } else if (name == QStringLiteral("ZoomOut")) {
        m_chart->zoomInOrOut(-1);
    } else if (name == QStringLiteral("DefaultZoom")) {
        m_chart->resetZoom();
    } else if (name == QStringLiteral("HotQuote")) {
        if (m_upperTabs->currentWidget() != m_hotQuotes) {
            m_upperTabs->setCurrentWidget(m_hotQuotes);
        }
    } else if (name == QStringLiteral("Chart")) {
        if (m_upperTabs->currentWidget() == m_chartSplitter) {
            return;
        }
        // The instrument selected on the quote board is opened along with the tab. If none is
        // selected or it is already on the chart, only the tab changes.
        const std::uint32_t id = m_hotQuotes->currentInstrument();
        if (id != 0 && id != m_currentInstrument) {
            showChartsWithBarDataType(id, m_currentBarType, false);
        }
        // Also when the instrument had no definition and nothing was shown.
        if (m_upperTabs->currentWidget() != m_chartSplitter) {
            m_upperTabs->setCurrentWidget(m_chartSplitter);
        }
    } else if (name == QStringLiteral("AddQuotes") || name == QStringLiteral("RemoveQuotes") ||
               name == QStringLiteral("AddSeparator") || name == QStringLiteral("RemoveSeparator") ||
               name == QStringLiteral("QuotesUp") || name == QStringLiteral("QuotesDown")) {
        // The quote board's buttons work only while the board is shown.
        if (m_upperTabs->currentWidget() != m_hotQuotes) {
            return;
        }
        if (name == QStringLiteral("AddQuotes")) {
            m_hotQuotes->showSelector();
        } else if (name == QStringLiteral("AddSeparator")) {
            m_hotQuotes->addSeparator();
        } else if (name == QStringLiteral("QuotesUp")) {
            m_hotQuotes->onMoveUpContract();
        } else if (name == QStringLiteral("QuotesDown")) {
            m_hotQuotes->onMoveDownContract();
        } else {
            // What remains are RemoveQuotes and RemoveSeparator; the board handles both with the
            // same call.
            m_hotQuotes->delInstrumentAndSeparator();
        }
    } else if (name == QStringLiteral("Arrow")) {
        m_chart->setCrossLine(false);
    } else if (name == QStringLiteral("CrossCursor")) {
        m_chart->setCrossLine(true);
    } else if (const DrawingType tool = drawingTool(name); tool != NoDrawing) {
        // The tool gets its button's icon path as well.
        m_chart->setDrawingType(tool, m_chartOperationItems.value(name).icon);
    } else if (name == QStringLiteral("DepthWindow")) {
        // Turns over the stored flag and does not ask the button. The two agree because
        // restoreLayout sets both from the same value and a click changes both.
        m_isDepthWindowShown = !m_isDepthWindowShown;
        m_depthWindow->setVisible(m_isDepthWindowShown);
        m_userIni->setBool(kLayoutGroup, QStringLiteral("IsDepthWindowShown"), m_isDepthWindowShown);
        m_userIni->sync();
    } else if (name == QStringLiteral("TradeWindow")) {
        m_isBottomTabShown = !m_isBottomTabShown;
        m_lowerTabs->setVisible(m_isBottomTabShown);
        m_userIni->setBool(kLayoutGroup, QStringLiteral("IsBottomTabShown"), m_isBottomTabShown);
        m_userIni->sync();
    }
}

void QMainWidget::hotQuoteOrChartChanged(int index) {
    // The tabs can be dragged, so the position of a page is looked up each time. Tab changes made
    // by code come through here too, which keeps the buttons matching the page.
    if (index == m_upperTabs->indexOf(m_chartSplitter)) {
        toolBarAction(QStringLiteral("Chart"))->setChecked(true);
    } else if (index == m_upperTabs->indexOf(m_hotQuotes)) {
        toolBarAction(QStringLiteral("HotQuote"))->setChecked(true);
    }
}

void QMainWidget::onDrawingCompleted(DrawingType) {
    // A click can't uncheck the active button of an exclusive group, so it is done here once the
    // drawing is finished.
    if (QAction* checked = m_drawingGroup->checkedAction()) {
        checked->setChecked(false);
    }
}

// ---- dialogs --------------------------------------------------------------------------------------------

void QMainWidget::onFontSettings() {
    const int language = LanguageSetting::currentLanguageID();
    ModifyFontSizeDialog dialog(FontSettingStore::fontSize(language));
    centreOnMainWidget(&dialog);
    if (runDialog(dialog) == QDialog::Accepted) {
        FontSettingStore::setFontSize(language, dialog.fontSize());
        // The current language is set again because fonts are applied in the handling of a
        // language change, see changeEvent.
        LanguageSetting::setLanguage(LanguageSetting::currentLanguage());
    }
}

void QMainWidget::onCurrencySettings() {
    CurrencyListDialog dialog;
    centreOnMainWidget(&dialog);
    if (runDialog(dialog) == QDialog::Accepted) {
        // Nothing is changed when the dialog is cancelled.
        shellTradeClient().selectBaseCurrency(dialog.currencyCode(), true);
    }
}

void QMainWidget::onGeneralSettings() {
    GeneralSettingsDialog dialog;
    centreOnMainWidget(&dialog);
    runDialog(dialog);
}

void QMainWidget::onChangePassword() {
    PasswordChangeDialog dialog;
    centreOnMainWidget(&dialog);
    runDialog(dialog);
}

void QMainWidget::onAboutUsAction() {
    AboutDialog dialog;
    centreOnMainWidget(&dialog);
    runDialog(dialog);
}

void QMainWidget::onThemeSettings() {
    // Made on first use and then kept, so the signal is connected just once.
    if (m_customThemes == nullptr) {
        m_customThemes = new QCustomThemes(m_userIni, this);
        connect(m_customThemes, &QCustomThemes::onThemeSettingsChanged, this,
                &QMainWidget::onThemeSettingsChanged);
    }
    if (m_themeConfig != nullptr) {
        m_customThemes->selectTheme(m_themeConfig->ConfigName);
    }
    runDialog(*m_customThemes);
}

void QMainWidget::onThemeSettingsChanged(const std::string& chartSection) {
    m_chart->reloadTemplate(chartSection);
}

// The mode is one of the exporter's constants and says what goes into the file; the rest is the
// same for all three menu entries.
void QMainWidget::exportOrders(int mode) {
    const QString path =
        getSaveFileName(this, tr("Save As"), QString(), tr("Csv Files (*.csv);;All Files (*.*)"));
    // An empty path means that the user cancelled.
    if (path.isEmpty()) {
        return;
    }
    // The exporter takes plain bytes, so the name is converted to the encoding the file system
    // uses.
    OrderCsvExporter exporter(shellTradeClient(), QFile::encodeName(path).toStdString(),
                              static_cast<char>(mode));
    if (!exporter.exportToFile()) {
        writeLog(LM_ERROR, "Main Widget - failed to export to %s", path.toUtf8().constData());
        showMessageBox(QMessageBox::Critical, tr("Error"),
                       tr("The file could not be written, please choose another one and try again."));
    }
}

void QMainWidget::onExportOrders() {
    exportOrders(OrderCsvExporter::kOrders);
}

void QMainWidget::onExportFills() {
    exportOrders(OrderCsvExporter::kFills);
}

void QMainWidget::onExportOrdersAndFills() {
    exportOrders(OrderCsvExporter::kOrdersAndFills);
}

void QMainWidget::onChangeLanguage(QString lang) {
    for (const auto& [language, file] : LanguageSetting::translationFiles()) {
        // The comparison is with the translated name, since that is what the action sends. It has
        // to be found before setLanguage changes the translations.
        if (tr(language.toUtf8().constData()) == lang) {
            LanguageSetting::setLanguage(language);
            return;
        }
    }
}

// ---- language -------------------------------------------------------------------------------------------

void QMainWidget::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
        // Comes after retranslate, which has made new indicator submenus that need the font as
        // well. The event goes no further than this method.
        applyFonts();
        return;
    }
    QMainWindow::changeEvent(event);
}

// Sets every translated text again. Actions and menus are kept and renamed, apart from the
// indicator entries, which are thrown away and rebuilt.
void QMainWidget::retranslate() {
    for (std::vector<QActionEx*>* actions : {&m_chartOperationActions, &m_chartStyleActions}) {
        for (QActionEx* action : *actions) {
            // Separators have null places in these lists.
            if (action != nullptr) {
                action->setText(
                    QCoreApplication::translate("QMainWidget", action->sourceText().toUtf8().constData()));
            }
        }
    }
    m_filesMenu->setTitle(tr("&Files"));
    m_reconnectAction->setText(tr("&ReConnect"));
    m_changePasswordAction->setText(tr("&Change Password"));
    m_resetAction->setText(tr("&Reset"));
    m_exitAction->setText(tr("&Exit"));
    m_reconnectAction->setStatusTip(tr("recover network connection"));
    m_exitAction->setStatusTip(tr("close application"));
    m_indicatorMenu->setTitle(tr("&Indicators"));
    m_indicatorMenu->clear();
    // Clearing the menu takes the submenus off it but does not delete them. Only direct children
    // are collected, as deeper ones would be destroyed along with their parent and leave dead
    // pointers in the list.
    for (QMenu* submenu : m_indicatorMenu->findChildren<QMenu*>(Qt::FindDirectChildrenOnly)) {
        delete submenu;
    }
    createIndicatorActions();
    m_themesMenu->setTitle(tr("&Themes"));
    for (QActionEx* action : m_themeActions) {
        action->setText(translatedThemeName(action->whatsThis()));
    }
    m_languageMenu->setTitle(tr("&Language"));
    for (QActionEx* action : m_languageActions) {
        action->setText(tr(action->whatsThis().toUtf8().constData()));
    }
    m_settingsMenu->setTitle(tr("&Settings"));
    m_themeSettingsAction->setText(tr("Theme Settings"));
    m_generalSettingsAction->setText(tr("General Settings"));
    m_currencySettingsAction->setText(tr("Currency Settings"));
    m_fontSettingsAction->setText(tr("Font Size Settings"));
    m_exportsMenu->setTitle(tr("&Exports"));
    m_exportOrdersAction->setText(tr("Export Orders"));
    m_exportFillsAction->setText(tr("Export Fills"));
    m_exportOrdersAndFillsAction->setText(tr("Export Orders and Fills"));
    m_aboutMenu->setTitle(tr("&About"));
    m_checkForUpdatesAction->setText(tr("Check for Updates"));
    m_checkForUpdatesAction->setStatusTip(tr("Check for Updates"));
    m_aboutUsAction->setText(tr("About Us"));
    m_aboutUsAction->setStatusTip(tr("Show the software information"));
    // Looked up by page because the user may have dragged the tabs into another order.
    m_upperTabs->setTabText(m_upperTabs->indexOf(m_hotQuotes), tr("Nimbal Quotes"));
    m_upperTabs->setTabText(m_upperTabs->indexOf(m_chartSplitter), tr("Nimbal Charts"));
    m_lowerTabs->setTabText(m_lowerTabs->indexOf(m_workingOrders), tr("Working-Orders"));
    m_lowerTabs->setTabText(m_lowerTabs->indexOf(m_orderHistory), tr("Completed-Orders"));
    m_lowerTabs->setTabText(m_lowerTabs->indexOf(m_positions), tr("Positions"));
    // During a reconnection the title keeps its present number of dots; the next tick moves them
    // on.
    setWindowTitle(m_reconnecting
                       ? baseWindowTitle() + tr(" - Reconnecting ") + QString(m_dotCount, QLatin1Char('.'))
                       : baseWindowTitle());
}
