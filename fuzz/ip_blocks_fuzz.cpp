// A die's IP-blocks file comes from the device-support library: whatever it
// holds, reading it gives a record or a positioned failure, and a record
// files every instance under the type it names.
#include "config_toolkit/devicedb/KvIpBlocksReader.h"

#include "KvFuzzInputFile.h"

#include <cstdint>
#include <cstdlib>

using namespace orvo::config_toolkit;

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    kvfuzz::initInputFile(argc, argv, QStringLiteral("ips.kvdata"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString &input = kvfuzz::writeInputFile(data, size);
    const auto blocks = devicedb::readIpBlocks(input, false);
    if (!blocks.hasValue()) {
        if (blocks.error().code != -1 || !blocks.error().message().startsWith(input))
            abort();
        return 0;
    }
    if (!blocks.value())
        abort();
    for (const auto &type : blocks.value()->blocks) {
        if (type.second.empty())
            abort();
        for (const auto &instance : type.second) {
            if (instance.second.type != type.first)
                abort();
        }
    }
    return 0;
}
