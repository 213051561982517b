#pragma once

#include "KvMigrationDestination.h"

#include "config_toolkit/KvResultOrError.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace orvo {
namespace config_toolkit {

namespace xml_utils {
class KvXmlSchema;
}

namespace migration {

// One migration description file as read: for each source template key the
// destinations in document order (the first Source of a key stands), and the
// middleware tools named, in order, duplicates kept. Complete once read.
struct KvMigrationDescription
{
    QHash<QString, QList<KvMigrationDestination>> sources;
    QStringList middlewareTools;
};

// Reads a description file. With a schema (the caller loads
// ":/dtd/kvmigration_v1.xsd" once for all files it reads) the file is
// validated first; with none it is read unvalidated. Texts are kept as
// written. A failure is a positioned error; nothing is returned half read.
KvResultOrError<KvMigrationDescription>
readMigrationDescription(const QString &path, const xml_utils::KvXmlSchema *schema);

} // namespace migration
} // namespace config_toolkit
} // namespace orvo
