// The shell's widgets offscreen: the pictures, the tab-page history, the extended action, table and tree
// widgets, the delegates, the column fitting, the price popup, the radio cell and the colour combo box.
// Mouse input is sent to the widgets at event positions; nothing reads or moves the global cursor.

#include "tests/support/Screenshots.h"
#include "tests/support/TestLanguage.h"

#include "app/widgets/ModalSeams.h"
#include "shell/BackOffInterface.h"
#include "shell/ColumnWidthAdjuster.h"
#include "shell/MyItemDelegate.h"
#include "shell/QActionEx.h"
#include "shell/QColorComboBox.h"
#include "shell/QMyRadioButtonWidget.h"
#include "shell/QPriceTicksWidget.h"
#include "shell/QSplitterEx.h"
#include "shell/QTableWidgetEx.h"
#include "shell/QTreeWidgetEx.h"
#include "shell/QTreeWidgetWithGrid.h"
#include "shell/ShellEvents.h"

#include <QApplication>
#include <QButtonGroup>
#include <QHeaderView>
#include <QImage>
#include <QMimeData>
#include <QPainter>
#include <QPixmap>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>
#include <numeric>
#include <vector>

using testsupport::TestLanguage;

namespace {

// A tab page as the order and quote pages are: a widget with the history mix-in.
class Page : public QWidget, public BackOffInterface {
public:
    // QWidget is listed first among the bases, so it is fully built before the mix-in receives
    // this as a widget pointer. Swapping the bases would hand over a widget that does not exist
    // yet.
    explicit Page(QWidget* parent = nullptr) : QWidget(parent), BackOffInterface(this) {}

protected:
    void showEvent(QShowEvent* event) override {
        // Each showing of the page enters it in the history, whether a click, setCurrentWidget or
        // a shown parent caused it. Switching to the page that is already current sends no show
        // event and so enters nothing.
        pushToBackOffHistory();
        QWidget::showEvent(event);
    }
};

// The main window's two tab widgets: quotes and charts above, the three order pages below.
struct Tabs {
    // The window is the only member held by value. The layout and the tab widgets reparent the
    // widgets created below, so the window's destructor frees them all and the struct needs no
    // destructor of its own.
    QWidget window;
    QTabWidget* upper = new QTabWidget;
    QTabWidget* lower = new QTabWidget;
    Page* quotes = new Page;
    QSplitterEx* charts = new QSplitterEx(Qt::Horizontal);
    Page* working = new Page;
    Page* completed = new Page;
    Page* positions = new Page;

    Tabs() {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(upper);
        layout->addWidget(lower);
        upper->addTab(quotes, QStringLiteral("Quotes"));
        upper->addTab(charts, QStringLiteral("Charts"));
        lower->addTab(working, QStringLiteral("Working"));
        lower->addTab(completed, QStringLiteral("Completed"));
        lower->addTab(positions, QStringLiteral("Positions"));
        window.resize(400, 300);
        window.show();
        // Showing the window has just shown the first page of each tab widget, which enters the
        // history. Clearing it here lets the tests count only their own switches, with Quotes and
        // Working as the current pages.
        BackOffInterface::resetBackOffHistory();
    }
};

// Delivers the event synchronously, so handlers have run when this returns. Here button is the one
// that changed and buttons are those held afterwards: a left press passes LeftButton twice, its
// release LeftButton and NoButton, a plain move NoButton twice.
void sendMouse(QWidget* target, QEvent::Type type, const QPoint& pos, Qt::MouseButton button,
               Qt::MouseButtons buttons) {
    QMouseEvent event(type, QPointF(pos), QPointF(target->mapToGlobal(pos)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

// Records what is posted to it.
class Receiver : public QObject {
public:
    // Owns clones rather than the delivered events, because Qt deletes a posted event as soon as
    // it has been handled.
    std::vector<std::unique_ptr<QEvent>> events;
    std::function<void(QEvent*)> onEvent;

    // Picks the recorded events of one type in order of arrival. The cast rests on the type number
    // alone, so two event classes must not share a kType. The pointers belong to the receiver and
    // stay valid while it lives, even when later events make the vector grow.
    template <class Event> std::vector<const Event*> of() const {
        std::vector<const Event*> result;
        for (const auto& e : events) {
            if (e->type() == Event::kType) {
                result.push_back(static_cast<const Event*>(e.get()));
            }
        }
        return result;
    }

protected:
    // Qt calls this only for types from QEvent::User (1000) upwards, which the shell's numbers
    // satisfy. The event is recorded before the callback runs, so a callback that repaints or
    // inspects the receiver already finds it in the list.
    void customEvent(QEvent* event) override {
        events.emplace_back(event->clone());
        if (onEvent) {
            onEvent(event);
        }
    }
};

QStringList columnTexts(QTableWidget* table) {
    QStringList texts;
    for (int r = 0; r < table->rowCount(); ++r) {
        // A cell without an item yields an empty string instead of being skipped, so an index in
        // the list is still the row number.
        texts.append(table->item(r, 0) ? table->item(r, 0)->text() : QString());
    }
    return texts;
}

// Grabbing paints the widget and its children into a picture, which lets tests compare two
// appearances pixel by pixel with QCOMPARE.
QImage render(QWidget* widget) {
    return widget->grab().toImage();
}

} // namespace

// Qt Test runs the private slots in the order declared here, not in the order of the definitions
// below. A slot ending in _data is not a test itself: it supplies the rows for the slot of the
// same name without the suffix, which then runs once per row.
class TestShellWidgets : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() {
        TestLanguage::setUp();
        // QSignalSpy can record only argument types known to the meta-type system. An event
        // pointer kept by a spy dangles once sendMouse returns, since the event is a local there,
        // so the tests read only the number of recorded mouse events and never the pointer.
        qRegisterMetaType<QMouseEvent*>();
        qRegisterMetaType<QRadioButton*>();
    }
    // Runs after each test function and each data row, also when a check failed and left the
    // function early. Language, colour answerer and history are shared by the whole process, so
    // without this one test would leak into the next. Clearing the answerer also drops a lambda
    // that refers to a finished test's locals.
    void cleanup() {
        TestLanguage::use(TestLanguage::kEnglish);
        setColorDialogAnswerer({});
        BackOffInterface::resetBackOffHistory();
    }

    // ---- the shell's events ------------------------------------------------------------------------
    void eventsCarryTheirTypesAndCopies();

    // ---- pictures ----------------------------------------------------------------------------------
    void picturesAreInTheResources_data();
    void picturesAreInTheResources();

    // ---- tab-page history --------------------------------------------------------------------------
    void escapeWalksBackThroughThePages();
    void escapeWithOneEntry();
    void ringKeepsTheEightNewest();
    void pageOfTheOtherTabWidgetStaysNewest();
    void destroyedPageLeavesTheHistory();
    void switchingLowerTabsDropsTheHiddenPage();

    // ---- action, table and tree --------------------------------------------------------------------
    void actionAnnouncesNameIdentifierAndWhatsThis();
    void tableReportsClicksAtThePress_data();
    void tableReportsClicksAtThePress();
    void tablePressedFlagInsideTheSignals();
    void tableItemAtCursorFollowsItsOwnMouseEvents();
    void dragTextOfSelectedContracts_data();
    void dragTextOfSelectedContracts();
    void contractIdsReadBack();
    void gridTreeReportsTheColumn();

    // ---- delegates and column fitting --------------------------------------------------------------
    void plainCellsPaintAsTheStandardDelegate();
    void cornerHoverFramesAndPostsOncePerHover();
    void cornerCellWithoutReceiverOrSelection();
    void truncatedMainTextHidesTheCorner();
    void rowHeightDelegate();
    void columnWidths_data();
    void columnWidths();
    void ratioTables_data();
    void ratioTables();

    // ---- price popup -------------------------------------------------------------------------------
    void popupWholeNumbers();
    void popupPricesAroundACentre();
    void popupClickPostsAndHides();
    void popupKeys();
    void popupNegativePricesAndTheTag();
    void popupScreenshots();

    // ---- radio cell and colour combo ---------------------------------------------------------------
    void radioCellReportsBothToggles();
    void colourComboPalette();
    void colourComboSetColor();
    void colourComboCustomColour();
    void colourComboCancelKeepsTheColour();
};

// ---- the shell's events ----------------------------------------------------------------------------

void TestShellWidgets::eventsCarryTheirTypesAndCopies() {
    // The numbers are pinned because they are the events' identity at run time. They also have to
    // stay at 1000 or above, or Receiver::customEvent would no longer be called for them.
    QCOMPARE(int(TableCellValueChangeEvent::kType), 1015);
    QCOMPARE(int(ExitAppEvent::kType), 1018);
    QCOMPARE(int(SelectCornerDataEvent::kType), 1021);
    QCOMPARE(int(ResetNetIssueDialogEvent::kType), 1024);
    QTableWidget table(2, 2);
    auto* item = new QTableWidgetItem;
    table.setItem(1, 0, item);
    // The arguments are identifier 4, row 1, column 0, the value and the item as tag, so the event
    // describes exactly the cell filled above.
    const TableCellValueChangeEvent value(4, 1, 0, -12.5f, item);
    std::unique_ptr<QEvent> copy(value.clone());
    QCOMPARE(copy->type(), TableCellValueChangeEvent::kType);
    const auto* v = static_cast<const TableCellValueChangeEvent*>(copy.get());
    QCOMPARE(v->getIdentifier(), 4);
    QCOMPARE(v->getValue(), -12.5f);
    // The target is found by looking in the table for the tagged item. Without a table the answer
    // is a null pointer, not a failure.
    QCOMPARE(tableCellTarget(*v, &table), item);
    QVERIFY(tableCellTarget(*v, nullptr) == nullptr);
    // A tick of 0 leaves the value at its decimals.
    QCOMPARE(tableCellPrice(*v, 0.0, 0), -13.0);
    const SelectCornerDataEvent corner(&table, 1, 0);
    std::unique_ptr<QEvent> cornerCopy(corner.clone());
    QCOMPARE(static_cast<const SelectCornerDataEvent*>(cornerCopy.get())->getTableWidget(),
             static_cast<QTableWidget*>(&table));
    // The temporary event is gone at the end of this statement, so the check that follows also
    // shows that the clone stands on its own.
    std::unique_ptr<QEvent> exit(ExitAppEvent().clone());
    QCOMPARE(exit->type(), ExitAppEvent::kType);
}

// ---- pictures --------------------------------------------------------------------------------------

void TestShellWidgets::picturesAreInTheResources_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("size");
    // Each name is both the row's label and the file name without its ending, and all of these are
    // expected at 16 by 16 pixels. A picture of another size needs its own row below the loop.
    const char* const toolbar[] = {"quotes",
                                   "chart",
                                   "quotes_add",
                                   "quotes_remove",
                                   "separator_add",
                                   "separator_remove",
                                   "quotes_up",
                                   "quotes_down",
                                   "splitter_bottom",
                                   "splitter_right",
                                   "cursor",
                                   "cross_line",
                                   "horiz_line",
                                   "verti_line",
                                   "oblique_line",
                                   "hand_up",
                                   "hand_down",
                                   "arrow_up",
                                   "arrow_down",
                                   "stop_sign",
                                   "check_sign",
                                   "chart_candlestick",
                                   "chart_line",
                                   "chart_curve",
                                   "chart_left",
                                   "chart_right",
                                   "zoom_in",
                                   "zoom_out",
                                   "zoom",
                                   "cancel",
                                   "pull"};
    for (const char* name : toolbar) {
        QTest::newRow(name) << QString::fromLatin1(name) << 16;
    }
    QTest::newRow("pull_all") << "pull_all" << 20;
    QTest::newRow("connected") << "connected" << 32;
    QTest::newRow("disconnected") << "disconnected" << 32;
    QTest::newRow("app_icon") << "app_icon" << 48;
}

void TestShellWidgets::picturesAreInTheResources() {
    QFETCH(QString, name);
    QFETCH(int, size);
    // The name is completed to a resource path, for example zoom to :/images/zoom.png. A picture
    // left out of the resources loads as a null pixmap and fails at the next check.
    const QPixmap picture(QStringLiteral(":/images/") + name + QStringLiteral(".png"));
    QVERIFY(!picture.isNull());
    QCOMPARE(picture.size(), QSize(size, size));
    // Drawn, not blank: some pixel is opaque.
    const QImage image = picture.toImage();
    bool opaque = false;
    for (int y = 0; y < image.height() && !opaque; ++y) {
        for (int x = 0; x < image.width() && !opaque; ++x) {
            // An alpha of 200 out of 255 is required, so a picture with nothing but a faint shadow
            // does not pass. Both loops stop at the first pixel found.
            opaque = qAlpha(image.pixel(x, y)) >= 200;
        }
    }
    QVERIFY(opaque);
}

// ---- tab-page history ------------------------------------------------------------------------------

void TestShellWidgets::escapeWalksBackThroughThePages() {
    // Quotes is already current in a new Tabs, so the switches start with the charts. Starting
    // with quotes would send no show event and leave one entry fewer.
    Tabs t;
    t.upper->setCurrentWidget(t.charts);
    t.upper->setCurrentWidget(t.quotes);
    t.upper->setCurrentWidget(t.charts);
    t.upper->setCurrentWidget(t.quotes);
    // quotes, charts, quotes, charts, quotes: Escape drops the newest and shows charts.
    BackOffInterface::goBack();
    QCOMPARE(t.upper->currentWidget(), t.charts);
    QVERIFY(t.charts->isVisible());
    BackOffInterface::goBack();
    QCOMPARE(t.upper->currentWidget(), t.quotes);
    // The history's own showing entered nothing.
    QCOMPARE(BackOffInterface::historyCount(), 2);
}

void TestShellWidgets::escapeWithOneEntry() {
    Tabs t;
    t.upper->setCurrentWidget(t.charts);
    // Drops the charts entry just made, so that the completed page entered next is the only one.
    // This is the edge case where there is no earlier page to return to.
    BackOffInterface::resetBackOffHistory();
    t.lower->setCurrentWidget(t.completed);
    QCOMPARE(BackOffInterface::historyCount(), 1);
    // Visible: nothing happens.
    BackOffInterface::goBack();
    QCOMPARE(BackOffInterface::historyCount(), 1);
    QVERIFY(t.completed->isVisible());
    // Hidden with its tab widget ("TradeWindow"): Escape shows both again.
    t.lower->hide();
    QVERIFY(!t.completed->isVisible());
    BackOffInterface::goBack();
    QVERIFY(t.lower->isVisible());
    QVERIFY(t.completed->isVisible());
    QCOMPARE(BackOffInterface::historyCount(), 1);
}

void TestShellWidgets::ringKeepsTheEightNewest() {
    Tabs t;
    // Nine alternate showings starting with the charts page: the first entry is overwritten.
    for (int i = 0; i < 9; ++i) {
        // Even steps show the charts and odd steps the quotes, so every step is a real change of
        // page. Step 0 (charts) is pushed out by step 8, which makes step 1, a quotes showing, the
        // oldest of the eight kept.
        t.upper->setCurrentWidget(i % 2 == 0 ? static_cast<QWidget*>(t.charts) : t.quotes);
    }
    QCOMPARE(BackOffInterface::historyCount(), 8);
    QCOMPARE(BackOffInterface::historyEntry(0), static_cast<BackOffInterface*>(t.quotes));
    // Eight entries allow seven steps back. Since the entries alternate, each step must change the
    // current page; a stale or doubled entry would show the same page twice and fail with the
    // number of that step.
    for (int escape = 1; escape <= 7; ++escape) {
        QWidget* before = t.upper->currentWidget();
        BackOffInterface::goBack();
        QVERIFY2(t.upper->currentWidget() != before, qPrintable(QString::number(escape)));
    }
    QCOMPARE(BackOffInterface::historyCount(), 1);
    QWidget* last = t.upper->currentWidget();
    // The last entry is the page now visible, so a further Escape must leave it where it is.
    BackOffInterface::goBack();
    QCOMPARE(t.upper->currentWidget(), last);
}

void TestShellWidgets::pageOfTheOtherTabWidgetStaysNewest() {
    Tabs t;
    t.upper->setCurrentWidget(t.charts);
    t.lower->setCurrentWidget(t.positions);
    // Entries are numbered by age from 0, the oldest, so the newest is at historyCount() - 1.
    QCOMPARE(BackOffInterface::historyEntry(BackOffInterface::historyCount() - 1),
             static_cast<BackOffInterface*>(t.positions));
    // The history is charts, positions. Going back takes out positions and shows the charts, but
    // the two live in different tab widgets, so positions is not covered by that and has to be
    // entered again.
    BackOffInterface::goBack();
    // The chart splitter is shown (it already was) and the positions page, still visible, is newest again.
    QVERIFY(t.charts->isVisible());
    QVERIFY(t.positions->isVisible());
    QCOMPARE(BackOffInterface::historyEntry(BackOffInterface::historyCount() - 1),
             static_cast<BackOffInterface*>(t.positions));
}

void TestShellWidgets::switchingLowerTabsDropsTheHiddenPage() {
    Tabs t;
    t.upper->setCurrentWidget(t.charts);
    t.lower->setCurrentWidget(t.completed);
    t.lower->setCurrentWidget(t.working);
    t.lower->setCurrentWidget(t.positions);
    // The history is charts, completed, working, positions. Showing working hides positions,
    // because both are tabs of the same widget, so positions is not entered again as in the test
    // before this one and working is left as the newest.
    BackOffInterface::goBack();
    QCOMPARE(t.lower->currentWidget(), t.working);
    QVERIFY(!t.positions->isVisible());
    QCOMPARE(BackOffInterface::historyEntry(BackOffInterface::historyCount() - 1),
             static_cast<BackOffInterface*>(t.working));
}

void TestShellWidgets::destroyedPageLeavesTheHistory() {
    Tabs t;
    auto* extra = new Page;
    t.upper->addTab(extra, QStringLiteral("Extra"));
    t.upper->setCurrentWidget(t.charts);
    t.upper->setCurrentWidget(extra);
    t.upper->setCurrentWidget(t.quotes);
    t.upper->setCurrentWidget(extra);
    // The history now holds charts, extra, quotes, extra. Deleting extra must remove both of its
    // entries, while the tab widget may show another page in its place and so add one. For that
    // reason the check further down asks for fewer than before instead of an exact count.
    const int before = BackOffInterface::historyCount();
    delete extra;
    for (int age = 0; age < BackOffInterface::historyCount(); ++age) {
        QVERIFY(BackOffInterface::historyEntry(age) != static_cast<BackOffInterface*>(extra));
    }
    QVERIFY(BackOffInterface::historyCount() < before);
    // Going back walks only live pages.
    for (int i = 0; i < 10; ++i) {
        BackOffInterface::goBack();
    }
    QVERIFY(t.upper->currentWidget() == t.quotes || t.upper->currentWidget() == t.charts);
}

// ---- action, table and tree ------------------------------------------------------------------------

void TestShellWidgets::actionAnnouncesNameIdentifierAndWhatsThis() {
    QActionEx action(QStringLiteral("English"), nullptr);
    action.setWhatsThis(QStringLiteral("first"));
    QStringList order;
    connect(&action, &QActionEx::triggeredEx, this,
            [&](const QString& s) { order << QStringLiteral("ex:") + s; });
    connect(&action, &QActionEx::triggeredIdentifier, this,
            [&](const QString& s) { order << QStringLiteral("id:") + s; });
    connect(&action, &QActionEx::triggeredWhatsThis, this,
            [&](const QString& s) { order << QStringLiteral("wt:") + s; });
    // Text and what's-this are changed after construction, so the signals must read the values at
    // the moment of triggering and not those the action was built with.
    action.setText(QStringLiteral("Englisch"));
    action.setWhatsThis(QStringLiteral("second"));
    action.trigger();
    // The three signals come in this fixed order. An action built without an identifier still
    // emits triggeredIdentifier, with an empty string, so a receiver has to expect that.
    QCOMPARE(order, QStringList({"ex:Englisch", "id:", "wt:second"}));
    QCOMPARE(action.text(), QStringLiteral("Englisch"));

    QActionEx tool(QStringLiteral("Zoom In."), QStringLiteral("Zoom In."), QStringLiteral("ZoomIn"), nullptr);
    QSignalSpy ids(&tool, &QActionEx::triggeredIdentifier);
    // Stands for a change of language: only the shown text changes. Identifier and source text
    // must survive it, because they are what stays comparable across languages.
    tool.setText(QStringLiteral("放大"));
    tool.trigger();
    QCOMPARE(ids.size(), 1);
    QCOMPARE(ids.at(0).at(0).toString(), QStringLiteral("ZoomIn"));
    QCOMPARE(tool.sourceText(), QStringLiteral("Zoom In."));
}

void TestShellWidgets::tableReportsClicksAtThePress_data() {
    QTest::addColumn<QPoint>("cell"); // (-1, -1): outside every cell
    QTest::addColumn<bool>("withItem");
    QTest::addColumn<int>("buttons");
    QTest::addColumn<int>("itemLeft");
    QTest::addColumn<int>("cellLeft");
    QTest::addColumn<int>("itemRight");
    QTest::addColumn<int>("cellRight");
    // The point holds column and row in that order, so (1, 2) is row 2, column 1. The four numbers
    // are the expected counts of item-left, cell-left, item-right and cell-right signals.
    QTest::newRow("left on an item") << QPoint(1, 2) << true << int(Qt::LeftButton) << 1 << 1 << 0 << 0;
    QTest::newRow("right on an item") << QPoint(1, 2) << true << int(Qt::RightButton) << 0 << 0 << 1 << 1;
    QTest::newRow("left without item") << QPoint(1, 2) << false << int(Qt::LeftButton) << 0 << 1 << 0 << 0;
    // With both buttons held no click is reported at all, neither left nor right. The row below
    // expects the same for the middle button.
    QTest::newRow("two buttons") << QPoint(1, 2) << true << int(Qt::LeftButton | Qt::RightButton) << 0 << 0
                                 << 0 << 0;
    QTest::newRow("middle") << QPoint(1, 2) << true << int(Qt::MiddleButton) << 0 << 0 << 0 << 0;
    QTest::newRow("outside the cells") << QPoint(-1, -1) << true << int(Qt::LeftButton) << 0 << 0 << 0 << 0;
}

void TestShellWidgets::tableReportsClicksAtThePress() {
    QFETCH(QPoint, cell);
    QFETCH(bool, withItem);
    QFETCH(int, buttons);
    QTableWidgetEx table(4, 3);
    table.resize(400, 300);
    table.show();
    if (withItem) {
        table.setItem(2, 1, new QTableWidgetItem(QStringLiteral("x")));
    }
    QSignalSpy presses(&table, &QTableWidgetEx::sMousePressEvent);
    QSignalSpy itemLeft(&table, &QTableWidgetEx::itemLeftClicked);
    QSignalSpy cellLeft(&table, &QTableWidgetEx::cellLeftClicked);
    QSignalSpy itemRight(&table, &QTableWidgetEx::itemRightClicked);
    QSignalSpy cellRight(&table, &QTableWidgetEx::cellRightClicked);
    QPoint pos;
    if (cell.x() < 0) {
        // Right of the last column, below the last row.
        pos = QPoint(table.columnViewportPosition(2) + table.columnWidth(2) + 20,
                     table.rowViewportPosition(3) + table.rowHeight(3) + 20);
    } else {
        pos = QPoint(table.columnViewportPosition(cell.x()) + 5, table.rowViewportPosition(cell.y()) + 5);
    }
    const auto held = Qt::MouseButtons(buttons);
    // A press event names a single changed button even when more are held. For the two-button row
    // this gives left as changed and both as held, so the table can tell the cases apart only by
    // the held buttons.
    const Qt::MouseButton changed = held.testFlag(Qt::LeftButton)    ? Qt::LeftButton
                                    : held.testFlag(Qt::RightButton) ? Qt::RightButton
                                                                     : Qt::MiddleButton;
    sendMouse(table.viewport(), QEvent::MouseButtonPress, pos, changed, held);
    // The raw press signal is expected in every row, also outside the cells and with buttons that
    // give no click signal.
    QCOMPARE(presses.size(), 1);
    QTEST(int(itemLeft.size()), "itemLeft");
    QTEST(int(cellLeft.size()), "cellLeft");
    QTEST(int(itemRight.size()), "itemRight");
    QTEST(int(cellRight.size()), "cellRight");
    if (!cellLeft.isEmpty()) {
        // The cell signals carry row first and column second, the reverse of the data row's point:
        // (1, 2) arrives as 2, 1.
        QCOMPARE(cellLeft.at(0).at(0).toInt(), 2);
        QCOMPARE(cellLeft.at(0).at(1).toInt(), 1);
    }
    sendMouse(table.viewport(), QEvent::MouseButtonRelease, pos, changed, Qt::NoButton);
}

void TestShellWidgets::tablePressedFlagInsideTheSignals() {
    QTableWidgetEx table(3, 3);
    table.show();
    // Both flags start at the value that would fail, so a signal that is never emitted cannot pass
    // unnoticed. The order matters: the table must set its flag before announcing the press and
    // clear it before announcing the release.
    bool inPress = false;
    bool inRelease = true;
    connect(&table, &QTableWidgetEx::sMousePressEvent, this, [&] { inPress = table.isMousePressed(); });
    connect(&table, &QTableWidgetEx::sMouseReleaseEvent, this, [&] { inRelease = table.isMousePressed(); });
    const QPoint pos(5, 5);
    QTest::mousePress(table.viewport(), Qt::LeftButton, {}, pos);
    QTest::mouseRelease(table.viewport(), Qt::LeftButton, {}, pos);
    QVERIFY(inPress);
    QVERIFY(!inRelease);
}

void TestShellWidgets::tableItemAtCursorFollowsItsOwnMouseEvents() {
    QTableWidgetEx table(3, 2);
    table.resize(300, 200);
    table.show();
    table.setItem(1, 1, new QTableWidgetItem(QStringLiteral("b")));
    // No mouse event has reached the table yet, so there is no item, wherever the real cursor
    // happens to be.
    QVERIFY(table.itemAtCursor() == nullptr);
    const QPoint over(table.columnViewportPosition(1) + 4, table.rowViewportPosition(1) + 4);
    QSignalSpy moves(&table, &QTableWidgetEx::sMouseMoveEvent);
    // QApplication discards moves without a held button for widgets that do not track the mouse.
    // The one recorded move therefore also proves that the viewport has tracking switched on.
    sendMouse(table.viewport(), QEvent::MouseMove, over, Qt::NoButton, Qt::NoButton);
    QCOMPARE(moves.size(), 1);
    QCOMPARE(table.itemAtCursor(), table.item(1, 1));
    QCOMPARE(table.mousePosition(), over);
    // Leaving the cells forgets the position.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(table.viewport(), &leave);
    QVERIFY(table.itemAtCursor() == nullptr);
}

void TestShellWidgets::dragTextOfSelectedContracts_data() {
    QTest::addColumn<int>("contracts");
    QTest::addColumn<bool>("exchangeOnly");
    QTest::addColumn<int>("idLines");
    // The text is limited to 100 identifiers, so 150 selected contracts give 100 lines. A selected
    // exchange gives the heading alone (0 lines), while -1 marks the case where there is no text
    // and no mime data.
    QTest::newRow("150 contracts") << 150 << false << 100;
    QTest::newRow("3 contracts") << 3 << false << 3;
    QTest::newRow("an exchange node") << 0 << true << 0;
    QTest::newRow("nothing") << 0 << false << -1;
}

void TestShellWidgets::dragTextOfSelectedContracts() {
    QFETCH(int, contracts);
    QFETCH(bool, exchangeOnly);
    QFETCH(int, idLines);
    QTreeWidgetEx tree;
    tree.setColumnCount(2);
    tree.setSelectionMode(QAbstractItemView::ExtendedSelection);
    auto* exchange = new QTreeWidgetItem(&tree, QStringList{QStringLiteral("SHFE")});
    // The what's-this of column 0 tells the kind of node and that of column 1 its identifier. The
    // visible text plays no part: contract C0 is expected in the text as 5000.
    exchange->setWhatsThis(0, QStringLiteral("Exchange"));
    exchange->setWhatsThis(1, QStringLiteral("SHFE"));
    for (int i = 0; i < contracts; ++i) {
        auto* item = new QTreeWidgetItem(exchange, QStringList{QStringLiteral("C%1").arg(i)});
        item->setWhatsThis(0, QStringLiteral("Contract"));
        item->setWhatsThis(1, QString::number(5000 + i));
        item->setSelected(true);
    }
    if (exchangeOnly) {
        exchange->setSelected(true);
    }
    const QString text = tree.selectedContractsText();
    // The caller owns the returned object, hence the unique_ptr. It is null when nothing is
    // selected.
    std::unique_ptr<QMimeData> data(tree.contractsMimeData());
    if (idLines < 0) {
        QVERIFY(text.isEmpty());
        QVERIFY(!data);
        return;
    }
    QVERIFY(text.startsWith(QStringLiteral("CONTRACTS\n")));
    QVERIFY(!text.contains(QLatin1Char('\r')));
    QVERIFY(text.endsWith(QLatin1Char('\n')));
    // Each line ends with a newline, the heading included: 100 identifiers give 101 newlines, and
    // an exchange alone gives 1.
    QCOMPARE(int(text.count(QLatin1Char('\n'))), idLines + 1);
    QVERIFY(data);
    QCOMPARE(data->text(), text);
    if (idLines > 0) {
        // The newlines on both sides make this match a whole line, not digits inside a longer
        // number. It also shows that the limit cuts off the end of the selection and not its
        // beginning.
        QVERIFY(text.contains(QStringLiteral("\n5000\n")));
    }
}

void TestShellWidgets::contractIdsReadBack() {
    // The heading decides whether the text is accepted, and its case counts: the lower-case one
    // below gives an empty list. Under a valid heading a line that is no number is skipped and
    // reading goes on, so 12, x, 9 gives 12 and 9.
    QCOMPARE(contractIdsFromText(QStringLiteral("CONTRACTS\n12\n7\n")), QList<unsigned>({12, 7}));
    QCOMPARE(contractIdsFromText(QStringLiteral("CONTRACTS\n")), QList<unsigned>());
    QCOMPARE(contractIdsFromText(QStringLiteral("contracts\n12\n")), QList<unsigned>());
    QCOMPARE(contractIdsFromText(QStringLiteral("CONTRACTS\n12\nx\n9\n")), QList<unsigned>({12, 9}));
}

void TestShellWidgets::gridTreeReportsTheColumn() {
    QTreeWidgetWithGrid tree;
    tree.setColumnCount(3);
    tree.setSelectionMode(QAbstractItemView::ExtendedSelection);
    tree.resize(400, 300);
    auto* account = new QTreeWidgetItem(&tree, QStringList{"ACC-1", "10", "x"});
    auto* position = new QTreeWidgetItem(account, QStringList{"C201", "3", "y"});
    auto* other = new QTreeWidgetItem(&tree, QStringList{"ACC-2", "20", "z"});
    tree.expandAll();
    tree.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tree));
    QSignalSpy left(&tree, &QTreeWidgetWithGrid::itemLeftClicked);
    QSignalSpy right(&tree, &QTreeWidgetWithGrid::itemRightClicked);

    other->setSelected(true);
    const QRect cell = tree.visualRect(tree.indexFromItem(account, 1));
    // Only the press has been sent when the signal is checked, so a right click has to be reported
    // then and not at the release. By that time the row under the mouse must be selected, although
    // another row was selected before.
    sendMouse(tree.viewport(), QEvent::MouseButtonPress, cell.center(), Qt::RightButton, Qt::RightButton);
    QCOMPARE(right.size(), 1);
    QCOMPARE(right.at(0).at(1).toInt(), 1);
    QVERIFY(account->isSelected());
    sendMouse(tree.viewport(), QEvent::MouseButtonRelease, cell.center(), Qt::RightButton, Qt::NoButton);

    const QRect cell2 = tree.visualRect(tree.indexFromItem(other, 2));
    // Sends press and release together, so the count of 1 also rules out a report for each of the
    // two.
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, cell2.center());
    QCOMPARE(left.size(), 1);
    QCOMPARE(left.at(0).at(1).toInt(), 2);

    // Left of the child's first cell: its indentation belongs to no column.
    const QRect childCell = tree.visualRect(tree.indexFromItem(position, 0));
    QVERIFY(childCell.left() > 2);
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {},
                      QPoint(childCell.left() - 2, childCell.center().y()));
    QCOMPARE(left.size(), 1);

    // Below the last row: the selection is cleared.
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, QPoint(20, tree.viewport()->height() - 5));
    // The click cleared the selection but the count stays at 1, so an empty area changes the
    // selection without being reported as a click on an item.
    QVERIFY(tree.selectedItems().isEmpty());
    QCOMPARE(left.size(), 1);
}

// ---- delegates and column fitting --------------------------------------------------------------------

void TestShellWidgets::plainCellsPaintAsTheStandardDelegate() {
    QTableWidget standard(2, 2);
    QTableWidget ours(2, 2);
    ours.setItemDelegate(new MyItemDelegate(&ours));
    for (QTableWidget* t : {&standard, &ours}) {
        t->setItem(0, 0, new QTableWidgetItem(QStringLiteral("3000.2")));
        t->setItem(1, 1, new QTableWidgetItem(QStringLiteral("12")));
        t->resize(250, 120);
        t->show();
    }
    // A plain QTableWidget starts with a QStyledItemDelegate, which paints differently. The
    // reference has to be given a QItemDelegate, or the pictures would differ for reasons that
    // have nothing to do with our delegate.
    standard.setItemDelegate(new QItemDelegate(&standard));
    QCOMPARE(render(&ours), render(&standard));
}

void TestShellWidgets::cornerHoverFramesAndPostsOncePerHover() {
    QTableWidgetEx table(2, 2);
    table.resize(300, 120);
    // Wide enough for the main text and the corner text together. In a column that cuts off the
    // main text the corner is not drawn, as truncatedMainTextHidesTheCorner checks, and there
    // would be nothing to hover.
    table.setColumnWidth(1, 150);
    table.setItemDelegate(new MyItemDelegate(&table));
    Receiver receiver;
    // A receiver that repaints on every report must not make the delegate report again and again.
    receiver.onEvent = [&](QEvent*) { table.viewport()->repaint(); };
    MyCornerData d;
    // The value names its own row, column, table and receiver. These have to agree with the cell
    // the item is put into below, since they are compared with what the report carries.
    d.setRow(0);
    d.setColumn(1);
    d.setTable(&table);
    d.setReceiver(&receiver);
    d.setText(QStringLiteral("25"));
    d.setCornerText(QStringLiteral("3"));
    auto* item = new QTableWidgetItem;
    item->setData(Qt::DisplayRole, QVariant::fromValue(d));
    table.setItem(0, 1, item);
    table.show();
    QVERIFY(QTest::qWaitForWindowExposed(&table));
    // Makes the cell selected, which a report requires. The picture is taken after this, so a
    // later difference comes from the hover and not from the selection's colours.
    table.setCurrentCell(0, 1);
    const QImage unhovered = render(&table);

    // The corner text stands at the top right of the cell, 3 pixels from its right edge.
    const QRect cell = table.visualItemRect(item);
    // Five pixels in from the right edge lies inside the text, which starts 3 pixels from it: with
    // the cell's right edge at 250 the point is at 245.
    const QPoint corner(cell.right() - 5, cell.top() + 4);
    sendMouse(table.viewport(), QEvent::MouseMove, corner, Qt::NoButton, Qt::NoButton);
    table.viewport()->repaint();
    // Each round delivers what was posted and paints again with the mouse still on the corner, on
    // top of the receiver's own repaint. A delegate that reported at each painting would collect
    // several reports here.
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::sendPostedEvents();
        table.viewport()->repaint();
    }
    const auto reports = receiver.of<SelectCornerDataEvent>();
    QCOMPARE(int(reports.size()), 1);
    QCOMPARE(reports[0]->getTableWidget(), static_cast<QTableWidget*>(&table));
    QCOMPARE(reports[0]->getRow(), 0);
    QCOMPARE(reports[0]->getColumn(), 1);
    // The frame around the corner text is drawn.
    QVERIFY(render(&table) != unhovered);

    // Leaving the corner and coming back is a new hover.
    sendMouse(table.viewport(), QEvent::MouseMove, QPoint(cell.left() + 2, cell.bottom() - 2), Qt::NoButton,
              Qt::NoButton);
    // The delegate acts when the view paints, so the mouse must be seen away from the corner in a
    // painting of its own. Without this repaint both moves would come before the next painting and
    // look like one unbroken hover.
    table.viewport()->repaint();
    sendMouse(table.viewport(), QEvent::MouseMove, corner, Qt::NoButton, Qt::NoButton);
    table.viewport()->repaint();
    QCoreApplication::sendPostedEvents();
    QCOMPARE(int(receiver.of<SelectCornerDataEvent>().size()), 2);
}

void TestShellWidgets::cornerCellWithoutReceiverOrSelection() {
    QTableWidgetEx table(2, 2);
    table.resize(300, 120);
    table.setColumnWidth(1, 150);
    table.setItemDelegate(new MyItemDelegate(&table));
    Receiver receiver;
    MyCornerData d;
    d.setRow(1);
    d.setColumn(1);
    d.setTable(&table);
    d.setReceiver(&receiver);
    d.setText(QStringLiteral("25"));
    d.setCornerText(QStringLiteral("3"));
    auto* item = new QTableWidgetItem;
    item->setData(Qt::DisplayRole, QVariant::fromValue(d));
    table.setItem(1, 1, item);
    table.show();
    QVERIFY(QTest::qWaitForWindowExposed(&table));
    const QRect cell = table.visualItemRect(item);
    const QPoint corner(cell.right() - 5, cell.top() + 4);
    // Selects another cell, so the mouse is over the corner of a cell that is not selected.
    table.setCurrentCell(0, 0);
    sendMouse(table.viewport(), QEvent::MouseMove, corner, Qt::NoButton, Qt::NoButton);
    table.viewport()->repaint();
    QCoreApplication::sendPostedEvents();
    QVERIFY(receiver.events.empty()); // not selected: never posts

    d.setReceiver(nullptr);
    // The item holds a copy of the value, so changing d alone has no effect until it is stored
    // again.
    item->setData(Qt::DisplayRole, QVariant::fromValue(d));
    // Selecting the cell now leaves the receiver as the only condition not met. No new move is
    // needed, because the mouse was last seen on this corner.
    table.setCurrentCell(1, 1);
    table.viewport()->repaint();
    QCoreApplication::sendPostedEvents();
    QVERIFY(receiver.events.empty()); // no receiver: framed, nothing posted
}

void TestShellWidgets::truncatedMainTextHidesTheCorner() {
    QTableWidgetEx narrow(1, 1);
    QTableWidgetEx plain(1, 1);
    for (QTableWidgetEx* t : {&narrow, &plain}) {
        t->setColumnWidth(0, 40);
        t->resize(120, 60);
        t->setItemDelegate(new MyItemDelegate(t));
    }
    // Builds two cells that differ in nothing but the corner text. At 40 pixels the 13 digits do
    // not fit, so equal pictures mean that the 99 was left out rather than drawn over the number.
    const auto cell = [](QTableWidgetEx* t, const QString& corner) {
        MyCornerData d;
        d.setRow(0);
        d.setColumn(0);
        d.setTable(t);
        d.setText(QStringLiteral("1234567890123"));
        d.setCornerText(corner);
        auto* item = new QTableWidgetItem;
        item->setData(Qt::DisplayRole, QVariant::fromValue(d));
        t->setItem(0, 0, item);
        t->show();
    };
    cell(&narrow, QStringLiteral("99"));
    cell(&plain, QString());
    QCOMPARE(render(&narrow), render(&plain));
}

void TestShellWidgets::rowHeightDelegate() {
    QTableWidget table(2, 1);
    table.setItem(0, 0, new QTableWidgetItem(QStringLiteral("a long text for the width")));
    MyItemDelegateRowHeight fixed(9);
    QItemDelegate base;
    QStyleOptionViewItem option;
    // Takes font and palette from the table, so that both delegates measure the text under the
    // same conditions.
    option.initFrom(&table);
    const QModelIndex index = table.model()->index(0, 0);
    const QSize ours = fixed.sizeHint(option, index);
    const QSize standard = base.sizeHint(option, index);
    QCOMPARE(ours.width(), standard.width());
    QCOMPARE(ours.height(), 9);
    // Without an editor the view has nothing to open, so the cells cannot be edited in place.
    QVERIFY(fixed.createEditor(&table, option, index) == nullptr);
}

void TestShellWidgets::columnWidths_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("width");
    QTest::addColumn<QList<int>>("expected");
    // One unit is 20 pixels here: the ratios of kind 1 add up to 47 and the widths to 47 * 20 =
    // 940. A width of 60 is thus a ratio of 3, and the 0 is a column with ratio 0. Kind 6 adds up
    // to 24 units, 480 pixels.
    QTest::newRow("kind 1 at 1000") << 1 << 1000 << QList<int>{20, 60, 60, 60, 80, 60, 80, 80,
                                                               60, 60, 60, 60, 60, 60, 0,  80};
    QTest::newRow("kind 6 at 500") << 6 << 500 << QList<int>{60, 60, 60, 60, 60, 180};
    // The expected unit shrinks to 0 pixels, so all 16 columns of the kind get width 0. An unknown
    // kind, in the row below, changes no column at all.
    QTest::newRow("too narrow") << 1 << 60 << QList<int>(16, 0);
    QTest::newRow("unknown kind") << 9 << 1000 << QList<int>();
}

void TestShellWidgets::columnWidths() {
    QFETCH(int, kind);
    QFETCH(int, width);
    QFETCH(QList<int>, expected);
    QTableWidget table(1, 18);
    for (int c = 0; c < 18; ++c) {
        // 33 is no multiple of the 20-pixel unit and not 0, so it cannot be mistaken for a fitted
        // width. With 18 columns against at most 16 fitted ones, some columns must always keep it.
        table.setColumnWidth(c, 33);
    }
    table.resize(width, 200);
    ColumnWidthAdjuster adjuster(&table, kind);
    adjuster.adjust();
    for (int c = 0; c < 18; ++c) {
        const int want = c < expected.size() ? expected.at(c) : 33; // beyond the kind: untouched
        QVERIFY2(table.columnWidth(c) == want,
                 qPrintable(QStringLiteral("column %1: %2").arg(c).arg(table.columnWidth(c))));
    }
}

void TestShellWidgets::ratioTables_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("sum");
    // The index is the kind, so both arrays have to keep the same order: kind 6 has 6 columns
    // whose ratios add up to 24. A changed ratio must be followed by its sum here and by the
    // widths expected in columnWidths_data.
    const int counts[] = {10, 16, 15, 13, 12, 11, 6, 9};
    const int sums[] = {31, 47, 46, 37, 40, 35, 24, 25};
    for (int k = 0; k < 8; ++k) {
        QTest::addRow("kind %d", k) << k << counts[k] << sums[k];
    }
}

void TestShellWidgets::ratioTables() {
    QFETCH(int, kind);
    const int* table = nullptr;
    // Starts at -1 so that a count never filled in cannot match. A wrong count ends the test at
    // the first QTEST, before the sum reads the table by that count.
    int count = -1;
    ColumnWidthAdjuster::ratios(kind, &table, &count);
    QTEST(count, "count");
    QTEST(std::accumulate(table, table + count, 0), "sum");
}

// ---- price popup -----------------------------------------------------------------------------------

void TestShellWidgets::popupWholeNumbers() {
    Receiver receiver;
    QPriceTicksWidget popup(&receiver);
    // The arguments are identifier, row, column, decimals, whole number, price, tick, the switch
    // for whole numbers and the tagged item. With the switch set the list is built around the
    // whole number, and price and tick stay at 0.
    popup.setTableTarget(1, 0, 0, 0, 1, 0.0f, 0.0f, true, nullptr);
    popup.show();
    // Two rows on either side of 1 would reach -1, but the list does not go below 1. It is moved
    // up to 5 to 1 and the middle row, 3, is current. At this limit the decrease button must
    // change nothing.
    QCOMPARE(columnTexts(popup.table()), QStringList({"5", "4", "3", "2", "1"}));
    QCOMPARE(popup.table()->currentRow(), 2);
    popup.onDecreaseButton();
    QCOMPARE(columnTexts(popup.table()), QStringList({"5", "4", "3", "2", "1"}));

    popup.setTableTarget(1, 0, 0, 0, 10, 0.0f, 0.0f, true, nullptr);
    // The popup is already open, so it is hidden and shown again to bring up the rows for the new
    // number. Around 10 there is room on both sides: 12 down to 8.
    popup.hide();
    popup.show();
    QCOMPARE(columnTexts(popup.table()), QStringList({"12", "11", "10", "9", "8"}));
    // The up-arrow button: one up, the centre row selected.
    QTest::mouseClick(popup.findChild<QToolButton*>(QStringLiteral("m_increaseToolButton")), Qt::LeftButton);
    QCOMPARE(columnTexts(popup.table()), QStringList({"13", "12", "11", "10", "9"}));
    QCOMPARE(popup.table()->currentRow(), 2);
}

void TestShellWidgets::popupPricesAroundACentre() {
    Receiver receiver;
    QPriceTicksWidget popup(&receiver);
    popup.setTableTarget(7, 3, 4, 1, 0, 3000.0f, 0.2f, false, nullptr);
    popup.show();
    // Row 2 is the centre and each row is one tick away from its neighbour: 3000 + 2 * 0.2 =
    // 3000.4 at the top, 3000 - 2 * 0.2 = 2999.6 at the bottom. The one decimal comes from the
    // fourth argument.
    QCOMPARE(columnTexts(popup.table()), QStringList({"3000.4", "3000.2", "3000.0", "2999.8", "2999.6"}));
    QCOMPARE(popup.table()->selectedItems().size(), 1);
    QCOMPARE(popup.table()->selectedItems().first()->text(), QStringLiteral("3000.0"));
    // Sizes: 61 wide, the two arrows 19 high and the table 101.
    QCOMPARE(popup.table()->size(), QSize(61, 101));
    QCOMPARE(popup.size(), QSize(61, 139));
    // Five rows of 20 pixels fill 100 of the table's 101, so a different row height must be
    // matched by the table's height.
    QCOMPARE(popup.table()->rowHeight(0), 20);
}

void TestShellWidgets::popupClickPostsAndHides() {
    Receiver receiver;
    QPriceTicksWidget popup(&receiver);
    QTableWidget owner(5, 5);
    auto* tag = new QTableWidgetItem(QStringLiteral("3000.0"));
    owner.setItem(3, 4, tag);
    popup.setTableTarget(7, 3, 4, 1, 0, 3000.0f, 0.2f, false, tag);
    popup.show();
    QTableWidget* t = popup.table();
    // Row 3 is one below the centre, so the price taken is 3000.0 - 0.2 = 2999.8.
    QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, t->visualItemRect(t->item(3, 0)).center());
    QVERIFY(!popup.isVisible());
    // The value is posted, not sent, so the popup is already hidden while the receiver has nothing
    // yet. This call delivers it.
    QCoreApplication::sendPostedEvents();
    const auto events = receiver.of<TableCellValueChangeEvent>();
    QCOMPARE(int(events.size()), 1);
    QCOMPARE(events[0]->getIdentifier(), 7);
    QCOMPARE(events[0]->getRow(), 3);
    QCOMPARE(events[0]->getColumn(), 4);
    QCOMPARE(events[0]->getValue(), 2999.8f);
    QCOMPARE(tableCellTarget(*events[0], &owner), tag);
    // The event carries a float, and the one nearest to 2999.8 is about 2999.80005. Rounding to
    // the tick of 0.2 and one decimal gives the double 2999.8 back.
    QCOMPARE(tableCellPrice(*events[0], 0.2, 1), 2999.8);

    // A popup without receiver hides and posts nothing.
    QPriceTicksWidget lonely(nullptr);
    lonely.setTableTarget(0, 0, 0, 1, 0, 10.0f, 0.5f, false, nullptr);
    lonely.show();
    QTest::mouseClick(lonely.table()->viewport(), Qt::LeftButton, {},
                      lonely.table()->visualItemRect(lonely.table()->item(0, 0)).center());
    QVERIFY(!lonely.isVisible());
}

void TestShellWidgets::popupKeys() {
    Receiver receiver;
    QPriceTicksWidget popup(&receiver);
    popup.setTableTarget(0, 0, 0, 0, 10, 0.0f, 0.0f, true, nullptr);
    popup.show();
    QTableWidget* t = popup.table();
    // Up on the top row steps, and the top row (now 13) stays selected.
    QTest::keyClick(t, Qt::Key_Up);
    QTest::keyClick(t, Qt::Key_Up);
    QCOMPARE(t->currentRow(), 0);
    QTest::keyClick(t, Qt::Key_Up);
    QCOMPARE(columnTexts(t), QStringList({"13", "12", "11", "10", "9"}));
    QCOMPARE(t->currentRow(), 0);
    QCOMPARE(t->currentItem()->text(), QStringLiteral("13"));
    // Down to the bottom row and once more: one step down, the bottom row selected.
    for (int i = 0; i < 4; ++i) {
        QTest::keyClick(t, Qt::Key_Down);
    }
    QCOMPARE(t->currentRow(), 4);
    QTest::keyClick(t, Qt::Key_Down);
    QCOMPARE(columnTexts(t), QStringList({"12", "11", "10", "9", "8"}));
    QCOMPARE(t->currentRow(), 4);
    // Return takes the current row.
    QTest::keyClick(t, Qt::Key_Return);
    QVERIFY(!popup.isVisible());
    QCoreApplication::sendPostedEvents();
    QCOMPARE(int(receiver.of<TableCellValueChangeEvent>().size()), 1);
    QCOMPARE(receiver.of<TableCellValueChangeEvent>()[0]->getValue(), 8.0f);

    // Escape and C hide without posting.
    for (const Qt::Key key : {Qt::Key_Escape, Qt::Key_C}) {
        popup.show();
        QVERIFY(popup.isVisible());
        QTest::keyClick(t, key);
        QVERIFY(!popup.isVisible());
        QCOMPARE(popup.result(), 0);
    }
    // Delivers anything still waiting before the count, so a value wrongly posted by Escape or C
    // would show up. The one event is that of Return.
    QCoreApplication::sendPostedEvents();
    QCOMPARE(int(receiver.events.size()), 1);
}

void TestShellWidgets::popupNegativePricesAndTheTag() {
    Receiver receiver;
    QPriceTicksWidget popup(&receiver);
    QTableWidget owner(2, 2);
    auto* tag = new QTableWidgetItem(QStringLiteral("0.2"));
    owner.setItem(1, 0, tag);
    popup.setTableTarget(2, 1, 0, 1, 0, 0.2f, 0.2f, false, tag);
    popup.show();
    popup.onDecreaseButton();
    popup.onDecreaseButton();
    // The list opens as 0.6 to -0.2 and two steps lower it by 0.4. Unlike whole numbers, prices
    // may pass zero, and zero must read 0.0 and not -0.0, which a small rounding remainder could
    // produce.
    QCOMPARE(columnTexts(popup.table()), QStringList({"0.2", "0.0", "-0.2", "-0.4", "-0.6"}));
    QTableWidget* t = popup.table();
    QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, t->visualItemRect(t->item(4, 0)).center());
    // The view refilled its table before the event arrived: the tag no longer counts.
    owner.setItem(1, 0, new QTableWidgetItem(QStringLiteral("new")));
    QCoreApplication::sendPostedEvents();
    const auto events = receiver.of<TableCellValueChangeEvent>();
    QCOMPARE(int(events.size()), 1);
    // The price remains usable after the cell is refilled; only the way back to the item is lost.
    QCOMPARE(tableCellPrice(*events[0], 0.2, 1), -0.6);
    QVERIFY(tableCellTarget(*events[0], &owner) == nullptr);
}

void TestShellWidgets::popupScreenshots() {
    for (const QString& language : {TestLanguage::kEnglish, TestLanguage::kChinese}) {
        QVERIFY(TestLanguage::use(language));
        // Created anew for each language, after the switch, so that it builds its texts in that
        // language.
        QPriceTicksWidget popup(nullptr);
        popup.setTableTarget(0, 0, 0, 1, 0, 3000.0f, 0.2f, false, nullptr);
        popup.show();
        QVERIFY(QTest::qWaitForWindowExposed(&popup));
        QCOMPARE(popup.windowTitle(), language == TestLanguage::kEnglish ? QStringLiteral("Price Ticks")
                                                                         : QString::fromUtf8("价位"));
        QVERIFY(testsupport::saveScreenshot(&popup, QStringLiteral("QPriceTicksWidget")));
    }
}

// ---- radio cell and colour combo ---------------------------------------------------------------------

void TestShellWidgets::radioCellReportsBothToggles() {
    QMyRadioButtonWidget first(0, 0);
    QMyRadioButtonWidget second(1, 0);
    // Each radio button sits in a widget of its own, and Qt makes radio buttons exclusive by
    // themselves only among children of one parent. The group is what unchecks the first when the
    // second is checked.
    QButtonGroup group;
    group.addButton(first.radioButton());
    group.addButton(second.radioButton());
    // Checked before the spies exist, so this first toggle is not counted.
    first.radioButton()->setChecked(true);
    QSignalSpy firstSpy(&first, &QMyRadioButtonWidget::signalToggled);
    QSignalSpy secondSpy(&second, &QMyRadioButtonWidget::signalToggled);
    second.radioButton()->setChecked(true);
    QVERIFY(!first.radioButton()->isChecked());
    // One selection gives two signals, one from the button that goes off and one from the button
    // that goes on. The first argument is the row given to the constructor, which tells the
    // receiver where each came from.
    QCOMPARE(firstSpy.size(), 1);
    QCOMPARE(firstSpy.at(0).at(0).toInt(), 0);
    QCOMPARE(secondSpy.size(), 1);
    QCOMPARE(secondSpy.at(0).at(0).toInt(), 1);
}

void TestShellWidgets::colourComboPalette() {
    QColorComboBox box;
    // One entry for a custom colour at index 0 and 24 colours after it. Black at index 1 is the
    // start, as index 0 carries no colour that could be returned.
    QCOMPARE(box.count(), 25);
    QCOMPARE(box.currentIndex(), 1);
    QCOMPARE(box.currentText(), QStringLiteral("Black"));
    QCOMPARE(box.color(), QColor(Qt::black));
    QCOMPARE(box.itemText(0), QStringLiteral("Custom Color..."));
    QVERIFY(!box.itemData(0, Qt::UserRole).isValid());
    QCOMPARE(box.itemText(15), QStringLiteral("Orange"));
    QCOMPARE(box.itemData(15, Qt::UserRole).value<QColor>(), QColor(255, 128, 0));
    QCOMPARE(box.itemData(20, Qt::UserRole).value<QColor>(), QColor(160, 160, 164));
    QCOMPARE(box.itemIcon(3).availableSizes().first(), QSize(16, 16));
}

void TestShellWidgets::colourComboSetColor() {
    QColorComboBox box;
    box.setColor(QColor(Qt::red));
    QCOMPARE(box.currentIndex(), 2);
    QCOMPARE(box.count(), 25);
    box.setColor(QColor(255, 255, 254));
    // A colour that is not in the list is added at the end, at index 25, and named by its
    // upper-case hex value.
    QCOMPARE(box.count(), 26);
    QCOMPARE(box.currentText(), QStringLiteral("#FFFFFE"));
    box.setColor(QColor(Qt::black));
    // Going to black and back must find the entry added before, so the count stays at 26 instead
    // of growing with each repeated choice.
    box.setColor(QColor(255, 255, 254));
    QCOMPARE(box.count(), 26);
    QCOMPARE(box.currentIndex(), 25);
    QCOMPARE(box.color(), QColor(255, 255, 254));
    // Alpha counts: a half-transparent red is not the palette's red.
    box.setColor(QColor(255, 0, 0, 128));
    QCOMPARE(box.count(), 27);
    // The name leaves out the alpha value, so it reads like an opaque red although the entry is a
    // separate one.
    QCOMPARE(box.currentText(), QStringLiteral("#FF0000"));
}

void TestShellWidgets::colourComboCustomColour() {
    QColorComboBox box;
    int asked = 0;
    // Answers in place of the dialog, which would otherwise wait for a user. The lambda refers to
    // the local counter, so it must not outlive this test; cleanup removes it.
    setColorDialogAnswerer([&](const QColor& initial, QWidget* parent) {
        ++asked;
        Q_UNUSED(initial);
        Q_UNUSED(parent);
        return QColor(255, 128, 0);
    });
    box.setCurrentIndex(0);
    QCOMPARE(asked, 1);
    // The answer equals the palette's orange, so entry 15 is selected and nothing is added. The
    // box must not stay on the custom entry at index 0.
    QCOMPARE(box.currentIndex(), 15);
    QCOMPARE(box.color(), QColor(255, 128, 0));
}

void TestShellWidgets::colourComboCancelKeepsTheColour() {
    QColorComboBox box;
    box.setColor(QColor(Qt::darkCyan));
    const int before = box.currentIndex();
    // An invalid colour is how the dialog reports that it was cancelled.
    setColorDialogAnswerer([](const QColor&, QWidget*) { return QColor(); });
    // Chosen by the keyboard, as a user would.
    box.setFocus();
    // Home moves to the first entry, the custom colour, and so asks for one. After the cancel the
    // box has to return to the entry it had before, or color() would have nothing valid to give.
    QTest::keyClick(&box, Qt::Key_Home);
    QCOMPARE(box.currentIndex(), before);
    QCOMPARE(box.count(), 25);
    QVERIFY(box.color().isValid());
    QCOMPARE(box.color(), QColor(Qt::darkCyan));
}

// Supplies a main function with a QApplication, which the widgets need. The moc file is included
// below because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TestShellWidgets)
#include "tst_shell_widgets.moc"
