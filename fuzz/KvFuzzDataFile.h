#pragma once

// Device-data readers read plain files and data-file containers alike: each
// fuzz input is read as it comes and again packed into a container made at
// run time, and both must read the same. So the seeds stay plain XML.
#include "KvFuzzInputFile.h"

#include "config_toolkit/zuv_arch/KvDataFile.h"

#include <QByteArray>
#include <QString>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>

namespace kvfuzz {

inline QByteArray containerOf(const QByteArray &document)
{
    using namespace orvo::config_toolkit::devicedb;
    QByteArray stream;
    if (!deflateGzip(document, stream, 6))
        abort();
    const QByteArray &key = dataFileKey();
    for (int i = 0; i < std::min(key.size(), stream.size()); ++i)
        stream[i] = char(stream.at(i) ^ key.at(i));
    return dataFileMagic() + stream;
}

// The failure of a reader: code -1 and a message that starts with the path.
// Returns the text to compare between the plain and the packed read.
template<typename Result>
QString failureText(const Result &result, const QString &path)
{
    if (result.error().code != -1 || !result.error().message().startsWith(path))
        abort();
    return QStringLiteral("error ") + result.error().message();
}

// `outcome` reads the file at the path and describes the result as text
// (aborting on anything no result may hold).
inline void readPlainAndPacked(const uint8_t *data, size_t size,
                               const std::function<QString(const QString &)> &outcome)
{
    const QString &input = writeInputFile(data, size);
    const QString plain = outcome(input);

    // A file that is itself a container is unpacked once only; packing it
    // again would change what it reads as.
    const QByteArray bytes(reinterpret_cast<const char *>(data), int(size));
    if (bytes.startsWith(orvo::config_toolkit::devicedb::dataFileMagic()))
        return;
    const QByteArray packed = containerOf(bytes);
    writeInputFile(reinterpret_cast<const uint8_t *>(packed.constData()), size_t(packed.size()));
    if (outcome(input) != plain)
        abort();
}

// The same for a reader (path, validate) and a text form of its record
// (which aborts on anything no record may hold): a failure must be code -1
// with the path in front, a success must hold a record.
template<typename Read, typename Dump>
void readPlainAndPacked(const uint8_t *data, size_t size, Read read, Dump dump)
{
    readPlainAndPacked(data, size, [&](const QString &path) {
        const auto result = read(path, false);
        if (!result.hasValue())
            return failureText(result, path);
        if (!result.value())
            abort();
        return QString(dump(*result.value()));
    });
}

} // namespace kvfuzz
