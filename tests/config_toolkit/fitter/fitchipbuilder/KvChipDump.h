/*
 * Renders a chip model as sorted text lines so a whole chip can be compared with one string.
 * dumpChip drives everything: dumpElement recurses from the root through every child, then
 * dumpDependencies writes both dependency maps, then dumpAnnotations writes the side tables, with
 * dumpPinTables and dumpTriggerMuxes called from it. Each unordered table is first copied into a
 * std::map keyed by text, such as a location, a port name or a wire name, so its lines come out in
 * sorted key order whatever the hash order. The small helpers quoted, registerLine, wireNames and
 * locationOf format the pieces that recur across these lines.
 */
#pragma once

// A chip model as text, one line per element, resource, register,
// attachment and side-table entry, so that a whole chip compares against a
// hand-written expectation. Lists are written in their stored order;
// tables without an order of their own (attachments, dependency maps, the
// annotations with their pin tables and trigger-mux map) are written by
// location, port or wire name.

#include "config_toolkit/fitter/fitlib/KvChipElementSpec.h"
#include "config_toolkit/fitter/fitlib/KvFitChipAnnotations.h"
#include "config_toolkit/fitter/fitlib/KvResourceHierarchy.h"
#include "config_toolkit/zuv_arch/KvHwTriggers.h"

#include <QStringList>

#include <algorithm>
#include <map>

namespace kvtest {

using namespace orvo::config_toolkit::fitter::fitlib;

// Quoting keeps empty texts visible: an empty display name prints as "" instead of leaving a gap
// in the line.
inline QString quoted(const QString &text) { return QLatin1Char('"') + text + QLatin1Char('"'); }

inline QString registerLine(const KvFitChipRegister &reg)
{
    // The control number goes first, then the register name and mask exactly as stored.
    return QStringLiteral("register %1 %2 %3")
        .arg(QString::number(reg.control), reg.name, reg.mask);
}

// Full names in the vector's own order, comma-joined inside brackets; an empty list gives "[]".
inline QString wireNames(const std::vector<KvFitChipWire *> &wires)
{
    QStringList names;
    for (const KvFitChipWire *wire : wires)
        names << wire->fullName();
    return QLatin1Char('[') + names.join(QLatin1Char(',')) + QLatin1Char(']');
}

inline void dumpElement(const KvChipElementSpec &element, const QString &indent, QStringList &out)
{
    // The element line comes first; everything below it is indented two more spaces per nesting
    // level, so the depth of each line shows where it sits in the hierarchy.
    out << indent
            + QStringLiteral("element %1 name=%2 index=%3 display=%4 path=%5")
                  .arg(element.location.text(), element.name, QString::number(element.index),
                       quoted(element.displayName), quoted(element.displayPath));
    const QString in = indent + QStringLiteral("  ");
    // Ports are walked group by group in container order, then in each group's stored order.
    for (const auto &group : element.ports) {
        for (const auto &port : group.second) {
            // Signal type and direction are written as their integer enum values, so a renumbered
            // enum changes the expected text.
            out << in
                    + QStringLiteral("port %1 block=%2 display=%3 type=%4 dir=%5 routable=%6")
                          .arg(port->name(), port->blockLocation().text(),
                               quoted(port->displayName()),
                               QString::number(int(port->signalType())),
                               QString::number(int(port->direction())),
                               QString::number(port->routable()));
        }
    }
    for (const auto &wire : element.wires)
        out << in + QStringLiteral("wire %1").arg(wire->fullName());
    for (const auto &mux : element.muxes) {
        out << in
                + QStringLiteral("mux %1 physical=%2 directional=%3 capacity=%4 in=%5 out=%6")
                      .arg(mux->fullName(), QString::number(mux->physical()),
                           QString::number(mux->directional()), QString::number(mux->capacity()),
                           wireNames(mux->inputs()), wireNames(mux->outputs()));
    }
    for (const auto &sw : element.switches) {
        out << in
                + QStringLiteral("switch %1 physical=%2 in=%3 out=%4")
                      .arg(sw->fullName(), QString::number(sw->physical()),
                           sw->inputWire()->fullName(), sw->outputWire()->fullName());
        // A switch's registers are indented one further step under their switch line.
        for (const KvFitChipRegister &reg : sw->registers())
            out << in + QStringLiteral("  ") + registerLine(reg);
    }
    for (const KvFitChipRegister &reg : element.registers)
        out << in + registerLine(reg);
    // Attachments by wire name; every attached wire must be the element's.
    std::map<QString, QStringList> attached;
    // Ports keep their stored order, while the wires are sorted by name through the map below.
    for (const auto &entry : element.attachments) {
        QStringList ports;
        for (const KvFitChipPort *port : entry.second)
            ports << port->name();
        // A wire that is not in this element's own wire list gets a FOREIGN prefix, so an
        // attachment to another element's wire stands out in the expectation.
        const auto own = std::find_if(element.wires.begin(), element.wires.end(),
                                      [&](const auto &wire) { return wire.get() == entry.first; });
        const QString prefix = own == element.wires.end() ? QStringLiteral("FOREIGN ") : QString();
        attached[prefix + entry.first->fullName()] = ports;
    }
    for (const auto &entry : attached)
        out << in
                + QStringLiteral("attach %1 <- %2")
                      .arg(entry.first, entry.second.join(QLatin1Char(',')));
    // Children are dumped last and in full, so all of a child's lines follow every line of its
    // parent.
    for (const auto &child : element.children)
        dumpElement(*child, in, out);
}

inline QString locationOf(const KvChipElementSpec *element)
{
    // A null element prints as "null" rather than being dereferenced.
    return element ? element->location.text() : QStringLiteral("null");
}

inline void dumpDependencies(const char *title, const KvChipElementDependencies &map,
                             QStringList &out)
{
    // Keys are sorted by location text; each target list keeps the map's stored order.
    std::map<QString, QStringList> byLocation;
    for (const auto &entry : map) {
        QStringList targets;
        for (const KvChipElementSpec *element : entry.second)
            targets << locationOf(element);
        byLocation[locationOf(entry.first)] = targets;
    }
    for (const auto &entry : byLocation)
        out << QStringLiteral("%1 %2 -> [%3]")
                   .arg(QLatin1String(title), entry.first, entry.second.join(QLatin1Char(',')));
}

inline void dumpPinPortBits(const char *title, const KvPinPortBits &bits, QStringList &out)
{
    std::map<QString, QString> byPort;
    // Each port bit is keyed by its port name and shows the port and pin numbers it stands for.
    for (const auto &entry : bits)
        byPort[entry.first->name()] =
            QStringLiteral("port=%1 pin=%2")
                .arg(QString::number(entry.second.first), QString::number(entry.second.second));
    for (const auto &entry : byPort)
        out << QStringLiteral("%1 %2 %3").arg(QLatin1String(title), entry.first, entry.second);
}

// The pin tables by port bit name.
inline void dumpPinTables(const KvFitChipAnnotations &annotations, QStringList &out)
{
    std::map<QString, QString> selections;
    // Selections keyed by port name; the define is quoted so an empty define still shows as "".
    for (const auto &entry : annotations.pinMuxSelections)
        selections[entry.first->name()] =
            QStringLiteral("define=%1 pin=%2 type=%3")
                .arg(quoted(entry.second.define), entry.second.pinLocation,
                     QString::number(entry.second.functionType));
    for (const auto &entry : selections)
        out << QStringLiteral("pinMuxSelection %1 %2").arg(entry.first, entry.second);
    dumpPinPortBits("pinInterfaceBit", annotations.pinInterfaceBits, out);
    dumpPinPortBits("pinOutputEnableBit", annotations.pinOutputEnableBits, out);
}

// A side of the trigger-mux map by multiplexer, then wire name: the group
// and the input or target record each wire stands for.
inline void dumpTriggerMuxes(const char *title, const KvTriggerMuxMap::Table &table,
                             QStringList &out)
{
    std::map<QString, QString> lines;
    for (const auto &mux : table) {
        for (const auto &wire : mux.second) {
            const auto *group = wire.second.first;
            const auto *record = wire.second.second;
            // The key joins the multiplexer and wire names, so lines sort by multiplexer first and
            // then by wire.
            lines[mux.first->fullName() + QLatin1Char(' ') + wire.first->fullName()] =
                QStringLiteral("group=%1[%2] number=%3 define=%4")
                    .arg(group->name, QString::number(group->number),
                         QString::number(record->number), quoted(record->define));
        }
    }
    for (const auto &line : lines)
        out << QStringLiteral("%1 %2 %3").arg(QLatin1String(title), line.first, line.second);
}

inline void dumpAnnotations(const KvFitChipAnnotations &annotations, QStringList &out)
{
    std::map<QString, QString> ipBlocks;
    // Locations are converted to text so that they sort as strings.
    for (const auto &entry : annotations.ipBlockOfLocation)
        ipBlocks[entry.first.text()] = entry.second;
    for (const auto &entry : ipBlocks)
        out << QStringLiteral("ipBlockOf %1 %2").arg(entry.first, entry.second);
    std::map<QString, QStringList> settings;
    for (const auto &entry : annotations.muxSettings) {
        // Inputs and outputs share one map, and their keys carry an "input " or "output " prefix;
        // "input" sorts before "output", so every input line comes before the outputs.
        std::map<QString, QString> lines;
        for (const auto &input : entry.second.inputValues)
            lines[QStringLiteral("input ") + input.first->fullName()] = quoted(input.second);
        for (const auto &output : entry.second.outputRegisters) {
            const KvFitChipMuxOutputRegister &r = output.second;
            // The five output fields are quoted and space-joined, so empty fields stay countable.
            lines[QStringLiteral("output ") + output.first->fullName()] =
                QStringList { quoted(r.registerName), quoted(r.shift), quoted(r.mask),
                              quoted(r.define), quoted(r.generateCode) }
                    .join(QLatin1Char(' '));
        }
        QStringList text;
        for (const auto &line : lines)
            text << QStringLiteral("  %1 %2").arg(line.first, line.second);
        settings[entry.first->fullName()] = text;
    }
    for (const auto &entry : settings) {
        // Each multiplexer header is followed by its two-space-indented setting lines.
        out << QStringLiteral("muxSettings %1").arg(entry.first);
        out << entry.second;
    }
    dumpPinTables(annotations, out);
    dumpTriggerMuxes("triggerInput", annotations.triggerMuxes.inputs, out);
    dumpTriggerMuxes("triggerOutput", annotations.triggerMuxes.outputs, out);
}

// The chip, then its dependency maps, then the annotations.
inline QString dumpChip(const KvResourceHierarchy &chip, const KvFitChipAnnotations &annotations)
{
    QStringList out;
    dumpElement(chip.root(), QString(), out);
    dumpDependencies("dependency", chip.dependencies(), out);
    dumpDependencies("dependent", chip.dependents(), out);
    dumpAnnotations(annotations, out);
    // Lines are joined by newlines with one trailing newline; the root line always exists, so the
    // text is never empty.
    return out.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

} // namespace kvtest
