/*
 * Builds a chart window from one price pane and its indicator panes and keeps it current with
 * events from the trade client. The panes read the series through the address of m_dataAdaptor, so
 * assigning that member switches them all at once. Events enter through customEvent; bars, ticks
 * and quotes go to the merger, and the flags in its result decide which bars the price pane hears
 * about, whether it scrolls and whether it repaints. Changing the series depends on order: old
 * drawings are saved before m_dataAdaptor is replaced, and new ones are loaded after.
 */
#include "chart/widgets/QChart.h"

#include "app/core/IniSetting.h"
#include "app/core/Logger.h"
#include "app/widgets/ModalSeams.h"
#include "app/widgets/WindowHelpers.h"
#include "chart/model/ChartDataMerger.h"
#include "chart/model/ChartDataSource.h"
#include "chart/model/ChartDrawings.h"
#include "chart/model/ChartSeries.h"
#include "chart/widgets/QCandleStick.h"
#include "chart/widgets/QIndicatorProperties.h"
#include "chart/widgets/QTIndicator.h"
#include "client/events/Events.h"
#include "client/tradeclient/TradeClient.h"
#include "shell/ReceiverSubscription.h"
#include "shell/ShellClient.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QResizeEvent>
#include <QSplitter>
#include <QTabWidget>

#include <algorithm>
#include <exception>

namespace {

// Case is ignored; b must be Latin-1 text, while a is read as UTF-8.
bool sameText(const std::string& a, const char* b) {
    return QString::fromStdString(a).compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
}

// The largest widening of the window of a request for older bars (a window 1024 times the normal one).
constexpr int kMaxHistoryWindow = 1024;

} // namespace

// The panes must exist before applyTemplate, which adds indicators to them, and the receiver lists
// are joined last. If chartDataSource() gives null here, m_merger stays empty and merger() tries
// again on the next use.
QChart::QChart(IniSetting* settings, int instrumentID, const std::string& templateName, bool isTickChart,
               QWidget* parent, Qt::WindowFlags flags)
    : QWidget(parent, flags), m_isTickChart(isTickChart), m_instrumentID(instrumentID),
      m_templateName(templateName), m_settings(settings) {
    initLayout();
    applyTemplate();
    if (ChartDataSource* source = chartDataSource()) {
        m_merger = std::make_unique<ChartDataMerger>(*source);
    }
    if (m_isTickChart) {
        m_subscription = std::make_unique<ReceiverSubscription>(
            this, std::initializer_list<ReceiverKind>{ReceiverKind::TickData, ReceiverKind::Chart});
    } else {
        m_subscription = std::make_unique<ReceiverSubscription>(
            this, std::initializer_list<ReceiverKind>{ReceiverKind::BarData, ReceiverKind::Order,
                                                      ReceiverKind::MarketData, ReceiverKind::AccountRelation,
                                                      ReceiverKind::Chart});
    }
}

QChart::QChart(QWidget* parent, IniSetting* settings)
    : QWidget(parent), m_isTickChart(false), m_instrumentID(0), m_settings(settings),
      m_demoSeries(std::make_unique<DemoDataAdaptor>()) {
    // Set before applyTemplate, which recognises the preview by the type of the installed series.
    // Because m_demoSeries exists, merger() stays null and the request methods return false.
    m_dataAdaptor = m_demoSeries.get();
    initLayout();
    applyTemplate();
}

QChart::~QChart() {
    // The panes read the series through this chart: they go first, then the subscriptions and the series.
    m_subscription.reset();
    // Balances the subscription made in setDataAdaptor. Instrument 0 counts as subscribed; only a
    // negative value means none.
    if (m_quotedInstrument >= 0) {
        shellTradeClient().subscribeMarketData(m_quotedInstrument, false);
    }
    m_merger.reset();
    m_indicatorPanes.clear();
    // Deleted by hand because the panes point at members of this chart. Left to the QWidget
    // destructor, they would outlive m_dataAdaptor and m_chartTemplate, since members are
    // destroyed before the base class.
    delete m_splitter;
    m_splitter = nullptr;
    // In a bar chart the splitter owned the tab widget and has just deleted it. Only in a tick
    // chart is it a direct child of the chart and still alive here.
    if (m_indicatorTabWidget && m_isTickChart) {
        delete m_indicatorTabWidget;
    }
    m_indicatorTabWidget = nullptr;
    m_candleStick = nullptr;
}

void QChart::initLayout() {
    m_indicatorTabWidget = new QTabWidget(m_isTickChart ? this : nullptr);
    m_indicatorTabWidget->setMovable(true);
    m_indicatorTabWidget->setTabsClosable(false);
    m_indicatorTabWidget->setTabShape(QTabWidget::Triangular);
    m_indicatorTabWidget->setUsesScrollButtons(true);
    m_indicatorTabWidget->setTabPosition(QTabWidget::South);
    m_indicatorTabWidget->hide();
    m_splitter = new QSplitter(Qt::Vertical, this);
    // In the main form m_dataAdaptor is still null at this point; the pane gets its address and
    // sees the series once setDataAdaptor fills it.
    m_candleStick = new QCandleStick(m_settings, &m_chartTemplate, &m_dataAdaptor, m_isTickChart, m_splitter);
    // Without settings the period is 5. Zero or a negative value leaves the price pane's own
    // period untouched.
    const int period =
        m_settings ? m_settings->getInt("GeneralChartConfig", "ResetLastBarShownPeriod", 5) : 5;
    if (period > 0) {
        m_candleStick->setLastBarUnShownPeriod(period);
    }
    m_splitter->addWidget(m_candleStick);
    // addWidget makes the splitter the parent of the tab widget, which the destructor counts on.
    if (!m_isTickChart) {
        m_splitter->addWidget(m_indicatorTabWidget);
    }
    m_splitter->setHandleWidth(1);
    connect(m_indicatorTabWidget, &QTabWidget::currentChanged, this, &QChart::changeIndicatorTabIndex);
    connect(m_candleStick, &QCandleStick::sNotifyAllIndicators, this, &QChart::notifyAllIndicators);
    connect(m_candleStick, &QCandleStick::onDrawingCompleted, this, &QChart::onDrawingCompleted);
}

// Without a name the current template is loaded again. Indicators already shown are not removed
// here, so a caller that changes templates clears them first, as setTemplate does; otherwise
// addIndicator would warn about duplicates.
void QChart::applyTemplate(const std::optional<std::string>& name) {
    if (name) {
        m_templateName = *name;
    }
    if (!m_templateName.empty()) {
        // Assigning into the existing member keeps the address held by the price pane valid.
        m_chartTemplate = ChartTemplate(m_templateName);
        m_chartTemplate.load();
    }
    // The preview gets a cross line and stops here, so it loads no indicators even when a template
    // name is set.
    if (m_dataAdaptor && m_dataAdaptor->adaptorType() == DataAdaptor::kDemoSeries) {
        if (m_indicatorTabWidget->isVisible()) {
            m_indicatorTabWidget->hide();
        }
        m_candleStick->setCrossLine(true);
        return;
    }
    if (m_templateName.empty()) {
        return;
    }
    for (const IndicatorInfoWithNames& info : m_chartTemplate.loadIndicators()) {
        addIndicator(info.name.c_str(), info);
    }
}

// Creates the merger on first need. The result is null for the preview and for as long as there is
// no data source, so callers test it.
ChartDataMerger* QChart::merger() {
    if (!m_merger && m_demoSeries == nullptr) {
        if (ChartDataSource* source = chartDataSource()) {
            m_merger = std::make_unique<ChartDataMerger>(*source);
        }
    }
    return m_merger.get();
}

bool QChart::setDataAdaptor(DataAdaptor* series) {
    if (!series) {
        return false;
    }
    // Must run while m_dataAdaptor still points at the old series, because saveDrawings takes the
    // instrument and bar type from it.
    if (!m_isTickChart) {
        saveDrawings();
    }
    DataAdaptor* old = m_dataAdaptor;
    m_dataAdaptor = series;
    bool same = false;
    // Two tick series of one instrument count as the same and skip the closing refresh. A bar
    // chart leaves the flag false and so always repaints.
    if (m_isTickChart) {
        const auto* oldTicks = dynamic_cast<TickDataAdaptor*>(old);
        const auto* newTicks = dynamic_cast<TickDataAdaptor*>(series);
        same = oldTicks && newTicks && oldTicks->instrumentID() == newTicks->instrumentID();
    }
    ChartDataMerger* dataMerger = merger();
    if (dataMerger && dataMerger->series() != series) {
        // The live bar is built from the instrument's trades: the chart keeps its instrument subscribed.
        const auto* bars = dynamic_cast<BarDataAdaptor*>(series);
        const int quoted = bars ? bars->instrumentID() : -1;
        // Going from one bar type of instrument 7 to another changes nothing here. Going from 7 to
        // 9 subscribes 9 first and then drops 7. A series that holds no bars gives -1, which only
        // drops the old subscription.
        if (quoted != m_quotedInstrument) {
            if (quoted >= 0) {
                shellTradeClient().subscribeMarketData(quoted, true);
            }
            if (m_quotedInstrument >= 0) {
                shellTradeClient().subscribeMarketData(m_quotedInstrument, false);
            }
            m_quotedInstrument = quoted;
        }
        dataMerger->setSeries(series);
    }
    // Any widening belonged to the previous series; the new one starts at the normal window.
    m_historyWindow = 1;
    m_historyRequestWindow = 1;
    // Clearing comes before loading so that order lines of the previous instrument don't remain.
    // loadDrawings reads m_dataAdaptor, so it needs the new series in place.
    if (!m_isTickChart && series->adaptorType() == DataAdaptor::kBarSeries) {
        m_candleStick->clearWorkingOrders();
        m_candleStick->loadWorkingOrders();
        m_candleStick->resetZoom();
        loadDrawings();
    }
    m_candleStick->clearExtraOffset();
    m_candleStick->moveToLastBar();
    if (!same) {
        m_candleStick->refresh();
    }
    return true;
}

bool QChart::requestInitialBars() {
    ChartDataMerger* dataMerger = merger();
    return dataMerger && dataMerger->requestInitialBars(pageSize());
}

bool QChart::requestInitialTicks() {
    ChartDataMerger* dataMerger = merger();
    return dataMerger && dataMerger->requestInitialTicks(pageSize());
}

bool QChart::requestOlderBars() {
    ChartDataMerger* dataMerger = merger();
    if (!dataMerger) {
        return false;
    }
    // The window is recorded as the outstanding one only after the request went out, so a refused
    // request leaves the earlier record intact. A page of 100 bars and a window of 4 pass 400 to
    // the merger.
    const int window = m_historyWindow;
    if (!dataMerger->requestOlderBars(m_candleStick->pageSize() * window)) {
        return false;
    }
    m_historyRequestWindow = window;
    return true;
}

// Reads m_merger directly, so a query doesn't create one; the two getters below do the same.
unsigned QChart::barDataRequestID() const {
    return m_merger ? m_merger->updateRequestID() : 0;
}

unsigned QChart::historyRequestID() const {
    return m_merger ? m_merger->historyRequestID() : 0;
}

unsigned QChart::tickDataRequestID() const {
    return m_merger ? m_merger->tickDataRequestID() : 0;
}

int QChart::pageSize() const {
    return m_candleStick->pageSize();
}

bool QChart::setTemplate(const std::string& name) {
    if (name.empty()) {
        return false;
    }
    // Saves under the old name, so it must come before applyTemplate changes m_templateName.
    // Removing the panes next keeps the new template's indicators from colliding with identical
    // ones still shown.
    saveIndicators();
    removeAllIndicators();
    applyTemplate(name);
    m_candleStick->refresh();
    return true;
}

// A name other than the current one is refused. For the current one, the shown indicators are
// saved first and then read back with the rest of the template.
bool QChart::reloadTemplate(const std::string& name) {
    return name == m_templateName && setTemplate(name);
}

// m_templateName and the indicator panes stay as they are, so saveIndicators still writes under
// the earlier name.
void QChart::setChartTemplate(const ChartTemplate& chartTemplate) {
    m_chartTemplate = chartTemplate;
    m_candleStick->refresh();
}

void QChart::saveIndicators() {
    if (m_templateName.empty()) {
        return;
    }
    std::vector<IndicatorInfoWithNames> list;
    // Splitter panes are stored in creation order. As each new one is inserted right below the
    // price pane, adding them again in this order rebuilds the same stacking.
    for (const QTIndicator* pane : m_indicatorPanes) {
        if (!pane->isInTab()) {
            list.push_back(*pane->indicatorInfo());
        }
    }
    // The user can drag tabs, so their order is taken from the tab widget and not from
    // m_indicatorPanes.
    for (int i = 0; i < m_indicatorTabWidget->count(); ++i) {
        const auto* pane = qobject_cast<const QTIndicator*>(m_indicatorTabWidget->widget(i));
        if (pane &&
            std::find(m_indicatorPanes.begin(), m_indicatorPanes.end(), pane) != m_indicatorPanes.end()) {
            list.push_back(*pane->indicatorInfo());
        }
    }
    for (const IndicatorInfoWithNames& info : m_candleStick->overlayIndicatorInfos()) {
        list.push_back(info);
    }
    ChartTemplate(m_templateName).saveIndicators(list);
}

void QChart::saveDrawings() {
    const auto* bars = dynamic_cast<const BarDataAdaptor*>(m_dataAdaptor);
    if (!bars) {
        return;
    }
    // The key is the pair of instrument and bar type, so two bar types of one instrument keep
    // separate drawings. loadDrawings must look them up by the same pair.
    saveChartDrawings(static_cast<unsigned>(bars->instrumentID()), bars->barDataType(),
                      *m_candleStick->drawingList());
}

void QChart::loadDrawings() {
    const auto* bars = dynamic_cast<const BarDataAdaptor*>(m_dataAdaptor);
    if (!bars) {
        return;
    }
    m_candleStick->setDrawingList(
        findChartDrawings(static_cast<unsigned>(bars->instrumentID()), bars->barDataType()));
}

void QChart::setChartStyle(int style) {
    m_candleStick->setChartStyle(style);
}

int QChart::chartStyle() const {
    return m_candleStick->chartStyle();
}

void QChart::setDrawingType(DrawingType type, const QString& data) {
    // Refused before the price pane hears of it, so the tool chosen earlier stays in force.
    if (isImageTool(type) && !isStorableImagePath(data)) {
        writeLog(LM_INFO, "Chart - the image path %s can't be kept with the drawings",
                 data.toUtf8().constData());
        return;
    }
    m_candleStick->setDrawingType(type, data);
}

void QChart::setCrossLine(bool on) {
    m_candleStick->setCrossLine(on);
}

void QChart::resetZoom() {
    m_candleStick->resetZoom();
    m_candleStick->refresh();
}

bool QChart::zoomInOrOut(int step) {
    return m_candleStick->zoomInOrOut(step);
}

void QChart::moveToFirstBar() {
    m_candleStick->moveToFirstBar();
}

void QChart::moveToLastBar() {
    m_candleStick->moveToLastBar();
    m_candleStick->refresh();
}

void QChart::onContractsDropped(const QList<unsigned>& instrumentIDs) {
    // The event is posted, so the owner acts on it after control returns to the event loop.
    // m_owner is a QPointer and reads as null once the owner is destroyed.
    if (!instrumentIDs.isEmpty() && m_owner) {
        QCoreApplication::postEvent(m_owner, new ContractChangedEvent(instrumentIDs.front()));
    }
}

bool QChart::isTabIndicator(const std::string& name) {
    return !sameText(name, "MAVOLUME") && !sameText(name, "MALASTTRADEDVOLUME");
}

QSize QChart::sizeHint() const {
    return size();
}

QSize QChart::minimumSizeHint() const {
    return m_candleStick->minimumSizeHint();
}

void QChart::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The chart has no layout, so the splitter has to be sized by hand.
    m_splitter->resize(size());
}

void QChart::closeEvent(QCloseEvent* event) {
    QWidget::closeEvent(event);
}

// A match needs the exact name, case included, and equal input values. The result is an index into
// m_indicatorPanes, or -1; overlays are not searched, as the price pane keeps those.
int QChart::isIndicatorExist(const char* name, IndicatorInfoWithNames info) {
    for (std::size_t i = 0; i < m_indicatorPanes.size(); ++i) {
        const QTIndicator* pane = m_indicatorPanes[i];
        if (pane->name() == name && pane->indicatorInfo()->info.optInputValues == info.info.optInputValues) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void QChart::addIndicator(QString name) {
    IndicatorInfoWithNames info = defaultIndicatorInfo(name.toStdString());
    QIndicatorProperties dialog(nullptr);
    // The dialog gets the address of the local info, so the values it leaves there are the ones
    // added on acceptance.
    dialog.setIndicator(QString::fromStdString(info.name), &info);
    if (runDialog(dialog) == QDialog::Accepted) {
        addIndicator(name.toStdString().c_str(), info);
    }
}

// One name may appear several times with different values: {14} and {9} can stand side by side,
// but a second {14} is refused with the warning. An overlay that the price pane declines ends in
// the same warning.
void QChart::addIndicator(const char* name, IndicatorInfoWithNames info) {
    bool added = false;
    if (isOverlayIndicator(name)) {
        added = m_candleStick->findOverlayIndicator(name, info) == -1 &&
                m_candleStick->addOverlayIndicator(name, info);
    } else if (isIndicatorExist(name, info) == -1) {
        createIndicatorPane(name, info);
        added = true;
    }
    if (!added) {
        showMessageBox(QMessageBox::Warning, tr("Warning"),
                       tr("The indicator with the same properties already exists, please try again."),
                       QMessageBox::Ok);
    }
}

QTIndicator* QChart::createIndicatorPane(const char* name, const IndicatorInfoWithNames& info) {
    const bool inTab = isTabIndicator(name);
    auto* pane = new QTIndicator(name, info, inTab);
    pane->setCandleStick(m_candleStick);
    pane->setDataAdaptorSlot(&m_dataAdaptor);
    if (inTab) {
        const int index = m_indicatorTabWidget->addTab(pane, QString::fromLatin1(name));
        m_indicatorTabWidget->setCurrentIndex(index);
        // The tab widget is hidden while empty: the first tab shows it, and removeIndicator hides
        // it again with the last.
        if (m_indicatorTabWidget->count() == 1) {
            m_indicatorTabWidget->show();
        }
    } else {
        // Index 1 is the place just below the price pane. Adding A and then B gives the price
        // pane, B, A and, in a bar chart, the tabs.
        m_splitter->insertWidget(1, pane);
    }
    m_indicatorPanes.push_back(pane);
    return pane;
}

bool QChart::removeIndicator(const char* name, IndicatorInfoWithNames info) {
    const int index = isIndicatorExist(name, info);
    // No pane matches, so the name and values can only mean an overlay.
    if (index < 0) {
        return m_candleStick->removeOverlayIndicator(name, info);
    }
    QTIndicator* pane = m_indicatorPanes[static_cast<std::size_t>(index)];
    if (pane->isInTab()) {
        // removeTab takes the page out without deleting it, so the pane is still valid for the
        // steps below.
        m_indicatorTabWidget->removeTab(m_indicatorTabWidget->indexOf(pane));
        if (m_indicatorTabWidget->count() == 0) {
            m_indicatorTabWidget->hide();
        }
    }
    // The pane leaves the list before it is deleted, so notifyAllIndicators can't reach a dead
    // pointer.
    m_indicatorPanes.erase(m_indicatorPanes.begin() + index);
    pane->setParent(nullptr);
    delete pane;
    return true;
}

bool QChart::removeIndicatorByText(const QString& name, const QString& parameters) {
    const std::string key = name.toStdString();
    const IndicatorInfoWithNames info = indicatorInfoFromText(name + parameters);
    if (removeIndicator(key.c_str(), info)) {
        return true;
    }
    // Values beyond the six digits of the text form: the pane whose values read the same in it.
    const QString wanted = formatIndicatorText(IndicatorInfo{info.info.optInputValues, {}});
    // A pane holding 0.1234567 is sent as 0.123457, which parses to a different number, so the
    // exact search above fails. Formatting both sides gives 0.123457 twice and finds the pane.
    // Overlays get only the exact search.
    for (const QTIndicator* pane : m_indicatorPanes) {
        if (pane->name() == key &&
            formatIndicatorText(IndicatorInfo{pane->indicatorInfo()->info.optInputValues, {}}) == wanted) {
            // The info is passed by value and so copied before its pane is deleted. Returning at
            // once matters, because the call has just erased an element of the vector being
            // walked.
            return removeIndicator(key.c_str(), *pane->indicatorInfo());
        }
    }
    return false;
}

void QChart::removeAllIndicators() {
    // Walks a copy, because removeIndicator erases from m_indicatorPanes.
    const std::vector<QTIndicator*> panes = m_indicatorPanes;
    for (const QTIndicator* pane : panes) {
        removeIndicator(pane->name().c_str(), *pane->indicatorInfo());
    }
    m_candleStick->clearOverlayIndicators();
}

void QChart::notifyAllIndicators() {
    for (QTIndicator* pane : m_indicatorPanes) {
        // update() only schedules a repaint, so several signals in a row are merged into one.
        pane->update();
    }
}

void QChart::changeIndicatorTabIndex(int) {
    m_candleStick->refresh();
}

// Qt does not support exceptions that leave an event handler, so they are logged here and the rest
// of that event's work is dropped.
void QChart::customEvent(QEvent* event) {
    try {
        handleEvent(event);
    } catch (const std::exception& e) {
        writeLog(LM_ERROR, "QChart - caught a standard exception - %s", e.what());
    } catch (...) {
        writeLog(LM_ERROR, "QChart - unknown exception");
    }
}

// The type is compared before each static_cast, which has no check of its own. Other event types
// are ignored.
void QChart::handleEvent(QEvent* event) {
    const QEvent::Type type = event->type();
    if (type == BarDataUpdateEvent::kType) {
        onBarDataUpdate(*static_cast<BarDataUpdateEvent*>(event)->getBarData());
    } else if (type == TickDataUpdateEvent::kType) {
        onTickDataUpdate(*static_cast<TickDataUpdateEvent*>(event)->getTickData());
    } else if (type == MarketDataUpdateEvent::kType) {
        onMarketDataUpdate(static_cast<MarketDataUpdateEvent*>(event)->getID());
    } else if (type == DeleteIndicatorEvent::kType) {
        auto* e = static_cast<DeleteIndicatorEvent*>(event);
        removeIndicatorByText(e->getName(), e->getParameters());
        m_candleStick->refresh();
    } else if (type == AddIndicatorEvent::kType) {
        auto* e = static_cast<AddIndicatorEvent*>(event);
        const std::string name = e->getName().toStdString();
        // Name and parameters are joined because the parser expects one text;
        // removeIndicatorByText builds the same form.
        addIndicator(name.c_str(), indicatorInfoFromText(e->getName() + e->getParameters()));
        m_candleStick->refresh();
    } else if (type == ExecutionReportEvent::kType) {
        onExecutionReport(*static_cast<ExecutionReportEvent*>(event)->getMessage());
    } else if (type == UserAccountRelationUpdateEvent::kType) {
        auto* e = static_cast<UserAccountRelationUpdateEvent*>(event);
        onUserAccountRelationUpdate(e->getAccountID(), e->getUpdateType());
    }
}

void QChart::onBarDataUpdate(const BarData& message) {
    ChartDataMerger* dataMerger = merger();
    if (!dataMerger) {
        return;
    }
    const BarDataResult result = dataMerger->onBarData(message);
    if (!result.accepted) {
        return;
    }
    // An answer to the first page or catch-up is shown only once it is complete. The price pane
    // learns of the inserted positions before the drawing indexes are refreshed and the view moves
    // to the last bar.
    if (result.updateRequest) {
        if (result.completed) {
            for (const int index : result.inserted) {
                m_candleStick->onBarInserted(index);
            }
            m_candleStick->refreshDrawingIndexes();
            m_candleStick->moveToLastBar();
            m_candleStick->refresh();
        }
    } else {
        if (result.prepended > 0) {
            // Bars have come, so the next request for older ones goes back to the normal window.
            m_historyWindow = 1;
            m_candleStick->onBarsPrepended(static_cast<unsigned short>(result.prepended));
            m_candleStick->refresh();
        }
        if (result.noMoreHistory) {
            // An empty answer may only mean a night, a weekend or a holiday before the first bar: ask again
            // with a wider window until bars come or the window reaches back to the start of time.
            auto* bars = dynamic_cast<BarDataAdaptor*>(m_dataAdaptor);
            const double period = bars ? barPeriodSeconds(bars->barDataType()) : 0;
            // With 60-second bars, a page of 100 and a window of 1, this is 60 + 2 * 100 * 1 * 1.6
            // * 60 = 19260 seconds. The search goes on only while that is less than the time of
            // the first bar.
            const double reach =
                period + 2.0 * m_candleStick->pageSize() * m_historyRequestWindow * 1.6 * period;
            if (bars && period > 0 && reach < bars->firstTime() &&
                m_historyRequestWindow < kMaxHistoryWindow) {
                // The window doubles from 1 up to 1024, where the test above stops it. Both values
                // are set before the price pane's check, so a request made from there already uses
                // the wider window.
                m_historyWindow = m_historyRequestWindow * 2;
                bars->setMoreHistory(true);
                m_candleStick->checkAvailablePageSize();
            }
        }
    }
    // Runs for update and history answers alike, but only at completion.
    if (result.completed && m_owner) {
        QCoreApplication::postEvent(m_owner,
                                    new DataReqCompletedEvent(message.Instrument, message.BarDataType));
    }
}

void QChart::onTickDataUpdate(const TickData& message) {
    ChartDataMerger* dataMerger = merger();
    if (!dataMerger) {
        return;
    }
    const TickDataResult result = dataMerger->onTickData(message);
    if (!result.accepted) {
        return;
    }
    if (result.prepended > 0) {
        m_candleStick->onBarsPrepended(static_cast<unsigned short>(result.prepended));
    }
    if (result.appended > 0) {
        m_candleStick->onBarsAppended(static_cast<unsigned short>(result.appended));
    }
    // Older ticks alone don't move the view unless they complete the request.
    if (result.appended > 0 || result.completed) {
        m_candleStick->moveToLastBar();
    }
    m_candleStick->refresh();
}

void QChart::onMarketDataUpdate(std::uint32_t instrumentID) {
    ChartDataMerger* dataMerger = merger();
    if (!dataMerger) {
        return;
    }
    const LiveBarResult result = dataMerger->onMarketDataUpdate(instrumentID);
    // The price pane is told about new bars before it is asked whether the last bar is shown.
    if (result.appended > 0) {
        m_candleStick->onBarsAppended(static_cast<unsigned short>(result.appended));
    }
    if (result.changed) {
        // The view follows the live bar only if the last bar is in sight, so someone scrolled back
        // keeps their place.
        if (m_candleStick->isLastBarShown()) {
            m_candleStick->moveToLastBar();
        }
        m_candleStick->refresh();
    }
}

void QChart::onExecutionReport(const Order& report) {
    // Repaints only when the price pane reports that the execution report concerned it.
    if (m_candleStick->onExecutionReport(report)) {
        m_candleStick->refresh();
    }
}

void QChart::onUserAccountRelationUpdate(std::uint32_t accountID, char updateType) {
    // Only type 'D' has an effect here, because the short-circuit test leaves the account's orders
    // alone for other types.
    if (updateType == 'D' && m_candleStick->removeAccountOrders(static_cast<int>(accountID))) {
        m_candleStick->refresh();
    }
}
