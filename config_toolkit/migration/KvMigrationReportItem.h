#pragma once

#include <QString>

namespace orvo {
namespace config_toolkit {
namespace migration {

// The outcome of one personality, with the values of the backend's update
// status (the backend sends any value it does not know as FAILED).
namespace KvMigrationStatus {
enum : int {
    PREVIEW = 0, // a destination was found; nothing was changed
    NOT_SUPPORTED = 1, // no description offers a usable destination
    NO_CHANGE_REQUIRED = 2, // no destination, the current version is still installed
    FAILED = 3, // an expression, the instantiation or a lookup failed
    PARTIAL = 4, // migrated; parameters defaulted or refused, or custom tools involved
    COMPLETE = 5, // migrated completely
};
}

// One migrated or examined personality.
struct KvMigrationReportItem
{
    QString displayName; // of the old personality
    QString deviceId;
    QString location; // normalised text of the old personality's location
    QString message;
    int status = KvMigrationStatus::FAILED;
    QString libraryName; // content library holding the old template's file
};

} // namespace migration
} // namespace config_toolkit
} // namespace orvo
