#pragma once

#include "KvDeviceDataCache.h"

#include <QDir>
#include <QHash>
#include <QString>

#include <memory>
#include <unordered_map>

namespace orvo {
namespace config_toolkit {
namespace devicedb {

class KvWoundedResources;

// The catalogue's record of one device: its directory name (the MPN), the
// paths of the view files that describe its die and architecture, its
// attributes and availability, and the catalogue's device-data cache
// through which all its files are loaded. Not changed after creation.
struct KvDcDevice
{
    struct QStringHash
    {
        size_t operator()(const QString &s) const { return qHash(s); }
    };
    using Attributes = std::unordered_map<QString, QString, QStringHash>;

    QString name;
    QString nabroDieViewPath;
    QString vantryDieViewPath;
    QString archViewPath;
    Attributes attributes;
    bool available = false;
    KvDeviceDataCache *cache = nullptr; // the catalogue's; outlives the record

    template<typename T>
    KvResultOrError<const T *> getOrLoad(const QString &path, bool validate,
                                         const KvDeviceDataLoader<T> &loader) const
    {
        if (!cache)
            return noCacheError();
        return cache->getOrLoad<T>(path, validate, loader);
    }

    // The child record that the parent record names, both through the cache.
    // A parent that names no such file gives the fallback (an empty record).
    template<typename P, typename C>
    KvResultOrError<const C *>
    getOrLoadReferenced(const QString &parentPath, bool validate,
                        const std::function<QString(const P &)> &childPath,
                        const KvDeviceDataLoader<P> &parentLoader,
                        const KvDeviceDataLoader<C> &childLoader, const C *fallback) const
    {
        const KvResultOrError<const P *> parent = getOrLoad<P>(parentPath, validate, parentLoader);
        if (!parent.hasValue())
            return parent.error();
        const QString path = childPath(*parent.value());
        if (path.isEmpty())
            return fallback;
        return getOrLoad<C>(path, validate, childLoader);
    }

    // The filters of the resources the device lacks: those of the wounding
    // map, then those of the unbonded pins. Each source that cannot be
    // loaded adds nothing and reports nothing.
    void addWoundings(KvWoundedResources &index) const;
    // The wounding map's rules applied to the attributes.
    void addWoundingMapFilters(KvWoundedResources &index) const;
    // The die's port pins that the device's package does not bond, and the
    // ports none of whose pins it bonds.
    void addUnbondedPinFilters(KvWoundedResources &index) const;

private:
    KvError noCacheError() const;
};

// MPN to catalogue record, as the catalogue hands it out.
using KvDeviceMap = QHash<QString, const KvDcDevice *>;

// The record of the device directory D: attributes from "D/vantry/view.xml",
// vendor from "D/base/view.xml", both read before either is looked at; the
// attribute file's failure comes first.
KvResultOrError<std::unique_ptr<KvDcDevice>> createDcDevice(const QDir &deviceDir,
                                                            KvDeviceDataCache *cache);

// The "Param" name/value pairs of a device attribute file; the first value
// of a name wins.
KvResultOrError<KvDcDevice::Attributes> readDeviceAttributes(const QString &path);

// The text of "vendor" inside "baseview"; empty when there is none or the
// file is malformed.
KvResultOrError<QString> readDeviceVendor(const QString &path);

// Offered by the vendor, not deleted, and with no better alternative part.
bool isPartAvailable(const KvDcDevice::Attributes &attributes, const QString &vendor);

// The view files of a device directory D: the architecture view in
// "D/../../vantry", the die views in "D/../nabro" and "D/../vantry".
QString archViewPathOf(const QDir &deviceDir);
QString nabroDieViewPathOf(const QDir &deviceDir);
QString vantryDieViewPathOf(const QDir &deviceDir);

} // namespace devicedb
} // namespace config_toolkit
} // namespace orvo
