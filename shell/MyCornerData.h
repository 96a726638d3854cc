#pragma once
// The display data of a table cell that shows a main text with a small corner text at its top right (the
// depth panel shows the quantity of the trader's working orders in the corner of a level's quantity).
// Stored wrapped in a QVariant as the item's Qt::DisplayRole data and painted by MyItemDelegate.

#include <QMetaType>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTableWidget>

class MyCornerData {
public:
    MyCornerData() = default;

    int row() const { return m_row; }
    int column() const { return m_column; }
    // The object that is told when the mouse rests on the corner text of the selected cell; may be null.
    QObject* receiver() const { return m_receiver; }
    QTableWidget* table() const { return m_table; }
    QString text() const { return m_text; }
    QString cornerText() const { return m_cornerText; }

    void setRow(int row) { m_row = row; }
    void setColumn(int column) { m_column = column; }
    void setReceiver(QObject* receiver) { m_receiver = receiver; }
    void setTable(QTableWidget* table) { m_table = table; }
    void setText(const QString& text) { m_text = text; }
    void setCornerText(const QString& cornerText) { m_cornerText = cornerText; }

private:
    int m_row = -1;
    int m_column = -1;
    // Guarded: a cell may outlive the window it names.
    QPointer<QObject> m_receiver;
    QPointer<QTableWidget> m_table;
    QString m_text;
    QString m_cornerText;
};

Q_DECLARE_METATYPE(MyCornerData)

// Registers the type under the name "MyCornerData" (idempotent).
void registerMyCornerData();
