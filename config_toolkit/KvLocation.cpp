/*
 * Implements the location for the application as a whole: its display name is the application's,
 * its path is empty, and a clone is a new object with no state.
 */
#include "KvLocation.h"

#include "KvApplicationInfo.h"

namespace orvo {
namespace config_toolkit {

QString KvApplicationLocation::displayName() const { return applicationDisplayName(); }

QStringList KvApplicationLocation::path() const
{
    return QStringList();
}

std::unique_ptr<KvLocation> KvApplicationLocation::clone() const
{
    return std::make_unique<KvApplicationLocation>();
}

} // namespace config_toolkit
} // namespace orvo
