#include "KvPreplacedFitter.h"

#include "config_toolkit/config_hw/eval/IKvPersonalityEvaluator.h"
#include "config_toolkit/fitter/IKvDesignValidator.h"
#include "config_toolkit/fitter/fitlib/KvChipElementSpec.h"
#include "config_toolkit/fitter/fitlib/KvFitChipSwitch.h"
#include "config_toolkit/fitter/fitlib/KvFitChipWire.h"
#include "config_toolkit/fitter/fitlib/KvResourceHierarchy.h"
#include "config_toolkit/fitter/router/KvRoutingGraph.h"
#include "config_toolkit/fitter/router/KvRoutingNode.h"
#include "config_toolkit/personalities/KvPersonality.h"

#include <QStringList>

#include <algorithm>
#include <functional>
#include <tuple>
#include <utility>

namespace orvo {
namespace config_toolkit {
namespace fitter {

namespace {

// Router settings of the fitter: history weight, first present-cost factor,
// its growth per pass and the number of passes before overuse is final.
constexpr double preplacedFitterHistoryWeight = 0.23;
constexpr double preplacedFitterFirstPresentFactor = 0.8;
constexpr double preplacedFitterPresentGrowth = 1.1;
constexpr int preplacedFitterMaxPasses = 200;

// Switches, then wires, of each element before those of its children.
void preplacedFitterIndexElement(const fitlib::KvChipElementSpec &element,
                                 KvResourceNameIndex &index)
{
    for (const auto &routingSwitch : element.switches)
        index[resourceIdentifier(*routingSwitch)].push_back(routingSwitch.get());
    for (const auto &wire : element.wires)
        index[resourceIdentifier(*wire)].push_back(wire.get());
    for (const auto &child : element.children)
        preplacedFitterIndexElement(*child, index);
}

std::vector<QString> preplacedFitterOwnerPath(const IKvFitterDevice &device, const QString &subject)
{
    const QStringList path =
        personalities::makeOwnerPath(device.chipData().deviceId, subject, QString());
    return std::vector<QString>(path.begin(), path.end());
}

} // namespace

QString locationToIdentifier(const QString &location)
{
    QString identifier = location;
    identifier.replace(QLatin1Char('.'), QLatin1Char('_'));
    identifier.remove(QLatin1Char('['));
    identifier.remove(QLatin1Char(']'));
    return identifier;
}

QString resourceIdentifier(const fitlib::KvFitChipRoutingResource &resource)
{
    return locationToIdentifier(resource.fullName()).toLower();
}

KvPreplacedFitter::KvPreplacedFitter(std::vector<IKvFitterDevice *> deviceDesigns,
                                     std::unique_ptr<config_hw::codegen::IKvCodeGen> codeGenerator,
                                     QObject *parent)
    : QObject(parent), m_codeGenerator(std::move(codeGenerator)),
      m_deviceDesigns(std::move(deviceDesigns))
{
    for (IKvFitterDevice *device : m_deviceDesigns) {
        KvResourceNameIndex index;
        if (const fitlib::KvResourceHierarchy *chip = device->chipData().chip)
            preplacedFitterIndexElement(chip->root(), index);
        const std::string deviceId = device->deviceId();
        m_resourceNameIndex[deviceId] = std::move(index);

        connect(&device->evaluator(), &personalities::IKvPersonalityEvaluator::markedDirty, this,
                [this, deviceId]() { resetRoutes(deviceId); });
    }
}

KvPreplacedFitter::~KvPreplacedFitter() = default;

const KvDeviceRouteResult &KvPreplacedFitter::routeResult(IKvFitterDevice &device)
{
    const auto found = m_routeResults.find(device.deviceId());
    if (found != m_routeResults.end())
        return found->second;
    KvDeviceRouteResult result = computeRouteResult(device);
    return m_routeResults.emplace(device.deviceId(), std::move(result)).first->second;
}

void KvPreplacedFitter::resetRoutes(const std::string &deviceId) { m_routeResults.erase(deviceId); }

KvDeviceRouteResult KvPreplacedFitter::computeRouteResult(IKvFitterDevice &device)
{
    // Brings every personality's results up to date; the routing below
    // reads the connectivity they maintain.
    device.evaluator().notices();

    KvDeviceRouteResult result;
    result.error = configurationErrors(device.validator().notices());
    if (result.error.isError())
        return result;

    const std::string &deviceId = device.deviceId();
    const KvFitterChipData &chipData = device.chipData();
    KvResourceUseCounts useCounts;
    KvResultOrError<KvRoutingNetGroups> requests = buildRoutingRequests(
        *chipData.chip, device.connectivity(), m_resourceNameIndex[deviceId], useCounts);
    if (requests.error().isError())
        result.notices.push_back(routingNotice(device, requests.error()));

    // Resources counted before a port could not be found still take part.
    result.error = checkShortedNets(device, useCounts, result.notices);
    if (result.error.isError())
        return result;
    result.error = requests.error();
    if (result.error.isError())
        return result;

    // The route table's keys point into the groups kept here. A result
    // cached for the device points into the groups replaced now, so it goes
    // with them (only a direct call finds one).
    KvRoutingNetGroups groupsFound = std::move(requests.value());
    m_routeResults.erase(deviceId);
    KvRoutingNetGroups &groups = m_netGroups[deviceId];
    groups = std::move(groupsFound);

    const fitlib::KvResourceHierarchy *chip = chipData.chip;
    const router::KvPortNaming naming = [chip](const fitlib::KvFitChipPort *port) {
        const fitlib::KvChipElementSpec *element = chip->findNode(port->blockLocation());
        // Every port of a built chip lies inside an element; the block's
        // location text stands in should one not.
        const QString owner = element ? element->name : port->blockLocation().text();
        return owner + QLatin1Char(' ') + port->displayName();
    };
    router::KvRoutingResult routing = router::routeNets(
        *chipData.routingGraph, groups, naming, preplacedFitterHistoryWeight,
        preplacedFitterFirstPresentFactor, preplacedFitterPresentGrowth, preplacedFitterMaxPasses);

    result.error = routing.error;
    if (result.error.isError())
        result.notices.push_back(routingNotice(device, result.error));
    else
        result.routes = std::move(routing.routes);
    return result;
}

KvError KvPreplacedFitter::configurationErrors(const std::vector<KvDesignNotice> &notices)
{
    QString message = tr("Errors exist in the project's configuration:");
    bool found = false;
    for (const KvDesignNotice &notice : notices) {
        if (notice.severity != 0 || !notice.isRootCause)
            continue;
        message += QStringLiteral("\n    ") + notice.message;
        found = true;
    }
    return found ? KvError(-1, message) : KvError::success();
}

KvDesignNotice KvPreplacedFitter::routingNotice(IKvFitterDevice &device, const KvError &error)
{
    return KvDesignNotice(preplacedFitterOwnerPath(device, QString()),
                          personalities::formatOwnerDisplay(device.chipData().partNumber,
                                                            tr("Routing Results"), QString()),
                          0, error.message());
}

KvError KvPreplacedFitter::checkShortedNets(IKvFitterDevice &device,
                                            const KvResourceUseCounts &useCounts,
                                            std::vector<KvDesignNotice> &notices) const
{
    // The use counts live in a hash map; walk the shorted resources by their
    // own identifier (then full name and reported name) so that the notices
    // come out in the same order on every run.
    std::vector<std::tuple<QString, QString, QString>> shorted;
    for (const auto &[resource, count] : useCounts) {
        if (count < 2)
            continue;
        shorted.emplace_back(resourceIdentifier(*resource), resource->fullName(),
                             resourceIdentifier(*groupResource(device, resource)));
    }
    if (shorted.empty())
        return KvError::success();
    std::sort(shorted.begin(), shorted.end());

    const QString &partNumber = device.chipData().partNumber;
    QStringList names;
    for (const auto &entry : shorted) {
        const QString &id = std::get<2>(entry);
        names.append(id);
        notices.emplace_back(preplacedFitterOwnerPath(device, id),
                             personalities::formatOwnerDisplay(partNumber, id, QString()), 0,
                             tr("The routing resource '%1' shorts two nets").arg(id));
    }
    names.sort(Qt::CaseSensitive);
    return KvError(-1, tr("Nets are shorted by resources: ") + names.join(tr(", ")));
}

const fitlib::KvFitChipRoutingResource *
KvPreplacedFitter::groupResource(IKvFitterDevice &device,
                                 const fitlib::KvFitChipRoutingResource *resource) const
{
    const router::KvRoutingNode *node = device.chipData().routingGraph->findNode(resource);
    return node->representative->resource;
}

KvError KvPreplacedFitter::routeAndGenerate(const std::vector<KvDesignNotice> &notices)
{
    config_hw::codegen::KvRoutesByDevice routesByDevice;
    for (IKvFitterDevice *device : m_deviceDesigns) {
        const KvDeviceRouteResult &result = routeResult(*device);
        if (result.error.isError())
            break;
        for (const auto &[net, tree] : result.routes)
            routesByDevice[device->deviceId()][net] = tree.resourceChildren;
    }

    // The generator also writes the notices header, so it runs even when a
    // device could not be routed.
    KvError error = m_codeGenerator->generate(routesByDevice, notices).error();
    if (!error.isError())
        error = configurationErrors(notices);
    return error;
}

} // namespace fitter
} // namespace config_toolkit
} // namespace orvo
