// The chart panes without a trade client: the geometry value types, the price pane's navigation, input,
// drawings and overlays, and the indicator pane, over series the test fills.
#include "app/core/Logger.h"
#include "app/widgets/ModalSeams.h"
#include "app/widgets/WindowHelpers.h"
#include "chart/model/ChartSeries.h"
#include "chart/model/ChartTemplate.h"
#include "chart/model/IndicatorCatalogue.h"
#include "chart/widgets/ChartGeometry.h"
#include "chart/widgets/QCandleStick.h"
#include "chart/widgets/QTIndicator.h"
#include "tests/chart/support/ChartTestSupport.h"

#include <QMenu>
#include <QPainter>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <memory>

using namespace chartgeo;
using charttest::TestSeries;

namespace {

// Not a whole minute: it lies 20 seconds past one. The tests count bar times from here in steps of
// 60, so bar i of a filled series has the time kFirstTime + 60 * i, and bar 5 is stamped 300
// seconds later.
constexpr std::uint32_t kFirstTime = 1700000000;

// A price pane over a series the test fills, with the black preset's colours.
struct Pane {
    // Declared before the pane, as are the series and the slot, because the pane is given pointers
    // to them. Members are destroyed in reverse order, so the pane goes first and never outlives
    // what it points at. For the same reason a Pane has to stay where it was constructed.
    ChartTemplate chartTemplate;
    std::unique_ptr<TestSeries> series = std::make_unique<TestSeries>();
    // The pane gets the address of this pointer, not the series itself, so a test can put another
    // series under a living pane by assigning the slot and then telling the pane, with
    // moveToLastBar() or onBarsPrepended(). A test that points it at a local series has to point
    // it back before that local dies.
    DataAdaptor* slot = nullptr;
    std::unique_ptr<QCandleStick> pane;

    // The slot must be set before the pane is built. The pane is shown and exposed while the
    // series is still empty, so it has to cope with having no bars until fill() runs.
    explicit Pane(const QSize& size = QSize(600, 400)) {
        chartTemplate.applyPreset(blackThemePreset);
        chartTemplate.setShowCrossLine(true);
        slot = series.get();
        pane = std::make_unique<QCandleStick>(nullptr, &chartTemplate, &slot, false);
        pane->resize(size);
        pane->show();
        QVERIFY(QTest::qWaitForWindowExposed(pane.get()));
    }
    // n rising bars a minute apart around price, each one wide.
    void fill(int n, double price = 100.0, double step = 0.5) {
        // Bar i opens at price + i * step, closes one step higher and reaches 1 above and below
        // its open: with the defaults bar 3 is open 101.5, high 102.5, low 100.5, close 102. With
        // a step of 0 open and close are equal but the high and low still lie 1 away. Times start
        // at kFirstTime on each call, so this is meant for an empty series.
        for (int i = 0; i < n; ++i) {
            const double open = price + i * step;
            series->append(kFirstTime + 60u * static_cast<unsigned>(i), open, open + 1, open - 1, open + step,
                           100 + i);
        }
        // Comes after the appends because the view's offset is worked out from the number of bars
        // the series then has.
        pane->moveToLastBar();
    }
    // The pane position of a bar and price under the current view. The mapping is an optional that
    // is empty without bars or without room for one, so call this only after fill() on a pane wide
    // enough. A point taken earlier is stale once the view scrolls, zooms or rescales.
    QPoint pixel(double bar, double price) const {
        const ValueMapping map = *pane->priceMapping();
        return map.pixelOf(bar, price).toPoint();
    }
};

// Checks the scale and one conversion in each direction. A value per row of 0 would make the
// conversion from price to pixel divide by zero, and a NaN fails the comparison with 0 as well as
// isfinite().
bool finite(const ValueMapping& map) {
    return std::isfinite(map.rangeLow) && std::isfinite(map.valuePerRow) && map.valuePerRow > 0 &&
           std::isfinite(map.yOf(0)) && std::isfinite(map.valueAt(0));
}

// The tests take their indicator settings from defaultIndicatorInfo(), so this has to run before
// the first of them; initTestCase() does it once for the whole class.
void loadCatalogue() {
    loadIndicatorCatalogue(charttest::builtFile("Quorvex.dat"));
    buildDefaultIndicatorInfos();
}

} // namespace

// The tests fall into four groups: plain geometry functions and the ChartView value without a
// widget, then the price pane, its drawings and overlays, and the indicator pane. Widget tests
// build their own Pane and so share no view, series or drawings. What does outlast a test is the
// indicator catalogue and the dialog answerers, which cleanup() resets.
class TestChartPanes : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { loadCatalogue(); }
    // Qt Test calls this after each test function and data row, also when one failed. An answerer
    // can be a lambda holding references to a test's locals, as in
    // thePictureIsSavedOrTheFailureReported(), so left installed it would be called with dangling
    // references by a later dialog.
    void cleanup() {
        setMessageBoxAnswerer(nullptr);
        setFileDialogAnswerer(nullptr);
        setDialogRunner(nullptr);
    }

    // ---- geometry --------------------------------------------------------------------------------------

    void spacingAndBodyWidth_data() {
        QTest::addColumn<int>("zoom");
        QTest::addColumn<int>("spacing");
        QTest::addColumn<int>("body");
        // A higher zoom number means narrower bars. The expected spacings are 20 pixels divided by
        // the zoom, rounded down: 20 / 12 gives 1. The bodies are two fifths of the spacing,
        // rounded down but at least 1: a spacing of 5 gives 2, one of 4 gives 1, and one of 1
        // would give 0 and is held at 1.
        QTest::newRow("1") << 1 << 20 << 8;
        QTest::newRow("2") << 2 << 10 << 4;
        QTest::newRow("4") << 4 << 5 << 2;
        QTest::newRow("5") << 5 << 4 << 1;
        QTest::newRow("12") << 12 << 1 << 1;
    }
    void spacingAndBodyWidth() {
        QFETCH(int, zoom);
        QFETCH(int, spacing);
        QFETCH(int, body);
        QCOMPARE(barSpacingOf(zoom), spacing);
        QCOMPARE(bodyWidthOf(zoom), body);
    }

    void priceScaleOfFlatAndZeroSeries_data() {
        QTest::addColumn<double>("low");
        QTest::addColumn<double>("high");
        QTest::addColumn<double>("bottom");
        QTest::addColumn<double>("top");
        // Ten rows: one row of padding below and above the stretched range.
        QTest::newRow("flat positive") << 100.0 << 100.0 << -10.0 << 110.0;
        // A flat range is stretched to reach zero, which for a negative value is upwards: -50 ..
        // 0, then a tenth of that, 5, on both sides. The all-zero row has nothing to stretch
        // towards and becomes 0 .. 1, padded by 0.1.
        QTest::newRow("flat negative") << -50.0 << -50.0 << -55.0 << 5.0;
        QTest::newRow("all zero") << 0.0 << 0.0 << -0.1 << 1.1;
        // A range that is not flat is only padded: 20 over ten rows is 2, so 88 .. 112. The
        // finished scale then has 24 / 10 = 2.4 a row, slightly more than the padding.
        QTest::newRow("range") << 90.0 << 110.0 << 88.0 << 112.0;
    }
    void priceScaleOfFlatAndZeroSeries() {
        QFETCH(double, low);
        QFETCH(double, high);
        QFETCH(double, bottom);
        QFETCH(double, top);
        const std::optional<ValueScale> scale = priceScale(low, high, 10);
        QVERIFY(scale);
        QVERIFY(scale->perRow > 0);
        QVERIFY(std::fabs(scale->low - bottom) < 1e-9);
        // The top is not stored in the scale but follows from the bottom and the rows, so this
        // also checks perRow: for the flat 100 it must be 12, since -10 + 10 * 12 = 110. The
        // tolerance absorbs the rounding of binary fractions.
        QVERIFY(std::fabs(scale->low + 10 * scale->perRow - top) < 1e-9);
    }

    void scalesOfPanesWithoutRows() {
        // A price pane under 45 pixels and an indicator pane under 30 have no whole row.
        for (int rows : {0, -3}) {
            // Dividing the range by 0 rows would give infinity and by -3 a negative value per row;
            // either would spoil the mapping built from it. A scale is still returned, which lets
            // callers with a tiny pane dereference it.
            const std::optional<ValueScale> price = priceScale(10, 20, rows);
            QVERIFY(price && std::isfinite(price->perRow) && price->perRow > 0);
            const std::optional<ValueScale> values = indicatorScale(-1, 1, rows, false);
            QVERIFY(values && std::isfinite(values->perRow) && values->perRow > 0);
        }
        // No scale comes back when the range itself is unusable: a bound that is NaN, or a low
        // above the high. Callers therefore have to check the optional when the range comes from
        // data.
        QVERIFY(!priceScale(NAN, 1, 10));
        QVERIFY(!priceScale(2, 1, 10));
    }

    void indicatorScaleOfFlatValues_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<bool>("volume");
        QTest::newRow("zero") << 0.0 << false;
        QTest::newRow("negative") << -3.5 << false;
        QTest::newRow("volume zero") << 0.0 << true;
        QTest::newRow("volume") << 500.0 << true;
    }
    void indicatorScaleOfFlatValues() {
        QFETCH(double, value);
        QFETCH(bool, volume);
        // Low and high are the same, so without stretching the range the value per row would be 0.
        // For volumes the bottom must also be exactly 0: a flat 500 over 4 rows needs at least 125
        // a row to lie inside the plot.
        const std::optional<ValueScale> scale = indicatorScale(value, value, 4, volume);
        QVERIFY(scale && scale->perRow > 0 && std::isfinite(scale->perRow));
        if (volume) {
            QCOMPARE(scale->low, 0.0);
        }
        // The value lies inside the plot.
        QVERIFY(scale->low <= value && value <= scale->low + 4 * scale->perRow);
    }

    void axisLabelsRoundNegativeValues_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("label");
        // Labels are rounded to the nearest millionth, so 0.8 millionths reads as 1. The negative
        // rows tell true rounding from adding a half and cutting off: that would turn -0.8 into
        // -0.3 and then 0, and -2.6 into -2.1 and then -2.
        QTest::newRow("positive") << 0.0000008 << "1e-06";
        QTest::newRow("negative") << -0.0000008 << "-1e-06";
        QTest::newRow("negative above half") << -0.0000026 << "-3e-06";
        QTest::newRow("negative below half") << -0.0000024 << "-2e-06";
        // Rounds to zero from below, and the label must not keep a minus sign.
        QTest::newRow("tiny negative") << -0.0000001 << "0";
        QTest::newRow("price") << 3456.2 << "3456.2";
    }
    void axisLabelsRoundNegativeValues() {
        QFETCH(double, value);
        QFETCH(QString, label);
        QCOMPARE(axisLabelText(value), label);
    }

    void pricesTruncateToTheTick_data() {
        QTest::addColumn<double>("price");
        QTest::addColumn<double>("tick");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<double>("expected");
        // The quotient 100.4 / 0.2 is 502 only up to binary rounding. Cut off just below 502 it
        // would lose a whole tick and give 100.2, so a price that lies on a tick has to survive.
        QTest::newRow("on the tick stays") << 100.4 << 0.2 << 1 << 100.4;
        QTest::newRow("truncated") << 100.37 << 0.2 << 1 << 100.2;
        // Truncation goes towards zero, not down: -0.3 / 0.2 is -1.5, which becomes -1 tick, not
        // -2.
        QTest::newRow("negative towards zero") << -0.3 << 0.2 << 1 << -0.2;
        // A tick held as a float is slightly more than 0.2, so 3000.6 divided by it is about
        // 15002.9998. That has to count as 15003 ticks; plain truncation would give 3000.4.
        QTest::newRow("float tick") << 3000.6 << double(0.2f) << 1 << 3000.6;
        QTest::newRow("two ticks up") << 3000.45 << double(0.2f) << 1 << 3000.4;
        QTest::newRow("hundredths") << 12.349 << 0.01 << 2 << 12.34;
        // Without a positive tick there is nothing to divide by, and the price is rounded to the
        // decimals instead of truncated: 12.345678 becomes 12.35 and, with one decimal, 7.77
        // becomes 7.8.
        QTest::newRow("no tick") << 12.345678 << 0.0 << 2 << 12.35;
        QTest::newRow("negative tick") << 7.77 << -0.5 << 1 << 7.8;
    }
    void pricesTruncateToTheTick() {
        QFETCH(double, price);
        QFETCH(double, tick);
        QFETCH(int, decimals);
        QFETCH(double, expected);
        QCOMPARE(truncateToTick(price, tick, decimals), expected);
    }

    void barsWithoutAPeriod() {
        // 1700000123 lies 23 seconds past a minute, so its bar starts at 1700000100. With a period
        // of 0 the time itself comes back, since a remainder by 0 is undefined.
        QCOMPARE(barStartOf(1700000123, 60), 1700000100ull);
        QCOMPARE(barStartOf(1700000123, 0), 1700000123ull);
    }

    void tinyPaneLayoutStaysUsable_data() {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("compact");
        // These sizes are smaller than, or hardly larger than, the margins. 30 pixels less 5 on
        // the left and 50 on the right would be -25 wide, and a compact 8 less 5 on both sides
        // would be -2, so the layout has to hold the sizes at 0. A height of 44 leaves 19 pixels,
        // less than one row.
        QTest::newRow("30x20") << QSize(30, 20) << false;
        QTest::newRow("100x44") << QSize(100, 44) << false;
        QTest::newRow("0x0") << QSize(0, 0) << false;
        QTest::newRow("compact 8x8") << QSize(8, 8) << true;
    }
    void tinyPaneLayoutStaysUsable() {
        QFETCH(QSize, size);
        QFETCH(bool, compact);
        const PricePaneLayout layout = layOutPricePane(size, 2, 0, 50, compact);
        QVERIFY(layout.plot.width() >= 0 && layout.plot.height() >= 0);
        QVERIFY(layout.pageWidth >= 0 && layout.pageHeight >= 0 && layout.shownCount >= 0);
        // pageHeight can be 0 here. Dereferencing the scale is allowed because priceScale() gives
        // one for any row count as long as the range is valid.
        const ValueMapping map = layout.mapping(*priceScale(1, 2, layout.pageHeight));
        QVERIFY(finite(map));
    }

    void compactLayout() {
        const PricePaneLayout normal = layOutPricePane(QSize(300, 200), 2, 0, 10, false);
        const PricePaneLayout compact = layOutPricePane(QSize(300, 200), 2, 0, 10, true);
        // The normal layout leaves 5 pixels on the left and top, 50 on the right and 20 at the
        // bottom: 300 - 55 = 245 and 200 - 25 = 175. The compact one leaves 5 on each side.
        QCOMPARE(normal.plot, QRect(5, 5, 245, 175));
        QCOMPARE(compact.plot, QRect(5, 5, 290, 190));
    }

    // ---- the view --------------------------------------------------------------------------------------

    void everyZoomLevelKeepsTheRightEnd() {
        const int size = 2000;
        const int plotWidth = 1100;
        ChartView view;
        const int pageWidth = plotWidth / barSpacingOf(view.zoom);
        view.moveToLastBar(size, pageWidth);
        // A view covers the bars from offset to offset + page, so page + 1 of them, cut at the end
        // of the series. With a spacing of 10 the page is 110; from offset 1890 the last is 1890 +
        // min(109, 110) = 1999. Both lambdas read the view anew on each call, as zoom and offset
        // change from step to step.
        auto lastShown = [&] {
            const int page = plotWidth / barSpacingOf(view.zoom);
            return view.offset + std::min(size - view.offset - 1, page);
        };
        QCOMPARE(lastShown(), size - 1);
        const auto shown = [&] {
            return std::min(size - view.offset - 1, plotWidth / barSpacingOf(view.zoom));
        };
        for (int level = view.zoom; level < kMaxZoom; ++level) {
            // A step of -1 zooms out, which raises the zoom number, and 1 zooms in. Going from the
            // starting zoom up to the maximum and then down to the minimum tries each level, and
            // the newest bar must stay the last shown one throughout.
            QVERIFY(view.zoomBy(-1, size, shown(), plotWidth));
            QCOMPARE(lastShown(), size - 1);
        }
        QCOMPARE(view.zoom, kMaxZoom);
        QVERIFY(!view.zoomBy(-1, size, shown(), plotWidth));
        for (int level = view.zoom; level > kMinZoom; --level) {
            QVERIFY(view.zoomBy(1, size, shown(), plotWidth));
            QCOMPARE(lastShown(), size - 1);
        }
        QCOMPARE(view.zoom, kMinZoom);
        // A zoom refused at the limit must leave the view as it was, the room on the right
        // included, so the limit has to be checked before anything is changed.
        const int extra = view.extraOffset;
        QVERIFY(!view.zoomBy(1, size, shown(), plotWidth));
        QCOMPARE(view.extraOffset, extra);
    }

    void zoomWhenEverythingFits() {
        ChartView view;
        view.offset = 5;
        // Even the widest spacing, 20 pixels, fits 55 bars into 1100 pixels, so all 30 are shown
        // and an offset of 5 would only hide bars. It must go back to 0.
        QVERIFY(view.zoomBy(-1, 30, 10, 1100));
        QCOMPARE(view.offset, 0);
    }

    void scrollIsRefusedWholeAtBothEnds() {
        ChartView view;
        view.offset = 2;
        // A positive step goes towards older bars and lowers the offset. From 2 a step of 3 would
        // end at -1 and is refused outright instead of being cut to 2; the step of 2 that follows
        // is accepted.
        QVERIFY(!view.scroll(3, 100, 50));
        QCOMPARE(view.offset, 2);
        QVERIFY(view.scroll(2, 100, 50));
        QCOMPARE(view.offset, 0);
        QVERIFY(!view.scroll(1, 100, 50));
        // 99 is the last index of 100 bars, so one more step towards newer bars would show none
        // and is refused. A step of 0 counts as accepted even there.
        view.offset = 99;
        QVERIFY(!view.scroll(-1, 100, 50));
        QVERIFY(view.scroll(-1 + 1, 100, 50));
    }

    // The last bar counts as shown exactly when it is among the shown bars: where the move to the last bar
    // puts the view, with room on the right, and not one bar further back.
    void lastBarInViewMatchesTheShownBars_data() {
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("offsetFromLast"); // offset - (size - page)
        QTest::addColumn<bool>("shown");
        QTest::newRow("at the last bar") << 100 << 0 << true;
        QTest::newRow("room on the right") << 100 << 3 << true;
        // Still shown, because a view covers one bar more than the page: offset 49 plus min(50,
        // 50) is 99, the last index. Two bars back it is 48 + 50 = 98, and the last bar is out of
        // view.
        QTest::newRow("one bar back") << 100 << -1 << true;
        QTest::newRow("two bars back") << 100 << -2 << false;
        QTest::newRow("far back") << 100 << -50 << false;
        QTest::newRow("fewer bars than the page") << 20 << 30 << true;
    }
    void lastBarInViewMatchesTheShownBars() {
        QFETCH(int, size);
        QFETCH(int, offsetFromLast);
        QFETCH(bool, shown);
        const int page = 50;
        ChartView view;
        // Held at 0 as an offset cannot be negative. The expected answer is then worked out from
        // the shown bars, so lastBarInView() is checked against an independent calculation, not
        // just against the table.
        view.offset = std::max(0, size - page + offsetFromLast);
        const int lastShown = view.offset + std::min(size - view.offset - 1, page);
        QCOMPARE(lastShown == size - 1, shown);
        QCOMPARE(view.lastBarInView(size, page), shown);
        if (offsetFromLast == 0) {
            ChartView moved;
            moved.moveToLastBar(size, page);
            QVERIFY(moved.lastBarInView(size, page));
        }
    }

    void newBarsFillTheRoomOnTheRightFirst() {
        ChartView view;
        const int page = 50;
        int size = 100;
        // Starts with three empty bar places right of the newest bar: offset 53 instead of 50. Two
        // new bars and then one more use those up while the offset stays at 53. With 103 bars and
        // a page of 50, 53 is the plain right end, so the next bar has to move the view to 54.
        view.offset = size - page + 3;
        view.extraOffset = 3;
        const int offset = view.offset;
        size += 2;
        // The size passed already includes the new bars, so it is raised before the call.
        view.barsAppended(2, size, page);
        QCOMPARE(view.extraOffset, 1);
        QCOMPARE(view.offset, offset);
        size += 1;
        view.barsAppended(1, size, page);
        QCOMPARE(view.extraOffset, 0);
        QCOMPARE(view.offset, offset);
        size += 1;
        view.barsAppended(1, size, page);
        QCOMPARE(view.offset, size - page);
    }

    // ---- the price pane --------------------------------------------------------------------------------

    void keysAndWheelMoveTheView() {
        Pane p;
        p.fill(500);
        const int last = p.pane->view().offset;
        // Guards the steps below: if the bars fitted into the plot the offset would be 0 and there
        // would be no older bar to move to.
        QVERIFY(last > 0);
        QTest::keyClick(p.pane.get(), Qt::Key_Left);
        QCOMPARE(p.pane->view().offset, last - 1);
        QTest::keyClick(p.pane.get(), Qt::Key_Right);
        QCOMPARE(p.pane->view().offset, last);

        // An angle delta of 120 is one notch, turned away from the user when positive. Without a
        // modifier it moves one bar towards older ones; with Ctrl, below, it zooms in by one
        // level. sendEvent() delivers at once and does not take ownership, so the events can live
        // on the stack.
        QWheelEvent away(QPointF(100, 100), p.pane->mapToGlobal(QPointF(100, 100)), QPoint(), QPoint(0, 120),
                         Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(p.pane.get(), &away);
        QCOMPARE(p.pane->view().offset, last - 1);
        QWheelEvent zoomIn(QPointF(100, 100), p.pane->mapToGlobal(QPointF(100, 100)), QPoint(),
                           QPoint(0, 120), Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(p.pane.get(), &zoomIn);
        QCOMPARE(p.pane->view().zoom, 1);
        QWheelEvent zoomOut(QPointF(100, 100), p.pane->mapToGlobal(QPointF(100, 100)), QPoint(),
                            QPoint(0, -120), Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(p.pane.get(), &zoomOut);
        QCOMPARE(p.pane->view().zoom, 2);
    }

    void keyLeftAtTheFirstBarIsRefused() {
        Pane p;
        p.fill(500);
        p.pane->moveToFirstBar();
        QCOMPARE(p.pane->view().offset, 0);
        // A positive step goes to older bars. At the first bar the call reports the refusal, and
        // the key, which takes the same direction, must leave the view there too.
        QVERIFY(!p.pane->moveLeftOrRight(1));
        QTest::keyClick(p.pane.get(), Qt::Key_Left);
        QCOMPARE(p.pane->view().offset, 0);
    }

    void aRefusedPanIsNotMadeUpLater() {
        Pane p;
        p.fill(500);
        p.pane->moveLeftOrRight(p.pane->view().offset - 2); // offset 2
        QCOMPARE(p.pane->view().offset, 2);
        const int spacing = barSpacingOf(p.pane->view().zoom);
        const QPoint start(300, 200);
        // Dragging right by three spacings asks for three older bars where two are left, so the
        // step is refused whole. The point the drag is measured from moves on all the same: with a
        // spacing of 10 the mouse goes to 330, 335 is only half a bar further, and 340 is one bar
        // from 330 and moves the offset from 2 to 1.
        QTest::mousePress(p.pane.get(), Qt::LeftButton, {}, start);
        QTest::mouseMove(p.pane.get(), start + QPoint(3 * spacing, 0));
        QCOMPARE(p.pane->view().offset, 2);
        // The refused bars are not made up by the next small step.
        QTest::mouseMove(p.pane.get(), start + QPoint(3 * spacing + spacing / 2, 0));
        QCOMPARE(p.pane->view().offset, 2);
        QTest::mouseMove(p.pane.get(), start + QPoint(4 * spacing, 0));
        QCOMPARE(p.pane->view().offset, 1);
        QTest::mouseRelease(p.pane.get(), Qt::LeftButton, {}, start + QPoint(4 * spacing, 0));
    }

    void paintsFlatZeroAndTinySeries_data() {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<double>("price");
        QTest::addColumn<int>("style");
        QTest::addColumn<bool>("shows"); // a plot without room for a bar shows none
        QTest::newRow("flat") << QSize(600, 400) << 100.0 << 0 << true;
        QTest::newRow("zero") << QSize(600, 400) << 0.0 << 0 << true;
        QTest::newRow("negative") << QSize(600, 400) << -5.0 << 1 << true;
        QTest::newRow("under 45 pixels") << QSize(200, 40) << 10.0 << 2 << true;
        // The margins take 55 pixels, more than the pane's 40, so no bar fits and there is no
        // mapping. The 40-pixel-high pane above still has one, although its plot is lower than a
        // row.
        QTest::newRow("narrow") << QSize(40, 300) << 10.0 << 0 << false;
    }
    void paintsFlatZeroAndTinySeries() {
        QFETCH(QSize, size);
        QFETCH(double, price);
        QFETCH(int, style);
        QFETCH(bool, shows);
        Pane p(size);
        p.fill(100, price, 0.0);
        p.pane->setChartStyle(style);
        p.pane->addOverlayIndicator("MA", defaultIndicatorInfo("MA"));
        const std::optional<ValueMapping> map = p.pane->priceMapping();
        QCOMPARE(map.has_value(), shows);
        // A missing mapping is allowed only where the row says so, which the line before has
        // settled; one that exists must be usable. The grab then forces a full paint with the
        // overlay and the cursor in place.
        QVERIFY(!map || finite(*map));
        QTest::mouseMove(p.pane.get(), QPoint(size.width() / 2, size.height() / 2));
        const QImage picture = p.pane->grab().toImage();
        QCOMPARE(picture.size(), size);
    }

    void anEmptySeriesPaintsOnlyTheBackground() {
        Pane p;
        QVERIFY(!p.pane->priceMapping());
        const QImage picture = p.pane->grab().toImage();
        QCOMPARE(QColor(picture.pixel(300, 200)), p.chartTemplate.backgroundColor());
        QCOMPARE(QColor(picture.pixel(10, 10)), p.chartTemplate.backgroundColor());
    }

    // The panes keep the texts they laid out from paint to paint: a pane painted before a change of font,
    // colour, theme or values paints after it what a pane that never painted before the change paints.
    void keptTextsFollowEveryChange_data() {
        QTest::addColumn<int>("change");
        QTest::newRow("font") << 0;
        QTest::newRow("axis label colour") << 1;
        QTest::newRow("legend colour") << 2;
        QTest::newRow("white theme") << 3;
        QTest::newRow("new high and low") << 4;
        QTest::newRow("cursor on another bar") << 5;
    }
    void keptTextsFollowEveryChange() {
        QFETCH(int, change);
        auto apply = [change](Pane& p) {
            switch (change) {
            case 0: {
                QFont font = p.pane->font();
                font.setPointSizeF(font.pointSizeF() + 3);
                p.pane->setFont(font);
                break;
            }
            case 1:
                p.chartTemplate.setAxisYLabelColor(QColor(10, 200, 30));
                p.chartTemplate.setAxisXLabelColor(QColor(200, 10, 30));
                break;
            case 2:
                p.chartTemplate.setChartInfoColor(QColor(250, 120, 0));
                break;
            case 3:
                p.chartTemplate.applyPreset(whiteThemePreset);
                break;
            case 4:
                // Bar 120 follows the 120 filled ones. Its high of 190 and low of 40 lie well
                // outside the filled 99 .. 160.5, so the price axis needs other labels.
                p.series->append(kFirstTime + 60u * 120u, 160, 190, 40, 150, 500);
                p.pane->moveToLastBar();
                break;
            default:
                p.pane->setCursorFromGlobal(p.pane->mapToGlobal(QPoint(200, 150)));
                break;
            }
        };
        // Two panes get the same bars, overlay and cursor; this one is painted before the change
        // and the other is not. Any text kept too long shows up as a difference between their
        // final pictures.
        Pane painted;
        painted.fill(120);
        painted.pane->addOverlayIndicator("MA", defaultIndicatorInfo("MA"));
        painted.pane->setCursorFromGlobal(painted.pane->mapToGlobal(QPoint(400, 150)));
        const QImage before = painted.pane->grab().toImage();
        apply(painted);
        const QImage after = painted.pane->grab().toImage();
        // Without this a change that has no visible effect would pass the final comparison and
        // prove nothing.
        QVERIFY(after != before);

        Pane fresh;
        fresh.fill(120);
        fresh.pane->addOverlayIndicator("MA", defaultIndicatorInfo("MA"));
        fresh.pane->setCursorFromGlobal(fresh.pane->mapToGlobal(QPoint(400, 150)));
        apply(fresh);
        QCOMPARE(after, fresh.pane->grab().toImage());

        // The indicator pane below keeps its axis labels and legend the same way.
        auto macdOf = [](Pane& p) {
            // The returned pane points at the price pane and at the slot inside p, so p must
            // outlive it; second is therefore declared before both MACD panes. It need not be
            // shown, because grab() renders a hidden widget as well.
            auto pane = std::make_unique<QTIndicator>("MACD", defaultIndicatorInfo("MACD"), false);
            pane->setCandleStick(p.pane.get());
            pane->setDataAdaptorSlot(&p.slot);
            pane->resize(600, 150);
            return pane;
        };
        Pane second;
        second.fill(120);
        const std::unique_ptr<QTIndicator> paintedMacd = macdOf(second);
        const QImage macdBefore = paintedMacd->grab().toImage();
        QFont font = paintedMacd->font();
        font.setPointSizeF(font.pointSizeF() + 3);
        paintedMacd->setFont(font);
        const QImage macdAfter = paintedMacd->grab().toImage();
        QVERIFY(macdAfter != macdBefore);
        const std::unique_ptr<QTIndicator> freshMacd = macdOf(second);
        freshMacd->setFont(font);
        QCOMPARE(macdAfter, freshMacd->grab().toImage());
    }

    // The panes fill their whole rectangle themselves; a background that is not opaque still lies over the
    // palette's black, as it did over the automatic fill.
    void aTranslucentBackgroundLiesOverBlack() {
        Pane p;
        const QColor translucent(0, 0, 255, 128);
        p.chartTemplate.setBackgroundColor(translucent);
        // The expected colour is painted the same way, black first and then the translucent blue,
        // so that it carries the painter's own rounding. The inner scope ends the painter before
        // the pixel is read.
        QImage expected(1, 1, QImage::Format_ARGB32_Premultiplied);
        {
            QPainter painter(&expected);
            painter.fillRect(expected.rect(), Qt::black);
            painter.fillRect(expected.rect(), translucent);
        }
        const QImage picture = p.pane->grab().toImage();
        QCOMPARE(QColor(picture.pixel(300, 200)), QColor(expected.pixel(0, 0)));
        QTIndicator pane("MACD", defaultIndicatorInfo("MACD"), false);
        pane.setCandleStick(p.pane.get());
        pane.setDataAdaptorSlot(&p.slot);
        pane.resize(300, 100);
        QCOMPARE(QColor(pane.grab().toImage().pixel(150, 50)), QColor(expected.pixel(0, 0)));
    }

    void aMissingRecordIsLoggedOncePerInstrument_data() {
        QTest::addColumn<bool>("barSeries");
        QTest::addColumn<QString>("line");
        QTest::newRow("not a bar series") << false << "CandleStick - invalid bar data adapter";
        QTest::newRow("no definition") << true << "CandleStick - can't find definition for security 99901.";
    }
    void aMissingRecordIsLoggedOncePerInstrument() {
        QFETCH(bool, barSeries);
        QFETCH(QString, line);
        QTemporaryDir dir;
        const QString path = openDiagnosticLog(dir.filePath("log"));
        QVERIFY(!path.isEmpty());
        Pane p;
        p.fill(50);
        // An instrument the trade client has never heard of.
        BarDataAdaptor bars('0', 99901);
        std::vector<BarRecord> records;
        for (int i = 0; i < 50; ++i) {
            // The values stand in the order open, close, high, low, unlike TestSeries::append(),
            // which takes high and low before the close.
            records.push_back(
                {kFirstTime + 60u * static_cast<unsigned>(i), 100.0f, 100.5f, 101.0f, 99.0f, 10});
        }
        QVERIFY(bars.addBars(static_cast<unsigned short>(records.size()), records.data()));
        if (barSeries) {
            p.slot = &bars;
            // The offset was set for the other series, so the view has to be placed again after
            // the swap. When barSeries is false the TestSeries stays in the slot, and it is the
            // one reported as not being a bar series.
            p.pane->moveToLastBar();
        }
        // Each round moves the cursor to another bar and paints again, so a message written on
        // each paint would appear at least five times.
        for (int i = 0; i < 5; ++i) {
            QTest::mouseMove(p.pane.get(), QPoint(100 + 20 * i, 200));
            QVERIFY(!p.pane->grab().isNull());
        }
        p.slot = p.series.get();
        // Closed before it is read, so that what was logged is in the file. The count must be
        // exactly 1: a message that is missing fails just like a repeated one.
        closeDiagnosticLog();
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        QCOMPARE(text.count(line), 1);
    }

    void theCursorLeftOfThePlotStillNamesABar() {
        Pane p;
        p.fill(500);
        const ValueMapping map = *p.pane->priceMapping();
        // Pixel 4 lies left of the plot, which starts at 5, and still gives the first shown bar.
        // On the right the index is not limited: pixel 1000 gives one past the last shown bar, so
        // whoever uses the index has to hold it within the series.
        QCOMPARE(map.barIndexAt(4), p.pane->view().offset);
        QVERIFY(map.barIndexAt(1000) > p.pane->paneLayout().lastShown());
    }

    // ---- drawings --------------------------------------------------------------------------------------

    void aHorizontalLineAtPriceZeroIsKept() {
        // Highs of 8 and lows of -8 over 8 rows: the range is -10 .. 10, 2.5 a row, and the plot's middle
        // row is exactly 0.
        Pane p(QSize(600, 185));
        for (int i = 0; i < 40; ++i) {
            p.series->append(kFirstTime + 60u * i, 0, 8, -8, 0, 1);
        }
        p.pane->moveToLastBar();
        QCOMPARE(p.pane->paneLayout().pageHeight, 8);
        // Four rows up from the bottom is -10 + 4 * 2.5 = 0. The height of 185 was chosen for
        // this: less the 25 pixels of margin it leaves 160, exactly eight rows. A price of 0 is a
        // real price, and a check that took it for unset would lose the line.
        const int y = p.pane->paneLayout().plotBottom() - 4 * kRowHeight;
        QCOMPARE(p.pane->priceMapping()->valueAt(y), 0.0);
        QSignalSpy completed(p.pane.get(), &QCandleStick::onDrawingCompleted);
        p.pane->setDrawingType(HorizLine, QString());
        QTest::mouseClick(p.pane.get(), Qt::LeftButton, {}, QPoint(200, y));
        // One click finishes the line, reports it once and puts the tool back to NoDrawing, so the
        // next click selects instead of drawing again.
        QCOMPARE(completed.count(), 1);
        QCOMPARE(p.pane->drawingType(), NoDrawing);
        QCOMPARE(p.pane->drawingList()->horizLines.size(), std::size_t(1));
        QCOMPARE(p.pane->drawingList()->horizLines[0]->price, 0.0);
        // The template's drawing colour.
        QCOMPARE(toQColor(p.pane->drawingList()->horizLines[0]->color), p.chartTemplate.drawLineColor());
    }

    void aVerticalLineOnTheFirstBarIsKept() {
        Pane p;
        p.fill(20); // fewer bars than a page: the first bar is at the plot's left edge
        QCOMPARE(p.pane->view().offset, 0);
        p.pane->setDrawingType(VertiLine, QString());
        // The left edge of the plot is bar 0, an index that must not be mistaken for no bar at
        // all.
        QTest::mouseClick(p.pane.get(), Qt::LeftButton, {}, QPoint(p.pane->paneLayout().plotLeft(), 200));
        QCOMPARE(p.pane->drawingList()->vertiLines.size(), std::size_t(1));
        QCOMPARE(p.pane->drawingList()->vertiLines[0]->barIndex, 0);
        QCOMPARE(p.pane->drawingList()->vertiLines[0]->time, kFirstTime);
    }

    void barIndexesAreHeldWithinTheSeries() {
        Pane p;
        p.fill(20);
        p.pane->setDrawingType(VertiLine, QString());
        // With a spacing of 10 the 20 bars end near pixel 200, so pixel 500 maps to an index of
        // about 49. It is held at 19, and the stored time is that bar's, so index and time agree.
        QTest::mouseClick(p.pane.get(), Qt::LeftButton, {}, QPoint(500, 200)); // right of the last bar
        QCOMPARE(p.pane->drawingList()->vertiLines.size(), std::size_t(1));
        QCOMPARE(p.pane->drawingList()->vertiLines[0]->barIndex, 19);
        QCOMPARE(p.pane->drawingList()->vertiLines[0]->time, kFirstTime + 60u * 19);
    }

    void everyKindIsCreatedHitMovedAndDeleted_data() {
        QTest::addColumn<int>("tool");
        QTest::newRow("horizontal") << int(HorizLine);
        QTest::newRow("vertical") << int(VertiLine);
        QTest::newRow("oblique") << int(ObliqueLine);
        // Relies on the image tools having consecutive values from HandUp to CheckSign; one added
        // between them is tested without a change here.
        for (int tool = HandUp; tool <= CheckSign; ++tool) {
            QTest::newRow(qPrintable(QString("image %1").arg(tool))) << tool;
        }
    }
    void everyKindIsCreatedHitMovedAndDeleted() {
        QFETCH(int, tool);
        Pane p;
        p.fill(40, 100.0, 0.25);
        auto count = [&] {
            const DrawingList& list = *p.pane->drawingList();
            return list.horizLines.size() + list.vertiLines.size() + list.obliqueLines.size() +
                   list.images.size();
        };
        // The press, moves and release draw a line from bar 10 to bar 30 with the oblique tool.
        // The other tools need one point, and the drawing ends up where the button is released, at
        // bar 30.
        const QPoint a = p.pixel(10, 103);
        const QPoint b = p.pixel(30, 107);
        p.pane->setDrawingType(static_cast<DrawingType>(tool), ":/images/hand_up.png");
        QTest::mousePress(p.pane.get(), Qt::LeftButton, {}, a);
        QTest::mouseMove(p.pane.get(), (a + b) / 2);
        QTest::mouseMove(p.pane.get(), b);
        QTest::mouseRelease(p.pane.get(), Qt::LeftButton, {}, b);
        QCOMPARE(count(), std::size_t(1));

        // The point to grab it by, and where it is expected after a drag of 5 bars and 1.0 in price.
        QPoint grab = b;
        // Both ends are ten bars away from the middle, so the press takes the line as a whole and
        // not one of its ends.
        if (tool == ObliqueLine) {
            grab = p.pixel(20, 105); // its middle: the whole line moves
        }
        QTest::mousePress(p.pane.get(), Qt::LeftButton, {}, grab);
        QVERIFY(p.pane->selection().kind != DrawingSelection::kNone);
        const int offset = p.pane->view().offset;
        // Measured from the bar and price under the grabbed pixel, after the press. Bar 30 becomes
        // 25, and the oblique line's ends 10 and 30 become 5 and 25.
        const QPoint to = p.pixel(p.pane->priceMapping()->barIndexAt(grab.x()) - 5,
                                  p.pane->priceMapping()->valueAt(grab.y()) - 1.0);
        QTest::mouseMove(p.pane.get(), to);
        QTest::mouseRelease(p.pane.get(), Qt::LeftButton, {}, to);
        QCOMPARE(p.pane->view().offset, offset); // moving a drawing does not pan
        const DrawingList& list = *p.pane->drawingList();
        const ValueMapping map = *p.pane->priceMapping();
        switch (tool) {
        case HorizLine:
            // Compared with the price at the target pixel, not with 106: positions are whole
            // pixels, so the exact price is not reachable. Bar indexes are whole numbers and can
            // be compared directly.
            QVERIFY(std::fabs(list.horizLines[0]->price - map.valueAt(to.y())) < 1e-9);
            break;
        case VertiLine:
            QCOMPARE(list.vertiLines[0]->barIndex, 25);
            QCOMPARE(list.vertiLines[0]->time, kFirstTime + 60u * 25);
            break;
        case ObliqueLine:
            QCOMPARE(list.obliqueLines[0]->index1, 5);
            QCOMPARE(list.obliqueLines[0]->index2, 25);
            QCOMPARE(list.obliqueLines[0]->time1, kFirstTime + 60u * 5);
            break;
        default:
            QCOMPARE(list.images[0]->barIndex, 25);
            QCOMPARE(list.images[0]->imagePath, QString(":/images/hand_up.png"));
            break;
        }
        QVERIFY(!p.pane->grab().isNull());
        // The drawing stays selected after the drag, so Delete finds it. The selection must be
        // emptied with it, or it would refer to a drawing that is gone.
        QTest::keyClick(p.pane.get(), Qt::Key_Delete);
        QCOMPARE(count(), std::size_t(0));
        QCOMPARE(p.pane->selection().kind, DrawingSelection::kNone);
    }

    void anObliqueClickWithoutMovingCreatesNothing() {
        Pane p;
        p.fill(40);
        p.pane->setDrawingType(ObliqueLine, QString());
        // Press and release on one pixel would give both ends the same bar and price, a line
        // without direction, so nothing is stored.
        QTest::mouseClick(p.pane.get(), Qt::LeftButton, {}, p.pixel(10, 103));
        QVERIFY(p.pane->drawingList()->obliqueLines.empty());
    }

    void anEndMovedOntoTheOtherBarGivesNoNaN() {
        Pane p;
        p.fill(40, 100.0, 0.25);
        p.pane->setDrawingType(ObliqueLine, QString());
        QTest::mousePress(p.pane.get(), Qt::LeftButton, {}, p.pixel(10, 103));
        QTest::mouseMove(p.pane.get(), p.pixel(30, 107));
        QTest::mouseRelease(p.pane.get(), Qt::LeftButton, {}, p.pixel(30, 107));
        QCOMPARE(p.pane->drawingList()->obliqueLines.size(), std::size_t(1));
        // Grab the first end and put it on the second end's bar.
        QTest::mousePress(p.pane.get(), Qt::LeftButton, {}, p.pixel(10, 103));
        QCOMPARE(p.pane->drawingList()->obliqueLines[0]->grabMode, kGrabFirstPoint);
        // The line first rises 4 over 20 bars, 0.2 a bar. With both ends on bar 30 the bar
        // difference is 0, and a slope taken from it would be infinite or NaN.
        QTest::mouseMove(p.pane.get(), p.pixel(30, 104));
        QTest::mouseRelease(p.pane.get(), Qt::LeftButton, {}, p.pixel(30, 104));
        const ObliqueLineDrawing& line = *p.pane->drawingList()->obliqueLines[0];
        QCOMPARE(line.index1, line.index2);
        // Hit again on the now vertical line, away from its points: picked, no NaN involved.
        QTest::mousePress(p.pane.get(), Qt::LeftButton, {}, p.pixel(30, 101));
        QCOMPARE(p.pane->selection().kind, DrawingSelection::kOblique);
        QTest::mouseRelease(p.pane.get(), Qt::LeftButton, {}, p.pixel(30, 101));
        QVERIFY(!p.pane->grab().isNull());
    }

    void pressingEmptyChartDeselects() {
        Pane p;
        p.fill(40);
        p.pane->setDrawingType(HorizLine, QString());
        // The first click draws the line and puts the tool away, and the second, on the same spot,
        // selects it. A third leaves it selected rather than toggling it; a click at 110, five
        // away in price, hits nothing and clears the selection.
        QTest::mouseClick(p.pane.get(), Qt::LeftButton, {}, p.pixel(20, 105));
        QTest::mouseClick(p.pane.get(), Qt::LeftButton, {}, p.pixel(20, 105));
        QVERIFY(p.pane->drawingList()->horizLines[0]->selected);
        QTest::mouseClick(p.pane.get(), Qt::LeftButton, {}, p.pixel(20, 105));
        QVERIFY(p.pane->drawingList()->horizLines[0]->selected); // pressed again: still selected
        QTest::mouseClick(p.pane.get(), Qt::LeftButton, {}, p.pixel(20, 110));
        QVERIFY(!p.pane->drawingList()->horizLines[0]->selected);
        QCOMPARE(p.pane->selection().kind, DrawingSelection::kNone);
        // Delete with nothing selected does nothing.
        QTest::keyClick(p.pane.get(), Qt::Key_Delete);
        QCOMPARE(p.pane->drawingList()->horizLines.size(), std::size_t(1));
    }

    void drawingsFollowOlderBarsPutInFront() {
        Pane p;
        p.fill(40);
        DrawingList list;
        auto vertical = std::make_unique<VertiLineDrawing>();
        vertical->time = kFirstTime + 60u * 5;
        list.vertiLines.push_back(std::move(vertical));
        auto early = std::make_unique<VertiLineDrawing>();
        // Drawings are tied to the chart by their time, and the index is looked up from it. A time
        // before the first loaded bar gives -1, but the drawing is kept, so it gets a place once
        // older bars arrive.
        early->time = kFirstTime - 60u * 3; // before the first loaded bar
        list.vertiLines.push_back(std::move(early));
        p.pane->setDrawingList(&list);
        QCOMPARE(p.pane->drawingList()->vertiLines[0]->barIndex, 5);
        QCOMPARE(p.pane->drawingList()->vertiLines[1]->barIndex, -1);
        // Ten older bars arrive in front.
        auto longer = std::make_unique<TestSeries>();
        for (int i = -10; i < 40; ++i) {
            // For negative i the product is converted to unsigned and the sum wraps round to the
            // intended earlier time: i = -10 gives kFirstTime - 600.
            longer->append(kFirstTime + 60 * i, 100, 101, 99, 100, 1);
        }
        p.slot = longer.get();
        // The slot is switched first, because the pane reads the longer series through it. The ten
        // new bars move index 5 to 15, and the drawing three minutes before the old first bar is
        // found at 10 - 3 = 7.
        p.pane->onBarsPrepended(10);
        QCOMPARE(p.pane->drawingList()->vertiLines[0]->barIndex, 15);
        QCOMPARE(p.pane->drawingList()->vertiLines[1]->barIndex, 7);
        // The longer series is destroyed before the Pane, so the slot must not be left pointing at
        // it.
        p.slot = p.series.get();
    }

    void setDrawingListTakesACopyWithoutSelection() {
        Pane p;
        p.fill(40);
        DrawingList list;
        auto line = std::make_unique<HorizLineDrawing>();
        line->price = 101;
        line->selected = true;
        list.horizLines.push_back(std::move(line));
        p.pane->setDrawingList(&list);
        QVERIFY(!p.pane->drawingList()->horizLines[0]->selected);
        // The pane owns copies of the drawings themselves, so moving or deleting one in the chart
        // does not touch the caller's list. A null list leaves the pane with an empty list, not a
        // null one.
        QVERIFY(p.pane->drawingList()->horizLines[0].get() != list.horizLines[0].get());
        p.pane->setDrawingList(nullptr);
        QVERIFY(p.pane->drawingList()->isEmpty());
    }

    // ---- overlays --------------------------------------------------------------------------------------

    void overlaysAreIdentifiedByNameAndValues() {
        Pane p;
        p.fill(200);
        IndicatorInfoWithNames ma5 = defaultIndicatorInfo("MA");
        ma5.info.optInputValues[0] = 5;
        IndicatorInfoWithNames ma10 = ma5;
        ma10.info.optInputValues[0] = 10;
        IndicatorInfoWithNames ma5Red = ma5;
        ma5Red.info.outputStyles[0].red = 255;
        QVERIFY(p.pane->addOverlayIndicator("MA", ma5));
        QVERIFY(p.pane->addOverlayIndicator("MA", ma10));
        // The name and input values decide, not the style: a red MA of 5 is the MA of 5 already
        // there, so adding it is refused and removing it takes that one away. The MA of 10 then
        // moves from index 1 to 0, so an overlay's index does not stay valid after a removal.
        QVERIFY(!p.pane->addOverlayIndicator("MA", ma5Red));
        QCOMPARE(p.pane->findOverlayIndicator("MA", ma10), 1);
        QCOMPARE(p.pane->overlayIndicatorInfos().size(), std::size_t(2));
        QVERIFY(p.pane->removeOverlayIndicator("MA", ma5Red));
        QCOMPARE(p.pane->findOverlayIndicator("MA", ma10), 0);
        QVERIFY(p.pane->addOverlayIndicator("BBANDS", defaultIndicatorInfo("BBANDS")));
        QVERIFY(!p.pane->grab().isNull());
        // Checked after the grab, since painting is what computes the overlays. BBANDS has three
        // outputs: its upper, middle and lower band.
        QVERIFY(p.pane->overlays()[1]->computed);
        QCOMPARE(p.pane->overlays()[1]->series.size(), std::size_t(3));
        QVERIFY(p.pane->clearOverlayIndicators());
        QVERIFY(p.pane->overlays().empty());
    }

    // The legend names an overlay by its caption (catalogue name and values), not by the catalogue's hint,
    // then gives one value per output at the bar under the cursor.
    void theLegendNamesEachOverlayByItsCaption() {
        Pane p;
        p.fill(200);
        IndicatorInfoWithNames ma = defaultIndicatorInfo("MA");
        ma.info.optInputValues[0] = 5;
        QVERIFY(p.pane->addOverlayIndicator("MA", ma));
        QVERIFY(p.pane->addOverlayIndicator("BBANDS", defaultIndicatorInfo("BBANDS")));
        QVERIFY(!p.pane->grab().isNull()); // computes the overlays over the shown bars
        const IndicatorInstance& first = *p.pane->overlays()[0];
        QVERIFY(first.displayCaption() != first.caption());
        const int bar = p.pane->view().offset + 50;
        const std::vector<LegendPiece> pieces = p.pane->overlayLegend(bar);
        // MA gives a caption and one value, BBANDS a caption and three values: six pieces, with
        // captions at 0 and 2 and the last value at 5. The chosen bar lies well past the first
        // few, for which a 5-bar average has no value yet.
        QCOMPARE(pieces.size(), std::size_t(1 + 1 + 1 + 3));
        QCOMPARE(pieces[0].text, QString("MA (5,0) ")); // period 5, simple average
        QCOMPARE(pieces[0].color, outputPenOf(first.info, first.series[0], 0).color);
        QVERIFY(pieces[1].text != QString("N/A "));
        QCOMPARE(pieces[2].text, p.pane->overlays()[1]->caption() + ' ');
        QVERIFY(pieces[2].text.startsWith("BBANDS ("));
        // No bar under the cursor: every value reads "N/A".
        const std::vector<LegendPiece> none = p.pane->overlayLegend(-1);
        QCOMPARE(none[1].text, QString("N/A "));
        QCOMPARE(none[5].text, QString("N/A "));
    }

    void theMenuActsOnTheOverlayItNames() {
        // Two overlays whose values differ beyond the six digits a caption shows.
        Pane p;
        p.fill(200);
        IndicatorInfoWithNames a = defaultIndicatorInfo("SAR");
        QVERIFY(!a.info.optInputValues.empty());
        a.info.optInputValues[0] = 0.1234567;
        IndicatorInfoWithNames b = a;
        // Both values read 0.123457 in six digits, so the two overlays have the same texts in the
        // menu. An entry has to remember its overlay's own values: looked up by text, the second
        // Delete could remove the first overlay.
        b.info.optInputValues[0] = 0.1234568;
        QVERIFY(p.pane->addOverlayIndicator("SAR", a));
        QVERIFY(p.pane->addOverlayIndicator("SAR", b));
        QMenu menu;
        QTest::mouseMove(p.pane.get(), QPoint(300, 30));
        p.pane->fillContextMenu(menu);
        QStringList texts;
        QAction* deleteSecond = nullptr;
        for (QAction* action : menu.actions()) {
            texts << action->text();
            if (action->text().startsWith("Delete ")) {
                deleteSecond = action; // the last "Delete " entry is the second overlay's
            }
        }
        QCOMPARE(texts.first(), QString("&Save Chart"));
        QCOMPARE(texts.filter(QRegularExpression("^Modify ")).size(), 2);
        QCOMPARE(texts.filter(QRegularExpression("^Delete ")).size(), 2);
        QVERIFY(deleteSecond);
        deleteSecond->trigger();
        QCOMPARE(p.pane->overlays().size(), std::size_t(1));
        QCOMPARE(p.pane->overlays()[0]->info.info.optInputValues[0], 0.1234567);
    }

    void thePictureIsSavedOrTheFailureReported() {
        Pane p;
        p.fill(100);
        QTemporaryDir dir;
        QString answer = dir.filePath("chart.png");
        // The answer is captured by reference, so assigning it below decides what the next save
        // dialog returns.
        setFileDialogAnswerer([&](const FileDialogRequest&) { return answer; });
        int boxes = 0;
        setMessageBoxAnswerer([&](QMessageBox&) {
            ++boxes;
            return int(QMessageBox::Ok);
        });
        QVERIFY(p.pane->saveParentChart());
        QCOMPARE(QImage(answer).size(), p.pane->size());
        QCOMPARE(boxes, 0);
        // The folder does not exist, so writing fails: the save returns false and one message box
        // tells the user. The empty answer after it stands for a cancelled dialog, which also
        // returns false but shows no box.
        answer = dir.filePath("missing/folder/chart.bmp");
        QVERIFY(!p.pane->saveParentChart());
        QCOMPARE(boxes, 1);
        answer.clear();
        QVERIFY(!p.pane->saveParentChart());
        QCOMPARE(boxes, 1);
    }

    // ---- the indicator pane ----------------------------------------------------------------------------

    void indicatorPaneOverFlatAndTinySeries_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QSize>("size");
        QTest::newRow("MACD flat") << "MACD" << QSize(600, 150);
        QTest::newRow("MACD under 30 pixels") << "MACD" << QSize(600, 25);
        QTest::newRow("MAVOLUME") << "MAVOLUME" << QSize(600, 120);
        QTest::newRow("RSI flat") << "RSI" << QSize(600, 150);
    }
    void indicatorPaneOverFlatAndTinySeries() {
        QFETCH(QString, name);
        QFETCH(QSize, size);
        Pane p;
        p.fill(200, 100.0, 0.0); // flat: MACD and the rest compute flat values
        QTIndicator pane(name.toStdString(), defaultIndicatorInfo(name.toStdString()), false);
        pane.setCandleStick(p.pane.get());
        pane.setDataAdaptorSlot(&p.slot);
        pane.resize(size);
        pane.show();
        QVERIFY(QTest::qWaitForWindowExposed(&pane));
        const IndicatorPaneLayout layout = pane.scaledLayout();
        QVERIFY(layout.scaled);
        QVERIFY(finite(layout.map));
        // The indicator pane takes offset and spacing from the price pane and has none of its own;
        // that is what keeps the bars of both panes above one another.
        QCOMPARE(layout.offset, p.pane->view().offset);
        QCOMPARE(layout.spacing, barSpacingOf(p.pane->view().zoom));
        if (pane.isVolumeIndicator()) {
            QCOMPARE(layout.map.rangeLow, 0.0);
        }
        QCOMPARE(pane.grab().size(), size);
    }

    void aPaneInATabLinesUpWithThePricePane() {
        ChartTemplate chartTemplate;
        chartTemplate.applyPreset(blackThemePreset);
        TestSeries series;
        for (int i = 0; i < 300; ++i) {
            series.append(kFirstTime + 60u * i, 100 + i, 101 + i, 99 + i, 100.5 + i, 10);
        }
        DataAdaptor* slot = &series;
        QWidget holder;
        holder.resize(600, 600);
        // A child of holder although it lives on the stack. That works because it is declared
        // after holder and so destroyed first, taking itself out of the parent; in the other order
        // holder would delete an object it did not allocate.
        QCandleStick price(nullptr, &chartTemplate, &slot, false, &holder);
        price.setGeometry(0, 0, 600, 400);
        QTIndicator pane("MACD", defaultIndicatorInfo("MACD"), true, &holder);
        pane.setGeometry(3, 400, 597, 200); // three pixels narrower on the left
        pane.setCandleStick(&price);
        pane.setDataAdaptorSlot(&slot);
        holder.show();
        QVERIFY(QTest::qWaitForWindowExposed(&holder));
        price.moveToLastBar();
        const IndicatorPaneLayout layout = pane.paneLayout();
        // The pane starts at x = 3 and the price pane at 0, so the plot is shifted by 3 to
        // compensate. The check below compares global positions, in which the same bar must have
        // the same x.
        QCOMPARE(layout.alignmentShift, 3);
        const int bar = price.view().offset + 7;
        const int priceX = price.mapToGlobal(QPoint(int(price.priceMapping()->xOf(bar)), 0)).x();
        const int paneX = pane.mapToGlobal(QPoint(int(layout.map.xOf(bar)), 0)).x();
        QCOMPARE(paneX, priceX);
    }

    void theIndicatorPaneHandsItsInputToThePricePane() {
        Pane p;
        p.fill(500);
        QTIndicator pane("MACD", defaultIndicatorInfo("MACD"), false);
        pane.setCandleStick(p.pane.get());
        pane.setDataAdaptorSlot(&p.slot);
        pane.resize(600, 150);
        pane.show();
        QVERIFY(QTest::qWaitForWindowExposed(&pane));
        const int offset = p.pane->view().offset;
        QTest::keyClick(&pane, Qt::Key_Left);
        QCOMPARE(p.pane->view().offset, offset - 1);
        // A move without a button puts the cross line at the same place in both panes.
        QTest::mouseMove(&pane, QPoint(250, 60));
        // Compared in global coordinates, because the two panes are separate windows here and
        // their local positions have no common origin.
        QCOMPARE(p.pane->cursorGlobalPos(), pane.mapToGlobal(QPoint(250, 60)));
    }
};

// With the widgets module in use this macro creates a QApplication, which the panes need. The moc
// output is included below because the Q_OBJECT class is defined in this source and not in a
// header.
QTEST_MAIN(TestChartPanes)
#include "tst_chart_panes.moc"
