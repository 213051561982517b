/*
 * Builds the working state of one chip build from a device: for each IP block instance with a
 * positive version it loads the connectivity description, evaluates it through a chain of IP
 * block, formatting and pin package contexts, and files the resulting element by element name and
 * instance index. When the device constructor runs, buildIpBlockElements must come before
 * linkDependentBlocks, because the latter indexes the finished element table. applyIncludes
 * recurses through included descriptions under a depth guard and a shared work budget, merging
 * resources into the element under construction or adding child elements. A duplicate element is
 * dropped, and its pointers are first purged from the side tables.
 */
#include "KvFitChipBuildContext.h"

#include "KvElementFromConnectivity.h"
#include "KvFitChipBuilderException.h"

#include "config_toolkit/devicecontexts/KvExprContextIpBlock.h"
#include "config_toolkit/devicecontexts/KvExprContextPinPackage.h"
#include "config_toolkit/devicedb/KvDcDevice.h"
#include "config_toolkit/devicedb/KvIpBlocksReader.h"
#include "config_toolkit/devicedb/KvIpConnectivityIndex.h"
#include "config_toolkit/devicedb/KvPinPackage.h"
#include "config_toolkit/expressions/KvExprContextChain.h"
#include "config_toolkit/expressions/KvExprContextFormatting.h"

#include <QCoreApplication>

#include <deque>
#include <stdexcept>
#include <unordered_set>

namespace orvo {
namespace config_toolkit {
namespace fitter {
namespace fitlib {

using fitchipbuilder::KvFitChipBuilderException;

namespace {

QString trBuildContext(const char *text) { return QCoreApplication::translate("KvFitChipBuildContext", text); }

using fitchipbuilder::valueOrThrow;

// Counts one more level of includes for as long as it lives.
class IncludeLevel
{
public:
    // Raises the shared depth on construction and lowers it in the destructor, so the depth is
    // restored even when a nested build throws. Copying is deleted, so each increment has exactly
    // one decrement.
    explicit IncludeLevel(int &depth) : m_depth(depth) { ++m_depth; }
    ~IncludeLevel() { --m_depth; }
    IncludeLevel(const IncludeLevel &) = delete;
    IncludeLevel &operator=(const IncludeLevel &) = delete;

private:
    int &m_depth;
};

// Recursively gathers the element, every descendant and all their multiplexers.
void collectSubtree(const KvChipElementSpec &element,
                    std::unordered_set<const KvChipElementSpec *> &elements,
                    std::unordered_set<const KvFitChipMux *> &muxes)
{
    elements.insert(&element);
    for (const auto &mux : element.muxes)
        muxes.insert(mux.get());
    for (const auto &child : element.children)
        collectSubtree(*child, elements, muxes);
}

} // namespace

KvFitChipBuildContext::KvFitChipBuildContext(const devicedb::KvDcDevice &deviceRecord)
    : device(&deviceRecord), wounded(devicedb::buildWoundedResources(deviceRecord))
{
    // The lambda captures this; the context can be neither copied nor moved, because the deleted
    // copy constructor suppresses the implicit move, so the captured pointer stays valid.
    m_loadConnectivity = [this](const QString &name, int version) {
        return devicedb::loadIpConnectivity(*device, name, version);
    };
    buildIpBlockElements();
    linkDependentBlocks();
}

// Leaves wounded default-constructed and builds nothing; elements are then built one at a time by
// callers.
KvFitChipBuildContext::KvFitChipBuildContext(const devicedb::KvDcDevice *deviceRecord,
                                             KvIpConnectivityLoader loader)
    : device(deviceRecord), m_loadConnectivity(std::move(loader))
{ }

void KvFitChipBuildContext::chargeWork(std::int64_t amount)
{
    // The count accumulates over the whole build, and the default budget is 4194304 units. Once
    // past it, m_work stays over the budget, so every later charge throws as well.
    m_work += amount;
    if (m_work > m_workBudget)
        throw KvFitChipBuilderException(
            KvError(trBuildContext("The chip needs more than %1 resources and repeats.").arg(m_workBudget)));
}

void KvFitChipBuildContext::buildIpBlockElements()
{
    const zuv_arch::KvHwIpBlocks *blocks = valueOrThrow(devicedb::getOrLoadIpBlocks(*device));
    for (const auto &type : blocks->blocks) {
        for (const auto &instance : type.second) {
            const zuv_arch::KvHwIpBlockInstance &record = instance.second;
            // Instances with version 0 or below have no description and get no element.
            if (record.version <= 0)
                continue;
            const zuv_orvo::KvIpConnectivity *description =
                valueOrThrow(m_loadConnectivity(type.first, record.version));
            if (!description)
                throw KvFitChipBuilderException(
                    KvError(trBuildContext("Connectivity '%1 %2' does not exist.")
                                .arg(type.first, QString::number(record.version))));

            const KvResultOrError<const devicedb::KvPinPackage *> package =
                devicedb::loadPinPackage(*device);
            // A result with neither a value nor an error flag becomes std::runtime_error. A
            // flagged error continues with a null package.
            if (!package.hasValue() && !package.error().isError())
                throw std::runtime_error(package.error().message().toStdString());
            config_hw::eval::KvExprContextIpBlock ipBlock(&record);
            expressions::KvExprContextFormatting formatting;
            config_hw::eval::KvExprContextPinPackage pins(package.hasValue() ? package.value()
                                                                             : nullptr);
            // The three contexts live on the stack for this instance only, so the chain is valid
            // just for this iteration's build.
            expressions::KvExprContextChain chain { &ipBlock, &formatting, &pins };

            try {
                std::unique_ptr<KvChipElementSpec> element =
                    buildElementFromConnectivity(*this, KvFitChipLocation(), *description, chain,
                                                 KvInstanceIndexList { instance.first });
                if (!element)
                    continue;
                const KvChipElementSpec &built = *element;
                // The slot is keyed by the built element's own name and index, not by the type and
                // instance keys, so two instances can land in one slot.
                KvIpBlockInstanceElements &instances = ipBlockElements[built.name];
                if (instances.find(built.index) != instances.end()) {
                    // The first element of a slot stays. What the side tables
                    // learnt about the second goes with it, so that no entry
                    // points at a destroyed element or multiplexer.
                    forgetSubtree(built);
                    continue;
                }
                // Locations are recorded only for a kept element, before it moves into the table.
                recordIpBlockOfLocations(built, type.first, annotations.ipBlockOfLocation);
                instances.try_emplace(built.index, std::move(element));
            } catch (const std::out_of_range &e) {
                throw std::out_of_range(
                    trBuildContext("Error while loading connectivity information for '%1' version %2. ")
                        .arg(type.first, QString::number(record.version))
                        .toStdString()
                    + e.what());
            }
        }
    }
}

// Must run while the discarded element is still alive, since its addresses are the keys being
// erased.
void KvFitChipBuildContext::forgetSubtree(const KvChipElementSpec &element)
{
    std::unordered_set<const KvChipElementSpec *> elements;
    std::unordered_set<const KvFitChipMux *> muxes;
    collectSubtree(element, elements, muxes);
    dependentBlockTypes.eraseIf(
        [&](KvChipElementSpec *const &key) { return elements.count(key) > 0; });
    for (const KvFitChipMux *mux : muxes)
        annotations.muxSettings.erase(mux);
}

void KvFitChipBuildContext::linkDependentBlocks()
{
    // The index is built once over the complete table. A dependent type path with no elements is
    // skipped without an error.
    const auto index = elementsByTypePath(ipBlockElements);
    for (const auto &entry : dependentBlockTypes) {
        KvChipElementSpec *element = entry.first;
        // operator[] creates an empty list even when no type matches. For example, an element
        // naming "blk.sub" with two matching elements B and C gets dependencies {B, C}, and each
        // of B and C gets it as a dependent.
        std::vector<KvChipElementSpec *> &dependsOn = dependencies[element];
        for (const QString &type : entry.second) {
            const auto found = index.find(type);
            if (found == index.end())
                continue;
            for (KvChipElementSpec *other : found->second) {
                dependsOn.push_back(other);
                dependents[other].push_back(element);
            }
        }
    }
}

void KvFitChipBuildContext::applyIncludes(const std::vector<zuv_orvo::KvIpInclude> &includes,
                                          const KvInstanceIndexList &indices,
                                          expressions::IKvExprContext &chain,
                                          KvElementParts &element)
{
    for (const zuv_orvo::KvIpInclude &include : includes) {
        // The loader is called once per include record, even when the same description is included
        // several times.
        const KvResultOrError<const zuv_orvo::KvIpConnectivity *> loaded =
            m_loadConnectivity(include.refName, include.refVer);
        if (!loaded.hasValue() && !loaded.error().isError())
            throw std::runtime_error(loaded.error().message().toStdString());
        if (!loaded.hasValue() || !loaded.value())
            throw KvFitChipBuilderException(
                KvError(trBuildContext("Connectivity '%1 %2' does not exist.")
                            .arg(include.refName, QString::number(include.refVer))));
        // A copy: the description in the cache is shared by every device.
        const zuv_orvo::KvIpConnectivity description = *loaded.value();

        // The count is evaluated with the outer indices; a count of 0 or below skips the include
        // before any depth is added.
        const int count = evaluateConnectivityCount(chain, indices, include.count);
        if (count <= 0)
            continue;
        // The level covers every repeat of this include. For example, a top-level element is at
        // depth 0, its first include runs at 1, and the 33rd nested include throws.
        const IncludeLevel level(m_includeDepth);
        if (m_includeDepth > kMaxIncludeDepth)
            throw KvFitChipBuilderException(
                KvError(trBuildContext("The connectivity '%1 %2' is included more than %3 levels deep.")
                            .arg(include.refName, QString::number(include.refVer),
                                 QString::number(kMaxIncludeDepth))));
        for (int i = 0; i < count; ++i) {
            chargeWork();
            KvInstanceIndexList list = indices;
            // The repeat index goes in front: with outer indices {3}, repeat 1 evaluates with {1,
            // 3}.
            list.push_front(i);
            if (include.subBlock) {
                // The child is placed under the current element's location; a null child, when its
                // location is wounded, is skipped before any ports are connected.
                std::unique_ptr<KvChipElementSpec> child =
                    buildElementFromConnectivity(*this, element.location, description, chain, list);
                if (!child)
                    continue;
                connectIncludePorts(*this, include, *child, list, chain, element);
                element.children.push_back(std::move(child));
                continue;
            }
            collectRegisters(*this, description.registers, indices, chain, element.registers);
            // A merged include adds to the same parts as the element's own records, in the same
            // step order, then follows its own includes recursively.
            createWires(*this, description.wires, list, chain, element);
            createMuxes(*this, description.muxes, list, chain, element);
            createSwitches(*this, description.switches, list, chain, element);
            createSubBlocks(*this, description.blocks, list, chain, element);
            applyIncludes(description.includes, list, chain, element);
        }
    }
}

std::unordered_map<QString, std::vector<KvChipElementSpec *>, KvTypePathHash>
elementsByTypePath(const KvIpBlockElementTable &ipBlockElements)
{
    std::unordered_map<QString, std::vector<KvChipElementSpec *>, KvTypePathHash> index;
    // Breadth first: all top-level elements are queued in table order before any child, and a
    // child's path is its parent's path plus "." and its name.
    std::deque<std::pair<QString, KvChipElementSpec *>> queue;
    for (const auto &type : ipBlockElements)
        for (const auto &instance : type.second)
            queue.emplace_back(instance.second->name, instance.second.get());
    while (!queue.empty()) {
        // A copy, because pop_front destroys the queued pair.
        const std::pair<QString, KvChipElementSpec *> front = queue.front();
        queue.pop_front();
        // Instances of one type share a path, so the vector gathers them all.
        index[front.first].push_back(front.second);
        for (const auto &child : front.second->children)
            queue.emplace_back(front.first + QLatin1Char('.') + child->name, child.get());
    }
    return index;
}

void recordIpBlockOfLocations(
    const KvChipElementSpec &element, const QString &typeName,
    std::unordered_map<KvFitChipLocation, QString, KvFitChipLocationHash> &ipBlockOfLocation)
{
    // emplace leaves an existing entry untouched, so the first recorded type for a location wins.
    ipBlockOfLocation.emplace(element.location, typeName);
    for (const auto &child : element.children)
        recordIpBlockOfLocations(*child, typeName, ipBlockOfLocation);
}

} // namespace fitlib
} // namespace fitter
} // namespace config_toolkit
} // namespace orvo
