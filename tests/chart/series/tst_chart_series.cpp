// The chart series: the base class's reads, the bar series' writers and cached history, the tick series
// and the demo series.
#include "app/core/HistoryCache.h"
#include "chart/model/ChartDataSource.h"
#include "chart/model/ChartSeries.h"
#include "client/core/CachedBlob.h"
#include "tests/chart/support/ChartTestSupport.h"
#include "tests/chart/support/FakeDataSource.h"

#include <QDateTime>
#include <QDir>
#include <QtEndian>
#include <QtTest>

// The tests build a series, fill it through its writers or from a cache file, and check it through
// the reads it shares with other series. One FakeDataSource is registered by initTestCase for the
// whole run, and the cache tests depend on it, because an instrument's exchange and code, which
// name its cache file, come from there. Cached history is read while a series is constructed, so a
// test writes its SQLite file first. Ids the source does not know, 99 and 12345, give series that
// start empty. The declarations below let QtTest carry vectors in data columns.
Q_DECLARE_METATYPE(std::vector<BarRecord>)
Q_DECLARE_METATYPE(std::vector<std::vector<BarRecord>>)
Q_DECLARE_METATYPE(std::vector<bool>)
Q_DECLARE_METATYPE(std::vector<std::uint32_t>)

using charttest::FakeDataSource;
using charttest::runSql;
using charttest::TestSeries;

namespace {

// The id is also the last part of the cache file name that loadsCachedBars writes,
// "SHFE-rb2410-7.dat".
constexpr std::uint32_t kInstrument = 7;
// The value is 28333334 times 60, so adding whole minutes to it always lands on a minute's start.
constexpr std::uint32_t kT0 = 1700000040u; // a minute's start

// A bar at minute k after kT0; fields in record order (time, open, close, high, low, volume).
BarRecord bar(int k, float open = 10, float close = 11, float high = 12, float low = 9,
              std::int32_t volume = 5) {
    // Close stands before high and low here, while TestSeries::append takes open, high, low,
    // close. The arithmetic is unsigned, so k = -1 wraps round to kT0 - 60.
    return BarRecord{kT0 + 60u * static_cast<unsigned>(k), open, close, high, low, volume};
}

// Copies the times out through the public reads, so that one comparison covers both the number of
// points and their order.
std::vector<std::uint32_t> times(const DataAdaptor& series) {
    std::vector<std::uint32_t> out;
    for (int i = 0; i < series.size(); ++i) {
        out.push_back(series.timeAt(i));
    }
    return out;
}

// Uses the same formula as bar(), so minutes({0, 2}) equals the times of a series holding bar(0)
// and bar(2).
std::vector<std::uint32_t> minutes(std::initializer_list<int> ks) {
    std::vector<std::uint32_t> out;
    for (int k : ks) {
        out.push_back(kT0 + 60u * static_cast<unsigned>(k));
    }
    return out;
}

QByteArray littleEndianFloat(float value) {
    quint32 bits = 0;
    // Copies the bit pattern, since a cast to an integer would convert the value and reading
    // through another pointer type is undefined.
    std::memcpy(&bits, &value, 4);
    // The array needs its four bytes before the next call, which writes through the pointer and
    // does not grow it.
    QByteArray bytes(4, '\0');
    qToLittleEndian(bits, bytes.data());
    return bytes;
}

QByteArray littleEndianInt(qint32 value) {
    QByteArray bytes(4, '\0');
    qToLittleEndian(value, bytes.data());
    return bytes;
}

// Turns plain bytes into what a cache file holds by running the unscrambling on them, which relies
// on that step being its own inverse. The parameter is a copy, so the caller's bytes stay plain.
QByteArray scrambled(QByteArray bytes) {
    unscrambleBlob(bytes.data(), static_cast<int>(bytes.size()));
    return bytes;
}

// A cached bar blob: open, close, high, low, volume, scrambled.
QByteArray barBlob(float open, float close, float high, float low, qint32 volume) {
    // The fields are joined first and scrambled as one run of five times four, 20 bytes. That
    // length is what makes the 19-byte blob in loadsCachedBars a short one.
    return scrambled(littleEndianFloat(open) + littleEndianFloat(close) + littleEndianFloat(high) +
                     littleEndianFloat(low) + littleEndianInt(volume));
}

// The text is in local time and carries no offset, so it gives back t only to a reader that takes
// it as local time in the same zone.
QString stamp(std::uint32_t t) {
    return QDateTime::fromSecsSinceEpoch(t).toString(Qt::ISODate);
}

// Writes a history cache file with the given rows (time text, blob) into the given table.
bool writeCache(const QString& file, const QString& table,
                const std::vector<std::pair<QString, QByteArray>>& rows) {
    // SQLite creates a missing file but not a missing folder, so the folders have to exist before
    // runSql opens the database.
    if (!QDir().mkpath(QFileInfo(file).absolutePath())) {
        return false;
    }
    // The table must not exist in the file yet: create table without "if not exists" fails on it,
    // and runSql stops at the first statement that fails.
    QStringList sql{"create table " + table + " (Timestamp text, BinaryData blob)"};
    for (const auto& [time, blob] : rows) {
        // The blob goes in as a hexadecimal literal, so zero bytes and quote characters in the
        // scrambled data cannot break the statement.
        sql << "insert into " + table + " values ('" + time + "', x'" + QString::fromLatin1(blob.toHex()) +
                   "')";
    }
    return runSql(file, sql);
}

} // namespace

// QtTest runs the private slots in the order they are declared, with initTestCase first and
// cleanupTestCase last. A slot ending in _data fills the rows for the slot of the same name, which
// then runs once per row.
class TestChartSeries : public QObject {
    Q_OBJECT

private:
    // Shared by all tests, so what one test leaves in it, such as recorded requests or
    // sendSucceeds, is still there for the next.
    FakeDataSource m_source;

private Q_SLOTS:
    void initTestCase() {
        m_source.addInstrument(kInstrument, "SHFE", "rb2410");
        // Used by cachePathsStayInside: the code climbs out of a folder when it becomes part of a
        // file name.
        m_source.addInstrument(8, "SHFE", "../../escape");
        m_source.addInstrument(9, "CFFEX", "IF2412");
        setChartDataSource(&m_source);
    }
    // Takes the pointer out of the global registration while m_source still exists.
    void cleanupTestCase() { setChartDataSource(nullptr); }

    void emptySeries() {
        const TestSeries empty;
        QCOMPARE(empty.size(), 0);
        QCOMPARE(empty.firstTime(), 0u);
        QCOMPARE(empty.lastTime(), 0u);
        // firstTime() and lastTime() give 0 for an empty series, so a lookup of 0 must not be
        // taken for a match with them.
        QCOMPARE(empty.indexOfTime(0), -1);
        QCOMPARE(empty.indexOfTime(kT0), -1);
        QVERIFY(empty.timeText(0).isEmpty());
        double lo = 1, hi = 2, vMin = 3, vMax = 4;
        QVERIFY(!empty.getRange(0, 0, &lo, &hi, &vMin, &vMax));
        // A refused getRange leaves its outputs as they were, so lo keeps the 1 it started with.
        QCOMPARE(lo, 1.0);
        QCOMPARE(empty.adaptorType(), DataAdaptor::kPlainSeries);
        QVERIFY(empty.isRequestIdle());
        QVERIFY(!empty.hasActiveBar());
    }

    void indexOfTime_data() {
        QTest::addColumn<std::uint32_t>("time");
        QTest::addColumn<int>("index");
        QTest::newRow("first") << kT0 << 0;
        QTest::newRow("middle") << kT0 + 120 << 2;
        QTest::newRow("last") << kT0 + 240 << 4;
        // The lookup is exact: kT0 + 90 lies between the bars at 60 and 120 and gives -1, not the
        // nearer or the earlier one.
        QTest::newRow("between two bars") << kT0 + 90 << -1;
        QTest::newRow("before the first") << kT0 - 1 << -1;
        QTest::newRow("after the last") << kT0 + 241 << -1;
        QTest::newRow("zero") << 0u << -1;
        // This is 2^32 - 1, which would turn into -1 if a time were handled as a signed 32-bit
        // number.
        QTest::newRow("largest time") << 4294967295u << -1;
    }
    void indexOfTime() {
        QFETCH(std::uint32_t, time);
        QFETCH(int, index);
        TestSeries series;
        for (int k = 0; k < 5; ++k) {
            series.append(kT0 + 60u * static_cast<unsigned>(k), 1, 2, 0.5, 1.5, 10);
        }
        QCOMPARE(series.indexOfTime(time), index);
    }

    void getRange_data() {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<double>("low");
        QTest::addColumn<double>("high");
        QTest::addColumn<double>("minVolume");
        QTest::addColumn<double>("maxVolume");
        // The end index is included: from 1 to 1 covers the second point, with low 7, high 13 and
        // volume 30.
        QTest::newRow("one point") << 1 << 1 << true << 7.0 << 13.0 << 30.0 << 30.0;
        QTest::newRow("all") << 0 << 3 << true << 5.0 << 14.0 << 10.0 << 40.0;
        // Points 2 and 3 remain after the end is cut: lows 5 and 9 give 5, highs 14 and 12 give
        // 14, volumes 40 and 20 give 20 to 40.
        QTest::newRow("end beyond the series stops at the last")
            << 2 << 99 << true << 5.0 << 14.0 << 20.0 << 40.0;
        QTest::newRow("from after to") << 2 << 1 << false << 0.0 << 0.0 << 0.0 << 0.0;
        // The two ends are treated differently: an end past the last point is cut back, but a
        // start equal to the size is refused.
        QTest::newRow("from beyond the series") << 4 << 5 << false << 0.0 << 0.0 << 0.0 << 0.0;
        QTest::newRow("negative from") << -1 << 2 << false << 0.0 << 0.0 << 0.0 << 0.0;
    }
    void getRange() {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(bool, ok);
        TestSeries series;
        series.append(kT0, 10, 12, 8, 11, 10);
        series.append(kT0 + 60, 10, 13, 7, 11, 30);
        series.append(kT0 + 120, 10, 14, 5, 11, 40);
        series.append(kT0 + 180, 10, 12, 9, 11, 20);
        double lo = 0, hi = 0, vMin = 0, vMax = 0;
        QCOMPARE(series.getRange(from, to, &lo, &hi, &vMin, &vMax), ok);
        // The figures in the refused rows are fillers, so they are fetched for accepted ranges
        // alone.
        if (ok) {
            QFETCH(double, low);
            QFETCH(double, high);
            QFETCH(double, minVolume);
            QFETCH(double, maxVolume);
            QCOMPARE(lo, low);
            QCOMPARE(hi, high);
            QCOMPARE(vMin, minVolume);
            QCOMPARE(vMax, maxVolume);
        } else {
            QCOMPARE(lo, 0.0);
        }
    }

    void tickSeriesReads() {
        TestSeries ticks(true);
        ticks.appendTick(kT0, 10.5f, 3);
        ticks.appendTick(kT0 + 1, 9.5f, 7);
        double lo = 0, hi = 0, vMin = 0, vMax = 0;
        // With no bars to read, the range comes from the tick prices and volumes: 10.5 and 9.5
        // give 9.5 to 10.5, and 3 and 7 are the volume limits.
        QVERIFY(ticks.getRange(0, 1, &lo, &hi, &vMin, &vMax));
        QCOMPARE(lo, 9.5);
        QCOMPARE(hi, 10.5);
        QCOMPARE(vMin, 3.0);
        QCOMPARE(vMax, 7.0);
        QVERIFY(ticks.isTickMode());
        // A tick series keeps no bars, a bar series no ticks.
        QVERIFY(ticks.values(SeriesField::Close) == nullptr);
        // Index 0 is inside the series, so the 0 here comes from the field not being kept, not
        // from a bounds check.
        QCOMPARE(ticks.value(SeriesField::Close, 0), 0.0);
        QCOMPARE(ticks.value(SeriesField::TickPrice, 1), 9.5);
        BarRecord out{};
        QVERIFY(!ticks.barAt(0, &out));
        TestSeries bars;
        bars.append(kT0, 1, 2, 0, 1, 1);
        QVERIFY(bars.values(SeriesField::TickVolume) == nullptr);
    }

    void boundsCheckedReads() {
        TestSeries series;
        series.append(kT0, 1, 4, 0.5, 3, 9);
        QCOMPARE(series.timeAt(-1), 0u);
        QCOMPARE(series.timeAt(1), 0u);
        QCOMPARE(series.value(SeriesField::High, 1), 0.0);
        QCOMPARE(series.value(SeriesField::High, -5), 0.0);
        QCOMPARE(series.value(SeriesField::High, 0), 4.0);
        BarRecord out{};
        QVERIFY(!series.barAt(1, &out));
        QVERIFY(series.barAt(0, &out));
        // The record holds floats while the series was filled with doubles. 3 is the fourth price
        // given to append, its close.
        QCOMPARE(out.Close, 3.0f);
        QCOMPARE(out.Volume, 9);
        QVERIFY(series.timeText(1).isEmpty());
        QCOMPARE(series.timeText(0), QDateTime::fromSecsSinceEpoch(kT0).toString("yyyy/MM/dd hh:mm:ss"));
    }

    void setSize() {
        TestSeries series;
        series.append(kT0, 1, 4, 0.5, 3, 9);
        series.append(kT0 + 60, 1, 4, 0.5, 3, 9);
        series.setSize(1);
        QCOMPARE(series.size(), 1);
        QCOMPARE(series.lastTime(), kT0);
        // A negative size counts as zero.
        series.setSize(-3);
        QCOMPARE(series.size(), 0);
        // Growing gives all-zero points, never unwritten memory.
        series.setSize(40);
        QCOMPARE(series.size(), 40);
        // Indexes 0 and 1 held bars before the series shrank, so this also checks that their old
        // values do not come back.
        for (int i = 0; i < 40; ++i) {
            QCOMPARE(series.timeAt(i), 0u);
            QCOMPARE(series.value(SeriesField::Close, i), 0.0);
        }
    }

    // A row gives the bars already in the series, the parts handed to addBars one call at a time,
    // the result expected of each call, and the times the series must end up with.
    void addBars_data() {
        QTest::addColumn<std::vector<BarRecord>>("cached");
        QTest::addColumn<std::vector<std::vector<BarRecord>>>("parts");
        QTest::addColumn<std::vector<bool>>("results");
        QTest::addColumn<std::vector<std::uint32_t>>("expected");
        QTest::newRow("newest first into an empty series")
            << std::vector<BarRecord>{} << std::vector<std::vector<BarRecord>>{{bar(2), bar(1), bar(0)}}
            << std::vector<bool>{true} << minutes({0, 1, 2});
        QTest::newRow("oldest first into an empty series is kept in time order")
            << std::vector<BarRecord>{} << std::vector<std::vector<BarRecord>>{{bar(0), bar(1), bar(2)}}
            << std::vector<bool>{true} << minutes({0, 1, 2});
        QTest::newRow("append after the last")
            << std::vector<BarRecord>{bar(0), bar(1)} << std::vector<std::vector<BarRecord>>{{bar(2), bar(3)}}
            << std::vector<bool>{true} << minutes({0, 1, 2, 3});
        QTest::newRow("prepend before the first")
            << std::vector<BarRecord>{bar(5), bar(6)} << std::vector<std::vector<BarRecord>>{{bar(4), bar(3)}}
            << std::vector<bool>{true} << minutes({3, 4, 5, 6});
        // The first part leaves 3, 4, 5 in the series. The newest bar of the second, 2, lies
        // before 3, so that part goes in front, reversed as well.
        QTest::newRow("two descending parts build one series")
            << std::vector<BarRecord>{}
            << std::vector<std::vector<BarRecord>>{{bar(5), bar(4), bar(3)}, {bar(2), bar(1), bar(0)}}
            << std::vector<bool>{true, true} << minutes({0, 1, 2, 3, 4, 5});
        // The part is refused as a whole: bar(2) would fit after the last bar, but it is not taken
        // either.
        QTest::newRow("first bar equal to the last is refused")
            << std::vector<BarRecord>{bar(0), bar(1)} << std::vector<std::vector<BarRecord>>{{bar(1), bar(2)}}
            << std::vector<bool>{false} << minutes({0, 1});
        QTest::newRow("a part inside the span is refused")
            << std::vector<BarRecord>{bar(0), bar(4)} << std::vector<std::vector<BarRecord>>{{bar(2)}}
            << std::vector<bool>{false} << minutes({0, 4});
        // The times go up from 1 to 3 and then down to 2, so the part is neither ascending nor
        // descending and nothing of it is stored.
        QTest::newRow("a part not in time order is refused")
            << std::vector<BarRecord>{} << std::vector<std::vector<BarRecord>>{{bar(1), bar(3), bar(2)}}
            << std::vector<bool>{false} << std::vector<std::uint32_t>{};
        QTest::newRow("a part with a repeated time is refused")
            << std::vector<BarRecord>{} << std::vector<std::vector<BarRecord>>{{bar(1), bar(1)}}
            << std::vector<bool>{false} << std::vector<std::uint32_t>{};
        // This is one part with no bars in it, so addBars gets a count of 0 and a pointer that may
        // be null.
        QTest::newRow("no bars") << std::vector<BarRecord>{bar(0)} << std::vector<std::vector<BarRecord>>{{}}
                                 << std::vector<bool>{false} << minutes({0});
    }
    void addBars() {
        QFETCH(std::vector<BarRecord>, cached);
        QFETCH(std::vector<std::vector<BarRecord>>, parts);
        QFETCH(std::vector<bool>, results);
        QFETCH(std::vector<std::uint32_t>, expected);
        BarDataAdaptor series('0', 99); // unknown instrument: starts empty
        for (const BarRecord& b : cached) {
            QVERIFY(series.appendBar(b));
        }
        for (std::size_t i = 0; i < parts.size(); ++i) {
            // The count parameter is 16 bits wide, so a part in the table can hold at most 65535
            // bars.
            QCOMPARE(series.addBars(static_cast<unsigned short>(parts[i].size()), parts[i].data()),
                     results[i]);
        }
        QCOMPARE(times(series), expected);
    }

    void writers() {
        BarDataAdaptor series('0', 99);
        QCOMPARE(series.adaptorType(), DataAdaptor::kBarSeries);
        QVERIFY(series.appendBar(bar(1, 1, 2, 3, 0.5f, 7)));
        // An appended bar must be later than the last one: an equal time is refused here and an
        // earlier one on the next line.
        QVERIFY(!series.appendBar(bar(1)));
        QVERIFY(!series.appendBar(bar(0)));
        // A gap is allowed, and minute 2 is left out for insertBar to fill below.
        QVERIFY(series.appendBar(bar(3)));
        // updateBar keeps the time and refuses indexes outside the series.
        QVERIFY(series.updateBar(bar(9, 4, 5, 6, 3, 8), 0));
        QCOMPARE(series.timeAt(0), kT0 + 60);
        QCOMPARE(series.value(SeriesField::Open, 0), 4.0);
        QCOMPARE(series.value(SeriesField::Close, 0), 5.0);
        QCOMPARE(series.value(SeriesField::High, 0), 6.0);
        QCOMPARE(series.value(SeriesField::Low, 0), 3.0);
        QCOMPARE(series.value(SeriesField::Volume, 0), 8.0);
        // The series has two bars, so index 2 is the first one outside it.
        QVERIFY(!series.updateBar(bar(9), 2));
        QVERIFY(!series.updateBar(bar(9), -1));
        // insertBar puts a bar in its place.
        QVERIFY(series.insertBar(bar(2)));
        QVERIFY(!series.insertBar(bar(2)));
        QVERIFY(series.insertBar(bar(0)));
        QVERIFY(series.insertBar(bar(5)));
        QCOMPARE(times(series), minutes({0, 1, 2, 3, 5}));
        // The bar changed at index 0 is now at index 1, behind bar(0). Its open is still 4, so the
        // values moved along with the times.
        QCOMPARE(series.value(SeriesField::Open, 1), 4.0);
        // removeLastBar, down to an empty series and beyond.
        for (int i = 0; i < 7; ++i) {
            series.removeLastBar();
        }
        QCOMPARE(series.size(), 0);
        QVERIFY(series.hasMoreHistory());
        series.setMoreHistory(false);
        QVERIFY(!series.hasMoreHistory());
    }

    void activeBar() {
        BarDataAdaptor series('0', 99);
        series.removeActiveBar(); // nothing active: nothing happens
        QVERIFY(series.appendBar(bar(0)));
        // With no bar active, a bar later than the last is appended and becomes the active one,
        // taking the size from 1 to 2.
        series.updateActiveBar(bar(1, 1, 1, 1, 1, 1));
        QVERIFY(series.hasActiveBar());
        QCOMPARE(series.size(), 2);
        // The same start time as the active bar, so its values are replaced and the size stays at
        // 2.
        series.updateActiveBar(bar(1, 1, 2, 2, 1, 3));
        QCOMPARE(series.value(SeriesField::Volume, 1), 3.0);
        series.updateActiveBar(bar(2)); // another start: nothing
        QCOMPARE(series.size(), 2);
        // Removing takes the active bar out of the series, while clearActiveBar below ends its
        // active state and keeps the bar, leaving two.
        series.removeActiveBar();
        QVERIFY(!series.hasActiveBar());
        QCOMPARE(series.size(), 1);
        series.updateActiveBar(bar(4));
        series.clearActiveBar();
        QVERIFY(!series.hasActiveBar());
        QCOMPARE(series.size(), 2);
    }

    void requestsGoThroughTheSource() {
        BarDataAdaptor series('1', 9);
        // The source is shared, and the checks below expect this test's request at index 0.
        m_source.barRequests.clear();
        // The end time and the count are the largest their types can hold, so narrowing the count
        // on the way would show.
        QVERIFY(series.requestBarData(true, 1, 77, kT0, 4294967295u, 65535, true, false));
        QCOMPARE(m_source.barRequests.size(), std::size_t(1));
        // The reference points into the vector, and the next request appends to it and may move
        // its elements, so it must not be used after that.
        const FakeDataSource::BarRequest& sent = m_source.barRequests[0];
        QCOMPARE(sent.barType, '1');
        QCOMPARE(sent.instrumentId, 9);
        QVERIFY(sent.update && sent.ascending && !sent.subscribe);
        QCOMPARE(sent.requestType, char(1));
        QCOMPARE(sent.requestId, 77u);
        QCOMPARE(sent.start, kT0);
        QCOMPARE(sent.count, std::uint16_t(65535));
        // The request is still made, and the source's refusal has to come back as the series' own
        // result.
        m_source.sendSucceeds = false;
        QVERIFY(!series.requestBarData(false, 2, 78, 0, 1, 10, false, false));
        m_source.sendSucceeds = true;
        setChartDataSource(nullptr);
        QVERIFY(!series.requestBarData(false, 2, 79, 0, 1, 10, false, false));
        // The cache tests further down look up their instruments through the source, so it has to
        // be back in place.
        setChartDataSource(&m_source);
    }

    // The cached bars of the pair, read through the history cache: in time order, short blobs and rows out
    // of order skipped.
    void loadsCachedBars() {
        const QString file = QDir::currentPath() + "/HistoryData/BarData/1min/SHFE-rb2410-7.dat";
        // Five rows of which two are dropped: the third blob is 19 bytes long, one short of a bar,
        // and the last row's time cannot be read. The good row after the short one must still
        // load.
        QVERIFY(writeCache(file, "bar_data_1min",
                           {{stamp(kT0), barBlob(10, 11, 12, 9, 100)},
                            {stamp(kT0 + 60), barBlob(11, 10.5f, 11.5f, 10, 50)},
                            {stamp(kT0 + 120), barBlob(1, 1, 1, 1, 1).left(19)},
                            {stamp(kT0 + 180), barBlob(10.5f, 12, 12.5f, 10.5f, 70)},
                            {"not a time", barBlob(1, 1, 1, 1, 1)}}));
        const BarDataAdaptor series('0', static_cast<int>(kInstrument));
        QCOMPARE(times(series), (std::vector<std::uint32_t>{kT0, kT0 + 60, kT0 + 180}));
        QCOMPARE(series.value(SeriesField::Open, 1), 11.0);
        QCOMPARE(series.value(SeriesField::Close, 1), 10.5);
        QCOMPARE(series.value(SeriesField::High, 1), 11.5);
        QCOMPARE(series.value(SeriesField::Low, 1), 10.0);
        QCOMPARE(series.value(SeriesField::Volume, 2), 70.0);
        // Another bar type of the pair has no cache file.
        QCOMPARE(BarDataAdaptor('1', static_cast<int>(kInstrument)).size(), 0);
        // A table of the wrong bar type, an unknown instrument: empty.
        QCOMPARE(BarDataAdaptor('0', 12345).size(), 0);
    }

    // A cache file name built from the server's text stays inside HistoryData: a code that climbs out is
    // refused and the file it names is not read.
    void cachePathsStayInside() {
        // With a folder "SHFE-.." the name "SHFE-../../escape-8.dat" would reach this file.
        const QString folder = QDir::currentPath() + "/HistoryData/BarData/1min";
        // The path passes through a folder literally named "SHFE-.." before its ".." step, and a
        // file system may insist that this folder exists.
        QVERIFY(QDir().mkpath(folder + "/SHFE-.."));
        QVERIFY(
            writeCache(folder + "/escape-8.dat", "bar_data_1min", {{stamp(kT0), barBlob(1, 1, 1, 1, 1)}}));
        // Proves that the climbing name does reach the file. Without this, the empty series below
        // could simply mean that there was nothing to find.
        QVERIFY(QFile::exists(folder + "/SHFE-../../escape-8.dat"));
        const BarDataAdaptor series('0', 8);
        QCOMPARE(series.size(), 0);
        // The refusal shows as an empty path. The instrument comes first here, the other way round
        // from BarDataAdaptor's constructor.
        QVERIFY(barDataFilePath(8, '0').isEmpty());
    }

    void loadsCachedTicks() {
        const QString file = QDir::currentPath() + "/HistoryData/TickData/CFFEX-IF2412-9.dat";
        // A tick blob is eight bytes, a price and a volume. The first two rows share a second and
        // both must load, in row order, while the third has just its price and is skipped.
        QVERIFY(writeCache(file, "tick_data",
                           {{stamp(kT0), scrambled(littleEndianFloat(3500.5f) + littleEndianInt(2))},
                            {stamp(kT0), scrambled(littleEndianFloat(3501.0f) + littleEndianInt(1))},
                            {stamp(kT0 + 5), scrambled(littleEndianFloat(3499.0f))}, // short
                            {stamp(kT0 + 9), scrambled(littleEndianFloat(3502.0f) + littleEndianInt(4))}}));
        const TickDataAdaptor ticks(9);
        QCOMPARE(ticks.adaptorType(), DataAdaptor::kTickSeries);
        QCOMPARE(times(ticks), (std::vector<std::uint32_t>{kT0, kT0, kT0 + 9}));
        QCOMPARE(ticks.value(SeriesField::TickPrice, 1), 3501.0);
        QCOMPARE(ticks.value(SeriesField::TickVolume, 2), 4.0);
    }

    void tickWriters() {
        TickDataAdaptor ticks(12345);
        TickData message{};
        message.ItemNumber = 3;
        message.Ticks[0] = {kT0 + 10, 5.0f, 1};
        message.Ticks[1] = {kT0 + 11, 6.0f, 2};
        message.Ticks[2] = {kT0 + 12, 7.0f, 3};
        QVERIFY(ticks.appendTicks(message));
        // Newest first in front of the series, oldest first in it.
        TickData older{};
        older.ItemNumber = 2;
        older.Ticks[0] = {kT0 + 5, 4.0f, 1};
        older.Ticks[1] = {kT0 + 1, 3.0f, 1};
        // The ticks at 5 and 1 are put in front one after the other, which leaves 1 before 5.
        QVERIFY(ticks.prependTicks(older));
        QCOMPARE(times(ticks), (std::vector<std::uint32_t>{kT0 + 1, kT0 + 5, kT0 + 10, kT0 + 11, kT0 + 12}));
        QCOMPARE(ticks.value(SeriesField::TickPrice, 0), 3.0);
        // Ticks that would go back in time are skipped.
        QVERIFY(!ticks.appendTicks(older));
        // The message's ticks, at 10 to 12, are all later than the first tick at 1, so none can go
        // in front.
        QVERIFY(!ticks.prependTicks(message));
        // A count above what a message can hold reads no further than the message.
        TickData overfull{};
        // The other slots of the message are zero, and a time of 0 lies before the last tick, so
        // they are skipped and kT0 + 20 stays last.
        overfull.ItemNumber = 65535;
        overfull.Ticks[0] = {kT0 + 20, 8.0f, 1};
        ticks.appendTicks(overfull);
        QCOMPARE(ticks.lastTime(), kT0 + 20);
    }

    void demoSeries() {
        const DemoDataAdaptor demo;
        QCOMPARE(demo.adaptorType(), DataAdaptor::kDemoSeries);
        QCOMPARE(demo.size(), 30);
        QCOMPARE(demo.firstTime(), 1303056000u);
        // The span is 2505600 seconds, exactly 29 days, as 30 points one day apart would have.
        QCOMPARE(demo.lastTime(), 1305561600u);
        QCOMPARE(demo.decimalPlace(), 0);
        // QCOMPARE allows doubles a relative difference of about 1e-12, so a price that had passed
        // through a float would fail here.
        QCOMPARE(demo.value(SeriesField::High, 18), 119.81);
        QCOMPARE(demo.value(SeriesField::Volume, 18), 556.0);
        QCOMPARE(demo.value(SeriesField::Open, 0), 119.53);
        QCOMPARE(demo.value(SeriesField::Close, 29), 119.75);
    }
};

// Runs the tests with a QCoreApplication, so no display is needed. The include after it brings in
// the meta-object code for a Q_OBJECT class defined in a .cpp file.
QTEST_GUILESS_MAIN(TestChartSeries)
#include "tst_chart_series.moc"
