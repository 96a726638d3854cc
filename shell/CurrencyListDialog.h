#pragma once
// The "Currency List" dialog: the currencies the server sent, each with its rate, and a radio button per
// row to pick the base currency in which the positions convert profit and loss. It only returns a code;
// the main window hands it to the trade client (an empty code clears the base currency).

#include <QDialog>

#include <memory>
#include <string>

namespace Ui {
class CurrencyListDialog;
}
class QButtonGroup;
class QTableWidget;

class CurrencyListDialog : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CurrencyListDialog)

public:
    explicit CurrencyListDialog(QWidget* parent = nullptr);
    ~CurrencyListDialog() override;

    std::string currencyCode() const { return m_currencyCode; }
    QTableWidget* table() const;
    // The rate as the table shows it: fixed point with 2 decimals.
    static QString rateText(double rate);

protected:
    void changeEvent(QEvent* event) override;

private Q_SLOTS:
    void onOK();
    void onCancel();
    void onReset();

private:
    void prepareTable();
    void fillTable();
    void setColumnTitles();

    std::unique_ptr<Ui::CurrencyListDialog> m_ui;
    std::string m_currencyCode;
    QButtonGroup* m_buttonGroup;
};
