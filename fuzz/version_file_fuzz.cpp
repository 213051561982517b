// A library's version files come from outside: whatever a "version.xml"
// holds, reading it gives a version or a failure with a message, and a
// version read is compared against the bounds without trouble.
#include "config_toolkit/devicedb/KvDeviceSupportLibraryVersion.h"

#include "KvFuzzInputFile.h"

#include <QFileInfo>

#include <cstdint>
#include <cstdlib>

using namespace orvo::config_toolkit;

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    kvfuzz::initInputFile(argc, argv, QStringLiteral("version.xml"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString &input = kvfuzz::writeInputFile(data, size);
    const QFileInfo file(input);
    const KvResultOrError<KvVersion> version = devicedb::readVersionFile(file);
    if (!version.hasValue()) {
        if (version.error().code != -1 || version.error().message().isEmpty())
            abort();
        return 0;
    }
    // Both directions over the same file must agree with the version read.
    const KvVersion bound(1, 1, 2, -1);
    const KvVersion masked = KvVersion::masked(bound, version.value());
    const bool older = devicedb::checkNotOlder(bound, file, QString(), QString()).isError();
    const bool newer = devicedb::checkNotNewer(bound, file, QString(), QString()).isError();
    if (older != (masked < bound) || newer != (bound < masked))
        abort();
    return 0;
}
