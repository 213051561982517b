// A wounding map comes from the device-support library: whatever it holds,
// reading it gives a map or a failure, never a crash, and a failure never
// comes with a partly filled map.
#include "config_toolkit/devicedb/KvZuvWoundingResourceMap.h"

#include "KvFuzzInputFile.h"

#include <cstdint>
#include <cstdlib>

using namespace orvo::config_toolkit;

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    kvfuzz::initInputFile(argc, argv, QStringLiteral("woundings.kvdata"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString &input = kvfuzz::writeInputFile(data, size);
    const auto map = devicedb::readWoundingResourceMap(input, false);
    if (!map.hasValue()) {
        if (map.error().code != -1 || map.error().message().isEmpty())
            abort();
        return 0;
    }
    if (!map.value())
        abort();
    // Each block name comes from a Block element of the input: there cannot
    // be more of them than bytes.
    size_t blocks = 0;
    for (const auto &list : map.value()->booleanWoundings)
        blocks += list.size();
    for (const auto &list : map.value()->naWoundings)
        blocks += list.size();
    for (const auto &list : map.value()->removeListWoundings)
        blocks += list.size();
    for (const auto &indices : map.value()->indexResourceWoundings) {
        for (const auto &list : indices)
            blocks += list.size();
    }
    if (blocks > size)
        abort();
    return 0;
}
