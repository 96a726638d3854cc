/*
 * Lets the user choose and order columns by moving entries between an available and a shown list.
 * Once filled, the two list widgets hold the working state: each item shows a translated name and
 * carries its untranslated key in whatsThis. Moves, whether by button or double-click, rebuild
 * items from these keys, and selectedColumns() reads them back in row order. The stored column
 * lists serve only to fill the widgets, at construction and on a return to the defaults.
 */
#include "shell/ConfigColumnDialog.h"

#include "app/widgets/WidgetFontApplier.h"
#include "shell/ShellForms.h"
#include "ui_ConfigColumnDialog.h"

#include <QEvent>

#include <algorithm>

ConfigColumnDialog::ConfigColumnDialog(const QStringList& allColumns, const QStringList& shownColumns,
                                       const QStringList& defaultColumns, QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::ConfigColumnDialog>()), m_allColumns(allColumns),
      m_shownColumns(shownColumns), m_defaultColumns(defaultColumns) {
    m_ui->setupUi(this);
    // Puts the group box beneath its sibling widgets, so that it neither covers them nor takes
    // their clicks.
    m_ui->m_groupBox->lower();
    // The lists' labels stand 17 pixels below the group's top: the frame runs through the middle of the
    // title, as the form is laid out, rather than below a title line (which would cross the labels).
    m_ui->m_groupBox->setStyleSheet(
        QStringLiteral("QGroupBox { border: 1px solid #b8b8b8; border-radius: 3px; margin-top: 7px; }"
                       " QGroupBox::title { subcontrol-origin: margin; subcontrol-position: top left;"
                       " left: 8px; padding: 0 3px; }"));
    styleButtons({m_ui->m_addPushButton, m_ui->m_addAllPushButton, m_ui->m_removePushButton,
                  m_ui->m_removeAllPushButton, m_ui->m_defaultPushButton, m_ui->m_upPushButton,
                  m_ui->m_downPushButton, m_ui->m_cancelPushButton});
    styleButtons({m_ui->m_okPushButton}, true);
    fillAvailableList();
    fillShownList();
    applyLanguageFonts(this);
    connect(m_ui->m_addPushButton, &QPushButton::clicked, this, &ConfigColumnDialog::addColumns);
    connect(m_ui->m_addAllPushButton, &QPushButton::clicked, this, &ConfigColumnDialog::addAllColumns);
    connect(m_ui->m_removePushButton, &QPushButton::clicked, this, &ConfigColumnDialog::removeColumns);
    connect(m_ui->m_removeAllPushButton, &QPushButton::clicked, this, &ConfigColumnDialog::removeAllColumns);
    connect(m_ui->m_defaultPushButton, &QPushButton::clicked, this, &ConfigColumnDialog::setDefault);
    connect(m_ui->m_upPushButton, &QPushButton::clicked, this, &ConfigColumnDialog::moveUp);
    connect(m_ui->m_downPushButton, &QPushButton::clicked, this, &ConfigColumnDialog::moveDown);
    connect(m_ui->m_okPushButton, &QPushButton::clicked, this, &ConfigColumnDialog::okButton);
    connect(m_ui->m_cancelPushButton, &QPushButton::clicked, this, &ConfigColumnDialog::cancelButton);
    // Only the shown list has an order to edit, so only its selection drives the up and down
    // buttons.
    connect(m_ui->m_selectedColumnsListWidget, &QListWidget::itemSelectionChanged, this,
            &ConfigColumnDialog::selectedColumnChanged);
    connect(m_ui->m_allColumnsListWidget, &QListWidget::itemDoubleClicked, this,
            &ConfigColumnDialog::allColumnItemDblClicked);
    connect(m_ui->m_selectedColumnsListWidget, &QListWidget::itemDoubleClicked, this,
            &ConfigColumnDialog::selectedColumnItemDblClicked);
}

ConfigColumnDialog::~ConfigColumnDialog() = default;

// Passing the list to the item's constructor appends the item and makes the list its owner.
void ConfigColumnDialog::addEntry(QListWidget* list, const QString& key) {
    // Column keys are the stored English names, translated in the general context when shown.
    auto* item = new QListWidgetItem(QObject::tr(key.toUtf8().constData()), list);
    // The visible text depends on the language, so the key is kept apart from it and identifies
    // the column.
    item->setWhatsThis(key);
}

// The keys come in row order, which makes the order of the shown list the column order the caller
// receives.
QStringList ConfigColumnDialog::keysOf(const QListWidget* list) {
    QStringList keys;
    for (int i = 0; i < list->count(); ++i) {
        keys.append(list->item(i)->whatsThis());
    }
    return keys;
}

QStringList ConfigColumnDialog::selectedColumns() const {
    return keysOf(m_ui->m_selectedColumnsListWidget);
}

QStringList ConfigColumnDialog::availableColumns() const {
    return keysOf(m_ui->m_allColumnsListWidget);
}

// Lists what is in m_allColumns but not in m_shownColumns, in the order of m_allColumns. It reads
// the stored lists and not the widgets, so m_shownColumns must be up to date before the call.
void ConfigColumnDialog::fillAvailableList() {
    QListWidget* list = m_ui->m_allColumnsListWidget;
    list->clear();
    QStringList remaining = m_allColumns;
    for (const QString& shown : m_shownColumns) {
        remaining.removeAll(shown);
    }
    for (const QString& key : remaining) {
        addEntry(list, key);
    }
}

void ConfigColumnDialog::fillShownList() {
    QListWidget* list = m_ui->m_selectedColumnsListWidget;
    list->clear();
    for (const QString& key : m_shownColumns) {
        addEntry(list, key);
    }
}

// Items are not handed over: each key gets a new item at the end of the target list, and the old
// items are deleted afterwards.
void ConfigColumnDialog::moveSelected(QListWidget* from, QListWidget* to) {
    const QList<QListWidgetItem*> selected = from->selectedItems();
    for (const QListWidgetItem* item : selected) {
        addEntry(to, item->whatsThis());
    }
    // Deleting a QListWidgetItem also takes it out of its list. This has to come last, since the
    // loop above still reads the keys from these items.
    qDeleteAll(selected);
}

void ConfigColumnDialog::moveAll(QListWidget* from, QListWidget* to) {
    // keysOf() returns a separate list of keys, so filling the target does not depend on the
    // source items, which clear() then deletes.
    for (const QString& key : keysOf(from)) {
        addEntry(to, key);
    }
    from->clear();
}

void ConfigColumnDialog::addColumns() {
    moveSelected(m_ui->m_allColumnsListWidget, m_ui->m_selectedColumnsListWidget);
}

void ConfigColumnDialog::addAllColumns() {
    moveAll(m_ui->m_allColumnsListWidget, m_ui->m_selectedColumnsListWidget);
}

void ConfigColumnDialog::removeColumns() {
    moveSelected(m_ui->m_selectedColumnsListWidget, m_ui->m_allColumnsListWidget);
}

void ConfigColumnDialog::removeAllColumns() {
    moveAll(m_ui->m_selectedColumnsListWidget, m_ui->m_allColumnsListWidget);
}

void ConfigColumnDialog::setDefault() {
    // Both fills below read m_shownColumns, so it is set first. Moves made so far in the dialog
    // are dropped.
    m_shownColumns = m_defaultColumns;
    fillAvailableList();
    fillShownList();
}

// Gives the selected rows in ascending order, so that first() and last() are the ends of the block
// for the move methods. The selection itself may report its items in another order, such as the
// order of clicking.
QList<int> ConfigColumnDialog::selectedShownRows() const {
    const QListWidget* list = m_ui->m_selectedColumnsListWidget;
    QList<int> rows;
    for (const QListWidgetItem* item : list->selectedItems()) {
        rows.append(list->row(item));
    }
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

// Relies on the selected rows being one unbroken block; selectedColumnChanged() disables the
// button otherwise. A block already at the top stays where it is.
void ConfigColumnDialog::moveUp() {
    const QList<int> rows = selectedShownRows();
    if (rows.isEmpty() || rows.first() == 0) {
        return;
    }
    QListWidget* list = m_ui->m_selectedColumnsListWidget;
    // The entry above the block moves to just below it; the block's entries stay selected.
    QListWidgetItem* above = list->takeItem(rows.first() - 1);
    // Taking the entry out shifts the block up by one, so the block's old last row is now the
    // place just after it. With A B C D E and rows 2 and 3 selected, B is taken from row 1 and
    // inserted at row 3, giving A C D B E. takeItem() passes ownership to the caller and
    // insertItem() gives it back to the list.
    list->insertItem(rows.last(), above);
}

void ConfigColumnDialog::moveDown() {
    const QList<int> rows = selectedShownRows();
    QListWidget* list = m_ui->m_selectedColumnsListWidget;
    if (rows.isEmpty() || rows.last() >= list->count() - 1) {
        return;
    }
    // The mirror of moveUp(): with A B C D and rows 1 and 2 selected, D is taken from row 3 and
    // inserted at row 1, giving A D B C. Removing an entry below the block does not shift it, so
    // rows.first() still holds.
    QListWidgetItem* below = list->takeItem(rows.last() + 1);
    list->insertItem(rows.first(), below);
}

// Nothing is copied out here: done() ends the dialog with its result code, and the lists can still
// be read through selectedColumns() while the dialog exists.
void ConfigColumnDialog::okButton() {
    done(QDialog::Accepted);
}

void ConfigColumnDialog::cancelButton() {
    done(QDialog::Rejected);
}

// Rows 1, 2, 3 keep the move buttons enabled; rows 1, 2, 4 disable them, as 4 does not follow 2.
// An empty or single selection counts as unbroken, and the move methods themselves return early
// when nothing is selected.
void ConfigColumnDialog::selectedColumnChanged() {
    const QList<int> rows = selectedShownRows();
    bool unbroken = true;
    for (int i = 1; i < rows.size(); ++i) {
        if (rows.at(i) != rows.at(i - 1) + 1) {
            unbroken = false;
            break;
        }
    }
    m_ui->m_upPushButton->setEnabled(unbroken);
    m_ui->m_downPushButton->setEnabled(unbroken);
}

// Moves the whole current selection, not just the item passed in.
void ConfigColumnDialog::allColumnItemDblClicked(QListWidgetItem*) {
    addColumns();
}

void ConfigColumnDialog::selectedColumnItemDblClicked(QListWidgetItem*) {
    removeColumns();
}

// retranslateUi() sets the form's own texts again, and the fonts are then applied for the new
// language. The event still goes on to QDialog, whatever its type.
void ConfigColumnDialog::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        m_ui->retranslateUi(this);
        applyLanguageFonts(this);
    }
    QDialog::changeEvent(event);
}
