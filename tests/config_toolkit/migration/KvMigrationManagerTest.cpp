// The migration manager over the mini library's templates and descriptions,
// a few templates built in code, descriptions written into temporary trees,
// and designs opened from design files.
#include "MigrationTestSupport.h"

#include "config_toolkit/config_hw/KvDesignManager.h"
#include "config_toolkit/config_hw/eval/KvToolkitServices.h"
#include "config_toolkit/content/KvExplicitLocationPathUtils.h"
#include "config_toolkit/devicedb/KvDeviceCatalogue.h"
#include "config_toolkit/migration/KvMigrationException.h"
#include "config_toolkit/migration/KvMigrationManager.h"
#include "config_toolkit/parameters/KvParamTemplateCustom.h"
#include "config_toolkit/parameters/KvParamTemplateString.h"

#include <QLocale>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace orvo::config_toolkit;
using namespace orvo::config_toolkit::migration;
using kvtest::DesignFileManager;
using kvtest::ListedPaths;

namespace {

// The libraries folder of the mini SDK; every ListedPaths here is based on it.
QString sdkLibraries() { return kvtest::dataPath(QStringLiteral("devicesupport/sdk/libraries")); }

// A path inside the personalities-1.4 library. ReportItemNamesTheLibraryOfTheOldTemplate expects
// items from there to report that library name.
QString mini(const QString &relative)
{
    return sdkLibraries() + QStringLiteral("/personalities-1.4/") + relative;
}

// Shared by every test that installs collectDebug, so each of them clears it first.
QStringList g_debug;
void collectDebug(QtMsgType type, const QMessageLogContext &, const QString &text)
{
    // Only debug messages are kept; the manager's warnings about broken descriptions are checked
    // in this list.
    if (type == QtDebugMsg)
        g_debug << text;
}

// Builds a template that comes from no file, so report items for it name no library. String
// parameters default to "d" followed by their id, for example "dextra" and "dspan" in the table
// below. Number parameters default to "0", the value a refused ticks falls back to.
std::unique_ptr<personalities::KvPersonalityTemplateData>
codeTemplate(const QString &id, const KvVersion &version, const QStringList &strings,
             const QStringList &numbers = {})
{
    auto t = std::make_unique<personalities::KvPersonalityTemplateData>(id, id, id, version);
    for (const QString &p : strings)
        t->addParamTemplate(std::make_unique<parameters::KvParamTemplateString>(
            p, p, "g", "d", "d" + p, "true", "true", "false"));
    for (const QString &p : numbers)
        t->addParamTemplate(std::make_unique<kvtest::NumberParamTemplate>(p, "0"));
    return t;
}

// Cases reach these descriptions besides the mini library's: sources of
// installed templates with a failing mapping or message, a destination
// without message, and destinations whose new parameter refuses its value.
const char *kCaseDescriptions = R"(<?xml version="1.0" encoding="UTF-8"?>
<Migration>
  <Source id="amux-1.0">
    <Destination id="sar-1.0" valid="true">
      <Parameter param="rate" value="`${value(&quot;absent&quot;)}`"/>
    </Destination>
  </Source>
  <Source id="capture-1.0.0">
    <Destination id="sar-1.0" valid="true" defaultMapping="true" message="Rate `${value(&quot;absent&quot;)}`"/>
  </Source>
  <Source id="lamp-1.0">
    <Destination id="lamp-2.0" valid="true" defaultMapping="true"/>
  </Source>
  <Source id="dial-1.0">
    <Destination id="dial-2.0" valid="true" defaultMapping="true"/>
  </Source>
  <Source id="gauge-1.0">
    <Destination id="gauge-2.0" valid="true" defaultMapping="true">
      <Parameter param="ticks" value="many"/>
    </Destination>
  </Source>
  <Source id="gauge-1.1">
    <Destination id="gauge-2.0" valid="true" defaultMapping="false">
      <Parameter param="ticks" value="`${value(&quot;ticks&quot;)}`0"/>
      <Parameter param="level" value="x`${value(&quot;ticks&quot;)}`"/>
    </Destination>
  </Source>
</Migration>
)";

// The mini library's templates and those built in code; a design of one
// device per test; the manager's descriptions from a listed set of files.
class MigrationTest : public ::testing::Test
{
protected:
    // The default locale is fixed before any test, so locale-dependent text is the same on every
    // machine.
    static void SetUpTestSuite()
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }

    // scanContext keeps pointers to scanPaths, templates, toolVersion and schemas. It is declared
    // after all of them, so they are constructed before it.
    MigrationTest()
        : scanPaths(QDir(kvtest::dataPath(QStringLiteral("devicesupport/sdk")))),
          toolVersion(readToolVersionInfo()), schemas(KvVersion(1, 0, -1, -1)),
          scanContext(&scanPaths, &templates, &toolVersion, nullptr, &schemas)
    {
        // The mini library's broken template is reported while scanning;
        // the template manager's tests look at that.
        const QtMessageHandler previous =
            qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
        // The scan runs under a handler that drops every message, and the previous handler is
        // restored right after it.
        templates.scanTemplates(scanPaths, scanContext);
        qInstallMessageHandler(previous);
        // lamp-1.0 to lamp-3.0 are installed but lamp-4.0 is not, so DestinationChoice passes over
        // a lamp-4.0 destination as not installed.
        templates.addTemplate(codeTemplate("lamp", KvVersion(1, 0, -1, -1), { "on" }));
        templates.addTemplate(codeTemplate("lamp", KvVersion(2, 0, -1, -1), { "on" }));
        templates.addTemplate(codeTemplate("lamp", KvVersion(3, 0, -1, -1), { "on" }));
        // gauge-1.0 and gauge-1.1 hold ticks as a string parameter, while gauge-2.0 makes it a
        // number. A mapped value such as "many" or "x0" is therefore refused on migration.
        for (const int minor : { 0, 1 })
            templates.addTemplate(
                codeTemplate("gauge", KvVersion(1, minor, -1, -1), { "ticks", "level", "span" }));
        templates.addTemplate(
            codeTemplate("gauge", KvVersion(2, 0, -1, -1), { "level", "span" }, { "ticks" }));
        // dial-2.0 adds "extra", which the old personality lacks and which falls to its default
        // "dextra", and a custom "tool" parameter.
        templates.addTemplate(codeTemplate("dial", KvVersion(1, 0, -1, -1), { "pos" }));
        auto dial = codeTemplate("dial", KvVersion(2, 0, -1, -1), { "pos", "extra" });
        // The custom parameter names a tool. Even so, dial's report gives the defaulted sentence
        // rather than kCustom, because the defaulted sentence takes precedence.
        dial->addParamTemplate(std::make_unique<parameters::KvParamTemplateCustom>(
            "tool", "Dial Tool", "g", "d", "", "true", "false", "false", "dial_tool", "false",
            std::vector<QString>()));
        templates.addTemplate(std::move(dial));
        // Written once for each fixture; a test reads these cases only when it adds caseFile to
        // its listed paths.
        caseFile = writeDescription("cases.kvmigration", kCaseDescriptions);
    }

    // Writes into the test's temporary directory and returns the full path.
    QString writeDescription(const QString &name, const QByteArray &bytes)
    {
        const QString path = dir.filePath(name);
        kvtest::writeAll(path, bytes);
        return path;
    }

    // The mini library's readable descriptions in a fixed order, then `more`.
    std::unique_ptr<ListedPaths> listed(const QStringList &more = {})
    {
        // The order matters: among files with the same source, the later one answers
        // availableUpdates. Here counter_later follows counter.
        QStringList files { mini("counter/counter.kvmigration"), mini("counter_later.kvmigration"),
                            mini("migrate_meter/meter.kvmigration"),
                            mini("migrate_tuner/tuner.kvmigration") };
        // ListedPaths reports exactly these files, in this order, to the content search.
        return std::make_unique<ListedPaths>(QDir(sdkLibraries()), files + more);
    }

    // A design of device DEV-KIT with one personality at `location`.
    void openDesign(const QString &templateId, const QString &version,
                    const QList<QPair<QString, QString>> &values,
                    const QString &location = QStringLiteral("tmr[0]"),
                    const QString &lockReason = QString())
    {
        QString params;
        for (const auto &v : values)
            params += QStringLiteral("<Param id=\"%1\" value=\"%2\"/>").arg(v.first, v.second);
        // The lock_reason attribute is written only for a non-empty reason; state() then ends with
        // " [board]", as ManagerTable expects.
        const QString lock = lockReason.isEmpty()
            ? QString()
            : QStringLiteral(" lock_reason=\"%1\"").arg(lockReason);
        // A version-12 design with one device, DEV-KIT, whose block at `location` holds the
        // personality and its parameters.
        const QString text =
            QStringLiteral(
                "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                "<Design version=\"12\" xmlns=\"http://orvo.example/xsd/kvdesignfile_v3\">"
                "<ToolInfo version=\"1.0.0\"/><Devices><Device mpn=\"DEV-KIT\">"
                "<BlockConfig><Block location=\"%1\"><Personality template=\"%2\" "
                "version=\"%3\"%4>%5</Personality></Block></BlockConfig><Netlist/>"
                "</Device></Devices><Libraries/></Design>\n")
                .arg(location, templateId, version, lock, params);
        // Every call writes the same file name, so a later openDesign replaces the design a test
        // opened earlier.
        const QString path = dir.filePath(QStringLiteral("design.orvo"));
        kvtest::writeAll(path, text.toUtf8());
        openFile(path);
    }

    void openFile(const QString &path)
    {
        // The design manager holds a reference to *file, so it is dropped before the file.
        design.reset();
        file.reset();
        // The design is opened through scanContext, so its personalities resolve against the
        // scanned and code-built templates.
        auto opened = projmgmt::KvDesignFile::open(QFileInfo(path), scanContext);
        ASSERT_TRUE(opened.hasValue()) << opened.error().message().toStdString();
        file = std::move(opened.value());
        design = std::make_unique<DesignFileManager>(*file, templates);
    }

    // The manager with the services over the listed files.
    KvMigrationManager &manager(ListedPaths &paths)
    {
        // Each call replaces both the services and the manager. The descriptions a manager has
        // loaded therefore never carry over from an earlier call.
        services = std::make_unique<KvDesignFileContext>(&paths, &templates, &toolVersion, nullptr,
                                                         &schemas);
        migration = std::make_unique<KvMigrationManager>();
        migration->setServices(services.get());
        return *migration;
    }

    QString state(const QString &location = QStringLiteral("tmr[0]"))
    {
        // Gives the text of the personality at location, for example "counter-1.0: period=7,
        // mode=up".
        return design->stateAt("DEV-KIT[0]", location);
    }

    // Removed together with the fixture, along with every design and description written into it.
    QTemporaryDir dir;
    content::KvExplicitLocationPathUtils scanPaths;
    content::KvPersonalityTemplateManager templates;
    KvToolVersionInfo toolVersion;
    xml_utils::KvXmlSchemaCache schemas;
    KvDesignFileContext scanContext;
    QString caseFile;
    // Declared before design, so design, which refers to it, is destroyed first.
    std::unique_ptr<projmgmt::KvDesignFile> file;
    std::unique_ptr<DesignFileManager> design;
    // Declared before migration, so the manager is destroyed before the services it points to.
    std::unique_ptr<KvDesignFileContext> services;
    std::unique_ptr<KvMigrationManager> migration;
};

// --- One table over the manager -------------------------------------------------

struct ManagerCase
{
    const char *name;
    const char *templateId;
    const char *version;
    QList<QPair<QString, QString>> values;
    // The report status and message of the preview run, which is given no design to change.
    int previewStatus;
    QString previewText;
    // The status and message once the migration is applied.
    int status;
    QString text;
    // The personality's state text before migration, without the lock suffix.
    QString before; // also the state after the preview
    QString after;
    // Text handed to the design's refuseCreate; a non-empty value makes the new personality fail
    // to be created with that reason.
    const char *refuseCreate = "";
};

// A failed case prints only its name rather than every field.
void PrintTo(const ManagerCase &c, std::ostream *os) { *os << c.name; }

class ManagerTable : public MigrationTest, public ::testing::WithParamInterface<ManagerCase>
{
};

// Runs each case twice: once as a preview with no design to change, then for real with the design
// as the target.
TEST_P(ManagerTable, StatusTextAndDesignAfterPreviewAndMigration)
{
    const ManagerCase &c = GetParam();
    auto paths = listed({ caseFile });
    KvMigrationManager &m = manager(*paths);

    openDesign(c.templateId, c.version, c.values, "tmr[0]", "board");
    ASSERT_EQ(state(), c.before + " [board]");
    // A null target is a preview: it reports what would happen but replaces nothing.
    const QList<KvMigrationReportItem> preview = m.migrateDesign(*design, nullptr);
    ASSERT_EQ(preview.size(), 1);
    EXPECT_EQ(preview[0].status, c.previewStatus);
    EXPECT_EQ(preview[0].message, c.previewText);
    EXPECT_EQ(state(), c.before + " [board]");
    // Neither the file nor the design manager may record a change after the preview.
    EXPECT_FALSE(file->isModified());
    EXPECT_EQ(design->replacements, 0);

    // An empty string lets creation succeed; "no room" makes it fail, and the failure is reported
    // with that text.
    design->refuseCreate = QString::fromUtf8(c.refuseCreate);
    const QList<KvMigrationReportItem> done = m.migrateDesign(*design, design.get());
    ASSERT_EQ(done.size(), 1);
    EXPECT_EQ(done[0].status, c.status);
    EXPECT_EQ(done[0].message, c.text);
    EXPECT_EQ(done[0].deviceId, "DEV-KIT[0]");
    EXPECT_EQ(done[0].location, "tmr[0]");
    // The display name equals the location for these personalities.
    EXPECT_EQ(done[0].displayName, "tmr[0]");
    // The lock reason travels with the replacement.
    EXPECT_EQ(state(), c.after + " [board]");
}

// The %1 placeholder takes the ids that fell back to their default.
const QString kDefaulted = "The following parameters did not have migration values specified, "
                           "and were set to a default: %1";
// The %1 placeholder takes each refused id followed by its reason in parentheses.
const QString kRefused =
    "The following parameters refused their migration values, and were set to a default: %1";
// The %1 placeholder takes the display name of each referenced tool.
const QString kCustom = "All personality parameters were successfully migrated, but one or more "
                        "custom configuration tools is referenced. Launch the following tool(s) "
                        "to determine if any further migration steps are required: %1";

// Every case that finds a destination previews with status 0 and an "Update from" message.
// Applied, a full migration reports 5, a defaulted, refused or custom-tool one 4, and an
// evaluation or instantiation failure 3; with no target the case reports 2 or 1 both times. In
// refused_after_defaulted, ticks "x" maps to "x0", which the number refuses, and level becomes
// "xx". span has no mapping and is defaulted, and the two sentences are joined by ". ".
INSTANTIATE_TEST_SUITE_P(
    Cases, ManagerTable,
    ::testing::Values(
        // The last destination of the file whose condition holds; old values
        // carried over, a mapping to an id the template lacks dropped.
        ManagerCase { "complete_with_message",
                      "counter",
                      "1.0",
                      { { "period", "7" } },
                      0,
                      "Update from counter-1.0 to counter-2.0",
                      5,
                      "Counter of period 7 now counts up.",
                      "counter-1.0: period=7, mode=up",
                      "counter-2.0: period=7" },
        ManagerCase { "complete_without_message",
                      "lamp",
                      "1.0",
                      { { "on", "yes" } },
                      0,
                      "Update from lamp-1.0 to lamp-2.0",
                      5,
                      "",
                      "lamp-1.0: on=yes",
                      "lamp-2.0: on=yes" },
        // Without carried values the unmapped parameter is defaulted; the
        // read-only one is neither set nor listed.
        ManagerCase { "defaulted",
                      "meter",
                      "1.0",
                      { { "rate", "12" }, { "scale", "3" }, { "label", "front" } },
                      0,
                      "Update from meter-1.0 to meter-2.0",
                      4,
                      kDefaulted.arg("scale"),
                      "meter-1.0: rate=12, scale=3, label=front",
                      "meter-2.0: label=front, rate=120, unit=Hz, scale=2" },
        // Carried values leave only the id the old personality lacks; the
        // defaulted sentence wins over the custom tool's.
        ManagerCase { "defaulted_before_custom_tool",
                      "dial",
                      "1.0",
                      { { "pos", "3" } },
                      0,
                      "Update from dial-1.0 to dial-2.0",
                      4,
                      kDefaulted.arg("extra"),
                      "dial-1.0: pos=3",
                      "dial-2.0: pos=3, extra=dextra, tool=" },
        ManagerCase { "custom_tool_not_editable",
                      "tuner",
                      "1.0",
                      { { "gain", "4" } },
                      0,
                      "Update from tuner-1.0 to tuner-2.0",
                      4,
                      kCustom.arg("Tuner Wizard"),
                      "tuner-1.0: gain=4",
                      "tuner-2.0: gain=4, coefficients=" },
        // A refused value is no complete migration.
        ManagerCase { "refused",
                      "gauge",
                      "1.0",
                      { { "ticks", "5" }, { "level", "hi" } },
                      0,
                      "Update from gauge-1.0 to gauge-2.0",
                      4,
                      kRefused.arg("ticks ('many' is not a valid number.)"),
                      "gauge-1.0: ticks=5, level=hi, span=dspan",
                      "gauge-2.0: level=hi, span=dspan, ticks=0" },
        ManagerCase { "refused_after_defaulted",
                      "gauge",
                      "1.1",
                      { { "ticks", "x" }, { "level", "hi" } },
                      0,
                      "Update from gauge-1.1 to gauge-2.0",
                      4,
                      kDefaulted.arg("span") + ". "
                          + kRefused.arg("ticks ('x0' is not a valid number.)"),
                      "gauge-1.1: ticks=x, level=hi, span=dspan",
                      "gauge-2.0: level=xx, span=dspan, ticks=0" },
        ManagerCase { "still_supported",
                      "sar",
                      "1.0",
                      { { "rate", "500" } },
                      2,
                      "The target library still supports the current version",
                      2,
                      "The target library still supports the current version",
                      "sar-1.0: rate=500",
                      "sar-1.0: rate=500" },
        ManagerCase { "no_description",
                      "gone",
                      "4.2",
                      { { "x", "1" } },
                      1,
                      "The target libraries do not specify a migration target for gone-4.2",
                      1,
                      "The target libraries do not specify a migration target for gone-4.2",
                      "gone-4.2: x=1",
                      "gone-4.2: x=1" },
        // Its only destination is not installed: never chosen.
        ManagerCase { "destination_not_installed",
                      "counter",
                      "2.0",
                      { { "period", "9" } },
                      2,
                      "The target library still supports the current version",
                      2,
                      "The target library still supports the current version",
                      "counter-2.0: period=9",
                      "counter-2.0: period=9" },
        ManagerCase { "failing_mapping",
                      "amux",
                      "1.0",
                      {},
                      3,
                      "An error occurred while evaluating the migration description: Parameter "
                      "'absent' not found.",
                      3,
                      "An error occurred while evaluating the migration description: Parameter "
                      "'absent' not found.",
                      "amux-1.0: ",
                      "amux-1.0: " },
        // The message is substituted before anything changes.
        ManagerCase { "failing_message",
                      "capture",
                      "1.0.0",
                      {},
                      3,
                      "An error occurred while evaluating the migration description: Parameter "
                      "'absent' not found.",
                      3,
                      "An error occurred while evaluating the migration description: Parameter "
                      "'absent' not found.",
                      "capture-1.0.0: ",
                      "capture-1.0.0: " },
        ManagerCase { "instantiation_fails",
                      "lamp",
                      "1.0",
                      { { "on", "yes" } },
                      0,
                      "Update from lamp-1.0 to lamp-2.0",
                      3,
                      "An error occurred while instantiating the migrated personality: no room",
                      "lamp-1.0: on=yes",
                      "lamp-1.0: on=yes",
                      "no room" }),
    [](const ::testing::TestParamInfo<ManagerCase> &info) { return info.param.name; });

// The library name comes from the old template's file location: counter was read from
// personalities-1.4.
TEST_F(MigrationTest, ReportItemNamesTheLibraryOfTheOldTemplate)
{
    auto paths = listed();
    KvMigrationManager &m = manager(*paths);
    openDesign("counter", "1.0", { { "period", "7" } });
    auto items = m.migrateDesign(*design, nullptr);
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(items[0].libraryName, "personalities-1.4");

    // A template read from no file lies in no library.
    openDesign("lamp", "1.0", {});
    // lamp was built in code, so its item names an empty library.
    items = m.migrateDesign(*design, nullptr);
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(items[0].libraryName, "");
}

// --- Loading the descriptions ---------------------------------------------------

TEST_F(MigrationTest, DescriptionsAreReadOnceAndBrokenFilesSkippedWithAWarning)
{
    // The two added files fail the schema; each gives one warning, while the four readable files
    // still load.
    auto paths = listed({ mini("refused.kvmigration"), mini("malformed.kvmigration") });
    KvMigrationManager m;
    g_debug.clear();
    const QtMessageHandler previous = qInstallMessageHandler(collectDebug);
    const auto updates = m.availableUpdates(*paths);
    qInstallMessageHandler(previous);
    // One content search is asked for, over "personalities" files with the "kvmigration"
    // extension.
    EXPECT_EQ(paths->lastSearch, "personalities/kvmigration");
    ASSERT_EQ(g_debug.size(), 2) << g_debug.join('\n').toStdString();
    for (const QString &line : g_debug)
        EXPECT_TRUE(line.startsWith("WARNING: schema validation failed: \n")) << line.toStdString();
    // The readable files' updates remain despite the broken ones.
    EXPECT_EQ(updates.value("meter-1.0"), "meter-2.0");

    // Later calls, with other path utilities too, read nothing again.
    auto other = listed({ caseFile });
    // This manager has already loaded its descriptions, so caseFile is never read. lamp-1.0
    // therefore stays as it is, even though caseFile gives it a destination.
    m.availableUpdates(*other);
    services = std::make_unique<KvDesignFileContext>(other.get(), &templates, &toolVersion, nullptr,
                                                     &schemas);
    m.setServices(services.get());
    openDesign("lamp", "1.0", {});
    const auto items = m.migrateDesign(*design, nullptr);
    EXPECT_EQ(paths->searches, 1);
    // Six files were reported: the four readable ones and the two broken ones.
    EXPECT_EQ(paths->filesReported, 6);
    EXPECT_EQ(other->searches, 0);
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(items[0].status, KvMigrationStatus::NO_CHANGE_REQUIRED);
}

TEST_F(MigrationTest, WithoutDescriptionsNothingUpdatesAndEachPersonalityReportsItsKind)
{
    // With no files nothing can be updated. An installed key needs no change, while a key with no
    // template and no description is not supported.
    ListedPaths none(QDir(sdkLibraries()), {});
    KvMigrationManager &m = manager(none);
    EXPECT_TRUE(m.availableUpdates(none).isEmpty());
    EXPECT_EQ(none.searches, 1);
    openDesign("counter", "1.0", {});
    auto items = m.migrateDesign(*design, design.get());
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(items[0].status, KvMigrationStatus::NO_CHANGE_REQUIRED);
    openDesign("counter", "0.9", {});
    items = m.migrateDesign(*design, design.get());
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(items[0].status, KvMigrationStatus::NOT_SUPPORTED);
    EXPECT_EQ(items[0].message,
              "The target libraries do not specify a migration target for counter-0.9");
    // availableUpdates and both migrateDesign calls share one search.
    EXPECT_EQ(none.searches, 1);
}

// --- availableUpdates ---------------------------------------------------------

TEST_F(MigrationTest, AvailableUpdatesTakeTheHighestSameNameVersionAndTheLaterFileWins)
{
    // counter-1.5 is lower than counter-9.0 and has a false condition, yet it becomes
    // counter-1.0's update. lamp-1.0's destinations are another name and its own version, so lamp
    // gets no entry.
    const QString newer = writeDescription("newer.kvmigration", R"(<Migration>
  <Source id="counter-1.0"><Destination id="counter-1.5" valid="false"/></Source>
  <Source id="lamp-1.0"><Destination id="gauge-9.0" valid="true"/>
    <Destination id="lamp-1.0" valid="true"/></Source>
</Migration>)");
    // The mini library's order: counter.kvmigration, then counter_later.
    auto paths = listed({ newer });
    KvMigrationManager m;
    // Each source's answer comes from the last listed file that names it. Only destinations of the
    // same name and a higher version are considered, and their conditions are not evaluated.
    const QHash<QString, QString> updates = m.availableUpdates(*paths);
    const QHash<QString, QString> expected {
        // counter-1.5 is no higher than counter-9.0 of the earlier file: the
        // later file still answers and replaces it; conditions are not read.
        { "counter-1.0", "counter-1.5" },
        { "counter-2.0", "counter-3.0" },
        { "meter-1.0", "meter-2.0" },
        { "tuner-1.0", "tuner-2.0" },
    };
    EXPECT_EQ(updates, expected);

    // The other order: the file with only counter-9.0 answers last.
    ListedPaths reversed(
        QDir(sdkLibraries()),
        { mini("counter_later.kvmigration"), mini("counter/counter.kvmigration") });
    KvMigrationManager second;
    EXPECT_EQ(second.availableUpdates(reversed).value("counter-1.0"), "counter-2.0");
    ListedPaths forward(QDir(sdkLibraries()),
                        { mini("counter/counter.kvmigration"), mini("counter_later.kvmigration") });
    KvMigrationManager third;
    EXPECT_EQ(third.availableUpdates(forward).value("counter-1.0"), "counter-9.0");
}

TEST_F(MigrationTest, AvailableUpdatesOfThePlainLayoutPassOverKeysWithoutVersion)
{
    // The plain layout has separate library and tool folders. Its description keys without a
    // version are skipped, so only adc-2.0 to adc-2.1 remains.
    const QDir base(kvtest::dataPath(QStringLiteral("devicesupport/plain")));
    content::KvExplicitLocationPathUtils plain(QDir(base.filePath("library")),
                                               QDir(base.filePath("tools")), 2);
    KvMigrationManager m;
    const QHash<QString, QString> expected { { "adc-2.0", "adc-2.1" } };
    EXPECT_EQ(m.availableUpdates(plain), expected);
}

// --- Destination choice ---------------------------------------------------------

TEST_F(MigrationTest, DestinationChoice)
{
    // Files are searched in listed order, and within a file from the last destination to the
    // first. A condition that fails to evaluate, like a false one, passes the destination over,
    // and so does a destination that is not installed.
    const QString first = writeDescription("first.kvmigration", R"(<Migration>
  <Source id="lamp-1.0">
    <Destination id="lamp-2.0" valid="true"/>
    <Destination id="lamp-3.0" valid="`${value(&quot;on&quot;) eq &quot;yes&quot;}`"/>
    <Destination id="lamp-4.0" valid="true"/>
    <Destination id="lamp-3.0" valid="`${value(&quot;absent&quot;) eq &quot;x&quot;}`"/>
  </Source>
  <Source id="dial-1.0">
    <Destination id="dial-2.0" valid="true" defaultMapping="true"/>
  </Source>
  <Source id="gauge-1.0">
    <Destination id="gauge-9.0" valid="true"/>
  </Source>
</Migration>)");
    // Its lamp-3.0 is never chosen for lamp-1.0, because the first file already has an eligible
    // destination; it only answers gauge.
    const QString second = writeDescription("second.kvmigration", R"(<Migration>
  <Source id="lamp-1.0"><Destination id="lamp-3.0" valid="true"/></Source>
  <Source id="dial-1.0">
    <Destination id="dial-2.0" valid="true" defaultMapping="true"/>
  </Source>
  <Source id="gauge-1.0"><Destination id="gauge-1.1" valid="true"/></Source>
</Migration>)");
    ListedPaths paths(QDir(sdkLibraries()), { first, second });
    KvMigrationManager &m = manager(paths);
    // Opens a personality with "on" set and returns the single preview message, or "no item" if
    // the report does not hold exactly one item.
    const auto previewOf = [&](const char *id, const char *version, const char *on) {
        openDesign(id, version, { { "on", on } });
        const auto items = m.migrateDesign(*design, nullptr);
        return items.size() == 1 ? items[0].message : QString("no item");
    };
    // From the last destination: a failing condition and a key not
    // installed are passed over; the first holding condition wins.
    EXPECT_EQ(previewOf("lamp", "1.0", "yes"), "Update from lamp-1.0 to lamp-3.0");
    // Its condition false: the earlier destination of the same file, not
    // the later file's.
    EXPECT_EQ(previewOf("lamp", "1.0", "no"), "Update from lamp-1.0 to lamp-2.0");
    // A file with no eligible destination passes the search on.
    EXPECT_EQ(previewOf("gauge", "1.0", "x"), "Update from gauge-1.0 to gauge-1.1");
}

// --- migratePersonalityAt ---------------------------------------------------------

TEST_F(MigrationTest, MigratePersonalityAt)
{
    // The result pairs whether a migration was attempted with the error of that attempt.
    auto paths = listed({ caseFile });
    KvMigrationManager &m = manager(*paths);

    // The current key and no description for it: nothing applies.
    openDesign("sar", "1.0", { { "rate", "5" } }, "sar[0]");
    // sar-1.0 is the personality's own key and no description has it as a source, so nothing is
    // attempted.
    EXPECT_EQ(m.migratePersonalityAt(*design, "DEV-KIT[0]", "sar[0]", "sar-1.0"),
              std::make_pair(false, KvError::success()));
    EXPECT_EQ(state("sar[0]"), "sar-1.0: rate=5");
    // An empty location.
    EXPECT_EQ(m.migratePersonalityAt(*design, "DEV-KIT[0]", "sar[1]", "sar-1.0"),
              std::make_pair(false, KvError::success()));
    // A location that cannot be read: the fetch's failure, as it came.
    const auto unreadable = m.migratePersonalityAt(*design, "DEV-KIT[0]", "sar[", "sar-1.0");
    EXPECT_TRUE(unreadable.first);
    EXPECT_EQ(unreadable.second.code, -1);
    EXPECT_FALSE(unreadable.second.message().isEmpty());
    // Only the given key is a destination: the counter's own (installed,
    // but not asked for) is not taken.
    openDesign("counter", "1.0", { { "period", "3" } });
    // counter-1.0's description has counter-2.0 but not lamp-2.0, so asking for lamp-2.0 does
    // nothing.
    EXPECT_EQ(m.migratePersonalityAt(*design, "DEV-KIT[0]", "tmr[0]", "lamp-2.0"),
              std::make_pair(false, KvError::success()));
    EXPECT_EQ(state(), "counter-1.0: period=3, mode=up");
    EXPECT_EQ(m.migratePersonalityAt(*design, "DEV-KIT[0]", "tmr[0]", "counter-2.0"),
              std::make_pair(true, KvError::success()));
    EXPECT_EQ(state(), "counter-2.0: period=3");
    // A partial migration counts as done.
    openDesign("meter", "1.0", {});
    // meter defaults "scale", which would be status 4 in a report, and still returns (true,
    // success).
    EXPECT_EQ(m.migratePersonalityAt(*design, "DEV-KIT[0]", "tmr[0]", "meter-2.0"),
              std::make_pair(true, KvError::success()));
    // A failing mapping: attempted and failed, the design unchanged.
    openDesign("amux", "1.0", {});
    // The mapping of "rate" fails, so the attempt is reported with that error and the personality
    // is left as it was.
    EXPECT_EQ(m.migratePersonalityAt(*design, "DEV-KIT[0]", "tmr[0]", "sar-1.0"),
              std::make_pair(true,
                             KvError(-1,
                                     "An error occurred while evaluating the migration "
                                     "description: Parameter 'absent' not found.")));
    EXPECT_EQ(state(), "amux-1.0: ");
    // A failing message: the same, and nothing replaced.
    openDesign("capture", "1.0.0", {});
    const auto message = m.migratePersonalityAt(*design, "DEV-KIT[0]", "tmr[0]", "sar-1.0");
    EXPECT_TRUE(message.first);
    EXPECT_EQ(message.second.code, -1);
    EXPECT_EQ(state(), "capture-1.0.0: ");
    // The message is evaluated before anything is replaced, so no replacement happens and the file
    // stays unmodified.
    EXPECT_EQ(design->replacements, 0);
    EXPECT_FALSE(file->isModified());
}

TEST_F(MigrationTest, OperationsBeforeSetServicesAreRefused)
{
    // Without services the manager cannot find templates or descriptions, so both operations throw
    // std::logic_error.
    openDesign("lamp", "1.0", {});
    KvMigrationManager m;
    EXPECT_THROW(m.migrateDesign(*design, nullptr), std::logic_error);
    EXPECT_THROW(m.migratePersonalityAt(*design, "DEV-KIT[0]", "tmr[0]", "lamp-2.0"),
                 std::logic_error);
}

TEST(MigrationException, CarriesItsTextAsUtf8AndItsStatus)
{
    // what() gives the text as UTF-8 bytes, and NOT_SUPPORTED has the status value 1.
    const KvMigrationException e(QString::fromUtf8("Zähler"), KvMigrationStatus::NOT_SUPPORTED);
    EXPECT_STREQ(e.what(), "Zähler");
    EXPECT_EQ(e.message(), QString::fromUtf8("Zähler"));
    EXPECT_EQ(e.status(), 1);
}

// --- A whole design, saved ------------------------------------------------------

// "device location status: text" per item; the devices in the design's
// order, within a device by location (their order there is not defined).
QStringList summarise(const QList<KvMigrationReportItem> &items)
{
    // Collects device ids in the order their items first appear, keeping one entry for each run of
    // items from the same device.
    QStringList devices;
    for (const KvMigrationReportItem &item : items) {
        if (devices.isEmpty() || devices.last() != item.deviceId)
            devices << item.deviceId;
    }
    QStringList lines;
    for (const QString &device : devices) {
        QStringList mine;
        for (const KvMigrationReportItem &item : items) {
            if (item.deviceId == device)
                mine << QStringLiteral("%1 %2 %3: %4")
                            .arg(item.deviceId, item.location)
                            .arg(item.status)
                            .arg(item.message);
        }
        // Locations within a device have no fixed order, so each device's lines are sorted as
        // text; meter[0] then comes before sar[0] and tmr[0].
        mine.sort();
        lines << mine;
    }
    return lines;
}

TEST_F(MigrationTest, MigratedDesignSavesAsTheGoldenAndAPreviewChangesNothing)
{
    // The version-12 fixture is copied into the temporary directory and made owner-writable so
    // save() can overwrite it.
    const QString path = dir.filePath("design.orvo");
    QFile::copy(kvtest::dataPath("migration/v12_design.orvo"), path);
    QFile(path).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    openFile(path);
    // Saved once in the current layout: the bytes a preview must not change.
    ASSERT_EQ(file->save(), KvError::success());
    const QByteArray saved = kvtest::readAll(path);

    // The mini library as found by the content search, in whatever order.
    content::KvExplicitLocationPathUtils paths(QDir(kvtest::dataPath("devicesupport/sdk")));
    services =
        std::make_unique<KvDesignFileContext>(&paths, &templates, &toolVersion, nullptr, &schemas);
    KvMigrationManager m;
    m.setServices(services.get());
    g_debug.clear();
    const QtMessageHandler previous = qInstallMessageHandler(collectDebug);
    const QList<KvMigrationReportItem> preview = m.migrateDesign(*design, nullptr);
    qInstallMessageHandler(previous);
    // Two warnings come from the two broken descriptions the search finds.
    EXPECT_EQ(g_debug.size(), 2) << g_debug.join('\n').toStdString();
    EXPECT_EQ(summarise(preview),
              QStringList({
                  "DEV-KIT[0] meter[0] 0: Update from meter-1.0 to meter-2.0",
                  "DEV-KIT[0] sar[0] 2: The target library still supports the current version",
                  "DEV-KIT[0] tmr[0] 0: Update from counter-1.0 to counter-2.0",
                  "DEV-TWO[0] gone[0] 1: The target libraries do not specify a migration target "
                  "for gone-4.2",
                  "DEV-TWO[0] tuner[0] 0: Update from tuner-1.0 to tuner-2.0",
              }));
    EXPECT_FALSE(file->isModified());
    // The preview changed nothing: the bytes on disk stay the same, and saving again writes the
    // same bytes.
    EXPECT_EQ(kvtest::readAll(path), saved);
    ASSERT_EQ(file->save(), KvError::success());
    EXPECT_EQ(kvtest::readAll(path), saved);

    // Applied for real: meter and tuner are partial (status 4) and counter is complete (status 5).
    // sar and gone stay as they were.
    const QList<KvMigrationReportItem> items = m.migrateDesign(*design, design.get());
    EXPECT_EQ(summarise(items),
              QStringList({
                  "DEV-KIT[0] meter[0] 4: " + kDefaulted.arg("scale"),
                  "DEV-KIT[0] sar[0] 2: The target library still supports the current version",
                  "DEV-KIT[0] tmr[0] 5: Counter of period 7 now counts up.",
                  "DEV-TWO[0] gone[0] 1: The target libraries do not specify a migration target "
                  "for gone-4.2",
                  "DEV-TWO[0] tuner[0] 4: " + kCustom.arg("Tuner Wizard"),
              }));
    ASSERT_EQ(file->save(), KvError::success());
    // The saved design must match the golden migrated file byte for byte.
    EXPECT_EQ(kvtest::readAll(path),
              kvtest::readAll(kvtest::dataPath("migration/v12_design.migrated.golden.orvo")));
}

// The same design through the real design manager: the migration manager
// hands over the destination by its key, which the instantiator places.
// The mini library gives the templates and the descriptions; the devices
// are the migration fixture's own (tests/data/migration/devices), since the
// mini library has no DEV-TWO and no block a meter or a tuner fits.
TEST(MigrationOverTheDesignManager, MigratedDesignSavesAsTheGoldenAndAPreviewChangesNothing)
{
    // Without the fixture, the locale is fixed here in the same way.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    kvtest::ScopedEnvironment env;
    // Unset so a value inherited from the environment cannot change the run.
    env.unset("KV_SUPPORTED_KITS");
    content::KvExplicitLocationPathUtils paths(QDir(kvtest::dataPath("devicesupport/sdk")));
    content::KvPersonalityTemplateManager templates;
    KvToolVersionInfo toolVersion = readToolVersionInfo();
    xml_utils::KvXmlSchemaCache schemas(KvVersion(1, 0, -1, -1));
    // The migration fixture's own devices, which hold DEV-TWO and blocks a meter and a tuner fit.
    devicedb::KvDeviceCatalogue catalogue(QDir(kvtest::dataPath("migration/devices")));
    KvDesignFileContext context(&paths, &templates, &toolVersion, &catalogue, &schemas);
    {
        // The mini library's broken template is reported while scanning.
        const QtMessageHandler previous =
            qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
        // As in the fixture, the scan's messages are dropped.
        templates.scanTemplates(paths, context);
        qInstallMessageHandler(previous);
    }
    // The design manager gets the same path utilities, templates, tool version, catalogue and
    // schemas as the migration context.
    config_hw::KvToolkitServices services;
    services.pathUtils = &paths;
    services.templateManager = &templates;
    services.toolVersion = toolVersion;
    services.deviceCatalogue = &catalogue;
    services.personalitySchemas = schemas.hardwarePersonalitySchemas();

    QTemporaryDir dir;
    const QString path = dir.filePath("design.orvo");
    ASSERT_TRUE(QFile::copy(kvtest::dataPath("migration/v12_design.orvo"), path));
    QFile(path).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    const QByteArray original = kvtest::readAll(path);
    auto opened = projmgmt::KvDesignFile::open(QFileInfo(path), context);
    ASSERT_TRUE(opened.hasValue()) << opened.error().message().toStdString();
    config_hw::KvDesignManager design(std::move(opened.value()), &services);
    // The devices keep the design file's order.
    ASSERT_EQ(design.deviceIds(), (std::vector<QString> { "DEV-KIT[0]", "DEV-TWO[0]" }));
    ASSERT_FALSE(design.isModified());

    KvMigrationManager m;
    m.setServices(&context);
    // The broken descriptions' warnings are dropped here rather than counted.
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    const QList<KvMigrationReportItem> preview = m.migrateDesign(design, nullptr);
    qInstallMessageHandler(previous);
    EXPECT_EQ(summarise(preview),
              QStringList({
                  "DEV-KIT[0] meter[0] 0: Update from meter-1.0 to meter-2.0",
                  "DEV-KIT[0] sar[0] 2: The target library still supports the current version",
                  "DEV-KIT[0] tmr[0] 0: Update from counter-1.0 to counter-2.0",
                  "DEV-TWO[0] gone[0] 1: The target libraries do not specify a migration target "
                  "for gone-4.2",
                  "DEV-TWO[0] tuner[0] 0: Update from tuner-1.0 to tuner-2.0",
              }));
    EXPECT_FALSE(design.isModified());
    ASSERT_EQ(design.save(), KvError::success());
    // Saving after the preview writes back the original bytes, so the preview left the design
    // unchanged.
    EXPECT_EQ(kvtest::readAll(path), original);
    // Gives the key of the personality's template, or "none" when the lookup fails or the location
    // is empty.
    const auto keyAt = [&](const char *device, const char *location) {
        const auto found = design.personalityAt(device, location, false);
        return found.hasValue() && found.value() ? found.value()->personalityTemplate()->key()
                                                 : QStringLiteral("none");
    };
    EXPECT_EQ(keyAt("DEV-KIT[0]", "tmr[0]"), "counter-1.0");

    // This time the design manager is the target, so it places each destination from its key.
    const QList<KvMigrationReportItem> items = m.migrateDesign(design, &design);
    EXPECT_EQ(summarise(items),
              QStringList({
                  "DEV-KIT[0] meter[0] 4: " + kDefaulted.arg("scale"),
                  "DEV-KIT[0] sar[0] 2: The target library still supports the current version",
                  "DEV-KIT[0] tmr[0] 5: Counter of period 7 now counts up.",
                  "DEV-TWO[0] gone[0] 1: The target libraries do not specify a migration target "
                  "for gone-4.2",
                  "DEV-TWO[0] tuner[0] 4: " + kCustom.arg("Tuner Wizard"),
              }));
    EXPECT_EQ(keyAt("DEV-KIT[0]", "tmr[0]"), "counter-2.0");
    EXPECT_EQ(keyAt("DEV-KIT[0]", "meter[0]"), "meter-2.0");
    EXPECT_EQ(keyAt("DEV-TWO[0]", "tuner[0]"), "tuner-2.0");
    ASSERT_EQ(design.save(), KvError::success());
    const QByteArray golden =
        kvtest::readAll(kvtest::dataPath("migration/v12_design.migrated.golden.orvo"));
    // The text comparison comes first for a readable difference; the byte comparison then requires
    // identical bytes.
    EXPECT_PRED_FORMAT2(kvtest::sameText, kvtest::readAll(path), golden);
    EXPECT_EQ(kvtest::readAll(path), golden);
}

} // namespace
