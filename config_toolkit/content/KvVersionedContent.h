#pragma once

#include "config_toolkit/KvResultOrError.h"
#include "config_toolkit/KvVersion.h"

#include <QDir>
#include <QString>

#include <vector>

namespace orvo {
namespace config_toolkit {

struct KvDesignFileContext;
namespace personalities {
class KvPersonalityTemplateData;
}

namespace content {

// One directory that holds a version of some content.
struct KvVersionedDir
{
    QDir dir;
    KvVersion version;
};

// A versioned name split at its last hyphen.
struct KvVersionedName
{
    QString name;
    KvVersion version;
};

// The newest of the candidates; of equal versions the first one given wins,
// so the caller's listing order decides ties. The candidates are consumed.
// With none: "Did not find any content matching '%1' under '%2'".
KvResultOrError<QDir> pickNewestContent(const QString &name, const QDir &searched,
                                        std::vector<KvVersionedDir> &&candidates);

// "<name>-<ver>" split at the last hyphen.
KvResultOrError<KvVersionedName> parseVersionedName(const QString &text);

// The first directory below the libraries root on the way to the template's
// file: the versioned library folder that holds it.
QString contentFolderName(const personalities::KvPersonalityTemplateData &personalityTemplate,
                          const KvDesignFileContext &context);

} // namespace content
} // namespace config_toolkit
} // namespace orvo
