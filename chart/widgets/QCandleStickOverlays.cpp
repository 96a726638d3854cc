// Overlay indicators of the price pane, its tool tips, its context menu, the chart picture and dropped
// contract lists. Overlays are identified by their place in the pane's list (the menu's actions carry
// it), so an overlay whose values have more digits than a caption shows is still the one acted on.

#include "app/core/DrawingHelpers.h"
#include "app/widgets/ModalSeams.h"
#include "app/widgets/WindowHelpers.h"
#include "chart/model/ChartSeries.h"
#include "chart/widgets/ChartPainting.h"
#include "chart/widgets/QCandleStick.h"
#include "chart/widgets/QChart.h"
#include "chart/widgets/QIndicatorProperties.h"
#include "client/events/Events.h"
#include "shell/QActionEx.h"
#include "shell/QTreeWidgetEx.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMenu>
#include <QMimeData>
#include <QPixmap>
#include <QTreeWidget>

#include <cmath>

using namespace chartgeo;

namespace {} // namespace

// Keeps the pane's list of overlay indicators and turns user actions on the pane into changes of
// it. A right click stores the cursor position, tests for a drawing and then for an order line
// under it, and fills a menu whose overlay actions carry list positions as text. Those positions
// hold while the list stays as it was when the menu was filled. New indicators and dropped
// contracts are handed to the parent chart instead of being stored here. The tool tip reads the
// values that the last paint left in each overlay.
int QCandleStick::findOverlayIndicator(const char* name, const IndicatorInfoWithNames& info) const {
    for (std::size_t i = 0; i < m_overlays.size(); ++i) {
        const IndicatorInstance& overlay = *m_overlays[i];
        if (overlay.name == name && overlay.info.info.optInputValues == info.info.optInputValues) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

bool QCandleStick::addOverlayIndicator(const char* name, const IndicatorInfoWithNames& info) {
    // Name and input values together identify an overlay, so the same average with periods 10 and
    // 20 makes two entries, while a second one with period 10 is refused with false.
    if (findOverlayIndicator(name, info) >= 0) {
        return false;
    }
    auto overlay = std::make_unique<IndicatorInstance>();
    overlay->name = name;
    overlay->info = info;
    m_overlays.push_back(std::move(overlay));
    return true;
}

bool QCandleStick::removeOverlayIndicator(const char* name, const IndicatorInfoWithNames& info) {
    const int index = findOverlayIndicator(name, info);
    if (index < 0) {
        return false;
    }
    // Erasing moves each later overlay down one place, so a position taken before this call may
    // then name another overlay.
    m_overlays.erase(m_overlays.begin() + index);
    return true;
}

bool QCandleStick::clearOverlayIndicators() {
    m_overlays.clear();
    return true;
}

std::vector<IndicatorInfoWithNames> QCandleStick::overlayIndicatorInfos() const {
    std::vector<IndicatorInfoWithNames> infos;
    infos.reserve(m_overlays.size());
    for (const auto& overlay : m_overlays) {
        infos.push_back(overlay->info);
    }
    return infos;
}

void QCandleStick::addIndicator(QString name) {
    IndicatorInfoWithNames info = defaultIndicatorInfo(name.toStdString());
    QIndicatorProperties dialog(nullptr);
    // The dialog gets a pointer to the local info, and the text posted below is built from that
    // same object after acceptance. Cancelling therefore leaves nothing behind.
    dialog.setIndicator(QString::fromStdString(info.name), &info);
    if (runDialog(dialog) != QDialog::Accepted) {
        return;
    }
    if (QChart* chart = parentChart()) {
        // The overlay is not added to the list here: the chart receives the request once control
        // is back in the event loop. The event must come from new, because postEvent takes
        // ownership of it and deletes it after delivery. Without a parent chart nothing is posted.
        QCoreApplication::postEvent(chart, new AddIndicatorEvent(name, formatIndicatorText(info.info)));
    }
}

void QCandleStick::modifyIndicator(QString identifier) {
    bool ok = false;
    const int index = identifier.toInt(&ok);
    // The identifier is a list position in decimal. Empty or non-numeric text clears ok, and with
    // two overlays "2" is already out of range; in both cases the call does nothing.
    if (!ok || index < 0 || index >= static_cast<int>(m_overlays.size())) {
        return;
    }
    IndicatorInstance& overlay = *m_overlays[static_cast<std::size_t>(index)];
    QIndicatorProperties dialog(nullptr);
    // The dialog is given the overlay's own info rather than a copy, so there is nothing to copy
    // back on acceptance, only a repaint to request so that the values are calculated again.
    dialog.setIndicator(overlay.caption(), &overlay.info);
    if (runDialog(dialog) == QDialog::Accepted) {
        refresh();
    }
}

void QCandleStick::deleteIndicator(QString identifier) {
    bool ok = false;
    const int index = identifier.toInt(&ok);
    if (!ok || index < 0 || index >= static_cast<int>(m_overlays.size())) {
        return;
    }
    m_overlays.erase(m_overlays.begin() + index);
    refresh();
}

// Finds the first overlay point near the pointer, going through overlays in list order and then
// through their outputs. It uses the results of the last preparePaint, so overlays that were not
// calculated there give no tip. When it returns false, *text is left unchanged.
bool QCandleStick::overlayToolTip(const QPoint& pos, QString* text) const {
    const DataAdaptor* s = series();
    const PricePaneLayout layout = paneLayout();
    if (!s || s->size() == 0 || pos.x() < layout.plotLeft() || pos.x() >= layout.plotRight()) {
        return false;
    }
    const std::optional<ValueMapping> map = priceMapping();
    if (!map) {
        return false;
    }
    const int bar = map->barIndexAt(pos.x());
    for (const auto& overlay : m_overlays) {
        if (!overlay->computed) {
            continue;
        }
        for (std::size_t j = 0; j < overlay->series.size(); ++j) {
            const IndicatorSeries& output = overlay->series[j];
            // Output values start at bar begIdx, not at bar 0. With begIdx 20 and nbElement 5, bar
            // 24 reads element 4 and bar 25 is skipped.
            if (bar < output.begIdx || bar >= output.begIdx + output.nbElement) {
                continue;
            }
            const double value = outputValue(output, bar - output.begIdx);
            if (!std::isfinite(value)) {
                continue;
            }
            const QPointF p = map->pixelOf(bar, value);
            // The distance is measured to the value's own point in the bar under the pointer, so a
            // line segment passing close by between two bars does not count.
            if (std::hypot(p.x() - pos.x(), p.y() - pos.y()) <= kHitDistance) {
                *text = overlay->caption() + outputLabel(overlay->series, j) + QString::number(value, 'g', 6);
                return true;
            }
        }
    }
    return false;
}

// Offers one of three menus: a drawing under the cursor wins over an order line, and the general
// menu appears when neither is hit. The hit results stay in members after the return, since the
// actions' slots run later and take no arguments. The order is reset to 0 first because 0 stands
// for no order hit.
void QCandleStick::fillContextMenu(QMenu& menu) {
    applyLanguageFontOf(&menu, "QMenu");
    const ValueMapping map = inputMapping();
    m_contextOrder = 0;
    const bool onDrawing = hitDrawing(map, m_contextSelection);
    bool onCancelMark = false;
    if (!onDrawing) {
        m_contextOrder = hitOrderLine(map, &onCancelMark);
    }
    if (m_contextOrder != 0) {
        QAction* cancel = menu.addAction(tr("Cancel Order"));
        cancel->setStatusTip(tr("Cancel the selected order."));
        connect(cancel, &QAction::triggered, this, &QCandleStick::cancelSelectedOrder);
        return;
    }
    if (onDrawing) {
        QAction* remove = menu.addAction(tr("Delete the drawing object."));
        connect(remove, &QAction::triggered, this, &QCandleStick::deleteDrawingObject);
        return;
    }
    QAction* save = menu.addAction(tr("&Save Chart"));
    connect(save, &QAction::triggered, this, &QCandleStick::saveParentChart);
    menu.addSeparator();
    QMenu* group = nullptr;
    std::string groupName;
    for (const IndicatorDefinition& definition : indicatorCatalogue()) {
        // A submenu is opened whenever the group name changes, so the catalogue must list each
        // group's entries together: groups A, A, B, A would give two submenus for A. Testing group
        // as well covers a first entry whose group name is empty.
        if (!group || definition.GroupName != groupName) {
            groupName = definition.GroupName;
            group = menu.addMenu(translatedIndicatorGroupName(QString::fromStdString(groupName)));
            applyLanguageFontOf(group, "QMenu");
        }
        const QString hint = QString::fromStdString(definition.Hint);
        auto* action =
            new QActionEx(tr("Add ") + hint, "Add " + hint, QString::fromStdString(definition.Name), group);
        action->setStatusTip(action->text());
        group->addAction(action);
        connect(action, &QActionEx::triggeredIdentifier, this, &QCandleStick::addIndicator);
    }
    menu.addSeparator();
    for (std::size_t i = 0; i < m_overlays.size(); ++i) {
        const QString caption = m_overlays[i]->displayCaption();
        auto* action = new QActionEx(tr("Modify ") + caption, "Modify " + caption, QString::number(i), &menu);
        action->setStatusTip(action->text());
        menu.addAction(action);
        connect(action, &QActionEx::triggeredIdentifier, this, &QCandleStick::modifyIndicator);
    }
    menu.addSeparator();
    for (std::size_t i = 0; i < m_overlays.size(); ++i) {
        const QString caption = m_overlays[i]->displayCaption();
        auto* action = new QActionEx(tr("Delete ") + caption, "Delete " + caption, QString::number(i), &menu);
        action->setStatusTip(action->text());
        menu.addAction(action);
        connect(action, &QActionEx::triggeredIdentifier, this, &QCandleStick::deleteIndicator);
    }
}

void QCandleStick::contextMenuEvent(QContextMenuEvent* event) {
    if (!barSeries()) {
        return;
    }
    // The hit tests take no position argument, so the click's position has to be stored before the
    // menu is filled.
    setCursorPos(event->pos());
    QMenu menu;
    fillContextMenu(menu);
    menu.exec(event->globalPos());
}

bool QCandleStick::saveParentChart() {
    const QString path =
        getSaveFileName(this, tr("Save As"), QString(),
                        tr("PNG Files (*.png);;JPG Files (*.jpg);;BMP Files (*.bmp);;All Files (*.*)"));
    if (path.isEmpty()) {
        return false;
    }
    QWidget* chart = parentChart();
    // A pane without a parent chart saves a picture of itself.
    if (!chart) {
        chart = this;
    }
    QPixmap picture(chart->size());
    chart->render(&picture, QPoint(0, 0), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
    // The suffix picks the format, so "chart.png" is written as png. Without a suffix a null
    // format is passed, which leaves the choice to Qt. The bytes are kept in a local because save
    // reads them through a bare pointer.
    const QByteArray format = QFileInfo(path).suffix().toLatin1();
    if (picture.save(path, format.isEmpty() ? nullptr : format.constData())) {
        return true;
    }
    showMessageBox(QMessageBox::Warning, tr("Warning"),
                   tr("The chart picture could not be saved to %1.").arg(path));
    return false;
}

void QCandleStick::dragEnterEvent(QDragEnterEvent* event) {
    // source() is null for a drag that began in another application, and the cast of null is null,
    // so such drags are not accepted.
    if (qobject_cast<QTreeWidget*>(event->source())) {
        event->acceptProposedAction();
    }
}

void QCandleStick::dragMoveEvent(QDragMoveEvent* event) {
    if (qobject_cast<QTreeWidget*>(event->source())) {
        event->acceptProposedAction();
    }
}

void QCandleStick::dropEvent(QDropEvent* event) {
    if (!qobject_cast<QTreeWidget*>(event->source())) {
        return;
    }
    // The drop is accepted before its text is looked at, so a drop with empty text still ends as
    // accepted but passes nothing to the chart.
    event->acceptProposedAction();
    const QString text = event->mimeData()->text();
    if (text.isEmpty()) {
        return;
    }
    if (QChart* chart = parentChart()) {
        chart->onContractsDropped(contractIdsFromText(text));
    }
}
