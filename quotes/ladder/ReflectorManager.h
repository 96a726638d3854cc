#pragma once
// The owner of the open price ladders. The main window keeps one as a member, built once the account list
// has arrived (the saved ladders are read then, none opens yet), and calls it:
//   restoreReflectors(this)            when the trade client announces the end of the security
//                                      definitions (the final SecurityEvent); opens the saved ladders once
//   openReflector(this, id, point)     for every OpenReflectorEvent of the quote board
//   closeAll()                         when the main window closes; every ladder writes its row first
// A ladder the user closes is forgotten (its row deleted) and deleted. Ladders write their row whenever
// they change (opened, moved, resized, a new quantity, account, row count or market-order setting) and
// again when they are destroyed. Main thread only.

#include "quotes/core/ReflectorWrapper.h"

#include <QObject>
#include <QPoint>
#include <QRect>

#include <cstdint>
#include <set>
#include <vector>

class ReflectorDialog;
class QWidget;

class ReflectorManager : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ReflectorManager)

public:
    // Reads the saved ladders of the trade client's user (shellTradeClient()) into the wrapper.
    explicit ReflectorManager(QObject* parent = nullptr);
    // Closes whatever is still open (closeAll), so no ladder outlives its manager.
    ~ReflectorManager() override;

    // Opens every saved ladder whose instrument is known, each at its geometry, in ascending UUID order;
    // a saved ladder of an instrument without a definition is dropped from the table. Runs once: later
    // calls (a reconnection announces the definitions again) open nothing.
    void restoreReflectors(QWidget* mainWidget);
    // A new ladder for the instrument whose top edge's middle lies on the screen point, for the default
    // account, one lot and 24 price rows. Null, with a log line and a message, for an instrument without
    // a definition.
    ReflectorDialog* openReflector(QWidget* mainWidget, std::uint32_t instrumentId, QPoint point);
    // Deletes every open ladder (each writes its row first) and forgets them.
    void closeAll();

    // Called by the ladders.
    void saveReflector(const QString& uuid, std::uint32_t accountId, std::uint32_t instrumentId, int quantity,
                       int priceCount, bool enableMktOrder, const QRect& geometry);
    void removeReflector(ReflectorDialog* ladder, const QString& uuid);
    void forgetReflector(ReflectorDialog* ladder);

    // The open ladders, in the set's order.
    std::vector<ReflectorDialog*> reflectors() const;
    bool isRestored() const { return m_restored; }
    // The user database the ladders are saved in.
    const QString& databaseFile() const { return m_databaseFile; }

private:
    ReflectorDialog* show(ReflectorDialog* ladder);

    QString m_databaseFile;
    std::set<ReflectorDialog*> m_reflectors;
    bool m_restored = false;
};
