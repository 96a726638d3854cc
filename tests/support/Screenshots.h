#pragma once
// The one screenshot helper of the window tests: writes the widget's picture to
// <build>/screenshots/<ClassName>[-<case>]-<language>.png, the language being the one TestLanguage made
// current ("en" or "zh_CN"). Open every picture written and look at it.

#include <QString>

class QWidget;

namespace testsupport {

// The folder the pictures go to.
QString screenshotDir();
// The file name for a class, an optional case and the current language.
QString screenshotPath(const QString& className, const QString& caseName = QString());
// Grabs the widget (its own window frame is not part of the picture) and writes it; false when the
// picture could not be written. Posted events are delivered first, so the picture shows what a user sees.
bool saveScreenshot(QWidget* widget, const QString& className, const QString& caseName = QString());

} // namespace testsupport
