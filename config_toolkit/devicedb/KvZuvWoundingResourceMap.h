#pragma once

#include "config_toolkit/KvResultOrError.h"

#include <QHash>
#include <QString>

#include <memory>
#include <vector>

namespace orvo {
namespace config_toolkit {
namespace devicedb {

struct KvDcDevice;

// The rules of a wounding map file: per rule name (the upper-case name of a
// device attribute) the blocks that attribute values remove, each a
// location text or a location name path, in file order with duplicates.
// Names are kept as written and compare exactly. Read once, then shared
// read-only.
struct KvZuvWoundingResourceMap
{
    using Blocks = std::vector<QString>;

    QHash<QString, Blocks> booleanWoundings; // removed when the value is false
    QHash<QString, Blocks> naWoundings; // removed when the value is "NA"
    QHash<QString, Blocks> removeListWoundings; // indices listed by the value
    // Per rule name, the blocks removed when the value lists a resource index.
    QHash<QString, QHash<int, Blocks>> indexResourceWoundings;
};

// Reads a wounding map file (root "Woundings", plain XML). Elements of the
// same kind and name add to one list. A file of another root element reads
// as an empty map; unknown elements are skipped. With `validate`, the file
// must first pass its schema.
KvResultOrError<std::shared_ptr<KvZuvWoundingResourceMap>>
readWoundingResourceMap(const QString &path, bool validate);

// The wounding map that the device's architecture view names, read at most
// once per file through the device's cache; an empty map when the view names
// none.
KvResultOrError<const KvZuvWoundingResourceMap *> woundingResourceMapOf(const KvDcDevice &device);

} // namespace devicedb
} // namespace config_toolkit
} // namespace orvo
