#pragma once
// The update library's implementation of IUpdater: one module's update workflow for the outside update
// program. Every operation reads the module description file again; the only state kept between calls is
// the single-instance lock and the image that downloadUpdate last verified, which install checks again.

#include "updater/IUpdater.h"

#include <QString>

#include <memory>
#include <string>

class ModuleDescription;
class NamedMutex;

class UpdaterImp final : public IUpdater {
public:
    // Blocking transfer limits, in milliseconds.
    static constexpr int kVersionFileTimeout = 5000;
    static constexpr int kModuleFileTimeout = 10000;
    static constexpr int kImageTimeout = 600000;

    UpdaterImp();
    ~UpdaterImp() override;
    UpdaterImp(const UpdaterImp&) = delete;
    UpdaterImp& operator=(const UpdaterImp&) = delete;

    bool isIgnoredToday(const std::string& moduleFile) override;
    bool lockInstance(const std::string& moduleFile) override;
    bool checkVersion(const std::string& moduleFile, std::string& newVersion) override;
    bool downloadUpdate(const std::string& moduleFile, std::string& newModuleFile, std::string& moduleName,
                        std::string& imagePath, bool showProgress) override;
    bool install(const std::string& version, const std::string& moduleName,
                 const std::string& imagePath) override;
    void ignoreToday(const std::string& moduleFile) override;

    // True when a process runs whose executable's file name, cut before its first ".", is `name`
    // exactly (case-sensitive).
    static bool isModuleRunning(const QString& name);
    // Replaces the kept lock by a new one of that name and takes it without waiting.
    bool createInstanceLock(const QString& mutexName);
    bool holdsInstanceLock() const;
    // Today as "yyyy.MM.dd".
    static QString today();
    // "ignore.txt" in the module's local folder; empty when the description is invalid.
    static QString ignoreFilePath(const std::string& moduleFile);

    // Server locations: the description's url with "/" appended unless it ends in "/" or "\", then the
    // file name.
    static QString baseUrl(const ModuleDescription& module);
    static QString versionFileUrl(const ModuleDescription& module);
    static QString moduleFileUrl(const ModuleDescription& module);
    static QString imageUrl(const ModuleDescription& module);
    // Local locations: the per-user application data folder + "/" + module name, created when missing.
    static QString localDir(const QString& moduleName);
    static QString localVersionFile(const ModuleDescription& module);
    static QString localModuleFile(const ModuleDescription& module);
    static QString localImage(const ModuleDescription& module);
    // The whole content of a local file read in text mode; empty when it cannot be opened.
    static QString readFile(const QString& path);

    // A version text read as a number: every "." removed, surrounding white space ignored, read as a
    // decimal integer; 0 when the rest is not a number (or does not fit 64 bits).
    static qint64 versionNumber(const QString& text);
    // A file name that stays inside the folder it is joined to: not empty, not "." or "..", no "/" or "\",
    // not absolute.
    static bool isPlainFileName(const QString& name);
    // `url` lies at or below `base`: the same scheme, host and port, and a path that begins with the
    // base's path and climbs no "..".
    static bool isUrlWithin(const QString& base, const QString& url);

private:
    std::unique_ptr<NamedMutex> m_instanceLock;
    // The image that downloadUpdate verified last, with the checksum it matched.
    QString m_verifiedImage;
    std::string m_verifiedChecksum;
};
