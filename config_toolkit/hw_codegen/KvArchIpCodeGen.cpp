/*
 * Turns the switches the routes pass into OR statements on the route-enable registers of the
 * blocks that hold them. addRoutes rebuilds m_masks from nothing on each call. includes and
 * sourceLines only read m_masks, through registerMaskIncludes and registerMaskStatements, and
 * headerLines adds nothing.
 */
#include "KvArchIpCodeGen.h"

#include "KvConnectivityGenException.h"

#include "config_toolkit/fitter/fitlib/KvChipElementSpec.h"
#include "config_toolkit/fitter/fitlib/KvFitChipSwitch.h"
#include "config_toolkit/fitter/fitlib/KvFitEnums.h"

#include <QCoreApplication>

namespace orvo {
namespace config_toolkit {
namespace config_hw {
namespace codegen {

using fitter::fitlib::KvFitChipSwitch;
using fitter::fitlib::KvFitRegisterControl;

KvArchIpCodeGen::KvArchIpCodeGen(const fitter::fitlib::KvResourceHierarchy &hierarchy)
    : m_hierarchy(hierarchy)
{ }

KvArchIpCodeGen::~KvArchIpCodeGen() = default;

std::vector<QString> KvArchIpCodeGen::includes() const { return registerMaskIncludes(m_masks); }

std::vector<QString> KvArchIpCodeGen::headerLines() const { return {}; }

std::vector<QString> KvArchIpCodeGen::sourceLines() const
{
    static const QString statement = QStringLiteral("%1 |= %2;");
    return registerMaskStatements(m_masks, statement);
}

void KvArchIpCodeGen::addRoutes(const KvRouteTreeWalks &walks)
{
    // Cleared first, so the masks reflect only these walks, as the interface requires.
    m_masks.clear();
    for (const KvRouteTreeWalk &walk : walks) {
        for (const KvRouteTreeWalk::Step &step : walk.steps()) {
            const KvFitChipSwitch *routeSwitch = step.routeSwitch();
            // A step without a switch sets no register.
            if (!routeSwitch)
                continue;
            // The block is found by the switch's location; without it there is no register to set,
            // so the whole call throws.
            const auto *block = m_hierarchy.findNode(routeSwitch->location());
            if (!block)
                throw KvConnectivityGenException(
                    QCoreApplication::translate(
                        "KvArchIpCodeGen",
                        "The route of net '%1' uses %2, whose block %3 is not on the device.")
                        .arg(walk.net().name, routeSwitch->toString(),
                             routeSwitch->location().text()));
            // Each ROUTE_ENABLE setting of the block adds its mask under the register's name;
            // settings with other controls are ignored.
            for (const auto &setting : block->registers) {
                if (setting.control == int(KvFitRegisterControl::ROUTE_ENABLE))
                    m_masks[setting.name].insert(setting.mask);
            }
        }
    }
}

} // namespace codegen
} // namespace config_hw
} // namespace config_toolkit
} // namespace orvo
