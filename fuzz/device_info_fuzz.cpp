// A device directory's "info.xml" comes from the device-support library:
// whatever it holds, the test whether it marks a part answers without a
// crash, the same with and without a message callback.
#include "config_toolkit/devicedb/KvDeviceCatalogue.h"

#include "KvFuzzInputFile.h"

#include <QFileInfo>

#include <cstdint>
#include <cstdlib>

using namespace orvo::config_toolkit;

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    kvfuzz::initInputFile(argc, argv, QStringLiteral("info.xml"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString &input = kvfuzz::writeInputFile(data, size);
    const QDir dir = QFileInfo(input).dir();
    int messages = 0;
    const bool device =
        devicedb::isDeviceDirectory(dir, [&messages](const QString &) { ++messages; });
    // A marked part ends the reading before any problem is reported.
    if (device && messages != 0)
        abort();
    if (devicedb::isDeviceDirectory(dir, devicedb::KvCatalogueMessage()) != device)
        abort();
    return 0;
}
