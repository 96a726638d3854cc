#pragma once
// The "Server Setting" dialog of the login dialog: the trading server's address and port, validated. It
// reads and writes no file; the login dialog fills it and stores what was accepted.
//
// Address rule: not empty; any letter makes it a host name (valid); otherwise exactly four dot-separated
// parts, each read as a decimal number between 0 and 255 (a part that is no number reads as 0). The port
// must be above 0; the connection itself refuses one above 65535.

#include <QDialog>

#include <memory>

namespace Ui {
class ServerSetting;
}

class ServerSettingDialog : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ServerSettingDialog)

public:
    explicit ServerSettingDialog(QWidget* parent = nullptr);
    ~ServerSettingDialog() override;

    void setIP(const QString& address);
    void setPort(int port);
    QString getIP() const { return m_address; }
    int getPort() const { return m_port; }
    // A valid address and a port above 0 stored together.
    bool isValid() const;
    static bool isValidAddress(const QString& address);

protected:
    // Re-translates the form and re-applies the fonts; the typed address and port stay in their fields.
    void changeEvent(QEvent* event) override;

private Q_SLOTS:
    void clickOK();
    void clickCancel();
    void onIPChanged(const QString& text);

private:
    std::unique_ptr<Ui::ServerSetting> m_ui;
    QString m_address;
    int m_port = 0;
};
