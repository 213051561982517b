/*
 * Builds one device's engines in a fixed order and then answers lookups over them. The constructor
 * takes a chip, built or handed in, and derives the IP-block table and the routing graph from it,
 * with the board's reservations taken out. It then creates the evaluator, connectivity, template
 * context, candidate finder and device context, followed by the instantiator, code generator and
 * validator, and finally groups blocks by category. Each engine gets raw pointers into members
 * built before it. The remaining methods forward to free functions over the design's members.
 */
#include "KvDeviceDesign.h"

#include "KvDeviceChipCreation.h"

#include "config_toolkit/config_hw/eval/KvExprContextPersonalityGloballyExposedMembers.h"
#include "config_toolkit/config_hw/eval/KvToolkitServices.h"
#include "config_toolkit/connections/IKvGlobalDesignContext.h"
#include "config_toolkit/content/KvPersonalityTemplateManager.h"
#include "config_toolkit/devicedb/KvDcDevice.h"
#include "config_toolkit/devicedb/KvIpBlocksReader.h"
#include "config_toolkit/devicedb/KvZuvVantryArchView.h"
#include "config_toolkit/zuv_arch/KvHwIpBlocks.h"
#include "config_toolkit/fitter/fitlib/KvFitChipLocation.h"
#include "config_toolkit/fitter/router/KvRoutingSearch.h"
#include "config_toolkit/personalities/KvPersonality.h"
#include "config_toolkit/projmgmt/KvDesignFileElementPersonalities.h"

#include <stdexcept>
#include <utility>

namespace orvo {
namespace config_toolkit {
namespace config_hw {

namespace {

// The IP block instance of every top-level element the chip builder made
// from one: the element's IP type from the lookup tables, its instance
// number the element's index. A device whose IP blocks cannot be read has
// none (the chip could not have been built from them either).
personalities::KvPersonalityExprEval::IpBlockTable
deviceDesignIpBlocks(const devicedb::KvDcDevice &device,
                     const fitter::fitlib::KvFitChipAnnotations &tables,
                     const fitter::fitlib::KvResourceHierarchy &hierarchy)
{
    personalities::KvPersonalityExprEval::IpBlockTable table;
    // Empty tables, as with the empty chip or a handed-in hierarchy, mean no element can map to an
    // IP type, so the IP blocks are not loaded at all.
    if (tables.ipBlockOfLocation.empty())
        return table;
    const KvResultOrError<const zuv_arch::KvHwIpBlocks *> blocks =
        devicedb::getOrLoadIpBlocks(device);
    // A failed load or a null block set gives an empty table rather than an error.
    if (!blocks.hasValue() || !blocks.value())
        return table;
    // Only the root's direct children are looked at. The chain is location to IP type to the
    // instance keyed by the element's index, and a miss at any step skips the element.
    for (const auto &child : hierarchy.root().children) {
        const auto type = tables.ipBlockOfLocation.find(child->location);
        if (type == tables.ipBlockOfLocation.end())
            continue;
        const auto ofType = blocks.value()->blocks.find(type->second);
        if (ofType == blocks.value()->blocks.end())
            continue;
        const auto instance = ofType->second.find(child->index);
        if (instance != ofType->second.end())
            table.insert(child->location.text(), &instance->second);
    }
    return table;
}

// Stands in for the device validator when the services give no maker: a
// device without checks has no problem.
class KvDeviceDesignNullValidator : public validation::IKvDesignValidator
{
public:
    // The notice list stays empty, so reset has nothing to clear.
    std::vector<KvDesignNotice> &notices() override { return m_notices; }
    void reset() override { }

private:
    std::vector<KvDesignNotice> m_notices;
};

// What the candidate finder asks of the design when the caller has no
// design around the device: a design of this device alone.
const IKvGlobalDesignContext &deviceDesignLoneContext()
{
    // A function-local static, built on first use and shared by every design constructed without a
    // global context.
    static const IKvGlobalDesignContext lone;
    return lone;
}

} // namespace

KvDeviceDesign::KvDeviceDesign(const devicedb::KvDcDevice &device, std::string deviceId,
                               std::string displayName, QFileInfo designFile,
                               projmgmt::KvDesignFileElementNetlist *netlist,
                               projmgmt::KvDesignFileElementPersonalities *blockConfig,
                               KvToolkitServices *services,
                               IKvGlobalDesignContext *globalDesignContext,
                               const IKvLockedResourcesManager *lockedResources,
                               std::unique_ptr<fitter::fitlib::KvResourceHierarchy> hierarchy,
                               std::unique_ptr<personalities::IKvPersonalityEvaluator> evaluator)
    : m_deviceId(std::move(deviceId)), m_displayName(std::move(displayName))
{
    const QString id = QString::fromStdString(m_deviceId);
    const QString display = QString::fromStdString(m_displayName);
    // Set once the instantiator starts giving the section's personalities
    // design contexts over this design.
    bool contextsAttached = false;
    try {
        {
            // What is not taken of the created chip goes at the end of this
            // block.
            fitter::fitlib::fitchipbuilder::KvFitChipBuildResult created = createFitChip(device);
            if (hierarchy) {
                m_hierarchy = std::move(hierarchy);
            } else {
                m_hierarchy = std::move(created.chip);
                m_chipLookupTables = std::move(created.annotations);
                m_woundedResources = std::move(created.wounded);
            }
        }
        // This must follow the choice of hierarchy because it walks the root's children. With a
        // handed-in hierarchy the lookup tables are empty, so the table is too.
        m_ipBlocks = deviceDesignIpBlocks(device, m_chipLookupTables, *m_hierarchy);

        m_routingGraph = std::make_unique<fitter::router::KvRoutingGraph>(m_hierarchy->root().name);
        m_routingGraph->buildHierarchy(m_hierarchy->root());
        // Reservations are applied after the merge, so they act on the merged graph.
        m_routingGraph->mergeConnectedResources();
        applyReservedRoutingResources(lockedResources);

        if (evaluator) {
            m_evaluator = std::move(evaluator);
        } else {
            // The exposed-members context is passed only when it is that concrete type; otherwise
            // the evaluator gets null.
            auto *exposed = globalDesignContext
                ? dynamic_cast<eval::KvExprContextPersonalityGloballyExposedMembers *>(
                    globalDesignContext->globallyExposedMembersContext())
                : nullptr;
            // The evaluator holds a pointer to m_ipBlocks, which is why that table is filled
            // first.
            m_evaluator = std::make_unique<personalities::KvPersonalityExprEval>(
                m_hierarchy.get(), &device, id, display, services, &m_ipBlocks, designFile,
                blockConfig, exposed);
        }

        m_connectivity =
            std::make_unique<KvDesignConnectivity>(m_hierarchy.get(), m_evaluator.get(), netlist);

        // The template queries of the instantiator (which templates apply
        // where, and the terminals they expose) go through a candidate
        // finder over this device.
        m_templateContext = std::make_unique<KvDesignFileContext>(
            services ? services->pathUtils : nullptr,
            services ? services->templateManager : nullptr,
            services ? &services->toolVersion : nullptr,
            services ? services->deviceCatalogue : nullptr, nullptr);
        devicedb::KvFindReachablePorts portSearch = &fitter::router::findReachablePorts;
        m_candidateFinder = std::make_unique<devicedb::KvConnectionCandidateFinder>(
            id, device.name, &device, m_hierarchy.get(), m_lookups, m_routingGraph.get(),
            m_templateContext.get(),
            globalDesignContext ? *globalDesignContext : deviceDesignLoneContext(), lockedResources,
            portSearch);
        m_deviceContext = std::make_unique<KvDeviceDesignData>(
            id, display, &device, m_hierarchy.get(), m_connectivity.get(), m_routingGraph.get(),
            services, globalDesignContext, lockedResources, portSearch);
        // The finder is wired in after the context exists, since the context's constructor does
        // not take it.
        m_deviceContext->candidateFinder = m_candidateFinder.get();

        // This is set before the instantiator is constructed, so the catch still detaches
        // personalities if the instantiator's own constructor throws after binding some of them.
        contextsAttached = true;
        m_instantiator = std::make_unique<KvPersonalityInstantiator>(
            services ? services->templateManager : nullptr, m_deviceContext.get(), blockConfig,
            m_evaluator.get());
        m_codeGenerator = std::make_unique<personalities::KvCodeGenerator>(m_evaluator.get());
        if (services && services->makeDeviceValidator)
            m_validator = services->makeDeviceValidator(m_deviceContext.get(), m_evaluator.get());
        // Covers both a missing maker and a maker that returned null.
        if (!m_validator)
            m_validator = std::make_unique<KvDeviceDesignNullValidator>();

        const KvResultOrError<const devicedb::KvZuvVantryArchView *> view =
            devicedb::archViewOf(device);
        // The thrown runtime_error is caught just below and rethrown after the personalities are
        // detached.
        if (!view.hasValue())
            throw std::runtime_error(view.error().message().toStdString());
        groupBlocksByCategory(view.value()->categories);
    } catch (...) {
        // The instantiator gave the section's personalities design contexts
        // over this design, which is about to go: they must not keep
        // pointing into it.
        if (contextsAttached && blockConfig) {
            blockConfig->forEachPersonality([](personalities::KvPersonality *personality) {
                personality->setDesignContext(nullptr);
                return true;
            });
        }
        throw;
    }

    // The fitter's chip record is filled only once construction has fully succeeded.
    m_chipData.deviceId = id;
    m_chipData.partNumber = device.name;
    m_chipData.chip = m_hierarchy.get();
    m_chipData.routingGraph = m_routingGraph.get();
}

KvDeviceDesign::~KvDeviceDesign() = default;

KvResultOrError<personalities::KvPersonality *>
KvDeviceDesign::personalityAt(const QString &location, bool evaluateFirst)
{
    fitter::fitlib::KvFitChipLocation parsed;
    try {
        // The parse exception is turned into an error result, so callers never see it.
        parsed = fitter::fitlib::KvFitChipLocation::fromString(location);
    } catch (const fitter::fitlib::KvFitChipLocationParseException &e) {
        return KvError::fromException(e);
    }
    // Evaluating first makes the lookup reflect the current state of every personality.
    if (evaluateFirst)
        m_evaluator->evaluateAll();
    // The lookup uses the parsed location's text, not the caller's raw string.
    return m_evaluator->personalityAt(parsed.text());
}

QString KvDeviceDesign::identifierNameAt(const QString &location)
{
    const KvResultOrError<personalities::KvPersonality *> found = personalityAt(location, true);
    // An error and a null personality both fall back to the input text.
    if (!found.hasValue() || !found.value())
        return location;
    return found.value()->identifierName();
}

void KvDeviceDesign::reattachDesignContexts()
{
    // The section comes from the evaluator; without one there are no personalities to rebind.
    projmgmt::KvDesignFileElementPersonalities *section = m_evaluator->designPersonalities();
    if (!section)
        return;
    section->forEachPersonality([this](personalities::KvPersonality *personality) {
        m_instantiator->attachDesignContext(*personality);
        return true;
    });
}

fitter::fitlib::fitchipbuilder::KvFitChipBuildResult
KvDeviceDesign::createFitChip(const devicedb::KvDcDevice &device)
{
    return config_hw::createFitChip(device);
}

std::unique_ptr<fitter::fitlib::KvResourceHierarchy> KvDeviceDesign::makeEmptyResourceHierarchy()
{
    return config_hw::makeEmptyResourceHierarchy();
}

void KvDeviceDesign::applyReservedRoutingResources(const IKvLockedResourcesManager *lockedResources)
{
    // The returned reservations replace the recorded ones rather than adding to them.
    m_reservations = config_hw::applyReservedRoutingResources(
        QString::fromStdString(m_deviceId), lockedResources, *m_hierarchy, *m_routingGraph);
}

void KvDeviceDesign::groupBlocksByCategory(const devicedb::KvResourceCategoryPatterns &categories)
{
    // The table is cleared before grouping, so blocks from a previous grouping do not remain.
    config_hw::groupBlocksByCategory(*m_hierarchy, categories, m_blocksByCategory);
}

std::vector<KvBlockLocationInfo> &
KvDeviceDesign::categoryBlocks(const devicedb::KvResourceCategory &category)
{
    return blocksOfCategory(m_blocksByCategory, category);
}

schematic::IKvSchematicGenerator *KvDeviceDesign::schematicGenerator(int kind)
{
    // The generator table is passed by reference, so a generator built here is kept for later
    // calls of the same kind.
    return config_hw::schematicGenerator(kind, device(), m_woundedResources, m_schematicGenerators);
}

} // namespace config_hw
} // namespace config_toolkit
} // namespace orvo
