#pragma once

#include "KvDesignConnectivity.h"
#include "KvDeviceBlockCategories.h"
#include "KvDeviceDesignData.h"
#include "KvDeviceRoutingReservations.h"
#include "KvDeviceSchematics.h"
#include "KvPersonalityInstantiator.h"

#include "config_toolkit/KvResultOrError.h"
#include "config_toolkit/config_hw/codegen/KvCodeGenerator.h"
#include "config_toolkit/config_hw/eval/IKvPersonalityEvaluator.h"
#include "config_toolkit/config_hw/eval/KvPersonalityExprEval.h"
#include "config_toolkit/devicedb/KvDesignFileContext.h"
#include "config_toolkit/devicedb/KvResourceCategory.h"
#include "config_toolkit/devicedb/KvWoundedResources.h"
#include "config_toolkit/fitter/IKvDesignValidator.h"
#include "config_toolkit/fitter/IKvFitterDevice.h"
#include "config_toolkit/fitter/fitlib/KvFitChipAnnotations.h"
#include "config_toolkit/fitter/fitlib/KvResourceHierarchy.h"
#include "config_toolkit/fitter/fitlib/fitchipbuilder/KvFitChipBuilder.h"
#include "config_toolkit/fitter/router/KvRoutingGraph.h"

#include <QFileInfo>
#include <QString>

#include <memory>
#include <string>
#include <vector>

namespace orvo {
namespace config_toolkit {
namespace devicedb {
struct KvDcDevice;
}
namespace personalities {
class KvPersonality;
}
namespace projmgmt {
class KvDesignFileElementNetlist;
class KvDesignFileElementPersonalities;
} // namespace projmgmt
namespace config_hw {

class IKvGlobalDesignContext;
class IKvLockedResourcesManager;
struct KvToolkitServices;

// One device of an open design: binds the device's hardware (its catalogue
// record, its chip model and routing graph, its wounded resources) to the
// design's content for it (its personalities and its netlist), and owns
// every per-device engine: evaluator, code generator, instantiator,
// validator, connectivity and device context. The design manager owns one
// per device; the fitter, the code generators and the design validator
// hold plain pointers. Not copyable. It is the fitter's view of a device
// too (IKvFitterDevice), which is its only base.
//
// Every caller holds the design manager's mutex while it uses the design.
class KvDeviceDesign : public fitter::IKvFitterDevice
{
public:
    // Builds the device's chip (the empty chip when it cannot be built),
    // the routing graph with the board's reserved routing resources taken
    // out, the evaluator, the connectivity, the device context, the
    // instantiator (which binds the section's personalities and evaluates),
    // the code generator and the validator, and groups the blocks by the
    // architecture view's categories. Every pointer is borrowed and must
    // outlive the design; lockedResources may be null. A hierarchy or an
    // evaluator handed in replaces the one the constructor would build
    // (with a hierarchy handed in, the chip lookup tables and the wounded
    // resources stay empty). Throws std::runtime_error with the load
    // message when the architecture view cannot be loaded; whatever was
    // built is then destroyed.
    KvDeviceDesign(const devicedb::KvDcDevice &device, std::string deviceId,
                   std::string displayName, QFileInfo designFile,
                   projmgmt::KvDesignFileElementNetlist *netlist,
                   projmgmt::KvDesignFileElementPersonalities *blockConfig,
                   KvToolkitServices *services, IKvGlobalDesignContext *globalDesignContext,
                   const IKvLockedResourcesManager *lockedResources,
                   std::unique_ptr<fitter::fitlib::KvResourceHierarchy> hierarchy = nullptr,
                   std::unique_ptr<personalities::IKvPersonalityEvaluator> evaluator = nullptr);
    ~KvDeviceDesign() override;
    KvDeviceDesign(const KvDeviceDesign &) = delete;
    KvDeviceDesign &operator=(const KvDeviceDesign &) = delete;

    // --- read access, one accessor per member ---
    // The device's id in the design file (UTF-8); the key of every
    // per-device map.
    const std::string &deviceId() const override { return m_deviceId; }
    // The display name in the design (empty for a single device), UTF-8.
    const std::string &displayName() const { return m_displayName; }
    const fitter::fitlib::KvFitChipAnnotations &chipLookupTables() const
    {
        return m_chipLookupTables;
    }
    // The device's IP block instances by location text: the IP-block table
    // of the chip lookup tables that the evaluator reads.
    const personalities::KvPersonalityExprEval::IpBlockTable &ipBlocks() const
    {
        return m_ipBlocks;
    }
    const devicedb::KvWoundedResources &woundedResources() const { return m_woundedResources; }
    KvDesignConnectivity &connectivity() { return *m_connectivity; }
    const KvDesignConnectivity &connectivity() const override { return *m_connectivity; }
    KvDeviceDesignData &deviceContext() { return *m_deviceContext; }
    const KvDeviceDesignData &deviceContext() const { return *m_deviceContext; }
    fitter::router::KvRoutingGraph &routingGraph() { return *m_routingGraph; }
    const fitter::router::KvRoutingGraph &routingGraph() const { return *m_routingGraph; }
    fitter::fitlib::KvResourceHierarchy &resourceHierarchy() { return *m_hierarchy; }
    const fitter::fitlib::KvResourceHierarchy &resourceHierarchy() const { return *m_hierarchy; }
    personalities::IKvPersonalityEvaluator &evaluator() override { return *m_evaluator; }
    validation::IKvDesignValidator &validator() override { return *m_validator; }
    personalities::KvCodeGenerator &codeGenerator() { return *m_codeGenerator; }
    KvPersonalityInstantiator &instantiator() { return *m_instantiator; }
    // The generators built so far, by diagram kind (null: tried, none).
    const KvSchematicGeneratorTable &schematicGenerators() const { return m_schematicGenerators; }
    const KvBlocksByCategory &blocksByCategory() const { return m_blocksByCategory; }
    const KvRoutingReservations &reservations() const { return m_reservations; }
    // The catalogue record the design was built for.
    const devicedb::KvDcDevice &device() const { return *m_deviceContext->device; }
    // The fitter's record of the chip: id, part number, hierarchy, graph.
    const fitter::KvFitterChipData &chipData() const override { return m_chipData; }

    // --- lookups ---
    // The personality at the location text (null when none sits there),
    // after evaluating every personality when evaluateFirst is set. A text
    // that is not a location is an error result (code -1, the parse
    // message), never an exception.
    KvResultOrError<personalities::KvPersonality *> personalityAt(const QString &location,
                                                                  bool evaluateFirst);
    // The identifier name of the personality at the location, else the
    // text unchanged (no personality there, or not a location). Never fails.
    QString identifierNameAt(const QString &location);

    // Gives every personality of the BlockConfig section a design context
    // over this design again. A device design whose construction failed
    // leaves the section's personalities without one (rather than pointing
    // into the design that went): a holder that keeps an earlier design of
    // the same section calls this on it.
    void reattachDesignContexts();

    // --- chip (the free functions of KvDeviceChipCreation.h) ---
    static fitter::fitlib::fitchipbuilder::KvFitChipBuildResult
    createFitChip(const devicedb::KvDcDevice &device);
    static std::unique_ptr<fitter::fitlib::KvResourceHierarchy> makeEmptyResourceHierarchy();

    // --- reserved routing resources (KvDeviceRoutingReservations.h) ---
    // Takes the resources the board reserves for this device out of the
    // routing graph and records them under their reservations (replacing
    // what was recorded). A null manager reserves nothing.
    void applyReservedRoutingResources(const IKvLockedResourcesManager *lockedResources);

    // --- blocks by category (KvDeviceBlockCategories.h) ---
    // Regroups the hierarchy's blocks by the categories given.
    void groupBlocksByCategory(const devicedb::KvResourceCategoryPatterns &categories);
    // The block trees of one category; a category without an entry gets an
    // empty one, which stays. The reference lives as long as the design.
    std::vector<KvBlockLocationInfo> &categoryBlocks(const devicedb::KvResourceCategory &category);

    // --- diagrams (KvDeviceSchematics.h) ---
    // The generator of a diagram kind, built on first request and kept;
    // null when the device has none of that kind. Borrowed.
    schematic::IKvSchematicGenerator *schematicGenerator(int kind);

private:
    // Members in construction-table order; destroyed in reverse, so the
    // engines go before the hierarchy and the records they point into.
    std::string m_deviceId;
    std::string m_displayName;
    fitter::fitlib::KvFitChipAnnotations m_chipLookupTables;
    personalities::KvPersonalityExprEval::IpBlockTable m_ipBlocks;
    devicedb::KvWoundedResources m_woundedResources;
    std::unique_ptr<KvDesignConnectivity> m_connectivity;
    std::unique_ptr<KvDeviceDesignData> m_deviceContext;
    std::unique_ptr<fitter::router::KvRoutingGraph> m_routingGraph;
    std::unique_ptr<fitter::fitlib::KvResourceHierarchy> m_hierarchy;
    std::unique_ptr<personalities::IKvPersonalityEvaluator> m_evaluator;
    std::unique_ptr<validation::IKvDesignValidator> m_validator;
    std::unique_ptr<personalities::KvCodeGenerator> m_codeGenerator;
    std::unique_ptr<KvPersonalityInstantiator> m_instantiator;
    KvSchematicGeneratorTable m_schematicGenerators;
    KvBlocksByCategory m_blocksByCategory;
    KvRoutingReservations m_reservations;

    // What the template queries need beside the context: the templates'
    // file context over the services and the device's connection
    // candidates. Destroyed first: nothing reads them while the design
    // goes.
    std::unique_ptr<KvDesignFileContext> m_templateContext;
    KvDeviceDesignLookups m_lookups;
    std::unique_ptr<devicedb::KvConnectionCandidateFinder> m_candidateFinder;
    fitter::KvFitterChipData m_chipData;
};

} // namespace config_hw
} // namespace config_toolkit
} // namespace orvo
