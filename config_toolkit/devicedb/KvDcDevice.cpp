/*
 * Builds the catalogue record of one device directory from two XML view files, and works out the
 * paths of its die and architecture views from where that directory sits. Availability comes from
 * the vendor and two attributes.
 */
#include "KvDcDevice.h"

#include "config_toolkit/KvRegularFile.h"

#include <QFile>
#include <QXmlStreamReader>

namespace orvo {
namespace config_toolkit {
namespace devicedb {

namespace {

QDir up(const QDir &dir)
{
    QDir parent = dir;
    parent.cdUp(); // stays put above a file-system root
    return parent;
}

QString join(const QDir &dir, const char *subdirectory)
{
    // Example: the directory "/lib/a/b/D" with "base" gives "/lib/a/b/D/base/view.xml".
    return dir.filePath(QLatin1String(subdirectory)) + QStringLiteral("/view.xml");
}

QString translate(const char *text) { return QCoreApplication::translate("KvDcDevice", text); }

} // namespace

KvError KvDcDevice::noCacheError() const
{
    // Only records made outside a catalogue lack a cache.
    return KvError(-1, translate("No device-data cache for the device '%1'.").arg(name));
}

KvResultOrError<std::unique_ptr<KvDcDevice>> createDcDevice(const QDir &deviceDir,
                                                            KvDeviceDataCache *cache)
{
    KvResultOrError<KvDcDevice::Attributes> attributes =
        readDeviceAttributes(join(deviceDir, "vantry"));
    const KvResultOrError<QString> vendor = readDeviceVendor(join(deviceDir, "base"));
    if (!attributes.hasValue())
        return attributes.error();
    if (!vendor.hasValue())
        return vendor.error();

    // The record is made only after both reads succeed, so a failure never yields a partial
    // record.
    auto device = std::make_unique<KvDcDevice>();
    device->available = isPartAvailable(attributes.value(), vendor.value());
    device->archViewPath = archViewPathOf(deviceDir);
    device->vantryDieViewPath = vantryDieViewPathOf(deviceDir);
    device->nabroDieViewPath = nabroDieViewPathOf(deviceDir);
    device->name = deviceDir.dirName();
    device->attributes = std::move(attributes.value());
    // Borrowed, not owned. With a null cache, each later getOrLoad on the record answers
    // noCacheError().
    device->cache = cache;
    return device;
}

KvResultOrError<KvDcDevice::Attributes> readDeviceAttributes(const QString &path)
{
    KvRegularFile file(path);
    if (!file.openRegular())
        return KvError(-1, translate("Cannot open file '%1'").arg(path));
    KvDcDevice::Attributes table;
    QXmlStreamReader reader(&file);
    // Down from the root through first children to the first "Param", then
    // along its siblings; the walk ends at the first end tag it meets.
    while (reader.readNextStartElement()) {
        if (reader.name() == QLatin1String("Param")) {
            const QXmlStreamAttributes a = reader.attributes();
            // emplace leaves an existing key untouched, which is how the first value of a name
            // wins.
            table.emplace(a.value(QLatin1String("name")).toString(),
                          a.value(QLatin1String("value")).toString());
            // Skipping the Param's content leaves the reader at its end tag, so the next
            // readNextStartElement moves on to a sibling.
            reader.skipCurrentElement();
        }
    }
    // A malformed file fails the whole read, even after some pairs were gathered.
    if (reader.hasError())
        return KvError(-1, reader.errorString());
    return table;
}

KvResultOrError<QString> readDeviceVendor(const QString &path)
{
    KvRegularFile file(path);
    if (!file.openRegular())
        return KvError(-1, translate("Cannot open file '%1'. Device vendor not loaded.").arg(path));
    QXmlStreamReader reader(&file);
    while (reader.readNextStartElement()) {
        if (reader.name() == QLatin1String("vendor"))
            return reader.readElementText();
        // Only baseview elements are entered; any other element is skipped whole, so a vendor
        // nested anywhere else is never found.
        if (reader.name() != QLatin1String("baseview"))
            reader.skipCurrentElement();
    }
    return QString();
}

bool isPartAvailable(const KvDcDevice::Attributes &attributes, const QString &vendor)
{
    // Each comparison ignores case. A missing PartAvailability or Next_Best_Alt_Part attribute
    // makes the part unavailable.
    if (vendor.compare(QLatin1String("Velmora"), Qt::CaseInsensitive) != 0)
        return false;
    const auto availability = attributes.find(QStringLiteral("PartAvailability"));
    if (availability == attributes.end()
        || availability->second.compare(QLatin1String("Deleted"), Qt::CaseInsensitive) == 0)
        return false;
    const auto alternative = attributes.find(QStringLiteral("Next_Best_Alt_Part"));
    // Example: Next_Best_Alt_Part "none" with PartAvailability "Active" gives true; any other
    // alternative value, such as a part name, gives false.
    return alternative != attributes.end()
        && alternative->second.compare(QLatin1String("None"), Qt::CaseInsensitive) == 0;
}

// Example: for D = "/lib/a/b/D" this gives "/lib/a/vantry/view.xml", while the die views below
// give "/lib/a/b/nabro/view.xml" and "/lib/a/b/vantry/view.xml".
QString archViewPathOf(const QDir &deviceDir) { return join(up(up(deviceDir)), "vantry"); }

QString nabroDieViewPathOf(const QDir &deviceDir) { return join(up(deviceDir), "nabro"); }

QString vantryDieViewPathOf(const QDir &deviceDir) { return join(up(deviceDir), "vantry"); }

} // namespace devicedb
} // namespace config_toolkit
} // namespace orvo
