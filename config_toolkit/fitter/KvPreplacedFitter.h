#pragma once

#include "IKvCodeGen.h"
#include "IKvFitterDevice.h"
#include "KvPortResolution.h"

#include "config_toolkit/KvDesignNotice.h"
#include "config_toolkit/KvError.h"
#include "config_toolkit/fitter/fitlib/KvFitChipRoutingResource.h"
#include "config_toolkit/fitter/router/KvRouter.h"
#include "config_toolkit/fitter/router/KvRoutingNet.h"

#include <QObject>
#include <QString>

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace orvo {
namespace config_toolkit {
namespace fitter {

// The outcome of routing one device: the error of the failing step (or
// success), the router's routes when it succeeded, and the notices that
// explain a failure of port resolution, the shorts check or the router.
struct KvDeviceRouteResult
{
    KvError error = KvError::success();
    router::KvRouteTable routes;
    std::vector<KvDesignNotice> notices;
};

// The text of a location as an identifier: "." becomes "_" and brackets are
// dropped (a[0].b[3] -> a0_b3); letters keep their case.
QString locationToIdentifier(const QString &location);

// A routing resource's identifier: locationToIdentifier of its full name in
// lower case. Switches and wires are indexed and reported under it.
QString resourceIdentifier(const fitlib::KvFitChipRoutingResource &resource);

// Connects the personalities of a design that already stand at fixed
// locations: per device it resolves the design connectivity into nets,
// refuses locked resources claimed by two nets, routes the nets and keeps
// the outcome until the device's evaluator marks its results out of date.
// On request it routes every device and runs the code generator it owns.
// No lock of its own: the design manager serialises every call.
class KvPreplacedFitter : public QObject
{
    Q_OBJECT

public:
    // The device designs are borrowed and outlive the fitter; the code
    // generator is owned.
    KvPreplacedFitter(std::vector<IKvFitterDevice *> deviceDesigns,
                      std::unique_ptr<config_hw::codegen::IKvCodeGen> codeGenerator,
                      QObject *parent = nullptr);
    ~KvPreplacedFitter() override;

    // The device's route result, computed on first use; valid until that
    // device is reset or the fitter destroyed. An exception of the
    // computation leaves the cache unchanged.
    const KvDeviceRouteResult &routeResult(IKvFitterDevice &device);

    // Routes every device in order up to the first one that fails, hands
    // the routes found and the notices to the code generator (always), and
    // then refuses while the notices hold root-cause errors. A generator
    // failure is returned unchanged.
    KvError routeAndGenerate(const std::vector<KvDesignNotice> &notices);

    // The resource standing for the resource's merged group in the device's
    // routing graph; std::out_of_range for a resource without a node.
    const fitlib::KvFitChipRoutingResource *
    groupResource(IKvFitterDevice &device, const fitlib::KvFitChipRoutingResource *resource) const;

    // The uncached computation behind routeResult. When it replaces the
    // device's net groups it also drops the device's cached result, whose
    // routes point into them.
    KvDeviceRouteResult computeRouteResult(IKvFitterDevice &device);

    // Code -1 listing the messages of the root-cause error notices, one per
    // "\n    " line; success when there are none.
    static KvError configurationErrors(const std::vector<KvDesignNotice> &notices);

    // The root-cause error notice of a routing failure of the device.
    static KvDesignNotice routingNotice(IKvFitterDevice &device, const KvError &error);

    // One notice per resource locked by two or more net groups, named after
    // its group's representative; code -1 with the sorted names when there
    // is one. Resources are visited by identifier, so the notices repeat
    // exactly.
    KvError checkShortedNets(IKvFitterDevice &device, const KvResourceUseCounts &useCounts,
                             std::vector<KvDesignNotice> &notices) const;

public slots:
    // Forgets the device's route result; the net groups and name index stay.
    void resetRoutes(const std::string &deviceId);

private:
    std::unique_ptr<config_hw::codegen::IKvCodeGen> m_codeGenerator;
    std::unordered_map<std::string, KvDeviceRouteResult> m_routeResults;
    std::unordered_map<std::string, KvRoutingNetGroups> m_netGroups;
    std::unordered_map<std::string, KvResourceNameIndex> m_resourceNameIndex;
    std::vector<IKvFitterDevice *> m_deviceDesigns;
};

} // namespace fitter
} // namespace config_toolkit
} // namespace orvo
