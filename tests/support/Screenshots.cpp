/*
 * Renders a widget into a PNG named after its class, an optional case and the language current at
 * the moment of saving, so one test run in two languages leaves two files and a repeat overwrites
 * its own.
 */
#include "tests/support/Screenshots.h"

#include "tests/support/TestLanguage.h"

#include <QCoreApplication>
#include <QDir>
#include <QPixmap>
#include <QWidget>

namespace testsupport {

QString screenshotDir() {
    return QStringLiteral(QUORVEX_SCREENSHOT_DIR);
}

QString screenshotPath(const QString& className, const QString& caseName) {
    QString name = className;
    // Without a case no empty part is left: class Foo in English gives Foo-en.png, with case bar
    // Foo-bar-en.png.
    if (!caseName.isEmpty()) {
        name += QLatin1Char('-') + caseName;
    }
    return screenshotDir() + QLatin1Char('/') + name + QLatin1Char('-') + TestLanguage::currentCode() +
           QStringLiteral(".png");
}

bool saveScreenshot(QWidget* widget, const QString& className, const QString& caseName) {
    if (!widget || !QDir().mkpath(screenshotDir())) {
        return false;
    }
    QCoreApplication::sendPostedEvents();
    return widget->grab().save(screenshotPath(className, caseName), "PNG");
}

} // namespace testsupport
