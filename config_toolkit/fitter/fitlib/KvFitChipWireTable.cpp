/*
 * Collects wires while a chip is built: the vector owns them in insertion order, and the hash maps
 * each name to the same pointer.
 */
#include "KvFitChipWireTable.h"

#include <stdexcept>

namespace orvo {
namespace config_toolkit {
namespace fitter {
namespace fitlib {

KvFitChipWire *KvFitChipWireTable::insertIfAbsent(const QString &name,
                                                  std::unique_ptr<KvFitChipWire> wire)
{
    if (KvFitChipWire *kept = m_byName.value(name))
        return kept;
    // Checked only on a miss: passing null for a name already present still returns the kept wire.
    if (!wire)
        throw std::invalid_argument("No wire given for " + name.toStdString());
    KvFitChipWire *stored = wire.get();
    m_wires.push_back(std::move(wire));
    m_byName.insert(name, stored);
    return stored;
}

KvFitChipWire *KvFitChipWireTable::at(const QString &name) const
{
    KvFitChipWire *wire = m_byName.value(name);
    if (!wire)
        throw std::out_of_range("No wire named " + name.toStdString());
    return wire;
}

KvFitChipWire *KvFitChipWireTable::find(const QString &name) const { return m_byName.value(name); }

std::vector<std::unique_ptr<KvFitChipWire>> KvFitChipWireTable::takeWires()
{
    // The hash is cleared so that no name points at a wire the table no longer owns.
    m_byName.clear();
    std::vector<std::unique_ptr<KvFitChipWire>> wires;
    wires.swap(m_wires);
    return wires;
}

} // namespace fitlib
} // namespace fitter
} // namespace config_toolkit
} // namespace orvo
