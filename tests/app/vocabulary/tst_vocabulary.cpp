/*
 * Checks the mapping between wire codes, order-type bits and displayed texts in both English and
 * Chinese. Two tables, kRows and kNames, hold the expected values, and the data functions turn
 * each entry into one English and one Chinese run by passing its index. The tests share one
 * translator, loaded once before the first test and installed or removed by useChinese. A test
 * that needs Chinese must switch before it asks for a text, and cleanup returns to English, so
 * tests that never switch can compare with English literals.
 */
#include "app/core/Vocabulary.h"

#include <QCoreApplication>
#include <QSet>
#include <QTranslator>
#include <QtTest>

namespace {

using CodeTable = QString (*)(char);

// One expected result of one table. The function pointer lets a single test body check tables with
// the same signature.
struct TableRow {
    // Used for the label of the test row, not for choosing the function.
    const char* table;
    CodeTable function;
    // The raw character passed to the function. It may be 0, as in the rejectReason row that
    // expects OK, which differs from the digit '0' that expects System-Error.
    char code;
    const char* english;
    const char* chinese;
};

// Every row of every code table with its English source text (the translation key) and its Chinese text.
const TableRow kRows[] = {
    {"ordType", ordTypeText, '1', "Market", "市价"},
    {"ordType", ordTypeText, '2', "Limit", "限价"},
    {"ordType", ordTypeText, '3', "Stop", "止损"},
    {"ordType", ordTypeText, '4', "Stop-Limit", "止损限价"},
    {"ordType", ordTypeText, '5', "Market-On-Close", "收盘市价"},
    {"ordType", ordTypeText, ';', "Limit-On-Close", "收盘限价"},
    {"ordType", ordTypeText, 'C', "Market-If-Touched", "触价市价"},
    {"ordType", ordTypeText, 'D', "Limit-If-Touched", "触价限价"},
    {"ordType", ordTypeText, '6', "Unknown", "未知"},
    {"timeInForce", timeInForceText, '0', "Day", "当日有效"},
    {"timeInForce", timeInForceText, '1', "Good-Till-Cancel", "撤销前有效"},
    {"timeInForce", timeInForceText, '2', "At-The-Opening", "开盘时"},
    {"timeInForce", timeInForceText, '3', "IOC", "即时成交剩余撤销"},
    {"timeInForce", timeInForceText, '4', "FOK", "全部成交否则撤销"},
    {"timeInForce", timeInForceText, '5', "Good-Till-Crossing", "交叉前有效"},
    {"timeInForce", timeInForceText, '6', "Good-Till-Date", "指定日期前有效"},
    {"timeInForce", timeInForceText, '7', "At-The-Close", "收盘时"},
    {"timeInForce", timeInForceText, '8', "Unknown", "未知"},
    {"side", sideText, '1', "Buy", "买入"},
    {"side", sideText, '2', "Sell", "卖出"},
    {"side", sideText, '0', "Unknown", "未知"},
    {"ordStatus", ordStatusText, '0', "New", "新单"},
    {"ordStatus", ordStatusText, '1', "Patially-Filled", "部分成交"},
    {"ordStatus", ordStatusText, '2', "Filled", "全部成交"},
    {"ordStatus", ordStatusText, '3', "Done-For-Day", "当日完结"},
    {"ordStatus", ordStatusText, '4', "Canceled", "已撤单"},
    {"ordStatus", ordStatusText, '5', "Replaced", "已改单"},
    {"ordStatus", ordStatusText, '6', "Pending-Cancel", "待撤单"},
    {"ordStatus", ordStatusText, '7', "Stopped", "已停止"},
    {"ordStatus", ordStatusText, '8', "Rejected", "已拒绝"},
    {"ordStatus", ordStatusText, '9', "Suspended", "已暂停"},
    {"ordStatus", ordStatusText, 'A', "Pending-New", "待报"},
    {"ordStatus", ordStatusText, 'B', "Calculated", "已计算"},
    {"ordStatus", ordStatusText, 'C', "Expired", "已过期"},
    {"ordStatus", ordStatusText, 'D', "Accepted-For-Bidding", "已接受竞价"},
    {"ordStatus", ordStatusText, 'E', "Pending-Replace", "待改单"},
    {"ordStatus", ordStatusText, 'F', "Balance-Canceled", "余量已撤"},
    {"ordStatus", ordStatusText, 'G', "Unknown", "未知"},
    {"execType", execTypeText, '0', "New", "新单"},
    {"execType", execTypeText, '1', "Patial-Fill", "部分成交"},
    {"execType", execTypeText, '2', "Fill", "成交"},
    {"execType", execTypeText, '3', "Done-For-Day", "当日完结"},
    {"execType", execTypeText, '4', "Canceled", "已撤单"},
    {"execType", execTypeText, '5', "Replace", "改单"},
    {"execType", execTypeText, '6', "Pending-Cancel", "待撤单"},
    {"execType", execTypeText, '7', "Stopped", "已停止"},
    {"execType", execTypeText, '8', "Rejected", "已拒绝"},
    {"execType", execTypeText, '9', "Suspended", "已暂停"},
    {"execType", execTypeText, 'A', "Pending-New", "待报"},
    {"execType", execTypeText, 'B', "Calculated", "已计算"},
    {"execType", execTypeText, 'C', "Expired", "已过期"},
    {"execType", execTypeText, 'D', "Restated", "已重述"},
    {"execType", execTypeText, 'E', "Pending-Replace", "待改单"},
    {"execType", execTypeText, 'F', "Trade", "交易"},
    {"execType", execTypeText, 'G', "Trade-Correct", "成交更正"},
    {"execType", execTypeText, 'H', "Trade-Cancel", "成交取消"},
    {"execType", execTypeText, 'I', "Order-Status", "委托状态"},
    {"execType", execTypeText, 'J', "Unknown", "未知"},
    {"positionEffect", positionEffectText, '0', "None", "无"},
    {"positionEffect", positionEffectText, '1', "Open", "开仓"},
    {"positionEffect", positionEffectText, '2', "Open-Today", "开今"},
    {"positionEffect", positionEffectText, '3', "Close", "平仓"},
    {"positionEffect", positionEffectText, '4', "Close-Today", "平今"},
    {"positionEffect", positionEffectText, '5', "Close-Yesterday", "平昨"},
    {"positionEffect", positionEffectText, '6', "Auto", "自动"},
    {"positionEffect", positionEffectText, '7', "Unknown", "未知"},
    {"hedgeFlag", hedgeFlagText, '0', "None", "无"},
    {"hedgeFlag", hedgeFlagText, '1', "Speculator", "投机"},
    {"hedgeFlag", hedgeFlagText, '2', "Hedger", "套保"},
    {"hedgeFlag", hedgeFlagText, '3', "Unknown", "未知"},
    {"tradingSession", tradingSessionText, '0', "Pre-Open", "开盘前"},
    {"tradingSession", tradingSessionText, '1', "Open", "交易中"},
    {"tradingSession", tradingSessionText, '2', "Pre-Close", "收盘前"},
    {"tradingSession", tradingSessionText, '3', "Closed", "已收盘"},
    {"tradingSession", tradingSessionText, '4', "Suspended", "已暂停"},
    {"tradingSession", tradingSessionText, '5', "Unknown", "未知"},
    {"logonReason", logonRejectReasonText, '0', "Log-Off", "登出"},
    {"logonReason", logonRejectReasonText, '1', "Invalid-User-Name", "用户名无效"},
    {"logonReason", logonRejectReasonText, '2', "Invalid-Password", "密码无效"},
    {"logonReason", logonRejectReasonText, '3', "User-Disabled", "用户已禁用"},
    {"logonReason", logonRejectReasonText, '4', "User-Already-Logoned", "用户已登录"},
    {"logonReason", logonRejectReasonText, '7', "System-Error", "系统错误"},
    {"rejectReason", rejectReasonText, 0, "OK", "正常"},
    {"rejectReason", rejectReasonText, '0', "System-Error", "系统错误"},
    {"rejectReason", rejectReasonText, '1', "Function-Not-Implemented", "功能未实现"},
    {"rejectReason", rejectReasonText, '2', "Routing-Failure", "路由失败"},
    {"rejectReason", rejectReasonText, '3', "Invalid-Msg-Size", "消息长度无效"},
    {"rejectReason", rejectReasonText, '4', "Exchange-Not-Available", "交易所不可用"},
    {"rejectReason", rejectReasonText, '5', "Invalid-Exchange-ID", "交易所代码无效"},
    {"rejectReason", rejectReasonText, '6', "Invalid-Security-ID", "合约代码无效"},
    {"rejectReason", rejectReasonText, '7', "Invalid-Account-ID", "账户无效"},
    {"rejectReason", rejectReasonText, '8', "Order-Not-Found", "委托不存在"},
    {"rejectReason", rejectReasonText, '9', "Account-Blocked", "账户已冻结"},
    {"rejectReason", rejectReasonText, ':', "Limit-Breached", "超出限额"},
    {"rejectReason", rejectReasonText, ';', "Limit-Not-Assigned", "未设置限额"},
    {"rejectReason", rejectReasonText, '<', "Rating-Not-Assigned", "未设置评级"},
    {"rejectReason", rejectReasonText, '=', "Cash-Limit-Breached", "超出资金限额"},
    {"rejectReason", rejectReasonText, '>', "Clip-Limit-Breached", "超出单笔限额"},
    {"rejectReason", rejectReasonText, '?', "Limit-Price-Too-High", "限价过高"},
    {"rejectReason", rejectReasonText, '@', "Limit-Price-Too-Low", "限价过低"},
    {"rejectReason", rejectReasonText, 'A', "Trigger-Price-Too-High", "触发价过高"},
    {"rejectReason", rejectReasonText, 'B', "Trigger-Price-Too-Low", "触发价过低"},
    {"rejectReason", rejectReasonText, 'C', "Invalid-Order-State", "委托状态无效"},
    {"rejectReason", rejectReasonText, 'D', "Invalid-Limit-Price", "限价无效"},
    {"rejectReason", rejectReasonText, 'E', "Invalid-Order-Size", "委托数量无效"},
    {"rejectReason", rejectReasonText, 'F', "Invalid-Order-Type", "委托类型无效"},
    {"rejectReason", rejectReasonText, 'G', "Invalid-Client-Order-ID", "客户委托号无效"},
    {"rejectReason", rejectReasonText, 'H', "Invalid-Order-ID", "委托号无效"},
    {"rejectReason", rejectReasonText, 'I', "Incorrect-Order-Info", "委托信息有误"},
    {"rejectReason", rejectReasonText, 'J', "Order-Is-Filled", "委托已成交"},
    {"rejectReason", rejectReasonText, 'K', "Order-Is-Canceled", "委托已撤销"},
    {"rejectReason", rejectReasonText, 'L', "Order-Is-Rejected", "委托已拒绝"},
    {"rejectReason", rejectReasonText, 'M', "Order-In-Pending-New", "委托待报中"},
    {"rejectReason", rejectReasonText, 'N', "Order-In-Penging-Cancel", "委托待撤中"},
    {"rejectReason", rejectReasonText, 'O', "Order-In-Pending-Replace", "委托待改中"},
    {"rejectReason", rejectReasonText, 'P', "Market-Closed", "市场已收盘"},
    {"rejectReason", rejectReasonText, 'Q', "Instrument-Suspended", "合约已停牌"},
    {"rejectReason", rejectReasonText, 'R', "Not-Enough-Position-To-Close", "可平仓位不足"},
    {"rejectReason", rejectReasonText, 'S', "Invalid-Bar-Interval", "K线周期无效"},
    {"rejectReason", rejectReasonText, 'T', "Bar-Not-Available", "无K线数据"},
    {"rejectReason", rejectReasonText, 'U', "Unknown", "未知"},
    {"rejectReason", rejectReasonText, 'V', "Unknown", "未知"},
    {"rejectReason", rejectReasonText, 'W', "Unknown", "未知"},
    {"rejectReason", rejectReasonText, 'X', "User-Not-Allow-To-Trade", "用户不允许交易"},
    {"rejectReason", rejectReasonText, 'Y', "User/Account-Not-Allow-Open-Position", "用户/账户不允许开仓"},
    {"rejectReason", rejectReasonText, 'Z', "Long-Limit-Breached", "超出多头限额"},
    {"rejectReason", rejectReasonText, '[', "Short-Limit-Breached", "超出空头限额"},
    {"rejectReason", rejectReasonText, '\\', "Unknown", "未知"},
};

// One compound order type: its two texts, its mask bit, the pair of codes it stands for and the
// input fields it asks for.
struct NameRow {
    const char* english;
    const char* chinese;
    // A single bit, from 0x1 for Limit up to 0x80000 for Limit-If-Touched. Together the rows cover
    // 0xFFFFF without a gap.
    unsigned bit;
    char ordType;
    char timeInForce;
    // Expected answers of needsPrice, needsTriggerPrice, needsTwoPrices and needsExpireDate. A row
    // with trigger set has price set too, even where one price is enough: Stop is true, true,
    // false, while Stop-Limit is true, true, true. In these rows expire goes with time in force
    // '6'.
    bool price, trigger, two, expire;
};

// The twenty compound order-type names with their bit, codes and price fields.
const NameRow kNames[] = {
    {"Limit", "限价", 0x1, '2', '0', true, false, false, false},
    {"Limit-FAK", "限价-FAK", 0x2, '2', '3', true, false, false, false},
    {"Limit-FOK", "限价-FOK", 0x4, '2', '4', true, false, false, false},
    {"Limit-GTC", "限价-GTC", 0x8, '2', '1', true, false, false, false},
    {"Limit-GTD", "限价-GTD", 0x10, '2', '6', true, false, false, true},
    {"Limit-On-Close", "收盘限价", 0x20, ';', '7', true, false, false, false},
    {"Market", "市价", 0x40, '1', '0', false, false, false, false},
    {"Market-FAK", "市价-FAK", 0x80, '1', '3', false, false, false, false},
    {"Market-FOK", "市价-FOK", 0x100, '1', '4', false, false, false, false},
    {"Market-On-Open", "开盘市价", 0x200, '5', '2', false, false, false, false},
    {"Market-On-Close", "收盘市价", 0x400, '5', '7', false, false, false, false},
    {"Market-To-Limit", "市价转限价", 0x800, '1', '0', true, false, false, false},
    {"Market-If-Touched", "触价市价", 0x1000, 'C', '0', true, true, false, false},
    {"Stop", "止损", 0x2000, '3', '0', true, true, false, false},
    {"Stop-GTC", "止损-GTC", 0x4000, '3', '1', true, true, false, false},
    {"Stop-GTD", "止损-GTD", 0x8000, '3', '6', true, true, false, true},
    {"Stop-Limit", "止损限价", 0x10000, '4', '0', true, true, true, false},
    {"Stop-Limit-GTC", "止损限价-GTC", 0x20000, '4', '1', true, true, true, false},
    {"Stop-Limit-GTD", "止损限价-GTD", 0x40000, '4', '6', true, true, true, true},
    {"Limit-If-Touched", "触价限价", 0x80000, 'D', '0', true, true, true, false},
};

} // namespace

// Runs each check against the real compiled translation, so a text missing from the .qm file fails
// here as well as a wrong code.
class TestVocabulary : public QObject {
    Q_OBJECT

    QTranslator m_chinese;
    // Remembers whether m_chinese is installed, so that useChinese can be called repeatedly with
    // the same value without installing the translator twice.
    bool m_installed = false;

    // Switches the application between the source language and Chinese.
    void useChinese(bool on) {
        if (on && !m_installed) {
            // If installing fails, QVERIFY leaves this helper before the flag is set, and
            // m_installed stays false.
            QVERIFY(QCoreApplication::installTranslator(&m_chinese));
        } else if (!on && m_installed) {
            QCoreApplication::removeTranslator(&m_chinese);
        }
        // Reached also when nothing had to change, in which case the flag already has this value.
        m_installed = on;
    }

private Q_SLOTS:
    void initTestCase() {
        // Loads the file without installing it, so the tests start in English. A failure here
        // makes Qt Test skip the test functions, since none of the Chinese rows could pass.
        QVERIFY2(m_chinese.load(QStringLiteral("quorvex_zh_CN.qm"), QStringLiteral(QUORVEX_BIN_DIR)),
                 "the compiled Chinese translation is missing beside the program");
    }

    // Qt Test calls this after every data row, not just after every test function, so a row that
    // failed halfway in Chinese cannot affect the next one.
    void cleanup() { useChinese(false); }

    // Passes indexes instead of the texts, so the test body reads the expected values from kRows
    // itself.
    void codeTables_data() {
        QTest::addColumn<bool>("chinese");
        QTest::addColumn<int>("row");
        for (int i = 0; i < int(std::size(kRows)); ++i) {
            const TableRow& r = kRows[i];
            // The code is shown in hex because some codes are awkward in a label: 0 is not
            // printable. Side '1' gives "side 31", followed by the language. The cast to uchar
            // keeps a code above 0x7F from turning into a negative number.
            const QByteArray name = QByteArray(r.table) + " " + QByteArray::number(uchar(r.code), 16);
            QTest::newRow(name + " en") << false << i;
            QTest::newRow(name + " zh") << true << i;
        }
    }

    void codeTables() {
        QFETCH(bool, chinese);
        QFETCH(int, row);
        // Must come before the function call, because the text is translated at the moment it is
        // asked for.
        useChinese(chinese);
        const TableRow& r = kRows[row];
        // The Chinese literals are UTF-8 bytes and have to be decoded before they can equal a
        // QString.
        QCOMPARE(r.function(r.code), QString::fromUtf8(chinese ? r.chinese : r.english));
    }

    // Codes from 0x80 up must give the fallback text. A function that used a plain char as an
    // array index would go wrong here, since char is signed on many platforms.
    void highBitCodesFallBack_data() {
        QTest::addColumn<int>("table");
        QTest::addColumn<QString>("fallback");
        // Has to list the same functions in the same order as the array in highBitCodesFallBack,
        // because just the index travels between the two.
        const CodeTable tables[] = {ordTypeText,   timeInForceText,    sideText,
                                    ordStatusText, execTypeText,       positionEffectText,
                                    hedgeFlagText, tradingSessionText, rejectReasonText};
        for (int i = 0; i < int(std::size(tables)); ++i) {
            QTest::newRow(QByteArray::number(i)) << i << QStringLiteral("Unknown");
        }
        // The logon table falls back to System-Error instead of Unknown, so it gets its own row.
        // The index -1 selects it outside the array.
        QTest::newRow("logon") << -1 << QStringLiteral("System-Error");
    }

    void highBitCodesFallBack() {
        QFETCH(int, table);
        QFETCH(QString, fallback);
        const CodeTable tables[] = {ordTypeText,   timeInForceText,    sideText,
                                    ordStatusText, execTypeText,       positionEffectText,
                                    hedgeFlagText, tradingSessionText, rejectReasonText};
        // A negative index means the logon table and must be tested before the array is accessed.
        const CodeTable f = table < 0 ? logonRejectReasonText : tables[table];
        // The counter is an int because a char could not count past 0xFF and the loop would not
        // end. Where char is signed, the cast turns 0x80 to 0xFF into -128 to -1.
        for (int c = 0x80; c <= 0xFF; ++c) {
            QCOMPARE(f(static_cast<char>(c)), fallback);
        }
    }

    // Every name: bit to text, text back to the bit and to its codes, codes back to a name, and the price
    // fields, in both languages.
    void orderTypeNames_data() {
        QTest::addColumn<bool>("chinese");
        QTest::addColumn<int>("row");
        for (int i = 0; i < int(std::size(kNames)); ++i) {
            // The English name labels both runs, so the Chinese run of a type is easy to find
            // beside its English one.
            QTest::newRow(QByteArray(kNames[i].english) + " en") << false << i;
            QTest::newRow(QByteArray(kNames[i].english) + " zh") << true << i;
        }
    }

    void orderTypeNames() {
        QFETCH(bool, chinese);
        QFETCH(int, row);
        useChinese(chinese);
        const NameRow& n = kNames[row];
        // The text the user would see in the current language. The checks below use it both as the
        // expected output and as the input for the way back.
        const QString name = QString::fromUtf8(chinese ? n.chinese : n.english);
        QCOMPARE(orderTypeBitText(n.bit), name);
        QCOMPARE(orderTypeMaskFromText(name), n.bit);
        // Neither 'x' nor 'y' is a code in kNames, so an output that was left unwritten cannot
        // pass for a correct one.
        char ordType = 'x', tif = 'y';
        orderTypeCodesFromText(name, &ordType, &tif);
        QCOMPARE(ordType, n.ordType);
        QCOMPARE(tif, n.timeInForce);
        // Market-To-Limit has Market's codes, which read back as Market.
        const QString readBack = n.bit == 0x800 ? orderTypeBitText(0x40) : name;
        // Goes from the pair of codes to the name. The pair '1' and '0' belongs to both 0x40 and
        // 0x800, which is why this direction cannot always return the name it started from.
        QCOMPARE(orderTypeText(n.ordType, n.timeInForce), readBack);
        QCOMPARE(needsPrice(name), n.price);
        QCOMPARE(needsTriggerPrice(name), n.trigger);
        QCOMPARE(needsTwoPrices(name), n.two);
        QCOMPARE(needsExpireDate(name), n.expire);
        // The synthetic prefix is removed by parseOrderTypeText only.
        ordType = 'x';
        // The outputs still hold the right codes from the call above. Without this reset, a parse
        // that wrote nothing would pass.
        tif = 'y';
        parseOrderTypeText(QStringLiteral("#") + name, &ordType, &tif);
        QCOMPARE(ordType, n.ordType);
        QCOMPARE(tif, n.timeInForce);
        // The mask lookup takes the prefix as part of the name, finds no match and returns 0.
        // Callers with a synthetic name have to strip the prefix first.
        QCOMPARE(orderTypeMaskFromText(QStringLiteral("#") + name), 0u);
    }

    // A name shown in one language is not accepted in the other: lists must be refilled after a switch.
    void namesOfTheOtherLanguageDoNotMatch() {
        // With Chinese installed the lookup compares against the Chinese texts, so the English key
        // itself is no longer a match.
        useChinese(true);
        QCOMPARE(orderTypeMaskFromText(QStringLiteral("Limit")), 0u);
        char ordType = 'x', tif = 'y';
        orderTypeCodesFromText(QStringLiteral("Stop"), &ordType, &tif);
        // On an unknown name the output characters are left as they were, so a caller must give
        // them a sensible value beforehand.
        QCOMPARE(ordType, 'x');
        QCOMPARE(tif, 'y');
        // The switch takes effect at once: the same call that returned 0 for "Limit" above returns
        // 0x1 below.
        useChinese(false);
        QCOMPARE(orderTypeMaskFromText(QStringLiteral("限价")), 0u);
        QCOMPARE(orderTypeMaskFromText(QStringLiteral("Limit")), 0x1u);
    }

    // Two names never share a text in either language, or the reverse mapping would pick the wrong one.
    void namesAreDistinctInEveryLanguage() {
        for (bool chinese : {false, true}) {
            useChinese(chinese);
            // A set drops duplicates, so its size reaches the number of names just when each bit
            // gave a different text. Two bits that both fell back to Unknown would also make it
            // too small.
            QSet<QString> seen;
            for (const NameRow& n : kNames) {
                seen.insert(orderTypeBitText(n.bit));
            }
            QCOMPARE(seen.size(), int(std::size(kNames)));
        }
    }

    // Pairs that are not in kNames, apart from the first row. Their single codes are known to
    // ordTypeText and timeInForceText, so it is the combination that has no name.
    void pairsWithoutName_data() {
        QTest::addColumn<char>("ordType");
        QTest::addColumn<char>("tif");
        QTest::addColumn<QString>("expected");
        // Order type '5' alone reads as Market-On-Close. With time in force '2' the pair has a
        // name of its own, Market-On-Open.
        QTest::newRow("5/2 is on open") << '5' << '2' << "Market-On-Open";
        QTest::newRow("2/2") << '2' << '2' << "Unknown";
        QTest::newRow("1/1") << '1' << '1' << "Unknown";
        QTest::newRow("2/5") << '2' << '5' << "Unknown";
        QTest::newRow("3/3") << '3' << '3' << "Unknown";
        // The code ';' has a name together with '7' and with no other time in force in kNames, so
        // the usual '0' does not work for it.
        QTest::newRow(";/0") << ';' << '0' << "Unknown";
        QTest::newRow("C/1") << 'C' << '1' << "Unknown";
        QTest::newRow("5/0") << '5' << '0' << "Unknown";
    }

    // Runs in English, since neither this test nor the cleanup before it leaves the translator
    // installed.
    void pairsWithoutName() {
        QFETCH(char, ordType);
        QFETCH(char, tif);
        QFETCH(QString, expected);
        QCOMPARE(orderTypeText(ordType, tif), expected);
    }

    void edgeCasesOfTheNames() {
        // The order-type code alone cannot tell on-open from on-close, so this table gives the
        // on-close text.
        QCOMPARE(ordTypeText('5'), QStringLiteral("Market-On-Close"));
        // 0x3 combines Limit and Limit-FAK. A value with two bits is not split up or read as its
        // lowest bit.
        QCOMPARE(orderTypeBitText(0x3), QStringLiteral("Unknown"));
        QCOMPARE(orderTypeBitText(0), QStringLiteral("Unknown"));
        // The first bit above 0x80000, the highest one with a name.
        QCOMPARE(orderTypeBitText(0x100000), QStringLiteral("Unknown"));
        QCOMPARE(orderTypeMaskFromText(QString()), 0u);
        // Names are compared with their case.
        QCOMPARE(orderTypeMaskFromText(QStringLiteral("limit")), 0u);
        char ordType = 'x', tif = 'y';
        // Market-To-Limit yields the same codes as Market, so the difference between the two is
        // lost once the text has been turned into codes.
        orderTypeCodesFromText(QStringLiteral("Market-To-Limit"), &ordType, &tif);
        QCOMPARE(ordType, '1');
        QCOMPARE(tif, '0');
        ordType = 'x';
        tif = 'y';
        // One prefix character is removed, which leaves "#Stop". That is no known name, so both
        // outputs keep their start values.
        parseOrderTypeText(QStringLiteral("##Stop"), &ordType, &tif);
        QCOMPARE(ordType, 'x');
        QCOMPARE(tif, 'y');
        QVERIFY(needsPrice(QStringLiteral("Market-To-Limit")));
        QVERIFY(!needsPrice(QStringLiteral("Market-On-Open")));
        // Stop needs a price, but "#Stop" does not match it: the needs functions expect a name
        // without the prefix.
        QVERIFY(!needsPrice(QStringLiteral("#Stop")));
        QVERIFY(needsTwoPrices(QStringLiteral("Limit-If-Touched")));
    }

    // Each row gives one mask and the three lists made from it: every named type, the basic ones,
    // and the synthetic ones offered in addition.
    void masks_data() {
        QTest::addColumn<unsigned>("mask");
        QTest::addColumn<QStringList>("all");
        QTest::addColumn<QStringList>("basic");
        QTest::addColumn<QStringList>("synthetic");
        QTest::newRow("none") << 0u << QStringList() << QStringList() << QStringList();
        // Limit and Market are present and no trigger type is, so all four synthetic types are
        // offered.
        QTest::newRow("limit and market")
            << (0x1u | 0x40u) << QStringList{"Limit", "Market"} << QStringList{"Limit", "Market"}
            << QStringList{"#Stop", "#Stop-Limit", "#Market-If-Touched", "#Limit-If-Touched"};
        // Stop is supported natively and therefore not offered as synthetic. The two types that
        // end in a limit order are left out as well, because the mask has no Limit bit.
        // Market-If-Touched remains.
        QTest::newRow("market with stop") << (0x40u | 0x2000u) << QStringList{"Market", "Stop"}
                                          << QStringList{"Market"} << QStringList{"#Market-If-Touched"};
        // Both limit triggers are native, and without the Market bit neither Stop nor
        // Market-If-Touched is offered, so the synthetic list is empty. The full list puts
        // Limit-If-Touched before Stop-Limit although its bit is higher.
        QTest::newRow("limit with both limit triggers")
            << (0x1u | 0x10000u | 0x80000u) << QStringList{"Limit", "Limit-If-Touched", "Stop-Limit"}
            << QStringList{"Limit"} << QStringList();
        // All twenty named bits at once, which fixes the whole order of the list. It is not the
        // order of the bits: Limit-If-Touched is 0x80000 but stands seventh, and the Stop-Limit
        // names come before Market. The basic list keeps Limit and Market in their plain, FAK and
        // FOK forms and drops GTC, GTD and the rest.
        QTest::newRow("display order")
            << 0xFFFFFu << QStringList{"Limit",
                                       "Limit-FAK",
                                       "Limit-FOK",
                                       "Limit-GTC",
                                       "Limit-GTD",
                                       "Limit-On-Close",
                                       "Limit-If-Touched",
                                       "Stop-Limit",
                                       "Stop-Limit-GTC",
                                       "Stop-Limit-GTD",
                                       "Market",
                                       "Market-FAK",
                                       "Market-FOK",
                                       "Market-On-Open",
                                       "Market-On-Close",
                                       "Market-To-Limit",
                                       "Market-If-Touched",
                                       "Stop",
                                       "Stop-GTC",
                                       "Stop-GTD"}
            << QStringList{"Limit", "Limit-FAK", "Limit-FOK", "Market", "Market-FAK", "Market-FOK"}
            << QStringList();
        // The twelve bits above 0xFFFFF are ignored and add no Unknown entries to the lists.
        QTest::newRow("bits without meaning")
            << 0xFFF00000u << QStringList() << QStringList() << QStringList();
    }

    // QStringList comparison includes the order, so a correct set of names in the wrong sequence
    // fails.
    void masks() {
        QFETCH(unsigned, mask);
        QFETCH(QStringList, all);
        QFETCH(QStringList, basic);
        QFETCH(QStringList, synthetic);
        QCOMPARE(orderTypeTextsFromMask(mask), all);
        QCOMPARE(basicOrderTypeTexts(mask), basic);
        QCOMPARE(syntheticOrderTypeTexts(mask), synthetic);
    }

    void syntheticNamesAreTranslated() {
        useChinese(true);
        // The prefix is the same in both languages and just the name after it is translated. 0x41
        // is Limit and Market, as in the English masks row.
        QCOMPARE(syntheticOrderTypeTexts(0x41),
                 (QStringList{"#止损", "#止损限价", "#触价市价", "#触价限价"}));
        QCOMPARE(orderTypeTextsFromMask(0x41), (QStringList{"限价", "市价"}));
        char ordType = 'x', tif = 'y';
        // A synthetic name taken from the translated list can be parsed back while the same
        // language is active: "#止损" gives the codes of Stop.
        parseOrderTypeText(QStringLiteral("#止损"), &ordType, &tif);
        QCOMPARE(ordType, '3');
        QCOMPARE(tif, '0');
    }

    // Covers the choice of a preselected type: the plain type first, then FAK, then FOK, within
    // the limit or the market family, and Limit when the family has no bit in the mask.
    void defaultBit_data() {
        QTest::addColumn<bool>("market");
        QTest::addColumn<unsigned>("mask");
        QTest::addColumn<unsigned>("bit");
        // The mask has no market type, so a request for one ends at Limit.
        QTest::newRow("market without market types") << true << 0x1u << 0x1u;
        // 0x6 is Limit-FAK and Limit-FOK without plain Limit, so FAK, 0x2, is taken.
        QTest::newRow("limit FAK first") << false << 0x6u << 0x2u;
        QTest::newRow("market FAK first") << true << 0x180u << 0x80u;
        // 0x1C0 is 0x40, 0x80 and 0x100. Plain Market is there and goes before FAK and FOK.
        QTest::newRow("market") << true << 0x1C0u << 0x40u;
        // Returns 0x1 even though the mask contains just Market. The result is therefore not
        // guaranteed to be a bit of the mask.
        QTest::newRow("limit none") << false << 0x40u << 0x1u;
        QTest::newRow("limit FOK") << false << 0x4u << 0x4u;
        // An empty mask still yields Limit and never 0, so the result always has a name in these
        // cases.
        QTest::newRow("empty") << true << 0u << 0x1u;
    }

    void defaultBit() {
        QFETCH(bool, market);
        QFETCH(unsigned, mask);
        QFETCH(unsigned, bit);
        QCOMPARE(defaultOrderTypeBit(market, mask), bit);
    }

    // An order counts as synthetic when bit 0x08 is set and bit 0x10 is clear.
    void synthetic_data() {
        QTest::addColumn<unsigned>("infoMask");
        QTest::addColumn<bool>("synthetic");
        QTest::newRow("0x08") << 0x08u << true;
        // Both bits are set, and 0x10 overrides 0x08.
        QTest::newRow("0x18") << 0x18u << false;
        QTest::newRow("0x10") << 0x10u << false;
        QTest::newRow("0") << 0u << false;
        // 0xFFE8 has 0x08 and many other bits but not 0x10, so the others make no difference.
        QTest::newRow("0x08 with others") << 0xFFE8u << true;
    }

    void synthetic() {
        QFETCH(unsigned, infoMask);
        QFETCH(bool, synthetic);
        QCOMPARE(isSyntheticOrder('2', '0', infoMask), synthetic);
        // The same answer with both codes 0 shows that the info mask decides and the codes do not.
        QCOMPARE(isSyntheticOrder(0, 0, infoMask), synthetic);
    }

    void syntheticPrefix() {
        QCOMPARE(syntheticOrderTypePrefix(), QStringLiteral("#"));
        QVERIFY(isSyntheticOrderType(QStringLiteral("#Stop")));
        QVERIFY(!isSyntheticOrderType(QStringLiteral("Stop")));
        // The prefix has to be the very first character. Leading spaces are not skipped.
        QVERIFY(!isSyntheticOrderType(QStringLiteral(" #Stop")));
        QVERIFY(!isSyntheticOrderType(QString()));
    }

    // The log's English-only names stay English whatever the language.
    void englishOnlyTables_data() {
        QTest::addColumn<bool>("chinese");
        QTest::newRow("en") << false;
        QTest::newRow("zh") << true;
    }

    // Runs the same checks with and without the translator and expects identical results.
    void englishOnlyTables() {
        QFETCH(bool, chinese);
        useChinese(chinese);
        QCOMPARE(securityTypeName('R'), QStringLiteral("SPREAD"));
        QCOMPARE(securityTypeName('F'), QStringLiteral("FUTURE"));
        QCOMPARE(securityTypeName('X'), QStringLiteral("FOREX"));
        // An unknown code gives an empty string here, unlike the display tables, which answer
        // Unknown.
        QCOMPARE(securityTypeName('Q'), QString());
        QCOMPARE(msgTypeName('8'), QStringLiteral("EXECUTION_REPORT"));
        QCOMPARE(msgTypeName('d'), QStringLiteral("SECURITY_DEFINITION"));
        QCOMPARE(msgTypeName('!'), QStringLiteral("BAR_DATA_REJECT"));
        QCOMPARE(msgTypeName('S'), QString());
        QCOMPARE(msgTypeName(0), QString());
    }
};

// Creates a QCoreApplication without a GUI, which is enough for installing translators and lets
// the test run without a display.
QTEST_GUILESS_MAIN(TestVocabulary)
#include "tst_vocabulary.moc"
