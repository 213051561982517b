// A die's vantry view comes from the device-support library: whatever it
// holds, reading it answers a view or an error and never crashes.
#include "config_toolkit/devicedb/KvDieViews.h"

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
    const auto view = devicedb::readVantryDieView(input, false);
    if (!view.hasValue()) {
        if (view.error().code != -1 || !view.error().message().startsWith(input))
            abort();
        return 0;
    }
    // Every module path is resolved against the view's directory.
    for (const auto &module : view.value()->modules) {
        if (!module.second.startsWith(QFileInfo(input).path()) && !module.second.startsWith('/'))
            abort();
    }
    return 0;
}
