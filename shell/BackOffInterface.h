#pragma once
// The history of the main window's tab pages. Each page class inherits BackOffInterface after its widget
// base and calls pushToBackOffHistory() at the start of its showEvent; Escape in the main window calls
// goBack(), which brings the page shown before the current one into view again (switching tabs and
// showing a hidden tab widget where needed).
//
// The history is one ring of the 8 newest entries for the process, GUI thread only. A page that is
// destroyed leaves the ring with all its entries, so the ring never holds a dangling page.

class QTabWidget;
class QWidget;

class BackOffInterface {
public:
    explicit BackOffInterface(QWidget* page);
    // Removes every entry of this page from the history.
    ~BackOffInterface();
    BackOffInterface(const BackOffInterface&) = delete;
    BackOffInterface& operator=(const BackOffInterface&) = delete;

    // Called by the page at the start of its showEvent: the page becomes the newest entry (once, when it
    // already is), unless the history itself is showing it.
    void pushToBackOffHistory();
    // Shows this page: its tab widget when hidden, its tab, the page.
    void backOff();
    // Escape: drops the newest entry when its page is visible and shows the entry before it; shows the
    // newest page again when it is hidden.
    static void goBack();

    // The history's size and entries, oldest first; an empty history for tests.
    static int historyCount();
    static BackOffInterface* historyEntry(int age);
    static void resetBackOffHistory();

    QWidget* page() const { return m_page; }
    QTabWidget* tabWidget() const { return m_tabWidget; }

private:
    void findTabWidget();
    static void pushEntry(BackOffInterface* entry);
    static int newestIndex();

    bool m_isBackingOff = false;
    QTabWidget* m_tabWidget = nullptr; // nearest enclosing tab widget, found on the first show
    QWidget* m_page;
};
