// A device's base view comes from the device-support library: whatever it
// holds, reading its vendor never fails once the file opens and never crashes.
#include "config_toolkit/devicedb/KvDcDevice.h"

#include "KvFuzzInputFile.h"

#include <QFileInfo>

#include <cstdint>
#include <cstdlib>

using namespace orvo::config_toolkit;

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    kvfuzz::initInputFile(argc, argv, QStringLiteral("view.xml"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString &input = kvfuzz::writeInputFile(data, size);
    if (!devicedb::readDeviceVendor(input).hasValue())
        abort();
    return 0;
}
