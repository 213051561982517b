/*
 * Holds the helpers the IP-block connectors share: finding the block instance they add to,
 * reaching single bits of its port lists with or without an exception, filling the pin location
 * template, and storing wires under fixed names only while the name is still free.
 */
#include "KvConnectorSignalWires.h"

#include "KvFitChipBuildContext.h"
#include "KvFitChipBuilderException.h"

#include <QCoreApplication>

#include <stdexcept>

namespace orvo {
namespace config_toolkit {
namespace fitter {
namespace fitlib {
namespace fitchipbuilder {

KvChipElementSpec *connectorTargetInstance(const KvFitChipBuildContext &context,
                                           const QString &block, bool noInstancesIsMissing)
{
    const auto type = context.ipBlockElements.find(block);
    if (type == context.ipBlockElements.end())
        return nullptr;
    if (noInstancesIsMissing && type->second.empty())
        return nullptr;
    const auto instance = type->second.find(0);
    // A stored but null instance 0 counts as missing and throws.
    if (instance == type->second.end() || !instance->second)
        throw std::out_of_range("The chip has no instance 0 of block '" + block.toStdString()
                                + "'.");
    return instance->second.get();
}

KvFitChipPort *portBitOrNull(const KvChipElementSpec &instance, const QString &portName,
                             std::int64_t index)
{
    const auto port = instance.ports.find(portName);
    // The negative check comes first, so the unsigned comparison never sees a wrapped negative
    // index.
    if (port == instance.ports.end() || index < 0
        || std::uint64_t(index) >= std::uint64_t(port->second.size()))
        return nullptr;
    return port->second[std::size_t(index)].get();
}

KvFitChipPort *portBitAt(const KvChipElementSpec &instance, const QString &portName,
                         std::int64_t index)
{
    if (KvFitChipPort *bit = portBitOrNull(instance, portName, index))
        return bit;
    throw std::out_of_range("No bit " + std::to_string(index) + " of port '"
                            + portName.toStdString() + "' in "
                            + instance.location.text().toStdString());
}

QString pinLocationText(const QString &pinTemplate, int port, int pin)
{
    // One pass, so that digits the first replacement brings in are not
    // taken for a second placeholder.
    return pinTemplate.arg(QString::number(port), QString::number(pin));
}

void requireFreeWireName(const KvFitChipWireTable &wires, const QString &name)
{
    // Only the name is compared; a wire of the same name from any earlier step counts as taken.
    if (wires.contains(name))
        throw KvFitChipBuilderException(
            KvError(QCoreApplication::translate("KvConnectorSignalWires",
                                                "The wire name '%1' is already taken.")
                        .arg(name)));
}

KvFitChipWire *storeFixedNameWire(KvFitChipWireTable &wires, std::unique_ptr<KvFitChipWire> wire)
{
    requireFreeWireName(wires, wire->name());
    // The name is copied before the call because the argument that moves the wire may be evaluated
    // before the one that reads its name.
    const QString name = wire->name();
    // After the check above, insertIfAbsent finds the name free, so the returned wire is the one
    // passed in.
    return wires.insertIfAbsent(name, std::move(wire));
}

} // namespace fitchipbuilder
} // namespace fitlib
} // namespace fitter
} // namespace config_toolkit
} // namespace orvo
