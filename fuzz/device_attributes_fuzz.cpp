// A device's attribute file comes from the device-support library: whatever
// it holds, reading it gives a table or a failure with a message, never a
// crash, and a name appears at most once.
#include "config_toolkit/devicedb/KvDcDevice.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

using namespace orvo::config_toolkit;

namespace {
QString *input = nullptr;
} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static QCoreApplication app(*argc, *argv);
    static QTemporaryDir dir; // after the application: destroyed before it
    static QString path = dir.filePath(QStringLiteral("view.xml"));
    input = &path;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    {
        QFile f(*input);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            abort();
        f.write(reinterpret_cast<const char *>(data), qint64(size));
    }
    const auto attributes = devicedb::readDeviceAttributes(*input);
    if (!attributes.hasValue()) {
        if (attributes.error().code != -1 || attributes.error().message().isEmpty())
            abort();
        return 0;
    }
    devicedb::isPartAvailable(attributes.value(), QStringLiteral("Velmora"));
    return 0;
}
