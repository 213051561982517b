#pragma once

#include "config_toolkit/fitter/fitlib/KvChipElementSpec.h"
#include "config_toolkit/fitter/fitlib/KvFitChipLocation.h"
#include "config_toolkit/fitter/fitlib/KvFitChipPort.h"
#include "config_toolkit/fitter/fitlib/KvFitEnums.h"

#include <QString>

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

} // namespace kvtest
