#pragma once
// One non-overlay indicator (MACD, RSI, KDJ, the volume averages ...) in a pane of its own below the price
// pane of a chart window. It follows the price pane bar for bar (offset, spacing, shown bars and grid come
// from the price pane's view on every paint) and has its own value axis; it hands its mouse, key and wheel
// input to the price pane, so one gesture moves the whole chart.
//
// The paint functions draw and change nothing; the calculation of the shown bars runs before them. Main
// thread only.

#include "chart/model/IndicatorCalculator.h"
#include "chart/model/IndicatorCatalogue.h"
#include "chart/widgets/ChartGeometry.h"
#include "chart/widgets/ChartPainting.h"

#include <QPointer>
#include <QWidget>

#include <optional>
#include <string>

class ChartTemplate;
class DataAdaptor;
class QCandleStick;
class QPainter;

// The layout of an indicator pane for one paint: its plot (aligned with the price pane's plot when the
// pane sits in a tab), the price pane's view and the value scale.
struct IndicatorPaneLayout {
    QRect plot;
    int alignmentShift = 0; // plot left before alignment - plot left after it
    int offset = 0;
    int spacing = 1;
    int gridStep = 1;
    int shownCount = 0;
    int pageWidth = 0; // the price pane's
    int rows = 0;      // 20-pixel rows of the plot
    int histogramWidth = 1;
    bool hasAxis = true;
    bool scaled = false; // the values have a range: map holds its scale
    ValueMapping map;

    int plotLeft() const { return plot.left(); }
    int plotTop() const { return plot.top(); }
    int plotRight() const { return plot.left() + plot.width(); }
    int plotBottom() const { return plot.top() + plot.height(); }
};

class QTIndicator : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(QTIndicator)

public:
    QTIndicator(const std::string& name, const IndicatorInfoWithNames& info, bool inTab,
                QWidget* parent = nullptr);
    ~QTIndicator() override;

    void setDataAdaptorSlot(DataAdaptor** slot) { m_adaptorSlot = slot; }
    // Links the price pane and takes its chart template.
    void setCandleStick(QCandleStick* candleStick);
    const std::string& name() const { return m_name; }
    IndicatorInfoWithNames* indicatorInfo() { return &m_info; }
    const IndicatorInfoWithNames* indicatorInfo() const { return &m_info; }
    bool isInTab() const { return m_inTab; }
    // The volume averages start their axis at 0.
    bool isVolumeIndicator() const;
    // "MACD(12,26,9) " and the like; the bare name without optional inputs.
    QString caption() const;
    // The layout the next paint uses (without the value scale, which needs the calculation).
    IndicatorPaneLayout paneLayout() const;
    // The layout with the scale of the shown bars' values; computes them.
    IndicatorPaneLayout scaledLayout();
    const IndicatorSeriesList& series() const { return m_series; }

    QSize sizeHint() const override { return {400, 50}; }
    QSize minimumSizeHint() const override { return {200, 50}; }

public Q_SLOTS:
    void deleteIndicator();
    void modifyIndicator();

protected:
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // ---- paint steps, in their order -----------------------------------------------------------------
    void paintBackground(QPainter& painter) const;                                 // 1
    bool prepare(IndicatorPaneLayout& layout);                                     // 2, 3: layout, values
    std::optional<ValueScale> valueRange(const IndicatorPaneLayout& layout) const; // 4
    void paintSeries(QPainter& painter, const IndicatorPaneLayout& layout) const;  // 5
    void paintFrameAndAxis(QPainter& painter, const IndicatorPaneLayout& layout) const; // 6
    void paintLegend(QPainter& painter, const IndicatorPaneLayout& layout) const;       // 7
    void paintCrossLine(QPainter& painter, const IndicatorPaneLayout& layout) const;    // 8

    DataAdaptor* series_() const { return m_adaptorSlot ? *m_adaptorSlot : nullptr; }
    // The bar under the price pane's cursor, -1 when the cursor is not over this pane's plot.
    int cursorBar(const IndicatorPaneLayout& layout) const;
    QPoint mappedCursor() const;
    void forwardMouse(QMouseEvent* event, void (QCandleStick::*handler)(QMouseEvent*));
    void applyLanguageFont();

    bool m_inTab;
    bool m_ownIndicator = false;
    ChartTemplate* m_template = nullptr;
    QPointer<QCandleStick> m_candleStick;
    std::string m_name;
    IndicatorInfoWithNames m_info;
    IndicatorCalculator m_calculator;
    DataAdaptor** m_adaptorSlot = nullptr;
    IndicatorSeriesList m_series;
    bool m_computed = false;
    // The axis labels and legend pieces, laid out once (paint state only).
    mutable TextLayouts m_texts;
};
