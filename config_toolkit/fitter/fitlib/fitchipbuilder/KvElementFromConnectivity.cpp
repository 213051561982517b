/*
 * Builds one chip element, and the plain child elements under it, from an IP connectivity
 * description evaluated for one instance. buildElementFromConnectivity runs its steps in a fixed
 * order on a shared KvElementParts: registers, ports with their wires, plain wires, muxes,
 * switches, sub-blocks, then includes. The later steps resolve wire names in the element's wire
 * table, so the wires have to exist first. Each repeat pushes its index to the front of the index
 * list, so inner texts see it as $idx and the enclosing index as $inst. Created items are charged
 * to the context's work budget, and wounded locations are left out.
 */
#include "KvElementFromConnectivity.h"

#include "KvFitChipBuildContext.h"
#include "KvFitChipBuilderException.h"

#include <QCoreApplication>
#include <QStringList>

#include <algorithm>
#include <limits>

namespace orvo {
namespace config_toolkit {
namespace fitter {
namespace fitlib {

using expressions::IKvExprContext;
using fitchipbuilder::KvFitChipBuilderException;
using namespace zuv_orvo;

namespace {

QString trElement(const char *text)
{
    return QCoreApplication::translate("KvElementFromConnectivity", text);
}

// A copy of the list with the repeat's own index in front.
KvInstanceIndexList pushed(const KvInstanceIndexList &indices, int index)
{
    // The caller's list is copied, so sibling repeats each start from the same outer indices.
    KvInstanceIndexList list = indices;
    list.push_front(index);
    return list;
}

// Every name a text expands to is charged as work, in addition to the expansion's own cap.
std::vector<QString> names(KvFitChipBuildContext &context, IKvExprContext &chain,
                           const KvInstanceIndexList &indices, const QString &text)
{
    std::vector<QString> result = expandBusNames(chain, indices, text);
    context.chargeWork(std::int64_t(result.size()));
    return result;
}

// Name "d" and bit 2 give "d[2]". This is the form expandBusNames produces for d[a:b], so port
// wires can be named by ranges.
QString wireName(const QString &name, int bit)
{
    return QStringLiteral("%1[%2]").arg(name, QString::number(bit));
}

// Device data holds capacities in an int; a number past its range is cut
// to the range rather than wrapped into another value.
int clampedInt(qint64 value)
{
    // A value of 3000000000 becomes 2147483647.
    return int(std::clamp<qint64>(value, std::numeric_limits<int>::min(),
                                  std::numeric_limits<int>::max()));
}

} // namespace

std::unique_ptr<KvChipElementSpec> buildElementFromConnectivity(KvFitChipBuildContext &context,
                                                                const KvFitChipLocation &parent,
                                                                const KvIpConnectivity &description,
                                                                IKvExprContext &chain,
                                                                const KvInstanceIndexList &indices)
{
    // indices must not be empty, because its first entry is this element's instance number: {2, 0}
    // places the element as instance 2 of its type under parent.
    const KvFitChipLocation location(description.type, indices.front(), parent);
    // A wounded location produces no element at all, and the caller gets null.
    if (context.wounded.isWounded(location))
        return nullptr;
    context.chargeWork();
    KvElementParts element(location);

    collectRegisters(context, description.registers, indices, chain, element.registers);
    createPorts(context, description.ports, hasOnlyPorts(description), indices, chain, element);
    createWires(context, description.wires, indices, chain, element);
    createMuxes(context, description.muxes, indices, chain, element);
    createSwitches(context, description.switches, indices, chain, element);
    createSubBlocks(context, description.blocks, indices, chain, element);
    // Includes come last, so they can connect to any wire the steps above made.
    context.applyIncludes(description.includes, indices, chain, element);

    // The wires leave the lookup table here, while the switches, muxes and attachments keep
    // pointers to them.
    KvFitChipWireList wires = element.wires.takeWires();
    const QString displayName = evaluateConnectivityText(chain, indices, description.displayName);
    const QString displayPath = evaluateConnectivityText(chain, indices, description.displayPath);
    return std::make_unique<KvChipElementSpec>(
        location, displayName, displayPath, std::move(element.ports), std::move(element.children),
        std::move(element.muxes), std::move(element.switches), std::move(wires),
        std::move(element.attachments), std::move(element.registers));
}

void collectRegisters(KvFitChipBuildContext &context, const std::vector<KvIpRegister> &registers,
                      const KvInstanceIndexList &indices, IKvExprContext &chain,
                      std::vector<KvFitChipRegister> &target)
{
    // A register whose evaluated name or mask is empty is dropped, so a text that evaluates to
    // nothing leaves the register out.
    for (const KvIpRegister &reg : registers) {
        context.chargeWork();
        const QString name = evaluateConnectivityText(chain, indices, reg.name);
        const QString mask = evaluateConnectivityText(chain, indices, reg.mask);
        if (!name.isEmpty() && !mask.isEmpty())
            target.push_back(KvFitChipRegister { int(reg.control), name, mask });
    }
}

void createPorts(KvFitChipBuildContext &context, const std::vector<KvIpPort> &ports, bool portOnly,
                 const KvInstanceIndexList &indices, IKvExprContext &chain, KvElementParts &element)
{
    for (const KvIpPort &port : ports) {
        // A width of 0 or below makes no bits. A width of 3 for port d makes bits 0 to 2 of d and,
        // unless the description has only ports, wires d[0], d[1] and d[2] in the element's table.
        const int width = evaluateConnectivityCount(chain, indices, port.width);
        for (int bit = 0; bit < width; ++bit) {
            context.chargeWork();
            element.ports[port.name].push_back(std::make_unique<KvFitChipPort>(
                element.location, port.name, bit, port.displayName, int(port.type),
                int(port.direction), port.routable));
        }
        // Port-only descriptions, as hasOnlyPorts judges them, get no wires for their port bits.
        if (portOnly)
            continue;
        for (int bit = 0; bit < width; ++bit) {
            context.chargeWork();
            const QString name = wireName(port.name, bit);
            // A name already in the table keeps its wire; only missing bits get one.
            if (!element.wires.contains(name))
                element.wires.insertIfAbsent(
                    name, std::make_unique<KvFitChipWire>(name, element.locationText));
        }
    }
}

void createWires(KvFitChipBuildContext &context, const std::vector<KvIpWire> &wires,
                 const KvInstanceIndexList &indices, IKvExprContext &chain, KvElementParts &element)
{
    for (const KvIpWire &wire : wires) {
        const int width = evaluateConnectivityCount(chain, indices, wire.width);
        // Bits run from 0 to width-1 as in createPorts, so a wire may share a port wire's name and
        // then adds nothing.
        for (int bit = 0; bit < width; ++bit) {
            context.chargeWork();
            const QString name = wireName(wire.name, bit);
            // A wire of a taken name would be made only to be destroyed.
            if (!element.wires.contains(name))
                element.wires.insertIfAbsent(
                    name, std::make_unique<KvFitChipWire>(name, element.locationText));
        }
    }
}

void createMuxes(KvFitChipBuildContext &context, const std::vector<KvIpMux> &muxes,
                 const KvInstanceIndexList &indices, IKvExprContext &chain, KvElementParts &element)
{
    for (const KvIpMux &mux : muxes) {
        const QString name = evaluateConnectivityText(chain, indices, mux.name);
        const int count = evaluateConnectivityCount(chain, indices, mux.count);
        // The capacity is read as a plain integer, not a count, so it is not capped by
        // kMaxConnectivityRepeat, only clamped to int.
        const int capacity = clampedInt(evaluateConnectivityInt(chain, indices, mux.capacity));
        for (int i = 0; i < count; ++i) {
            context.chargeWork();
            // Inputs and outputs of repeat i see i as $idx and the element's own index as $inst.
            const KvInstanceIndexList muxIndices = pushed(indices, i);
            KvFitChipMuxSettings settings;
            const std::vector<KvFitChipWire *> inputs =
                collectMuxInputs(context, mux.inputs, muxIndices, chain, element, settings);
            const std::vector<KvFitChipWire *> outputs =
                collectMuxOutputs(context, mux.outputs, muxIndices, chain, element, settings);
            // Repeat i is named name[i]; the mux is unidirectional unless the description says
            // bidirectional.
            auto created = std::make_unique<KvFitChipMux>(wireName(name, i), element.locationText,
                                                          mux.physical, !mux.bidirectional,
                                                          capacity, inputs, outputs);
            // Settings are kept only when the mux has both input values and output registers;
            // either one alone is dropped.
            if (!settings.inputValues.empty() && !settings.outputRegisters.empty())
                context.annotations.muxSettings[created.get()] = std::move(settings);
            element.muxes.push_back(std::move(created));
        }
    }
}

namespace {

// Each record once when its count is 0 or below, else count times with the
// repeat index pushed.
template<typename Record, typename Add>
std::vector<KvFitChipWire *>
collectRepeated(KvFitChipBuildContext &context, const std::vector<Record> &records,
                const KvInstanceIndexList &muxIndices, IKvExprContext &chain, Add add)
{
    // Wires accumulate in record order, so the mux's wire order follows the description.
    std::vector<KvFitChipWire *> wires;
    for (const Record &record : records) {
        const int count = evaluateConnectivityCount(chain, muxIndices, record.count);
        // Count 2 with indices {i, ...} adds the record with {0, i, ...} and with {1, i, ...}.
        // Count 0 adds it once with {i, ...}.
        if (count <= 0) {
            context.chargeWork();
            add(record, muxIndices, wires);
            continue;
        }
        for (int j = 0; j < count; ++j) {
            context.chargeWork();
            add(record, pushed(muxIndices, j), wires);
        }
    }
    return wires;
}

} // namespace

std::vector<KvFitChipWire *> collectMuxInputs(KvFitChipBuildContext &context,
                                              const std::vector<KvIpMuxInput> &inputs,
                                              const KvInstanceIndexList &muxIndices,
                                              IKvExprContext &chain, KvElementParts &element,
                                              KvFitChipMuxSettings &settings)
{
    // Input values go into the shared settings, keyed by wire.
    return collectRepeated(context, inputs, muxIndices, chain,
                           [&](const KvIpMuxInput &input, const KvInstanceIndexList &list,
                               std::vector<KvFitChipWire *> &wires) {
                               addMuxInput(context, input, list, chain, element, settings, wires);
                           });
}

std::vector<KvFitChipWire *> collectMuxOutputs(KvFitChipBuildContext &context,
                                               const std::vector<KvIpMuxOutput> &outputs,
                                               const KvInstanceIndexList &muxIndices,
                                               IKvExprContext &chain, KvElementParts &element,
                                               KvFitChipMuxSettings &settings)
{
    return collectRepeated(context, outputs, muxIndices, chain,
                           [&](const KvIpMuxOutput &output, const KvInstanceIndexList &list,
                               std::vector<KvFitChipWire *> &wires) {
                               addMuxOutput(context, output, list, chain, element, settings, wires);
                           });
}

void addMuxInput(KvFitChipBuildContext &context, const KvIpMuxInput &input,
                 const KvInstanceIndexList &indices, IKvExprContext &chain, KvElementParts &element,
                 KvFitChipMuxSettings &settings, std::vector<KvFitChipWire *> &target)
{
    std::vector<KvFitChipWire *> wires;
    // Every name must resolve; an unknown one throws.
    resolveWires(names(context, chain, indices, input.wire), element.wires, wires);
    target.insert(target.end(), wires.begin(), wires.end());
    // Without a value text the wires join the mux but get no input value.
    if (input.value.isEmpty())
        return;
    const QString value = evaluateConnectivityText(chain, indices, input.value);
    // Every wire of one input record gets the same value.
    for (const KvFitChipWire *wire : wires)
        settings.inputValues[wire] = value;
}

void addMuxOutput(KvFitChipBuildContext &context, const KvIpMuxOutput &output,
                  const KvInstanceIndexList &indices, IKvExprContext &chain,
                  KvElementParts &element, KvFitChipMuxSettings &settings,
                  std::vector<KvFitChipWire *> &target)
{
    std::vector<KvFitChipWire *> wires;
    resolveWires(names(context, chain, indices, output.wire), element.wires, wires);
    target.insert(target.end(), wires.begin(), wires.end());
    KvFitChipMuxOutputRegister reg;
    // All four texts are evaluated even when they turn out empty, so an error in any of them
    // throws.
    reg.registerName = evaluateConnectivityText(chain, indices, output.register_);
    reg.shift = evaluateConnectivityText(chain, indices, output.shift);
    reg.mask = evaluateConnectivityText(chain, indices, output.mask);
    reg.define = evaluateConnectivityText(chain, indices, output.define);
    // Code, not a value: only the instance indices go in.
    reg.generateCode = substituteInstanceIndices(output.generateCode, indices);
    // A register needs its name, shift and mask. Without these, an output still counts when it has
    // a define; with neither, the wires get no output register.
    const bool registerSet =
        !reg.registerName.isEmpty() && !reg.shift.isEmpty() && !reg.mask.isEmpty();
    if (!registerSet && reg.define.isEmpty())
        return;
    // Each wire of the record gets its own copy of the same register description.
    for (const KvFitChipWire *wire : wires)
        settings.outputRegisters[wire] = reg;
}

void resolveWires(const std::vector<QString> &names, const KvFitChipWireTable &wires,
                  std::vector<KvFitChipWire *> &target)
{
    // Names are resolved in order. When an unknown name throws, the wires found before it are
    // already in target.
    for (const QString &name : names) {
        KvFitChipWire *wire = wires.find(name);
        if (!wire)
            throw KvFitChipBuilderException(KvError(trElement("Wire '%1' does not exist.").arg(name)));
        target.push_back(wire);
    }
}

void createSwitches(KvFitChipBuildContext &context, const std::vector<KvIpSwitch> &switches,
                    const KvInstanceIndexList &indices, IKvExprContext &chain,
                    KvElementParts &element)
{
    for (const KvIpSwitch &sw : switches) {
        context.chargeWork();
        // The switch's wire and name texts see 0 as $idx and the element's index as $inst; its
        // registers are evaluated with the element's own indices.
        const KvInstanceIndexList list = pushed(indices, 0);
        const std::vector<QString> in = names(context, chain, list, sw.inputWire);
        const std::vector<QString> out = names(context, chain, list, sw.outputWire);
        // Each side must expand to exactly one wire; "d[1:0]" gives two names and throws.
        if (in.size() != 1 || out.size() != 1)
            throw KvFitChipBuilderException(KvError(trElement("A switch has invalid number of wires")));
        const QString name = evaluateConnectivityText(chain, list, sw.name);
        KvFitChipWire *inputWire = element.wires.at(in.front());
        KvFitChipWire *outputWire = element.wires.at(out.front());
        std::vector<KvFitChipRegister> registers;
        collectRegisters(context, sw.registers, indices, chain, registers);
        element.switches.push_back(std::make_unique<KvFitChipSwitch>(
            name, element.locationText, true, inputWire, outputWire, std::move(registers)));
    }
}

void createSubBlocks(KvFitChipBuildContext &context, const std::vector<KvIpBlock> &blocks,
                     const KvInstanceIndexList &indices, IKvExprContext &chain,
                     KvElementParts &element)
{
    for (const KvIpBlock &block : blocks) {
        // The children of one record are instances 0 to count-1 under this element.
        const int count = evaluateConnectivityCount(chain, indices, block.count);
        for (int j = 0; j < count; ++j) {
            context.chargeWork();
            const KvInstanceIndexList list = pushed(indices, j);
            const KvFitChipLocation location(block.type, j, element.location);
            // A wounded child is left out, but its number stays taken, so the other children keep
            // their numbers.
            if (context.wounded.isWounded(location))
                continue;
            KvFitChipPortGroups ports;
            for (const KvIpTerm &term : block.terms) {
                const std::vector<QString> wires = names(context, chain, list, term.wire);
                // Each name the term's wire text expands to becomes the next bit of the child's
                // port, attached to that wire of this element.
                for (int bit = 0; bit < int(wires.size()); ++bit) {
                    auto port =
                        std::make_unique<KvFitChipPort>(location, term.name, bit, term.displayName,
                                                        int(term.type), int(term.direction), false);
                    const KvFitChipWire *wire = element.wires.at(wires[std::size_t(bit)]);
                    element.attachments[wire].push_back(port.get());
                    ports[term.name].push_back(std::move(port));
                }
            }
            const QString displayName = evaluateConnectivityText(chain, list, block.displayName);
            const QString displayPath = evaluateConnectivityText(chain, list, block.displayPath);
            // The child carries only its ports; its wires stay in this element, joined through the
            // attachments above.
            auto child = std::make_unique<KvChipElementSpec>(
                location, displayName, displayPath, std::move(ports), KvChipElementList(),
                KvFitChipMuxList(), KvFitChipSwitchList(), KvFitChipWireList(),
                KvFitChipAttachments(), std::vector<KvFitChipRegister>());
            // The dependent block types are recorded in the context, keyed by the child.
            if (!block.dependentBlocks.isEmpty()) {
                std::vector<QString> &types = context.dependentBlockTypes[child.get()];
                for (const QString &type : block.dependentBlocks)
                    types.push_back(type);
            }
            element.children.push_back(std::move(child));
        }
    }
}

// Attaches the ports of an included child to this element's wires, one wire per port bit, in
// order.
void connectIncludePorts(KvFitChipBuildContext &context, const KvIpInclude &include,
                         KvChipElementSpec &child, const KvInstanceIndexList &indices,
                         IKvExprContext &chain, KvElementParts &element)
{
    // The reader keeps connections in a hash; sorted by wire text they are
    // applied in the same order on every run.
    QStringList keys = include.connections.keys();
    std::sort(keys.begin(), keys.end());
    for (const QString &key : keys) {
        const QPair<QString, QString> &connection = include.connections.value(key);
        // The wire names are expanded, and charged, before the condition is tested, so a skipped
        // connection still costs their work.
        const std::vector<QString> wires = names(context, chain, indices, key);
        // connection.second is the condition text, and connection.first is the port name.
        if (!evaluateConnectivityBool(chain, indices, connection.second))
            continue;
        const QString portName = evaluateConnectivityText(chain, indices, connection.first);
        // The j-th name goes to bit j. Fewer names than bits leave the upper bits unattached; more
        // names throw below.
        for (std::size_t j = 0; j < wires.size(); ++j) {
            const KvFitChipWire *wire = element.wires.find(wires[j]);
            if (!wire) {
                throw KvFitChipBuilderException(
                    KvError(trElement("Wire '%1$s' does not exist for port conn.")
                                .replace(QStringLiteral("%1$s"), wires[j])));
            }
            const auto &bits = child.ports.at(portName);
            // Past the port's last bit there is no port to attach.
            if (j >= bits.size()) {
                throw KvFitChipBuilderException(KvError(
                    trElement("The connection of '%1' names %2 wires, but the port '%3' of %4 has %5 "
                       "bits.")
                        .arg(key, QString::number(wires.size()), portName, child.location.text(),
                             QString::number(bits.size()))));
            }
            element.attachments[wire].push_back(bits[j].get());
        }
    }
}

bool hasOnlyPorts(const KvIpConnectivity &description)
{
    // Switches and registers do not count, so a description with only ports, registers and
    // switches still has only ports.
    return description.wires.empty() && description.muxes.empty() && description.blocks.empty()
        && description.includes.empty();
}

} // namespace fitlib
} // namespace fitter
} // namespace config_toolkit
} // namespace orvo
