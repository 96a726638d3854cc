/*
 * Records the order in which pages were shown and steps back through it. A page's push appends its
 * entry to the one shared ring; goBack() drops the newest entry and calls backOff() on the one
 * before. Showing that page can run its showEvent, which pushes again, so m_isBackingOff holds
 * that push back.
 */
#include "shell/BackOffInterface.h"

#include <QTabWidget>
#include <QWidget>

namespace {

constexpr int kRingSize = 8;

// Age a, counted from the oldest, sits at (start + a) % kRingSize; slots at ages of count or more
// are not read.
struct History {
    BackOffInterface* entries[kRingSize] = {};
    int start = 0; // ring index of the oldest entry
    int count = 0;
};

History& history() {
    static History h;
    return h;
}

} // namespace

BackOffInterface::BackOffInterface(QWidget* page) : m_page(page) {}

BackOffInterface::~BackOffInterface() {
    // Keep the other entries in their order, without this page's.
    History& h = history();
    // The survivors are laid out afresh from slot 0, so start can return to 0 below.
    BackOffInterface* kept[kRingSize] = {};
    int keptCount = 0;
    for (int age = 0; age < h.count; ++age) {
        BackOffInterface* entry = h.entries[(h.start + age) % kRingSize];
        if (entry != this) {
            kept[keptCount++] = entry;
        }
    }
    // Two neighbours that were separated by this page collapse into one.
    BackOffInterface* collapsed[kRingSize] = {};
    // With A, B, A in the ring and B destroyed, A, A is left and becomes a single A; otherwise one
    // step back would lead to the same page.
    int collapsedCount = 0;
    for (int i = 0; i < keptCount; ++i) {
        if (collapsedCount == 0 || collapsed[collapsedCount - 1] != kept[i]) {
            collapsed[collapsedCount++] = kept[i];
        }
    }
    for (int i = 0; i < kRingSize; ++i) {
        h.entries[i] = i < collapsedCount ? collapsed[i] : nullptr;
    }
    h.start = 0;
    h.count = collapsedCount;
}

// The search repeats on each push until a tab widget is found, and that one is then kept. It
// starts at the parent, so the page itself is not considered.
void BackOffInterface::findTabWidget() {
    if (m_tabWidget || !m_page) {
        return;
    }
    for (QWidget* ancestor = m_page->parentWidget(); ancestor; ancestor = ancestor->parentWidget()) {
        if (auto* tabs = qobject_cast<QTabWidget*>(ancestor)) {
            m_tabWidget = tabs;
            return;
        }
    }
}

void BackOffInterface::pushToBackOffHistory() {
    findTabWidget();
    if (!m_isBackingOff) {
        pushEntry(this);
    }
}

void BackOffInterface::pushEntry(BackOffInterface* entry) {
    History& h = history();
    // Only the newest entry is compared, so a page may appear several times, as in A, B, A.
    if (h.count > 0 && h.entries[newestIndex()] == entry) {
        return;
    }
    // In a full ring (start + 8) % 8 is start itself, so the new entry lands on the oldest.
    h.entries[(h.start + h.count) % kRingSize] = entry;
    if (h.count < kRingSize) {
        ++h.count;
    } else {
        // The oldest entry has just been overwritten.
        h.start = (h.start + 1) % kRingSize;
    }
}

int BackOffInterface::newestIndex() {
    const History& h = history();
    // Adding kRingSize keeps the sum from going negative when start and count are both 0. With
    // start 6 and count 4 the newest is at 17 % 8 = 1. An empty ring still gives an index, so
    // callers check count first.
    return (h.start + h.count - 1 + kRingSize) % kRingSize;
}

void BackOffInterface::backOff() {
    m_isBackingOff = true;
    if (m_tabWidget) {
        if (m_tabWidget->isHidden()) {
            m_tabWidget->show();
        }
        // The index is -1 when the page is not itself a tab of that widget, for example when
        // nested deeper; then no tab is switched.
        const int index = m_tabWidget->indexOf(m_page);
        if (index >= 0 && m_tabWidget->currentIndex() != index) {
            m_tabWidget->setCurrentIndex(index);
        }
    }
    if (m_page) {
        m_page->show();
    }
    m_isBackingOff = false;
}

void BackOffInterface::goBack() {
    History& h = history();
    if (h.count == 0) {
        return;
    }
    BackOffInterface* newest = h.entries[newestIndex()];
    const bool visible = newest->m_page && newest->m_page->isVisible();
    // A lone visible page has nothing before it, so its entry is kept.
    if (visible && h.count == 1) {
        return;
    }
    if (visible) {
        --h.count;
    }
    if (h.count > 0) {
        h.entries[newestIndex()]->backOff();
    }
    // The dropped page lives in the other tab widget when it is still visible: it stays the newest.
    if (visible && newest->m_page && newest->m_page->isVisible()) {
        pushEntry(newest);
    }
}

int BackOffInterface::historyCount() {
    return history().count;
}

BackOffInterface* BackOffInterface::historyEntry(int age) {
    const History& h = history();
    if (age < 0 || age >= h.count) {
        return nullptr;
    }
    return h.entries[(h.start + age) % kRingSize];
}

void BackOffInterface::resetBackOffHistory() {
    history() = History();
}
