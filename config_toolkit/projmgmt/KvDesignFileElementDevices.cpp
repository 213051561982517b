/*
 * Holds the design's list of Device entries and the naming that ties them to device ids. An id is
 * built from each MPN and its occurrence count in list order, so ids are positional: reordering or
 * removing devices changes them. setDevices rebuilds the list for a new device selection, reusing
 * old entries' sections where it can, and returns a map from old ids to new ones. readXml refuses
 * files naming more than maxDevices devices.
 */
#include "KvDesignFileElementDevices.h"

#include "KvDesignFileElementDevice_v1.h"
#include "KvDesignFileElementDevice_v2.h"
#include "KvDesignFileElementNetlist.h"
#include "KvDesignFileElementPersonalities.h"

#include "config_toolkit/xml_utils/KvXmlParseException.h"

#include <QCoreApplication>
#include <QHash>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace orvo {
namespace config_toolkit {
namespace projmgmt {

namespace {

struct Naming
{
    std::string deviceId;
    std::string displayName;
};

// Ids and display names of a list of MPNs, in list order.
std::vector<Naming> nameDevices(const std::vector<QString> &mpns)
{
    QHash<QString, int> total;
    for (const QString &mpn : mpns)
        ++total[mpn];
    QHash<QString, int> running;
    std::vector<Naming> names;
    names.reserve(mpns.size());
    // Example: [A, B, A] gives ids A[0], B[0], A[1] and display names A (0), B, A (1). A
    // single-device list [A] gives A[0] with an empty display name.
    for (const QString &mpn : mpns) {
        const int index = running[mpn]++;
        Naming naming;
        naming.deviceId = QStringLiteral("%1[%2]").arg(mpn).arg(index).toStdString();
        if (mpns.size() > 1) {
            naming.displayName = total.value(mpn) > 1
                ? QStringLiteral("%1 (%2)").arg(mpn).arg(index).toStdString()
                : mpn.toStdString();
        }
        names.push_back(std::move(naming));
    }
    return names;
}

} // namespace

KvDesignFileElementDevices::KvDesignFileElementDevices(
    const std::vector<QString> &mpns, personalities::IKvPersonalityTemplateMgr *templateManager)
    : m_templateManager(templateManager)
{
    for (const QString &mpn : mpns)
        m_entries.push_back(newEntry(mpn));
}

KvDesignFileElementDevices::~KvDesignFileElementDevices() = default;

// Each new entry gets its own fresh BlockConfig and Netlist sections.
std::shared_ptr<KvDesignFileElementDevice_v2>
KvDesignFileElementDevices::newEntry(const QString &mpn) const
{
    return std::make_shared<KvDesignFileElementDevice_v2>(
        mpn, std::make_shared<KvDesignFileElementPersonalities>(m_templateManager),
        std::make_shared<KvDesignFileElementNetlist>());
}

QString KvDesignFileElementDevices::tooManyDevicesMessage(size_t count)
{
    return QCoreApplication::translate("KvDesignFileElementDevices",
                                       "A design holds at most %1 devices; this one names %2.")
        .arg(maxDevices)
        .arg(qulonglong(count));
}

QString KvDesignFileElementDevices::elementName() const { return QStringLiteral("Devices"); }

void KvDesignFileElementDevices::readXml(QXmlStreamReader &reader, int fileVersion)
{
    // Entries read earlier are dropped first, so a reread replaces the list.
    m_entries.clear();
    size_t count = 0;
    while (reader.readNextStartElement()) {
        if (reader.name() == QLatin1String("Device")) {
            // Past the bound a Device is only counted, so that the refusal
            // names the file's figure without holding its entries.
            if (++count > size_t(maxDevices)) {
                reader.skipCurrentElement();
                continue;
            }
            auto entry = newEntry(QString());
            entry->readXml(reader, fileVersion);
            m_entries.push_back(std::move(entry));
        } else {
            reader.skipCurrentElement();
        }
    }
    // Past the bound, the entries already read are dropped too, and the load fails with the total
    // count.
    if (count > size_t(maxDevices)) {
        m_entries.clear();
        throw xml_utils::KvXmlParseException(tooManyDevicesMessage(count));
    }
    m_modified = false;
}

void KvDesignFileElementDevices::writeXml(QXmlStreamWriter &writer)
{
    writer.writeStartElement(elementName());
    for (const auto &entry : m_entries)
        entry->writeXml(writer);
    writer.writeEndElement();
    m_modified = false;
}

bool KvDesignFileElementDevices::isModified() const
{
    if (m_modified)
        return true;
    for (const auto &entry : m_entries) {
        if (entry->isModified())
            return true;
    }
    return false;
}

// Ids come from the entries' MPNs in list order. An MPN absent from the catalogue gives a null
// device.
std::vector<KvDeviceEntry>
KvDesignFileElementDevices::deviceEntries(const devicedb::KvDeviceMap &catalogue) const
{
    std::vector<QString> mpns;
    mpns.reserve(m_entries.size());
    for (const auto &entry : m_entries)
        mpns.push_back(entry->mpn());
    const std::vector<Naming> names = nameDevices(mpns);
    std::vector<KvDeviceEntry> entries;
    entries.reserve(m_entries.size());
    for (size_t i = 0; i < m_entries.size(); ++i) {
        entries.push_back({ names[i].deviceId, names[i].displayName,
                            catalogue.value(mpns[i], nullptr), m_entries[i] });
    }
    return entries;
}

std::vector<KvDeviceIdentity> KvDesignFileElementDevices::deviceIdentities(
    const std::vector<const devicedb::KvDcDevice *> &devices)
{
    std::vector<QString> mpns;
    mpns.reserve(devices.size());
    for (const devicedb::KvDcDevice *device : devices)
        mpns.push_back(device->name);
    const std::vector<Naming> names = nameDevices(mpns);
    std::vector<KvDeviceIdentity> identities;
    identities.reserve(devices.size());
    for (size_t i = 0; i < devices.size(); ++i)
        identities.push_back({ names[i].deviceId, names[i].displayName, devices[i] });
    return identities;
}

// Each name maps to the id of its last occurrence; for example, [A, A] gives {A: A[1]}.
std::map<QString, QString>
KvDesignFileElementDevices::deviceLookup(const std::vector<QString> &names)
{
    std::map<QString, QString> lookup;
    QHash<QString, int> running;
    for (const QString &name : names)
        lookup[name] = QStringLiteral("%1[%2]").arg(name).arg(running[name]++);
    return lookup;
}

// Built with an empty catalogue, since only ids are compared; returns null when no entry has that
// id.
KvDesignFileElementDevice_v2 *KvDesignFileElementDevices::findDevice(const QString &deviceId) const
{
    const std::string wanted = deviceId.toStdString();
    for (const KvDeviceEntry &entry : deviceEntries(devicedb::KvDeviceMap())) {
        if (entry.deviceId == wanted)
            return entry.entry.get();
    }
    return nullptr;
}

std::vector<KvDesignFileElementDevice_v2 *> KvDesignFileElementDevices::deviceElements() const
{
    std::vector<KvDesignFileElementDevice_v2 *> elements;
    elements.reserve(m_entries.size());
    for (const auto &entry : m_entries)
        elements.push_back(entry.get());
    return elements;
}

std::unordered_map<std::string, std::string>
KvDesignFileElementDevices::setDevices(const std::vector<const devicedb::KvDcDevice *> &devices,
                                       const devicedb::KvDeviceMap &catalogue, bool dryRun)
{
    std::unordered_map<std::string, std::string> idMap;

    // If the new selection has the same MPNs in the same order, every id maps to itself and the
    // entries and flag stay untouched.
    bool same = m_entries.size() == devices.size();
    for (size_t i = 0; same && i < devices.size(); ++i)
        same = m_entries[i]->mpn() == devices[i]->name;
    if (same) {
        for (const KvDeviceEntry &entry : deviceEntries(catalogue))
            idMap.emplace(entry.deviceId, entry.deviceId);
        return idMap;
    }

    // Otherwise each wanted device takes the candidate with its exact id. Failing that, it takes
    // the first candidate with the same MPN, then the same vantryDieViewPath, then the same
    // archViewPath.
    std::vector<KvDeviceEntry> candidates = deviceEntries(catalogue);
    std::vector<std::shared_ptr<KvDesignFileElementDevice_v2>> newEntries;
    for (const KvDeviceIdentity &wanted : deviceIdentities(devices)) {
        const devicedb::KvDcDevice *record = wanted.device;
        auto chosen = candidates.end();
        auto sameMpn = candidates.end();
        auto sameDie = candidates.end();
        auto sameArch = candidates.end();
        for (auto it = candidates.begin(); it != candidates.end(); ++it) {
            if (it->deviceId == wanted.deviceId) {
                chosen = it;
                break;
            }
            // The fallback matches need catalogue records on both sides.
            if (!it->device || !record)
                continue;
            if (sameMpn == candidates.end() && it->device->name == record->name)
                sameMpn = it;
            if (sameDie == candidates.end()
                && it->device->vantryDieViewPath == record->vantryDieViewPath)
                sameDie = it;
            if (sameArch == candidates.end() && it->device->archViewPath == record->archViewPath)
                sameArch = it;
        }
        if (chosen == candidates.end())
            chosen = sameMpn != candidates.end() ? sameMpn
                : sameDie != candidates.end()    ? sameDie
                                                 : sameArch;
        // The map goes from the old id to the new one. For example, old [X, Y] and new [Y] give
        // {Y[0]: Y[0]}, and X's settings are dropped.
        if (chosen != candidates.end()) {
            idMap.emplace(chosen->deviceId, wanted.deviceId);
            newEntries.push_back(
                std::make_shared<KvDesignFileElementDevice_v2>(record->name, *chosen->entry));
            // A chosen candidate is removed, so each old entry is reused at most once.
            candidates.erase(chosen);
        } else {
            // An unmatched device starts with empty sections and gets no map entry.
            newEntries.push_back(newEntry(record->name));
        }
    }
    // A dry run returns the same map without changing anything.
    if (!dryRun) {
        m_entries = std::move(newEntries);
        m_modified = true;
    }
    return idMap;
}

// Replaces any entries with one built from the version 1 parts, where a null device gives an empty
// MPN. The section is marked modified, so the converted document reports itself modified.
void KvDesignFileElementDevices::setFromVersion1(
    const KvDesignFileElementDevice_v1 *device,
    std::shared_ptr<KvDesignFileElementPersonalities> blockConfig,
    std::shared_ptr<KvDesignFileElementNetlist> netlist)
{
    m_entries.clear();
    m_entries.push_back(std::make_shared<KvDesignFileElementDevice_v2>(
        device ? device->mpn() : QString(), std::move(blockConfig), std::move(netlist)));
    m_modified = true;
}

} // namespace projmgmt
} // namespace config_toolkit
} // namespace orvo
