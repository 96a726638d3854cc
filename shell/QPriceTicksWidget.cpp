/*
 * Offers five neighbouring values around a centre and posts the chosen one to a receiver.
 * setTableTarget stores the centre, the step and the cell to report; showing the popup then fills
 * the rows from them, so the target has to be set before show. The arrows and edge keys shift the
 * stored centre and call refill, which recomputes all rows. Choosing a row reads its text back and
 * sends it with the stored cell data.
 */
#include "shell/QPriceTicksWidget.h"

#include "app/core/NumberHelpers.h"
#include "app/widgets/WidgetFontApplier.h"
#include "app/widgets/WindowHelpers.h"
#include "shell/MyItemDelegate.h"
#include "shell/ShellEvents.h"
#include "ui_PriceTicksWidget.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QKeyEvent>

QPriceTicksWidget::QPriceTicksWidget(QObject* receiver)
    : QDialog(nullptr, Qt::Popup), m_ui(std::make_unique<Ui::PriceTicksWidget>()), m_receiver(receiver) {
    m_ui->setupUi(this);
    applyLanguageFonts(this);
    QTableWidget* t = m_ui->m_priceTicksTableWidget;
    t->setRowCount(kRowCount);
    t->setColumnCount(1);
    t->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    t->verticalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    t->horizontalHeader()->hide();
    t->verticalHeader()->hide();
    t->viewport()->setCursor(Qt::PointingHandCursor);
    // The height is divided in whole numbers: 152 / 5 gives 30. The table is the delegate's parent
    // because setItemDelegate does not take ownership.
    t->setItemDelegate(new MyItemDelegateRowHeight(t->height() / kRowCount, t));
    t->installEventFilter(this);
    // The overload without arguments is chosen so that the checked flag of clicked cannot arrive
    // as the keyboard argument.
    connect(m_ui->m_increaseToolButton, &QToolButton::clicked, this,
            qOverload<>(&QPriceTicksWidget::onIncreaseButton));
    connect(m_ui->m_decreaseToolButton, &QToolButton::clicked, this,
            qOverload<>(&QPriceTicksWidget::onDecreaseButton));
    connect(t, &QTableWidget::itemClicked, this, &QPriceTicksWidget::dblClickPriceItem);
    setStyleSheet(QStringLiteral("background-color:white; border:1px solid #CCCCCC;"));
}

QPriceTicksWidget::~QPriceTicksWidget() = default;

QTableWidget* QPriceTicksWidget::table() const {
    return m_ui->m_priceTicksTableWidget;
}

void QPriceTicksWidget::setTableTarget(int identifier, int row, int column, signed char decimals,
                                       int centreCount, float centrePrice, float tickSize, bool integerMode,
                                       QTableWidgetItem* tag) {
    // Only stores the values; the rows change at the next refill.
    m_identifier = identifier;
    m_row = row;
    m_column = column;
    m_decimals = decimals;
    m_centreCount = centreCount;
    m_centrePrice = centrePrice;
    m_tickSize = tickSize;
    m_integerMode = integerMode;
    m_tag = tag;
}

void QPriceTicksWidget::refill(int move) {
    QTableWidget* t = table();
    if (m_integerMode && m_centreCount < 3) {
        // The bottom row never shows less than 1.
        m_centreCount = 3;
    }
    for (int r = 0; r < kRowCount; ++r) {
        // Runs from 2 in the top row to -2 in the bottom row. A centre count of 10 gives 12, 11,
        // 10, 9, 8; a centre price of 100 with a tick of 0.5 gives 101, 100.5, 100, 99.5, 99.
        const int k = 2 - r;
        if (m_integerMode) {
            setTableValue(t, r, 0, m_centreCount + k);
        } else {
            const float v = static_cast<float>(k) * m_tickSize + m_centrePrice;
            setTableValue(t, r, 0, priceText(m_decimals, v));
        }
        // Relies on setTableValue having left an item in the cell.
        t->item(r, 0)->setTextAlignment(Qt::AlignCenter);
    }
    // Opening the popup or clicking an arrow puts the selection back on the centre value and gives
    // the table the focus for the keys.
    if (move == 0) {
        t->clearSelection();
        t->setFocus();
        t->selectRow(2);
        t->setCurrentCell(2, 0);
        return;
    }
    const QTableWidgetItem* current = t->currentItem();
    if (!current) {
        return;
    }
    const int target = current->row() + move;
    // The keys call this from an edge row, so the target falls outside: row 0 with move -1 gives
    // -1. The current cell then stays at the edge, which now shows the next value.
    if (target >= 0 && target < kRowCount) {
        t->setCurrentCell(target, 0);
    }
}

void QPriceTicksWidget::showEvent(QShowEvent* event) {
    refill(0);
    QDialog::showEvent(event);
}

void QPriceTicksWidget::onIncreaseButton(bool keyboard) {
    if (m_integerMode) {
        ++m_centreCount;
    } else {
        m_centrePrice += m_tickSize;
    }
    refill(keyboard ? -1 : 0);
}

void QPriceTicksWidget::onDecreaseButton(bool keyboard) {
    if (m_integerMode) {
        // A centre of 3 shows 5 to 1; one step further would put 0 in the bottom row.
        if (m_centreCount > 3) {
            --m_centreCount;
        }
    } else {
        // No lower bound: spread prices go below zero.
        m_centrePrice -= m_tickSize;
    }
    refill(keyboard ? 1 : 0);
}

void QPriceTicksWidget::dblClickPriceItem(QTableWidgetItem* item) {
    if (!item) {
        return;
    }
    // Taken from the text, so the receiver gets the number as displayed, not the unrounded sum.
    // toFloat expects C locale notation and gives 0 for text it cannot parse.
    const float value = item->text().toFloat();
    if (m_receiver) {
        // The event is queued and Qt deletes it after delivery. If the receiver is gone, the
        // QPointer is null and the popup just hides.
        QCoreApplication::postEvent(
            m_receiver, new TableCellValueChangeEvent(m_identifier, m_row, m_column, value, m_tag));
    }
    hide();
}

void QPriceTicksWidget::keyPressEvent(QKeyEvent* event) {
    const QTableWidgetItem* current = table()->currentItem();
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        dblClickPriceItem(table()->currentItem());
        break;
    case Qt::Key_Up:
        // Inside the column the table moves the current row itself; only at the top row does Up
        // shift the values.
        if (current && current->row() == 0) {
            onIncreaseButton(true);
        }
        break;
    case Qt::Key_Down:
        if (current && current->row() == kRowCount - 1) {
            onDecreaseButton(true);
        }
        break;
    case Qt::Key_Escape:
    case Qt::Key_C:
        hide();
        break;
    default:
        // Nothing goes on to the dialog: Escape hides rather than rejects.
        break;
    }
}

bool QPriceTicksWidget::eventFilter(QObject* watched, QEvent* event) {
    if (watched == table() && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_C) {
        keyPressEvent(static_cast<QKeyEvent*>(event));
        // Returning true keeps C from the table; other keys reach the table first.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void QPriceTicksWidget::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        m_ui->retranslateUi(this);
        applyLanguageFonts(this);
    }
    QDialog::changeEvent(event);
}
