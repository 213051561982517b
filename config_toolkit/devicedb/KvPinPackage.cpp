/*
 * Answers pin questions for one die package by looking up each pin's pad names in the die's pads
 * table, and builds such packages on demand from a device's attributes. loadPinPackage gets the
 * die's pins record first, hands out the shared empty package when the die view names no pins
 * file, then forms a cache key from the "DeviceDie", "Package" and "Module" attributes. A plain
 * package wraps the named package of the pins record; a module package also loads the module
 * record that the vantry die view lists and wraps its inner package in a KvModulePinPackage.
 * Failures come back as KvError values with code -1.
 */
#include "KvPinPackage.h"

#include "KvDcDevice.h"
#include "KvDeviceDataValues.h"
#include "KvDieViews.h"
#include "KvModulePinPackage.h"

#include "config_toolkit/zuv_arch/KvModulePackageReader.h"

#include <QCollator>
#include <QCoreApplication>
#include <QLocale>
#include <QStringList>

#include <algorithm>

namespace orvo {
namespace config_toolkit {
namespace devicedb {

using zuv_arch::KvHwPackagePin;
using zuv_arch::KvHwPadFunction;
using zuv_arch::KvHwPinPackage;
using zuv_arch::KvHwPins;
using zuv_arch::KvHwZuvNabroDieView;
using zuv_orvo::KvHwModulePinPackage;

namespace {

QString trPinPackage(const char *text) { return QCoreApplication::translate("KvPinPackage", text); }

// Ascending in the default locale's numeric order ("9" before "10").
QString joinSorted(const std::set<QString> &texts)
{
    QStringList list;
    for (const QString &text : texts)
        list << text;
    // The std::set already holds the names in code-point order, where "P10" comes before "P9";
    // numeric collation re-sorts them so that the result reads "P9/P10".
    QCollator collator { QLocale() };
    collator.setNumericMode(true);
    std::sort(list.begin(), list.end(), [&collator](const QString &a, const QString &b) {
        return collator.compare(a, b) < 0;
    });
    return list.join(trPinPackage("/"));
}

KvError attributeMissing(const KvDcDevice &device, const char *attribute)
{
    return KvError(
        -1,
        trPinPackage("The device '%1' has no attribute '%2'; its pin package is unknown.")
            .arg(device.name, QLatin1String(attribute)));
}

KvResultOrError<std::shared_ptr<KvPinPackage>> noPackage(const QString &deviceDie,
                                                         const QString &package)
{
    return KvError(
        -1, trPinPackage("The pins of the die '%1' have no package '%2'.").arg(deviceDie, package));
}

} // namespace

KvPinPackage::KvPinPackage(const KvHwPinPackage *package, Pads pads)
    : m_package(package), m_pads(std::move(pads))
{ }

KvPinPackage::~KvPinPackage() = default;

const std::vector<KvHwPackagePin> &KvPinPackage::pins() const { return m_package->pins; }

QString KvPinPackage::name() const { return m_package->name; }

int KvPinPackage::layout() const { return m_package->layout; }

std::pair<int, int> KvPinPackage::dimensions() const { return { m_package->x, m_package->y }; }

std::vector<KvHwPadFunction> KvPinPackage::fixedFunctions(const KvHwPackagePin &pin) const
{
    std::vector<KvHwPadFunction> functions;
    // A pad name missing from the pads table is skipped without error, so a pin whose pads are all
    // unknown yields an empty list; the same lookup rule holds in padTypes, ports and
    // padDisplayName.
    for (const QString &padName : pin.pads) {
        const auto pad = m_pads.find(padName);
        if (pad != m_pads.end())
            functions.insert(functions.end(), pad->second.functions.begin(),
                             pad->second.functions.end());
    }
    return functions;
}

std::set<int> KvPinPackage::padTypes(const KvHwPackagePin &pin) const
{
    std::set<int> types;
    for (const QString &padName : pin.pads) {
        const auto pad = m_pads.find(padName);
        if (pad != m_pads.end())
            types.insert(pad->second.type);
    }
    return types;
}

std::vector<std::pair<int, int>> KvPinPackage::ports(const KvHwPackagePin &pin) const
{
    std::vector<std::pair<int, int>> result;
    for (const QString &padName : pin.pads) {
        const auto pad = m_pads.find(padName);
        // Port -1 marks a pad with no port, so such pads are left out; the port pin is passed on
        // unchanged and may itself be -1.
        if (pad != m_pads.end() && pad->second.port != -1)
            result.emplace_back(pad->second.port, pad->second.portPin);
    }
    return result;
}

QString KvPinPackage::padDisplayName(int port, int portPin) const
{
    std::set<QString> pinNames;
    std::set<QString> padNames;
    bool showPads = false;
    // Every pin is scanned, because several pins can carry pads on the same port pin and all their
    // names are listed.
    for (const KvHwPackagePin &pin : pins()) {
        // Counts the pads of this pin that have any port at all, matching or not; for example, pin
        // "A3" with one pad on port 0 pin 0 and another on port 1 pin 5 counts 2.
        int portPads = 0;
        bool matches = false;
        for (const QString &padName : pin.pads) {
            const auto pad = m_pads.find(padName);
            if (pad == m_pads.end())
                continue;
            if (pad->second.port != -1)
                ++portPads;
            if (pad->second.port == port && pad->second.portPin == portPin) {
                pinNames.insert(pin.name);
                padNames.insert(pad->second.name);
                matches = true;
            }
        }
        // One matching pin with two or more port pads is enough to add pad names to the whole
        // text; in the "A3" example a query for (0, 0) then reads "A3 (pad: ...)" with the
        // matching pad's name.
        if (matches && portPads > 1)
            showPads = true;
    }
    const QString pinText = joinSorted(pinNames);
    // With no matching pin both sets are empty, so the result is the empty string.
    if (!showPads)
        return pinText;
    return trPinPackage("%1 (pad: %2)").arg(pinText, joinSorted(padNames));
}

const KvPinPackage &emptyPinPackage()
{
    // Built on first use and handed out for the life of the process.
    static const KvHwPinPackage noPackage;
    // Function-local statics are initialised once, even when the first calls run concurrently, so
    // every caller gets the same object.
    static const KvPinPackage empty(&noPackage, {});
    return empty;
}

QString pinPackageCacheKey(const QString &deviceDie, const QString &package, bool module)
{
    // NUL can be neither in an XML attribute value nor in a file path, so
    // the parts cannot run into each other and no key is a path.
    const QChar nul(0);
    // For die "D1", package "QFN48" and a module device, the key is NUL "module" NUL "D1" NUL
    // "QFN48"; the same names for a plain device give a different key.
    return QString(nul) + (module ? QLatin1String("module") : QLatin1String("plain")) + nul
        + deviceDie + nul + package;
}

KvResultOrError<const KvPinPackage *> loadPinPackage(const KvDcDevice &device)
{
    const KvResultOrError<const KvHwPins *> pinsResult = getOrLoadPins(device);
    if (!pinsResult.hasValue())
        return pinsResult.error();
    const KvHwPins *pins = pinsResult.value();

    // Only a wholly empty pins record is checked against the die view; if that view cannot be
    // loaded, the code falls through and the attribute or package lookups report the error.
    if (pins->pads.empty() && pins->packages.empty()) {
        const auto dieView = getOrLoadNabroDieView(device);
        if (dieView.hasValue() && dieView.value()->pinsPath.isEmpty())
            return &emptyPinPackage();
    }

    const auto packageAttribute = device.attributes.find(QStringLiteral("Package"));
    if (packageAttribute == device.attributes.end())
        return attributeMissing(device, "Package");
    const auto dieAttribute = device.attributes.find(QStringLiteral("DeviceDie"));
    if (dieAttribute == device.attributes.end())
        return attributeMissing(device, "DeviceDie");
    const QString packageName = packageAttribute->second;
    const QString deviceDie = dieAttribute->second;
    const auto moduleAttribute = device.attributes.find(QStringLiteral("Module"));
    // A missing "Module" attribute means a plain package.
    const bool module =
        moduleAttribute != device.attributes.end() && isTrueValue(moduleAttribute->second);
    const QString key = pinPackageCacheKey(deviceDie, packageName, module);

    if (!module) {
        return device.getOrLoad<KvPinPackage>(
            key, false,
            [&](const QString &, bool) -> KvResultOrError<std::shared_ptr<KvPinPackage>> {
                const auto package = pins->packages.find(packageName);
                if (package == pins->packages.end())
                    return noPackage(deviceDie, packageName);
                // The pads table is passed by value from a const record, so each built package
                // holds its own copy of the die's pads.
                return std::make_shared<KvPinPackage>(&package->second, pins->pads);
            });
    }

    // Only module devices need the vantry die view; its load error is returned as it stands.
    const auto dieView = getOrLoadVantryDieView(device);
    if (!dieView.hasValue())
        return dieView.error();
    const auto modulePath = dieView.value()->modules.find(packageName);
    if (modulePath == dieView.value()->modules.end()) {
        return KvError(-1,
                       trPinPackage("The die view '%1' lists no module '%2'.")
                           .arg(device.vantryDieViewPath, packageName));
    }
    // A module listed with an empty path uses this default-constructed record; whether its inner
    // package is then found depends on the pins record.
    static const KvHwModulePinPackage noModule;
    const KvHwModulePinPackage *moduleRecord = &noModule;
    if (!modulePath->second.isEmpty()) {
        // The module record is cached under its own file path, apart from the pin-package key.
        const auto loaded =
            device.getOrLoad<KvHwModulePinPackage>(modulePath->second, false, readModulePackage);
        if (!loaded.hasValue())
            return loaded.error();
        moduleRecord = loaded.value();
    }
    return device.getOrLoad<KvPinPackage>(
        key, false, [&](const QString &, bool) -> KvResultOrError<std::shared_ptr<KvPinPackage>> {
            // The inner package must be in the die's pins file; otherwise the error names the die,
            // the inner package and the module.
            const auto inner = pins->packages.find(moduleRecord->innerPackage);
            if (inner == pins->packages.end()) {
                return KvError(
                    -1,
                    trPinPackage("The pins of the die '%1' have no package '%2', the inner "
                                 "package of the module '%3'.")
                        .arg(deviceDie, moduleRecord->innerPackage, packageName));
            }
            // The derived pointer is converted to the base type explicitly so that it matches the
            // factory's declared result.
            return std::shared_ptr<KvPinPackage>(
                std::make_shared<KvModulePinPackage>(&inner->second, pins->pads, moduleRecord));
        });
}

} // namespace devicedb
} // namespace config_toolkit
} // namespace orvo
