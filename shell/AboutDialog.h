#pragma once
// The "About Us" dialog: the program's logo, name and version, and the makers' notice.

#include <QDialog>

#include <memory>

namespace Ui {
class AboutDialog;
}

// The version shown in the title.
inline constexpr const char* kProgramVersion = "4.5.1";

class AboutDialog : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AboutDialog)

public:
    explicit AboutDialog(QWidget* parent = nullptr);
    ~AboutDialog() override;

    // The title text with its first "XXX" replaced by the version; unchanged without one.
    static QString titleWithVersion(const QString& title);

protected:
    void changeEvent(QEvent* event) override;

private Q_SLOTS:
    void onClickOKButton();

private:
    std::unique_ptr<Ui::AboutDialog> m_ui;
};
