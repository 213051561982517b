#pragma once

#include "KvFitChipWire.h"

#include <QHash>
#include <QString>

#include <memory>
#include <vector>

namespace orvo {
namespace config_toolkit {
namespace fitter {
namespace fitlib {

// Wires by name while a chip is built. It iterates in insertion order, so the
// same device data always gives the same chip.
class KvFitChipWireTable
{
public:
    // Keeps the wire under its name unless the name is taken; then the wire
    // passed in is destroyed and the one already there is returned.
    KvFitChipWire *insertIfAbsent(const QString &name, std::unique_ptr<KvFitChipWire> wire);
    // The wire under the name; std::out_of_range when there is none.
    KvFitChipWire *at(const QString &name) const;
    // The wire under the name, or null.
    KvFitChipWire *find(const QString &name) const;
    bool contains(const QString &name) const { return m_byName.contains(name); }
    std::size_t size() const { return m_wires.size(); }
    // Hands the wires over in insertion order and leaves the table empty.
    std::vector<std::unique_ptr<KvFitChipWire>> takeWires();

private:
    std::vector<std::unique_ptr<KvFitChipWire>> m_wires;
    QHash<QString, KvFitChipWire *> m_byName;
};

} // namespace fitlib
} // namespace fitter
} // namespace config_toolkit
} // namespace orvo
