/*
 * Wires the device's pins into the chip from three loads: the arch view, the pins record and the
 * pin package. All three are loaded before any error is checked, so a failed load always throws
 * KvFitChipBuilderException before a missing record is noticed. padGroups maps each bonded pad to
 * its pin's pads, and padFunctions collects the functions a GPIO pad carries. connect turns each
 * function into a wire through the base class, puts pelra bits on those wires, records pin mux
 * selections in the context's annotations and adds one aux multiplexer per pad.
 */
#include "KvFixedFunctionConnector.h"

#include "KvConnectorSignalWires.h"
#include "KvFitChipBuildContext.h"

#include "config_toolkit/KvGeneratorUtils.h"
#include "config_toolkit/devicedb/KvDieViews.h"
#include "config_toolkit/devicedb/KvPinPackage.h"
#include "config_toolkit/devicedb/KvZuvVantryArchView.h"
#include "config_toolkit/fitter/fitlib/KvFitChipMux.h"

#include <QDebug>

#include <stdexcept>

namespace orvo {
namespace config_toolkit {
namespace fitter {
namespace fitlib {
namespace fitchipbuilder {

using zuv_arch::KvHwPad;
using zuv_arch::KvHwPadFunction;
using zuv_arch::KvHwPins;

namespace {

// A load's error first; whether it carries a record is checked after all
// loads have had their errors looked at.
template<typename T>
void fixedFunctionThrowIfFailed(const KvResultOrError<const T *> &result)
{
    if (result.error().isError())
        throw KvFitChipBuilderException(result.error());
}

template<typename T>
const T &fixedFunctionRecordOf(const KvResultOrError<const T *> &result)
{
    // This runs only after all three loads passed fixedFunctionThrowIfFailed, so what is left is a
    // result with no error and no usable record, reported as std::runtime_error.
    if (!result.hasValue() || !result.value())
        throw std::runtime_error(result.error().message().toStdString());
    return *result.value();
}

} // namespace

KvFixedFunctionConnector::KvFixedFunctionConnector(KvFitChipBuildContext *context,
                                                   KvFitChipMuxList *muxes,
                                                   KvFitChipWireTable *wires,
                                                   KvFitChipAttachments *attachments,
                                                   KvFitChipConnectionTable *connections)
    : KvIpBlockConnector(context, wires, attachments, connections), muxes(muxes)
{ }

KvFixedFunctionConnector::~KvFixedFunctionConnector() = default;

KvFixedFunctionConnector::PadGroups
KvFixedFunctionConnector::padGroups(const devicedb::KvPinPackage &package)
{
    PadGroups groups;
    // std::map keeps its keys sorted, so connect later walks pads in name order rather than
    // package order. Example: a pin with pads P0_1 and VREF gives both names the list {P0_1,
    // VREF}.
    for (const zuv_arch::KvHwPackagePin &pin : package.pins())
        for (const QString &pad : pin.pads)
            groups.emplace(pad, pin.pads);
    return groups;
}

std::vector<const KvHwPadFunction *>
KvFixedFunctionConnector::padFunctions(const KvHwPins &pins, const KvHwPad &pad,
                                       const std::vector<QString> &padNames)
{
    std::vector<const KvHwPadFunction *> functions;
    for (const KvHwPadFunction &function : pad.functions)
        functions.push_back(&function);
    // Skips the pad itself, which is already added, and any sibling with a port, which is a GPIO
    // pad of its own.
    for (const QString &name : padNames) {
        const KvHwPad &sibling = pins.pads.at(name);
        if (name == pad.name || sibling.port != -1)
            continue;
        for (const KvHwPadFunction &function : sibling.functions)
            functions.push_back(&function);
    }
    return functions;
}

QString KvFixedFunctionConnector::portNameOf(int functionType)
{
    // HV and every other type map to no list, so connect gives them no ovak bit, though HV still
    // feeds the aux multiplexer.
    switch (functionType) {
    case KvHwPadFunction::ANALOG:
        return QStringLiteral("analog");
    case KvHwPadFunction::AUX:
        return QStringLiteral("aux");
    case KvHwPadFunction::PELRA:
        return QStringLiteral("pelra");
    default:
        return QString();
    }
}

void KvFixedFunctionConnector::connect()
{
    const auto arch = devicedb::archViewOf(*context->device);
    const auto pinsLoad = devicedb::getOrLoadPins(*context->device);
    const auto packageLoad = devicedb::loadPinPackage(*context->device);
    fixedFunctionThrowIfFailed(arch);
    fixedFunctionThrowIfFailed(pinsLoad);
    fixedFunctionThrowIfFailed(packageLoad);
    const KvHwPins &pins = fixedFunctionRecordOf(pinsLoad);
    const devicedb::KvPinPackage &package = fixedFunctionRecordOf(packageLoad);
    const QString pinTemplate = fixedFunctionRecordOf(arch).pinResourceType;

    const KvChipElementSpec *ovak = connectorTargetInstance(*context, QStringLiteral("ovak"));
    if (!ovak)
        return;

    static const QString pinsGroup = QStringLiteral("PINS");
    static const QString auxPort = QStringLiteral("aux");
    static const QString analogPort = QStringLiteral("analog");
    // emplace keeps the first selection met for a bit, so a later function on the same bit adds
    // none.
    auto &selections = context->annotations.pinMuxSelections;

    const PadGroups groups = padGroups(package);
    for (const auto &group : groups) {
        const auto found = pins.pads.find(group.first);
        // A package pad absent from the pins record is logged and skipped rather than stopping the
        // build.
        if (found == pins.pads.end()) {
            qDebug().noquote()
                << QStringLiteral("Invalid JUX pin package data. '%1' not found.").arg(group.first);
            continue;
        }
        const KvHwPad &pad = found->second;
        const QString locationText = pinLocationText(pinTemplate, pad.port, pad.portPin);
        const KvFitChipLocation location = KvFitChipLocation::fromString(locationText);
        if (pad.port == -1)
            continue;
        // A wounded pin gets no wires, no selections and no aux multiplexer.
        if (context->wounded.isWounded(location))
            continue;

        const std::int64_t pinIndex = pinBitIndex(pad.port, pad.portPin);
        std::vector<KvFitChipWire *> auxInputs;
        for (const KvHwPadFunction *function : padFunctions(pins, pad, group.second)) {
            KvFitChipWire *wire = getOrCreateWire(function->location, pinsGroup);
            // Collected before the port check, so AUX and HV wires feed the aux multiplexer even
            // when their own location names no port on the chip.
            if (function->type == KvHwPadFunction::AUX || function->type == KvHwPadFunction::HV)
                auxInputs.push_back(wire);
            // The wire stays in the table even when this returns null; only the bit steps are
            // skipped.
            if (!findPort(function->location))
                continue;
            const QString portName = portNameOf(function->type);
            if (portName.isEmpty())
                continue;
            const bool pelra = function->type == KvHwPadFunction::PELRA;
            // Each pin owns 32 consecutive pelra bits, chosen by the function's sel: pinIndex 5
            // with sel 3 gives bit 163. Analog and aux functions use the pin's own bit.
            const std::int64_t bitIndex = pelra ? pinIndex * 32 + function->sel : pinIndex;
            KvFitChipPort *bit = portBitAt(*ovak, portName, bitIndex);
            // Only pelra bits are put on the function's wire here; analog bits are joined in the
            // pass below.
            if (pelra)
                attach(wire, bit);
            if (!function->define.isEmpty())
                selections.emplace(
                    bit, KvPinMuxSelection { function->define, locationText, function->type });
        }

        if (!auxInputs.empty()) {
            KvFitChipPort *auxBit = portBitAt(*ovak, auxPort, pinIndex);
            // Stored before the multiplexer refers to it: a taken name stops
            // the build with nothing pointing at a wire the table refused.
            KvFitChipWire *auxWire = storeFixedNameWire(
                *wires, std::make_unique<KvFitChipWire>(auxBit->name(), QString()));
            attach(auxWire, auxBit);
            // One multiplexer per pad, named after its aux wire, leading from the pad's AUX and HV
            // wires onto that wire.
            muxes->push_back(std::make_unique<KvFitChipMux>(
                auxWire->name(), QString(), true, false, 1, auxInputs,
                std::vector<KvFitChipWire *> { auxWire }));
        }
    }

    if (ovak->ports.find(analogPort) == ovak->ports.end())
        return;
    // Walks every pad of the pins record, not only the bonded and unwounded ones of the first
    // pass, so pads skipped above still get their analog wire.
    for (const auto &entry : pins.pads) {
        const KvHwPad &pad = entry.second;
        if (pad.port == -1)
            continue;
        KvFitChipPort *bit = portBitAt(*ovak, analogPort, pinBitIndex(pad.port, pad.portPin));
        KvFitChipWire *padWire = storeFixedNameWire(
            *wires, std::make_unique<KvFitChipWire>(toCIdentifier(pad.name), QString()));
        attach(padWire, bit);
        // The analog bit thus sits on the pad's own wire and on the wire of each ANALOG function
        // the pad carries.
        for (const KvHwPadFunction &function : pad.functions) {
            if (function.type == KvHwPadFunction::ANALOG)
                attach(getOrCreateWire(function.location, pinsGroup), bit);
        }
    }
}

} // namespace fitchipbuilder
} // namespace fitlib
} // namespace fitter
} // namespace config_toolkit
} // namespace orvo
