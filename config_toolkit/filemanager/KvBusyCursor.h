#pragma once

#include <QCursor>
#include <QGuiApplication>

namespace orvo {
namespace config_toolkit {

// Shows the wait cursor application-wide while it lives (an undo step, a
// refill of the new-design lists, a backend call of a window); nests with
// other override cursors (each set is undone by one restore).
class KvBusyCursor
{
public:
    KvBusyCursor() { QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }
    ~KvBusyCursor() { QGuiApplication::restoreOverrideCursor(); }
    KvBusyCursor(const KvBusyCursor &) = delete;
    KvBusyCursor &operator=(const KvBusyCursor &) = delete;
};

} // namespace config_toolkit
} // namespace orvo
