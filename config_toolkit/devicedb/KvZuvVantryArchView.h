#pragma once

#include "KvDcDevice.h"
#include "KvResourceCategory.h"

#include "config_toolkit/KvResultOrError.h"

#include <QString>

#include <memory>

namespace orvo {
namespace config_toolkit {
namespace devicedb {

// A device's architecture view: where its IP connectivity and woundings lie,
// the patterns of its pin and port locations, whether the user controls its
// microcontroller, and the categories its hardware blocks are sorted into.
struct KvZuvVantryArchView
{
    QString connectivityPath;
    QString woundingPath;
    QString pinResourceType; // "%1" the port, "%2" the pin
    QString portResourceType; // "%1" the port; empty when there are no port resources
    bool hasUserControllableMcu = true;
    KvResourceCategoryPatterns categories;
};

// Reads one architecture view; with `validate` the file is first checked
// against its embedded schema.
KvResultOrError<std::shared_ptr<KvZuvVantryArchView>> readVantryArchView(const QString &path,
                                                                         bool validate);

// The device's architecture view through the device-data cache.
KvResultOrError<const KvZuvVantryArchView *> archViewOf(const KvDcDevice &device);

} // namespace devicedb
} // namespace config_toolkit
} // namespace orvo
