/*
 * Lets the user edit a server address and port and stores them only when both pass their checks.
 * The stored pair and the text in the fields are separate: the setters write both, typing changes
 * only the fields, and OK copies the fields into the stored pair. After a cancel the getters
 * therefore still give the values from before the dialog was run.
 */
#include "shell/ServerSettingDialog.h"

#include "app/widgets/WidgetFontApplier.h"
#include "app/widgets/WindowHelpers.h"
#include "shell/ShellForms.h"
#include "ui_ServerSettingDialog.h"

#include <QEvent>
#include <QIntValidator>

ServerSettingDialog::ServerSettingDialog(QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::ServerSetting>()) {
    m_ui->setupUi(this);
    styleButtons({m_ui->m_okButton, m_ui->m_cancelButton});
    // The line edit does not own a validator, so it is made the parent to have it deleted. Without
    // a range the validator admits 0 and negative numbers, which clickOK() refuses.
    m_ui->m_portEdit->setValidator(new QIntValidator(m_ui->m_portEdit));
    applyLanguageFonts(this);
    connect(m_ui->m_okButton, &QPushButton::clicked, this, &ServerSettingDialog::clickOK);
    connect(m_ui->m_cancelButton, &QPushButton::clicked, this, &ServerSettingDialog::clickCancel);
    connect(m_ui->m_ipEdit, &QLineEdit::textChanged, this, &ServerSettingDialog::onIPChanged);
}

ServerSettingDialog::~ServerSettingDialog() = default;

void ServerSettingDialog::setIP(const QString& address) {
    m_address = address;
    m_ui->m_ipEdit->setText(address);
}

void ServerSettingDialog::setPort(int port) {
    m_port = port;
    m_ui->m_portEdit->setText(QString::number(port));
}

bool ServerSettingDialog::isValid() const {
    return isValidAddress(m_address) && m_port > 0;
}

bool ServerSettingDialog::isValidAddress(const QString& address) {
    if (address.isEmpty()) {
        return false;
    }
    for (const QChar c : address) {
        if (c.isLetter()) {
            return true;
        }
    }
    const QStringList parts = address.split(QLatin1Char('.'));
    if (parts.size() != 4) {
        return false;
    }
    for (const QString& part : parts) {
        // A part that is no number reads as 0 and passes.
        const int value = part.toInt();
        if (value < 0 || value > 255) {
            return false;
        }
    }
    return true;
}

void ServerSettingDialog::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        // Re-translating a form empties its line edits; what the user typed is put back.
        const QString typedAddress = m_ui->m_ipEdit->text();
        const QString typedPort = m_ui->m_portEdit->text();
        m_ui->retranslateUi(this);
        // This also fires onIPChanged(), which enables OK again if emptying the field had disabled
        // it.
        m_ui->m_ipEdit->setText(typedAddress);
        m_ui->m_portEdit->setText(typedPort);
        applyLanguageFonts(this);
    }
    QDialog::changeEvent(event);
}

void ServerSettingDialog::clickOK() {
    const QString address = m_ui->m_ipEdit->text();
    if (!isValidAddress(address)) {
        showMessageBox(QMessageBox::Warning, tr("Warning"),
                       tr("the IP address is invalid, please input again."));
        return;
    }
    // An empty text or a number too large for int reads as 0 and is refused below.
    const int port = m_ui->m_portEdit->text().toInt();
    if (port <= 0) {
        showMessageBox(QMessageBox::Warning, tr("Warning"),
                       tr("the port number is invalid, please input again."));
        return;
    }
    // Stored only after both checks and before done(), so whoever ran the dialog can read the new
    // pair on return.
    m_address = address;
    m_port = port;
    done(1);
}

void ServerSettingDialog::clickCancel() {
    done(0);
}

void ServerSettingDialog::onIPChanged(const QString& text) {
    m_ui->m_okButton->setEnabled(isValidAddress(text));
}
