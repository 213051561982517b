/*
 * Builds one chip element from its location and the resources it takes over, so that the element
 * owns its subtree, muxes, switches, wires and registers.
 */
#include "KvChipElementSpec.h"

#include <stdexcept>

namespace orvo {
namespace config_toolkit {
namespace fitter {
namespace fitlib {

namespace {

const KvFitChipLocation &withParts(const KvFitChipLocation &location)
{
    if (location.isEmpty())
        throw std::invalid_argument("A chip element needs a location with at least one part");
    return location;
}

} // namespace

// Members are set up in declaration order, so name's initializer runs withParts first; it throws
// on an empty location before either back() call can touch an empty vector. Moving index above
// name would break this.
KvChipElementSpec::KvChipElementSpec(const KvFitChipLocation &location_,
                                     const QString &displayName_, const QString &displayPath_,
                                     KvFitChipPortGroups &&ports_, KvChipElementList &&children_,
                                     KvFitChipMuxList &&muxes_, KvFitChipSwitchList &&switches_,
                                     KvFitChipWireList &&wires_,
                                     KvFitChipAttachments &&attachments_,
                                     std::vector<KvFitChipRegister> &&registers_)
    : name(withParts(location_).names().back()), index(location_.indices().back()),
      location(location_), displayName(displayName_), displayPath(displayPath_),
      ports(std::move(ports_)), children(std::move(children_)), muxes(std::move(muxes_)),
      switches(std::move(switches_)), wires(std::move(wires_)),
      attachments(std::move(attachments_)), registers(std::move(registers_))
{ }

} // namespace fitlib
} // namespace fitter
} // namespace config_toolkit
} // namespace orvo
