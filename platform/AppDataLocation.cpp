#include "platform/AppDataLocation.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStandardPaths>

namespace platform {

QString localAppDataLocation() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
}

QString executableDir() {
    if (QCoreApplication::instance() != nullptr) {
        return QCoreApplication::applicationDirPath();
    }
    // Without an application object Qt cannot tell; the kernel's link to the executable always can.
    const QFileInfo self(QStringLiteral("/proc/self/exe"));
    return QFileInfo(self.canonicalFilePath()).absolutePath();
}

} // namespace platform
