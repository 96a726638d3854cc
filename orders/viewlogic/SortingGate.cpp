#include "orders/viewlogic/SortingGate.h"

bool SortingGate::suspend() {
    if (!m_synchronised) {
        return false;
    }
    m_suspended = true;
    return true;
}

bool SortingGate::resume(unsigned nowUtc, bool visible) {
    // The difference is taken unsigned: a clock set back far enough counts as a long time.
    if (!m_synchronised || !m_suspended || !visible || nowUtc - m_lastResume <= 2) {
        return false;
    }
    m_suspended = false;
    m_lastResume = nowUtc;
    return true;
}
