// The start-up prepares the data folder, the log, the languages, the fonts and the indicator catalogue
// before the login dialog; the shutdown deletes the trade client while the log still takes its lines.

#include "app/core/AppDataHelper.h"
#include "app/core/FontSetting.h"
#include "app/core/LanguageSetting.h"
#include "app/core/Logger.h"
#include "chart/model/IndicatorCatalogue.h"
#include "client/tradeclient/TradeClient.h"
#include "program/LoginDialog.h"
#include "program/ProgramStartup.h"
#include "sim/Simulator.h"
#include "tests/program/support/ProgramFixture.h"
#include "tests/support/SimSession.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QtTest>

class TestProgramStartup : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void startUpPreparesEverythingTheDialogNeeds() {
        // A fresh sandbox: no data folder, so no log folder either.
        AppDataHelper::setAppDir(QStringLiteral(QUORVEX_BIN_DIR));
        const QString logFolder = AppDataHelper::dataDir() + QStringLiteral("/log");
        QVERIFY(!QDir(logFolder).exists());
        prepareProgram();
        QVERIFY(QFile::exists(AppDataHelper::dataDbPath()));
        QVERIFY(QFile::exists(AppDataHelper::configDbPath()));
        QVERIFY(QDir(logFolder).exists());
        QVERIFY(diagnosticLogPath().startsWith(logFolder));
        QVERIFY(QFile::exists(diagnosticLogPath()));
        QCOMPARE(LanguageSetting::translationFiles().size(), std::size_t(2));
        QCOMPARE(LanguageSetting::currentLanguage(), QStringLiteral("English"));
        QVERIFY(FontSettingStore::fontMap(LanguageSetting::currentLanguageID()) != nullptr);
        QVERIFY(!indicatorCatalogue().empty());
        QVERIFY(QCoreApplication::libraryPaths().contains(QCoreApplication::applicationDirPath()));

        // The dialog of a run without arguments: the user list of the data database, nothing typed.
        std::unique_ptr<LoginDialog> dialog = showLoginDialog({});
        QVERIFY(dialog->isVisible());
        QVERIFY(!dialog->isAttempting());
        QVERIFY(dialog->passwordEdit()->text().isEmpty());

        // The shutdown: the trade client goes while the log is open (its connection's end is logged),
        // then the log closes.
        programtest::ProgramFixture fixture;
        QVERIFY(fixture.start());
        TradeClient* client = TradeClient::instance();
        QVERIFY(client->connect("127.0.0.1", fixture.port()));
        QVERIFY(fixture.simulator().waitForClient(5000) >= 0);
        const QString log = diagnosticLogPath();
        shutdownProgram(std::move(dialog));
        QVERIFY(diagnosticLogPath().isEmpty());
        QFile file(log);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.readAll().contains("Trade Client - Connection is lost"));
        // A new trade client would be a new object: the old one is gone.
        QVERIFY(TradeClient::instance() != nullptr);
        TradeClient::closeInstance();
    }
};

QTEST_MAIN(TestProgramStartup)
#include "tst_program_startup.moc"
