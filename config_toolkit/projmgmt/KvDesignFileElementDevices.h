#pragma once

#include "IKvDesignFileElement.h"

#include "config_toolkit/devicedb/KvDcDevice.h"

#include <QString>

#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace orvo {
namespace config_toolkit {
namespace personalities {
class IKvPersonalityTemplateMgr;
}
namespace projmgmt {

class KvDesignFileElementDevice_v1;
class KvDesignFileElementDevice_v2;
class KvDesignFileElementNetlist;
class KvDesignFileElementPersonalities;

struct KvDeviceEntry
{
    std::string deviceId;
    std::string displayName;
    const devicedb::KvDcDevice *device;
    std::shared_ptr<KvDesignFileElementDevice_v2> entry;
};

struct KvDeviceIdentity
{
    std::string deviceId;
    std::string displayName;
    const devicedb::KvDcDevice *device;
};

// The devices of a design, in file order, each with its own BlockConfig and
// Netlist sections. A device id is "MPN[n]", n counting earlier entries of
// the same MPN.
class KvDesignFileElementDevices : public IKvDesignFileElement
{
public:
    // The most devices one design holds. A board is an MCU and its
    // companions, a few dozen at most; each device design costs about a
    // megabyte to build, so a design file or a request from elsewhere that
    // names more is refused before any of them is built.
    static constexpr int maxDevices = 64;
    // The refusal of a design naming count devices, more than maxDevices.
    static QString tooManyDevicesMessage(size_t count);

    KvDesignFileElementDevices(const std::vector<QString> &mpns,
                               personalities::IKvPersonalityTemplateMgr *templateManager);
    ~KvDesignFileElementDevices() override;

    QString elementName() const override;
    // A Devices element with more than maxDevices Device children throws
    // KvXmlParseException with tooManyDevicesMessage; the entries past the
    // bound are counted, never read.
    void readXml(QXmlStreamReader &reader, int fileVersion) override;
    void writeXml(QXmlStreamWriter &writer) override;
    bool isModified() const override;

    std::vector<KvDeviceEntry> deviceEntries(const devicedb::KvDeviceMap &catalogue) const;
    static std::vector<KvDeviceIdentity>
    deviceIdentities(const std::vector<const devicedb::KvDcDevice *> &devices);
    static std::map<QString, QString> deviceLookup(const std::vector<QString> &names);
    KvDesignFileElementDevice_v2 *findDevice(const QString &deviceId) const;
    std::vector<KvDesignFileElementDevice_v2 *> deviceElements() const;
    std::unordered_map<std::string, std::string>
    setDevices(const std::vector<const devicedb::KvDcDevice *> &devices,
               const devicedb::KvDeviceMap &catalogue, bool dryRun);
    // The entries and the modified flag as they are, for putting back when
    // a change of devices built on them has to be undone. Holding one keeps
    // the entries' sections alive.
    struct Snapshot
    {
        std::vector<std::shared_ptr<KvDesignFileElementDevice_v2>> entries;
        bool modified = false;
    };
    Snapshot snapshot() const { return { m_entries, m_modified }; }
    void restore(Snapshot snapshot)
    {
        m_entries = std::move(snapshot.entries);
        m_modified = snapshot.modified;
    }
    void setFromVersion1(const KvDesignFileElementDevice_v1 *device,
                         std::shared_ptr<KvDesignFileElementPersonalities> blockConfig,
                         std::shared_ptr<KvDesignFileElementNetlist> netlist);

private:
    std::shared_ptr<KvDesignFileElementDevice_v2> newEntry(const QString &mpn) const;

    std::vector<std::shared_ptr<KvDesignFileElementDevice_v2>> m_entries;
    personalities::IKvPersonalityTemplateMgr *m_templateManager;
};

} // namespace projmgmt
} // namespace config_toolkit
} // namespace orvo
