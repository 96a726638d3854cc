#pragma once
// The "Modify Font Size" dialog: the current language's font size in a spin box of 1 to 99. OK and Reset
// (size 10) end with 1, Cancel with 0; the main window stores the size and switches to the same language
// again, so that every open window re-applies its fonts.

#include <QDialog>

#include <memory>

namespace Ui {
class ModifyFontSizeDialog;
}

class ModifyFontSizeDialog : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ModifyFontSizeDialog)

public:
    explicit ModifyFontSizeDialog(int fontSize, QWidget* parent = nullptr);
    ~ModifyFontSizeDialog() override;

    int fontSize() const;

protected:
    void changeEvent(QEvent* event) override;

private Q_SLOTS:
    void onReset();
    void onOK();
    void onCancel();

private:
    std::unique_ptr<Ui::ModifyFontSizeDialog> m_ui;
};
