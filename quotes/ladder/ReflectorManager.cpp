/*
 * Owns the open price ladders and links them to their saved rows in the user's database. The
 * constructor loads the rows, restoreReflectors turns them into windows once, and openReflector
 * adds new ladders under a fresh UUID. Both paths end in show, which enters the ladder in
 * m_reflectors, the set of raw pointers that closeAll deletes from. Ladders call back to save,
 * remove or forget themselves.
 */
#include "quotes/ladder/ReflectorManager.h"

#include "app/core/AppDataHelper.h"
#include "app/core/Digest.h"
#include "app/core/Logger.h"
#include "app/widgets/WindowHelpers.h"
#include "client/tradeclient/TradeClient.h"
#include "quotes/ladder/ReflectorDialog.h"
#include "shell/ShellClient.h"

#include <QMessageBox>

namespace {

constexpr int kNewQuantity = 1;
constexpr int kNewPriceCount = 24;

} // namespace

ReflectorManager::ReflectorManager(QObject* parent)
    : QObject(parent),
      m_databaseFile(AppDataHelper::userConfigDbPath(QString::fromStdString(shellTradeClient().userName()))) {
    ReflectorWrapper::load(m_databaseFile);
}

// closeAll has to run in the body, while m_databaseFile and m_reflectors still exist, because
// dying ladders write their rows through saveReflector.
ReflectorManager::~ReflectorManager() {
    closeAll();
}

ReflectorDialog* ReflectorManager::show(ReflectorDialog* ladder) {
    m_reflectors.insert(ladder);
    ladder->show();
    return ladder;
}

void ReflectorManager::restoreReflectors(QWidget*) {
    if (m_restored) {
        return;
    }
    m_restored = true;
    TradeClient& client = shellTradeClient();
    // A ladder opened before the restore may already have a row among the records; skipping its
    // UUID prevents a second window for the same row.
    std::set<QString> open;
    for (const ReflectorDialog* ladder : m_reflectors) {
        open.insert(ladder->uuid());
    }
    for (const auto& [uuid, r] : ReflectorWrapper::records()) {
        if (open.count(uuid) > 0) {
            continue;
        }
        if (!client.security(r.InstrumentID)) {
            // A delisted instrument: the saved ladder would fail at every start, so it goes.
            writeLog(LM_ERROR,
                     "Reflector Manager - Can't find definition for security %u, saved ladder %s dropped",
                     r.InstrumentID, qPrintable(uuid));
            ReflectorWrapper::remove(m_databaseFile, uuid);
            continue;
        }
        // The dialog gets a pointer to this local, which is valid only within this pass of the
        // loop.
        const QRect geometry = r.geometry();
        show(new ReflectorDialog(this, uuid, r.AccountID, r.InstrumentID, r.Quantity, r.PriceCount,
                                 r.EnableMktOrder, &geometry));
    }
}

ReflectorDialog* ReflectorManager::openReflector(QWidget*, std::uint32_t instrumentId, QPoint point) {
    TradeClient& client = shellTradeClient();
    if (!client.security(instrumentId)) {
        writeLog(LM_ERROR, "Reflector Manager - Can't find definition for security %u, no ladder opened",
                 instrumentId);
        showMessageBox(
            QMessageBox::Warning, tr("Warning"),
            tr("The ladder can't be opened because the contract %1 has no definition.").arg(instrumentId));
        return nullptr;
    }
    auto* ladder = new ReflectorDialog(this, makeUuidText(), client.getDefaultAccountID(), instrumentId,
                                       kNewQuantity, kNewPriceCount, false, nullptr);
    // Centres the ladder on the point: with x 500 and a width of 300 the left edge lands at 350.
    ladder->move(point.x() - ladder->width() / 2, point.y());
    return show(ladder);
}

void ReflectorManager::closeAll() {
    // Works on a copy and empties the member first, so a ladder that calls forgetReflector while
    // being deleted can't invalidate the iterator of this loop.
    const std::set<ReflectorDialog*> ladders = m_reflectors;
    m_reflectors.clear();
    for (ReflectorDialog* ladder : ladders) {
        delete ladder;
    }
}

void ReflectorManager::saveReflector(const QString& uuid, std::uint32_t accountId, std::uint32_t instrumentId,
                                     int quantity, int priceCount, bool enableMktOrder,
                                     const QRect& geometry) {
    ReflectorRecord r;
    r.UUID = uuid;
    r.AccountID = accountId;
    r.InstrumentID = instrumentId;
    r.Quantity = quantity;
    r.PriceCount = priceCount;
    r.Left = geometry.left();
    r.Top = geometry.top();
    r.Width = geometry.width();
    r.Height = geometry.height();
    r.EnableMktOrder = enableMktOrder;
    ReflectorWrapper::save(m_databaseFile, r);
}

// Erases the pointer and the saved row, so the ladder doesn't return at the next start; the dialog
// itself isn't deleted here.
void ReflectorManager::removeReflector(ReflectorDialog* ladder, const QString& uuid) {
    m_reflectors.erase(ladder);
    ReflectorWrapper::remove(m_databaseFile, uuid);
}

// Leaves the saved row in place, unlike removeReflector, so a later start can restore the ladder.
void ReflectorManager::forgetReflector(ReflectorDialog* ladder) {
    m_reflectors.erase(ladder);
}

std::vector<ReflectorDialog*> ReflectorManager::reflectors() const {
    return std::vector<ReflectorDialog*>(m_reflectors.begin(), m_reflectors.end());
}
