// The shell's small dialogs that need no server: the server setting, the about box, the font size and the
// column chooser; each photographed in English and in Chinese.

#include "tests/support/Screenshots.h"
#include "tests/support/TestLanguage.h"

#include "app/core/FontSetting.h"
#include "app/core/LanguageSetting.h"
#include "app/widgets/WindowHelpers.h"
#include "shell/AboutDialog.h"
#include "shell/ConfigColumnDialog.h"
#include "shell/ModifyFontSizeDialog.h"
#include "shell/ServerSettingDialog.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QtTest>

using testsupport::TestLanguage;

namespace {

// Looks the widget up by object name through all nested children. A missing name, or a widget of
// another type than T, ends the whole run through qFatal, so callers use the result without a null
// check. Renaming a widget in a form therefore means changing the string here in the tests too.
template <typename T> T* child(QWidget* parent, const char* name) {
    T* widget = parent->findChild<T*>(QLatin1String(name));
    if (!widget) {
        qFatal("no %s", name);
    }
    return widget;
}

// Sends a real press and release to the middle of the button, so the dialog reacts through its own
// signals and a disabled button does not react.
void click(QWidget* parent, const char* button) {
    QTest::mouseClick(child<QPushButton>(parent, button), Qt::LeftButton);
}

// Replaces the field's text key by key, so the dialog's live checks run on each partial text and
// not just on the final one. Empty text leaves the field cleared.
void typeInto(QLineEdit* edit, const QString& text) {
    edit->setFocus();
    // Without the selection, Backspace would delete a single character and the new text would be
    // added to the old one.
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    for (const QChar c : text) {
        // QTest types Latin-1 only; other characters arrive as text, as an input method sends them.
        if (c.unicode() < 0x80) {
            QTest::keyClick(edit, c.toLatin1());
        } else {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(edit, &press);
        }
    }
}

// Every message box answered with OK; their texts in order.
struct Boxes {
    QStringList texts;
    QStringList titles;
    // The answerer captures this object, so it must not be copied or outlived by the answerer.
    // Tests declare it before the dialog, so the dialog is destroyed first.
    Boxes() {
        setMessageBoxAnswerer([this](QMessageBox& box) {
            texts << box.text();
            titles << box.windowTitle();
            return int(QMessageBox::Ok);
        });
    }
    // Takes the answerer out again, because its captured pointer dangles once this object is gone.
    ~Boxes() { setMessageBoxAnswerer({}); }
};

// The form tests run through these in order and leave Chinese active; cleanup() switches back.
const QStringList kLanguages = {QStringLiteral("en"), QStringLiteral("zh_CN")};

} // namespace

// Qt Test runs the private slots in order of declaration. A slot ending in _data fills a table,
// and the slot of the same name then runs once for each row.
class TestShellDialogs : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { TestLanguage::setUp(); }
    // Runs after each test and each data row, even a failed one. Later tests compare English texts
    // such as "Warning", so a language left over from a form test would break them.
    void cleanup() { TestLanguage::use(TestLanguage::kEnglish); }

    void addressRule_data();
    void addressRule();
    void portRule_data();
    void portRule();
    void okFollowsTheAddressAsTyped();
    void cancelKeepsTheStoredValues();
    void retranslationKeepsTheTypedAddress();
    void serverSettingForm();

    void aboutTitleCarriesTheVersion();
    void aboutForm();

    void fontSizeClampsAndAnswers_data();
    void fontSizeClampsAndAnswers();
    void fontSizeForm();

    void columnsShownAndAvailable();
    void columnsRemoveAppendsAndDefaultRestores();
    void columnsMoveUpAndDown();
    void columnsGapDisablesUpAndDown();
    void columnsDoubleClickAndAll();
    void columnForm();
};

// ---- server setting --------------------------------------------------------------------------------

void TestShellDialogs::addressRule_data() {
    // The rows mark the border between numeric addresses and host names. The number of parts alone
    // does not decide: 192.168.1 fails with three parts, while abc passes with one and a.b with
    // two.
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("valid");
    QTest::newRow("four parts") << "192.168.1.20" << true;
    QTest::newRow("three parts") << "192.168.1" << false;
    QTest::newRow("five parts") << "192.168.1.2.3" << false;
    QTest::newRow("part above 255") << "192.168.1.256" << false;
    QTest::newRow("negative part") << "192.168.-1.2" << false;
    QTest::newRow("empty part reads 0") << "192.168..20" << true;
    QTest::newRow("part with a colon reads 0") << "192.168.1.4:80" << true;
    QTest::newRow("host name") << "abc" << true;
    QTest::newRow("dotted host name") << "a.b" << true;
    // These characters lie above 0x7F, so this row also takes the key event branch of typeInto().
    QTest::newRow("chinese host name") << QString::fromUtf8("行情.例子") << true;
    QTest::newRow("empty") << "" << false;
}

void TestShellDialogs::addressRule() {
    QFETCH(QString, address);
    QFETCH(bool, valid);
    QCOMPARE(ServerSettingDialog::isValidAddress(address), valid);
    ServerSettingDialog dialog;
    dialog.show();
    typeInto(child<QLineEdit>(&dialog, "m_ipEdit"), address);
    // The live check: OK is enabled exactly while the typed address is valid (typing nothing changes
    // nothing: a new dialog starts with OK enabled).
    if (!address.isEmpty())
        QCOMPARE(child<QPushButton>(&dialog, "m_okButton")->isEnabled(), valid);
}

void TestShellDialogs::portRule_data() {
    // The dialog asks for a number above zero and sets no limit at 65535, which is why 70000 is
    // expected to pass.
    QTest::addColumn<QString>("port");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("7200") << "7200" << true;
    QTest::newRow("70000 (the connection refuses it)") << "70000" << true;
    QTest::newRow("0") << "0" << false;
    QTest::newRow("-5") << "-5" << false;
    QTest::newRow("empty") << "" << false;
}

void TestShellDialogs::portRule() {
    QFETCH(QString, port);
    QFETCH(bool, accepted);
    Boxes boxes;
    ServerSettingDialog dialog;
    dialog.show();
    // The address must be valid before the port is tried, otherwise OK would be refused because of
    // the address and the port rule would not be reached.
    typeInto(child<QLineEdit>(&dialog, "m_ipEdit"), QStringLiteral("127.0.0.1"));
    typeInto(child<QLineEdit>(&dialog, "m_portEdit"), port);
    click(&dialog, "m_okButton");
    if (accepted) {
        QVERIFY(boxes.texts.isEmpty());
        // 1 is QDialog::Accepted. The getters are read after the dialog has closed, which works
        // because it lives on the stack.
        QCOMPARE(dialog.result(), 1);
        QCOMPARE(dialog.getPort(), port.toInt());
        QCOMPARE(dialog.getIP(), QStringLiteral("127.0.0.1"));
        QVERIFY(dialog.isValid());
    } else {
        // Comparing whole lists also proves that exactly one box appeared. The dialog then stays
        // open for a correction and has stored no usable pair of address and port.
        QCOMPARE(boxes.texts, QStringList{QStringLiteral("the port number is invalid, please input again.")});
        QCOMPARE(boxes.titles, QStringList{QStringLiteral("Warning")});
        QVERIFY(dialog.isVisible());
        QVERIFY(!dialog.isValid());
    }
}

void TestShellDialogs::okFollowsTheAddressAsTyped() {
    Boxes boxes;
    ServerSettingDialog dialog;
    dialog.show();
    auto* ok = child<QPushButton>(&dialog, "m_okButton");
    // Built with an empty address, OK starts enabled; the click refuses the empty address.
    QVERIFY(ok->isEnabled());
    click(&dialog, "m_okButton");
    QCOMPARE(boxes.texts, QStringList{QStringLiteral("the IP address is invalid, please input again.")});
    // Three numeric parts are refused while typing, so here OK goes grey and no box is needed.
    typeInto(child<QLineEdit>(&dialog, "m_ipEdit"), QStringLiteral("10.0.0"));
    QVERIFY(!ok->isEnabled());
    QTest::keyClicks(child<QLineEdit>(&dialog, "m_ipEdit"), QStringLiteral(".9"));
    QVERIFY(ok->isEnabled());
}

// Typed text and stored values are separate: the getters return the stored pair, which typing
// alone does not change. The dialog counts as valid once both address and port are stored.
void TestShellDialogs::cancelKeepsTheStoredValues() {
    ServerSettingDialog dialog;
    QVERIFY(!dialog.isValid());
    dialog.setIP(QStringLiteral("10.1.2.3"));
    QVERIFY(!dialog.isValid()); // no port stored yet
    dialog.setPort(7200);
    QVERIFY(dialog.isValid());
    dialog.show();
    typeInto(child<QLineEdit>(&dialog, "m_ipEdit"), QStringLiteral("192.168.0.1"));
    typeInto(child<QLineEdit>(&dialog, "m_portEdit"), QStringLiteral("9000"));
    click(&dialog, "m_cancelButton");
    // 0 is QDialog::Rejected.
    QCOMPARE(dialog.result(), 0);
    QCOMPARE(dialog.getIP(), QStringLiteral("10.1.2.3"));
    QCOMPARE(dialog.getPort(), 7200);
}

void TestShellDialogs::retranslationKeepsTheTypedAddress() {
    ServerSettingDialog dialog;
    dialog.show();
    typeInto(child<QLineEdit>(&dialog, "m_ipEdit"), QStringLiteral("192.168.1.20"));
    typeInto(child<QLineEdit>(&dialog, "m_portEdit"), QStringLiteral("7300"));
    QVERIFY(TestLanguage::use(TestLanguage::kChinese));
    // The Chinese title proves that the open dialog was translated again; without it, the
    // unchanged fields below would show nothing.
    QCOMPARE(dialog.windowTitle(), QString::fromUtf8("服务器设置"));
    QCOMPARE(child<QLineEdit>(&dialog, "m_ipEdit")->text(), QStringLiteral("192.168.1.20"));
    QCOMPARE(child<QLineEdit>(&dialog, "m_portEdit")->text(), QStringLiteral("7300"));
    QVERIFY(child<QPushButton>(&dialog, "m_okButton")->isEnabled());
    // Accepting afterwards shows that the kept texts are still what OK stores.
    click(&dialog, "m_okButton");
    QCOMPARE(dialog.getIP(), QStringLiteral("192.168.1.20"));
    QCOMPARE(dialog.getPort(), 7300);
}

void TestShellDialogs::serverSettingForm() {
    // A new dialog is built after each switch, so its texts come from construction and not from a
    // re-translation.
    for (const QString& language : kLanguages) {
        QVERIFY(TestLanguage::use(language));
        ServerSettingDialog dialog;
        dialog.setIP(QStringLiteral("127.0.0.1"));
        dialog.setPort(7200);
        dialog.show();
        // The window has to be on screen before its size is compared and its picture taken.
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QCOMPARE(dialog.size(), QSize(340, 100));
        QCOMPARE(dialog.minimumSize(), QSize(320, 95));
        QCOMPARE(dialog.maximumSize(), QSize(340, 100));
        QVERIFY(child<QPushButton>(&dialog, "m_okButton")->isDefault());
        QVERIFY(testsupport::saveScreenshot(&dialog, QStringLiteral("ServerSettingDialog")));
    }
}

// ---- about ---------------------------------------------------------------------------------------------

void TestShellDialogs::aboutTitleCarriesTheVersion() {
    // Just the first upper-case XXX is replaced: "XXX and XXX" becomes "4.5.1 and XXX", and
    // lower-case xxx stays. The version is written out in the expected texts, so a new version
    // means changing them here.
    QCOMPARE(AboutDialog::titleWithVersion(QStringLiteral("Quorvex Version XXX")),
             QStringLiteral("Quorvex Version 4.5.1"));
    QCOMPARE(AboutDialog::titleWithVersion(QStringLiteral("XXX and XXX")), QStringLiteral("4.5.1 and XXX"));
    QCOMPARE(AboutDialog::titleWithVersion(QStringLiteral("Quorvex xxx")), QStringLiteral("Quorvex xxx"));
    QCOMPARE(AboutDialog::titleWithVersion(QString()), QString());
    AboutDialog dialog;
    QCOMPARE(child<QLabel>(&dialog, "m_titleLabel")->text(), QStringLiteral("Quorvex Version 4.5.1"));
    // A re-translation puts the form's text back, marker included.
    QVERIFY(TestLanguage::use(TestLanguage::kChinese));
    QVERIFY(child<QLabel>(&dialog, "m_titleLabel")->text().contains(QStringLiteral("XXX")));
    // A dialog built under the new language has the version again, so it is filled in during
    // construction.
    AboutDialog fresh;
    QVERIFY(child<QLabel>(&fresh, "m_titleLabel")->text().contains(QStringLiteral("4.5.1")));
}

void TestShellDialogs::aboutForm() {
    for (const QString& language : kLanguages) {
        QVERIFY(TestLanguage::use(language));
        AboutDialog dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QCOMPARE(dialog.size(), QSize(510, 110));
        auto* logo = child<QLabel>(&dialog, "m_logoLabel");
        QVERIFY(!logo->pixmap().isNull());
        // The label takes the size of its picture, so a logo of another size changes the label
        // too.
        QCOMPARE(logo->size(), logo->pixmap().size());
        QVERIFY(testsupport::saveScreenshot(&dialog, QStringLiteral("AboutDialog")));
        click(&dialog, "m_okButton");
        QVERIFY(!dialog.isVisible());
    }
}

// ---- font size -----------------------------------------------------------------------------------------

void TestShellDialogs::fontSizeClampsAndAnswers_data() {
    // "given" and "button" are the input; "result" and "size" are the expected values, which QTEST
    // looks up by column name.
    QTest::addColumn<int>("given");
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("result");
    QTest::addColumn<int>("size");
    // Sizes are held between 1 and 99, so 120 becomes 99 and 0 becomes 1.
    QTest::newRow("120 shows 99") << 120 << "m_okButton" << 1 << 99;
    QTest::newRow("0 shows 1") << 0 << "m_okButton" << 1 << 1;
    // Reset does not wait for OK: it closes the dialog as accepted with 10, whatever size was
    // given.
    QTest::newRow("reset means 10") << 14 << "m_resetButton" << 1 << 10;
    QTest::newRow("cancel") << 14 << "m_cancelButton" << 0 << 14;
}

void TestShellDialogs::fontSizeClampsAndAnswers() {
    QFETCH(int, given);
    QFETCH(QString, button);
    ModifyFontSizeDialog dialog(given);
    dialog.show();
    // The temporary byte array lives until the end of this statement, so the pointer stays valid
    // for the whole click.
    click(&dialog, button.toLatin1().constData());
    QTEST(dialog.result(), "result");
    QTEST(dialog.fontSize(), "size");
    QVERIFY(!dialog.isVisible());
}

void TestShellDialogs::fontSizeForm() {
    for (const QString& language : kLanguages) {
        QVERIFY(TestLanguage::use(language));
        ModifyFontSizeDialog dialog(FontSettingStore::fontSize(LanguageSetting::currentLanguageID()));
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QCOMPARE(dialog.size(), QSize(277, 104));
        // The size comes from the font setting of the current language and has to be 9 in both;
        // the 10 of the reset button plays no part here.
        QCOMPARE(dialog.fontSize(), 9);
        QVERIFY(testsupport::saveScreenshot(&dialog, QStringLiteral("ModifyFontSizeDialog")));
    }
}

// ---- column chooser ------------------------------------------------------------------------------------

namespace {

// Reads the texts as displayed, which may be translated, while selectedColumns() returns the keys.
QStringList shownTexts(QWidget* dialog) {
    auto* list = child<QListWidget>(dialog, "m_selectedColumnsListWidget");
    QStringList texts;
    for (int i = 0; i < list->count(); ++i) {
        texts << list->item(i)->text();
    }
    return texts;
}

// Makes the given rows the whole selection; an empty list leaves nothing selected. Rows must
// exist, because item() returns null outside the list.
void selectShown(QWidget* dialog, const QList<int>& rows) {
    auto* list = child<QListWidget>(dialog, "m_selectedColumnsListWidget");
    list->clearSelection();
    for (int row : rows) {
        list->item(row)->setSelected(true);
    }
}

// The order matters: the available columns are expected in this order when a dialog is built or
// reset to its default.
const QStringList kAll = {"A", "B", "C", "D"};

} // namespace

void TestShellDialogs::columnsShownAndAvailable() {
    ConfigColumnDialog dialog(kAll, {"C", "A"}, {"A", "B"});
    // Available is the full list without the shown keys, in table order: A B C D without C and A
    // leaves B D. The shown keys keep their own order, C A.
    QCOMPARE(dialog.availableColumns(), QStringList({"B", "D"}));
    QCOMPARE(dialog.selectedColumns(), QStringList({"C", "A"}));
    dialog.show();
    click(&dialog, "m_okPushButton");
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(dialog.selectedColumns(), QStringList({"C", "A"}));

    // A shown key that the table does not know is listed and returned all the same.
    ConfigColumnDialog odd(kAll, {"Z", "B"}, {});
    QCOMPARE(odd.selectedColumns(), QStringList({"Z", "B"}));
    QCOMPARE(odd.availableColumns(), QStringList({"A", "C", "D"}));
}

void TestShellDialogs::columnsRemoveAppendsAndDefaultRestores() {
    ConfigColumnDialog dialog(kAll, {"C", "A"}, {"D", "B"});
    dialog.show();
    // Row 0 is C, the first shown key and not the first of the table.
    selectShown(&dialog, {0});
    click(&dialog, "m_removePushButton");
    // A removed column goes to the end of the available list, so C follows D here instead of
    // returning to its table place.
    QCOMPARE(dialog.availableColumns(), QStringList({"B", "D", "C"}));
    QCOMPARE(dialog.selectedColumns(), QStringList({"A"}));
    click(&dialog, "m_defaultPushButton");
    // Default replaces the shown list and builds the available one anew in table order, so the
    // appended C is sorted in again as A C.
    QCOMPARE(dialog.selectedColumns(), QStringList({"D", "B"}));
    QCOMPARE(dialog.availableColumns(), QStringList({"A", "C"}));
    click(&dialog, "m_cancelPushButton");
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
}

// Selected neighbours move as one block and stay selected, so the buttons can be clicked again
// without a new selection. Moving C D up makes the row above jump below the block: A B C D becomes
// A C D B, then C D A B.
void TestShellDialogs::columnsMoveUpAndDown() {
    ConfigColumnDialog dialog({}, {"A", "B", "C", "D"}, {});
    dialog.show();
    selectShown(&dialog, {2, 3});
    click(&dialog, "m_upPushButton");
    QCOMPARE(dialog.selectedColumns(), QStringList({"A", "C", "D", "B"}));
    click(&dialog, "m_upPushButton");
    QCOMPARE(dialog.selectedColumns(), QStringList({"C", "D", "A", "B"}));
    // The block starts at row 0: Up does nothing.
    click(&dialog, "m_upPushButton");
    QCOMPARE(dialog.selectedColumns(), QStringList({"C", "D", "A", "B"}));
    click(&dialog, "m_downPushButton");
    QCOMPARE(dialog.selectedColumns(), QStringList({"A", "C", "D", "B"}));
    click(&dialog, "m_downPushButton");
    // The click before already brought the block to the last row, so this one must change nothing.
    click(&dialog, "m_downPushButton");
    QCOMPARE(dialog.selectedColumns(), QStringList({"A", "B", "C", "D"}));
}

void TestShellDialogs::columnsGapDisablesUpAndDown() {
    ConfigColumnDialog dialog({}, {"A", "B", "C", "D"}, {});
    dialog.show();
    auto* up = child<QPushButton>(&dialog, "m_upPushButton");
    auto* down = child<QPushButton>(&dialog, "m_downPushButton");
    // Rows 1 and 3 leave row 2 out, and such a split selection cannot move as one block.
    selectShown(&dialog, {1, 3});
    QVERIFY(!up->isEnabled());
    QVERIFY(!down->isEnabled());
    selectShown(&dialog, {1, 2, 3});
    QVERIFY(up->isEnabled());
    // Down stays enabled although the block touches the last row: the buttons go grey for a gap,
    // not for reaching an end. With nothing selected, Up is enabled as well.
    QVERIFY(down->isEnabled());
    selectShown(&dialog, {});
    QVERIFY(up->isEnabled());
}

void TestShellDialogs::columnsDoubleClickAndAll() {
    ConfigColumnDialog dialog(kAll, {"C"}, {});
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto* available = child<QListWidget>(&dialog, "m_allColumnsListWidget");
    // With C shown, the available list is A B D, so row 1 is B. The rectangle is in viewport
    // coordinates, which is why the mouse events go to the viewport and not to the list.
    const QRect rect = available->visualItemRect(available->item(1));
    QTest::mouseClick(available->viewport(), Qt::LeftButton, {}, rect.center());
    QTest::mouseDClick(available->viewport(), Qt::LeftButton, {}, rect.center());
    QCOMPARE(dialog.selectedColumns(), QStringList({"C", "B"}));
    click(&dialog, "m_addAllPushButton");
    // The remaining columns are appended in their order, A then D, behind those already shown.
    QCOMPARE(dialog.selectedColumns(), QStringList({"C", "B", "A", "D"}));
    QVERIFY(dialog.availableColumns().isEmpty());
    // With nothing left to add, a second click must not create duplicates.
    click(&dialog, "m_addAllPushButton");
    QCOMPARE(dialog.selectedColumns(), QStringList({"C", "B", "A", "D"}));
    click(&dialog, "m_removeAllPushButton");
    QVERIFY(dialog.selectedColumns().isEmpty());
    click(&dialog, "m_okPushButton");
    // An empty choice is accepted and returned as empty, without falling back to a default.
    QVERIFY(dialog.selectedColumns().isEmpty());
}

void TestShellDialogs::columnForm() {
    // Keys the quote board stores, translated when shown.
    const QStringList all = {"Contract", "Bid", "Ask", "Last", "Volume", "Open", "High", "Low"};
    for (const QString& language : kLanguages) {
        QVERIFY(TestLanguage::use(language));
        ConfigColumnDialog dialog(all, {"Contract", "Bid", "Ask", "Last"}, {"Contract", "Last"});
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QCOMPARE(dialog.size(), QSize(472, 394));
        // Just the number of rows is compared, because the displayed texts differ between the
        // languages.
        QCOMPARE(shownTexts(&dialog).size(), 4);
        QVERIFY(testsupport::saveScreenshot(&dialog, QStringLiteral("ConfigColumnDialog")));
    }
}

// Supplies main() with a QApplication, which the widgets need. The moc file is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestShellDialogs)
#include "tst_shell_dialogs.moc"
