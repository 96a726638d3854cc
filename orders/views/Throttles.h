#pragma once
// How the order windows keep a stream of reports from costing a paint or a form refresh per report: at
// 1,000 reports a second every report is a turn of its own, so "once per turn" alone is not enough. Both
// act at once when the last time was longer ago than their interval, and otherwise once the interval
// has passed, so a lone report shows at once and a stream shows at the interval's rate.

#include <QElapsedTimer>

#include <functional>

class QTimer;
class QWidget;

// Paints a widget at most once per interval: a change soon after the last frame holds the widget's
// painting (its updates are off) until the interval has passed; then it paints what changed meanwhile.
// A frame is a paint of the watched part (the view's viewport): after a hold, painting is not held again
// before that paint has happened, so a steady stream still shows at the interval's rate.
class PaintThrottle {
public:
    static constexpr int kIntervalMs = 50;

    PaintThrottle(QWidget* widget, QWidget* watched, int intervalMs = kIntervalMs);
    ~PaintThrottle();
    PaintThrottle(const PaintThrottle&) = delete;
    PaintThrottle& operator=(const PaintThrottle&) = delete;

    // The widget's content changed.
    void changed();
    bool isHolding() const { return m_holding; }

private:
    class FrameWatch;

    void release();
    void painted();

    QWidget* m_widget;
    int m_interval;
    QTimer* m_timer;
    FrameWatch* m_watch;
    QElapsedTimer m_lastFrame;
    bool m_holding = false;
    bool m_awaitingFrame = false;
};

// Runs a refresh at most once per interval: after the events already queued when the last run is longer
// ago, else when the interval has passed; requests meanwhile make one run.
class RefreshThrottle {
public:
    static constexpr int kIntervalMs = 50;

    RefreshThrottle(QWidget* context, std::function<void()> refresh, int intervalMs = kIntervalMs);
    RefreshThrottle(const RefreshThrottle&) = delete;
    RefreshThrottle& operator=(const RefreshThrottle&) = delete;

    void request();
    bool isPending() const { return m_pending; }

private:
    void run();

    QWidget* m_context;
    std::function<void()> m_refresh;
    int m_interval;
    QTimer* m_timer;
    QElapsedTimer m_lastRun;
    bool m_pending = false;
};
