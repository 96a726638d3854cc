#pragma once
// The "General Settings" dialog: edits ten of the thirteen general settings and
// saves all thirteen on OK.

#include <QDialog>

#include <memory>

namespace Ui {
class GeneralSetting;
}

class GeneralSettingsDialog : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(GeneralSettingsDialog)

public:
    explicit GeneralSettingsDialog(QWidget* parent = nullptr);
    ~GeneralSettingsDialog() override;

protected:
    // Fills the controls from the current values each time the dialog is shown,
    // so abandoned edits of an earlier showing never come back.
    void showEvent(QShowEvent* event) override;
    // Re-translates the form and re-applies the language's fonts on a language
    // change.
    void changeEvent(QEvent* event) override;

private Q_SLOTS:
    void onClickOKButton();
    void onClickCancelButton();

private:
    std::unique_ptr<Ui::GeneralSetting> m_ui;
};
