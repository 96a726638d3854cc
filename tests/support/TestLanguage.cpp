/*
 * Switches the interface language for tests and translates between short codes and the names
 * LanguageSetting works with. The link between the two is the translation file name:
 * languageName() builds it from a code and searches the list, currentCode() strips it back to the
 * code. setUp() has to run first, as it loads that list.
 */
#include "tests/support/TestLanguage.h"

#include "app/core/AppDataHelper.h"
#include "app/core/FontSetting.h"
#include "app/core/LanguageSetting.h"

#include <QFile>

namespace testsupport {

const QString TestLanguage::kEnglish = QStringLiteral("en");
const QString TestLanguage::kChinese = QStringLiteral("zh_CN");

namespace {

// Shared by all test classes in the process, so the costly preparation runs once.
bool& prepared() {
    static bool done = false;
    return done;
}

} // namespace

void TestLanguage::setUp() {
    if (!prepared()) {
        AppDataHelper::setAppDir(QStringLiteral(QUORVEX_BIN_DIR));
        AppDataHelper::initDataDir();
        LanguageSetting::installTranslator();
        LanguageSetting::loadLanguages();
        FontSettingStore::load();
        prepared() = true;
    }
    // Runs on every call, so a repeated setUp() still returns to English.
    use(kEnglish);
}

QString TestLanguage::languageName(const QString& code) {
    // The language list names each language's translation file "quorvex_<code>.qm".
    const QString file = QStringLiteral("quorvex_") + code + QStringLiteral(".qm");
    for (const auto& [name, translation] : LanguageSetting::translationFiles()) {
        if (translation == file) {
            return name;
        }
    }
    return QString();
}

bool TestLanguage::use(const QString& code) {
    const QString name = languageName(code);
    if (name.isEmpty()) {
        return false;
    }
    LanguageSetting::setLanguage(name);
    // Success is judged by the language now current, not by the call having been made.
    return LanguageSetting::currentLanguage() == name;
}

QString TestLanguage::currentCode() {
    const auto& files = LanguageSetting::translationFiles();
    const auto it = files.find(LanguageSetting::currentLanguage());
    // A current language that is missing from the list, as before the list is loaded, counts as
    // English.
    if (it == files.end()) {
        return kEnglish;
    }
    QString code = it->second;
    // For example, quorvex_zh_CN.qm becomes zh_CN.
    code.remove(QStringLiteral("quorvex_"));
    code.remove(QStringLiteral(".qm"));
    return code;
}

} // namespace testsupport
