/*
 * Builds a small device model in code for connection tests: a fixed resource hierarchy, a
 * reachable-port search answered from a lookup table, and a reservation manager backed by a set of
 * strings. The table search looks up each target text in a hierarchy, so its hierarchy pointer
 * must point at a DeviceModel's hierarchy before its function runs. It also counts every call, so
 * tests can see how often a search was made. The reservation fake only ever reports block
 * reservations, and every routing-resource query gets an empty answer.
 */
#pragma once

// A small device built in code: a resource hierarchy, a table-driven
// reachable-port search that counts its calls, and a reservation table.

#include "config_toolkit/connections/IKvLockedResourcesManager.h"
#include "config_toolkit/connections/KvConnectionCandidateFinder.h"
#include "config_toolkit/fitter/fitlib/KvResourceHierarchy.h"

#include <QHash>
#include <QPair>
#include <QSet>
#include <QVector>

namespace kvtest {

using orvo::config_toolkit::devicedb::KvFindReachablePorts;
using orvo::config_toolkit::devicedb::KvReachablePorts;
using orvo::config_toolkit::fitter::fitlib::KvChipElementSpec;
using orvo::config_toolkit::fitter::fitlib::KvFitChipLocation;
using orvo::config_toolkit::fitter::fitlib::KvFitChipPort;
using orvo::config_toolkit::fitter::fitlib::KvFitDirection;
using orvo::config_toolkit::fitter::fitlib::KvFitSignalType;
using orvo::config_toolkit::fitter::fitlib::KvResourceHierarchy;
using orvo::config_toolkit::fitter::router::KvRoutingGraph;

// Ports reachable from (port, filter), each with its cost; every call is
// counted.
struct FakeReachability
{
    // Keyed by (source port name, filter); each value lists target texts with their costs, in the
    // order reach added them.
    QHash<QPair<QString, QString>, QVector<QPair<QString, int>>> table;
    const KvResourceHierarchy *hierarchy = nullptr;
    // Incremented on every call of the function, including calls whose key has no entry and so
    // return no ports.
    int calls = 0;

    void reach(const QString &from, const QString &filter, const QString &to, int cost)
    {
        // Appends rather than replaces, so repeated reach calls for the same pair add several
        // targets; a duplicate target text is appended again.
        table[qMakePair(from, filter)].append(qMakePair(to, cost));
    }
    KvFindReachablePorts function()
    {
        // Captures this, so the FakeReachability must outlive every copy of the returned function;
        // the routing graph argument is ignored.
        return [this](const KvRoutingGraph &, const KvFitChipPort *port, const QString &filter) {
            ++calls;
            KvReachablePorts reachable;
            // table.value returns an empty list for an unknown key, so a port or filter never
            // passed to reach reaches nothing.
            for (const auto &entry : table.value(qMakePair(port->portName(), filter))) {
                // Target texts the hierarchy cannot find are dropped without notice, so a mistyped
                // target in reach gives fewer reachable ports rather than an error.
                if (const KvFitChipPort *target = hierarchy->findNodeByText(entry.first))
                    reachable.emplace(target, entry.second);
            }
            return reachable;
        };
    }
};

// A block counts as reserved only when its key is in reserved; no other query ever reports a lock.
struct FakeReservations : orvo::config_toolkit::config_hw::IKvLockedResourcesManager
{
    QSet<QString> reserved; // "device:block"
    QString blockReservationReason(const QString &deviceId,
                                   const KvFitChipLocation &block) const override
    {
        // Only the device id is lowercased, and the block text is used as it is; for device
        // "DEV-KIT" an entry must therefore start with "dev-kit:".
        return reserved.contains(deviceId.toLower() + QLatin1Char(':') + block.text())
            ? QStringLiteral("reserved")
            : QString();
    }
    boost::optional<bool> blockAvailability(const QString &deviceId,
                                            const KvFitChipLocation &block) const override
    {
        // An unreserved block gives boost::none, not true, so this fake never declares a block
        // available; a reserved block gives false.
        if (blockReservationReason(deviceId, block).isEmpty())
            return boost::none;
        return false;
    }
    void addNotices(
        std::vector<orvo::config_toolkit::KvDesignNotice> &,
        const std::vector<orvo::config_toolkit::config_hw::KvDeviceDesign *> &) const override
    { }
    std::pair<QString, QString> routingResourceReservation(
        const QString &,
        const orvo::config_toolkit::config_hw::KvRoutingResourceId &) const override
    {
        // An empty pair of strings: no routing resource is ever reserved.
        return {};
    }
    const std::set<orvo::config_toolkit::config_hw::KvRoutingResourceId> &
    reservedRoutingResources(const QString &) const override
    {
        // A function-local static, so the returned reference stays valid after the call returns.
        static const std::set<orvo::config_toolkit::config_hw::KvRoutingResourceId> none;
        return none;
    }
};

// tmr[0..1] (digital: out, in, io), sar[0..1] (analog: vin in, aout out,
// com[0..1] in-out), gpio[0..2] shown "Pin 10", "Pin 2" and "Pin 2" again
// (pad, digital in), port[0] with line[0] and line[1] (digital in).
struct DeviceModel
{
    // Root element named "chip"; every element below is added with a null parent and sits directly
    // under this root.
    KvResourceHierarchy hierarchy { QStringLiteral("chip") };

    DeviceModel()
    {
        for (int i = 0; i < 2; ++i) {
            KvChipElementSpec *tmr =
                hierarchy.addElement(nullptr, "tmr", i, QString("TMR%1").arg(i));
            hierarchy.addPort(tmr, "out", 0, KvFitSignalType::DIGITAL, KvFitDirection::OUTPUT,
                              "out");
            hierarchy.addPort(tmr, "in", 0, KvFitSignalType::DIGITAL, KvFitDirection::INPUT, "in");
            hierarchy.addPort(tmr, "io", 0, KvFitSignalType::DIGITAL, KvFitDirection::IN_OUT, "io");
        }
        for (int i = 0; i < 2; ++i) {
            KvChipElementSpec *sar =
                hierarchy.addElement(nullptr, "sar", i, QString("SAR%1").arg(i));
            hierarchy.addPort(sar, "vin", 0, KvFitSignalType::ANALOG, KvFitDirection::INPUT, "vin");
            hierarchy.addPort(sar, "aout", 0, KvFitSignalType::ANALOG, KvFitDirection::OUTPUT,
                              "aout");
            // The two com ports share the name "com" and differ only by index, giving com[0] and
            // com[1].
            hierarchy.addPort(sar, "com", 0, KvFitSignalType::ANALOG, KvFitDirection::IN_OUT,
                              "com");
            hierarchy.addPort(sar, "com", 1, KvFitSignalType::ANALOG, KvFitDirection::IN_OUT,
                              "com");
        }
        // gpio[1] and gpio[2] get the same display text "Pin 2", so anything keyed on display text
        // sees a duplicate.
        const char *pins[] = { "Pin 10", "Pin 2", "Pin 2" };
        for (int i = 0; i < 3; ++i) {
            KvChipElementSpec *gpio = hierarchy.addElement(nullptr, "gpio", i, pins[i]);
            hierarchy.addPort(gpio, "pad", 0, KvFitSignalType::DIGITAL, KvFitDirection::INPUT,
                              "pad");
        }
        // One element with two indexed line ports; with two timers, two SARs and three gpios this
        // makes eight elements under the root.
        KvChipElementSpec *port = hierarchy.addElement(nullptr, "port", 0, "Port");
        hierarchy.addPort(port, "line", 0, KvFitSignalType::DIGITAL, KvFitDirection::INPUT, "line");
        hierarchy.addPort(port, "line", 1, KvFitSignalType::DIGITAL, KvFitDirection::INPUT, "line");
    }
};

} // namespace kvtest
