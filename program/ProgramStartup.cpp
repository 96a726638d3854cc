#include "program/ProgramStartup.h"

#include "app/core/AppDataHelper.h"
#include "app/core/FontSetting.h"
#include "app/core/LanguageSetting.h"
#include "app/core/Logger.h"
#include "chart/model/IndicatorCatalogue.h"
#include "client/tradeclient/TradeClient.h"
#include "program/CommandLine.h"
#include "program/LoginDialog.h"

#include <QApplication>
#include <QDir>
#include <QFontDatabase>

#include <ace/Init_ACE.h>

namespace {

QString logFolder() {
    return AppDataHelper::dataDir() + QStringLiteral("/log");
}

} // namespace

void prepareProgram() {
    AppDataHelper::initDataDir();
    AppDataHelper::migrateFromOlderVersion();
    purgeDiagnosticLogs(logFolder(), 7);
    openDiagnosticLog(logFolder());
    // Looked up in the working folder; a missing file leaves the fonts of the font table.
    QFontDatabase::addApplicationFont(QStringLiteral("msyh.ttf"));
    // Qt looks for its plug-ins (the SQLite driver among them) beside the program too.
    QCoreApplication::addLibraryPath(QDir::toNativeSeparators(QCoreApplication::applicationDirPath()));
    LanguageSetting::installTranslator();
    LanguageSetting::loadLanguages();
    LanguageSetting::applyLastUsedLanguage();
    FontSettingStore::load();
    loadIndicatorCatalogue();
    buildDefaultIndicatorInfos();
}

std::unique_ptr<LoginDialog> showLoginDialog(const QStringList& arguments) {
    auto dialog = std::make_unique<LoginDialog>(nullptr, arguments);
    dialog->show();
    return dialog;
}

void shutdownProgram(std::unique_ptr<LoginDialog> dialog) {
    dialog.reset();
    TradeClient::closeInstance();
    closeDiagnosticLog();
}

int runProgram(int argc, char** argv) {
    ACE::init();
    int result = 0;
    {
        QApplication application(argc, argv);
        prepareProgram();
        // The one trade client; nothing is connected yet.
        TradeClient::instance();
        std::unique_ptr<LoginDialog> dialog = showLoginDialog(programArguments(argc, argv));
        result = QApplication::exec();
        shutdownProgram(std::move(dialog));
        ACE::fini();
    }
    return result;
}
