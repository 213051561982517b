#include "KvDesignManager.h"

#include "IKvDesignWideValidator.h"
#include "KvDeviceDesign.h"
#include "KvLockedResourcesManager.h"

#include "config_toolkit/config_hw/eval/KvExprContextPersonalityGloballyExposedMembers.h"
#include "config_toolkit/config_hw/eval/KvToolkitServices.h"
#include "config_toolkit/devicedb/KvDeviceCatalogue.h"
#include "config_toolkit/fitter/IKvCodeGen.h"
#include "config_toolkit/fitter/KvPreplacedFitter.h"
#include "config_toolkit/parameters/KvConstraintBase.h"
#include "config_toolkit/projmgmt/KvDesignFile.h"
#include "config_toolkit/projmgmt/KvDesignFileElementDevice_v2.h"
#include "config_toolkit/projmgmt/KvDesignFileElementDevices.h"

#include <QMutexLocker>

#include <algorithm>
#include <stdexcept>

namespace orvo {
namespace config_toolkit {
namespace config_hw {

namespace {

// Stands in for the hardware code generator when the services give no maker
// (a backend or a test that generates nothing): writes nothing, succeeds.
class KvDesignManagerNullCodeGen : public codegen::IKvCodeGen
{
public:
    KvResultOrError<std::vector<QFileInfo>> generate(const codegen::KvRoutesByDevice &,
                                                     const std::vector<KvDesignNotice> &) override
    {
        return std::vector<QFileInfo>();
    }
    KvError clean() override { return KvError::success(); }
};

// Stands in for the design validator when the services give no maker: no
// notices, no constraints, no expected devices to miss.
class KvDesignManagerNullValidator : public validation::IKvDesignWideValidator
{
public:
    std::vector<KvDesignNotice> &notices() override { return m_notices; }
    void reset() override { }
    std::vector<std::shared_ptr<validation::KvConstraintBase>>
    constraintsFor(const QString &, const QString &) override
    {
        return {};
    }
    void setExpectedDevices(const std::vector<QString> &) override { }
    void verifyDeviceSet(std::vector<KvDesignNotice> &) override { }

private:
    std::vector<KvDesignNotice> m_notices;
};

// A Device entry whose part number the catalogue does not offer: no design
// can be built for it.
std::runtime_error kvDesignManagerUnsupported(const QString &mpn)
{
    return std::runtime_error(
        KvDesignManager::tr("Device '%1' is not supported").arg(mpn).toStdString());
}

// A design naming more devices than one design holds: refused before any
// device design is built (each costs about a megabyte).
void kvDesignManagerCheckDeviceCount(size_t count)
{
    if (count > size_t(projmgmt::KvDesignFileElementDevices::maxDevices)) {
        throw std::runtime_error(
            projmgmt::KvDesignFileElementDevices::tooManyDevicesMessage(count).toStdString());
    }
}

} // namespace

KvDesignManager::KvDesignManager(std::unique_ptr<projmgmt::KvDesignFile> designFile,
                                 KvToolkitServices *services)
    : QObject(nullptr),
      m_ownServices(services ? std::make_unique<KvToolkitServices>(*services) : nullptr),
      m_services(m_ownServices.get()), m_designFile(std::move(designFile))
{
    loadDevices();
}

KvDesignManager::~KvDesignManager()
{
    // No evaluator may call back into a manager that is half gone.
    for (const auto &entry : m_deviceDesigns)
        QObject::disconnect(&entry.second->evaluator(), nullptr, this, nullptr);
    // The members then go in reverse order: the reserved resources, the
    // exposed-members context, the validator and the fitter (with the code
    // generator) before the device designs they point at.
}

IKvLockedResourcesManager *KvDesignManager::lockedResourcesManager()
{
    return m_buildingLockedResources ? m_buildingLockedResources : m_lockedResources.get();
}

expressions::IKvExprContext *KvDesignManager::globallyExposedMembersContext() const
{
    return m_buildingExposedMembers ? m_buildingExposedMembers : m_exposedMembers.get();
}

KvError KvDesignManager::save()
{
    QMutexLocker locker(&m_mutex);
    KvError result = KvError::success();
    if (isModified())
        result = m_designFile->save();
    return result;
}

KvError KvDesignManager::saveAs(const QFileInfo &fileInfo)
{
    QMutexLocker locker(&m_mutex);
    const KvError written = m_designFile->saveAs(fileInfo);
    // Only a design that now lives under the new name follows it with its
    // reserved resources and default generated-source directory; a failed
    // write left it on the old file.
    if (!written.isError())
        loadDevices();
    return written;
}

bool KvDesignManager::isModified()
{
    QMutexLocker locker(&m_mutex);
    return m_designFile->isModified();
}

bool KvDesignManager::isChangedOnDisk() { return m_designFile->isChangedOnDisk(); }

std::vector<QString> KvDesignManager::deviceIds()
{
    QMutexLocker locker(&m_mutex);
    std::vector<QString> ids;
    for (const projmgmt::KvDeviceEntry &entry :
         m_designFile->devices()->deviceEntries(supportedDevices()))
        ids.push_back(QString::fromStdString(entry.deviceId));
    return ids;
}

QString KvDesignManager::deviceDisplayName(const QString &deviceId)
{
    QMutexLocker locker(&m_mutex);
    return QString::fromStdString(deviceDesign(deviceId).displayName());
}

const devicedb::KvDcDevice *KvDesignManager::device(const QString &deviceId)
{
    QMutexLocker locker(&m_mutex);
    return deviceDesign(deviceId).deviceContext().device;
}

void KvDesignManager::setDevices(const std::vector<const devicedb::KvDcDevice *> &devices)
{
    rebuildDevices(devices, nullptr);
}

void KvDesignManager::setGeneratedSourceDir(const boost::optional<QDir> &directory)
{
    QMutexLocker locker(&m_mutex);
    m_generatedSourceOverride = directory;
    loadDevices();
}

QDir KvDesignManager::generatedSourceDir()
{
    QMutexLocker locker(&m_mutex);
    return currentGeneratedSourceDir();
}

QDir KvDesignManager::currentGeneratedSourceDir() const
{
    return m_generatedSourceOverride
        ? *m_generatedSourceOverride
        : QDir(m_designFile->fileInfo().dir().absoluteFilePath(QStringLiteral("GeneratedSource")));
}

QString KvDesignManager::deviceLibraryHintPath()
{
    return projmgmt::KvDesignFile::resolvePath(m_designFile->fileInfo(),
                                               m_designFile->deviceLibraryHintPath());
}

bool KvDesignManager::setDeviceLibraryHintPath(const QString &path)
{
    return m_designFile->updateDeviceLibraryHintPath(path);
}

const devicedb::KvDeviceMap &KvDesignManager::supportedDevices() const
{
    static const devicedb::KvDeviceMap none;
    return m_services && m_services->deviceCatalogue
        ? m_services->deviceCatalogue->supportedDevices()
        : none;
}

KvDeviceDesign &KvDesignManager::deviceDesign(const QString &deviceId) const
{
    const auto found = m_deviceDesigns.find(deviceId.toStdString());
    if (found == m_deviceDesigns.end())
        throw std::out_of_range("invalid unordered_map<K, T> key");
    return *found->second;
}

std::vector<KvDeviceDesign *> KvDesignManager::orderedDeviceDesigns() const
{
    std::vector<KvDeviceDesign *> designs;
    designs.reserve(m_deviceOrder.size());
    for (const std::string &id : m_deviceOrder) {
        const auto found = m_deviceDesigns.find(id);
        if (found != m_deviceDesigns.end())
            designs.push_back(found->second.get());
    }
    return designs;
}

void KvDesignManager::loadDevices()
{
    kvDesignManagerCheckDeviceCount(m_designFile->devices()->deviceElements().size());
    // The reserved resources beside the design file; they replace the
    // current ones only together with the device designs built over them,
    // which keep pointers to them.
    auto lockedResources =
        std::make_unique<KvLockedResourcesManager>(m_designFile->fileInfo().absoluteDir());

    const devicedb::KvDeviceMap &supported = supportedDevices();
    std::vector<const devicedb::KvDcDevice *> devices;
    for (const projmgmt::KvDesignFileElementDevice_v2 *element :
         m_designFile->devices()->deviceElements()) {
        const devicedb::KvDcDevice *device = supported.value(element->mpn(), nullptr);
        if (!device)
            throw kvDesignManagerUnsupported(element->mpn());
        devices.push_back(device);
    }
    rebuildDevices(devices, std::move(lockedResources));
}

void KvDesignManager::rebuildDevices(const std::vector<const devicedb::KvDcDevice *> &devices,
                                     std::unique_ptr<KvLockedResourcesManager> lockedResources)
{
    QMutexLocker locker(&m_mutex);
    kvDesignManagerCheckDeviceCount(devices.size());

    const QFileInfo fileInfo = m_designFile->fileInfo();
    const QDir generatedSourceDir = currentGeneratedSourceDir();
    // The manager's own copy of the services carries the directory to the
    // tools of its personalities (another manager has its own). Without
    // services no device can be built, and nothing is generated.
    const QDir previousGeneratedSourceDir =
        m_services ? m_services->generatedSourceDir : generatedSourceDir;
    if (m_services)
        m_services->generatedSourceDir = generatedSourceDir;

    projmgmt::KvDesignFileElementDevices *section = m_designFile->devices();
    const devicedb::KvDeviceMap &supported = supportedDevices();
    // Also keeps the current entries' sections, which the current device
    // designs point into, alive until those designs are gone.
    projmgmt::KvDesignFileElementDevices::Snapshot sectionBefore = section->snapshot();
    KvLockedResourcesManager *reserved =
        lockedResources ? lockedResources.get() : m_lockedResources.get();

    // The new design, built beside the current one. Declared so that the
    // fitter and the validator go before the device designs they point at.
    std::unique_ptr<eval::KvExprContextPersonalityGloballyExposedMembers> exposed;
    std::unordered_map<std::string, std::unique_ptr<KvDeviceDesign>> designs;
    std::vector<std::string> order;
    std::vector<KvDeviceDesign *> list;
    std::unique_ptr<fitter::KvPreplacedFitter> fitter;
    std::unique_ptr<validation::IKvDesignWideValidator> validator;
    try {
        // Its result is not examined: the designs are built from the
        // entries that the section reports afterwards.
        section->setDevices(devices, supported, false);
        const std::vector<projmgmt::KvDeviceEntry> entries = section->deviceEntries(supported);

        exposed = std::make_unique<eval::KvExprContextPersonalityGloballyExposedMembers>(this);
        m_buildingExposedMembers = exposed.get();
        m_buildingLockedResources = lockedResources.get();
        for (const projmgmt::KvDeviceEntry &entry : entries) {
            if (!entry.device)
                throw kvDesignManagerUnsupported(entry.entry->mpn());
            auto design = std::make_unique<KvDeviceDesign>(
                *entry.device, entry.deviceId, entry.displayName, fileInfo, entry.entry->netlist(),
                entry.entry->blockConfig(), m_services, static_cast<IKvGlobalDesignContext *>(this),
                reserved);
            std::unique_ptr<KvDeviceDesign> &slot = designs[entry.deviceId];
            if (slot) {
                // A repeated id replaces the earlier design, which leaves
                // the list too.
                list.erase(std::remove(list.begin(), list.end(), slot.get()), list.end());
                order.erase(std::remove(order.begin(), order.end(), entry.deviceId), order.end());
            }
            slot = std::move(design);
            list.push_back(slot.get());
            order.push_back(entry.deviceId);
        }
        m_buildingExposedMembers = nullptr;
        m_buildingLockedResources = nullptr;

        std::unique_ptr<codegen::IKvCodeGen> codeGen = m_services && m_services->makeCodeGen
            ? m_services->makeCodeGen(list, m_services->pathUtils, generatedSourceDir)
            : std::make_unique<KvDesignManagerNullCodeGen>();
        fitter = std::make_unique<fitter::KvPreplacedFitter>(
            std::vector<fitter::IKvFitterDevice *>(list.begin(), list.end()), std::move(codeGen),
            nullptr);
        validator = m_services && m_services->makeDesignValidator
            ? m_services->makeDesignValidator(list, m_services->pathUtils, reserved)
            : std::make_unique<KvDesignManagerNullValidator>();
        // A validator made on a reload knows the devices the build target
        // expects as well as the one it replaces.
        if (m_expectedDevices)
            validator->setExpectedDevices(*m_expectedDevices);
    } catch (...) {
        // The new parts are gone by now; the personalities they bound are
        // bound to the current designs again, whose evaluators must not
        // trust what they cached while the new ones evaluated.
        m_buildingExposedMembers = nullptr;
        m_buildingLockedResources = nullptr;
        validator.reset();
        fitter.reset();
        designs.clear();
        exposed.reset();
        section->restore(std::move(sectionBefore));
        if (m_services)
            m_services->generatedSourceDir = previousGeneratedSourceDir;
        for (KvDeviceDesign *design : orderedDeviceDesigns())
            design->reattachDesignContexts();
        markAllEvalsDirty();
        throw;
    }

    // Swap the new design in, then let the old one go: its fitter and
    // validator before its device designs, and no old evaluator calls back
    // while it goes.
    for (const auto &entry : m_deviceDesigns)
        QObject::disconnect(&entry.second->evaluator(), nullptr, this, nullptr);
    std::swap(m_fitter, fitter);
    std::swap(m_designValidator, validator);
    std::swap(m_deviceDesigns, designs);
    std::swap(m_deviceOrder, order);
    std::swap(m_exposedMembers, exposed);
    if (lockedResources)
        std::swap(m_lockedResources, lockedResources);
    fitter.reset();
    validator.reset();
    designs.clear();
    exposed.reset();
    lockedResources.reset();
    sectionBefore = {};

    for (KvDeviceDesign *design : list)
        connect(&design->evaluator(), &personalities::IKvPersonalityEvaluator::markedDirty, this,
                &KvDesignManager::markAllEvalsDirty);
    for (KvDeviceDesign *design : list)
        design->instantiator().autoConnectAll();
    // The personalities were evaluated while the device designs were still
    // being built, when the design-wide context held none of them: a Block
    // parameter naming another device's personality found no options and
    // failed. Now that the device set is complete, nothing cached then is
    // trusted.
    markAllEvalsDirty();
}

void KvDesignManager::markAllEvalsDirty()
{
    if (m_reevaluating)
        return;
    m_reevaluating = true;
    try {
        for (KvDeviceDesign *design : orderedDeviceDesigns())
            design->evaluator().markDirty();
    } catch (...) {
        m_reevaluating = false;
        throw;
    }
    m_reevaluating = false;
}

KvDesignManagerFactory::KvDesignManagerFactory(KvToolkitServices *services) : m_services(services)
{ }

std::unique_ptr<IKvDesignManager>
KvDesignManagerFactory::create(std::unique_ptr<projmgmt::KvDesignFile> designFile)
{
    return createDesignManager(std::move(designFile), m_services);
}

std::unique_ptr<IKvDesignManager>
createDesignManager(std::unique_ptr<projmgmt::KvDesignFile> designFile, KvToolkitServices *services)
{
    return std::make_unique<KvDesignManager>(std::move(designFile), services);
}

} // namespace config_hw
} // namespace config_toolkit
} // namespace orvo
