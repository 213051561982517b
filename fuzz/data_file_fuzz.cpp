// Device-data files come from the device-support library: whatever a file
// holds, loading it as plain or container, and inflating arbitrary bytes as
// a container's payload, either gives a document within the limit or fails;
// it never crashes or grows past the limit. A document that is packed into a
// container comes back unchanged.
#include "config_toolkit/zuv_arch/KvDataFile.h"

#include <QBuffer>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

using namespace orvo::config_toolkit;

namespace {

// Small, so that a bomb among the inputs shows as a failure, not as memory.
constexpr qint64 limit = 1 << 20;

KvResultOrError<QByteArray> load(QByteArray bytes)
{
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    return devicedb::readDataFile(buffer, limit);
}

QByteArray scrambled(QByteArray payload)
{
    const QByteArray &key = devicedb::dataFileKey();
    for (int i = 0; i < std::min(key.size(), payload.size()); ++i)
        payload[i] = char(payload.at(i) ^ key.at(i));
    return payload;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char *>(data), int(size));

    const auto asFile = load(input);
    if (asFile.hasValue() && asFile.value().size() > limit)
        abort();

    const auto asPayload = load(devicedb::dataFileMagic() + scrambled(input));
    if (asPayload.hasValue() && asPayload.value().size() > limit)
        abort();

    QByteArray stream;
    if (!devicedb::deflateGzip(input, stream, int(size % 11) - 1))
        abort();
    const auto packed = load(devicedb::dataFileMagic() + scrambled(stream));
    if (!packed.hasValue() || packed.value() != input)
        abort();
    return 0;
}
