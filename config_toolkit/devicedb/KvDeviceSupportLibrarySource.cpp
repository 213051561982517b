/*
 * Turns source kinds into translated names for display, and holds the single no-path error that
 * the finder links and chains return.
 */
#include "KvDeviceSupportLibrarySource.h"

#include <QCoreApplication>

namespace orvo {
namespace config_toolkit {
namespace devicedb {

QString deviceSupportLibrarySourceName(int kind)
{
    switch (kind) {
    case COMMAND_LINE_OVERRIDE:
        return QCoreApplication::translate("KvDeviceSupportLibrarySource", "Command Line Override");
    case CUSTOM_DESIGN_FILE_HINT:
        return QCoreApplication::translate("KvDeviceSupportLibrarySource",
                                           "Custom Design File Hint");
    case DEFAULT:
        return QCoreApplication::translate("KvDeviceSupportLibrarySource", "Default");
    case SDK:
        return QCoreApplication::translate("KvDeviceSupportLibrarySource", "SDK");
    // Any int outside the four kinds, such as 7 or -1, is shown as "Unknown" rather than failing.
    default:
        return QCoreApplication::translate("KvDeviceSupportLibrarySource", "Unknown");
    }
}

const KvError &noDeviceSupportLibraryPathError()
{
    // Built on the first call; every later caller gets a reference to this same object, with the
    // text translated at that first call.
    static const KvError error(
        -1,
        QCoreApplication::translate("KvDeviceSupportLibrarySource",
                                    "No 'device support library' path provided."));
    return error;
}

} // namespace devicedb
} // namespace config_toolkit
} // namespace orvo
