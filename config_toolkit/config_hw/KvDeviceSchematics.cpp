/*
 * Builds and caches diagram generators for one device. The pin and port name functions turn
 * numbers into resource names through the device's architecture view, and the wounded test says
 * whether a location text is missing from the device. makeSchematicGenerator combines these with
 * three drawing files. schematicGenerator picks the kind, loads the die view (and, for package
 * diagrams, the pin package) and stores what the device's files yield in the caller's table. Later
 * calls for that kind return the same pointer.
 */
#include "KvDeviceSchematics.h"

#include "config_toolkit/devicedb/KvDcDevice.h"
#include "config_toolkit/devicedb/KvDieViews.h"
#include "config_toolkit/devicedb/KvPinPackage.h"
#include "config_toolkit/devicedb/KvWoundedResources.h"
#include "config_toolkit/devicedb/KvZuvVantryArchView.h"
#include "config_toolkit/fitter/fitlib/KvFitChipLocation.h"
#include "config_toolkit/schematic/KvPinPackageSchematicGenerator.h"
#include "config_toolkit/schematic/KvSchematicGenerator.h"

namespace orvo {
namespace config_toolkit {
namespace config_hw {

using schematic::IKvSchematicGenerator;

KvPinNameFunction pinNameFunction(const devicedb::KvDcDevice &device)
{
    // The lambda captures the device's address, not a copy, and looks the architecture view up
    // again on every call.
    const devicedb::KvDcDevice *record = &device;
    return [record](int port, int pin) {
        // value() throws the load's message when the view cannot be read.
        const devicedb::KvZuvVantryArchView *view = devicedb::archViewOf(*record).value();
        // The first arg fills %1 with the port, the second fills %2 with the pin: pattern "P%1_%2"
        // with port 3, pin 7 gives "P3_7".
        return view->pinResourceType.arg(port).arg(pin).toStdString();
    };
}

KvPortNameFunction portNameFunction(const devicedb::KvDcDevice &device)
{
    const devicedb::KvDcDevice *record = &device;
    return [record](int port) {
        const devicedb::KvZuvVantryArchView *view = devicedb::archViewOf(*record).value();
        // An empty pattern gives an empty name without calling arg on it.
        if (view->portResourceType.isEmpty())
            return std::string();
        return view->portResourceType.arg(port).toStdString();
    };
}

KvWoundedLocationTest woundedLocationTest(const devicedb::KvWoundedResources &wounded)
{
    const devicedb::KvWoundedResources *index = &wounded;
    return [index](const std::string &text) {
        try {
            return index->isWounded(
                fitter::fitlib::KvFitChipLocation::fromString(QString::fromStdString(text)));
        } catch (const fitter::fitlib::KvFitChipLocationParseException &) {
            return false;
        }
    };
}

std::unique_ptr<IKvSchematicGenerator>
makeSchematicGenerator(const devicedb::KvWoundedResources &wounded,
                       const devicedb::KvDcDevice &device, const devicedb::KvSchematicPaths &paths)
{
    // All three files are needed; one empty path means no generator, with no load attempted.
    if (paths.visPath.isEmpty() || paths.semPath.isEmpty() || paths.ipPath.isEmpty())
        return nullptr;
    const KvWoundedLocationTest isWounded = woundedLocationTest(wounded);
    KvResultOrError<std::unique_ptr<IKvSchematicGenerator>> loaded =
        schematic::KvSchematicGenerator::loadSchematicData(
            paths.visPath, paths.semPath, paths.ipPath, pinNameFunction(device),
            [isWounded](std::string text) { return isWounded(text); });
    // The load error is dropped; the caller sees only null.
    if (!loaded.hasValue())
        return nullptr;
    return std::move(loaded.value());
}

IKvSchematicGenerator *schematicGenerator(int kind, const devicedb::KvDcDevice &device,
                                          const devicedb::KvWoundedResources &wounded,
                                          KvSchematicGeneratorTable &table)
{
    // A stored entry is returned even when null, so a kind that yielded nothing is not retried.
    const auto known = table.find(kind);
    if (known != table.end())
        return known->second.get();
    // Unknown kinds return null without touching the table, so they are asked again each time.
    if (kind != KvSchematicAnalog && kind != KvSchematicPackage && kind != KvSchematicClocks)
        return nullptr;

    const KvResultOrError<const devicedb::KvZuvVantryDieView *> dieView =
        devicedb::getOrLoadVantryDieView(device);
    // Returning before the table write leaves the kind unstored, so a later request retries the
    // die view load.
    if (!dieView.hasValue())
        return nullptr;

    std::unique_ptr<IKvSchematicGenerator> generator;
    if (kind == KvSchematicPackage) {
        const KvResultOrError<const devicedb::KvPinPackage *> package =
            devicedb::loadPinPackage(device);
        // A pin package read failure is likewise not stored and is retried on the next request.
        if (!package.hasValue())
            return nullptr;
        generator = schematic::createPinPackageSchematicGenerator(
            device.name.toStdString(), *package.value(), pinNameFunction(device),
            portNameFunction(device));
    } else {
        // Analog and clock diagrams differ only in which path set of the die view they use.
        const devicedb::KvSchematicPaths &paths = kind == KvSchematicAnalog
            ? dieView.value()->analogSchematic
            : dieView.value()->clocksSchematic;
        generator = makeSchematicGenerator(wounded, device, paths);
    }
    IKvSchematicGenerator *result = generator.get();
    // Stored even when null, so a device whose drawing files fail stays without that diagram.
    table[kind] = std::move(generator);
    return result;
}

} // namespace config_hw
} // namespace config_toolkit
} // namespace orvo
