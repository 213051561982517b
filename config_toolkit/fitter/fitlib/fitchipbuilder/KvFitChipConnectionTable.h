#pragma once

#include "config_toolkit/fitter/fitlib/KvFitChipWire.h"

#include <QString>

#include <unordered_map>
#include <vector>

namespace orvo {
namespace config_toolkit {
namespace fitter {
namespace fitlib {
namespace fitchipbuilder {

// For a device-level wire, the wires that continue it, grouped by a group
// text (possibly empty). The chip builder turns every (source, group) entry
// into one connection switch or multiplexer. Sources and their groups
// iterate in the order they were first added, so the same device data always
// gives the same connection resources in the same order.
class KvFitChipConnectionTable
{
public:
    struct Group
    {
        QString group;
        std::vector<KvFitChipWire *> wires;
    };
    struct Entry
    {
        KvFitChipWire *source;
        std::vector<Group> groups;
    };

    // Appends the wire to the source's list under the group; the same wire
    // may be appended more than once.
    void append(KvFitChipWire *source, const QString &group, KvFitChipWire *wire);
    // The wires under (source, group), or null when there are none.
    const std::vector<KvFitChipWire *> *find(const KvFitChipWire *source,
                                             const QString &group) const;

    const std::vector<Entry> &entries() const { return m_entries; }
    bool empty() const { return m_entries.empty(); }

private:
    std::vector<Entry> m_entries;
    std::unordered_map<const KvFitChipWire *, std::size_t> m_entryOf;
};

} // namespace fitchipbuilder
} // namespace fitlib
} // namespace fitter
} // namespace config_toolkit
} // namespace orvo
