// The quote board's logic without a window: the columns and their lists, the [HotQuotesList] texts and
// their round trip through the settings file, the contract list text, the selector's keys, the texts of
// an instrument's rows and what a click on a bid or ask cell proposes.
#include "app/core/IniSetting.h"
#include "app/core/NumberHelpers.h"
#include "client/wire/WireCodec.h"
#include "quotes/core/HotQuoteCells.h"
#include "quotes/core/HotQuoteColumns.h"
#include "quotes/core/HotQuotesList.h"
#include "quotes/core/SelectorKeys.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTranslator>
#include <QtTest>

#include <limits>
#include <memory>
#include <random>

using Entries = std::vector<HotQuoteListEntry>;
using Ids = std::vector<std::uint32_t>;
// QTest::addColumn and QFETCH carry their values through QVariant, so both types must be known to
// Qt's metatype system. The macro has to stand at global scope and before the first table that
// uses the type.
Q_DECLARE_METATYPE(Entries)
Q_DECLARE_METATYPE(std::optional<Ids>)

namespace {

// Builds the one instrument shape the tests share. Their expected values lean on it: one decimal
// gives "3000.0" in the row texts, and the tick of 0.2 decides how an odd click price is rounded.
// A change here therefore moves results in several tests.
SecurityDefinition future(std::uint32_t id, const char* code, std::uint32_t expiry, char type = 'F') {
    SecurityDefinition d;
    // Clears the whole record first, so that a field not set below is zero rather than left over
    // stack content.
    zeroRecord(d);
    d.SecurityID = id;
    d.SecurityType = type;
    d.DecimalPlace = 1;
    d.TickSize = 0.2f;
    d.ExpireDate = expiry;
    // The mask has to include 0x1 and 0x40, the two order types that the click-to-trade rows
    // expect to be proposed.
    d.OrdTypeMask = 0x1 | 0x2 | 0x40 | 0x80;
    setFieldText(d.Symbol, "IF");
    setFieldText(d.InstrumentCode, code);
    setFieldText(d.SecurityExchange, "CFFEX");
    return d;
}

// Level 1 to 5 of a side at the record's fixed places: bid 5..1 then ask 1..5.
void setLevel(MarketDataRecord& r, char side, int level, float price, std::int32_t volume) {
    // The bid side runs backwards from the best entry and the ask side forwards: bid level 3 lands
    // on kBestBidEntry - 2, ask level 3 on kBestAskEntry + 2. Any side other than '1' is taken as
    // ask.
    const int entry = side == '1' ? kBestBidEntry - (level - 1) : kBestAskEntry + (level - 1);
    r.DepthPrices[entry] = price;
    r.DepthVolumes[entry] = volume;
}

} // namespace

// QtTest runs each private slot as a test. A slot whose name ends in _data fills the table for the
// slot of the same name without that ending, which then runs once per row and reads it with
// QFETCH.
class TestQuoteBoardCore : public QObject {
    Q_OBJECT

private:
    // Removed together with its files when the test object is destroyed, so nothing is left behind
    // between runs.
    QTemporaryDir m_dir;
    // Numbers the ini files, so that no test reads settings that another one wrote.
    int m_files = 0;

    // Writes the content to a file of its own and returns the path. The local QFile closes as the
    // function returns, so the bytes are on disk before the caller opens the path through
    // IniSetting.
    QString writeIni(const QByteArray& content) {
        const QString path = m_dir.filePath(QString("u%1-Quorvex.ini").arg(++m_files));
        QFile file(path);
        if (file.open(QIODevice::WriteOnly)) {
            file.write(content);
        }
        return path;
    }

private Q_SLOTS:
    // Runs before all other slots. If it fails, QtTest skips the rest, so no test works with a
    // directory that could not be made.
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    // ---- columns -----------------------------------------------------------------------------------

    void columnVocabulary() {
        QCOMPARE(allHotQuoteColumns().size(), 19);
        // removeDuplicates returns how many names it dropped, so 0 proves that the 19 names
        // differ.
        QCOMPARE(allHotQuoteColumns().removeDuplicates(), 0);
        QCOMPARE(defaultHotQuoteColumns().size(), 12);
        // Collects the ids of all columns, to be held against the All mask after the loop.
        std::uint32_t seen = 0;
        for (const QString& key : allHotQuoteColumns()) {
            const std::uint32_t id = hotQuoteColumnId(key);
            // 0 is what the lookup gives for a name it does not know, so no real column may have
            // it.
            QVERIFY2(id != 0, qPrintable(key));
            QCOMPARE(hotQuoteColumnKey(id), key);
            QCOMPARE(hotQuoteColumnName(id), key); // no translator: the stored name
            seen |= id;
        }
        // Catches both directions of drift: a column added to the list but not to All, and a bit
        // in All that no listed column has.
        QCOMPARE(seen, std::uint32_t{HotQuoteColumn::All});
        // 3 has two bits set and 0 has none, so neither stands for a single column and both get
        // the fallback name.
        QCOMPARE(hotQuoteColumnName(3), QString("Unknown"));
        QCOMPARE(hotQuoteColumnName(0), QString("Unknown"));
        // The lookup respects case: "bid px" is not "Bid Px" and gives 0.
        QCOMPARE(hotQuoteColumnId("bid px"), 0u);
        QVERIFY(isBidAskColumn(HotQuoteColumn::AskTotal));
        QVERIFY(!isBidAskColumn(HotQuoteColumn::LastPx));
        // Two bid/ask columns combined are not themselves a bid/ask column; the test is for one
        // exact id, not for a bit within a mask.
        QVERIFY(!isBidAskColumn(HotQuoteColumn::BidPx | HotQuoteColumn::AskPx));
    }

    void columnsNotIn_data() {
        QTest::addColumn<QStringList>("list");
        QTest::addColumn<QStringList>("excluded");
        QTest::addColumn<QStringList>("expected");
        // 19 columns less the 12 defaults leave these 7, and they keep the order of the first
        // list.
        QTest::newRow("hidden by default")
            << allHotQuoteColumns() << defaultHotQuoteColumns()
            << QStringList{"Bid Total", "Ask Total", "Opening", "High", "Low", "Closing", "Ref Px"};
        QTest::newRow("nothing excluded") << allHotQuoteColumns() << QStringList{} << allHotQuoteColumns();
        // The full list unchanged, since the lower-case name matches none of its entries and so
        // removes nothing.
        QStringList withoutBidPx = allHotQuoteColumns();
        QTest::newRow("case-sensitive") << allHotQuoteColumns() << QStringList{"bid px"} << withoutBidPx;
    }
    void columnsNotIn() {
        QFETCH(QStringList, list);
        QFETCH(QStringList, excluded);
        QFETCH(QStringList, expected);
        // The leading :: is needed because the slot of the same name hides the free function
        // inside the class.
        QCOMPARE(::columnsNotIn(list, excluded), expected);
    }

    // Switches to the Chinese texts for the length of this test. Keys and ids must stay as they
    // are while the shown names follow the translator.
    void columnNamesTranslated() {
        QTranslator translator;
        // Reads the compiled translation from the build directory, so that file has to be built
        // before this test can pass.
        QVERIFY(translator.load(QStringLiteral(QUORVEX_BIN_DIR "/quorvex_zh_CN.qm")));
        QCoreApplication::installTranslator(&translator);
        for (const QString& key : allHotQuoteColumns()) {
            // An untranslated key would come back unchanged and fail here. YDSP is exempt, as its
            // text may be the same in both languages.
            QVERIFY2(trString(key) != key || key == "YDSP", qPrintable(key));
            QCOMPARE(hotQuoteColumnName(hotQuoteColumnId(key)), trString(key));
        }
        QCOMPARE(hotQuoteColumnName(3), QObject::tr("Unknown"));
        // The line above would also hold if neither side were translated; this one makes sure that
        // a translation really took place.
        QVERIFY(hotQuoteColumnName(3) != "Unknown");
        // The stored key of a stock commodity stays English; only its text is translated.
        SecurityDefinition stock = future(7, "600000", 0, 'S');
        QCOMPARE(selectorCommodityKey(stock), std::string("STOCK"));
        QVERIFY(selectorCommodityText("STOCK") != "STOCK");
        QCoreApplication::removeTranslator(&translator);
        // The English text is back as soon as the translator is gone, so the text is looked up on
        // each call and not kept from the first one.
        QCOMPARE(selectorCommodityText("STOCK"), QString("STOCK"));
    }

    // ---- InstrumentList, InstrumentCount, ColumnList ----------------------------------------------

    void instrumentList_data() {
        // Each row gives the stored text, the limit and the entries that must survive. A damaged
        // piece is dropped on its own and the sound pieces after it are still read.
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("limit");
        QTest::addColumn<Entries>("expected");
        // The fields are the id, the expanded flag and the second number in the parentheses, so
        // "12(1,0)" becomes {12, true, 0}.
        const Entries both{{12, true, 0}, {34, false, 1}};
        QTest::newRow("two with final blank") << "12(1,0) 34(0,1) " << 30 << both;
        QTest::newRow("final blank missing keeps the last") << "12(1,0) 34(0,1)" << 30 << both;
        QTest::newRow("one number") << "12(1) 34(0,1) " << 30 << Entries{{34, false, 1}};
        QTest::newRow("nothing before the parenthesis") << "(1,0) 34(0,1) " << 30 << Entries{{34, false, 1}};
        // The blank still ends the broken piece "12(1,0", so 34 is found behind it.
        QTest::newRow("no closing parenthesis") << "12(1,0 34(0,1) " << 30 << Entries{{34, false, 1}};
        // The limit counts pieces looked at, not entries kept. "12(1)" uses up the single place,
        // and 34 is never reached although it is sound.
        QTest::newRow("malformed first counts against the limit") << "12(1) 34(0,1) " << 1 << Entries{};
        QTest::newRow("limit") << "1(0,0) 2(0,0) 3(0,0) " << 2 << Entries{{1, false, 0}, {2, false, 0}};
        QTest::newRow("empty") << "" << 30 << Entries{};
        // The flag is not read as "anything but zero": 2 gives false, the same as 0.
        QTest::newRow("only expanded 1 counts") << "5(2,0) " << 30 << Entries{{5, false, 0}};
    }
    void instrumentList() {
        QFETCH(QString, text);
        QFETCH(int, limit);
        QFETCH(Entries, expected);
        QCOMPARE(parseInstrumentList(text, limit), expected);
    }

    void instrumentListFormat() {
        const Entries entries{{1203, true, 1}, {877, false, 0}};
        // Every entry is followed by a blank, the last one included. That is the form the parser's
        // first row expects.
        QCOMPARE(formatInstrumentList(entries), QString("1203(1,1) 877(0,0) "));
        QCOMPARE(formatInstrumentList({}), QString());
        QCOMPARE(parseInstrumentList(formatInstrumentList(entries), 30), entries);
        QCOMPARE(indexOfEntry(entries, 877), 1);
        // A missing id gives -1; a found one gives its position counted from 0, here 1 for the
        // second entry.
        QCOMPARE(indexOfEntry(entries, 5), -1);
    }

    void instrumentCount_data() {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<int>("expected");
        // Only a stored number above zero is used. A missing key, an empty value, text, zero and a
        // negative number all end at the default of 30.
        QTest::newRow("absent") << QByteArray("[HotQuotesList]\n") << 30;
        QTest::newRow("stored") << QByteArray("[HotQuotesList]\nInstrumentCount=12\n") << 12;
        QTest::newRow("zero") << QByteArray("[HotQuotesList]\nInstrumentCount=0\n") << 30;
        QTest::newRow("negative") << QByteArray("[HotQuotesList]\nInstrumentCount=-4\n") << 30;
        QTest::newRow("not a number") << QByteArray("[HotQuotesList]\nInstrumentCount=many\n") << 30;
        QTest::newRow("empty") << QByteArray("[HotQuotesList]\nInstrumentCount=\n") << 30;
    }
    void instrumentCount() {
        QFETCH(QByteArray, ini);
        QFETCH(int, expected);
        const IniSetting settings(writeIni(ini));
        QCOMPARE(readInstrumentCount(settings), expected);
    }

    // What we write comes back entry for entry, and a hand-written line (unquoted: the ini reader drops
    // the trailing blank and splits at commas) still gives every entry.
    void iniRoundTrip() {
        // Starts from an empty file, so that everything read back below was put there by the write
        // functions.
        const QString path = writeIni("");
        const Entries entries{{12, true, 0}, {34, false, 1}, {56, false, 0}};
        const QStringList columns{"Exchange", "Contract", "Bid Px", "Ask Px"};
        {
            // The inner block ends the writing object's life before the file is opened again. The
            // second object must get the values from the file, not from the first one's memory.
            IniSetting settings(path);
            writeInstrumentList(settings, entries);
            writeColumnList(settings, columns);
            writeColumnList(settings, {}); // an empty list leaves the stored one
        }
        const IniSetting again(path);
        QCOMPARE(readInstrumentList(again, 30), entries);
        QCOMPARE(readColumnList(again), columns);
        // No InstrumentCount was written, so the default must come back; the two write calls do
        // not add that key as a side effect.
        QCOMPARE(readInstrumentCount(again), 30);

        // Unquoted, the instrument line is split at the commas inside the parentheses, into
        // "12(1", "0) 34(0" and "1)". Reading has to join these pieces again before the entries
        // can be parsed.
        const IniSetting hand(writeIni("[HotQuotesList]\nInstrumentList=12(1,0) 34(0,1) \n"
                                       "ColumnList=Exchange,Contract,Bid Px\n"));
        QCOMPARE(readInstrumentList(hand, 30), (Entries{{12, true, 0}, {34, false, 1}}));
        QCOMPARE(readColumnList(hand), (QStringList{"Exchange", "Contract", "Bid Px"}));
    }

    // One bad name rejects the whole text. "Exchange,Bid Price" does not give just Exchange but
    // the full default list, and so do an empty name between two commas and a name in the wrong
    // case.
    void columnList_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("empty") << "" << defaultHotQuoteColumns();
        QTest::newRow("empty name") << "Exchange,,Bid Px" << defaultHotQuoteColumns();
        QTest::newRow("unknown name") << "Exchange,Bid Price" << defaultHotQuoteColumns();
        QTest::newRow("lower case") << "Exchange,bid px" << defaultHotQuoteColumns();
        // A valid list is taken as it stands: neither sorted into the usual column order nor
        // filled up with the defaults.
        QTest::newRow("sound") << "Status,Exchange" << QStringList{"Status", "Exchange"};
    }
    void columnList() {
        QFETCH(QString, text);
        QFETCH(QStringList, expected);
        QCOMPARE(parseColumnList(text), expected);
    }

    // ---- contract list text ------------------------------------------------------------------------

    void contractList_data() {
        // The optional separates two cases a caller must tell apart: text that is no contract list
        // gives no value, while a header without ids gives a list that is empty.
        QTest::addColumn<QString>("text");
        QTest::addColumn<std::optional<Ids>>("expected");
        QTest::newRow("two") << "CONTRACTS\n12\n34\n" << std::optional<Ids>(Ids{12, 34});
        QTest::newRow("header only") << "CONTRACTS\n" << std::optional<Ids>(Ids{});
        QTest::newRow("lower case") << "contracts\n12\n" << std::optional<Ids>();
        QTest::newRow("other text") << "hello" << std::optional<Ids>();
        // A line that is not a number keeps its place as id 0 instead of being skipped, so the
        // result can hold an id that belongs to no contract.
        QTest::newRow("not a number reads 0") << "CONTRACTS\nabc\n7\n" << std::optional<Ids>(Ids{0, 7});
        QTest::newRow("last line feed missing") << "CONTRACTS\n12" << std::optional<Ids>(Ids{12});
    }
    void contractList() {
        QFETCH(QString, text);
        QFETCH(std::optional<Ids>, expected);
        QCOMPARE(parseContractListText(text), expected);
    }

    // Checks the exact text as well as the way back. Each id gets a line of its own with a line
    // feed at its end, in the order given.
    void contractListText() {
        QCOMPARE(::contractListText({3, 1203}), QString("CONTRACTS\n3\n1203\n"));
        QCOMPARE(parseContractListText(::contractListText({3, 1203})), std::optional<Ids>(Ids{3, 1203}));
    }

    // ---- selector keys -----------------------------------------------------------------------------

    void selectorModes_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("admitted");
        // The second column lists the types a mode lets through, out of the five that are tried.
        // Mode 2 drops R as well as B, and a value such as 7 filters nothing, just as 0 does.
        QTest::newRow("all") << 0 << "FBRSX";
        QTest::newRow("only portfolios") << 1 << "B";
        QTest::newRow("without portfolios") << 2 << "FSX";
        QTest::newRow("other value") << 7 << "FBRSX";
    }
    void selectorModes() {
        QFETCH(int, mode);
        QFETCH(QString, admitted);
        // Compares both ways for each type, so a type wrongly let through fails just like one
        // wrongly refused.
        for (const char type : {'F', 'B', 'R', 'S', 'X'}) {
            QCOMPARE(selectorAdmits(mode, type), admitted.contains(QLatin1Char(type)));
        }
    }

    void selectorKeys() {
        // Contract a has the lowest id but the latest expiry. An ordering by id alone would
        // therefore fail the first comparison below.
        const SecurityDefinition a = future(1, "IF2506", 20250620);
        const SecurityDefinition b = future(2, "IF2503", 20250321);
        const SecurityDefinition c = future(3, "IF2503B", 20250321);
        // Differs from b in its id only. Without the id as the last tie-break, the two keys would
        // be equivalent and an ordered container would keep just one of them.
        const SecurityDefinition twin = future(4, "IF2503", 20250321);
        QVERIFY(SelectorContractKey(b) < SelectorContractKey(a)); // earlier expiry first
        QVERIFY(SelectorContractKey(b) < SelectorContractKey(c)); // then the code
        // Same expiry and code: two contracts, ordered by their ids.
        QVERIFY(SelectorContractKey(b) < SelectorContractKey(twin));
        QVERIFY(!(SelectorContractKey(twin) < SelectorContractKey(b)));
        // A key must not come before itself, as the standard ordered containers require of their
        // comparison.
        QVERIFY(!(SelectorContractKey(b) < SelectorContractKey(b)));
        // A future is grouped by its symbol, while type X gets one fixed group whatever its
        // instrument code is.
        QCOMPARE(selectorCommodityKey(a), std::string("IF"));
        QCOMPARE(selectorCommodityKey(future(5, "EURUSD", 0, 'X')), std::string("FOREX"));
        QCOMPARE(selectorExchangeKey(a), std::string("CFFEX"));
    }

    // ---- cell texts --------------------------------------------------------------------------------

    void rowTexts() {
        // The row follows one record with gaps in its bid side, to show which texts stay empty and
        // how the running totals get past a gap.
        const SecurityDefinition d = future(1, "IF2506", 20250620);
        MarketDataRecord r(1);
        setLevel(r, '1', 1, 3000.2f, 0); // a price without quantity shows nothing
        setLevel(r, '1', 2, 3000.0f, 4);
        setLevel(r, '1', 3, 2999.8f, 0);
        setLevel(r, '1', 4, 2999.6f, 6);
        setLevel(r, '2', 1, 3000.4f, 3);
        setLevel(r, '2', 2, 3000.6f, 2);
        r.Prices[4] = 3000.0f; // YDSP
        r.Prices[5] = 3000.4f; // last
        r.Quantities[2] = 1;
        r.Quantities[3] = 0;
        r.Status = '1';
        const HotQuoteTexts t = hotQuoteTexts(d, r);
        QCOMPARE(t.levels[0].bid.px, QString());
        QCOMPARE(t.levels[0].bid.vol, QString());
        QCOMPARE(t.levels[0].bid.total, QString());
        // Level 1 adds nothing, so the total starts at level 2 with 4. Level 3 has no quantity and
        // stays blank, then level 4 brings it to 4 + 6 = 10.
        QCOMPARE(t.levels[1].bid.total, QString("4"));
        QCOMPARE(t.levels[1].bid.px, QString("3000.0"));
        QCOMPARE(t.levels[2].bid.vol, QString());
        QCOMPARE(t.levels[2].bid.px, QString());
        QCOMPARE(t.levels[2].bid.total, QString());
        QCOMPARE(t.levels[3].bid.total, QString("10")); // continues from level 2
        QCOMPARE(t.levels[0].ask.px, QString("3000.4"));
        QCOMPARE(t.levels[0].ask.total, QString("3"));
        // The running total of the ask side: 3 at level 1 plus 2 at level 2.
        QCOMPARE(t.levels[1].ask.total, QString("5"));
        QCOMPARE(t.levels[4].ask.px, QString());
        QCOMPARE(t.lastPx, QString("3000.4"));
        // A zero price leaves its cell empty, but the total volume on the next line shows its zero
        // as "0". The two must not share one rule.
        QCOMPARE(t.opening, QString());
        QCOMPARE(t.totalVol, QString("0"));
        // The status is given as the number of its character: '1' is 49.
        QCOMPARE(t.statusCode, QString("49"));
        QVERIFY(t.change.has_value());
        // The change is measured against the YDSP value: 0.4 * 100 / 3000 is about 0.0133, shown
        // as "0.01% ↑".
        QCOMPARE(t.change->text, QString::number(0.4 * 100 / 3000.0, 'f', 2) + "% ↑");
    }

    void change_data() {
        QTest::addColumn<float>("last");
        QTest::addColumn<float>("ydsp");
        QTest::addColumn<QString>("text"); // empty: the cell keeps its text
        QTest::addColumn<bool>("up");
        // (105 - 100) * 100 / 100 gives 5.00. A fall shows its size without a minus sign, and the
        // arrow alone tells the direction.
        QTest::newRow("up") << 105.0f << 100.0f << "5.00% ↑" << true;
        QTest::newRow("down") << 95.5f << 100.0f << "4.50% ↓" << false;
        // Only a strictly higher last price counts as up, so no movement at all gets the down
        // arrow.
        QTest::newRow("equal shows down") << 100.0f << 100.0f << "0.00% ↓" << false;
        // Without a settlement there is nothing to divide by, and without a last price there is
        // nothing to compare, so neither gives a change.
        QTest::newRow("no settlement") << 100.0f << 0.0f << "" << false;
        QTest::newRow("no last") << 0.0f << 100.0f << "" << false;
        // From -2 to -1 is a rise of 1, measured against the size of the settlement: 1 * 100 / 2 =
        // 50. Dividing by -2 itself would turn the sign round.
        QTest::newRow("negative settlement rising") << -1.0f << -2.0f << "50.00% ↑" << true;
    }
    void change() {
        QFETCH(float, last);
        QFETCH(float, ydsp);
        QFETCH(QString, text);
        QFETCH(bool, up);
        const std::optional<HotQuoteChange> change = hotQuoteChange(last, ydsp);
        // An empty text in the table stands for "no change value", so the two columns below it are
        // compared only when there is one.
        QCOMPARE(change.has_value(), !text.isEmpty());
        if (change) {
            QCOMPARE(change->text, text);
            QCOMPARE(change->up, up);
        }
    }

    // A price finer than the cell's decimals shows the same text on every refresh: no move.
    void priceMove() {
        // The move is taken from the shown texts, not from the prices behind them. The result is 0
        // for none, 1 for up and 2 for down.
        const QString shown = hotQuotePriceText(2, 3000.1951f);
        QCOMPARE(shown, QString("3000.20"));
        QCOMPARE(hotQuotePriceMove(shown, hotQuotePriceText(2, 3000.1951f)), 0);
        // 3000.2049 is above 3000.1951, but both show as "3000.20", so the cell must not report a
        // move.
        QCOMPARE(hotQuotePriceMove(shown, hotQuotePriceText(2, 3000.2049f)), 0);
        QCOMPARE(hotQuotePriceMove(shown, hotQuotePriceText(2, 3000.21f)), 1);
        QCOMPARE(hotQuotePriceMove(shown, hotQuotePriceText(2, 3000.19f)), 2);
        QCOMPARE(hotQuotePriceMove(QString(), "1.50"), 1); // an empty cell reads 0
        QCOMPARE(hotQuotePriceMove("1.50", QString()), 2);
    }

    // The fast reading of price texts orders them as reading them as numbers does, the general reading
    // included for texts of other shapes.
    void priceMoveAsReadNumbers() {
        const auto expected = [](const QString& previous, const QString& now) {
            const double a = previous.toDouble();
            const double b = now.toDouble();
            return b > a ? 1 : b < a ? 2 : 0;
        };
        // The edge shapes: signs without digits, a point at either end, a negative zero, an
        // exponent, and numbers such as 12345678901234567 that a double cannot hold exactly.
        QStringList texts = {"",
                             "0",
                             "-0.0",
                             "0.0",
                             "1",
                             "1.",
                             ".5",
                             "-",
                             "-.5",
                             "1,000",
                             "abc",
                             "3000.2",
                             "3000.20",
                             "3000.19",
                             "-3000",
                             "1e5",
                             "12345678901234567",
                             "1234567890.12345",
                             "0.000000000000001",
                             "999999999999999",
                             "-999999999999999.9"};
        // A fixed seed makes every run try the same prices, so a failure can be repeated.
        std::mt19937 random(18);
        std::uniform_real_distribution<float> prices(-5000.0f, 5000.0f);
        for (int i = 0; i < 400; ++i) {
            texts << hotQuotePriceText(static_cast<signed char>(random() % 5), prices(random));
        }
        // Each of the 421 texts is tried against each other one and itself, in both orders, which
        // makes 177,241 pairs.
        for (const QString& previous : texts) {
            for (const QString& now : texts) {
                if (hotQuotePriceMove(previous, now) != expected(previous, now)) {
                    // The loop has no data rows to name the case, so the message carries the two
                    // texts that disagree.
                    QFAIL(qPrintable(QString("\"%1\" to \"%2\"").arg(previous, now)));
                }
            }
        }
    }

    // Price texts are those of the "%0.Nf" format, a value that shows as zero left empty.
    void priceTextAsTheFormat() {
        // Besides zeros, infinities and NaN, the list holds values at the edge of rounding: 0.125
        // lies exactly halfway at two decimals and 2.5 at none. 0.004 shows as zero at two
        // decimals but not at three, so the same value is empty in one pass and shown in the next.
        std::vector<float> values = {0.0f,
                                     -0.0f,
                                     0.125f,
                                     2.5f,
                                     -2.5f,
                                     0.05f,
                                     3000.25f,
                                     1e10f,
                                     -1e-10f,
                                     1e30f,
                                     0.004f,
                                     -0.004f,
                                     0.005f,
                                     123.456f,
                                     std::numeric_limits<float>::quiet_NaN(),
                                     std::numeric_limits<float>::infinity(),
                                     -std::numeric_limits<float>::infinity(),
                                     std::numeric_limits<float>::max()};
        std::mt19937 random(6);
        std::uniform_real_distribution<float> prices(-100000.0f, 100000.0f);
        for (int i = 0; i < 2000; ++i) {
            values.push_back(prices(random));
        }
        // Goes past the usual range on both sides, so that a negative and a large number of
        // decimals also match the format.
        for (int decimals = -1; decimals <= 8; ++decimals) {
            const QByteArray format = decimalFormat(static_cast<signed char>(decimals)).toLatin1();
            for (const float value : values) {
                const QString expected =
                    valueTextOrDefault(formatFloat(format.constData(), value), QString());
                QCOMPARE(hotQuotePriceText(static_cast<signed char>(decimals), value), expected);
            }
        }
        // The lowest value is written as a subtraction because 2147483648 does not fit an int; its
        // negation would have a wider type and spoil the list's common type.
        for (const std::int32_t quantity : {0, 1, -1, 7, 100, -250, 2147483647, -2147483647 - 1}) {
            QCOMPARE(hotQuoteQuantityText(quantity),
                     valueTextOrDefault(QString::number(quantity), QString()));
        }
    }

    // The kept texts are always those made afresh from the same record, and update names exactly the texts
    // that changed, over quotes that change a few fields at a time, a change of depth and of decimals.
    void textCacheFollowsTheQuotes() {
        // Not const, because the steps below also change the number of decimals, which has to
        // renew the price texts although the record stayed the same.
        SecurityDefinition d = future(1, "IF2506", 20250620);
        std::mt19937 random(2506);
        // A number from 0 to n - 1.
        const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
        // One price in ten is zero, so cells keep turning empty and filled. The others are one of
        // 20 ticks from 3000.0 to 3003.8, few enough that a new price often equals the old one and
        // must not be reported.
        const auto price = [&] {
            return pick(10) == 0 ? 0.0f : 3000.0f + 0.2f * static_cast<float>(pick(20));
        };
        MarketDataRecord r(1);
        HotQuoteTextCache cache;
        // The texts as they stood after the previous step. The expected bits come from comparing
        // against these.
        HotQuoteTexts shown;
        int levels = 1;
        for (int step = 0; step < 3000; ++step) {
            // pick(4) gives 0 to 3 and the loop includes 0, so each step makes one to four
            // changes.
            for (int change = pick(4); change >= 0; --change) {
                switch (pick(7)) {
                case 0:
                    r.DepthPrices[pick(kDepthEntries)] = price();
                    break;
                case 1:
                    r.DepthVolumes[pick(kDepthEntries)] = pick(3) == 0 ? 0 : pick(50);
                    break;
                case 2:
                    r.Prices[pick(7)] = price();
                    break;
                case 3:
                    r.Quantities[pick(4)] = pick(1000);
                    break;
                case 4:
                    r.Status = static_cast<char>('0' + pick(4));
                    break;
                case 5:
                    // One time in eight the depth switches between a single level and the full
                    // number.
                    levels = pick(8) == 0 ? (levels == 1 ? kHotQuoteDepthLevels : 1) : levels;
                    break;
                default:
                    d.DecimalPlace = pick(20) == 0 ? static_cast<std::int8_t>(pick(3)) : d.DecimalPlace;
                    break;
                }
            }
            // update has to run before texts() is read: it renews the kept texts and returns one
            // bit for each that changed.
            const std::uint64_t changed = cache.update(d, r, levels);
            const HotQuoteTexts fresh = hotQuoteTexts(d, r, levels);
            const HotQuoteTexts& kept = cache.texts();
            std::uint64_t expected = 0;
            // Does two checks at once: the kept text must equal the fresh one, and if it differs
            // from the previous step its bit is added to those update should have returned.
            const auto check = [&](const QString& now, const QString& before, const QString& made,
                                   std::uint64_t bit) {
                QCOMPARE(now, made);
                if (now != before) {
                    expected |= bit;
                }
            };
            using namespace HotQuoteText;
            const auto checkSide = [&](const HotQuoteSideTexts& now, const HotQuoteSideTexts& before,
                                       const HotQuoteSideTexts& made, int l, int side) {
                check(now.px, before.px, made.px, level(l, side, Px));
                check(now.vol, before.vol, made.vol, level(l, side, Vol));
                check(now.total, before.total, made.total, level(l, side, Total));
            };
            // Goes through all levels even while only one is asked for, so the deeper texts must
            // also match a fresh making after the depth has dropped back to one.
            for (int l = 1; l <= kHotQuoteDepthLevels; ++l) {
                const auto i = static_cast<std::size_t>(l - 1);
                checkSide(kept.levels[i].bid, shown.levels[i].bid, fresh.levels[i].bid, l, Bid);
                checkSide(kept.levels[i].ask, shown.levels[i].ask, fresh.levels[i].ask, l, Ask);
            }
            check(kept.lastPx, shown.lastPx, fresh.lastPx, LastPx);
            check(kept.lastVol, shown.lastVol, fresh.lastVol, LastVol);
            check(kept.totalVol, shown.totalVol, fresh.totalVol, TotalVol);
            check(kept.opening, shown.opening, fresh.opening, Opening);
            check(kept.high, shown.high, fresh.high, High);
            check(kept.low, shown.low, fresh.low, Low);
            check(kept.closing, shown.closing, fresh.closing, Closing);
            check(kept.ydsp, shown.ydsp, fresh.ydsp, YDSP);
            check(kept.refPx, shown.refPx, fresh.refPx, RefPx);
            check(kept.statusCode, shown.statusCode, fresh.statusCode, StatusCode);
            QCOMPARE(kept.change.has_value(), fresh.change.has_value());
            if (kept.change) {
                QCOMPARE(kept.change->text, fresh.change->text);
                QCOMPARE(kept.change->up, fresh.change->up);
            }
            // The change cell counts as changed when it appears, when it disappears, or when its
            // text or direction differs.
            if (kept.change.has_value() != shown.change.has_value() ||
                (kept.change &&
                 (kept.change->text != shown.change->text || kept.change->up != shown.change->up))) {
                expected |= Change;
            }
            // The first update names every text, even those that are empty and so look unchanged,
            // because nothing has been drawn yet.
            QCOMPARE(changed, step == 0 ? All : expected);
            // Has to be a copy. kept refers to the cache's own texts, which the next update
            // overwrites.
            shown = kept;
        }
        // After a reset the same record counts as new, and every bit is returned although no text
        // differs.
        cache.reset();
        QCOMPARE(cache.update(d, r, levels), HotQuoteText::All);
    }

    // ---- click-to-trade ----------------------------------------------------------------------------

    void trade_data() {
        QTest::addColumn<std::uint32_t>("column");
        QTest::addColumn<QString>("priceText");
        QTest::addColumn<QStringList>("columnTexts");
        QTest::addColumn<bool>("cumulative");
        QTest::addColumn<bool>("isBuy");
        QTest::addColumn<unsigned>("orderType");
        QTest::addColumn<double>("price");
        QTest::addColumn<int>("quantity");
        using namespace HotQuoteColumn;
        // A click on the bid side sells and one on the ask side buys. The Px columns propose order
        // type 0x1, and the Vol and Total columns 0x40.
        QTest::newRow("bid px sells limit") << std::uint32_t{BidPx} << "3000.2" << QStringList{"3000.2"}
                                            << false << false << 0x1u << 3000.2 << 3;
        QTest::newRow("ask px buys limit") << std::uint32_t{AskPx} << "3000.4" << QStringList{"3000.4"}
                                           << false << true << 0x1u << 3000.4 << 3;
        // With cumulative volume on, the quantity sums the column down to the clicked level: 4 + 5
        // + 6 = 15.
        QTest::newRow("bid vol cumulative") << std::uint32_t{BidVol} << "2999.8" << QStringList{"4", "5", "6"}
                                            << true << false << 0x40u << 2999.8 << 15;
        // The same click with the setting off ignores the shown volumes and takes the 3 default
        // lots.
        QTest::newRow("bid vol not cumulative")
            << std::uint32_t{BidVol} << "2999.8" << QStringList{"4", "5", "6"} << false << false << 0x40u
            << 2999.8 << 3;
        // A Total cell is already a running sum, so its own 12 is used as it is, even with the
        // setting off.
        QTest::newRow("ask total") << std::uint32_t{AskTotal} << "3000.8" << QStringList{"3", "5", "12"}
                                   << false << true << 0x40u << 3000.8 << 12;
        // The empty cell gives neither price nor quantity. The fallback price of 3001.0 and the 3
        // default lots step in, so the click still proposes an order.
        QTest::newRow("empty level: fallback price, default lots")
            << std::uint32_t{AskTotal} << "" << QStringList{"3", ""} << false << true << 0x40u << 3001.0 << 3;
        // 3000.29 lies between the ticks 3000.2 and 3000.4 and goes to the nearer one.
        QTest::newRow("price off the tick is rounded")
            << std::uint32_t{BidPx} << "3000.29" << QStringList{} << false << false << 0x1u << 3000.2 << 3;
    }
    void trade() {
        QFETCH(std::uint32_t, column);
        QFETCH(QString, priceText);
        QFETCH(QStringList, columnTexts);
        QFETCH(bool, cumulative);
        QFETCH(bool, isBuy);
        QFETCH(unsigned, orderType);
        QFETCH(double, price);
        QFETCH(int, quantity);
        HotQuoteClick click;
        click.column = column;
        // The texts run from level 1 to the clicked one, so their number is the level: three texts
        // mean a click on level 3.
        click.level = static_cast<int>(columnTexts.size());
        click.priceText = priceText;
        click.columnTexts.assign(columnTexts.begin(), columnTexts.end());
        click.fallbackPrice = 3001.0;
        click.defaultLots = 3;
        click.cumulativeDepthVolume = cumulative;
        const std::optional<HotQuoteTrade> trade = hotQuoteTrade(future(1, "IF2506", 0), click);
        // Comes before the comparisons because they read through the optional, which must hold a
        // value.
        QVERIFY(trade.has_value());
        QCOMPARE(trade->isBuy, isBuy);
        QCOMPARE(trade->orderTypeBit, orderType);
        // QCOMPARE allows doubles only a tiny relative difference. 15001 steps of the float tick
        // 0.2f make about 3000.20004, which would fail here, so the proposed price must be free of
        // the float's error.
        QCOMPARE(trade->price, price);
        QCOMPARE(trade->quantity, quantity);
    }

    void tradeOnlyOnBidAsk() {
        for (const std::uint32_t column :
             {std::uint32_t{HotQuoteColumn::LastPx}, std::uint32_t{HotQuoteColumn::Change},
              std::uint32_t{HotQuoteColumn::Contract}, std::uint32_t{0}}) {
            // Only the column is set. That alone must be enough to refuse the click, including for
            // 0, which is no column.
            HotQuoteClick click;
            click.column = column;
            QVERIFY(!hotQuoteTrade(future(1, "IF2506", 0), click).has_value());
        }
    }
};

// Creates a QCoreApplication, which the translator test needs for installing its texts, but no
// GUI, so the tests run without a display.
QTEST_GUILESS_MAIN(TestQuoteBoardCore)
#include "tst_quoteboard_core.moc"
