#pragma once
// The price pane of a chart window: the bars of the chart's series as candlesticks, open-high-low-close
// bars or a close curve (a tick series as a tick-price line), with the price axis, the time axis, the grid,
// the legend, the overlay indicators, the user's drawings, the working-order lines, the last-price marker
// and the cross line, all in the colours of the chart's template. It also scrolls and zooms the chart, asks
// for older bars near the first loaded bar, edits drawings, drags order lines to amend them and opens the
// order ticket on a double click. The indicator panes below it follow its view bar for bar.
//
// The view (zoom, offset, the room on the right) is the pane's only layout state; the plot, the page and
// the price scale are computed from it and the series whenever they are needed (ChartGeometry.h), so every
// mouse handler and every paint sees one mapping. The paint functions draw and change nothing: what a
// paint needs of the trade client and the overlays' values are gathered before it (preparePaint).
//
// Main thread only. The series is read through the chart window's adaptor slot on every use, since the
// chart replaces the series; it may be null.

#include "app/core/ChartTypes.h"
#include "chart/model/ChartDrawings.h"
#include "chart/model/IndicatorCalculator.h"
#include "chart/model/IndicatorCatalogue.h"
#include "chart/widgets/ChartGeometry.h"
#include "chart/widgets/ChartPainting.h"
#include "chart/widgets/DrawingType.h"
#include "client/wire/InstrumentRecords.h"
#include "client/wire/Order.h"

#include <QColor>
#include <QImage>
#include <QPointer>
#include <QPolygon>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class BarDataAdaptor;
class ChartTemplate;
class DataAdaptor;
class IniSetting;
class QChart;
class NewOrderDialogEx;
class QMenu;
class QPainter;

// One order of the pane: a copy of its latest message. The polygon of a per-bar order mark is kept for the
// hit test and the tool tip; no mark is drawn, so it stays empty.
struct OrderMarker {
    Order order{};
    bool hasPolygon = false;
    QPolygon polygon;
};

// One overlay indicator drawn over the bars, owned by the pane.
struct IndicatorInstance {
    std::unique_ptr<IndicatorCalculator> calculator = std::make_unique<IndicatorCalculator>();
    IndicatorSeriesList series; // the outputs of the last calculation
    bool computed = false;      // the last calculation succeeded
    std::string name;
    IndicatorInfoWithNames info;

    // name + " (" + the values + ")": the identifier of the overlay in the context menu.
    QString caption() const;
    // The same with the catalogue's hint in place of the name: the text shown.
    QString displayCaption() const;
};

// One piece of the legend line: its text in its colour.
struct LegendPiece {
    QString text;
    QColor color;
};

class QCandleStick : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(QCandleStick)

public:
    QCandleStick(IniSetting* settings, ChartTemplate* chartTemplate, DataAdaptor** adaptorSlot, bool compact,
                 QWidget* parent = nullptr);
    ~QCandleStick() override;

    // ---- for the chart window ------------------------------------------------------------------------
    // 0 candlesticks, 1 open-high-low-close bars, 2 close curve.
    void setChartStyle(int style);
    int chartStyle() const { return m_chartStyle; }
    void setCrossLine(bool on);
    // False while a drawing tool is armed, else the cross-line mode.
    bool isCrossLineActive() const;
    // Bars that fit the plot.
    int pageSize() const;
    // Zoom level 2, no repaint.
    void resetZoom();
    // The chart window this pane belongs to; null for a pane of its own (tests).
    QChart* parentChart() const;
    ChartTemplate* chartTemplate() const { return m_template; }
    bool isCompact() const { return m_compact; }
    // The cursor as the pane last saw it, in global coordinates; the indicator panes draw their cross line
    // and legend from it.
    QPoint cursorGlobalPos() const;
    bool hasCursor() const { return m_hasCursor; }
    // previous cursor = cursor; cursor = the global point mapped into the pane.
    void setCursorFromGlobal(const QPoint& global);
    int plotLeftGlobalX() const;
    int plotRightGlobalX() const;
    int bodyWidth() const;

    // The series (may be null), and the layout and price mapping of the current view.
    DataAdaptor* series() const { return m_adaptorSlot ? *m_adaptorSlot : nullptr; }
    PricePaneLayout paneLayout() const;
    // The price mapping of the shown bars; empty without series or with an empty range.
    std::optional<ValueMapping> priceMapping() const;
    const ChartView& view() const { return m_view; }
    int shownCount() const { return paneLayout().shownCount; }
    // Repaints this pane (once per turn) and tells the chart window, which repaints its indicator panes
    // too.
    void refresh();

    // ---- navigation -----------------------------------------------------------------------------------
    void moveToFirstBar();
    // Puts the last bar at the right edge (plus the room scrolled past it); no repaint.
    void moveToLastBar();
    void clearExtraOffset() { m_view.extraOffset = 0; }
    // count bars were added at the end: the view follows them only while the last bar is shown.
    void onBarsAppended(unsigned short count);
    void onBarsPrepended(unsigned short count);
    // One bar was put into a gap of the series at index: the drawings on that bar and later ones move up
    // with their bars.
    void onBarInserted(int index);

    // ---- orders ---------------------------------------------------------------------------------------
    void loadWorkingOrders();
    // True when the report concerned the chart's instrument (its marker changed).
    bool onExecutionReport(const Order& report);
    bool removeAccountOrders(int accountID);
    void clearWorkingOrders();
    const std::map<std::uint64_t, std::map<int, OrderMarker>>& orderMarkers() const { return m_orderMarkers; }
    int draggedOrder() const { return m_draggedOrder; }
    // Opens the order ticket at a price (a double click in the pane).
    void placeOrderAtCursor(double price);
    // The ticket of the last double click; null before the first. The pane owns it.
    NewOrderDialogEx* orderTicket() const;

    // ---- drawings -------------------------------------------------------------------------------------
    void setDrawingType(DrawingType type, const QString& data);
    DrawingType drawingType() const { return m_drawingType; }
    const QString& drawingData() const { return m_drawingData; }
    DrawingList* drawingList() { return &m_drawings; }
    const DrawingList* drawingList() const { return &m_drawings; }
    // Replaces the list by a copy (an empty list for null); both selections are cleared.
    void setDrawingList(const DrawingList* list);
    void refreshDrawingIndexes();
    void deleteSelectedDrawing(DrawingSelection& selection);
    DrawingSelection& selection() { return m_selection; }
    DrawingSelection& contextSelection() { return m_contextSelection; }
    int contextOrder() const { return m_contextOrder; }

    // ---- overlay indicators ---------------------------------------------------------------------------
    int findOverlayIndicator(const char* name, const IndicatorInfoWithNames& info) const;
    bool addOverlayIndicator(const char* name, const IndicatorInfoWithNames& info);
    bool removeOverlayIndicator(const char* name, const IndicatorInfoWithNames& info);
    bool clearOverlayIndicators();
    std::vector<IndicatorInfoWithNames> overlayIndicatorInfos() const;
    const std::vector<std::unique_ptr<IndicatorInstance>>& overlays() const { return m_overlays; }
    // The overlays' part of the legend line at a bar (-1: none, "N/A"), from their last calculation: per
    // overlay its caption, then one value text per output.
    std::vector<LegendPiece> overlayLegend(int legendBar) const;
    // The context menu at the cursor: cancel the order or delete the drawing under it, else save the
    // picture, add a catalogue indicator, modify or delete an overlay.
    void fillContextMenu(QMenu& menu);

    QSize sizeHint() const override { return {300, 200}; }
    QSize minimumSizeHint() const override { return {100, 50}; }

Q_SIGNALS:
    // Every repaint of the pane; the chart window repaints its indicator panes.
    void sNotifyAllIndicators();
    void onDrawingCompleted(DrawingType type);

public Q_SLOTS:
    void addIndicator(QString name);
    void modifyIndicator(QString caption);
    void deleteIndicator(QString caption);
    // Saves a picture of the chart window; false when cancelled or not written (the user is told).
    bool saveParentChart();
    void cancelSelectedOrder();
    void deleteDrawingObject();
    bool moveLeftOrRight(int n);
    bool zoomInOrOut(int n);
    bool zoomInOrOut() { return zoomInOrOut(1); }
    void checkAvailablePageSize();
    void setLastBarUnShownPeriod(int seconds);
    void checkIsLastBarShown();
    bool isLastBarShown() const { return m_lastBarShown; }

public:
    // The input handlers, public because the indicator panes hand their input on to the pane (the event
    // positions mapped into this pane).
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

protected:
    bool event(QEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // What one paint needs, gathered before the paint functions run.
    struct PaintFrame {
        PricePaneLayout layout;
        ValueMapping map;
        const DataAdaptor* series = nullptr;
        const BarDataAdaptor* bars = nullptr;
        std::optional<SecurityDefinition> definition;
        std::optional<MarketDataRecord> quote;
        int legendBar = -1; // the bar whose values the legend shows, -1 for "N/A"
    };

    // ---- painting (QCandleStickPaint.cpp), one function per paint step, in their order ----------------
    PricePaneLayout layOut() const;                                            // 1
    void paintBackground(QPainter& painter, const PaintFrame& frame) const;    // 2
    std::optional<ValueScale> priceRange(const PricePaneLayout& layout) const; // 3
    void paintGrid(QPainter& painter, const PaintFrame& frame) const;          // 4
    void paintBars(QPainter& painter, const PaintFrame& frame) const;          // 5
    void paintOverlays(QPainter& painter, const PaintFrame& frame) const;      // 6
    void paintLegend(QPainter& painter, const PaintFrame& frame) const;        // 7
    void paintDrawings(QPainter& painter, const PaintFrame& frame) const;      // 8
    void paintFrameAndAxes(QPainter& painter, const PaintFrame& frame) const;  // 9
    void paintWorkingOrders(QPainter& painter, const PaintFrame& frame) const; // 10
    void paintLastPrice(QPainter& painter, const PaintFrame& frame) const;     // 11
    void paintCrossLine(QPainter& painter, const PaintFrame& frame) const;     // 12
    // Reads the instrument's definition and quote (each missing one logged once) and computes the
    // overlays over the shown bars.
    void preparePaint(PaintFrame& frame);
    void paintOverlay(QPainter& painter, const PaintFrame& frame, const IndicatorInstance& overlay) const;
    void paintBands(QPainter& painter, const PaintFrame& frame, const IndicatorInstance& overlay) const;
    void paintPriceTag(QPainter& painter, const PaintFrame& frame, double y, const QString& text,
                       const QColor& fill, const QColor& textColor) const;
    QString barInfoText(const PaintFrame& frame) const;

    // ---- geometry helpers -----------------------------------------------------------------------------
    // The mapping for the input handlers: the price mapping, or a unit scale without one.
    ValueMapping inputMapping() const;
    // (bar index at the cursor's column, price at the cursor's row).
    ChartPoint cursorPoint(const ValueMapping& map) const;
    ChartPoint pointAt(const ValueMapping& map, const QPoint& pixel) const;
    BarDataAdaptor* barSeries() const;
    int seriesSize() const;

    // ---- input (QCandleStickInput.cpp) ----------------------------------------------------------------
    void dragStep(QMouseEvent* event);
    void panStep(QMouseEvent* event);
    void setCursorPos(const QPoint& pos);

    // ---- orders (QCandleStickOrders.cpp) --------------------------------------------------------------
    std::uint64_t orderBarStart(const Order& order) const;
    void addOrderMarker(const Order& order);
    void removeOrderMarker(const Order& order);
    // The working-order line at the cursor: its OrderID, 0 when none; onCancelMark tells whether the press
    // lies on the line's cancel mark (only asked for a left press).
    int hitOrderLine(const ValueMapping& map, bool* onCancelMark) const;
    void amendDraggedOrder(const ValueMapping& map);
    void cancelOrderWithConfirmation(int orderID);
    bool orderToolTip(const QPoint& pos, QString* text) const;
    double shownOrderPrice(const OrderMarker& marker, const ValueMapping& map, double* y) const;

    // ---- drawings (QCandleStickDrawings.cpp) ----------------------------------------------------------
    bool hitDrawing(const ValueMapping& map, DrawingSelection& selection);
    void clearSelection(DrawingSelection& selection);
    bool moveSelectedDrawing(const ValueMapping& map);
    void horizLineStep(const ValueMapping& map);
    void vertiLineStep(const ValueMapping& map);
    void obliqueLineStep(const ValueMapping& map);
    void imageStep(const ValueMapping& map);
    // The bar at the cursor held within the series (0 for an empty series).
    int clampedBar(double bar) const;
    std::uint32_t timeOfBar(int index) const;
    RgbColor defaultDrawingColor() const;
    void shiftDrawings(int count);
    // Moves the bar indexes at or after index by count (bars put in at index).
    void shiftDrawingsFrom(int index, int count);

    // ---- overlays, menu, picture, drop (QCandleStickOverlays.cpp) -------------------------------------
    bool overlayToolTip(const QPoint& pos, QString* text) const;
    const IndicatorInstance* findOverlayByCaption(const QString& caption) const;
    IndicatorInstance* findOverlayByCaption(const QString& caption);

    void applyLanguageFont();
    // True the first time in a row a missing record of this instrument is reported, so a paint logs it once
    // rather than on every repaint.
    static bool firstReportFor(int instrument, int* reportedFor);

    int m_timerId = -1;
    IniSetting* m_settings;
    ChartTemplate* m_template;
    DataAdaptor** m_adaptorSlot;
    int m_lastBarUnshownPeriod = 5;
    unsigned m_outOfViewTime = 0;
    bool m_lastBarShown = false;
    const bool m_compact;
    bool m_crossLine = true;
    bool m_savedCrossLine = true;
    int m_chartStyle = 0;
    DrawingType m_drawingType = NoDrawing;
    QString m_drawingData;
    QPoint m_lastDragPos; // global
    QPoint m_previousCursor;
    QPoint m_cursor;
    bool m_hasCursor = false;
    QPoint m_pressPixel; // where the left button went down
    ChartPoint m_pressPoint;
    ChartPoint m_currentPoint;
    bool m_pressed = false;
    ChartView m_view;
    int m_draggedOrder = 0;
    bool m_orderDragMoved = false; // the mouse moved while an order line was held
    int m_orderToCancel = 0;
    DrawingSelection m_selection;
    int m_contextOrder = 0;
    DrawingSelection m_contextSelection;
    DrawingList m_drawings;
    // The drawing of each kind being placed by its tool; owned here until a release keeps it in the list.
    std::unique_ptr<HorizLineDrawing> m_placingHorizLine;
    std::unique_ptr<VertiLineDrawing> m_placingVertiLine;
    std::unique_ptr<ObliqueLineDrawing> m_placingObliqueLine;
    std::unique_ptr<ImageDrawing> m_placingImage;
    std::map<std::uint64_t, std::map<int, OrderMarker>> m_orderMarkers;
    std::vector<std::unique_ptr<IndicatorInstance>> m_overlays;
    std::unique_ptr<NewOrderDialogEx> m_ticket;
    QImage m_cancelImage; // the cancel mark of the order lines
    // The pictures of the image drawings by path, loaded once each (a path that does not load gives a null
    // picture).
    std::map<QString, QImage> m_imageCache;
    // The instrument whose missing definition / quote / series kind was logged last, so a paint logs each
    // once rather than on every repaint.
    int m_loggedNoDefinition = -1;
    int m_loggedNoQuote = -1;
    bool m_loggedNotBars = false;
    // The axis labels, legend pieces and tags, laid out once (paint state only, so the paint steps keep
    // their const).
    mutable TextLayouts m_texts;
};
