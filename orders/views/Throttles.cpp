#include "orders/views/Throttles.h"

#include <QEvent>
#include <QMetaObject>
#include <QTimer>
#include <QWidget>

#include <algorithm>

// Tells the throttle of every paint of the watched widget.
class PaintThrottle::FrameWatch : public QObject {
public:
    FrameWatch(PaintThrottle* throttle, QWidget* watched) : QObject(watched), m_throttle(throttle) {
        watched->installEventFilter(this);
    }
    PaintThrottle* m_throttle;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && m_throttle) {
            m_throttle->painted();
        }
        return QObject::eventFilter(watched, event);
    }
};

PaintThrottle::PaintThrottle(QWidget* widget, QWidget* watched, int intervalMs)
    : m_widget(widget), m_interval(intervalMs) {
    // The widgets own the timer and the watch: nothing is left to run once they have gone.
    m_timer = new QTimer(widget);
    m_timer->setSingleShot(true);
    QObject::connect(m_timer, &QTimer::timeout, widget, [this] { release(); });
    m_watch = new FrameWatch(this, watched);
}

PaintThrottle::~PaintThrottle() {
    // The watch may outlive the throttle for a moment (it goes with its widget).
    m_watch->m_throttle = nullptr;
}

void PaintThrottle::changed() {
    if (m_holding || m_awaitingFrame) {
        return;
    }
    if (!m_lastFrame.isValid() || m_lastFrame.elapsed() >= m_interval) {
        return; // painted this turn: that paint is the next frame
    }
    m_holding = true;
    m_widget->setUpdatesEnabled(false);
    m_timer->start(static_cast<int>(std::max<qint64>(0, m_interval - m_lastFrame.elapsed())));
}

void PaintThrottle::release() {
    m_holding = false;
    m_awaitingFrame = true;
    m_widget->setUpdatesEnabled(true); // repaints the widget
}

void PaintThrottle::painted() {
    m_awaitingFrame = false;
    m_lastFrame.restart();
}

RefreshThrottle::RefreshThrottle(QWidget* context, std::function<void()> refresh, int intervalMs)
    : m_context(context), m_refresh(std::move(refresh)), m_interval(intervalMs) {
    m_timer = new QTimer(context);
    m_timer->setSingleShot(true);
    QObject::connect(m_timer, &QTimer::timeout, context, [this] { run(); });
}

void RefreshThrottle::request() {
    if (m_pending) {
        return;
    }
    m_pending = true;
    if (!m_lastRun.isValid() || m_lastRun.elapsed() >= m_interval) {
        QMetaObject::invokeMethod(
            m_context, [this] { run(); }, Qt::QueuedConnection);
    } else {
        m_timer->start(static_cast<int>(std::max<qint64>(0, m_interval - m_lastRun.elapsed())));
    }
}

void RefreshThrottle::run() {
    if (!m_pending) {
        return;
    }
    m_pending = false;
    m_timer->stop();
    m_lastRun.restart();
    m_refresh();
}
