#pragma once
// The program's one way into an ini file: every value is addressed by a group (the section) and a key, and
// booleans are stored as "Y" and "N". One instance on the user's settings file is shared by every part that
// keeps settings there. Main thread only; nothing locks it.

#include <QString>

#include <memory>

class QSettings;

class IniSetting {
public:
    // Opens the file in ini format; it need not exist yet (the first write creates it). A file that does
    // not parse as ini is logged and copied aside before anything is written back, so no hand-written
    // line is lost when the readable entries are saved.
    explicit IniSetting(const QString& filePath);
    ~IniSetting(); // writes pending changes
    Q_DISABLE_COPY_MOVE(IniSetting)

    // The stored text, or defaultValue when the key is missing. A hand-written unquoted value with commas
    // ("1,2,3") reads as its parts joined by ",".
    QString getString(const QString& group, const QString& key, const QString& defaultValue) const;
    void setString(const QString& group, const QString& key, const QString& value);

    // The stored decimal integer; 0 for a stored text that is not a number, defaultValue when missing.
    int getInt(const QString& group, const QString& key, const int& defaultValue) const;
    void setInt(const QString& group, const QString& key, const int& value);

    // True exactly when the stored text is "Y"; defaultValue when the key is missing.
    bool getBool(const QString& group, const QString& key, bool defaultValue) const;
    void setBool(const QString& group, const QString& key, bool value);

    // Removes the key, or with an empty key the whole group with all its keys.
    void remove(const QString& group, const QString& key);

    // Writes pending changes to the file and reloads changes made by others.
    void sync();

    const QString& filePath() const { return m_filePath; }

private:
    QString m_filePath;
    std::unique_ptr<QSettings> m_settings;
};
