#pragma once
// The terminal's main window. The login dialog builds it once the account list is complete and owns it
// until the program ends. It builds and owns every trading view (the quote board and the chart with its
// depth panel in the upper tabs; the working orders, completed orders and positions in the lower tabs;
// the fill and reject alerts, the start-up progress and the network-issue dialogs; the ladder manager),
// registers the user's settings with the settings modules, loads the user's local data, asks the server
// for the currencies and runs a one-second timer for the chart's busy time-out, the automatic
// reconnection and the update check.
//
// Reconnection: after a lost connection the window retries through the trade client's recovery, which
// returns at once and reports through events, so the window never waits on the network: the first
// attempt comes on the first tick after the loss, then each failure lengthens the wait to 5 and then 10
// seconds; the title counts dots meanwhile. A logoff for good (reasons '3' to '6') ends the program with
// a message; a refused logon during recovery (reasons '1', '2') stops the retries and offers the
// network-issue dialog; a client version the server no longer takes (reason '7') stops them too, offers
// the update as the login dialog does and ends the program. Closing the window gives up an attempt
// under way, so the exit waits for no server and nobody is logged on behind it.
//
// Restart (a changed trade date, or Reset): what the user would lose is saved, the single-login lock is
// released and the connection closed, then the program starts itself as a new process that logs the
// same user on again; the password reaches it on its standard input, never on its command line.
// GUI thread only.

#include "chart/widgets/DrawingType.h"
#include "shell/colours/ThemeConfig.h"

#include <QMainWindow>
#include <QMap>
#include <QPoint>
#include <QPointer>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <sys/types.h>

class FillAlertsDialog;
class HotQuotesDialog;
class IniSetting;
class LoginDialog;
class OrderHistoryDialog;
class OrderViews;
class PriceDepthDialog;
class QChart;
class QCustomThemes;
class ReflectorManager;
class RejectAlertsDialog;
class UserPositionDialog;
class WorkingOrderDialog;
class QAction;
class QActionEx;
class QActionGroup;
class QMenu;
class QNetworkIssueDialog;
class QSplitter;
class QSplitterEx;
class QTabWidget;
class QToolBar;
class ReceiverSubscription;
class StartupProgressDialog;
class TradeClientDataSource;

// One toolbar button as the toolbar's lookup table keeps it.
struct ToolBarActionItem {
    int index = 0;
    bool checkable = false;
    QString identifier; // what the button reports; "Separator..." marks a separator
    QString icon;       // the icon's resource path; the button text in the bar-type toolbar
    QString sourceTip;  // untranslated
    QString tip;        // translated at construction
};

class QMainWidget : public QMainWindow {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(QMainWidget)

public:
    // Seconds since 1970; tests put a clock of their own.
    using Clock = std::function<std::uint32_t()>;
    static void setClock(Clock clock);
    // The program the restart starts; the running executable unless a test names another.
    static void setRestartProgram(const QString& program);

    QMainWidget(IniSetting* userIni, QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~QMainWidget() override;

    // The dialog that holds the single-login lock, which the restart releases first.
    void setLoginDialog(LoginDialog* dialog);

    QString baseWindowTitle() const;
    static std::string readStyleSheetFile(const std::string& path);

    // State, for tests.
    bool isIdle() const { return m_busySince == 0; }
    bool isReconnecting() const { return m_reconnecting; }
    bool isAttemptMade() const { return m_attemptMade; }
    int backOff() const { return m_backOff; }
    std::uint32_t currentInstrument() const { return m_currentInstrument; }
    char currentBarType() const { return m_currentBarType; }
    std::int32_t defaultInstrument() const { return m_defaultInstrument; }
    char defaultBarType() const { return m_defaultBarType; }
    bool isDepthWindowShown() const { return m_isDepthWindowShown; }
    bool isBottomTabShown() const { return m_isBottomTabShown; }
    // The process id of the program the last restart started, 0 when none was started.
    pid_t restartedProcess() const { return m_restartedProcess; }
    // The widgets, for tests.
    QTabWidget* upperTabs() const { return m_upperTabs; }
    QTabWidget* lowerTabs() const { return m_lowerTabs; }
    QSplitter* centralSplitter() const { return m_centralSplitter; }
    QSplitterEx* chartSplitter() const { return m_chartSplitter; }
    QNetworkIssueDialog* networkIssueDialog() const { return m_networkIssueDialog; }
    QChart* chart() const { return m_chart; }
    PriceDepthDialog* depthWindow() const { return m_depthWindow; }
    HotQuotesDialog* hotQuotes() const { return m_hotQuotes; }
    WorkingOrderDialog* workingOrders() const { return m_workingOrders; }
    OrderHistoryDialog* orderHistory() const { return m_orderHistory; }
    UserPositionDialog* positions() const { return m_positions; }
    FillAlertsDialog* fillAlerts() const { return m_fillAlerts; }
    RejectAlertsDialog* rejectAlerts() const { return m_rejectAlerts; }
    StartupProgressDialog* startupProgress() const { return m_startupProgress; }
    ReflectorManager& reflectorManager() const { return *m_reflectorManager; }
    QCustomThemes* themeSettingsDialog() const { return m_customThemes; }
    QToolBar* chartOperationToolBar() const { return m_chartOperationToolBar; }
    QToolBar* chartStyleToolBar() const { return m_chartStyleToolBar; }
    QToolBar* barDataTypeToolBar() const { return m_barDataTypeToolBar; }
    QActionEx* toolBarAction(const QString& identifier) const;
    QAction* barTypeAction(char barType) const;
    QActionGroup* barTypeGroup() const { return m_barTypeGroup; }
    const std::vector<QActionEx*>& themeActions() const { return m_themeActions; }
    const std::vector<QActionEx*>& languageActions() const { return m_languageActions; }
    QMenu* indicatorMenu() const { return m_indicatorMenu; }
    QList<QMenu*> menus() const;
    // One second of the window's timer, as the timer runs it; tests stop the timer and call it with a
    // clock of their own.
    void tick();
    void stopTimer();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

public Q_SLOTS:
    void showChartsWithBarDataType(std::uint32_t instrumentID, char barDataType = '5',
                                   bool isNetworkRecovered = false);
    void stopBarDataAdaptor(std::uint32_t instrumentID, char barDataType);
    void changeBarDataAdaptor(std::uint32_t instrumentID, char barDataType);
    void updateDepthPanel(std::uint32_t instrumentID);
    void onChangeTheme(QString name);
    void onChangeStyleSheet(std::string name, std::string styles);
    void onSplitterMoved(int pos, int index);

    void onNetworkIssueEvent(char reason);
    void onNetworkOKEvent();
    void showNetworkIssueDialog();
    void showEODConfirmDialog();
    void showUserLogonConfirmDialog();
    void showUserDisabledConfirmDialog();
    void showForceLogoutConfirmDialog();
    void onReConnectToNetwork();
    void onExitApplication();
    void restartApplication();
    void onUpdateAllInformation();
    void onCheckForUpdatesAction();
    void onOpenReflector(std::uint32_t instrumentId, QPoint pt);

    void onToolBarAction(QString name);
    void hotQuoteOrChartChanged(int index);
    void onDrawingCompleted(DrawingType drawingType);
    void onFontSettings();
    void onCurrencySettings();
    void onGeneralSettings();
    void onThemeSettings();
    void onThemeSettingsChanged(const std::string& chartSection);
    void onExportOrders();
    void onExportFills();
    void onExportOrdersAndFills();
    void onChangePassword();
    void onAboutUsAction();
    void onChangeLanguage(QString lang);

protected:
    void showEvent(QShowEvent* event) override;
    void customEvent(QEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void handleEvent(QEvent* event);
    void restoreLayout();
    void saveLayout();
    void readChartConfig();
    void saveChartConfig(std::uint32_t instrument, char barType);
    void applyFonts();
    void applyTheme(const ThemeConfig& theme);
    void setBusy(bool done);
    QString reconnectingTitle();
    void showLogoffBox(const QString& title, const QString& text, const QString& informativeText);
    // Ends the automatic reconnection: plain title, no further attempt.
    void stopReconnecting();
    // The login dialog's question for a deprecated client version; on OK the interactive update check
    // starts. The window closes either way.
    void showDeprecatedVersionBox();
    // Saves what a user would lose (drawings, indicators, ladders) and lets the server connection go,
    // without raising a reconnection.
    void saveAndDisconnect();
    // The chart's indicators and drawings and the open ladders, written before the window goes.
    void saveViews();
    void exportOrders(int mode);

    void createActions();
    void createThemeActions();
    void createLanguageActions();
    void createMenus();
    void createIndicatorActions();
    void createToolBars();
    void createChartOperationToolBar();
    void createChartStyleToolBar();
    void createBarDataTypeToolBar();
    void retranslate();
    QToolBar* buildToolBar(const QString& title, const QMap<QString, ToolBarActionItem>& items,
                           std::vector<QActionEx*>& slots, bool (*isSeparator)(const QString&));

    IniSetting* m_userIni;
    QPointer<LoginDialog> m_loginDialog;
    std::uint32_t m_currentInstrument = 0;
    char m_currentBarType = '5';
    std::int32_t m_defaultInstrument = 0;
    char m_defaultBarType = '5';
    const ThemeConfig* m_themeConfig = nullptr;
    QCustomThemes* m_customThemes = nullptr; // child of the window, made on first use

    // The chart series' way to the trade client, registered while the window lives; the main chart, which
    // uses it to its end, is deleted before it.
    std::unique_ptr<TradeClientDataSource> m_chartSource;
    // The ladders; made with the window (it reads the saved ladders), gone with it.
    std::unique_ptr<ReflectorManager> m_reflectorManager;

    // The order pages with the synthetic amendment; deleted after the chart, before the window goes.
    std::unique_ptr<OrderViews> m_orderViews;
    // Views and containers; owned through their parents once placed.
    QChart* m_chart = nullptr;
    PriceDepthDialog* m_depthWindow = nullptr;
    HotQuotesDialog* m_hotQuotes = nullptr;
    WorkingOrderDialog* m_workingOrders = nullptr;
    OrderHistoryDialog* m_orderHistory = nullptr;
    UserPositionDialog* m_positions = nullptr;
    FillAlertsDialog* m_fillAlerts = nullptr;
    RejectAlertsDialog* m_rejectAlerts = nullptr;
    StartupProgressDialog* m_startupProgress = nullptr;
    QNetworkIssueDialog* m_networkIssueDialog = nullptr; // no parent; deleted here
    QTabWidget* m_upperTabs = nullptr;
    QTabWidget* m_lowerTabs = nullptr;
    QSplitterEx* m_chartSplitter = nullptr;
    QSplitter* m_centralSplitter = nullptr;

    bool m_isDepthWindowShown = true;
    bool m_isBottomTabShown = true;

    int m_timerId = -1;
    std::uint32_t m_busySince = 0;
    bool m_reconnecting = false;
    bool m_attemptMade = false;
    int m_backOff = 0;
    std::uint32_t m_lastAttemptTime = 0;
    int m_dotCount = 0;
    std::uint32_t m_lastUpdateCheckTime = 0;
    pid_t m_restartedProcess = 0;
    bool m_restarting = false;

    // Menus and actions.
    QMenu* m_filesMenu = nullptr;
    QMenu* m_indicatorMenu = nullptr;
    QMenu* m_themesMenu = nullptr;
    QMenu* m_languageMenu = nullptr;
    QMenu* m_settingsMenu = nullptr;
    QMenu* m_exportsMenu = nullptr;
    QMenu* m_aboutMenu = nullptr;
    QAction* m_exitAction = nullptr;
    QAction* m_resetAction = nullptr;
    QAction* m_reconnectAction = nullptr;
    QAction* m_changePasswordAction = nullptr;
    QAction* m_themeSettingsAction = nullptr;
    QAction* m_generalSettingsAction = nullptr;
    QAction* m_currencySettingsAction = nullptr;
    QAction* m_fontSettingsAction = nullptr;
    QAction* m_exportOrdersAction = nullptr;
    QAction* m_exportFillsAction = nullptr;
    QAction* m_exportOrdersAndFillsAction = nullptr;
    QAction* m_checkForUpdatesAction = nullptr;
    QAction* m_aboutUsAction = nullptr;
    QActionGroup* m_themeGroup = nullptr;
    std::vector<QActionEx*> m_themeActions;
    QActionGroup* m_languageGroup = nullptr;
    std::vector<QActionEx*> m_languageActions;

    // Toolbars.
    QToolBar* m_chartOperationToolBar = nullptr;
    QActionGroup* m_quoteOrChartGroup = nullptr;
    QActionGroup* m_cursorGroup = nullptr;
    QActionGroup* m_drawingGroup = nullptr;
    std::vector<QActionEx*> m_chartOperationActions; // 25 slots; a separator's stays null
    QMap<QString, ToolBarActionItem> m_chartOperationItems;
    QToolBar* m_chartStyleToolBar = nullptr;
    QActionGroup* m_chartStyleGroup = nullptr;
    std::vector<QActionEx*> m_chartStyleActions; // 9 slots
    QMap<QString, ToolBarActionItem> m_chartStyleItems;
    QToolBar* m_barDataTypeToolBar = nullptr;
    QActionGroup* m_barTypeGroup = nullptr;
    std::vector<QActionEx*> m_barTypeActions; // 6 slots
    QMap<QString, ToolBarActionItem> m_barTypeItems;

    // Last: leaves the trade client's lists before anything else of the window goes.
    std::unique_ptr<ReceiverSubscription> m_subscription;
};
