// An architecture view comes from the device-support library: whatever it
// holds, reading it gives a view or an error and never crashes, and every
// category it gives has a file name that stays inside the generated-source
// directory and a pattern that can be matched.
#include "config_toolkit/devicedb/KvZuvVantryArchView.h"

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
    const auto view = devicedb::readVantryArchView(input, false);
    if (!view.hasValue())
        return 0;
    if (!view.value())
        abort();
    for (const auto &entry : view.value()->categories) {
        const QString &name = entry.first.fileName;
        if (name.startsWith(QLatin1Char('.')) || name.startsWith(QLatin1Char(':')))
            abort();
        for (const QChar c : name) {
            if (c == QLatin1Char('/') || c == QLatin1Char('\\')
                || c.category() == QChar::Other_Control)
                abort();
        }
        devicedb::matchResourceCategory(view.value()->categories, entry.first.fileName);
    }
    return 0;
}
