#pragma once
// What the fill and reject alerts share: a small non-modal dialog over a stack of waiting alerts that
// shows the newest, steps back through them with "Next" (the last one reads "Close") and drops them all
// with "Ignore All". It hides when nothing waits and comes back, centred on the main window, with the
// next alert.
//
// Messages that the server replays during the start-up's message synchronisation are old news: nothing
// pops up for them. The dialog counts as synchronised once the trade client's MsgSyncCompletionEvent with
// id 0 has come (or when the client already was initialised when the dialog subscribed).

#include <QDialog>

#include <cstddef>
#include <memory>

class QEvent;
class RefreshThrottle;
class QPushButton;
class QShowEvent;
class TradeClient;

class AlertDialog : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AlertDialog)

public:
    bool isSynchronised() const { return m_synchronised; }

public Q_SLOTS:
    void onClickIgnoreAllButton();
    void onClickNextButton();

protected:
    explicit AlertDialog(QWidget* parent);
    ~AlertDialog() override;

    // Called by the subclass once it has joined the receiver lists (so no completion is missed).
    void startSynchronisation(const TradeClient& client);
    // Takes the start-up's completion; true when the event was one.
    bool noteSynchronisation(const QEvent* event);
    // A new alert is on the stack: the dialog is shown with the newest when it was hidden, else the newest is
    // described once the events of this turn are handled, at most 20 times a second.
    void present();
    // The texts of the newest alert, and the Next button's text ("Close" for the last one).
    void refreshShown();
    void wireButtons(QPushButton* ignoreAll, QPushButton* next);
    QPushButton* nextButton() const { return m_next; }

    void showEvent(QShowEvent* event) override;
    // Whether the newest alert waits to be described.
    bool isRefreshPending() const;

    virtual std::size_t waitingCount() const = 0;
    virtual void dropNewest() = 0;
    virtual void dropAll() = 0;
    // Fills the form from the newest alert (one waits).
    virtual void describeNewest() = 0;

private:
    bool m_synchronised = false;
    std::unique_ptr<RefreshThrottle> m_refresh;
    QPushButton* m_next = nullptr;
};
