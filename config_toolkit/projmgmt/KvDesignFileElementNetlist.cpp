/*
 * Reads and writes a device's Netlist section: nets, each a set of ports with an optional locked
 * route, and muxes, each a key, arms held by index and locked routes filed by common port and arm
 * index. readXml builds shared records and inserts them through addNet and addMux, so a record
 * whose ports or key match one already read is dropped and the first is kept. writeXml writes them
 * in set order, leaves out nets without ports and writes mux arms by position. takeNet and takeMux
 * remove a record so the caller can change it and add it back, because a record's place in its set
 * follows its contents. From version 11 a mux's location and name are separate attributes; older
 * files hold both in its name.
 */
#include "KvDesignFileElementNetlist.h"
#include "config_toolkit/xml_utils/KvXmlUtils.h"

#include <QStringList>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace orvo {
namespace config_toolkit {
namespace projmgmt {

namespace {

using xml_utils::textAttribute;

// Collects a LockedRoute's Switch names and its DynamicSwitchGroups, each a map from dynamic
// switch name to alias filed under the group's alias; any other child is skipped unread.
std::unique_ptr<KvDesignFileLockedRouteData> readLockedRoute(QXmlStreamReader &reader)
{
    auto route = std::make_unique<KvDesignFileLockedRouteData>();
    while (reader.readNextStartElement()) {
        if (reader.name() == QLatin1String("Switch")) {
            route->switches.insert(textAttribute(reader, "name"));
        } else if (reader.name() == QLatin1String("DynamicSwitchGroup")) {
            // The group's alias is read before its children, because attributes belong to the
            // current start element. A later group with the same alias leaves the first in place,
            // since emplace does not overwrite.
            const QString alias = textAttribute(reader, "alias");
            std::map<QString, QString> group;
            while (reader.readNextStartElement()) {
                if (reader.name() == QLatin1String("DynamicSwitch"))
                    group[textAttribute(reader, "name")] = textAttribute(reader, "alias");
                // Every child is skipped, DynamicSwitch or not: reading its attributes does not
                // move the reader past its end.
                reader.skipCurrentElement();
            }
            route->dynamicSwitchGroups.emplace(alias, std::move(group));
            // The inner loop already stopped at the group's end tag; skipping again would swallow
            // the rest of the route.
            continue;
        }
        reader.skipCurrentElement();
    }
    return route;
}

void readNet(QXmlStreamReader &reader, KvDesignFileNetData &net)
{
    while (reader.readNextStartElement()) {
        if (reader.name() == QLatin1String("Port"))
            net.ports.insert(KvFitChipLocation::fromString(textAttribute(reader, "name")));
        else if (reader.name() == QLatin1String("LockedRoute")) {
            net.lockedRoute = readLockedRoute(reader);
            // readLockedRoute stopped at the route's end tag, so the shared skip below must not
            // run. A second LockedRoute in one Net replaces the first.
            continue;
        }
        reader.skipCurrentElement();
    }
}

// Fills an arm's ports; its LockedRoutes go onto the mux, keyed by their common port and the arm's
// index, where writeArmRoutes looks them up arm by arm.
void readArm(QXmlStreamReader &reader, KvDesignFileMuxData &mux, KvDesignFileMuxArmData &arm)
{
    while (reader.readNextStartElement()) {
        if (reader.name() == QLatin1String("Port")) {
            arm.ports.insert(KvFitChipLocation::fromString(textAttribute(reader, "name")));
        } else if (reader.name() == QLatin1String("LockedRoute")) {
            const QString commonText = textAttribute(reader, "common");
            // A route without a common attribute is filed under the default empty location, the
            // same "none" key writeArmRoutes falls back to. A later route with the same common
            // port and arm replaces an earlier one.
            const KvFitChipLocation common = commonText.isEmpty()
                ? KvFitChipLocation()
                : KvFitChipLocation::fromString(commonText);
            mux.lockedRoutes[{ common, arm.index }] = readLockedRoute(reader);
            continue;
        }
        reader.skipCurrentElement();
    }
}

// Version 10 and below name a mux "location:dropped:name...".
QString version1MuxKey(const QString &name)
{
    // Example: "L:dropped:N" gives "L:N"; a name without a colon comes back unchanged, and any
    // parts after the third stay, so "L:x:N:M" gives "L:N:M".
    QStringList parts = name.split(QLatin1Char(':'));
    if (parts.size() >= 2)
        parts.removeAt(1);
    return parts.join(QLatin1Char(':'));
}

void writeLockedRoute(QXmlStreamWriter &writer, const KvDesignFileLockedRouteData *route,
                      const QString *common)
{
    // Nothing is written for a null route or one whose switch set is empty, whatever dynamic
    // groups it holds.
    if (!route || route->switches.empty())
        return;
    writer.writeStartElement(QStringLiteral("LockedRoute"));
    if (common)
        writer.writeAttribute(QStringLiteral("common"), *common);
    for (const QString &name : route->switches) {
        writer.writeEmptyElement(QStringLiteral("Switch"));
        writer.writeAttribute(QStringLiteral("name"), name);
    }
    for (const auto &group : route->dynamicSwitchGroups) {
        writer.writeStartElement(QStringLiteral("DynamicSwitchGroup"));
        writer.writeAttribute(QStringLiteral("alias"), group.first);
        for (const auto &entry : group.second) {
            writer.writeEmptyElement(QStringLiteral("DynamicSwitch"));
            writer.writeAttribute(QStringLiteral("name"), entry.first);
            writer.writeAttribute(QStringLiteral("alias"), entry.second);
        }
        writer.writeEndElement();
    }
    writer.writeEndElement();
}

// Writes arm index's routes. For each common port the route filed under that port wins, else the
// one filed without a port, written with that common port's text. Example: common ports {P, Q},
// routes (P,0) and (none,0): arm 0 writes (P,0) as common P and (none,0) as common Q. The written
// set keeps the second loop from repeating them.
void writeArmRoutes(QXmlStreamWriter &writer, const KvDesignFileMuxData &mux, int index)
{
    const KvFitChipLocation none;
    std::set<std::pair<KvFitChipLocation, int>> written;
    for (const KvFitChipLocation &common : mux.commonPorts) {
        auto route = mux.lockedRoutes.end();
        if (!common.isEmpty())
            route = mux.lockedRoutes.find({ common, index });
        if (route == mux.lockedRoutes.end())
            route = mux.lockedRoutes.find({ none, index });
        if (route == mux.lockedRoutes.end())
            continue;
        writeLockedRoute(writer, route->second.get(), &common.text());
        written.insert(route->first);
    }
    // The common-port set comes from the design manager; after a plain read
    // it is empty. Routes it does not reach are still the user's: each is
    // written under its own common port (none for a route stored without one).
    for (const auto &route : mux.lockedRoutes) {
        if (route.first.second != index || written.count(route.first))
            continue;
        // A route filed under a port that is in the common-port set was found by the first loop,
        // which tries that exact key first, so only routes outside the set remain here.
        if (route.first.first.isEmpty())
            writeLockedRoute(writer, route.second.get(), nullptr);
        else if (!mux.commonPorts.count(route.first.first))
            writeLockedRoute(writer, route.second.get(), &route.first.first.text());
    }
}

} // namespace

QString KvDesignFileElementNetlist::elementName() const { return QStringLiteral("Netlist"); }

bool KvDesignFileElementNetlist::addNet(std::shared_ptr<KvDesignFileNetData> net)
{
    return m_nets.insert(std::move(net)).second;
}

std::shared_ptr<KvDesignFileNetData>
KvDesignFileElementNetlist::takeNet(const KvDesignFileNetData *net)
{
    // The lookup below probes with an aliasing shared_ptr that has no owner and only the raw
    // pointer, so the set's order can compare the net's current ports without taking a share of
    // it.
    if (!net)
        return nullptr;
    // A record whose ports did not change since it was added sits where its
    // ports say: found without a walk. Otherwise it is found by identity.
    const auto placed = m_nets.find(std::shared_ptr<const KvDesignFileNetData>(
        std::shared_ptr<const KvDesignFileNetData>(), net));
    // The address check is needed because, if the net's ports have changed, the probe can land on
    // a different net that now has equal ports.
    if (placed != m_nets.end() && placed->get() == net) {
        auto taken = std::const_pointer_cast<KvDesignFileNetData>(*placed);
        m_nets.erase(placed);
        return taken;
    }
    // A net changed in place no longer sits where the order looks, so it is found by a walk
    // comparing addresses.
    for (auto it = m_nets.begin(); it != m_nets.end(); ++it) {
        if (it->get() == net) {
            // Every net in the set was made changeable and added by us.
            auto taken = std::const_pointer_cast<KvDesignFileNetData>(*it);
            m_nets.erase(it);
            return taken;
        }
    }
    return nullptr;
}

bool KvDesignFileElementNetlist::addMux(std::shared_ptr<KvDesignFileMuxData> mux)
{
    return m_muxes.insert(std::move(mux)).second;
}

std::shared_ptr<KvDesignFileMuxData>
KvDesignFileElementNetlist::takeMux(const KvDesignFileMuxData *mux)
{
    if (!mux)
        return nullptr;
    // Muxes are ordered by their key, which never changes while held.
    const auto found = m_muxes.find(std::shared_ptr<KvDesignFileMuxData>(
        std::shared_ptr<KvDesignFileMuxData>(), const_cast<KvDesignFileMuxData *>(mux)));
    // The probe is again an owner-less aliasing pointer; the const_cast only matches the set's
    // element type. No walk follows, so a mux found at the key position but at another address
    // gives null.
    if (found == m_muxes.end() || found->get() != mux)
        return nullptr;
    auto taken = *found;
    m_muxes.erase(found);
    return taken;
}

// Unknown children of Netlist are skipped. readNet stops at the Net's end tag, so the loop needs
// no skip after it.
void KvDesignFileElementNetlist::readXml(QXmlStreamReader &reader, int fileVersion)
{
    while (reader.readNextStartElement()) {
        if (reader.name() == QLatin1String("Net")) {
            auto net = std::make_shared<KvDesignFileNetData>();
            readNet(reader, *net);
            addNet(std::move(net));
        } else if (reader.name() == QLatin1String("Mux")) {
            auto mux = std::make_shared<KvDesignFileMuxData>();
            if (fileVersion >= 11) {
                // From version 11 the key is "location:name" built from two attributes, the split
                // writeXml makes on save; older files hold both in name, whose second field is
                // dropped.
                mux->key = textAttribute(reader, "location") + QLatin1Char(':')
                    + textAttribute(reader, "name");
            } else {
                mux->key = version1MuxKey(textAttribute(reader, "name"));
            }
            // Arm indexes count Arm children from 0 in file order; other children are skipped
            // without advancing it, so each index matches the position writeXml gives that arm.
            int index = 0;
            while (reader.readNextStartElement()) {
                if (reader.name() != QLatin1String("Arm")) {
                    reader.skipCurrentElement();
                    continue;
                }
                auto arm = std::make_shared<KvDesignFileMuxArmData>();
                arm->index = index;
                if (fileVersion >= 11) {
                    readArm(reader, *mux, *arm);
                } else {
                    // Before version 11 an arm has at most one port, its location attribute, and
                    // its locked routes are not read.
                    const QString location = textAttribute(reader, "location");
                    if (!location.isEmpty())
                        arm->ports.insert(KvFitChipLocation::fromString(location));
                    reader.skipCurrentElement();
                }
                // Every arm is kept, with ports or without: an arm without
                // ports is written as an empty Arm and must read back as the
                // same arm, or a second save would lose a trailing one.
                mux->arms[index] = std::move(arm);
                ++index;
            }
            addMux(std::move(mux));
            // The inner loop consumed the Mux's end tag, so it must not be skipped again.
            continue;
        } else {
            reader.skipCurrentElement();
            continue;
        }
    }
    // Records inserted while reading leave the element unmodified, since its content now matches
    // the file.
    m_modified = false;
}

void KvDesignFileElementNetlist::writeXml(QXmlStreamWriter &writer)
{
    writer.writeStartElement(elementName());
    for (const auto &net : m_nets) {
        // A net without ports is left out of the file entirely, its locked route included.
        if (net->ports.empty())
            continue;
        writer.writeStartElement(QStringLiteral("Net"));
        for (const KvFitChipLocation &port : net->ports) {
            writer.writeEmptyElement(QStringLiteral("Port"));
            writer.writeAttribute(QStringLiteral("name"), port.text());
        }
        writeLockedRoute(writer, net->lockedRoute.get(), nullptr);
        writer.writeEndElement();
    }
    for (const auto &mux : m_muxes) {
        // The key splits at its first ":": the location before, the name
        // (which may hold further colons) after; no ":" means no location.
        const int colon = mux->key.indexOf(QLatin1Char(':'));
        writer.writeStartElement(QStringLiteral("Mux"));
        writer.writeAttribute(QStringLiteral("name"),
                              colon < 0 ? mux->key : mux->key.mid(colon + 1));
        writer.writeAttribute(QStringLiteral("location"),
                              colon < 0 ? QString() : mux->key.left(colon));
        int counter = 0;
        // Arms are held by index; gaps are filled with empty Arm elements so a read assigns the
        // same indexes again. Example: arms at 0 and 3 write Arm, Arm/, Arm/, Arm. After the fill,
        // counter equals the arm's own index, which writeArmRoutes receives.
        for (const auto &arm : mux->arms) {
            while (counter < arm.first) {
                writer.writeEmptyElement(QStringLiteral("Arm"));
                ++counter;
            }
            writer.writeStartElement(QStringLiteral("Arm"));
            for (const KvFitChipLocation &port : arm.second->ports) {
                writer.writeEmptyElement(QStringLiteral("Port"));
                writer.writeAttribute(QStringLiteral("name"), port.text());
            }
            writeArmRoutes(writer, *mux, counter);
            writer.writeEndElement();
            ++counter;
        }
        writer.writeEndElement();
    }
    writer.writeEndElement();
    // Once written, the content counts as saved.
    m_modified = false;
}

} // namespace projmgmt
} // namespace config_toolkit
} // namespace orvo
