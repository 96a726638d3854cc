#include "app/core/IniSetting.h"

#include "app/core/Logger.h"

#include <QDateTime>
#include <QFile>
#include <QSettings>
#include <QStringList>

#include <optional>

namespace {

QString pathOf(const QString& group, const QString& key) {
    return group + "/" + key;
}

// The stored text of a key, nothing when the key is missing. Qt reads an unquoted value that holds
// commas as a list; its parts are joined with the commas put back.
std::optional<QString> storedText(const QSettings& settings, const QString& group, const QString& key) {
    const QVariant value = settings.value(pathOf(group, key));
    if (!value.isValid()) {
        return std::nullopt;
    }
    if (value.typeId() == QMetaType::QStringList) {
        return value.toStringList().join(',');
    }
    return value.toString();
}

// Keeps the unreadable file under a name of its own next to it, because the settings object rewrites the
// file from the entries it could read.
void keepCorruptCopy(const QString& filePath) {
    const QString stamp = QDateTime::currentDateTime().toString("yyyyMMddhhmmss");
    QString copy = filePath + ".corrupt-" + stamp;
    for (int n = 2; QFile::exists(copy); ++n) {
        copy = filePath + ".corrupt-" + stamp + "-" + QString::number(n);
    }
    if (QFile::copy(filePath, copy)) {
        writeLog(LM_ERROR, "Ini Setting - Read<%s>, Error<format error>, the original is kept as <%s>",
                 filePath.toUtf8().constData(), copy.toUtf8().constData());
    } else {
        writeLog(LM_ERROR, "Ini Setting - Read<%s>, Error<format error>, the original could not be copied",
                 filePath.toUtf8().constData());
    }
}

} // namespace

IniSetting::IniSetting(const QString& filePath)
    : m_filePath(filePath), m_settings(std::make_unique<QSettings>(filePath, QSettings::IniFormat)) {
    if (m_settings->status() == QSettings::FormatError) {
        keepCorruptCopy(filePath);
    }
}

IniSetting::~IniSetting() = default;

QString IniSetting::getString(const QString& group, const QString& key, const QString& defaultValue) const {
    return storedText(*m_settings, group, key).value_or(defaultValue);
}

void IniSetting::setString(const QString& group, const QString& key, const QString& value) {
    m_settings->setValue(pathOf(group, key), value);
}

int IniSetting::getInt(const QString& group, const QString& key, const int& defaultValue) const {
    const std::optional<QString> text = storedText(*m_settings, group, key);
    if (!text) {
        return defaultValue;
    }
    bool ok = false;
    const int number = text->toInt(&ok);
    return ok ? number : 0;
}

void IniSetting::setInt(const QString& group, const QString& key, const int& value) {
    m_settings->setValue(pathOf(group, key), QString::number(value));
}

bool IniSetting::getBool(const QString& group, const QString& key, bool defaultValue) const {
    return getString(group, key, defaultValue ? "Y" : "N") == "Y";
}

void IniSetting::setBool(const QString& group, const QString& key, bool value) {
    m_settings->setValue(pathOf(group, key), value ? "Y" : "N");
}

void IniSetting::remove(const QString& group, const QString& key) {
    if (group.isEmpty() && key.isEmpty()) {
        // The settings object would take an empty path for "everything in the file".
        return;
    }
    m_settings->remove(key.isEmpty() ? group : pathOf(group, key));
}

void IniSetting::sync() {
    m_settings->sync();
    if (m_settings->status() == QSettings::AccessError) {
        writeLog(LM_ERROR, "Ini Setting - Write<%s>, Error<access error>, changes are not saved",
                 m_filePath.toUtf8().constData());
    }
}
