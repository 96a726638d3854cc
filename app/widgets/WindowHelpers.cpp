/*
 * Mostly independent helpers around two pieces of process-wide state: the function that can answer
 * message boxes, and the registered main window. Centring reads the registered window, so
 * setMainWidget has to run before it has any effect. The table, painting and colour helpers keep
 * no state and work only on what they are passed.
 */
#include "app/widgets/WindowHelpers.h"

#include "app/core/FontSetting.h"
#include "app/core/GeneralSettings.h"
#include "app/core/LanguageSetting.h"

#include <QFontMetrics>
#include <QIcon>
#include <QPainter>
#include <QPointer>
#include <QTabWidget>
#include <QTableWidget>
#include <QWidget>

#include <cstring>

namespace {

MessageBoxAnswerer& messageBoxAnswerer() {
    static MessageBoxAnswerer answerer;
    return answerer;
}

// The QPointer turns null when the widget is destroyed, so mainWidget() yields null afterwards and
// not a dangling pointer.
QPointer<QWidget>& registeredMainWidget() {
    static QPointer<QWidget> widget;
    return widget;
}

// A cell that was never filled has no item, so one is created on demand. The table takes ownership
// of it, which requires row and column to lie inside the table.
QTableWidgetItem* itemOf(QTableWidget* table, int row, int column) {
    QTableWidgetItem* item = table->item(row, column);
    if (!item) {
        item = new QTableWidgetItem();
        table->setItem(row, column, item);
    }
    return item;
}

} // namespace

int showMessageBox(const QMessageBox::Icon& icon, const QString& title, const QString& message,
                   QMessageBox::StandardButtons buttons, const QString& informativeText) {
    QMessageBox box(icon, title, message, buttons);
    if (!informativeText.isEmpty()) {
        box.setInformativeText(informativeText);
    }
    const FontSetting setting =
        FontSettingStore::fontSetting(LanguageSetting::currentLanguageID(), "QMessageBox");
    if (setting.isValid()) {
        box.setFont(setting.toFont());
    }
    // Checked only after the box is complete, so an answerer sees the same texts, buttons and font
    // as a person would.
    if (const MessageBoxAnswerer& answerer = messageBoxAnswerer()) {
        return answerer(box);
    }
    return box.exec();
}

void setMessageBoxAnswerer(MessageBoxAnswerer answerer) {
    messageBoxAnswerer() = std::move(answerer);
}

void setMainWidget(QWidget* mainWidget) {
    registeredMainWidget() = mainWidget;
}

QWidget* mainWidget() {
    return registeredMainWidget().data();
}

// Uses the widget's size at the time of the call, so the size should be settled first. The
// position is in screen coordinates and therefore suits a top-level window. With the main window's
// centre at (960, 540), a 400 x 300 dialog gets its top left corner at (760, 390).
void centreOnMainWidget(QWidget* widget) {
    QWidget* main = mainWidget();
    if (!widget || !main) {
        return;
    }
    const QPoint centre = main->mapToGlobal(main->rect().center());
    const QSize size = widget->size();
    widget->setGeometry(centre.x() - size.width() / 2, centre.y() - size.height() / 2, size.width(),
                        size.height());
}

// A result of 0 has several meanings: the setting is off, no tab was found, the page was just
// brought to the front, or it was already current at index 0.
int showTabPageOf(QWidget* page) {
    if (!page || !GeneralSettings::isOrderToBeAutoDirection()) {
        return 0;
    }
    QTabWidget* tabs = nullptr;
    for (QWidget* ancestor = page->parentWidget(); ancestor; ancestor = ancestor->parentWidget()) {
        // Exactly a QTabWidget: a subclass keeps its own idea of which page to
        // show.
        if (std::strcmp(ancestor->metaObject()->className(), "QTabWidget") == 0) {
            tabs = static_cast<QTabWidget*>(ancestor);
            break;
        }
    }
    if (!tabs) {
        return 0;
    }
    // Negative when page is nested deeper and is not itself a tab page; the search does not go on
    // to an outer tab widget.
    const int index = tabs->indexOf(page);
    if (index < 0) {
        return 0;
    }
    if (tabs->currentIndex() == index) {
        return index;
    }
    tabs->setCurrentIndex(index);
    return 0;
}

void setTableText(QTableWidget* table, int row, int column, const QString& value, const QString& whatsThis) {
    if (!table) {
        return;
    }
    QTableWidgetItem* item = itemOf(table, row, column);
    item->setText(value);
    if (!whatsThis.isEmpty()) {
        item->setWhatsThis(whatsThis);
    }
}

void setTableValue(QTableWidget* table, int row, int column, const QVariant& value) {
    if (!table) {
        return;
    }
    // Stores the variant with its type, so numbers sort by value and not as text.
    itemOf(table, row, column)->setData(Qt::DisplayRole, value);
}

// Shrinks until the text fits, then grows while more than 2 pixels are spare in both directions.
// The new font stays set on the painter. If width follows point size, a 20 point text twice as
// wide as rect takes 14 shrinking steps and ends near 9.75 points.
void fitFontToRect(QPainter* painter, int flags, const QRect& rect, const QString& value) {
    if (!painter || value.isEmpty()) {
        return;
    }
    const auto measure = [&] {
        // An active painter measures for its own device; an inactive one has no device, so plain
        // font metrics stand in.
        return painter->isActive() ? painter->boundingRect(rect, flags, value)
                                   : QFontMetrics(painter->font()).boundingRect(rect, flags, value);
    };
    QFont font = painter->font();
    // A font sized in pixels has no point size to scale.
    if (font.pointSizeF() <= 0) {
        return;
    }
    // Each loop also ends after a bounded number of steps: 0.95^400 and 1.05^400
    // span any usable size.
    constexpr int kMaxSteps = 400;
    QRect text = measure();
    for (int step = 0; step < kMaxSteps && (text.width() > rect.width() || text.height() > rect.height());
         ++step) {
        // Gives up below one point even if the text is still too large, keeping that tiny font;
        // from 10 points this takes 45 steps.
        if (font.pointSizeF() < 1.0) {
            return;
        }
        font.setPointSizeF(font.pointSizeF() * 0.95);
        painter->setFont(font);
        text = measure();
    }
    // An empty measurement means no metrics are available: growing would never
    // make the text fit.
    for (int step = 0; step < kMaxSteps && !text.isEmpty() && rect.width() > text.width() + 2 &&
                       rect.height() > text.height() + 2;
         ++step) {
        font.setPointSizeF(font.pointSizeF() * 1.05);
        painter->setFont(font);
        text = measure();
    }
}

void textBoundingRect(QPainter* painter, const QRect& rect, const QString& value, QRect* result) {
    if (!painter || !result) {
        return;
    }
    const int flags = Qt::AlignLeft | Qt::AlignVCenter;
    *result = painter->isActive() ? painter->boundingRect(rect, flags, value)
                                  : QFontMetrics(painter->font()).boundingRect(rect, flags, value);
}

QSize iconSize(const QIcon& icon) {
    const QList<QSize> sizes = icon.availableSizes(QIcon::Normal, QIcon::Off);
    if (sizes.isEmpty()) {
        return QSize();
    }
    // The first size is whichever the icon lists first, not necessarily the smallest: 16 x 16
    // becomes 18 x 16.
    return sizes.first() + QSize(2, 0);
}

// Drops the alpha, so a translucent colour comes back opaque from toQColor. An invalid colour,
// such as a cancelled getColor returns, turns into black, so validity has to be tested before
// converting.
RgbColor toRgb(const QColor& color) {
    return RgbColor{color.red(), color.green(), color.blue()};
}

QColor toQColor(const RgbColor& color) {
    return QColor(color.red, color.green, color.blue, 255);
}
