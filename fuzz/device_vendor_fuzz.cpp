// A device's base view comes from the device-support library: whatever it
// holds, reading its vendor never fails once the file opens and never crashes.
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
    if (!devicedb::readDeviceVendor(*input).hasValue())
        abort();
    return 0;
}
