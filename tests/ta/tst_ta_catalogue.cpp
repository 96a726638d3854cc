// The indicator catalogue in the built "Quorvex.dat": its five views list exactly the library's functions
// with their metadata and parameters in parameter order, plus the program's own four indicators.
#include "ta/ta_libc.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

#include <algorithm>
#include <map>
#include <set>

namespace {

// One row of a parameter view. Type and flag are plain ints, so the same struct serves inputs,
// optional inputs and outputs, for which the library has a separate enum each.
struct Param {
    int type;
    QString name;
    int flag;
};

using ParamLists = std::map<QString, std::vector<Param>>;

} // namespace

// The tests read the database through run() and params() and ask the library about the same names
// through handle(). A name with no handle is treated as one of the program's own indicators, so it
// is checked against literals here instead of against library metadata. The position of a row
// within its indicator stands for the library's parameter index.
class TestTaCatalogue : public QObject {
    Q_OBJECT

private:
    // A handle to the named connection "catalogue", opened in initTestCase and shared by the
    // tests, which only select from it.
    QSqlDatabase m_db;

    // A failed statement is logged, not thrown: the query comes back inactive, next() gives false
    // at once and the caller sees no rows. The callers therefore check counts or look up required
    // names, which turns a broken view into a test failure.
    QSqlQuery run(const QString& sql) {
        QSqlQuery q(m_db);
        if (!q.exec(sql)) {
            qWarning("%s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
        }
        return q;
    }

    // Rows of one parameter view grouped by indicator, in the view's order.
    ParamLists params(const QString& view) {
        ParamLists lists;
        // The query has no order by, so the view itself must deliver the parameters in order. Rows
        // of different indicators may interleave, since push_back keeps the arrival order within
        // each name. An indicator without rows gets no key at all.
        QSqlQuery q =
            run("select v.IndicatorName, v.ParamType, v.ParamName, v.ParamFlag from " + view + " v");
        while (q.next()) {
            lists[q.value(0).toString()].push_back(
                {q.value(1).toInt(), q.value(2).toString(), q.value(3).toInt()});
        }
        return lists;
    }

    // Null means that the library does not know the name. The temporary Latin-1 array lives until
    // the end of the full expression, so its pointer stays valid during the lookup.
    static const TA_FuncHandle* handle(const QString& name) {
        const TA_FuncHandle* h = nullptr;
        return TA_GetFuncHandle(name.toLatin1().constData(), &h) == TA_SUCCESS ? h : nullptr;
    }

private slots:
    void initTestCase() {
        const QString path = QStringLiteral(QUORVEX_BIN_DIR "/Quorvex.dat");
        QVERIFY2(QFile::exists(path), qPrintable(path));
        m_db = QSqlDatabase::addDatabase("QSQLITE", "catalogue");
        m_db.setDatabaseName(path);
        // Set before open(), where the options take effect. Read-only access keeps the test from
        // changing the built file.
        m_db.setConnectOptions("QSQLITE_OPEN_READONLY");
        QVERIFY2(m_db.open(), qPrintable(m_db.lastError().text()));
    }
    void cleanupTestCase() {
        m_db.close();
        // The member has to let go of the connection before removeDatabase, because Qt warns about
        // a connection still in use and leaves its queries unusable.
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase("catalogue");
    }

    // VIndicators, read as the chart reads it: every library function once with its header, then the own
    // indicators, grouped by ascending group name.
    void indicatorsAreTheLibraryFunctions() {
        QSqlQuery q =
            run("select i.Name, i.CamelCaseName, i.GroupName, i.Hint, i.Flag, i.InTALib from VIndicators i "
                "order by i.GroupName asc");
        QStringList library, own, groups;
        while (q.next()) {
            const QString name = q.value(0).toString();
            // Collected for both kinds of indicator, so the order check below covers the whole
            // result, the own group included.
            groups.append(q.value(2).toString());
            if (q.value(5).toInt() == 0) {
                own.append(name);
                QCOMPARE(q.value(2).toString(), QString("Custom Indicators"));
                // An own indicator must not share its name with a library function, since handle()
                // is what tells the two apart in the other tests.
                QVERIFY(handle(name) == nullptr);
                continue;
            }
            library.append(name);
            const TA_FuncInfo* info = nullptr;
            QVERIFY2(TA_GetFuncInfo(handle(name), &info) == TA_SUCCESS, qPrintable(name));
            QCOMPARE(q.value(1).toString(), QString(info->camelCaseName));
            QCOMPARE(q.value(2).toString(), QString(info->group));
            QCOMPARE(q.value(3).toString(), QString(info->hint));
            QCOMPARE(q.value(4).toInt(), info->flags);
        }
        // Sorting a copy and comparing proves the order without fixing the group names.
        // QStringList::sort is case-sensitive, so the database must order the names in the same
        // way.
        QStringList sortedGroups = groups;
        sortedGroups.sort();
        QCOMPARE(groups, sortedGroups);
        // The rows came in group order and need sorting by name. The expected list is left as the
        // library hands it out, so that must be name order too. A missing, extra or repeated row
        // makes the lists differ.
        library.sort();
        QStringList expected;
        // A lambda without captures converts to the C callback type, so the list travels through
        // the untyped pointer instead.
        TA_ForEachFunc([](const TA_FuncInfo* fi, void* o) { static_cast<QStringList*>(o)->append(fi->name); },
                       &expected);
        QCOMPARE(library, expected);
        // The fixed numbers catch a function that is gone from the library and the catalogue
        // alike, which the list comparison above would accept.
        QCOMPARE(library.size(), 160);
        QCOMPARE(int(std::count(groups.begin(), groups.end(), QString("Pattern Recognition"))), 61);
        own.sort();
        QCOMPARE(own, QStringList({"KDJ", "MALASTTRADEDVOLUME", "MAVOLUME", "RSV"}));
    }

    // Each library function's inputs, optional inputs and outputs, in parameter order.
    void parametersMatchTheLibrary() {
        const ParamLists inputs = params("VInputParameters");
        const ParamLists opts = params("VOptionalInputParameters");
        const ParamLists outputs = params("VOutputParameters");
        std::set<QString> known;
        QSqlQuery names = run("select Name from VIndicators");
        while (names.next()) {
            known.insert(names.value(0).toString());
        }
        // The main loop below walks the known names, so rows filed under another name would go
        // unnoticed there. This check finds them first.
        for (const ParamLists* lists : {&inputs, &opts, &outputs}) {
            for (const auto& [name, list] : *lists) {
                QVERIFY2(known.count(name) == 1, qPrintable("rows of an unknown indicator: " + name));
            }
        }
        // A function without parameters of one kind has no key in that map. It yields an empty
        // list, whose size 0 is then compared with the library's count.
        auto listOf = [](const ParamLists& lists, const QString& name) {
            const auto it = lists.find(name);
            return it == lists.end() ? std::vector<Param>{} : it->second;
        };
        // Counts up once per library function and down once per function checked: 160 up and 160
        // down end at 0. As known is a set, a repeated row cannot count down twice and hide a
        // missing function.
        int checked = 0;
        TA_ForEachFunc([](const TA_FuncInfo*, void* c) { ++*static_cast<int*>(c); }, &checked);
        for (const QString& name : known) {
            const TA_FuncHandle* h = handle(name);
            if (h == nullptr) {
                continue;
            }
            const TA_FuncInfo* info = nullptr;
            QCOMPARE(TA_GetFuncInfo(h, &info), TA_SUCCESS);
            const std::vector<Param> in = listOf(inputs, name);
            // The sizes are compared before indexing. QCOMPARE returns from the test on a
            // mismatch, so in[i] stays within the list.
            QCOMPARE(in.size(), size_t(info->nbInput));
            // Counts real inputs alone, so a price input in between does not shift them. The first
            // real input expects flag 8 and a later one 1, while the other types keep the
            // library's flags.
            int reals = 0;
            for (unsigned i = 0; i < info->nbInput; ++i) {
                const TA_InputParameterInfo* p = nullptr;
                QCOMPARE(TA_GetInputParameterInfo(h, i, &p), TA_SUCCESS);
                QCOMPARE(in[i].type, int(p->type));
                QCOMPARE(in[i].name, QString(p->paramName));
                // A real input names the series it reads: the close, then the open.
                const int flag = p->type == TA_Input_Real ? (reals++ == 0 ? 8 : 1) : p->flags;
                QCOMPARE(in[i].flag, flag);
            }
            const std::vector<Param> opt = listOf(opts, name);
            QCOMPARE(opt.size(), size_t(info->nbOptInput));
            for (unsigned j = 0; j < info->nbOptInput; ++j) {
                const TA_OptInputParameterInfo* p = nullptr;
                QCOMPARE(TA_GetOptInputParameterInfo(h, j, &p), TA_SUCCESS);
                QCOMPARE(opt[j].type, int(p->type));
                QCOMPARE(opt[j].name, QString(p->paramName));
                QCOMPARE(opt[j].flag, p->flags);
            }
            const std::vector<Param> out = listOf(outputs, name);
            QCOMPARE(out.size(), size_t(info->nbOutput));
            for (unsigned k = 0; k < info->nbOutput; ++k) {
                const TA_OutputParameterInfo* p = nullptr;
                QCOMPARE(TA_GetOutputParameterInfo(h, k, &p), TA_SUCCESS);
                QCOMPARE(out[k].type, int(p->type));
                QCOMPARE(out[k].name, QString(p->paramName));
                QCOMPARE(out[k].flag, p->flags);
            }
            --checked;
        }
        QCOMPARE(checked, 0);
    }

    void optionalInputTexts() {
        QSqlQuery q = run("select voip.IndicatorName, voip.ParamType, voip.ParamName, voip.ParamFlag, "
                          "voip.ParamDisplayName, voip.ParamHint, voip.ParamDefaultValue "
                          "from VOptionalInputParameters voip");
        std::map<QString, unsigned> position;
        int rows = 0;
        while (q.next()) {
            const QString name = q.value(0).toString();
            // A new name starts at 0 and the postfix increment hands out 0, 1, 2 for its
            // successive rows, even when indicators interleave.
            const unsigned j = position[name]++;
            const TA_FuncHandle* h = handle(name);
            ++rows;
            // With no library text to compare against, an own indicator just needs a display name
            // that is not empty.
            if (h == nullptr) {
                QVERIFY(!q.value(4).toString().isEmpty());
                continue;
            }
            const TA_OptInputParameterInfo* p = nullptr;
            QCOMPARE(TA_GetOptInputParameterInfo(h, j, &p), TA_SUCCESS);
            QCOMPARE(q.value(4).toString(), QString(p->displayName));
            QCOMPARE(q.value(5).toString(), QString(p->hint));
            // QCOMPARE on doubles allows a tiny relative difference, so a default stored as text
            // may lose its last bits.
            QCOMPARE(q.value(6).toDouble(), p->defaultValue);
        }
        // Without a minimum, an empty view would pass, as the loop would have compared nothing.
        QVERIFY(rows > 100);
    }

    // Colours are three integers 0..255, widths at least 1.
    void outputStyles() {
        QSqlQuery q = run("select vop.IndicatorName, vop.ParamType, vop.ParamName, vop.ParamFlag, vop.Color, "
                          "vop.Width from VOutputParameters vop");
        int rows = 0;
        while (q.next()) {
            ++rows;
            const QStringList parts = q.value(4).toString().split(',');
            // split keeps empty parts: "1,,2" gives three parts and fails at toInt below, while
            // "1,2,3," gives four and fails here.
            QCOMPARE(parts.size(), 3);
            for (const QString& part : parts) {
                bool ok = false;
                const int v = part.toInt(&ok);
                QVERIFY(ok && v >= 0 && v <= 255);
            }
            // A null width reads as 0 and fails as well.
            QVERIFY(q.value(5).toInt() >= 1);
        }
        QVERIFY(rows > 100);
    }

    // The own indicators have the parameters their formulas read.
    void ownIndicators_data() {
        // The rows below stream their values in the order of these columns and with exactly these
        // types, which QFETCH also relies on.
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("optInputs");
        QTest::addColumn<QStringList>("outputs");
        QTest::addColumn<int>("inputFlag");
        QTest::newRow("MAVOLUME") << "MAVOLUME" << 2 << QStringList({"MA1", "MA2", "volumeSeries"}) << 16;
        QTest::newRow("MALASTTRADEDVOLUME")
            << "MALASTTRADEDVOLUME" << 2 << QStringList({"MA1", "MA2", "volumeSeries"}) << 256;
        QTest::newRow("RSV") << "RSV" << 1 << QStringList({"RSV"}) << 14;
        QTest::newRow("KDJ") << "KDJ" << 3 << QStringList({"K", "D", "J"}) << 14;
    }
    void ownIndicators() {
        QFETCH(QString, name);
        QFETCH(int, optInputs);
        QFETCH(QStringList, outputs);
        QFETCH(int, inputFlag);
        const ParamLists in = params("VInputParameters");
        // at() throws for an indicator without rows, so a missing one cannot pass as an empty
        // list.
        QCOMPARE(in.at(name).size(), size_t(1));
        QCOMPARE(in.at(name)[0].flag, inputFlag);
        QCOMPARE(int(params("VOptionalInputParameters").at(name).size()), optInputs);
        QStringList names;
        // Kept in a named variable because the loop refers into the map. A temporary map would be
        // gone before the first pass.
        const ParamLists out = params("VOutputParameters");
        for (const Param& p : out.at(name)) {
            names.append(p.name);
        }
        QCOMPARE(names, outputs);
    }

    void outputFlagNames() {
        QSqlQuery q = run("select vopf.ID, vopf.CamelCaseName from VOutputParameterFlags vopf");
        std::map<int, QString> flags;
        while (q.next()) {
            flags[q.value(0).toInt()] = q.value(1).toString();
        }
        // Rows with the same ID overwrite each other in the map, so this counts distinct IDs.
        QCOMPARE(flags.size(), size_t(13));
        QCOMPARE(flags.at(TA_OUT_LINE), QString("Line"));
        QCOMPARE(flags.at(TA_OUT_DOT_LINE), QString("DotLine"));
        QCOMPARE(flags.at(TA_OUT_DASH_LINE), QString("DashLine"));
        QCOMPARE(flags.at(TA_OUT_DOT), QString("Dot"));
        QCOMPARE(flags.at(TA_OUT_HISTO), QString("Histogram"));
        // The map is ordered by ID, so its last key is the highest flag, and nothing may lie above
        // the lower limit.
        QCOMPARE(flags.rbegin()->first, TA_OUT_LOWER_LIMIT);
    }
};

// Creates a QCoreApplication, which Qt uses to find the SQL driver plugin, but needs no display.
QTEST_GUILESS_MAIN(TestTaCatalogue)
#include "tst_ta_catalogue.moc"
