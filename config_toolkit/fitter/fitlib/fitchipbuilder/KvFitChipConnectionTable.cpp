#include "KvFitChipConnectionTable.h"

namespace orvo {
namespace config_toolkit {
namespace fitter {
namespace fitlib {
namespace fitchipbuilder {

void KvFitChipConnectionTable::append(KvFitChipWire *source, const QString &group,
                                      KvFitChipWire *wire)
{
    const auto found = m_entryOf.emplace(source, m_entries.size());
    if (found.second)
        m_entries.push_back(Entry { source, {} });
    // A source has a handful of groups at most: a scan beats a second index.
    std::vector<Group> &groups = m_entries[found.first->second].groups;
    for (Group &g : groups) {
        if (g.group == group) {
            g.wires.push_back(wire);
            return;
        }
    }
    groups.push_back(Group { group, { wire } });
}

const std::vector<KvFitChipWire *> *KvFitChipConnectionTable::find(const KvFitChipWire *source,
                                                                   const QString &group) const
{
    const auto entry = m_entryOf.find(source);
    if (entry == m_entryOf.end())
        return nullptr;
    for (const Group &g : m_entries[entry->second].groups) {
        if (g.group == group)
            return &g.wires;
    }
    return nullptr;
}

} // namespace fitchipbuilder
} // namespace fitlib
} // namespace fitter
} // namespace config_toolkit
} // namespace orvo
