// An instance file comes from the device-support library: whatever it
// holds, reading gives the instances or one of the reader's two failures,
// never a crash, and what it commits keeps the reader's rules.
#include "config_toolkit/schematic/KvSchematicInstanceData.h"

#include <QBuffer>
#include <QByteArray>

#include <cstdint>
#include <cstdlib>

using namespace orvo::config_toolkit::schematic;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QByteArray bytes(reinterpret_cast<const char *>(data), int(size));
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::ReadOnly | QIODevice::Text))
        abort();
    const auto result = readSchematicInstanceData(buffer);
    if (!result.hasValue()) {
        if (result.error().code != -1
            || !result.error().message().startsWith(
                QLatin1String("Error encountered during parsing: ")))
            abort();
        return 0;
    }
    if (result.error().code != 0)
        abort();
    const KvSchematicInstanceData &instances = result.value();
    // Each entry comes from an Instance element, so there are fewer than
    // bytes; a block has a type and an index, a port pin both numbers.
    if (instances.ffbInstances.size() > size || instances.portInstances.size() > size
        || instances.toolTips.size() > size || instances.switchInstances.size() > size)
        abort();
    for (const auto &ffb : instances.ffbInstances) {
        if (ffb.second.first.empty() || ffb.second.second == -1
            || instances.ffbType(ffb.first) != ffb.second.first)
            abort();
    }
    for (const auto &port : instances.portInstances) {
        if (port.second.first == -1 || port.second.second == -1)
            abort();
    }
    for (const auto &tip : instances.toolTips) {
        if (tip.second.empty())
            abort();
    }
    return 0;
}
