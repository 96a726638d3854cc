// Drawings: the records, the text form of a list and the per-user store in table chart_drawings.
#include "app/core/NumberHelpers.h"
#include "chart/model/ChartDrawings.h"
#include "tests/chart/support/ChartTestSupport.h"

#include <QSqlQuery>
#include <QtTest>

using charttest::builtFile;
using charttest::runSql;

namespace {

// Returns whatever fromString left in the list, so malformed text shows up as missing records
// rather than as an error.
DrawingList parsed(const QString& text) {
    DrawingList list;
    list.fromString(text);
    return list;
}

// Sums the four record vectors only; the placing pointers are not counted.
std::size_t count(const DrawingList& list) {
    return list.horizLines.size() + list.vertiLines.size() + list.obliqueLines.size() + list.images.size();
}

// The rows of the store's table: pair -> (text, DateCreated).
std::map<std::pair<unsigned, int>, std::pair<QString, qlonglong>> tableRows(const QString& file) {
    // Keyed by the pair, so two rows with the same pair would share one entry and the later one
    // read would win.
    std::map<std::pair<unsigned, int>, std::pair<QString, qlonglong>> rows;
    DBOperator db(file, QStringLiteral("ChartDrawingsTestRead"));
    // A failed connection gives an empty map, which the callers notice because they compare the
    // number of rows with 4 and 1.
    if (!db.createConnection()) {
        return rows;
    }
    QSqlQuery query;
    if (db.executeQuery(query,
                        "select InstrumentID, BarDataType, DrawingList, DateCreated from chart_drawings")) {
        while (query.next()) {
            // The bar type is a character stored as its integer code, so '0' in a test is 48 in
            // the table and in this key.
            rows[{query.value(0).toUInt(), query.value(1).toInt()}] = {query.value(2).toString(),
                                                                       query.value(3).toLongLong()};
        }
    }
    return rows;
}

} // namespace

// Qt Test runs the private slots, and a slot ending in _data supplies the rows for the slot of the
// same name. The tests of the text form need no file. Those that read or write the table take
// their own database copy from freshUserDb, so rows left by one cannot change the counts in
// another.
class TestChartDrawings : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    // Raised before each use, so the copies are named user1, user2 and so on. QFile::copy does not
    // overwrite, so a repeated name would fail.
    int m_databases = 0;

    // A fresh copy of the shipped user database (it brings the table).
    QString freshUserDb() {
        // Returns an empty string when the copy fails.
        const QString file = m_dir.filePath(QString("user%1-NimbalConfig.dat").arg(++m_databases));
        if (!QFile::copy(builtFile("NimbalConfig.dat"), file)) {
            return QString();
        }
        // QFile::copy carries the permissions over, so a read-only source would give a copy that
        // the store could not write to.
        QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
        return file;
    }

private Q_SLOTS:
    // When this check fails, Qt Test runs none of the test functions, so the others can rely on
    // the folder.
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    // Three bars split the text into four groups: horizontal, vertical, oblique and image records.
    // Within a group & separates records, and commas separate their fields.
    void examplesRoundTrip_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("one red horizontal line") << "119.5,255-0-0,1,0|||";
        QTest::newRow("one blue dashed oblique line")
            << "||1303056000,1303142400,-1,119.5,-1,119.6,0-0-255,2,0,48|";
        QTest::newRow("empty list") << "|||";
        QTest::newRow("every kind") << "119.5,255-0-0,1,0&120.25,0-128-0,3,0|1303056000,-1,1-2-3,1,0|"
                                       "1303056000,1303142400,-1,119.5,-1,119.6,0-0-255,2,0,48|1303142400,-1,"
                                       "119.58,:/images/up.png,0,4-5-6,1";
        // Seven significant digits: written with only six, the price would lose its final .5.
        QTest::newRow("price precision kept") << "165432.5,255-0-0,1,0|||";
    }
    void examplesRoundTrip() {
        QFETCH(QString, text);
        const DrawingList list = parsed(text);
        // Compares the whole text, so each row must already be in the form the writer produces. A
        // selected field of 1, for example, would come back as 0.
        QCOMPARE(list.toString(), text);
    }

    void recordsWriteTheExamples() {
        DrawingList list;
        // Only price and colour are set, so the pen style 1 and the 0 after it in the expected
        // text come from the record's defaults.
        auto horiz = std::make_unique<HorizLineDrawing>();
        horiz->price = 119.5;
        horiz->color = {255, 0, 0};
        list.horizLines.push_back(std::move(horiz));
        QCOMPARE(list.toString(), QString("119.5,255-0-0,1,0|||"));

        DrawingList oblique;
        auto line = std::make_unique<ObliqueLineDrawing>();
        line->time1 = 1303056000;
        line->time2 = 1303142400;
        line->index1 = 3; // bar indexes and the selection are never stored
        line->index2 = 4;
        line->price1 = 119.5;
        line->price2 = 119.6;
        line->color = {0, 0, 255};
        line->penStyle = 2;
        line->selected = true;
        oblique.obliqueLines.push_back(std::move(line));
        // Indexes 3 and 4 come out as -1 and the selection as 0, while pen style 2 is kept. The
        // closing 48 is a default, as nothing above sets it.
        QCOMPARE(oblique.toString(), QString("||1303056000,1303142400,-1,119.5,-1,119.6,0-0-255,2,0,48|"));

        const DrawingList back = parsed(oblique.toString());
        QCOMPARE(back.obliqueLines.size(), std::size_t(1));
        const ObliqueLineDrawing& read = *back.obliqueLines[0];
        QCOMPARE(read.grabMode, kGrabNone);
        QVERIFY(!read.selected);
        QCOMPARE(read.index1, -1);
        QCOMPARE(read.price2, 119.6);
        QCOMPARE(read.color.blue, 255);
    }

    // Each price goes through the text once in an image and twice in an oblique line, the second
    // time negated.
    void pricesKeepTheirPrecision_data() {
        QTest::addColumn<double>("price");
        QTest::newRow("above six digits") << 165432.5;
        QTest::newRow("two decimals") << 119.58;
        QTest::newRow("not exact in binary") << 0.1 + 0.2;
        QTest::newRow("large") << 123456789.125;
        QTest::newRow("small") << 0.000012345;
    }
    void pricesKeepTheirPrecision() {
        QFETCH(double, price);
        DrawingList list;
        auto image = std::make_unique<ImageDrawing>();
        image->price = price;
        list.images.push_back(std::move(image));
        auto line = std::make_unique<ObliqueLineDrawing>();
        line->price1 = price;
        // The minus sign is also the separator inside a colour, but prices are split off by
        // commas, so a negative price must survive.
        line->price2 = -price;
        list.obliqueLines.push_back(std::move(line));
        const DrawingList back = parsed(list.toString());
        // QCOMPARE allows doubles a relative difference of about 1e-12. Rounding 165432.5 to six
        // digits would be off by about 3e-6, so it is still caught.
        QCOMPARE(back.images.at(0)->price, price);
        QCOMPARE(back.obliqueLines.at(0)->price1, price);
        QCOMPARE(back.obliqueLines.at(0)->price2, -price);
    }

    // Texts written with 6 significant digits read as they always did.
    void olderTextsRead() {
        // The second price has an exponent with a plus sign, which the reader must accept:
        // 1.23457e+06 is 1234570.
        const DrawingList list = parsed("165432,255-0-0,1,0&1.23457e+06,0-0-0,1,0|||");
        QCOMPARE(list.horizLines.size(), std::size_t(2));
        QCOMPARE(list.horizLines[0]->price, 165432.0);
        QCOMPARE(list.horizLines[1]->price, 1234570.0);
    }

    // Damage is contained at two levels. A wrong number of groups rejects the whole text, while a
    // bad record is dropped alone and its neighbours stay. The columns give the expected
    // horizontal records and the total over all four kinds.
    void malformed_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("horizontal");
        QTest::addColumn<int>("total");
        QTest::newRow("five parts read nothing") << "119.5,255-0-0,1,0||||" << 0 << 0;
        QTest::newRow("three parts read nothing") << "119.5,255-0-0,1,0||" << 0 << 0;
        QTest::newRow("three fields are skipped") << "119.5,255-0-0,1|||" << 0 << 0;
        // Of the three pieces, the first lacks a field and the last has a price that is not a
        // number, so only the one at 120 remains.
        QTest::newRow("skipped piece leaves the others")
            << "119.5,255-0-0,1&120,0-0-0,1,0&abc,0-0-0,1,0|||" << 1 << 1;
        QTest::newRow("empty piece is skipped") << "119.5,255-0-0,1,0&&121,0-0-0,1,0|||" << 2 << 2;
        // The vertical record is lost because x is no time, yet the oblique one in the next group
        // is still read, hence 0 horizontal and 1 in total.
        QTest::newRow("bad time is skipped") << "|x,-1,0-0-0,1,0|1,2,-1,1,-1,2,0-0-0,1,0,48|" << 0 << 1;
        QTest::newRow("eleven oblique fields") << "||1,2,-1,1,-1,2,0-0-0,1,0,48,9|" << 0 << 0;
        // A time of -5 drops the record, although -1 is normal in the index field that follows it.
        QTest::newRow("negative time is refused") << "|-5,-1,0-0-0,1,0||" << 0 << 0;
    }
    void malformed() {
        QFETCH(QString, text);
        QFETCH(int, horizontal);
        QFETCH(int, total);
        const DrawingList list = parsed(text);
        QCOMPARE(static_cast<int>(list.horizLines.size()), horizontal);
        QCOMPARE(static_cast<int>(count(list)), total);
    }

    void colours() {
        // A colour of two parts leaves the record, with the colour at 0-0-0.
        const DrawingList list = parsed("119.5,255-0,2,0&1,300-(-1)-7,1,0|||");
        QCOMPARE(list.horizLines.size(), std::size_t(2));
        QCOMPARE(list.horizLines[0]->color.red, 0);
        QCOMPARE(list.horizLines[0]->penStyle, 2);
        RgbColor clamped;
        // Three parts are enough for success: 300 is limited to 255 and the unreadable x becomes
        // 0.
        QVERIFY(readRgbColorText("300-x-7", &clamped));
        QCOMPARE(clamped.red, 255);
        QCOMPARE(clamped.green, 0);
        QCOMPARE(clamped.blue, 7);
        RgbColor unchanged{1, 2, 3};
        // With two parts the function returns false and leaves the target as it was.
        QVERIFY(!readRgbColorText("255-0", &unchanged));
        QCOMPARE(unchanged.red, 1);
        QCOMPARE(rgbColorText(RgbColor{255, 0, 0}), QString("255-0-0"));
        // A selected field of 1 reads as selected; it is always written as 0.
        const DrawingList selected = parsed("1,0-0-0,1,1|||");
        QVERIFY(selected.horizLines.at(0)->selected);
        QCOMPARE(selected.toString(), QString("1,0-0-0,1,0|||"));
    }

    // Comma, & and | separate fields, records and groups, so a path containing one of them would
    // change how the text is split.
    void imagePaths() {
        QVERIFY(isStorableImagePath(":/images/hand-up.png"));
        QVERIFY(!isStorableImagePath("a,b.png"));
        QVERIFY(!isStorableImagePath("a&b.png"));
        QVERIFY(!isStorableImagePath("a|b.png"));
        // A path the form cannot carry is not written, so the list still reads back whole.
        DrawingList list;
        auto image = std::make_unique<ImageDrawing>();
        // Written as it stands, this path would add a fourth bar, and a text of five groups reads
        // as nothing at all.
        image->imagePath = "bad|path,png";
        image->price = 5;
        list.images.push_back(std::move(image));
        const DrawingList back = parsed(list.toString());
        QCOMPARE(back.images.size(), std::size_t(1));
        QVERIFY(back.images[0]->imagePath.isEmpty());
        QCOMPARE(back.images[0]->price, 5.0);
        // A stored path longer than 63 characters is cut.
        const QString longPath(80, QLatin1Char('p'));
        // The long path goes straight into the reader, so it is the reading side that shortens it
        // from 80 characters.
        const DrawingList cut = parsed("|||1,-1,2," + longPath + ",0,0-0-0,1");
        QCOMPARE(cut.images.at(0)->imagePath, QString(kMaxImagePathLength, QLatin1Char('p')));
    }

    // The list owns its records through unique pointers, so a copy has to create new ones. The
    // placing pointers are plain pointers to records and are reset in the copy, as they would
    // otherwise still point into the source list.
    void deepCopies() {
        DrawingList original =
            parsed("1,0-0-0,1,0|2,-1,0-0-0,1,0|3,4,-1,5,-1,6,0-0-0,1,0,48|7,-1,8,x.png,0,0-0-0,1");
        original.placingHorizLine = original.horizLines[0].get();
        DrawingList copy(original);
        QVERIFY(copy.placingHorizLine == nullptr);
        QCOMPARE(count(copy), std::size_t(4));
        QVERIFY(copy.horizLines[0].get() != original.horizLines[0].get());
        original.horizLines[0]->price = 99;
        QCOMPARE(copy.horizLines[0]->price, 1.0);
        DrawingList assigned = parsed("5,0-0-0,1,0|||");
        assigned.placingImage = nullptr;
        // Assignment replaces the old content: the record priced 5 is gone, and the total is 4,
        // not 5.
        assigned = original;
        QCOMPARE(assigned.horizLines[0]->price, 99.0);
        QCOMPARE(count(assigned), std::size_t(4));
        QVERIFY(assigned.placingHorizLine == nullptr);
        DrawingList& self = assigned;
        // An assignment that emptied its target before copying would leave nothing here.
        assigned = self;
        QCOMPARE(count(assigned), std::size_t(4));
        assigned.clear();
        QVERIFY(assigned.isEmpty());
        QCOMPARE(assigned.toString(), QString("|||"));
        QVERIFY(parsed("|||").isEmpty());
    }

    // Selecting a record sets the kind and its pointer and drops the previous one, so at most one
    // kind is picked. The selection points into the list, which must outlive it.
    void selection() {
        DrawingList list = parsed("1,0-0-0,1,0||3,4,-1,5,-1,6,0-0-0,1,0,48|");
        DrawingSelection picked;
        QCOMPARE(picked.kind, DrawingSelection::kNone);
        picked.select(list.horizLines[0].get());
        QCOMPARE(picked.kind, DrawingSelection::kHorizontal);
        picked.select(list.obliqueLines[0].get());
        QCOMPARE(picked.kind, DrawingSelection::kOblique);
        QVERIFY(picked.horizLine == nullptr);
        QVERIFY(picked.obliqueLine == list.obliqueLines[0].get());
        picked.clear();
        QCOMPARE(picked.kind, DrawingSelection::kNone);
        QVERIFY(picked.obliqueLine == nullptr);
    }

    void storeLoadPurgesOldRows() {
        const QString file = freshUserDb();
        QVERIFY(!file.isEmpty());
        // A fixed time is passed to load, so the age limit can be tested to the second.
        const unsigned now = 1700000000u;
        // The text is placed between quotes unescaped, so it must contain no apostrophe and no
        // place marker such as %4.
        const auto row = [](unsigned id, int type, const QString& text, qlonglong created) {
            return QString("insert into chart_drawings (InstrumentID, BarDataType, DrawingList, DateCreated) "
                           "values (%1, %2, '%3', %4)")
                .arg(id)
                .arg(type)
                .arg(text)
                .arg(created);
        };
        // Rows 1 and 2 sit on either side of the limit: an age of exactly kDrawingKeepSeconds is
        // kept, one second more is purged. The id 4294967295 is the largest 32-bit unsigned value
        // and would not survive a signed 32-bit conversion.
        QVERIFY(runSql(file,
                       {row(1, '0', "1,0-0-0,1,0|||", now - kDrawingKeepSeconds - 1),
                        row(2, '0', "2,0-0-0,1,0|||", now - kDrawingKeepSeconds),
                        row(3, '0', "3,0-0-0,1,0|||", now - 29u * 86400u),
                        row(3, '5', "not four groups", now), row(4294967295u, '1', "4,0-0-0,1,0|||", now)}));
        ChartDrawingStore store;
        store.load(file, now);
        QVERIFY(store.find(1, '0') == nullptr);
        QVERIFY(store.find(2, '0') != nullptr);
        QCOMPARE(store.find(3, '0')->horizLines.at(0)->price, 3.0);
        // An unreadable text still gives an entry, an empty list, whereas a pair without a row
        // gives a null pointer.
        QVERIFY(store.find(3, '5') != nullptr);
        QVERIFY(store.find(3, '5')->isEmpty());
        QCOMPARE(store.find(4294967295u, '1')->horizLines.at(0)->price, 4.0);
        QVERIFY(store.find(3, '1') == nullptr);
        // The row 30 days and a second old is gone from the table too.
        const auto rows = tableRows(file);
        // Five rows went in and one was purged; the count also relies on the shipped table having
        // no rows.
        QCOMPARE(rows.size(), std::size_t(4));
        QVERIFY(rows.find({1u, '0'}) == rows.end());
    }

    // Saving twice under one pair must leave only the second list, both in memory and in the
    // table.
    void storeSaveReplacesTheRow() {
        const QString file = freshUserDb();
        ChartDrawingStore store;
        store.load(file, nowUtc());
        QCOMPARE(store.size(), std::size_t(0));
        store.save(7, '2', parsed("1,0-0-0,1,0|||"));
        DrawingList second = parsed("|5,-1,0-0-0,1,0||");
        store.save(7, '2', second);
        second.clear(); // the store keeps its own copy
        QCOMPARE(store.find(7, '2')->vertiLines.size(), std::size_t(1));
        QVERIFY(store.find(7, '2')->horizLines.empty());
        const auto rows = tableRows(file);
        QCOMPARE(rows.size(), std::size_t(1));
        const auto& [text, created] = rows.at({7u, '2'});
        QCOMPARE(text, QString("|5,-1,0-0-0,1,0||"));
        // DateCreated is the insertion time, renewed by every save.
        QVERIFY(std::llabs(created - static_cast<qlonglong>(nowUtc())) < 60);

        // A second store reads what the first wrote.
        ChartDrawingStore reread;
        // This store shares no memory with the first, so what it finds must have come from the
        // file.
        reread.load(file, nowUtc());
        QCOMPARE(reread.find(7, '2')->toString(), QString("|5,-1,0-0-0,1,0||"));
    }

    void storeStaysAuthoritativeWithoutDatabase() {
        ChartDrawingStore store;
        // The folder does not exist, so no database can be opened or created there. The later save
        // must still keep the list in memory.
        store.load(m_dir.filePath("no/such/folder/db.dat"), nowUtc());
        store.save(9, '0', parsed("1,0-0-0,1,0|||"));
        QVERIFY(store.find(9, '0') != nullptr);
        QCOMPARE(store.find(9, '0')->horizLines.size(), std::size_t(1));
        QVERIFY(!QFile::exists(m_dir.filePath("no/such/folder/db.dat")));
    }

    // Saving and finding go through separate calls that must share one store. It lives as long as
    // the process, so the entry for 123 remains afterwards and the first check needs that pair to
    // be unused.
    void processWideStore() {
        QVERIFY(findChartDrawings(123, '0') == nullptr);
        saveChartDrawings(123, '0', parsed("1,0-0-0,1,0|||"));
        QVERIFY(findChartDrawings(123, '0') != nullptr);
        QVERIFY(&chartDrawingStore() == &chartDrawingStore());
    }
};

// Runs without a GUI application, so the code under test must manage without widgets or pixmaps;
// an image record is tested only through its path text.
QTEST_GUILESS_MAIN(TestChartDrawings)
#include "tst_chart_drawings.moc"
