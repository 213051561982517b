#pragma once

#include "KvDcDevice.h"
#include "KvDeviceDataCache.h"

#include <QDir>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace orvo {
namespace config_toolkit {
namespace devicedb {

// Receives the problems of a scan; each one leaves its directory out.
using KvCatalogueMessage = std::function<void(const QString &)>;

// The devices of one opened device-support library, found once at
// construction below its "devices" directory: every directory reached
// through directories that hold an "info.xml" and whose "info.xml" marks a
// part. Keyed by the device directory's name: all devices, and those that
// may be chosen for a design (available, and admitted by the kits named in
// "KV_SUPPORTED_KITS"). The records share the catalogue's device-data cache
// and live as long as the catalogue; changes on disk later are not seen.
class KvDeviceCatalogue
{
public:
    using DeviceTable = QHash<QString, std::shared_ptr<KvDcDevice>>;

    // Empty: no scan, no kits.
    KvDeviceCatalogue();
    explicit KvDeviceCatalogue(const QDir &devicesDir,
                               const KvCatalogueMessage &message = KvCatalogueMessage());
    KvDeviceCatalogue(const KvDeviceCatalogue &) = delete;
    KvDeviceCatalogue &operator=(const KvDeviceCatalogue &) = delete;

    KvDeviceDataCache &cache() { return m_cache; }
    const DeviceTable &allDevices() const { return m_allDevices; }
    const KvDeviceMap &supportedDevices() const { return m_supportedDevices; }
    const QStringList &supportedKits() const { return m_supportedKits; }

private:
    void scan(const QDir &dir, const KvCatalogueMessage &message, QSet<QByteArray> &walked);
    void addDevice(const QDir &dir, const KvCatalogueMessage &message);

    KvDeviceDataCache m_cache; // first: outlives the records that point to it
    DeviceTable m_allDevices;
    KvDeviceMap m_supportedDevices; // records owned by m_allDevices
    QStringList m_supportedKits;
};

// True when the directory's "info.xml" marks a part: an element "part",
// under the root or under an "info" element under the root, whose text is
// "true" in any letter case.
bool isDeviceDirectory(const QDir &dir, const KvCatalogueMessage &message);

// True when the directory holds a file "info.xml".
bool hasInfoFile(const QDir &dir);

} // namespace devicedb
} // namespace config_toolkit
} // namespace orvo
