#pragma once

#include <QFile>

namespace orvo {
namespace config_toolkit {

// A file of a device-support library, a template, a design or anything else
// that comes from outside, opened for reading only when it is a regular file
// (after its links are resolved) no larger than a bound. A link to a device
// would be read until the bound (/dev/zero) or never end (/dev/urandom), and
// a FIFO would block the reader for good: such a path is refused before
// anything is opened, and the reader reports it as a file it cannot open.
class KvRegularFile : public QFile
{
public:
    // Far above any description, template or data file a library carries.
    static constexpr qint64 defaultMaxSize = qint64(64) * 1024 * 1024;

    using QFile::QFile;

    // Opens the file read-only when it is a regular file of at most maxSize
    // bytes. Otherwise nothing is opened and errorString() tells why.
    bool openRegular(qint64 maxSize = defaultMaxSize);
};

} // namespace config_toolkit
} // namespace orvo
