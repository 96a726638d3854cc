#pragma once
// The order ticket: a small fixed-size modal dialog "Place Order" in which the user picks an account and
// an order type, sets volume and prices and presses Buy or Sell. It offers the types the instrument takes
// plus the synthetic "#" types, shows only the price rows the chosen type needs, shows the best bid and
// ask live in the theme's price colours, and hands the order to sendNewOrder. A refusal keeps it open with
// a box that says why; a placed order closes it.
//
// A window that trades keeps one ticket, made on first use, and for every new request re-targets it:
//
//   if (!m_ticket) m_ticket = new NewOrderDialogEx(id, symbol, decimals, bit, mask, tick, bid, ask, buy,
//                                                  quantity, 0, this);
//   else m_ticket->setOrderInfo(id, symbol, decimals, bit, mask, tick, bid, ask, buy, quantity, 0);
//   m_ticket->updateBestPrice();
//   runDialog(*m_ticket);  // app/widgets/ModalSeams.h
//
// The ticket listens to the trade client's market data while it lives and repaints the best-price line at
// most once per turn of the event loop, only while it is shown.

#include "orders/ops/OrderTicketModel.h"
#include "shell/ReceiverSubscription.h"

#include <QColor>
#include <QDialog>
#include <QRect>

#include <cstdint>
#include <memory>

namespace Ui {
class NewOrderDialogEx;
}

class NewOrderDialogEx : public QDialog {
    Q_OBJECT

public:
    NewOrderDialogEx(std::uint32_t instrumentID, const QString& symbol, signed char decimalPlace,
                     unsigned defaultTypeBit, unsigned ordTypeMask, float tickSize, double buyPrice,
                     double sellPrice, bool isBuy, int quantity, std::uint32_t strategyID,
                     QWidget* parent = nullptr);
    ~NewOrderDialogEx() override;
    Q_DISABLE_COPY_MOVE(NewOrderDialogEx)

    // Re-targets the ticket at another instrument or request (the constructor's arguments).
    void setOrderInfo(std::uint32_t instrumentID, const QString& symbol, signed char decimalPlace,
                      unsigned defaultTypeBit, unsigned ordTypeMask, float tickSize, double buyPrice,
                      double sellPrice, bool isBuy, int quantity, std::uint32_t strategyID);
    // Rewrites the best bid / ask line from the instrument's quote; nothing without one.
    void updateBestPrice();

    // Selects the entry of an OrdTypeMask bit (a native type); false when it is not offered.
    bool selectOrderType(unsigned bit);
    // The first offered of Market, Market-FAK, Market-FOK, Limit, Limit-FAK, Limit-FOK becomes the default
    // bit and is selected.
    void selectDefaultOrderType();
    // Stores a strategy id and offers the types a strategy order takes.
    void setStrategy(std::uint32_t strategyID);
    void selectOpenClose(char code);
    void setHedger(char hedgeCode);
    void selectTag(const QString& tag);
    // The dialog's background for the side: a buy in red tones, a sell in blue tones.
    void applySideBackground(bool buy);
    // With fewer than two accounts there is nothing to choose: the ticket sends to the default account,
    // shows it in a combo that cannot be changed, and takes less room (narrower entry fields, best-price
    // line, buttons and dialog). Returns whether the single-account layout is on; with two or more
    // accounts nothing changes. Calling it again changes nothing more.
    bool useSingleAccountLayout();
    bool isSingleAccountLayout() const { return m_singleAccount; }

    // What the windows and the tests read.
    TicketOrderType currentOrderType() const;
    std::vector<TicketOrderType> offeredOrderTypes() const;
    bool canPlaceOrder() const;
    QString bestPriceText() const;

public Q_SLOTS:
    void placeBuyOrder();
    void placeSellOrder();
    void onMarketDataUpdate(std::uint32_t instrumentID);
    void onOrderTypeChanged(int index);
    void onPriceValueChanged(double value);
    void onPrice2ValueChanged(double value);

protected:
    void customEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void placeOrder(bool buy);
    void saveLayout();
    void fillOpenCloseCombo();
    void fillTagCombo();
    void fillAccountCombo();
    void fillOrderTypeCombo();
    void resizeSideButtons();
    void setupSpinBoxes();
    void applyLayout();
    void checkTicks();
    void loadPriceColours();
    void applyFonts();
    void refuse(const QString& text);

    struct SavedLayout {
        QRect expiryLabel, expiryEdit, priceLabel, priceBox, price2Label, price2Box, bestPrice, buyButton,
            sellButton;
        QSize dialog;
    };

    std::unique_ptr<Ui::NewOrderDialogEx> m_ui;
    ReceiverSubscription m_subscription;
    std::uint32_t m_instrumentID = 0;
    QString m_symbol;
    signed char m_decimalPlace = 0;
    unsigned m_defaultTypeBit = 0;
    unsigned m_ordTypeMask = 0;
    float m_tickSize = 0;
    double m_buyPrice = 0;
    double m_sellPrice = 0;
    bool m_isBuy = true;
    int m_quantity = 1;
    std::uint32_t m_strategyID = 0;
    bool m_singleAccount = false;
    SavedLayout m_saved;
    QColor m_increasedPriceColor;
    QColor m_decreasedPriceColor;
    bool m_bestPriceQueued = false;
};
