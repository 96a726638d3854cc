#pragma once
// The chart window: one price pane (QCandleStick) above the indicator panes (QTIndicator) in a vertical
// splitter, fed by one series and painted with the colours of one chart template. It keeps the template's
// indicator list, adds and removes indicators and overlays, loads and saves the drawings of the shown
// instrument and bar type, keeps its series current with the bar data, tick data and live trades of the
// trade client (through ChartDataMerger), and hands execution reports to the price pane's order lines.
//
// Two forms:
//   - the main bar chart, made once by the main window (its owner), which installs a new series whenever
//     the instrument or the bar type changes:
//         auto* chart = new QChart(&settings, -1, theme ? theme->MainChartTemplate : "", false, parent);
//         chart->setOwner(mainWindow);            // receives DataReqCompletedEvent, ContractChangedEvent
//         ... later, per instrument and bar type:
//         chart->setInstrumentID(id);
//         chart->setDataAdaptor(seriesFromTheCache);
//         chart->requestInitialBars();           // the first page or the catch-up of the new series
//   - the preview chart of the theme dialog: QChart(parent), a fixed demo series, no event lists.
//
// The series (bar and tick series belong to the owner's cache in the trade client, the demo series to the
// preview chart) are read through the address of the dataAdaptor member, so installing one switches the
// price pane and every indicator pane at once. Main thread only.

#include "chart/model/ChartTemplate.h"
#include "chart/model/IndicatorCatalogue.h"
#include "chart/widgets/DrawingType.h"
#include "client/wire/InstrumentRecords.h"
#include "client/wire/Order.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>
#include <string>
#include <vector>

class ChartDataMerger;
class DataAdaptor;
class DemoDataAdaptor;
class IniSetting;
class QCandleStick;
class QSplitter;
class QTabWidget;
class QTIndicator;
class ReceiverSubscription;

class QChart : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(QChart)

public:
    // The main form: joins the trade client's receiver lists (bar chart: bar data, orders, market data,
    // account relations and chart news; tick chart: tick data and chart news).
    QChart(IniSetting* settings, int instrumentID, const std::string& templateName, bool isTickChart,
           QWidget* parent = nullptr, Qt::WindowFlags flags = {});
    // The preview form: instrument 0, no template, the demo series; joins no list.
    explicit QChart(QWidget* parent, IniSetting* settings = nullptr);
    ~QChart() override;

    void setOwner(QObject* owner) { m_owner = owner; }
    QObject* owner() const { return m_owner; }
    void setInstrumentID(int instrumentID) { m_instrumentID = instrumentID; }
    int instrumentID() const { return m_instrumentID; }
    bool isTickChart() const { return m_isTickChart; }

    // Installs a series (not owned); false, and nothing changed, for null. A bar chart first saves the
    // drawings of the series it leaves under that series' instrument and bar type.
    bool setDataAdaptor(DataAdaptor* series);
    DataAdaptor* dataAdaptor() const { return m_dataAdaptor; }

    // The owner's request right after installing a series: the catch-up from the last cached bar, or the
    // first page (three pages of bars) of a series without bars. False when nothing was sent.
    bool requestInitialBars();
    bool requestInitialTicks();
    // The price pane's request for older bars. An answer without bars widens the next request's window
    // (nights, weekends and holidays hold no bars) until bars come or the window reaches back to the start
    // of time; only then does the series count as having no more history.
    bool requestOlderBars();
    // The outstanding update request (first page or catch-up) and history request, 0 when none.
    unsigned barDataRequestID() const;
    unsigned historyRequestID() const;
    unsigned tickDataRequestID() const;
    int pageSize() const;

    // Templates.
    bool setTemplate(const std::string& name);
    bool reloadTemplate(const std::string& name);
    // The theme dialog's preview: takes the template's colours, flags and name, and repaints.
    void setChartTemplate(const ChartTemplate& chartTemplate);
    const ChartTemplate& chartTemplate() const { return m_chartTemplate; }
    ChartTemplate& chartTemplate() { return m_chartTemplate; }
    const std::string& templateName() const { return m_templateName; }
    void saveIndicators();

    // Drawings of the shown instrument and bar type (bar series only).
    void saveDrawings();
    void loadDrawings();

    // The main window's toolbars.
    void setChartStyle(int style);
    int chartStyle() const;
    // Arms a drawing tool; an image tool whose path a template could not store is refused.
    void setDrawingType(DrawingType type, const QString& data);
    void setCrossLine(bool on);
    void resetZoom();
    bool zoomInOrOut(int step);
    void moveToFirstBar();
    void moveToLastBar();

    // A contract list dropped on the price pane: the owner is asked to show the first contract.
    void onContractsDropped(const QList<unsigned>& instrumentIDs);

    QCandleStick* candleStick() const { return m_candleStick; }
    QTabWidget* indicatorTabWidget() const { return m_indicatorTabWidget; }
    QSplitter* splitter() const { return m_splitter; }
    const std::vector<QTIndicator*>& indicatorPanes() const { return m_indicatorPanes; }

    // False for the volume averages, which sit in the splitter below the price pane; true for every other
    // pane indicator, which gets a tab.
    static bool isTabIndicator(const std::string& name);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    void onDrawingCompleted(DrawingType type);

public Q_SLOTS:
    int isIndicatorExist(const char* name, IndicatorInfoWithNames info);
    void addIndicator(QString name);
    void addIndicator(const char* name, IndicatorInfoWithNames info);
    bool removeIndicator(const char* name, IndicatorInfoWithNames info);
    int getIndicatorCount() { return static_cast<int>(m_indicatorPanes.size()); }
    void removeAllIndicators();
    void notifyAllIndicators();
    void changeIndicatorTabIndex(int index);

protected:
    void customEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void initLayout();
    void applyTemplate(const std::optional<std::string>& name = std::nullopt);
    QTIndicator* createIndicatorPane(const char* name, const IndicatorInfoWithNames& info);
    void handleEvent(QEvent* event);
    void onBarDataUpdate(const BarData& message);
    void onTickDataUpdate(const TickData& message);
    void onMarketDataUpdate(std::uint32_t instrumentID);
    void onExecutionReport(const Order& report);
    void onUserAccountRelationUpdate(std::uint32_t accountID, char updateType);
    // The pane or overlay an indicator event names: the values compared as the event's text carries them.
    bool removeIndicatorByText(const QString& name, const QString& parameters);
    ChartDataMerger* merger();

    QPointer<QObject> m_owner;
    const bool m_isTickChart;
    int m_instrumentID;
    std::string m_templateName;
    IniSetting* m_settings;
    QTabWidget* m_indicatorTabWidget = nullptr;
    std::vector<QTIndicator*> m_indicatorPanes;
    ChartTemplate m_chartTemplate;
    DataAdaptor* m_dataAdaptor = nullptr;
    QCandleStick* m_candleStick = nullptr;
    QSplitter* m_splitter = nullptr;
    std::unique_ptr<DemoDataAdaptor> m_demoSeries;
    std::unique_ptr<ChartDataMerger> m_merger;
    int m_historyWindow = 1;        // multiple of the normal window of the next request for older bars
    int m_historyRequestWindow = 1; // the window of the outstanding one
    int m_quotedInstrument = -1;    // the instrument whose market data the chart subscribed, -1 for none
    std::unique_ptr<ReceiverSubscription> m_subscription;
};
