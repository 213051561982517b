#pragma once

// Drives modal windows from inside their own event loop: a poll timer waits
// for the next visible modal widget of a type and hands it to the test, which
// clicks or types into it. Nested modals are handled by arming another
// driver before the click that opens them.

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

namespace kvtest {

// The returned pointer turns null once the driver has acted or given up.
template<typename T>
QPointer<QTimer> whenModal(std::function<void(T *)> action)
{
    auto *timer = new QTimer;
    timer->setInterval(10);
    auto ticks = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, [timer, action, ticks] {
        // Gives up after a while, so that a missing dialog fails a test
        // instead of leaving a stale driver behind.
        if (++*ticks > 1000) {
            timer->stop();
            timer->deleteLater();
            return;
        }
        auto *widget = qobject_cast<T *>(QApplication::activeModalWidget());
        if (!widget || !widget->isVisible())
            return;
        timer->stop();
        timer->deleteLater();
        action(widget);
    });
    timer->start();
    return QPointer<QTimer>(timer);
}

} // namespace kvtest
