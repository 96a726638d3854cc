#pragma once
// A table cell widget with one centred radio button that knows its cell and reports every toggle (on and
// off) with it.

#include <QWidget>

class QHBoxLayout;
class QRadioButton;

class QMyRadioButtonWidget : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(QMyRadioButtonWidget)

public:
    QMyRadioButtonWidget(int row, int column, QWidget* parent = nullptr, Qt::WindowFlags flags = {});

    QRadioButton* radioButton() const { return m_radioButton; }
    int row() const { return m_row; }
    int column() const { return m_column; }

Q_SIGNALS:
    void signalToggled(int row, int column, QRadioButton* radioButton);

private Q_SLOTS:
    void onRadioButtoToggled(bool checked);

private:
    QHBoxLayout* m_layout;
    QRadioButton* m_radioButton;
    int m_row;
    int m_column;
};
