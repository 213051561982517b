// An IP block's connectivity description comes from the device-support
// library: whatever it holds, building an element from it gives the element
// or one of the build's failures (an exception the chip builder reports),
// never a crash, a hang or unbounded memory. Every included description is
// the input itself, so includes form cycles of any depth.
#include "config_toolkit/devicecontexts/KvExprContextIpBlock.h"
#include "config_toolkit/devicecontexts/KvExprContextPinPackage.h"
#include "config_toolkit/zuv_arch/KvHwIpBlocks.h"
#include "config_toolkit/expressions/KvExprContextChain.h"
#include "config_toolkit/expressions/KvExprContextFormatting.h"
#include "config_toolkit/fitter/fitlib/fitchipbuilder/KvElementFromConnectivity.h"
#include "config_toolkit/fitter/fitlib/fitchipbuilder/KvFitChipBuildContext.h"
#include "config_toolkit/fitter/fitlib/fitchipbuilder/KvFitChipBuilderException.h"
#include "config_toolkit/zuv_arch/KvIpConnectivityReader.h"

#include "KvFuzzInputFile.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <typeinfo>
#include <vector>

using namespace orvo::config_toolkit;
using namespace orvo::config_toolkit::fitter::fitlib;

namespace {

// A budget well below the library's: each input stays quick, and the
// budget's own check is reached often.
constexpr std::int64_t kFuzzWorkBudget = 20000;

void check(bool condition)
{
    if (!condition)
        abort();
}

bool ownWire(const KvChipElementSpec &element, const KvFitChipWire *wire)
{
    return std::any_of(element.wires.begin(), element.wires.end(),
                       [wire](const auto &own) { return own.get() == wire; });
}

// What every built element holds: resources owned by the element and
// pointing only at its own wires, port bits in index order, and children
// under the element's location.
void checkElement(const KvChipElementSpec &element)
{
    check(!element.location.isEmpty() && element.name == element.location.names().back());
    for (const auto &group : element.ports) {
        check(!group.second.empty());
        for (std::size_t i = 0; i < group.second.size(); ++i)
            check(group.second[i]->blockLocation() == element.location);
    }
    for (const auto &mux : element.muxes) {
        for (const KvFitChipWire *wire : mux->inputs())
            check(ownWire(element, wire));
        for (const KvFitChipWire *wire : mux->outputs())
            check(ownWire(element, wire));
    }
    for (const auto &sw : element.switches)
        check(ownWire(element, sw->inputWire()) && ownWire(element, sw->outputWire()));
    for (const auto &entry : element.attachments)
        check(ownWire(element, entry.first) && !entry.second.empty());
    for (const auto &child : element.children) {
        // Compared by parts: a type name may itself hold a ".".
        std::vector<QString> names = child->location.names();
        std::vector<int> indices = child->location.indices();
        check(!names.empty());
        names.pop_back();
        indices.pop_back();
        check(names == element.location.names() && indices == element.location.indices());
        checkElement(*child);
    }
}

void build(const zuv_orvo::KvIpConnectivity &description)
{
    zuv_arch::KvHwIpBlockInstance record;
    record.type = QStringLiteral("blk");
    record.version = 1;
    record.parameters.insert(QStringLiteral("n"), 2);
    config_hw::eval::KvExprContextIpBlock ipBlock(&record);
    expressions::KvExprContextFormatting formatting;
    config_hw::eval::KvExprContextPinPackage pins(nullptr);
    expressions::KvExprContextChain chain { &ipBlock, &formatting, &pins };

    KvFitChipBuildContext context(nullptr, [&description](const QString &, int) {
        return KvResultOrError<const zuv_orvo::KvIpConnectivity *>(&description);
    });
    context.setWorkBudget(kFuzzWorkBudget);
    try {
        const std::unique_ptr<KvChipElementSpec> element = buildElementFromConnectivity(
            context, KvFitChipLocation(), description, chain, KvInstanceIndexList { 0 });
        check(element != nullptr);
        checkElement(*element);
    } catch (const fitchipbuilder::KvFitChipBuilderException &) {
    } catch (const KvFitChipLocationParseException &) {
    } catch (const std::out_of_range &) {
    } catch (const std::runtime_error &e) {
        // Only the plain kind: an evaluation with neither value nor error.
        check(typeid(e) == typeid(std::runtime_error));
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    kvfuzz::initInputFile(argc, argv, QStringLiteral("ip_connectivity.xml"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString &path = kvfuzz::writeInputFile(data, size);
    const auto read = devicedb::readIpConnectivity(path, false);
    if (read.hasValue())
        build(*read.value());
    return 0;
}
