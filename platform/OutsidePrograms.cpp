/*
 * Supplies fixed file names as constants, without looking at the disk.
 */
#include "platform/OutsidePrograms.h"

QString updaterProgramName() {
    return QStringLiteral("Updater.exe");
}

QString moduleDescriptionFileName() {
    return QStringLiteral("Quorvex.xml");
}
