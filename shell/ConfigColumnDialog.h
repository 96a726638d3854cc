#pragma once
// The "Column Configuration Dialog": the available columns at the left, the shown columns at the right,
// buttons to move columns between them, to restore the default set and to reorder the shown ones.
// Columns are keys (the stored English names); each list entry shows the key's translation (context
// "QObject") and keeps the key in its what's-this text, from which the result is read.

#include <QDialog>
#include <QStringList>

#include <memory>

namespace Ui {
class ConfigColumnDialog;
}
class QListWidget;
class QListWidgetItem;

class ConfigColumnDialog : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ConfigColumnDialog)

public:
    ConfigColumnDialog(const QStringList& allColumns, const QStringList& shownColumns,
                       const QStringList& defaultColumns, QWidget* parent = nullptr);
    ~ConfigColumnDialog() override;

    // The keys of the shown list from top to bottom; read after exec() returned Accepted.
    QStringList selectedColumns() const;
    // The keys of the available list from top to bottom.
    QStringList availableColumns() const;

protected:
    void changeEvent(QEvent* event) override;

private Q_SLOTS:
    void addColumns();
    void addAllColumns();
    void removeColumns();
    void removeAllColumns();
    void setDefault();
    void moveUp();
    void moveDown();
    void okButton();
    void cancelButton();
    void selectedColumnChanged();
    void allColumnItemDblClicked(QListWidgetItem* item);
    void selectedColumnItemDblClicked(QListWidgetItem* item);

private:
    void fillAvailableList();
    void fillShownList();
    static void addEntry(QListWidget* list, const QString& key);
    static void moveSelected(QListWidget* from, QListWidget* to);
    static void moveAll(QListWidget* from, QListWidget* to);
    static QStringList keysOf(const QListWidget* list);
    QList<int> selectedShownRows() const;

    std::unique_ptr<Ui::ConfigColumnDialog> m_ui;
    const QStringList m_allColumns;
    QStringList m_shownColumns;
    const QStringList m_defaultColumns;
};
