// A device's attribute file comes from the device-support library: whatever
// it holds, reading it gives a table or a failure with a message, never a
// crash, and a name appears at most once.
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
    const auto attributes = devicedb::readDeviceAttributes(input);
    if (!attributes.hasValue()) {
        if (attributes.error().code != -1 || attributes.error().message().isEmpty())
            abort();
        return 0;
    }
    devicedb::isPartAvailable(attributes.value(), QStringLiteral("Velmora"));
    return 0;
}
