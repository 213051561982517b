#pragma once

// The mini SDK the backend tests and benchmarks build at run time: the
// personalities of tests/data/devicesupport/sdk (templates and migration
// descriptions) with the migration fixture's two devices
// (tests/data/migration/devices: DEV-KIT, DEV-TWO) as its device data, and
// an empty "tools" directory beside "libraries". No test framework here, so
// that a benchmark can build it too.

#include "../../common/KvCopyDirectory.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QString>

namespace kvtest {

// The mini SDK under root, from the test data directory; false when a copy
// fails.
inline bool makeMiniSdk(const QString &root, const QString &dataDirectory)
{
    const QDir base(root);
    const QDir data(dataDirectory);
    const QString sdk = data.filePath(QStringLiteral("devicesupport/sdk/libraries"));
    const QString zuv = base.filePath(QStringLiteral("libraries/zuv-1.2/zuv"));
    return copyDirectory(sdk + QStringLiteral("/personalities-1.4"),
                    base.filePath(QStringLiteral("libraries/personalities-1.4")))
        && QFile::copy(sdk + QStringLiteral("/version.xml"),
                       base.filePath(QStringLiteral("libraries/version.xml")))
        && copyDirectory(data.filePath(QStringLiteral("migration/devices")),
                    zuv + QStringLiteral("/devices"))
        && QFile::copy(sdk + QStringLiteral("/zuv-1.2/zuv/version.xml"),
                       zuv + QStringLiteral("/version.xml"))
        && QDir().mkpath(base.filePath(QStringLiteral("tools")));
}

} // namespace kvtest
