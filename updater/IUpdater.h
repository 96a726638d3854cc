#pragma once
// The interface of the update library. The outside update program is compiled against this header and
// the order of the virtual operations below: never reorder, insert or remove one. std::string crosses the
// library boundary, so the program and the library share one C++ runtime.

#include <string>

#define QVX_UPDATER_EXPORT __attribute__((visibility("default")))

class QVX_UPDATER_EXPORT IUpdater {
public:
    IUpdater(const IUpdater&);
    virtual ~IUpdater();
    IUpdater& operator=(const IUpdater&);

    // A new updater; the caller deletes it through the virtual destructor.
    static IUpdater* CreateUpdater();

    // True when the user chose to skip this module's update prompts for the rest of today.
    virtual bool isIgnoredToday(const std::string& moduleFile) = 0;
    // Takes the machine-wide single-instance lock of the module without waiting; it lasts until this
    // object is deleted. False when another update program holds it or the description is invalid.
    virtual bool lockInstance(const std::string& moduleFile) = 0;
    // True when the update server offers a newer version; newVersion then holds it with its dots removed.
    virtual bool checkVersion(const std::string& moduleFile, std::string& newVersion) = 0;
    // Downloads the server's module description and the installer image it names, and verifies the
    // image's digest. Throws std::logic_error("File not exists") when the image cannot be read back.
    virtual bool downloadUpdate(const std::string& moduleFile, std::string& newModuleFile,
                                std::string& moduleName, std::string& imagePath, bool showProgress) = 0;
    // Asks the user to close the module and to confirm, verifies the image again and starts the
    // installer. True only when the installer was started.
    virtual bool install(const std::string& version, const std::string& moduleName,
                         const std::string& imagePath) = 0;
    // Skips the module's update prompts for the rest of today.
    virtual void ignoreToday(const std::string& moduleFile) = 0;

protected:
    IUpdater();
};
