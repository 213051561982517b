// A die's nabro view comes from the device-support library: whatever it
// holds, reading it answers a view or an error and never crashes, and every
// data-file path of a view it accepts names a ".kvdata" file.
#include "config_toolkit/devicedb/KvDieViews.h"

#include "KvFuzzInputFile.h"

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
    const auto view = devicedb::readNabroDieView(input, false);
    if (!view.hasValue()) {
        if (view.error().code != -1 || !view.error().message().startsWith(input))
            abort();
        return 0;
    }
    const auto &v = *view.value();
    for (const QString *path : { &v.clocksPath, &v.woxPath, &v.interruptsPath, &v.ipBlocksPath,
                                 &v.pinsPath, &v.triggersPath, &v.amuxBusPath }) {
        if (!path->isEmpty() && !path->endsWith(QLatin1String(".kvdata")))
            abort();
    }
    return 0;
}
