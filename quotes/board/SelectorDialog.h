#pragma once
// The contract selector: a popup with one tree of the known securities, by exchange, then commodity,
// then contract, each level kept sorted. A double click hands the selection to the owner as a contract
// list text (dblClickSelectedContractInfo); a drag carries the same text to the quote board or a chart.
// The owner takes securities out when it shows them elsewhere and offers them again when it lets them go.
//
// Tree items carry their kind in the what's-this text of column 0 ("Exchange", "Commodity" or
// "Contract") and their key in that of column 1 (exchange code, commodity key, SecurityID in decimal).
// The selector keeps copies of the definitions it lists, never pointers into the trade client. Main
// thread only.

#include "quotes/core/SelectorKeys.h"

#include <QDialog>
#include <QString>

#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace Ui {
class SelectorWidget;
}
class QTreeWidgetEx;
class QTreeWidgetItem;

class SelectorDialog : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SelectorDialog)

public:
    SelectorDialog(QWidget* parent, SelectorMode mode);
    ~SelectorDialog() override;

    SelectorMode mode() const { return m_mode; }
    // Lists the security when the mode admits it and it is not listed yet; an unknown id is logged.
    void addContract(std::uint32_t securityId);
    // Takes the security out, with its commodity and exchange when they are left empty; an unknown id is
    // logged, one that is not listed changes nothing.
    void removeContract(std::uint32_t securityId);
    bool isListed(std::uint32_t securityId) const { return m_listed.count(securityId) != 0; }
    // The listed SecurityIDs in tree order.
    std::vector<std::uint32_t> listedContracts() const;
    // The tree item of a listed security, null otherwise.
    QTreeWidgetItem* contractItem(std::uint32_t securityId) const;
    QTreeWidgetEx* tree() const;

    QSize sizeHint() const override { return size(); }

Q_SIGNALS:
    void dblClickSelectedContractInfo(const QString& text);

public Q_SLOTS:
    void onDblClickContractTreeWidget(QTreeWidgetItem* item, int column);

protected:
    void changeEvent(QEvent* event) override;

private:
    struct ContractNode {
        SecurityDefinition definition;
        QTreeWidgetItem* item = nullptr;
    };
    struct CommodityNode {
        QTreeWidgetItem* item = nullptr;
        std::map<SelectorContractKey, ContractNode> contracts;
    };
    struct ExchangeNode {
        QTreeWidgetItem* item = nullptr;
        std::map<std::string, CommodityNode> commodities;
    };
    // Where a listed security sits.
    struct Place {
        std::string exchange;
        std::string commodity;
        SelectorContractKey contract;
    };

    void setUpTree();
    void retranslateItems();

    std::unique_ptr<Ui::SelectorWidget> m_ui;
    SelectorMode m_mode;
    std::map<std::string, ExchangeNode> m_exchanges;
    std::map<std::uint32_t, Place> m_listed;
};

// The two modes the program builds.
class SelectorDialogWithOnlyPortfolios : public SelectorDialog {
    Q_OBJECT
public:
    explicit SelectorDialogWithOnlyPortfolios(QWidget* parent = nullptr, SelectorMode mode = OnlyPortfolios)
        : SelectorDialog(parent, mode) {}
};

class SelectorDialogWithOutPortfolios : public SelectorDialog {
    Q_OBJECT
public:
    explicit SelectorDialogWithOutPortfolios(QWidget* parent = nullptr, SelectorMode mode = WithoutPortfolios)
        : SelectorDialog(parent, mode) {}
};
