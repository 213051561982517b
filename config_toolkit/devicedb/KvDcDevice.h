#pragma once

#include <QHash>
#include <QString>

#include <unordered_map>

namespace orvo {
namespace config_toolkit {
namespace devicedb {

class KvDeviceDataCache;

// The catalogue's record of one device: its directory name (the MPN) and
// the paths of the view files that describe its die and architecture.
struct KvDcDevice
{
    struct QStringHash
    {
        size_t operator()(const QString &s) const { return qHash(s); }
    };

    QString name;
    QString nabroDieViewPath;
    QString vantryDieViewPath;
    QString archViewPath;
    std::unordered_map<QString, QString, QStringHash> attributes;
    bool available = false;
    KvDeviceDataCache *cache = nullptr;
};

// MPN to catalogue record, as the catalogue hands it out.
using KvDeviceMap = QHash<QString, const KvDcDevice *>;

} // namespace devicedb
} // namespace config_toolkit
} // namespace orvo
