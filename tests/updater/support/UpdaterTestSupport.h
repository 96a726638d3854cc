#pragma once
// Helpers shared by the update tests: module description files, the digest as the publisher computes it,
// the library's settings file, and a hand that answers message boxes.

#include <QApplication>
#include <QByteArray>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>

namespace updatertest {

struct ModuleFields {
    QString version = QStringLiteral("1.2.3");
    QString versionFile = QStringLiteral("version.txt");
    QString image = QStringLiteral("Quorvex-1.2.4.deb");
    QString url;
    QString checksum = QStringLiteral("00");
};

inline QByteArray moduleXml(const ModuleFields& f) {
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Module>\n"
                          "  <version>%1</version>\n  <versionFile>%2</versionFile>\n"
                          "  <image>%3</image>\n  <url>%4</url>\n  <checksum>%5</checksum>\n</Module>\n")
        .arg(f.version.toHtmlEscaped(), f.versionFile.toHtmlEscaped(), f.image.toHtmlEscaped(),
             f.url.toHtmlEscaped(), f.checksum.toHtmlEscaped())
        .toUtf8();
}

inline bool writeFile(const QString& path, const QByteArray& content) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        return false;
    }
    return file.write(content) == content.size();
}

inline QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The digest as the publisher computes it, by another implementation than the library's.
inline QString publisherDigest(const QByteArray& content, const QByteArray& salt) {
    return QString::fromLatin1(
        QCryptographicHash::hash(content + salt, QCryptographicHash::Sha256).toHex().toUpper());
}

// Writes one key of the library's settings file.
inline void setUpdaterSetting(const QString& settingsFile, const QString& key, const QVariant& value) {
    QSettings settings(settingsFile, QSettings::IniFormat);
    settings.setValue(QStringLiteral("Updater/") + key, value);
    settings.sync();
}

// Answers the message boxes that show while it lives, one answer per showing, in order; a showing beyond
// the answers is rejected. `before` runs just before an answer is given (index, box).
class MessageBoxAnswerer : public QObject {
public:
    explicit MessageBoxAnswerer(QList<QMessageBox::StandardButton> answers,
                                std::function<void(int, QMessageBox*)> before = {})
        : m_answers(std::move(answers)), m_before(std::move(before)) {
        connect(&m_timer, &QTimer::timeout, this, [this] { poll(); });
        m_timer.start(20);
    }

    const QStringList& texts() const { return m_texts; }
    const QStringList& titles() const { return m_titles; }
    int shown() const { return static_cast<int>(m_texts.size()); }

private:
    void poll() {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QMessageBox*>(widget);
            if (!box || !box->isVisible()) {
                continue;
            }
            const int index = static_cast<int>(m_texts.size());
            m_texts.append(box->text());
            m_titles.append(box->windowTitle());
            if (m_before) {
                m_before(index, box);
            }
            if (index < m_answers.size() && box->button(m_answers.at(index))) {
                box->button(m_answers.at(index))->click();
            } else {
                box->reject();
            }
            return;
        }
    }

    QList<QMessageBox::StandardButton> m_answers;
    std::function<void(int, QMessageBox*)> m_before;
    QStringList m_texts;
    QStringList m_titles;
    QTimer m_timer;
};

} // namespace updatertest
