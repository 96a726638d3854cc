#pragma once
// When an order table may sort. Sorting a table re-sorts it on every changed cell, so a view turns it off
// while rows change and back on at most once every 3 seconds, and only while the view is visible; before
// the start-up's message synchronisation is complete it never sorts, since the day's orders are still
// arriving by the hundred.

class SortingGate {
public:
    // The start-up's message synchronisation is complete (MsgSyncCompletionEvent with id 0); for good.
    void synchronise() { m_synchronised = true; }
    bool isSynchronised() const { return m_synchronised; }
    bool isSuspended() const { return m_suspended; }

    // Rows are about to change: true when the table's sorting must be turned off now.
    bool suspend();
    // True when the table's sorting may be turned on now: synchronised, suspended, visible and more than
    // 2 seconds (whole UTC seconds) after the last time. Then counts as resumed at nowUtc.
    bool resume(unsigned nowUtc, bool visible);

private:
    bool m_synchronised = false;
    bool m_suspended = false;
    unsigned m_lastResume = 0;
};
