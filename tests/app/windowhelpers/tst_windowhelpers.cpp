/*
 * Exercises the window helpers on real Qt widgets and painters: message boxes, centring, tab
 * pages, table cells, font fitting, icon sizes and colours. Some helpers depend on
 * application-wide state, namely the general settings, the registered main widget and the message
 * box answerer. Tests change that state freely and cleanup puts it back after each one. Several
 * tests also pass null or empty arguments, where returning without a crash is the whole check.
 */
#include "app/core/GeneralSettings.h"
#include "app/widgets/WindowHelpers.h"

#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QtTest>

namespace {

// A tab widget of a class of its own: showTabPageOf leaves it alone.
class OwnTabWidget : public QTabWidget {
    Q_OBJECT
};

} // namespace

// Each slot is independent of the others and builds its own widgets.
class TestWindowHelpers : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The answerer in particular must go: it holds references to local variables of the test that
    // set it.
    void cleanup() {
        GeneralSettings::resetToDefaults();
        setMainWidget(nullptr);
        setMessageBoxAnswerer({});
    }

    void messageBoxThroughTheSeam() {
        QString title, text, informative;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QMessageBox::StandardButtons buttons;
        // Starts as true, so the later check for false proves that the answerer ran and saw a box
        // without a parent.
        bool hasParent = true;
        // Takes the place of the user: it records what the box would show, and its return value
        // becomes the result of showMessageBox. No box waits for a click.
        setMessageBoxAnswerer([&](QMessageBox& box) {
            title = box.windowTitle();
            text = box.text();
            informative = box.informativeText();
            icon = box.icon();
            buttons = box.standardButtons();
            hasParent = box.parentWidget() != nullptr;
            return int(QMessageBox::No);
        });
        const int answer = showMessageBox(
            QMessageBox::Question, QStringLiteral("Confirm"), QStringLiteral("Cancel the order?"),
            QMessageBox::Yes | QMessageBox::No, QStringLiteral("It is partly filled."));
        QCOMPARE(answer, int(QMessageBox::No));
        QCOMPARE(title, QStringLiteral("Confirm"));
        QCOMPARE(text, QStringLiteral("Cancel the order?"));
        QCOMPARE(informative, QStringLiteral("It is partly filled."));
        QCOMPARE(icon, QMessageBox::Question);
        QCOMPARE(buttons, QMessageBox::Yes | QMessageBox::No);
        QVERIFY(!hasParent);

        // An empty informative text adds none.
        showMessageBox(QMessageBox::Warning, QStringLiteral("Warning"), QStringLiteral("No account."));
        // The variable still held the text of the first box, so an empty value must come from this
        // second call. The buttons were left out too, and default to Ok.
        QCOMPARE(informative, QString());
        QCOMPARE(buttons, QMessageBox::Ok);
    }

    void centring() {
        QWidget dialog;
        dialog.resize(200, 101);
        dialog.move(5, 7);
        // No main widget is registered yet, so the dialog stays where it is.
        centreOnMainWidget(&dialog);
        QCOMPARE(dialog.pos(), QPoint(5, 7));

        auto* main = new QWidget;
        main->setGeometry(100, 50, 800, 601);
        setMainWidget(main);
        QCOMPARE(mainWidget(), main);
        centreOnMainWidget(&dialog);
        const QPoint centre = main->mapToGlobal(main->rect().center());
        // The odd heights pin down the rounding. An 800 by 601 area has its centre at (399, 300),
        // which is (499, 350) on screen from (100, 50). Half of 200 by 101 is 100 and 50, so the
        // dialog starts at (399, 300).
        QCOMPARE(dialog.geometry(), QRect(centre.x() - 100, centre.y() - 50, 200, 101));
        QCOMPARE(dialog.size(), QSize(200, 101));
        centreOnMainWidget(nullptr);

        // The registration ends with the main window.
        delete main;
        // Deleting the widget clears the registration by itself, so no dangling pointer is left
        // for centreOnMainWidget to use.
        QVERIFY(mainWidget() == nullptr);
        dialog.move(1, 2);
        centreOnMainWidget(&dialog);
        QCOMPARE(dialog.pos(), QPoint(1, 2));
    }

    void tabPages() {
        QTabWidget tabs;
        auto* first = new QWidget;
        auto* second = new QWidget;
        tabs.addTab(first, QStringLiteral("Working"));
        tabs.addTab(second, QStringLiteral("History"));
        QCOMPARE(tabs.currentIndex(), 0);

        // The result tells whether the page was already in front: 0 for the call that switches to
        // it, 1 for the next one. It is also 0 when the widget is not handled at all.
        QCOMPARE(showTabPageOf(second), 0);
        QCOMPARE(tabs.currentWidget(), second);
        QCOMPARE(showTabPageOf(second), 1);
        QCOMPARE(showTabPageOf(nullptr), 0);

        // A widget nested inside a page is no page of the tab widget.
        auto* nested = new QWidget(first);
        QCOMPARE(showTabPageOf(nested), 0);
        QCOMPARE(tabs.currentWidget(), second);

        // With the setting off nothing changes.
        tabs.setCurrentIndex(0);
        // The first page was selected just before, so an unwanted switch to the second would show.
        GeneralSettings::setIsOrderToBeAutoDirection(false);
        QCOMPARE(showTabPageOf(second), 0);
        QCOMPARE(tabs.currentIndex(), 0);
    }

    // OwnTabWidget inherits QTabWidget, but Q_OBJECT gives it a class name of its own, and that is
    // enough for it to be left alone.
    void onlyAnExactTabWidget() {
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* own = new OwnTabWidget;
        layout->addWidget(own);
        auto* a = new QWidget;
        auto* b = new QWidget;
        own->addTab(a, QStringLiteral("a"));
        own->addTab(b, QStringLiteral("b"));
        QCOMPARE(showTabPageOf(b), 0);
        QCOMPARE(own->currentIndex(), 0);
    }

    void tableCells() {
        QTableWidget table(2, 2);
        // The table starts without items, so the helper has to create one for the cell.
        setTableText(&table, 0, 1, QStringLiteral("CU2406"), QStringLiteral("1001"));
        QVERIFY(table.item(0, 1));
        QCOMPARE(table.item(0, 1)->text(), QStringLiteral("CU2406"));
        QCOMPARE(table.item(0, 1)->whatsThis(), QStringLiteral("1001"));
        QTableWidgetItem* item = table.item(0, 1);
        setTableText(&table, 0, 1, QStringLiteral("CU2407"));
        // The second call reuses the item instead of replacing it, so pointers to it stay valid.
        // Its whatsThis text also survives when that argument is omitted.
        QCOMPARE(table.item(0, 1), item);
        QCOMPARE(item->text(), QStringLiteral("CU2407"));
        QCOMPARE(item->whatsThis(), QStringLiteral("1001"));

        setTableValue(&table, 1, 0, 42.5);
        // The value is stored as a number and not as formatted text, which lets the table sort it
        // numerically.
        QCOMPARE(table.item(1, 0)->data(Qt::DisplayRole).toDouble(), 42.5);
        setTableValue(&table, 1, 0, 7);
        QCOMPARE(table.item(1, 0)->data(Qt::DisplayRole).toInt(), 7);
        setTableText(nullptr, 0, 0, QStringLiteral("x"));
        setTableValue(nullptr, 0, 0, 1);
    }

    // One start size is far too large for its room and the other far too small, so fitting is
    // tested in both directions.
    void fitFont_data() {
        QTest::addColumn<QRect>("room");
        QTest::addColumn<int>("startSize");
        QTest::newRow("shrinks") << QRect(0, 0, 60, 20) << 40;
        QTest::newRow("grows") << QRect(0, 0, 300, 80) << 6;
    }

    void fitFont() {
        QFETCH(QRect, room);
        QFETCH(int, startSize);
        QImage image(400, 200, QImage::Format_ARGB32);
        QPainter painter(&image);
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPointSize(startSize);
        painter.setFont(font);
        const int flags = Qt::AlignCenter;
        const QString text = QStringLiteral("3517.5");
        fitFontToRect(&painter, flags, room, text);
        const QRect fitted = painter.boundingRect(room, flags, text);
        // Fits, or is at most one 5% step larger than the room that was left.
        QVERIFY2(fitted.width() <= room.width() * 1.06 && fitted.height() <= room.height() * 1.06,
                 qPrintable(QStringLiteral("%1x%2").arg(fitted.width()).arg(fitted.height())));
        // And is not much smaller than the room.
        QVERIFY(fitted.width() > room.width() * 0.7 || fitted.height() > room.height() * 0.7);
    }

    // Without font metrics (a painter on nothing, a font sized in pixels) the
    // fitting ends at once.
    void fitFontEndsWithoutMetrics() {
        QPainter inactive;
        fitFontToRect(&inactive, Qt::AlignCenter, QRect(0, 0, 100, 30), QStringLiteral("x"));
        QImage image(100, 40, QImage::Format_ARGB32);
        QPainter painter(&image);
        QFont pixels = painter.font();
        // A font sized in pixels reports a point size of -1, so there is no point size to scale.
        // It must come out unchanged although the room is far larger than the text.
        pixels.setPixelSize(12);
        painter.setFont(pixels);
        fitFontToRect(&painter, Qt::AlignCenter, QRect(0, 0, 1000, 300), QStringLiteral("x"));
        QCOMPARE(painter.font().pixelSize(), 12);
        fitFontToRect(&painter, Qt::AlignCenter, QRect(), QStringLiteral("x"));
        fitFontToRect(nullptr, Qt::AlignCenter, QRect(0, 0, 10, 10), QStringLiteral("x"));
    }

    void boundingRect() {
        QImage image(200, 50, QImage::Format_ARGB32);
        QPainter painter(&image);
        QRect result;
        textBoundingRect(&painter, QRect(10, 0, 180, 50), QStringLiteral("Limit"), &result);
        QCOMPARE(result.left(), 10);
        QVERIFY(result.width() > 0 && result.height() > 0);
        // The text is centred vertically in a height of 50. One pixel of tolerance covers the
        // integer rounding of QRect::center.
        QVERIFY(qAbs(result.center().y() - 25) <= 1);
        textBoundingRect(&painter, QRect(), QStringLiteral("x"), nullptr);
    }

    void iconSizes() {
        QPixmap pixmap(16, 16);
        pixmap.fill(Qt::red);
        // The width is the pixmap's 16 plus 2, while the height is passed on unchanged.
        QCOMPARE(iconSize(QIcon(pixmap)), QSize(18, 16));
        QVERIFY(!iconSize(QIcon()).isValid());
    }

    void colours() {
        const RgbColor rgb = toRgb(QColor(12, 34, 56, 78));
        // RgbColor is checked for its three channels, and the alpha of 78 is not carried over. The
        // way back gives a fully opaque colour.
        QCOMPARE(rgb.red, 12);
        QCOMPARE(rgb.green, 34);
        QCOMPARE(rgb.blue, 56);
        const QColor colour = toQColor(RgbColor{255, 0, 128});
        QCOMPARE(colour, QColor(255, 0, 128));
        QCOMPARE(colour.alpha(), 255);
    }
};

// Widgets and pixmaps need a full QApplication, which this macro creates.
QTEST_MAIN(TestWindowHelpers)
#include "tst_windowhelpers.moc"
