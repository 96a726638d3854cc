// The CSV export of the day's orders from a client's order books: the exact lines of each kind, the
// quoting that keeps a comma inside its field, the apostrophe before a formula, and write failures.

#include "tests/orders/support/OrderTestClient.h"

#include "app/core/Logger.h"
#include "app/core/NumberHelpers.h"
#include "app/core/Vocabulary.h"
#include "orders/ops/OrderCsvExporter.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace ordertest;

namespace {

// The 22 column names, separated by a comma and a blank as the records are. The tests pick fields
// by position, counted from 0: 8 to 11 are the four prices, 20 is ExecID and 21 is Text.
const char* const kHeader =
    "OrdStatus, Side, OrdType, UserID, OrderID, AccountID, ExchangeID, InstrumentID, "
    "Price, Price2, LastPx, AvgPx, LastShares, LeavesQty, OrderQty, CumQty, TimeInForce, "
    "RejectReason, ExpireDate, TransactTime, ExecID, Text";

// Reads a CSV file with Python's csv module (the blank after each comma skipped) and returns its rows.
QJsonArray readWithPython(const QString& path) {
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    if (python.isEmpty()) {
        return {};
    }
    QProcess process;
    process.start(python,
                  {QStringLiteral("-c"),
                   QStringLiteral("import csv, json, sys\n"
                                  "with open(sys.argv[1], newline='', encoding='utf-8') as f:\n"
                                  "    print(json.dumps(list(csv.reader(f, skipinitialspace=True))))\n"),
                   path});
    // waitForFinished() is also false when the process could not be started.
    if (!process.waitForFinished(30000) || process.exitCode() != 0) {
        return {};
    }
    return QJsonDocument::fromJson(process.readAllStandardOutput()).array();
}

} // namespace

// Most tests fill a client's books with four orders on two instruments, export one kind to a file
// in a temporary folder and compare the lines. Others call recordText(), which gives the text of a
// single record without a file. Blank lines are part of the format, so line counts and positions
// matter as much as the contents. All exports use the same path, and quotedFieldsReadBackWhole()
// reads back the file that its own export has just written.
class TestOrderCsv : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void headerOnlyWithoutOrders();
    void ordersKind();
    void fillsKindWritesEveryFill();
    void ordersAndFillsKind();
    void pricesKeepTheirDecimals();
    void quotedFieldsReadBackWhole();
    void unwritableFileIsAFailure_data();
    void unwritableFileIsAFailure();
    void formulaTextsGetTheApostrophe_data();
    void formulaTextsGetTheApostrophe();

private:
    // Orders 50 (two fills), 51 (cancelled, a Text with a comma) on kNative; 60 (formula texts) on kPlain;
    // 61 of an account the client does not know, on kPlain.
    void fillBooks();
    // A failure comes back as a list with one telling line, so the comparison in the test fails
    // and shows the reason.
    QStringList exportLines(char kind);
    QString path() const { return m_folder.path() + QStringLiteral("/orders.csv"); }

    QTemporaryDir m_folder;
    std::unique_ptr<OrderTestClient> m_client;
};

void TestOrderCsv::initTestCase() {
    QVERIFY(m_folder.isValid());
    QVERIFY(!openDiagnosticLog(m_folder.path() + QStringLiteral("/log")).isEmpty());
}

void TestOrderCsv::init() {
    m_client = std::make_unique<OrderTestClient>();
}

void TestOrderCsv::cleanup() {
    m_client.reset();
}

// The reports arrive in the order a server would send them, each built on the one before, so the
// books hold both the latest state and the whole history of an order.
void TestOrderCsv::fillBooks() {
    const Order a = workingReport(kNative, 50, 20, 10, 123456.5);
    m_client->receive(a);
    // 3 of the 10 are filled at 123456.5.
    Order partial = nextReport(a, 101, ExecType::PartialFill, OrdStatus::PartiallyFilled, 3);
    partial.LastPx = 123456.5;
    partial.AvgPx = 123456.5;
    setFieldText(partial.ExecID, "E-1");
    m_client->receive(partial);
    // The total reaches 10, so this fill is for 7. The average is (3 * 123456.5 + 7 * 123456.75) /
    // 10 = 123456.675.
    Order last = nextReport(partial, 102, ExecType::Fill, OrdStatus::Filled, 10);
    last.LastPx = 123456.75;
    last.AvgPx = 123456.675;
    setFieldText(last.ExecID, "E-2");
    m_client->receive(last);

    Order b = workingReport(kNative, 51, 21, 2, 3000.4);
    m_client->receive(b);
    Order canceled = nextReport(b, 103, ExecType::Canceled, OrdStatus::Canceled, 0);
    // The comma forces the field into quotes, and the inner quotes must then be escaped.
    setFieldText(canceled.Text, "cancelled by risk, see \"desk\"");
    m_client->receive(canceled);

    Order c = workingReport(kPlain, 60, 22, 1, 120.2);
    // Both free text fields begin with a character that a spreadsheet reads as the start of a
    // formula.
    setFieldText(c.Text, "=HYPERLINK(\"http://x\")");
    setFieldText(c.ExecID, "+cmd");
    m_client->receive(c);

    Order unknown = workingReport(kPlain, 61, 23, 1, 120.2);
    // The client keeps the order but knows no such account, so its record is written as an empty
    // line.
    unknown.AccountID = 99;
    m_client->receive(unknown);
}

QStringList TestOrderCsv::exportLines(char kind) {
    OrderCsvExporter exporter(*m_client, path().toStdString(), kind);
    if (!exporter.exportToFile()) {
        return {QStringLiteral("export failed")};
    }
    QFile file(path());
    if (!file.open(QIODevice::ReadOnly)) {
        return {QStringLiteral("unreadable")};
    }
    const QString text = QString::fromUtf8(file.readAll());
    QStringList lines = text.split(QLatin1Char('\n'));
    // split() gives an empty last element after the final line end. Only that one is dropped; the
    // blank lines before it are part of the export.
    if (lines.last().isEmpty()) {
        lines.removeLast(); // the line end of the last line
    }
    return lines;
}

void TestOrderCsv::headerOnlyWithoutOrders() {
    // With the old file gone, the one read below can only come from this export.
    QFile::remove(path());
    QCOMPARE(exportLines(OrderCsvExporter::kOrders), QStringList{QString(kHeader)});
    QFile file(path());
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Compared as bytes: one line end and no blank lines, since blank lines come only with
    // instruments that have orders.
    QCOMPARE(file.readAll(), QByteArray(kHeader) + '\n');
}

void TestOrderCsv::ordersKind() {
    fillBooks();
    const QStringList lines = exportLines(OrderCsvExporter::kOrders);
    // Header; 50 and 51; the instrument's two blank lines; 60 and the unknown account's empty line; two more.
    QCOMPARE(lines.size(), 9);
    QCOMPARE(lines[0], QString(kHeader));
    // An order is shown by its latest report, here the second fill: LastShares is 10 - 3 = 7 and
    // LeavesQty is 10 - 10 = 0. Text is empty, so the line ends with the separator.
    QCOMPARE(lines[1],
             QStringLiteral("Filled, Buy, Limit, trader, 50, ACC-5, SIMX, CODE101, 123456.5, 0, 123456.75, "
                            "123456.675, 7, 0, 10, 10, Day, OK, 0, ") +
                 timeText(1'800'000'000u, false) + QStringLiteral(", E-2, "));
    // Counting by the separator works because no field of this line contains a comma; the empty
    // Text counts as the 22nd.
    QCOMPARE(lines[1].split(QStringLiteral(", ")).size(), 22);
    QVERIFY(lines[2].startsWith(QStringLiteral("Canceled, Buy, Limit, trader, 51, ")));
    QCOMPARE(lines[3], QString());
    QCOMPARE(lines[4], QString());
    QVERIFY(lines[5].startsWith(QStringLiteral("New, Buy, Limit, trader, 60, ")));
    QCOMPARE(lines[6], QString()); // account 99 is not cached
    QCOMPARE(lines[7], QString());
    QCOMPARE(lines[8], QString());
}

void TestOrderCsv::fillsKindWritesEveryFill() {
    fillBooks();
    const QStringList lines = exportLines(OrderCsvExporter::kFills);
    // The header, the two fills of order 50, and two blank lines for each of the two instruments.
    // Orders 51 and 60 have no fill and add nothing, yet the blank lines of kPlain are still
    // written.
    QCOMPARE(lines.size(), 7);
    QVERIFY(lines[1].startsWith(ordStatusText(OrdStatus::PartiallyFilled) + QStringLiteral(", ")));
    QVERIFY(lines[1].endsWith(QStringLiteral(", E-1, ")));
    QVERIFY(lines[2].startsWith(QStringLiteral("Filled, ")));
    QVERIFY(lines[2].endsWith(QStringLiteral(", E-2, ")));
    for (int i = 3; i < 7; ++i) {
        QCOMPARE(lines[i], QString());
    }
}

void TestOrderCsv::ordersAndFillsKind() {
    fillBooks();
    const QStringList lines = exportLines(OrderCsvExporter::kOrdersAndFills);
    // Every report of an order is listed, then one blank line closes the order and two more close
    // the instrument. At the end come order 60 and its blank line, the empty record of order 61
    // and its blank line, and the two of the instrument: 16 lines in all.
    const QStringList expectedStarts = {QString(kHeader),
                                        "New, ",
                                        ordStatusText(OrdStatus::PartiallyFilled) + ", ",
                                        "Filled, ",
                                        "",
                                        "New, ",
                                        "Canceled, ",
                                        "",
                                        "",
                                        "",
                                        "New, ",
                                        "",
                                        "",
                                        "",
                                        "",
                                        ""};
    QCOMPARE(lines.size(), expectedStarts.size());
    for (int i = 0; i < lines.size(); ++i) {
        // An empty entry must be tested apart, because every line starts with the empty string.
        QVERIFY2(expectedStarts[i].isEmpty() ? lines[i].isEmpty() : lines[i].startsWith(expectedStarts[i]),
                 qPrintable(QString::number(i) + QStringLiteral(": ") + lines[i]));
    }
}

void TestOrderCsv::pricesKeepTheirDecimals() {
    // The values need more than the six significant digits that C++ streams write by default,
    // which would turn 98765.4321 into 98765.4. A fixed two decimals would turn 0.000125 into
    // 0.00.
    Order order = workingReport(kNative, 70, 30, 1, 123456.5);
    order.Price2 = 0.000125;
    order.LastPx = 98765.4321;
    order.AvgPx = 3456.2;
    const QStringList values =
        QString::fromStdString(OrderCsvExporter::recordText(*m_client, order)).split(QStringLiteral(", "));
    QCOMPARE(values.size(), 22);
    QCOMPARE(values[8], QStringLiteral("123456.5"));
    QCOMPARE(values[9], QStringLiteral("0.000125"));
    QCOMPARE(values[10], QStringLiteral("98765.4321"));
    QCOMPARE(values[11], QStringLiteral("3456.2"));
}

void TestOrderCsv::quotedFieldsReadBackWhole() {
    fillBooks();
    QCOMPARE(exportLines(OrderCsvExporter::kOrders).size(), 9);
    const QJsonArray rows = readWithPython(path());
    QVERIFY2(!rows.isEmpty(), "python3 with its csv module is needed to read the file back");
    // The csv module returns a blank line as an empty row, so row numbers equal line numbers: row
    // 2 is order 51 and row 5 is order 60.
    QCOMPARE(rows.size(), 9);
    const auto row = [&](int i) { return rows[i].toArray(); };
    QCOMPARE(row(0).size(), 22);
    QCOMPARE(row(1).size(), 22);
    // The Text with a comma and quotes is one field, read back as it was.
    QCOMPARE(row(2).size(), 22);
    QCOMPARE(row(2)[21].toString(), QStringLiteral("cancelled by risk, see \"desk\""));
    // Texts that a spreadsheet would run keep their apostrophe.
    QCOMPARE(row(5).size(), 22);
    QCOMPARE(row(5)[21].toString(), QStringLiteral("'=HYPERLINK(\"http://x\")"));
    QCOMPARE(row(5)[20].toString(), QStringLiteral("'+cmd"));
    // Numbers are never prefixed.
    Order negative = workingReport(kNative, 71, 31, 1, -12.5);
    const std::string text = OrderCsvExporter::recordText(*m_client, negative);
    QVERIFY(text.find(", -12.5, ") != std::string::npos);
}

void TestOrderCsv::unwritableFileIsAFailure_data() {
    QTest::addColumn<QString>("file");
    // The word stands for the test's own folder and is replaced in the test; a folder cannot be
    // opened for writing.
    QTest::newRow("a folder") << QStringLiteral("FOLDER");
    // On Linux this device opens without complaint but fails every write for lack of space. With
    // buffered output the error may not show before the flush, so checking the opening alone would
    // miss it.
    QTest::newRow("a full device") << QStringLiteral("/dev/full");
}

void TestOrderCsv::unwritableFileIsAFailure() {
    QFETCH(QString, file);
    if (file == QStringLiteral("FOLDER")) {
        file = m_folder.path();
    } else if (!QFile::exists(file)) {
        // Systems without the device skip this row; the folder row runs everywhere.
        QSKIP("no /dev/full on this system");
    }
    fillBooks();
    OrderCsvExporter exporter(*m_client, file.toStdString(), OrderCsvExporter::kOrdersAndFills);
    QVERIFY(!exporter.exportToFile());
}

void TestOrderCsv::formulaTextsGetTheApostrophe_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("written");
    QTest::newRow("equals") << QByteArray("=1+1") << QByteArray("'=1+1");
    QTest::newRow("plus") << QByteArray("+cmd") << QByteArray("'+cmd");
    QTest::newRow("minus") << QByteArray("-2+3") << QByteArray("'-2+3");
    QTest::newRow("at") << QByteArray("@SUM(A1)") << QByteArray("'@SUM(A1)");
    QTest::newRow("tab") << QByteArray("\t=cmd") << QByteArray("'\t=cmd");
    // A carriage return makes the field one to quote, with the apostrophe inside the quotes.
    QTest::newRow("carriage return") << QByteArray("\r=cmd") << QByteArray("\"'\r=cmd\"");
    QTest::newRow("plain text") << QByteArray("limit up") << QByteArray("limit up");
    QTest::newRow("minus inside") << QByteArray("a-b") << QByteArray("a-b");
    // An empty field has no first character to guard, so it stays empty and gets no apostrophe.
    QTest::newRow("empty") << QByteArray() << QByteArray();
}

// A text field that a spreadsheet would take for a formula starts with an apostrophe; the same
// characters inside a text, and every number field, are written as they are.
void TestOrderCsv::formulaTextsGetTheApostrophe() {
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, written);
    Order order = workingReport(kNative, 72, 32, 1, -12.5);
    // The same text goes into ExecID and Text, the last two columns, so one comparison covers
    // both.
    setFieldText(order.Text, text.constData());
    setFieldText(order.ExecID, text.constData());
    const std::string line = OrderCsvExporter::recordText(*m_client, order);
    // For "=1+1" the line has to end with ", '=1+1, '=1+1".
    const std::string expected = ", " + written.toStdString() + ", " + written.toStdString();
    // The length is checked first: with a line shorter than the expected end, the unsigned
    // subtraction would wrap round.
    QVERIFY2(line.size() >= expected.size() &&
                 line.compare(line.size() - expected.size(), expected.size(), expected) == 0,
             line.c_str());
    QVERIFY(line.find(", -12.5, ") != std::string::npos);
}

// Nothing here shows a window, so a core application is enough, also for the Python process.
QTEST_GUILESS_MAIN(TestOrderCsv)
#include "tst_order_csv.moc"
