#pragma once

// Test-only writer of the device-data container: the magic, then the gzip
// stream of the document with its first bytes XORed with the key. Fixtures
// stay readable XML in the tree; containers are made from them at test time.

#include "config_toolkit/zuv_arch/KvDataFile.h"

#include <QByteArray>

#include <algorithm>

namespace kvtest {

// The payload as stored: the stream with its leading key-length bytes
// scrambled (fewer when the stream is shorter than the key).
inline QByteArray scrambledPayload(QByteArray stream)
{
    const QByteArray &key = orvo::config_toolkit::devicedb::dataFileKey();
    const int n = std::min(key.size(), stream.size());
    for (int i = 0; i < n; ++i)
        stream[i] = char(stream.at(i) ^ key.at(i));
    return stream;
}

inline QByteArray gzipOf(const QByteArray &document)
{
    QByteArray stream;
    orvo::config_toolkit::devicedb::deflateGzip(document, stream, 6);
    return stream;
}

// A container holding the given gzip stream (or any other payload bytes).
inline QByteArray containerOfStream(const QByteArray &stream)
{
    return orvo::config_toolkit::devicedb::dataFileMagic() + scrambledPayload(stream);
}

inline QByteArray containerOf(const QByteArray &document)
{
    return containerOfStream(gzipOf(document));
}

} // namespace kvtest
