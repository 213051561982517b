/*
 * Collects the masks of firmware-set registers from every switch step of the route walks, grouped
 * per register name in a set so that a mask met on several routes is kept once. sourceLines turns
 * each register into one assignment of its OR-ed masks, and includes asks for the driver header
 * only when there is at least one.
 */
#include "KvSwitchCodeGen.h"

#include "config_toolkit/fitter/fitlib/KvFitChipSwitch.h"
#include "config_toolkit/fitter/fitlib/KvFitEnums.h"

namespace orvo {
namespace config_toolkit {
namespace config_hw {
namespace codegen {

using fitter::fitlib::KvFitChipSwitch;
using fitter::fitlib::KvFitRegisterControl;

KvSwitchCodeGen::KvSwitchCodeGen() = default;

KvSwitchCodeGen::~KvSwitchCodeGen() = default;

std::vector<QString> KvSwitchCodeGen::includes() const { return registerMaskIncludes(m_masks); }

std::vector<QString> KvSwitchCodeGen::headerLines() const { return {}; }

std::vector<QString> KvSwitchCodeGen::sourceLines() const
{
    // e.g. masks A and B for register R give "R = A |\n\t\tB;".
    static const QString statement = QStringLiteral("%1 = %2;");
    return registerMaskStatements(m_masks, statement);
}

void KvSwitchCodeGen::addRoutes(const KvRouteTreeWalks &walks)
{
    // Cleared so that each addRoutes call reflects only the walks passed to it.
    m_masks.clear();
    for (const KvRouteTreeWalk &walk : walks) {
        for (const KvRouteTreeWalk::Step &step : walk.steps()) {
            const KvFitChipSwitch *routeSwitch = step.routeSwitch();
            if (!routeSwitch)
                continue;
            for (const auto &setting : routeSwitch->registers()) {
                // Registers under any other control are left out; when no used switch has a
                // firmware register, no statement and no include result.
                if (setting.control == int(KvFitRegisterControl::FIRMWARE))
                    m_masks[setting.name].insert(setting.mask);
            }
        }
    }
}

} // namespace codegen
} // namespace config_hw
} // namespace config_toolkit
} // namespace orvo
