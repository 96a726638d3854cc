// Display names of exchange, product and contract codes through the installed translation.

#include "client/core/DisplayNames.h"

#include <QCoreApplication>
#include <QTranslator>
#include <QtTest>

namespace {

// Translates every source text of context "QObject" to "<" text ">", and nothing of other contexts, so a
// lookup under the wrong context or source text shows as the untouched code.
class MarkingTranslator : public QTranslator {
public:
    // A QTranslator without a loaded file counts as empty, and installTranslator() returns false
    // for an empty one. Without this override the QVERIFY in initTestCase would fail.
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* sourceText, const char* /*disambiguation*/,
                      int /*n*/) const override {
        // The comparison goes through QByteArray because == on two const char pointers would
        // compare addresses. A null QString tells Qt that this translator has no entry, so the
        // lookup ends at the source text.
        if (QByteArray(context) != "QObject") {
            return QString();
        }
        // "SHFE" becomes "<SHFE>", so a marked result proves that the code really went through
        // tr-style lookup and was not just handed back.
        return QStringLiteral("<") + QString::fromUtf8(sourceText) + QStringLiteral(">");
    }
};

} // namespace

// The marking translator stays installed for the whole run. The slots that need another state
// remove it and install it again before they end, so the other slots don't depend on the order
// they run in.
class TestDisplayNames : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QVERIFY(QCoreApplication::installTranslator(&m_translator)); }
    void cleanupTestCase() { QCoreApplication::removeTranslator(&m_translator); }

    // Listed codes must come back marked; the rows from "lower case is another code" on must come
    // back exactly as they went in, without marks.
    void exchange_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("shown");
        QTest::newRow("SHFE") << "SHFE"
                              << "<SHFE>";
        QTest::newRow("CFFEX") << "CFFEX"
                               << "<CFFEX>";
        QTest::newRow("CZCE") << "CZCE"
                              << "<CZCE>";
        QTest::newRow("DCE") << "DCE"
                             << "<DCE>";
        // The match is exact: neither case folding, nor prefix matching, nor trimming of blanks
        // may turn a near miss into a known exchange.
        QTest::newRow("lower case is another code") << "shfe"
                                                    << "shfe";
        QTest::newRow("unknown exchange") << "CME"
                                          << "CME";
        QTest::newRow("prefix of a known code") << "SHF"
                                                << "SHF";
        QTest::newRow("known code with a blank") << "SHFE "
                                                 << "SHFE ";
        QTest::newRow("empty") << ""
                               << "";
    }
    void exchange() {
        QFETCH(QString, code);
        QFETCH(QString, shown);
        QCOMPARE(exchangeDisplayName(code), shown);
    }

    // Case is part of a product code, and which case is listed differs by product: "al" and "IF"
    // are translated, while "AL" and "if" are not.
    void product_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("shown");
        QTest::newRow("al") << "al"
                            << "<al>";
        QTest::newRow("AL is not listed") << "AL"
                                          << "AL";
        QTest::newRow("IF") << "IF"
                            << "<IF>";
        QTest::newRow("if is not listed") << "if"
                                          << "if";
        QTest::newRow("single letter I") << "I"
                                         << "<I>";
        QTest::newRow("single letter y") << "y"
                                         << "<y>";
        QTest::newRow("ZN") << "ZN"
                            << "<ZN>";
        QTest::newRow("zn is not listed") << "zn"
                                          << "zn";
        // "SHFE" is translated as an exchange, yet the product lookup has to leave it alone, so
        // the two lists must stay separate.
        QTest::newRow("exchange code is no product") << "SHFE"
                                                     << "SHFE";
        QTest::newRow("unknown") << "XYZ"
                                 << "XYZ";
        QTest::newRow("empty") << ""
                               << "";
    }
    void product() {
        QFETCH(QString, code);
        QFETCH(QString, shown);
        QCOMPARE(productDisplayName(code), shown);
    }

    void everyListedProductIsTranslated() {
        const QStringList listed = {"IF", "TF", "CF", "FG", "JR", "ME", "OI", "PM", "RI", "RM", "RS",
                                    "SR", "TA", "TC", "WH", "WS", "BB", "FB", "I",  "J",  "JD", "JM",
                                    "PP", "a",  "b",  "c",  "l",  "m",  "p",  "v",  "y",  "AG", "AU",
                                    "BU", "CU", "FU", "HC", "PB", "RB", "RU", "WR", "ZN", "al"};
        // This counts the literal list above, so a code dropped from it by accident fails here
        // instead of silently going untested.
        QCOMPARE(listed.size(), 43);
        for (const QString& code : listed) {
            QCOMPARE(productDisplayName(code), "<" + code + ">");
        }
    }

    void untranslatedCodeShowsItself() {
        // With no translator installed, Qt returns the source text, so a listed code must show as
        // itself and not as an empty string.
        QCoreApplication::removeTranslator(&m_translator);
        QCOMPARE(exchangeDisplayName("SHFE"), QString("SHFE"));
        QCOMPARE(productDisplayName("al"), QString("al"));
        QVERIFY(QCoreApplication::installTranslator(&m_translator));
    }

    // The shipped translation files map the codes; upper-case "AL" is no listed product and stays.
    void shippedTranslation_data() {
        // Each row checks one exchange and one product against the same .qm file.
        QTest::addColumn<QString>("qmFile");
        QTest::addColumn<QString>("exchange");
        QTest::addColumn<QString>("exchangeShown");
        QTest::addColumn<QString>("product");
        QTest::addColumn<QString>("productShown");
        QTest::newRow("Chinese SHFE, al")
            << "quorvex_zh_CN.qm"
            << "SHFE" << QString::fromUtf8("上海期货交易所") << "al" << QString::fromUtf8("铝");
        QTest::newRow("Chinese DCE, AL") << "quorvex_zh_CN.qm"
                                         << "DCE" << QString::fromUtf8("大连商品交易所") << "AL"
                                         << "AL";
        QTest::newRow("English SHFE, IF") << "quorvex_en.qm"
                                          << "SHFE"
                                          << "Shanghai Futures Exchange"
                                          << "IF"
                                          << "CSI 300 Index Futures";
    }
    void shippedTranslation() {
        QFETCH(QString, qmFile);
        QFETCH(QString, exchange);
        QFETCH(QString, exchangeShown);
        QFETCH(QString, product);
        QFETCH(QString, productShown);
        QTranslator shipped;
        // The file is loaded from the QUORVEX_BIN_DIR directory; on failure the message names the
        // file that did not load.
        QVERIFY2(shipped.load(qmFile, QStringLiteral(QUORVEX_BIN_DIR)), qPrintable(qmFile));
        // The marking translator has to go first: if it stayed installed, it would answer for a
        // code that the .qm file lacks.
        QCoreApplication::removeTranslator(&m_translator);
        QVERIFY(QCoreApplication::installTranslator(&shipped));
        // Both results are taken before the translators are swapped back and compared only
        // afterwards. A failing QCOMPARE leaves the slot at once, which would otherwise skip the
        // swap and leave later slots without their marks.
        const QString exchangeResult = exchangeDisplayName(exchange);
        const QString productResult = productDisplayName(product);
        QCoreApplication::removeTranslator(&shipped);
        QVERIFY(QCoreApplication::installTranslator(&m_translator));
        QCOMPARE(exchangeResult, exchangeShown);
        QCOMPARE(productResult, productShown);
    }

    void contract_data() {
        QTest::addColumn<QString>("symbol");
        QTest::addColumn<QString>("code");
        QTest::newRow("listed product") << "al"
                                        << "al2405";
        QTest::newRow("unknown product") << "XYZ"
                                         << "XYZ-1";
        QTest::newRow("empty product") << ""
                                       << "IF2406";
        // Both values would be translated by the other two functions, yet neither may be marked
        // here.
        QTest::newRow("exchange code as contract") << "IF"
                                                   << "SHFE";
        QTest::newRow("empty contract") << "IF"
                                        << "";
    }
    void contract() {
        QFETCH(QString, symbol);
        QFETCH(QString, code);
        // The contract code comes back untouched whatever the symbol is: "al" with "al2405" gives
        // "al2405", not "<al>2405".
        QCOMPARE(contractDisplayName(symbol, code), code);
    }

private:
    // The application keeps only a pointer to an installed translator, so it has to live as long
    // as the test object.
    MarkingTranslator m_translator;
};

// This main creates a QCoreApplication, which installing translators needs, but no GUI
// application.
QTEST_GUILESS_MAIN(TestDisplayNames)
#include "tst_display_names.moc"
