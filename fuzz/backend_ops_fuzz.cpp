// Backend clients send anything: a handler driven through sequences of its
// 45 operations, decoded from the input, over a small design of the
// synthetic device library (tests/data/design_manager/BK/edits). Paths come
// from a fixed set inside a temporary directory; every other text and
// number is the input's. No operation lets any exception but Thrift's
// leave it, and a lock file lies beside exactly the design the handler
// holds open (none once it is released). No fixture tools are installed.
#include "config/ipc/ConfiguratorBackend.h"

#include "config_toolkit/KvToolVersionInfo.h"
#include "config_toolkit/config_hw/KvDesignManager.h"
#include "config_toolkit/config_hw/eval/KvToolkitServices.h"
#include "config_toolkit/content/KvExplicitLocationPathUtils.h"
#include "config_toolkit/content/KvPersonalityTemplateManager.h"
#include "config_toolkit/devicedb/KvDesignFileContext.h"
#include "config_toolkit/devicedb/KvDeviceCatalogue.h"
#include "config_toolkit/ipc/impl/KvConfiguratorBackendImpl.h"
#include "config_toolkit/personalities/KvPersonalityTemplateReader.h"
#include "config_toolkit/xml_utils/KvXmlPatternsLeaks.h"
#include "config_toolkit/xml_utils/KvXmlSchemaCache.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <thrift/Thrift.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <set>
#include <string>
#include <vector>

using namespace orvo::config_toolkit;
namespace wire = orvo::config::ipc;

KV_SUPPRESS_XMLPATTERNS_LEAKS

namespace {

// Resolves against this source file's own directory, taken from __FILE__ at compile time:
// "design_manager" gives <source dir>/../tests/data/design_manager. The fixtures are therefore
// found only where the source tree still sits at that path.
QString testData(const char *relative)
{
    return QFileInfo(QStringLiteral(__FILE__))
        .absoluteDir()
        .filePath(QStringLiteral("../tests/data/") + QLatin1String(relative));
}

// The names the operations may use as paths, relative to the directory; the
// empty text and a file in a missing directory among them.
const char *const kPaths[] = {
    "design.orvo", "other.orvo", "unsupported.orvo",  "new.orvo",
    "gen",         "",           "missing/deep.orvo", "design.orvo.lock"
};
// Eight names; path() reduces any index modulo this count, so every input byte lands on one of
// them.
constexpr int kPathCount = sizeof(kPaths) / sizeof(kPaths[0]);

// Built once per process. The handler of every input borrows its members by pointer, so they must
// outlive each handler.
struct Harness
{
    // Members are built in declaration order, so paths, templates, toolVersion and schemas already
    // exist when context takes their addresses; the catalogue is attached in the body instead.
    Harness()
        : paths(QDir(testData("design_manager")), QDir(testData("design_manager/tools")), 0),
          schemas(KvVersion(1, 0, -1, -1)),
          context(&paths, &templates, &toolVersion, nullptr, &schemas)
    {
        // Cleared before the catalogue, templates and services below are built, so a value set in
        // the calling environment is not present while they are made.
        qunsetenv("KV_SUPPORTED_KITS");
        catalogue =
            std::make_unique<devicedb::KvDeviceCatalogue>(QDir(testData("chip_builder/devices")));
        context.deviceCatalogue = catalogue.get();
        // Set before the templates are read, since context holds the address of toolVersion and
        // reads it through that pointer.
        toolVersion.version = KvVersion(2, 1, 0, -1);
        const QDir templateDir(testData("design_manager/BI/templates"));
        // Every "*.kvpersonality" file of the template directory is read; one that fails to read
        // aborts the process rather than letting the run go on with fewer templates.
        for (const QString &name : templateDir.entryList({ "*.kvpersonality" }, QDir::Files)) {
            auto read = personalities::readPersonalityTemplate(
                QFileInfo(templateDir.filePath(name)), context);
            if (!read.hasValue())
                abort();
            templates.addTemplate(std::move(read.value()));
        }
        // isValid reports whether the temporary directory could be created at all.
        if (catalogue->supportedDevices().isEmpty() || !dir.isValid())
            abort(); // the fixtures were not found: the run would test nothing
        services.pathUtils = &paths;
        services.templateManager = &templates;
        // Copied by value, unlike the other services, which is why toolVersion had to be set
        // first.
        services.toolVersion = toolVersion;
        services.deviceCatalogue = catalogue.get();
        services.personalitySchemas = schemas.hardwarePersonalitySchemas();
        // The factory keeps the address of the member services, so a Harness must stay where it
        // was built; the only instance is a function-local static.
        factory = std::make_unique<config_hw::KvDesignManagerFactory>(&services);
    }

    // Bytes map onto names modulo eight: index 9 gives "<dir>/other.orvo", while index 13 (13 % 8
    // = 5) hits the empty name and yields an empty string, not the directory itself.
    std::string path(int index) const
    {
        const char *name = kPaths[index % kPathCount];
        return *name ? QDir(dir.path()).filePath(name).toStdString() : std::string();
    }

    // The fixture files as they start every input; whatever an input left
    // behind is gone.
    void reset()
    {
        // removeRecursively deletes the temporary directory itself, so mkpath recreates it under
        // the same path, which QTemporaryDir still owns. "gen" is made a directory so that
        // operations naming it meet a directory rather than a file.
        QDir(dir.path()).removeRecursively();
        QDir().mkpath(dir.path());
        QDir(dir.path()).mkdir("gen");
        const QString edits = testData("design_manager/BK/edits/");
        for (const char *name : { "design.orvo", "other.orvo", "unsupported.orvo" }) {
            // QFile::copy refuses an existing target, but the directory was just emptied, so a
            // failure here means a fixture file is missing.
            if (!QFile::copy(edits + name, QDir(dir.path()).filePath(name)))
                abort();
        }
    }

    content::KvExplicitLocationPathUtils paths;
    content::KvPersonalityTemplateManager templates;
    KvToolVersionInfo toolVersion;
    xml_utils::KvXmlSchemaCache schemas;
    KvDesignFileContext context;
    QTemporaryDir dir;
    std::unique_ptr<devicedb::KvDeviceCatalogue> catalogue;
    config_hw::KvToolkitServices services;
    std::unique_ptr<config_hw::KvDesignManagerFactory> factory;
};

// Set once in LLVMFuzzerInitialize; runOne and checkLocks read the shared fixtures through it.
Harness *harness = nullptr;

// Reads the operations' arguments from the input; past its end, zeros.
class Input
{
public:
    // m_at only grows and never passes m_size, so reads past the end keep yielding zero bytes and
    // every operation can finish reading its arguments.
    Input(const uint8_t *data, size_t size) : m_data(data), m_size(size) { }
    bool done() const { return m_at >= m_size; }
    uint8_t byte() { return m_at < m_size ? m_data[m_at++] : 0; }
    bool flag() { return byte() & 1; }
    // The byte is taken as signed, giving -128..127; 0xFF becomes -1, which lets enum casts below
    // receive values outside their enumerators.
    int number() { return int(int8_t(byte())); }
    std::string text()
    {
        // Lengths run 0..23, clipped to what is left. Example: in a 15-byte input whose length
        // byte sits at index 10, m_at becomes 11; a byte of 44 wants 20 characters but gets 4.
        const size_t wanted = byte() % 24;
        // The inner min keeps the subtraction from wrapping even if m_at were past the end.
        const size_t length = std::min(wanted, m_size - std::min(m_at, m_size));
        std::string t(reinterpret_cast<const char *>(m_data + m_at), length);
        m_at += length;
        return t;
    }
    // Mostly one of the fixture's texts, sometimes the input's own.
    std::string pick(std::initializer_list<const char *> known)
    {
        // A small choice indexes the list directly. A larger odd choice reads text from the input,
        // and a larger even one wraps onto the list. With three devices, 1 gives "SYN-1[0]", 7
        // reads text, and 8 gives 8 % 3 = 2, "NOPE[0]".
        const uint8_t choice = byte();
        if (choice < known.size())
            return *(known.begin() + choice);
        return choice % 2 ? text() : std::string(*(known.begin() + choice % known.size()));
    }
    std::string device() { return pick({ "SYN5-CAT[0]", "SYN-1[0]", "NOPE[0]" }); }
    std::string location()
    {
        return pick(
            { "blk[0]", "blk[0].aux[0]", "blk[0].sub[0]", "ovak[0]", "peri[0]", "blk[0", "" });
    }
    std::string templateId() { return pick({ "bitag", "bimux", "synsrc", "synclk", "" }); }
    std::string paramId()
    {
        return pick({ "label", "sel#MUX#0", "sel#MUX#1", "sel#MUX#9", "q[0]" });
    }
    std::vector<std::string> texts()
    {
        // Between zero and three texts.
        std::vector<std::string> list(byte() % 4);
        for (std::string &t : list)
            t = text();
        return list;
    }
    std::vector<std::string> devices()
    {
        // Between zero and two device names.
        std::vector<std::string> list(byte() % 3);
        for (std::string &t : list)
            t = pick({ "SYN5-CAT", "SYN2-OPEN", "SYN-1" });
        return list;
    }
    std::map<std::string, std::string> values()
    {
        std::map<std::string, std::string> map;
        // At most two entries; a repeated parameter id overwrites the earlier value, so the map
        // may hold only one.
        for (int n = byte() % 3; n > 0; --n)
            map[paramId()] = text();
        return map;
    }
    wire::KvRouteUpdate routeUpdate()
    {
        wire::KvRouteUpdate update;
        // With a single known id, every even choice wraps to it (choice % 1 is 0) and every odd
        // choice above zero reads text instead.
        update.id = pick({ "blk[0].sub[0].q[0];peri[0].clk_in[0]" });
        if (flag())
            update.__set_routeAlias(text());
        if (flag()) {
            wire::KvRouteResources locked;
            locked.switches = texts();
            locked.wires = texts();
            update.__set_locked(locked);
        }
        return update;
    }

private:
    const uint8_t *m_data;
    size_t m_size;
    size_t m_at = 0;
};

// Which fixture path the handler holds open, as its answers tell (empty:
// none), and where it wrote designs: a design saved under another path's
// lock-file name is a design, not a lock.
struct Expected
{
    // The path the handler holds open according to its answers; empty means none.
    std::string open;
    // Every path a create or save reported as written.
    std::set<std::string> written;
};

// Aborts unless each non-empty fixture path has a lock file exactly when it is the expected open
// path. Names whose lock name was written as a design are skipped: a save to "design.orvo.lock"
// would otherwise make "design.orvo" look locked.
void checkLocks(const Expected &expected)
{
    for (int i = 0; i < kPathCount; ++i) {
        const std::string path = harness->path(i);
        if (path.empty())
            continue;
        if (expected.written.count(path + ".lock"))
            continue;
        const bool locked = QFileInfo::exists(QString::fromStdString(path + ".lock"));
        if (locked != (path == expected.open)) {
            std::fprintf(stderr, "lock file of %s: %d, open: %s\n", path.c_str(), locked,
                         expected.open.c_str());
            abort();
        }
    }
}

void runOne(ipc::impl::KvConfiguratorBackendImpl &h, Input &in, Expected &expected)
{
    wire::KvErr err;
    std::string text;
    std::vector<std::string> list;
    wire::KvPersonalityResult personality;
    // Forty-five choices: cases 0 to 43, with 44 falling to default.
    switch (in.byte() % 45) {
    case 0:
        h.shutdown();
        // After shutdown the handler is expected to hold nothing open.
        expected.open.clear();
        break;
    case 1:
        h.ping();
        break;
    case 2: {
        wire::KvVersion version;
        h.getVersion(version);
        break;
    }
    case 3: {
        const std::string path = harness->path(in.byte());
        h.openDesignFile(err, path);
        // Success moves the open design to this path. ANOTHER_FILE_OPEN leaves the earlier design
        // open, and any other failure is expected to leave none.
        if (err.success)
            expected.open = path;
        else if (err.type != wire::KvErrType::ANOTHER_FILE_OPEN)
            expected.open.clear();
        break;
    }
    case 4: {
        const std::string path = harness->path(in.byte());
        h.createDesignFile(err, in.devices(), path);
        // Any failure here is expected to leave no design open, whatever was open before.
        expected.open = err.success ? path : std::string();
        if (err.success)
            expected.written.insert(path);
        break;
    }
    case 5: {
        const std::string path = harness->path(in.byte());
        h.saveDesignFile(err, path);
        // A successful save moves the open design to the new path; a failed one leaves the
        // expectation as it was.
        if (err.success) {
            expected.open = path;
            expected.written.insert(path);
        }
        break;
    }
    case 6:
        h.closeDesignFile(err);
        // Cleared whether the close reports success or not.
        expected.open.clear();
        break;
    case 7:
        h.setCodeGenOverride(err, harness->path(in.byte()));
        break;
    case 8:
        h.isModified();
        break;
    case 9:
        h.getDeviceSupportLibraryHintPath(text);
        break;
    case 10:
        h.setDeviceSupportLibraryHintPath(harness->path(in.byte()));
        break;
    case 11: {
        std::vector<wire::KvHwResourceCategory> categories;
        h.getResourceCategories(categories, in.device());
        break;
    }
    case 12:
        // The signed byte lets out-of-range enumerator values reach the handler.
        h.getDeviceNames(list, static_cast<wire::KvDeviceType::type>(in.number()));
        break;
    case 13: {
        std::vector<wire::KvDcDevice> devices;
        h.getDesignDevices(devices);
        break;
    }
    case 14:
        h.setDevices(err, in.devices());
        break;
    case 15:
        h.setExpectedDevices(err, in.texts());
        break;
    case 16:
        h.verifyDeviceSet(err);
        break;
    case 17:
        h.getSchematicJson(text, static_cast<wire::KvDiagramType::type>(in.number()), in.device());
        break;
    case 18:
        h.getSchematicStylesJson(text, static_cast<wire::KvDiagramType::type>(in.number()),
                                 in.device());
        break;
    case 19: {
        std::map<std::string, std::string> view;
        h.getSchematicView(view, static_cast<wire::KvDiagramType::type>(in.number()), in.device());
        break;
    }
    case 20:
        h.getLocationItems(list, in.flag(), in.flag(), in.location(), in.device());
        break;
    case 21: {
        std::vector<wire::KvLocationInfo> locations;
        h.getLocations(locations, in.device());
        break;
    }
    case 22: {
        std::set<std::string> locations;
        h.getPersonalityLocations(locations, in.device());
        break;
    }
    case 23: {
        std::vector<wire::KvPersonalityTemplate> templates;
        h.getAvailableTemplates(templates, in.location(), in.device());
        break;
    }
    case 24:
        h.getDefaultName(text, in.device(), in.location());
        break;
    case 25: {
        // Arguments are read into locals in a fixed order, because C++ leaves the order of
        // evaluating a call's arguments unspecified. With one reader left inline, the same input
        // replays the same call.
        const std::string location = in.location();
        const std::string core = in.text();
        const std::string reason = in.text();
        const std::string id = in.templateId();
        const auto values = in.values();
        h.updatePersonality(personality, location, core, reason, id, values, in.device());
        break;
    }
    case 26:
        h.removePersonality(err, in.location(), in.device());
        break;
    case 27:
        h.getPersonality(personality, in.location(), in.device());
        break;
    case 28:
        h.getPersonalityInfo(personality, in.location(), in.device());
        break;
    case 29: {
        const std::string location = in.location();
        const std::string id = in.paramId();
        const std::string value = in.text();
        h.setParamValue(err, location, id, value, in.device());
        break;
    }
    case 30: {
        std::vector<wire::KvConstraint> constraints;
        h.getConstraints(constraints, in.location(), in.device());
        break;
    }
    case 31: {
        std::map<std::string, wire::KvTypedValue> settings;
        h.getConfiguratorSettings(settings, in.text());
        break;
    }
    case 32: {
        // Declarators in one declaration run in order, so a to d take consecutive texts.
        const std::string a = in.text(), b = in.text(), c = in.text(), d = in.text();
        h.setConfiguratorSetting(err, a, b, c, d);
        break;
    }
    case 33: {
        std::map<std::string, std::string> data;
        h.getConfiguratorCustomData(data, in.text());
        break;
    }
    case 34: {
        const std::string a = in.text(), b = in.text(), c = in.text();
        h.setConfiguratorCustomData(err, a, b, c);
        break;
    }
    case 35: {
        std::vector<wire::KvNotice> notices;
        h.getNotices(notices);
        break;
    }
    case 36:
        h.getCodePreview(text, in.location(), in.device());
        break;
    case 37:
        // Never waits: no tool of the fixture is installed.
        h.generateCode(err, false);
        break;
    case 38: {
        const std::string base = in.text();
        h.getGeneratedFilePath(text, base, in.text());
        break;
    }
    case 39: {
        wire::KvRouteResult routes;
        h.getRoutes(routes, in.device());
        break;
    }
    case 40: {
        const wire::KvRouteUpdate update = in.routeUpdate();
        h.updateRoute(err, update, in.device());
        break;
    }
    case 41:
        // Not recorded in the expectation: only the calls handled above change which design is
        // expected open.
        h.moveResourcesFromDesign(err, harness->path(in.byte()));
        break;
    case 42: {
        wire::KvPersonalityUpdateReport report;
        h.migrateDesign(report, in.flag());
        break;
    }
    case 43: {
        const std::string location = in.location();
        const std::string device = in.device();
        h.setAliases(err, location, device, in.texts());
        break;
    }
    default:
        h.getAliases(list, in.location(), in.device());
        break;
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static QCoreApplication app(*argc, *argv);
    // Discards every Qt message so the handler's logging does not flood the fuzzer's output.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    static Harness instance; // after the application: destroyed before it
    harness = &instance;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Each input starts from the same three fixture files and an empty "gen", whatever the
    // previous input left behind.
    harness->reset();
    Input in(data, size);
    Expected expected;
    {
        // Scoped so the handler is destroyed before the final check; once it is gone, no lock file
        // may remain.
        ipc::impl::KvConfiguratorBackendImpl handler(&harness->context, harness->factory.get(),
                                                     nullptr, false);
        // At most 24 operations. done is tested only between operations, so the last one may read
        // zeros past the end.
        for (int step = 0; step < 24 && !in.done(); ++step) {
            try {
                runOne(handler, in, expected);
            } catch (const apache::thrift::TException &) {
                // The one kind of exception a handler may let out.
            }
            // Run after every step, including one that ended in a Thrift exception.
            checkLocks(expected);
        }
    }
    // written is kept, so lock-named designs are still skipped when checking that nothing is
    // locked after release.
    expected.open.clear();
    checkLocks(expected);
    return 0;
}
