/*
 * Copies ten values between the static GeneralSettings functions and the controls of a generated
 * form. Showing the dialog reads them in, OK writes them back and saves, and Cancel only closes.
 * Until OK an edit lives in its control alone, so cancelling has nothing to undo.
 */
#include "app/widgets/GeneralSettingsDialog.h"

#include "app/core/GeneralSettings.h"
#include "app/widgets/FormStyle.h"
#include "app/widgets/WidgetFontApplier.h"
#include "ui_GeneralSettingsDialog.h"

#include <QEvent>

GeneralSettingsDialog::GeneralSettingsDialog(QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::GeneralSetting>()) {
    // Creates the controls, so it has to come before the lines that dereference them and before
    // applyLanguageFonts, which searches the dialog's existing descendants.
    m_ui->setupUi(this);
    m_ui->m_okPushButton->setStyleSheet(pushButtonStyleSheet());
    m_ui->m_cancelPushButton->setStyleSheet(pushButtonStyleSheet());
    applyLanguageFonts(this);
    connect(m_ui->m_okPushButton, &QPushButton::clicked, this, &GeneralSettingsDialog::onClickOKButton);
    connect(m_ui->m_cancelPushButton, &QPushButton::clicked, this,
            &GeneralSettingsDialog::onClickCancelButton);
}

// Defined here because destroying the unique_ptr needs the complete Ui::GeneralSetting, which the
// header only forward-declares.
GeneralSettingsDialog::~GeneralSettingsDialog() = default;

// The mirror image of onClickOKButton: a control added to one needs its line in the other, or OK
// would store a value that was never loaded.
void GeneralSettingsDialog::showEvent(QShowEvent* event) {
    m_ui->m_defaultLotsSpinBox->setValue(GeneralSettings::defaultLotsPerOrder());
    m_ui->m_maximumLotsSpinBox->setValue(GeneralSettings::maximumLotsPerOrder());
    m_ui->m_orderDoubleConfirmCheckBox->setChecked(GeneralSettings::isOrderToBeDblConfirmed());
    m_ui->m_orderAutoDirectionCheckBox->setChecked(GeneralSettings::isOrderToBeAutoDirection());
    m_ui->m_orderEnableFillAltersCheckBox->setChecked(GeneralSettings::isFillAlertsEnabled());
    m_ui->m_positionDblConfirmCheckBox->setChecked(GeneralSettings::isPositionToBeDblConfirmed());
    m_ui->m_cumulativeVolumeCheckBox->setChecked(GeneralSettings::isDepthCumulativeVolume());
    m_ui->m_openPreviousChartCheckBox->setChecked(GeneralSettings::isOpenPreviousChart());
    m_ui->m_openCloseEnableCheckBox->setChecked(GeneralSettings::isAutoOpenCloseEnabled());
    m_ui->m_openCloseConfirmationCheckBox->setChecked(GeneralSettings::isAutoOpenCloseToBeDblConfirmed());
    QDialog::showEvent(event);
}

void GeneralSettingsDialog::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        m_ui->retranslateUi(this);
        // Looks up the current language afresh, so the language setting must already have changed
        // when this event arrives.
        applyLanguageFonts(this);
    }
    QDialog::changeEvent(event);
}

void GeneralSettingsDialog::onClickOKButton() {
    GeneralSettings::setDefaultLotsPerOrder(m_ui->m_defaultLotsSpinBox->value());
    GeneralSettings::setMaximumLotsPerOrder(m_ui->m_maximumLotsSpinBox->value());
    GeneralSettings::setIsOrderToBeDblConfirmed(m_ui->m_orderDoubleConfirmCheckBox->isChecked());
    GeneralSettings::setIsOrderToBeAutoDirection(m_ui->m_orderAutoDirectionCheckBox->isChecked());
    GeneralSettings::setIsFillAlertsEnabled(m_ui->m_orderEnableFillAltersCheckBox->isChecked());
    GeneralSettings::setIsPositionToBeDblConfirmed(m_ui->m_positionDblConfirmCheckBox->isChecked());
    GeneralSettings::setIsDepthCumulativeVolume(m_ui->m_cumulativeVolumeCheckBox->isChecked());
    GeneralSettings::setIsOpenPreviousChart(m_ui->m_openPreviousChartCheckBox->isChecked());
    GeneralSettings::setIsAutoOpenCloseEnabled(m_ui->m_openCloseEnableCheckBox->isChecked());
    GeneralSettings::setIsAutoOpenCloseToBeDblConfirmed(m_ui->m_openCloseConfirmationCheckBox->isChecked());
    // Comes after all the setters so that the saved state includes every edit.
    GeneralSettings::save();
    // 1 is QDialog::Accepted, which is what exec() then returns.
    done(1);
}

void GeneralSettingsDialog::onClickCancelButton() {
    // 0 is QDialog::Rejected, the same result as closing with Escape.
    done(0);
}
