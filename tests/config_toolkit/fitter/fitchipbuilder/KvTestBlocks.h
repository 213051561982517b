#pragma once

#include "config_toolkit/fitter/fitlib/KvChipElementSpec.h"
#include "config_toolkit/fitter/fitlib/KvFitChipLocation.h"
#include "config_toolkit/fitter/fitlib/KvFitChipPort.h"
#include "config_toolkit/fitter/fitlib/KvFitEnums.h"
#include "config_toolkit/fitter/fitlib/fitchipbuilder/KvFitChipConnectionTable.h"

#include <QString>
#include <QStringList>

#include <initializer_list>
#include <memory>
#include <vector>

namespace kvtest {

// A top-level element type[inst] whose port lists are digital inputs, each
// of `width` bits, as the connector tests' rigs enter them in the build
// context. Port is any record with `name`, `width` and `routable`.
template<typename Port>
std::unique_ptr<orvo::config_toolkit::fitter::fitlib::KvChipElementSpec>
makeInputBlock(const char *type, int inst, std::initializer_list<Port> ports)
{
    using namespace orvo::config_toolkit::fitter::fitlib;
    const KvFitChipLocation location(QLatin1String(type), inst);
    KvFitChipPortGroups groups;
    for (const Port &p : ports) {
        auto &bits = groups[QLatin1String(p.name)];
        for (int bit = 0; bit < p.width; ++bit)
            bits.push_back(std::make_unique<KvFitChipPort>(
                location, QLatin1String(p.name), bit, QLatin1String(p.name),
                int(KvFitSignalType::DIGITAL), int(KvFitDirection::INPUT), p.routable));
    }
    return std::make_unique<KvChipElementSpec>(
        location, QString(), QString(), std::move(groups), KvChipElementList(), KvFitChipMuxList(),
        KvFitChipSwitchList(), KvFitChipWireList(), KvFitChipAttachments(),
        std::vector<KvFitChipRegister>());
}

// The tables as text: the wires in the order they were made, each with the
// ports on it, then every (source, group) continuation, its wires written
// by `listWires`. The wires are the ones taken out of the table; they must
// outlive the call, as the connection entries point at them.
template<typename ListWires>
QStringList dumpWiresAndContinuations(
    const orvo::config_toolkit::fitter::fitlib::KvFitChipWireList &taken,
    const orvo::config_toolkit::fitter::fitlib::KvFitChipAttachments &attachments,
    const orvo::config_toolkit::fitter::fitlib::fitchipbuilder::KvFitChipConnectionTable
        &connections,
    ListWires listWires)
{
    QStringList lines;
    for (const auto &wire : taken) {
        QStringList ports;
        const auto on = attachments.find(wire.get());
        if (on != attachments.end()) {
            for (const auto *port : on->second)
                ports << port->name();
        }
        lines << wire->name() + QStringLiteral(": ") + ports.join(QLatin1Char(' '));
    }
    for (const auto &entry : connections.entries()) {
        for (const auto &group : entry.groups)
            lines << entry.source->name() + QStringLiteral(" [") + group.group
                    + QStringLiteral("] -> ") + listWires(group.wires);
    }
    return lines;
}

} // namespace kvtest
