#pragma once

#include "config_toolkit/KvError.h"

#include <QString>

namespace orvo {
namespace config_toolkit {
namespace devicedb {

// How a device-support library was found. Kept with every found library:
// a library named by a design file's hint was chosen by whoever wrote the
// design, not by the user, so a host that opens designs from elsewhere can
// tell it apart (and ask the user) before it evaluates or generates.
enum KvDeviceSupportLibrarySource : int {
    COMMAND_LINE_OVERRIDE = 0,
    CUSTOM_DESIGN_FILE_HINT = 1,
    DEFAULT = 2,
    SDK = 3
};

// "Command Line Override", "Custom Design File Hint", "Default", "SDK", or
// "Unknown" for any other kind.
QString deviceSupportLibrarySourceName(int kind);

// {-1, "No 'device support library' path provided."}, built once.
const KvError &noDeviceSupportLibraryPathError();

} // namespace devicedb
} // namespace config_toolkit
} // namespace orvo
