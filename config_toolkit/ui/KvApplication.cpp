/*
 * Passes the platform's file-open events on as the openFile signal and hands every other event to
 * QApplication.
 */
#include "KvApplication.h"

#include <QFileOpenEvent>

namespace orvo {
namespace config_toolkit {

KvApplication::KvApplication(int &argc, char **argv) : QApplication(argc, argv) { }

KvApplication::~KvApplication() = default;

bool KvApplication::event(QEvent *event)
{
    if (event->type() == QEvent::FileOpen) {
        emit openFile(static_cast<QFileOpenEvent *>(event)->file());
        // Returning true marks the event handled, so QApplication never sees it.
        return true;
    }
    return QApplication::event(event);
}

} // namespace config_toolkit
} // namespace orvo
