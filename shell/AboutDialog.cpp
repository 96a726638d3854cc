/*
 * Sets the form up once in the constructor, with the logo at its own size and the version put into
 * the title. After that it reacts only to a language change and to the OK button.
 */
#include "shell/AboutDialog.h"

#include "app/widgets/WidgetFontApplier.h"
#include "shell/ShellForms.h"
#include "ui_AboutDialog.h"

#include <QEvent>
#include <QPixmap>

AboutDialog::AboutDialog(QWidget* parent) : QDialog(parent), m_ui(std::make_unique<Ui::AboutDialog>()) {
    m_ui->setupUi(this);
    styleButtons({m_ui->m_okButton});
    applyLanguageFonts(this);
    const QPixmap logo(QStringLiteral(":/images/app_icon.png"));
    // A picture that fails to load leaves the label as the form laid it out.
    if (!logo.isNull()) {
        m_ui->m_logoLabel->resize(logo.size());
        m_ui->m_logoLabel->setPixmap(logo);
    }
    m_ui->m_titleLabel->setText(titleWithVersion(m_ui->m_titleLabel->text()));
    connect(m_ui->m_okButton, &QPushButton::clicked, this, &AboutDialog::onClickOKButton);
}

AboutDialog::~AboutDialog() = default;

QString AboutDialog::titleWithVersion(const QString& title) {
    const QString marker = QStringLiteral("XXX");
    const qsizetype at = title.indexOf(marker);
    if (title.isEmpty() || at < 0) {
        return title;
    }
    // replace() edits in place and the argument is const, so it works on a copy; "About XXX" has
    // the marker at 6 and becomes "About 4.5.1".
    QString result = title;
    return result.replace(at, marker.size(), QLatin1String(kProgramVersion));
}

void AboutDialog::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        m_ui->retranslateUi(this);
        applyLanguageFonts(this);
    }
    QDialog::changeEvent(event);
}

void AboutDialog::onClickOKButton() {
    close();
}
