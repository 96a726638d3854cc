#include "app/core/TradeCaches.h"

#include <atomic>

namespace {
// Written on the main thread when the trade client is created and destroyed; read on its network thread
// by the log texts as well.
std::atomic<const TradeCaches*> g_caches{nullptr};
} // namespace

void setTradeCaches(const TradeCaches* caches) {
    g_caches.store(caches, std::memory_order_release);
}

const TradeCaches* tradeCaches() {
    return g_caches.load(std::memory_order_acquire);
}
