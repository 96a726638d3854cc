/*
 * Fills a popup tree of contracts in three levels, exchange, commodity and contract, from the
 * trade client's security definitions. Nested sorted maps mirror the tree: each map entry holds
 * its tree item, and an entry's place in its map is its item's place among its siblings, so both
 * must change together. A second index from security id to the three map keys lets a contract be
 * found or removed without a search of the tree. Double clicks leave as a signal carrying the
 * selected contracts as text, and a language change rewrites the item texts in place.
 */
#include "quotes/board/SelectorDialog.h"

#include "app/core/Logger.h"
#include "app/widgets/WidgetFontApplier.h"
#include "client/core/DisplayNames.h"
#include "client/tradeclient/TradeClient.h"
#include "shell/QTreeWidgetEx.h"
#include "shell/ShellClient.h"
#include "ui_SelectorWidget.h"

#include <QEvent>
#include <QHeaderView>
#include <QTreeWidgetItem>

#include <iterator>

namespace {

// Plain literals, not tr(): the kind is data on the item and stays the same in every language.
const QString kExchangeKind = QStringLiteral("Exchange");
const QString kCommodityKind = QStringLiteral("Commodity");
const QString kContractKind = QStringLiteral("Contract");

// Kind and key travel as the What's This data of columns 0 and 1, apart from the visible text, so
// rewriting the text for another language leaves them intact. The caller must insert the item into
// the tree, which then owns it.
QTreeWidgetItem* newItem(const QString& text, const QString& kind, const QString& key) {
    auto* item = new QTreeWidgetItem;
    item->setText(0, text);
    item->setWhatsThis(0, kind);
    item->setWhatsThis(1, key);
    return item;
}

// The index an entry takes among its siblings: its place in the sorted map.
template <class Map> int indexIn(const Map& map, typename Map::const_iterator it) {
    // Call it after the entry is in the map but before its item is in the tree. With A and C
    // listed, a new B gets index 1, and inserting there pushes C to 2, as in the map.
    return static_cast<int>(std::distance(map.begin(), it));
}

QString contractText(const SecurityDefinition& d) {
    return contractDisplayName(QString::fromStdString(std::string(fieldText(d.Symbol))),
                               QString::fromStdString(std::string(fieldText(d.InstrumentCode))));
}

} // namespace

SelectorDialog::SelectorDialog(QWidget* parent, SelectorMode mode)
    : QDialog(parent, Qt::Popup), m_ui(std::make_unique<Ui::SelectorWidget>()), m_mode(mode) {
    // Must come first: tree() returns a widget that setupUi creates.
    m_ui->setupUi(this);
    setUpTree();
    applyLanguageFonts(this);
    // Catches up with the securities the client already holds; addContract looks each one up again
    // by id and applies the mode's filter.
    for (const auto& [id, definition] : shellTradeClient().securities()) {
        (void)definition;
        addContract(id);
    }
    // The form's layout becomes the dialog's own, so the tree follows the dialog's size; the emptied
    // carrier widget has no part left to play.
    setLayout(m_ui->m_mainLayout);
    // By now setLayout has made the tree a child of the dialog, so hiding the old carrier does not
    // hide the tree.
    m_ui->layoutWidget->hide();
}

SelectorDialog::~SelectorDialog() = default;

QTreeWidgetEx* SelectorDialog::tree() const {
    return m_ui->m_selectorTreeWidget;
}

void SelectorDialog::setUpTree() {
    QTreeWidgetEx* t = tree();
    t->setHeaderLabel(tr("Contracts"));
    t->header()->hide();
    t->setSelectionMode(QAbstractItemView::ExtendedSelection);
    t->setStyleSheet(
        QStringLiteral("selection-color: rgb(0, 0, 0);\nselection-background-color: rgb(194, 194, "
                       "194);\ngridline-color: rgb(64, 64, 64);"));
    connect(t, &QTreeWidget::itemDoubleClicked, this, &SelectorDialog::onDblClickContractTreeWidget);
}

void SelectorDialog::addContract(std::uint32_t securityId) {
    const std::optional<SecurityDefinition> definition = shellTradeClient().security(securityId);
    if (!definition) {
        writeLog(LM_ERROR, "Selector - Add Contract - can't find the definition for security %u", securityId);
        return;
    }
    // A security announced again changes nothing, and one the mode does not admit gets no exchange
    // or commodity item either.
    if (!selectorAdmits(m_mode, definition->SecurityType) || isListed(securityId)) {
        return;
    }
    QTreeWidget* t = tree();
    const std::string exchangeKey = selectorExchangeKey(*definition);
    // try_emplace leaves an existing entry alone. A new one gets its item at once, since the level
    // below inserts its own items into it.
    auto [exchange, newExchange] = m_exchanges.try_emplace(exchangeKey);
    if (newExchange) {
        const QString code = QString::fromStdString(exchangeKey);
        exchange->second.item = newItem(exchangeDisplayName(code), kExchangeKind, code);
        t->insertTopLevelItem(indexIn(m_exchanges, exchange), exchange->second.item);
    }
    auto& commodities = exchange->second.commodities;
    const std::string commodityKey = selectorCommodityKey(*definition);
    auto [commodity, newCommodity] = commodities.try_emplace(commodityKey);
    if (newCommodity) {
        commodity->second.item = newItem(selectorCommodityText(commodityKey), kCommodityKind,
                                         QString::fromStdString(commodityKey));
        exchange->second.item->insertChild(indexIn(commodities, commodity), commodity->second.item);
    }
    auto& contracts = commodity->second.contracts;
    const SelectorContractKey contractKey(*definition);
    auto [contract, newContract] = contracts.try_emplace(contractKey);
    if (newContract) {
        // The copy lets listedContracts and retranslateItems work without asking the trade client
        // again.
        contract->second.definition = *definition;
        contract->second.item =
            newItem(contractText(*definition), kContractKind, QString::number(securityId));
        commodity->second.item->insertChild(indexIn(contracts, contract), contract->second.item);
    }
    m_listed.emplace(securityId, Place{exchangeKey, commodityKey, contractKey});
}

void SelectorDialog::removeContract(std::uint32_t securityId) {
    if (!shellTradeClient().security(securityId)) {
        writeLog(LM_ERROR, "Selector - Remove Contract - can't find the definition for security %u",
                 securityId);
        return;
    }
    const auto listed = m_listed.find(securityId);
    if (listed == m_listed.end()) {
        return;
    }
    // A copy, because the erase on the next line destroys the entry that holds the keys.
    const Place place = listed->second;
    m_listed.erase(listed);
    const auto exchange = m_exchanges.find(place.exchange);
    if (exchange == m_exchanges.end()) {
        return;
    }
    auto& commodities = exchange->second.commodities;
    const auto commodity = commodities.find(place.commodity);
    if (commodity == commodities.end()) {
        return;
    }
    auto& contracts = commodity->second.contracts;
    const auto contract = contracts.find(place.contract);
    if (contract == contracts.end()) {
        return;
    }
    delete contract->second.item; // takes itself out of its parent
    contracts.erase(contract);
    // Emptied parents go from the bottom up, each item before the map entry that points to it.
    // Removing the only contract of an exchange's only commodity thus deletes three items; if the
    // commodity still has another contract, just one goes.
    if (commodity->second.item->childCount() == 0) {
        delete commodity->second.item;
        commodities.erase(commodity);
    }
    if (exchange->second.item->childCount() == 0) {
        delete exchange->second.item;
        m_exchanges.erase(exchange);
    }
}

// Ids come in the order of the tree from top to bottom, not in the order they were added.
std::vector<std::uint32_t> SelectorDialog::listedContracts() const {
    std::vector<std::uint32_t> ids;
    for (const auto& [code, exchange] : m_exchanges) {
        for (const auto& [key, commodity] : exchange.commodities) {
            for (const auto& [contractKey, contract] : commodity.contracts) {
                ids.push_back(contract.definition.SecurityID);
            }
        }
    }
    return ids;
}

// Null when the id is not listed. The item stays owned by the tree and is deleted by
// removeContract, so don't keep the pointer.
QTreeWidgetItem* SelectorDialog::contractItem(std::uint32_t securityId) const {
    const auto listed = m_listed.find(securityId);
    if (listed == m_listed.end()) {
        return nullptr;
    }
    const Place& place = listed->second;
    return m_exchanges.at(place.exchange).commodities.at(place.commodity).contracts.at(place.contract).item;
}

// The clicked item is ignored: the text covers the whole selection, which can span several
// contracts. An empty text emits nothing.
void SelectorDialog::onDblClickContractTreeWidget(QTreeWidgetItem*, int) {
    const QString text = tree()->selectedContractsText();
    if (!text.isEmpty()) {
        Q_EMIT dblClickSelectedContractInfo(text);
    }
}

// Only texts change. The maps are sorted by keys that don't depend on the language, so no item has
// to move.
void SelectorDialog::retranslateItems() {
    for (const auto& [code, exchange] : m_exchanges) {
        exchange.item->setText(0, exchangeDisplayName(QString::fromStdString(code)));
        for (const auto& [key, commodity] : exchange.commodities) {
            commodity.item->setText(0, selectorCommodityText(key));
            for (const auto& [contractKey, contract] : commodity.contracts) {
                contract.item->setText(0, contractText(contract.definition));
            }
        }
    }
}

void SelectorDialog::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        m_ui->retranslateUi(this);
        // Set again after retranslateUi, in the same order as in the constructor, so this label is
        // the one that stays.
        tree()->setHeaderLabel(tr("Contracts"));
        retranslateItems();
        applyLanguageFonts(this);
        return;
    }
    QDialog::changeEvent(event);
}
