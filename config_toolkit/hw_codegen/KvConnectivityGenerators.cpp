/*
 * Builds each device's five connectivity generators and writes the shared connectivity header and
 * source from their texts. makeConnectivityGenerators fills one owning table per kind and, per
 * device id, the list of the five as contributors. The writer resolves the device list to those
 * contributors, hands each device's walked routes to its generators, checks that the defines of
 * all devices agree, then composes the header (init declaration, alias macro, header lines) and
 * the source (includes, one init function holding every source line). Both files are written in
 * one call, and the init function and files are registered with the output only after that write
 * succeeds.
 */
#include "KvConnectivityGenerators.h"

#include "KvCodeGen.h"
#include "KvConnectivityGenException.h"
#include "KvRouteTreeWalk.h"

#include "config_toolkit/config_hw/KvDeviceDesign.h"
#include "config_toolkit/config_hw/codegen/KvNoticesHeader.h"
#include "config_toolkit/config_hw/codegen/KvPersonalityUtils.h"
#include "config_toolkit/projmgmt/KvDesignFileElementPersonalities.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QRegularExpression>

#include <map>
#include <set>
#include <utility>

namespace orvo {
namespace config_toolkit {
namespace config_hw {
namespace codegen {

namespace {

// Application code calls the connectivity initialisation by this one name,
// whatever the routing category's file is called.
const QString &connectivityInitMacro()
{
    static const QString name = QStringLiteral("init_kvcfg_connectivity");
    return name;
}

} // namespace

KvConnectivityGenerators
KvCodeGen::makeConnectivityGenerators(std::vector<KvDeviceDesign *> devices)
{
    KvConnectivityGenerators generators;
    generators.devices = std::move(devices);
    // Loops over the vector just moved into the result, because the parameter is left moved-from
    // by the line above.
    for (KvDeviceDesign *device : generators.devices) {
        const std::string &id = device->deviceId();
        const fitter::fitlib::KvFitChipAnnotations &lookups = device->chipLookupTables();
        auto pins = std::make_unique<KvPinCodeGen>(lookups);
        // The lambdas capture the device pointer, so the device must outlive these generators.
        // Aliases are read from the evaluator at call time; without a personalities section the
        // list is empty.
        auto triggerMuxes = std::make_unique<KvTriggerMuxCodeGen>(
            lookups,
            [device](const QString &location) { return device->identifierNameAt(location); },
            [device](const QString &location) {
                const projmgmt::KvDesignFileElementPersonalities *section =
                    device->evaluator().designPersonalities();
                return section ? section->aliases(location) : QStringList();
            });
        auto switches = std::make_unique<KvSwitchCodeGen>();
        auto muxes = std::make_unique<KvMuxCodeGen>(lookups.muxSettings);
        auto archIps = std::make_unique<KvArchIpCodeGen>(device->resourceHierarchy());
        // Raw pointers are taken before the unique_ptrs move into the tables; moving a unique_ptr
        // keeps the object's address, so they stay valid while the tables hold them. Two devices
        // with one id overwrite each other's entries here, the later one winning.
        generators.contributors[id] = { pins.get(), triggerMuxes.get(), switches.get(), muxes.get(),
                                        archIps.get() };
        generators.pins[id] = std::move(pins);
        generators.triggerMuxes[id] = std::move(triggerMuxes);
        generators.switches[id] = std::move(switches);
        generators.muxes[id] = std::move(muxes);
        generators.archIps[id] = std::move(archIps);
    }
    return generators;
}

namespace {

// Every device's generators write into one header. Two devices whose blocks
// share a name can take one macro name for different values (two pins
// selected for one block's nets, say): the compiler would keep one value, or
// stop, and the other device would be configured wrongly. Equal repeats are
// harmless and stay.
KvError checkDefinesAgree(const std::vector<IKvConnectivityGenContributor *> &generators,
                          const std::vector<const std::string *> &deviceOf)
{
    // Captures the macro name and the rest of the line; the rest is trimmed, so "#define A 1" and
    // "#  define A   1 " count as the same value.
    static const QRegularExpression defineLine(
        QStringLiteral("^\\s*#\\s*define\\s+([A-Za-z_][A-Za-z0-9_]*)(.*)$"));
    // Macro name to its first value and the device that first gave it.
    std::map<QString, std::pair<QString, const std::string *>> seen;
    for (std::size_t i = 0; i < generators.size(); ++i) {
        for (const QString &line : generators[i]->headerLines()) {
            const QRegularExpressionMatch match = defineLine.match(line);
            if (!match.hasMatch())
                continue;
            const QString value = match.captured(2).trimmed();
            // emplace keeps the first entry; a new name or an equal repeat goes on. With device
            // "a" giving X as 3 and device "b" giving X as 5, the second line fails and the error
            // names both values and devices. Only the first clash is reported.
            const auto taken = seen.emplace(match.captured(1), std::make_pair(value, deviceOf[i]));
            if (taken.second || taken.first->second.first == value)
                continue;
            return KvError(-1,
                           QCoreApplication::translate(
                               "KvConnectivityGenerators",
                               "The define %1 stands for %2 on device %3 and for %4 on "
                               "device %5; one connectivity header cannot hold both.")
                               .arg(match.captured(1), taken.first->second.first,
                                    QString::fromStdString(*taken.first->second.second), value,
                                    QString::fromStdString(*deviceOf[i])));
        }
    }
    return KvError::success();
}

} // namespace

KvError writeConnectivityFiles(KvConnectivityGenerators &generators, const QString &name,
                               const QString &description, KvCodeGenOutput &output,
                               const KvRoutesByDevice &routes, const KvGeneratorInfo &info)
{
    // Devices without a contributor entry are skipped; the order stays that of the device list.
    KvConnectivityDeviceList devices;
    devices.reserve(generators.devices.size());
    for (KvDeviceDesign *device : generators.devices) {
        const auto contributors = generators.contributors.find(device->deviceId());
        if (contributors != generators.contributors.end())
            devices.emplace_back(device->deviceId(), contributors->second);
    }
    return writeConnectivityFiles(devices, name, description, output, routes, info);
}

KvError writeConnectivityFiles(const KvConnectivityDeviceList &devices, const QString &name,
                               const QString &description, KvCodeGenOutput &output,
                               const KvRoutesByDevice &routes, const KvGeneratorInfo &info)
{
    // No routed device at all: nothing is composed, written or registered, and files of an earlier
    // run are left in place.
    if (routes.empty())
        return KvError::success();

    // A device missing from the routes map still has its generators handed an empty walk set, so
    // none keeps texts from earlier routes.
    static const KvDeviceRoutes noRoutes;
    std::vector<IKvConnectivityGenContributor *> all;
    // The device of each generator in `all`, for the defines check below.
    std::vector<const std::string *> deviceOf;
    // Only this exception type is caught; it can come from the tree walk or any generator's
    // addRoutes, and no file has been touched yet.
    try {
        for (const auto &device : devices) {
            const auto deviceRoutes = routes.find(device.first);
            const KvDeviceRoutes &given =
                deviceRoutes == routes.end() ? noRoutes : deviceRoutes->second;
            // Checked and walked once for all of the device's generators; a
            // broken tree fails here, before any generator has read it.
            const KvRouteTreeWalks walks = KvRouteTreeWalk::walkAll(given);
            for (IKvConnectivityGenContributor *generator : device.second) {
                generator->addRoutes(walks);
                all.push_back(generator);
                deviceOf.push_back(&device.first);
            }
        }
    } catch (const KvConnectivityGenException &e) {
        // A route the generators cannot read leaves the files as they were.
        return KvError(-1, e.message());
    }

    // Checked before anything is composed, so a clash leaves both files as they were.
    const KvError clash = checkDefinesAgree(all, deviceOf);
    if (clash.isError())
        return clash;

    const QString baseName = QStringLiteral("kvcfg_") + name;
    const QDir &directory = output.outputDirectory();
    const QString sourcePath = directory.filePath(baseName + QStringLiteral(".c"));
    const QString headerPath = directory.filePath(baseName + QStringLiteral(".h"));
    const QString initName = personality_utils::initFunctionName(baseName);

    // The macro line has no newline of its own: the first group's newline ends it, and every later
    // group starts with a blank line.
    QString header = QStringLiteral("void %1(void);\n").arg(initName);
    header += QStringLiteral("#define %1() %2()").arg(connectivityInitMacro(), initName);
    for (const IKvConnectivityGenContributor *generator : all) {
        const std::vector<QString> lines = generator->headerLines();
        if (lines.empty())
            continue;
        header += QLatin1Char('\n');
        for (const QString &line : lines)
            header += line + QLatin1Char('\n');
    }
    // Applied in this order so that each step takes the text the earlier ones produced, with the
    // license header added last.
    prependNoticesInclude(header);
    wrapExternC(header);
    wrapIncludeGuard(header, baseName);
    licenseHeader(header, baseName + QStringLiteral(".h"), description, info);

    static const QString includeLine = QStringLiteral("#include \"%1.h\"\n\n");
    // Seeded with the file's own header, which is already included first, so no generator can
    // include it twice; later repeats across generators are dropped and first-seen order is kept.
    std::set<QString> included { baseName };
    QString source = includeLine.arg(baseName);
    for (const IKvConnectivityGenContributor *generator : all) {
        for (const QString &include : generator->includes()) {
            if (included.insert(include).second)
                source += includeLine.arg(include);
        }
    }
    // Where the init function's name is the macro's own, the parentheses
    // keep the function-like macro from expanding in the definition.
    const QString definedName =
        initName == connectivityInitMacro() ? QStringLiteral("(%1)").arg(initName) : initName;
    // The body holds every generator's statements, each indented with a tab, in device order and
    // within a device in kind order.
    source += QStringLiteral("void %1(void)\n{\n").arg(definedName);
    for (const IKvConnectivityGenContributor *generator : all) {
        for (const QString &line : generator->sourceLines())
            source += QLatin1Char('\t') + line + QLatin1Char('\n');
    }
    source += QStringLiteral("}\n");
    licenseHeader(source, baseName + QStringLiteral(".c"), description, info);

    // The directory is made only once both texts are complete; a failure here returns before any
    // write.
    const KvError created = createDirectory(directory.path());
    if (created.isError())
        return created;
    const KvError written = writeFilesIfChanged({ { headerPath, header }, { sourcePath, source } });
    if (written.isError())
        return written;
    // Registration only after both files are written, so a failed write leaves nothing registered.
    output.addInitFunction(initName);
    output.addGeneratedFile(QFileInfo(sourcePath));
    output.addGeneratedFile(QFileInfo(headerPath));
    return KvError::success();
}

} // namespace codegen
} // namespace config_hw
} // namespace config_toolkit
} // namespace orvo
