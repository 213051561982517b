// The design manager's answers about an open design that are not edits of
// its hardware: the notices, the device set against the build target's,
// the configurators' data kept in the design file, a device's diagrams, the
// code preview of one personality and the resource categories of a device.

#include "KvDesignManager.h"

#include "IKvDesignWideValidator.h"
#include "KvDeviceDesign.h"

#include "config_toolkit/config_hw/codegen/IKvCodeGenerator.h"
#include "config_toolkit/config_hw/codegen/KvGeneratedFileNames.h"
#include "config_toolkit/devicedb/KvResourceCategory.h"
#include "config_toolkit/devicedb/KvZuvVantryArchView.h"
#include "config_toolkit/fitter/KvPreplacedFitter.h"
#include "config_toolkit/personalities/KvPersonality.h"
#include "config_toolkit/projmgmt/KvDesignFile.h"
#include "config_toolkit/projmgmt/KvDesignFileElementConfigurators.h"
#include "config_toolkit/projmgmt/KvDesignFileElementDevice_v2.h"
#include "config_toolkit/projmgmt/KvDesignFileElementDevices.h"
#include "config_toolkit/projmgmt/KvDesignFileElementPersonalities.h"
#include "config_toolkit/schematic/IKvSchematicGenerator.h"
#include "config_toolkit/schematic/KvSchematicContent.h"

#include <QMutexLocker>
#include <QSet>

#include <stdexcept>

namespace orvo {
namespace config_toolkit {
namespace config_hw {

using personalities::KvPersonality;

namespace {

// The BlockConfig section of the device's entry in the design file; std::
// out_of_range like a device-design lookup when the file has no such entry.
projmgmt::KvDesignFileElementPersonalities &
noticesBlockConfigOf(const projmgmt::KvDesignFile &designFile, const QString &deviceId)
{
    // The entry is found in the design file's Devices section by id, not through a device design;
    // an entry without a BlockConfig section is treated like no entry, so callers never get a null
    // section.
    const projmgmt::KvDesignFileElementDevice_v2 *entry =
        designFile.devices()->findDevice(deviceId);
    if (!entry || !entry->blockConfig())
        throw std::out_of_range("invalid unordered_map<K, T> key");
    return *entry->blockConfig();
}

} // namespace

void KvDesignManager::setExpectedDevices(const boost::optional<std::vector<QString>> &deviceIds)
{
    // An empty argument keeps the list in force.
    if (!deviceIds)
        return;
    // The stored list is replaced, not merged: a present but empty vector clears the expected
    // devices.
    m_expectedDevices = *deviceIds;
    // The validator, when there is one, gets the same list; without one, only the stored copy
    // changes.
    if (m_designValidator)
        m_designValidator->setExpectedDevices(*deviceIds);
}

KvError KvDesignManager::verifyDeviceSet()
{
    std::vector<KvDesignNotice> mismatches;
    // With no validator the list stays empty, and the device set is reported as matching.
    if (m_designValidator)
        m_designValidator->verifyDeviceSet(mismatches);
    if (mismatches.empty())
        return KvError::success();
    // Example: two mismatches give "Mismatches found:" followed by two lines, each a newline, four
    // spaces and that notice's message.
    QString message = QObject::tr("Mismatches found:");
    for (const KvDesignNotice &notice : mismatches)
        message += QStringLiteral("\n    ") + notice.message;
    return KvError(-1, message);
}

std::shared_ptr<schematic::KvSchematicData> KvDesignManager::schematicData(const QString &deviceId,
                                                                           int diagramKind)
{
    QMutexLocker locker(&m_mutex);
    KvDeviceDesign &design = deviceDesign(deviceId);
    const schematic::IKvSchematicGenerator *generator = design.schematicGenerator(diagramKind);
    // A device with no generator for this diagram kind yields a null pointer rather than an error.
    if (!generator)
        return nullptr;
    // Only the analog diagram draws routes: its names in use include them.
    const std::unordered_set<std::string> names = usedResourceNames(deviceId, diagramKind == 0);
    schematic::KvSchematicContent content = generator->schematicData();
    std::vector<schematic::KvSchematicStyle> styles = generator->styles();
    // Only the shape styles depend on the names in use; the content and the style list come from
    // the generator as they are.
    std::unordered_map<std::string, std::string> shapeStyles = generator->shapeStyles(names);
    return std::make_shared<schematic::KvSchematicData>(std::move(content), std::move(styles),
                                                        std::move(shapeStyles));
}

std::vector<QString> KvDesignManager::emptyList(const QString &first, const QString &second,
                                                bool flag, int number)
{
    // The backend asks every design manager this question; this one never
    // has anything to answer.
    Q_UNUSED(first)
    Q_UNUSED(second)
    Q_UNUSED(flag)
    Q_UNUSED(number)
    return {};
}

// The reference comes straight from the device design's categoryBlocks; no copy is made here.
std::vector<KvBlockLocationInfo> &
KvDesignManager::categoryBlocks(const QString &deviceId,
                                const devicedb::KvResourceCategory &category)
{
    QMutexLocker locker(&m_mutex);
    return deviceDesign(deviceId).categoryBlocks(category);
}

KvConfiguratorSettingsMap KvDesignManager::configuratorSettings(const QString &configurator)
{
    QMutexLocker locker(&m_mutex);
    KvConfiguratorSettingsMap settings;
    // Each parameter's value and type are paired under its name; a configurator without parameters
    // gives an empty map.
    for (const auto &param : m_designFile->configurators()->params(configurator))
        settings.emplace(param.first, std::make_pair(param.second.value, param.second.type));
    return settings;
}

KvError KvDesignManager::setConfiguratorSetting(const QString &configurator, const QString &name,
                                                const QString &value, const QString &type)
{
    QMutexLocker locker(&m_mutex);
    // The result is success whatever setParam does.
    m_designFile->configurators()->setParam(configurator, name, value, type);
    return KvError::success();
}

KvConfiguratorCustomDataMap KvDesignManager::configuratorCustomData(const QString &configurator)
{
    QMutexLocker locker(&m_mutex);
    return m_designFile->configurators()->customBlocks(configurator);
}

KvError KvDesignManager::setConfiguratorCustomData(const QString &configurator,
                                                   const QString &blockName, const QString &content)
{
    QMutexLocker locker(&m_mutex);
    m_designFile->configurators()->setCustomBlock(configurator, blockName, content);
    return KvError::success();
}

std::vector<KvDesignNotice> KvDesignManager::notices()
{
    QMutexLocker locker(&m_mutex);
    std::vector<KvDesignNotice> result;
    if (m_designValidator)
        result = m_designValidator->notices();
    // Routing every device that has no cached result yet: its routing
    // notices belong to the design's notices.
    for (KvDeviceDesign *design : orderedDeviceDesigns()) {
        // Routing notices follow the validator's notices, device by device in orderedDeviceDesigns
        // order.
        const fitter::KvDeviceRouteResult &routed = m_fitter->routeResult(*design);
        result.insert(result.end(), routed.notices.begin(), routed.notices.end());
    }
    return result;
}

std::unordered_set<std::string> KvDesignManager::usedResourceNames(const QString &deviceId,
                                                                   bool withRoutes)
{
    QSet<QString> names;
    // Every personality adds its chip location, lower-cased; the lambda returns true, so the walk
    // visits all of them.
    noticesBlockConfigOf(*m_designFile, deviceId).forEachPersonality([&names](KvPersonality *p) {
        names.insert(p->chipLocation().text().toLower());
        return true;
    });
    // Route members are inserted as they are, without lower-casing, unlike the locations above.
    if (withRoutes) {
        const KvDesignRouteResult routed = static_cast<IKvDesignManager *>(this)->routes(deviceId);
        for (const KvDesignRoute &route : routed.routes) {
            // The five member sets of every route are merged; a name in several routes or groups
            // counts once, since names is a set.
            for (const std::set<QString> *group :
                 { &route.lockedWires, &route.lockedSwitches, &route.unlockedWires,
                   &route.unlockedSwitches, &route.terminals }) {
                for (const QString &name : *group)
                    names.insert(name);
            }
        }
    }
    // The names are converted to UTF-8 only at the end, after the QSet has removed duplicates.
    std::unordered_set<std::string> utf8;
    for (const QString &name : names)
        utf8.insert(name.toStdString());
    return utf8;
}

boost::optional<std::pair<devicedb::KvResourceCategory, KvPersonality *>>
KvDesignManager::previewTarget(const QString &deviceId, const QString &location)
{
    // The design is looked up first, so an unknown device id fails in deviceDesign() before the
    // BlockConfig lookup runs.
    KvDeviceDesign &design = deviceDesign(deviceId);
    boost::optional<std::pair<devicedb::KvResourceCategory, KvPersonality *>> target;
    noticesBlockConfigOf(*m_designFile, deviceId).forEachPersonality([&](KvPersonality *p) {
        // Locations are compared exactly here, case included, unlike the lower-cased names in
        // usedResourceNames.
        if (p->chipLocation().text() != location)
            return true;
        const KvResultOrError<devicedb::KvResourceCategory> category =
            devicedb::resourceCategoryFor(design.device(), location);
        // A personality whose block has no category is passed over.
        if (!category.hasValue())
            return true;
        // The first personality at the location that has a category is taken; returning false ends
        // the walk there.
        target = std::make_pair(category.value(), p);
        return false;
    });
    return target;
}

QString KvDesignManager::codePreview(const QString &deviceId, const QString &location)
{
    QMutexLocker locker(&m_mutex);
    const boost::optional<std::pair<devicedb::KvResourceCategory, KvPersonality *>> target =
        previewTarget(deviceId, location);
    // A location with no personality, or none with a category, gives an empty preview rather than
    // an error message.
    if (!target)
        return QString();
    KvDeviceDesign &design = deviceDesign(deviceId);
    // The file base name comes from the block's resource category, so personalities of one
    // category preview under the same name.
    const QString baseName = codegen::categoryFileBaseName(target->first);
    const QStringList aliasList =
        static_cast<IKvDesignManager *>(this)->aliases(deviceId, location);
    // A generation failure becomes readable text returned as the preview, not an error result.
    const KvResultOrError<QString> code =
        design.codeGenerator().previewCode(aliasList, target->second, baseName);
    if (!code.hasValue())
        return QObject::tr("Unable to generate code. %1").arg(code.error().message());
    return code.value();
}

std::vector<devicedb::KvResourceCategory>
KvDesignManager::resourceCategories(const QString &deviceId)
{
    QMutexLocker locker(&m_mutex);
    KvDeviceDesign &design = deviceDesign(deviceId);
    // A view that cannot be loaded is a failure of the operation, not an
    // empty list of categories.
    const KvResultOrError<const devicedb::KvZuvVantryArchView *> view =
        devicedb::archViewOf(design.device());
    // Nothing else of the view is used: it is fetched only so that a load failure becomes a
    // std::runtime_error with its message.
    if (!view.hasValue())
        throw std::runtime_error(view.error().message().toStdString());
    QList<devicedb::KvResourceCategory> categories;
    // The categories are collected from the device and put in display order before being copied
    // into the std::vector.
    devicedb::collectResourceCategories(categories, design.device());
    const QList<devicedb::KvResourceCategory> ordered =
        devicedb::categoriesInDisplayOrder(categories);
    return std::vector<devicedb::KvResourceCategory>(ordered.begin(), ordered.end());
}

} // namespace config_hw
} // namespace config_toolkit
} // namespace orvo
