#include "KvDeviceDesignData.h"

namespace orvo {
namespace config_toolkit {
namespace config_hw {

KvDeviceDesignData::KvDeviceDesignData()
    : connectivity(std::make_unique<KvDesignConnectivity>()) { }

void KvDeviceDesignData::setConnectionOptions(const QString &location, const QString &filter,
                                              const parameters::KvConnectionOptions &options)
{
    m_connectionOptions[std::make_pair(location, filter)] = options;
}

const parameters::KvConnectionOptions *
KvDeviceDesignData::findConnectionOptions(const QString &location, const QString &filter) const
{
    const auto found = m_connectionOptions.find(std::make_pair(location, filter));
    return found == m_connectionOptions.end() ? nullptr : &found->second;
}

} // namespace config_hw

namespace devicedb {

const parameters::KvConnectionOptions &
connectionOptionsOf(const config_hw::KvDeviceDesignData &designData, const QString &location,
                    const QString &filter)
{
    static const parameters::KvConnectionOptions none;
    const parameters::KvConnectionOptions *found =
        designData.findConnectionOptions(location, filter);
    return found ? *found : none;
}

} // namespace devicedb
} // namespace config_toolkit
} // namespace orvo
