/*
 * Centres a radio button without margins and forwards its toggles with the cell numbers given at
 * construction.
 */
#include "shell/QMyRadioButtonWidget.h"

#include <QHBoxLayout>
#include <QRadioButton>

QMyRadioButtonWidget::QMyRadioButtonWidget(int row, int column, QWidget* parent, Qt::WindowFlags flags)
    : QWidget(parent, flags), m_layout(new QHBoxLayout(this)), m_radioButton(new QRadioButton(this)),
      m_row(row), m_column(column) {
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setAlignment(Qt::AlignCenter);
    m_layout->addWidget(m_radioButton);
    connect(m_radioButton, &QRadioButton::toggled, this, &QMyRadioButtonWidget::onRadioButtoToggled);
}

void QMyRadioButtonWidget::onRadioButtoToggled(bool) {
    // The signal does not carry the new state; the receiver reads it from the button.
    Q_EMIT signalToggled(m_row, m_column, m_radioButton);
}
