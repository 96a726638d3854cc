/*
 * Turns the selected contracts of a tree into a text list, offers that text as a copy drag, and
 * parses such a text back into ids. A left press records where it happened; a move with the button
 * held, once far enough from that point, builds the text and runs the drag. Writer and parser
 * share the header constant, so a change to it affects both directions.
 */
#include "shell/QTreeWidgetEx.h"

#include <QApplication>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>

namespace {

const QString kHeader = QStringLiteral("CONTRACTS");
const QString kContractKind = QStringLiteral("Contract");

} // namespace

QTreeWidgetEx::QTreeWidgetEx(QWidget* parent) : QTreeWidget(parent) {
    setMouseTracking(true);
}

QString QTreeWidgetEx::selectedContractsText() const {
    const QList<QTreeWidgetItem*> selected = selectedItems();
    if (selected.isEmpty()) {
        return QString();
    }
    QString text = kHeader + QLatin1Char('\n');
    // The cap applies before the kind is checked: of 150 selected items the last 50 are not looked
    // at, even if they are contracts.
    const qsizetype walked = std::min<qsizetype>(selected.size(), kMaxDraggedItems);
    for (qsizetype i = 0; i < walked; ++i) {
        const QTreeWidgetItem* item = selected.at(i);
        if (item->whatsThis(0) == kContractKind) {
            text += item->whatsThis(1) + QLatin1Char('\n');
        }
    }
    return text;
}

QMimeData* QTreeWidgetEx::contractsMimeData() const {
    const QString text = selectedContractsText();
    // A selection without contracts still yields the header line, so only an empty selection stops
    // the drag here.
    if (text.isEmpty()) {
        return nullptr;
    }
    auto* data = new QMimeData;
    data->setText(text);
    return data;
}

void QTreeWidgetEx::startContractsDrag() {
    QMimeData* data = contractsMimeData();
    if (!data) {
        return;
    }
    auto* drag = new QDrag(this);
    // The drag takes ownership of the data, and Qt deletes the drag object itself after exec.
    drag->setMimeData(data);
    drag->exec(Qt::CopyAction);
}

void QTreeWidgetEx::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        m_pressPosition = event->position().toPoint();
    }
    QTreeWidget::mousePressEvent(event);
}

void QTreeWidgetEx::mouseMoveEvent(QMouseEvent* event) {
    if ((event->buttons() & Qt::LeftButton) &&
        (event->position().toPoint() - m_pressPosition).manhattanLength() >=
            QApplication::startDragDistance()) {
        startContractsDrag();
    }
    QTreeWidget::mouseMoveEvent(event);
}

QList<unsigned> contractIdsFromText(const QString& text) {
    // "CONTRACTS\n12\n34\n" splits into the header, "12", "34" and an empty part; the loop reads
    // parts 1 and 2.
    const QStringList parts = text.split(QLatin1Char('\n'));
    QList<unsigned> ids;
    if (parts.isEmpty() || parts.first() != kHeader) {
        return ids;
    }
    // The last part is the empty text after the final line feed.
    for (qsizetype i = 1; i + 1 < parts.size(); ++i) {
        bool ok = false;
        const unsigned id = parts.at(i).toUInt(&ok, 10);
        if (ok) {
            ids.append(id);
        }
    }
    return ids;
}
