#include "app/core/LanguageSetting.h"

#include "app/core/AppDataHelper.h"
#include "app/core/DBOperator.h"
#include "app/core/DbStatements.h"
#include "app/core/Logger.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QSqlQuery>
#include <QTranslator>

namespace {

struct State {
    // Owned by the application object, so it goes with it; the pointer then reads
    // null.
    QPointer<QTranslator> translator;
    std::map<QString, int> languageIds;
    std::map<QString, QString> languageFiles;
    QString currentLanguageName;
    QString lastUsedLanguageName;
    // The database that the list came from, where the last-used flag is kept.
    QString databaseFile;
};

State& state() {
    static State s;
    return s;
}

// Marks name as the one last-used language, in one transaction so that a
// failure never leaves the table with no or two last-used rows.
void storeLastUsed(const QString& databaseFile, const QString& name) {
    DBOperator db(databaseFile, loadLanguagesConnectionName());
    if (!db.createConnection()) {
        return;
    }
    if (!db.transaction()) {
        writeLog(LM_ERROR, "Language Setting - failed to begin the LastUsed update - error: %s",
                 db.lastError().toUtf8().constData());
        return;
    }
    bool ok = db.executeNonQuery(QStringLiteral("update Languages set LastUsed = 0"));
    if (!ok) {
        writeLog(LM_ERROR, "Language Setting - failed to reset all LastUsed flags.");
    } else {
        ok = db.executeNonQuery(QStringLiteral("update Languages set LastUsed = 1 where Language = ?"),
                                QVariantList{name});
        if (!ok) {
            writeLog(LM_ERROR, "Language Setting - failed to update the LastUsed flag.");
        }
    }
    if (ok && !db.commit()) {
        writeLog(LM_ERROR, "Language Setting - failed to commit the LastUsed flags - error: %s",
                 db.lastError().toUtf8().constData());
        ok = false;
    }
    if (!ok) {
        db.rollback();
    }
}

} // namespace

void LanguageSetting::installTranslator() {
    State& s = state();
    if (s.translator || !QCoreApplication::instance()) {
        return;
    }
    s.translator = new QTranslator(QCoreApplication::instance());
    // An empty translator installs but reports false; it holds the translations
    // from the first switch on.
    QCoreApplication::installTranslator(s.translator);
}

void LanguageSetting::loadLanguages() {
    loadLanguages(AppDataHelper::dataDbPath());
}

void LanguageSetting::loadLanguages(const QString& databaseFile) {
    State& s = state();
    s.databaseFile = databaseFile;
    DBOperator db(databaseFile, loadLanguagesConnectionName());
    db.setReadOnly(true);
    if (!db.createConnection()) {
        return;
    }
    QSqlQuery query;
    if (!db.executeQuery(query, selectLanguagesSql())) {
        return;
    }
    while (query.next()) {
        const int id = query.value(0).toInt();
        const QString name = query.value(1).toString();
        // A name listed twice keeps its first row.
        s.languageIds.emplace(name, id);
        s.languageFiles.emplace(name, query.value(2).toString());
        if (query.value(3).toInt() == 1) {
            s.lastUsedLanguageName = name;
        }
    }
    query.finish();
}

void LanguageSetting::applyLastUsedLanguage() {
    setLanguage(state().lastUsedLanguageName);
}

void LanguageSetting::setLanguage(const QString& name) {
    State& s = state();
    const auto file = s.languageFiles.find(name);
    if (file == s.languageFiles.end()) {
        return;
    }
    s.currentLanguageName = name;
    storeLastUsed(s.databaseFile, name);
    if (!s.translator) {
        return;
    }
    // The file ships beside the program; a relative name is looked up there
    // rather than in whatever the working folder happens to be. A file that does
    // not load leaves the translator empty (source texts).
    if (!s.translator->load(file->second, AppDataHelper::appDir())) {
        writeLog(LM_ERROR, "Language Setting - failed to load the translation file - file: %s",
                 file->second.toUtf8().constData());
    }
    // Loading posts a language change to the application, which posts one to
    // every window; both are delivered here so that every open window shows the
    // new language when the switch returns.
    for (int pass = 0; pass < 2; ++pass) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
    }
}

QString LanguageSetting::currentLanguage() {
    return state().currentLanguageName;
}

int LanguageSetting::currentLanguageID() {
    const State& s = state();
    const auto it = s.languageIds.find(s.currentLanguageName);
    return it == s.languageIds.end() ? -1 : it->second;
}

const std::map<QString, QString>& LanguageSetting::translationFiles() {
    return state().languageFiles;
}
