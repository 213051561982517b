#pragma once

#include "KvConnectivityText.h"
#include "KvInsertionOrderedMap.h"

#include "config_toolkit/KvResultOrError.h"
#include "config_toolkit/devicedb/KvWoundedResources.h"
#include "config_toolkit/fitter/fitlib/KvChipElementSpec.h"
#include "config_toolkit/fitter/fitlib/KvFitChipAnnotations.h"
#include "config_toolkit/zuv_arch/KvIpConnectivity.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

namespace orvo {
namespace config_toolkit {
namespace devicedb {
struct KvDcDevice;
}
namespace expressions {
class IKvExprContext;
}
namespace fitter {
namespace fitlib {

struct KvElementParts;

// The top-level IP-block elements: element name (the description's type),
// then instance index. Both levels iterate in insertion order.
using KvIpBlockInstanceElements = KvInsertionOrderedMap<int, std::unique_ptr<KvChipElementSpec>>;
using KvIpBlockElementTable = KvInsertionOrderedMap<QString, KvIpBlockInstanceElements>;
// Sub-block element -> the type paths of its DependentBlock entries.
using KvDependentBlockTypes = KvInsertionOrderedMap<KvChipElementSpec *, std::vector<QString>>;

// Where an included description comes from: (type name, version).
using KvIpConnectivityLoader =
    std::function<KvResultOrError<const zuv_orvo::KvIpConnectivity *>(const QString &, int)>;

// Includes nest at most this deep below a top-level element. A description
// may include itself while a count ends the recursion further down; past
// this depth the build fails instead of running out of stack.
constexpr int kMaxIncludeDepth = 32;

// Resources, entries and repeats that one chip build may create in all.
// One count is bounded by kMaxConnectivityRepeat, but counts nest (a count
// of includes of a count of muxes of a count of inputs ...), so the build
// keeps one budget for the product.
constexpr std::int64_t kMaxChipBuildWork = std::int64_t(1) << 22;

// The working state of one chip build: one element per IP block instance of
// the device, the side tables, and the dependency maps between elements.
// The constructor builds it all or throws: KvFitChipBuilderException for
// device data that cannot be loaded or turned into elements,
// std::runtime_error for a load result without value or error, and
// std::out_of_range (prefixed with the IP block's type and version) for a
// missing wire or port.
class KvFitChipBuildContext
{
public:
    explicit KvFitChipBuildContext(const devicedb::KvDcDevice &device);
    // An empty context over the device for building single elements:
    // nothing is loaded; includes come from the loader.
    KvFitChipBuildContext(const devicedb::KvDcDevice *device, KvIpConnectivityLoader loader);
    KvFitChipBuildContext(const KvFitChipBuildContext &) = delete;
    KvFitChipBuildContext &operator=(const KvFitChipBuildContext &) = delete;

    void buildIpBlockElements();
    void linkDependentBlocks();

    // Follows the includes of the element under construction: a sub-block
    // include adds child elements, any other merges the included resources
    // into the element.
    void applyIncludes(const std::vector<zuv_orvo::KvIpInclude> &includes,
                       const KvInstanceIndexList &indices, expressions::IKvExprContext &chain,
                       KvElementParts &element);

    // Counts `amount` units of work against kMaxChipBuildWork (or the
    // budget set below); past it KvFitChipBuilderException.
    void chargeWork(std::int64_t amount = 1);
    void setWorkBudget(std::int64_t budget) { m_workBudget = budget; }

    const devicedb::KvDcDevice *device = nullptr;
    devicedb::KvWoundedResources wounded;
    KvIpBlockElementTable ipBlockElements;
    KvFitChipAnnotations annotations;
    KvDependentBlockTypes dependentBlockTypes;
    KvChipElementDependencies dependencies;
    KvChipElementDependencies dependents;

private:
    // Removes what the side tables hold about an element that is discarded.
    void forgetSubtree(const KvChipElementSpec &element);

    KvIpConnectivityLoader m_loadConnectivity;
    int m_includeDepth = 0;
    std::int64_t m_work = 0;
    std::int64_t m_workBudget = kMaxChipBuildWork;
};

struct KvTypePathHash
{
    std::size_t operator()(const QString &text) const { return qHash(text); }
};

// Type path ("blk", "blk.sub") -> every element of that path, breadth
// first over the table's order.
std::unordered_map<QString, std::vector<KvChipElementSpec *>, KvTypePathHash>
elementsByTypePath(const KvIpBlockElementTable &ipBlockElements);

// The element and its descendants -> the IP block type; the first entry of a
// location stays.
void recordIpBlockOfLocations(
    const KvChipElementSpec &element, const QString &typeName,
    std::unordered_map<KvFitChipLocation, QString, KvFitChipLocationHash> &ipBlockOfLocation);

} // namespace fitlib
} // namespace fitter
} // namespace config_toolkit
} // namespace orvo
