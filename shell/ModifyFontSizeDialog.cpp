/*
 * Edits one font size in a spin box, which is the only place the value is kept: the constructor
 * puts it in and fontSize() reads it back. OK and Reset both end with 1, so the caller treats them
 * alike and just reads the size.
 */
#include "shell/ModifyFontSizeDialog.h"

#include "app/widgets/WidgetFontApplier.h"
#include "shell/ShellForms.h"
#include "ui_ModifyFontSizeDialog.h"

#include <QEvent>

ModifyFontSizeDialog::ModifyFontSizeDialog(int fontSize, QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::ModifyFontSizeDialog>()) {
    m_ui->setupUi(this);
    styleButtons({m_ui->m_resetButton, m_ui->m_okButton, m_ui->m_cancelButton});
    applyLanguageFonts(this);
    // The spin box clamps to its range of 1 to 99.
    m_ui->m_fontSizeSpinBox->setValue(fontSize);
    connect(m_ui->m_resetButton, &QPushButton::clicked, this, &ModifyFontSizeDialog::onReset);
    connect(m_ui->m_okButton, &QPushButton::clicked, this, &ModifyFontSizeDialog::onOK);
    connect(m_ui->m_cancelButton, &QPushButton::clicked, this, &ModifyFontSizeDialog::onCancel);
}

ModifyFontSizeDialog::~ModifyFontSizeDialog() = default;

int ModifyFontSizeDialog::fontSize() const {
    // Also returns an edited value after Cancel, so the dialog's result has to be checked first.
    return m_ui->m_fontSizeSpinBox->value();
}

void ModifyFontSizeDialog::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        m_ui->retranslateUi(this);
        applyLanguageFonts(this);
    }
    QDialog::changeEvent(event);
}

void ModifyFontSizeDialog::onReset() {
    // Written to the spin box before closing, because fontSize() reads it there: opened with 14,
    // Reset returns 10.
    m_ui->m_fontSizeSpinBox->setValue(10);
    done(1);
}

void ModifyFontSizeDialog::onOK() {
    done(1);
}

void ModifyFontSizeDialog::onCancel() {
    done(0);
}
