/*
 * Drives the design file reader, schema validator and writer through GoogleTest, mostly by copying
 * fixtures into a QTemporaryDir so that saving never touches the data directory. Documents are
 * opened through openOk, checked for their parsed content or modified state, saved, and compared
 * byte for byte against golden files that hold the newest layout. Table-driven rows feed malformed
 * files in and expect exact error texts. Other tests cover failed saves, on-disk change detection
 * and the static helpers that resolve, read and rewrite the device library hint path. Each test
 * builds its own TestContext, whose context every document needs at construction or open.
 */
#include "DesignFileTestSupport.h"
#include "config_toolkit/xml_utils/KvXmlPatternsLeaks.h"

#include "config_toolkit/content/KvPersonalityTemplateManager.h"
#include "config_toolkit/personalities/KvPersonality.h"
#include "config_toolkit/projmgmt/KvDesignFile.h"
#include "config_toolkit/projmgmt/KvDesignFileElementConfigurators.h"
#include "config_toolkit/projmgmt/KvDesignFileElementDevice_v2.h"
#include "config_toolkit/projmgmt/KvDesignFileElementDevices.h"
#include "config_toolkit/projmgmt/KvDesignFileElementNetlist.h"
#include "config_toolkit/projmgmt/KvDesignFileElementPersonalities.h"
#include "config_toolkit/projmgmt/KvDesignFileElementSimpleReference.h"
#include "config_toolkit/projmgmt/KvDesignFileElementToolInfo.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

using namespace orvo::config_toolkit;
using namespace orvo::config_toolkit::projmgmt;
using kvtest::TestContext;

KV_SUPPRESS_XMLPATTERNS_LEAKS

namespace {

// Wraps KvDesignFile::open for tests that expect success: on failure it records a non-fatal
// failure carrying the loader's message and returns nullptr, so every caller must ASSERT_TRUE on
// the result before dereferencing it.
std::unique_ptr<KvDesignFile> openOk(const QString &path, const KvDesignFileContext &context)
{
    auto opened = KvDesignFile::open(QFileInfo(path), context);
    // EXPECT rather than ASSERT because GoogleTest's ASSERT macros return void and cannot be used
    // in a function that returns a value.
    EXPECT_TRUE(opened.hasValue()) << opened.error().message().toStdString();
    if (!opened.hasValue())
        return nullptr;
    // The owned document is moved out of the result, since a unique_ptr cannot be copied.
    return std::move(opened.value());
}

// --- Every layout saves as version 12, byte for byte as derived by hand ------

struct GoldenCase
{
    // Design data file that is loaded and then saved.
    const char *fixture;
    // Design data file holding the exact bytes the save must produce.
    const char *golden;
    // Whether loading alone leaves the document modified; only the version 10 case expects true.
    bool modifiedAfterLoad;
};

class DesignFileGolden : public ::testing::TestWithParam<GoldenCase>
{
};

// Saving must both clear the modified flag and produce the golden bytes, whatever the input
// layout.
TEST_P(DesignFileGolden, SavesAsTheNewestLayout)
{
    QTemporaryDir dir;
    TestContext ctx;
    // The copy is what gets saved over, so the fixture in the data directory keeps its bytes for
    // the other tests.
    const QString path = kvtest::copyInto(QDir(dir.path()), kvtest::designData(GetParam().fixture));
    auto doc = openOk(path, ctx.context);
    ASSERT_TRUE(doc);
    EXPECT_EQ(doc->isModified(), GetParam().modifiedAfterLoad);
    ASSERT_EQ(doc->save(), KvError::success());
    EXPECT_FALSE(doc->isModified());
    EXPECT_EQ(kvtest::readAll(path), kvtest::readAll(kvtest::designData(GetParam().golden)));
}

// Checks that each golden is a fixed point: it validates, loads unmodified and saves back to
// identical bytes, both with templates available and with none.
TEST_P(DesignFileGolden, GoldenPassesSchemaThreeAndSavesBackUnchanged)
{
    QTemporaryDir dir;
    TestContext ctx;
    const QString golden = kvtest::designData(GetParam().golden);
    const QString path = kvtest::copyInto(QDir(dir.path()), golden);
    auto doc = openOk(path, ctx.context);
    ASSERT_TRUE(doc);
    // validate() runs against the bytes on disk, which at this point are still the unmodified
    // golden copy.
    const KvError valid = doc->validate();
    EXPECT_EQ(valid, KvError::success()) << valid.message().toStdString();
    EXPECT_FALSE(doc->isModified());
    ASSERT_EQ(doc->save(), KvError::success());
    EXPECT_EQ(kvtest::readAll(path), kvtest::readAll(golden));

    // Without any template installed every personality is a placeholder:
    // still nothing changes.
    TestContext bare(false);
    // Reopens the file just saved, so this second round trip starts from the writer's own output.
    auto again = openOk(path, bare.context);
    ASSERT_TRUE(again);
    ASSERT_EQ(again->save(), KvError::success());
    EXPECT_EQ(kvtest::readAll(path), kvtest::readAll(golden));
}

// One row per layout version, 10, 11 and 12; each golden is itself in version 12 form, which the
// second test relies on.
INSTANTIATE_TEST_SUITE_P(
    Layouts, DesignFileGolden,
    ::testing::Values(GoldenCase { "v10_layout1.orvo", "v10_layout1.golden.orvo", true },
                      GoldenCase { "v11_two_devices.orvo", "v11_two_devices.golden.orvo", false },
                      GoldenCase { "v12_everything.orvo", "v12_everything.golden.orvo", false }));

// These documents are constructed but never loaded; validate() reads the file from disk, as the
// missing-file test shows by getting an open error from it.
TEST(KvDesignFile, FixturesValidateAgainstTheSchemaOfTheirLayout)
{
    TestContext ctx;
    for (const char *name : { "v10_layout1_plain.orvo", "v11_two_devices.orvo" }) {
        KvDesignFile doc(QFileInfo(kvtest::designData(name)), {}, ctx.context);
        const KvError valid = doc.validate();
        EXPECT_EQ(valid, KvError::success()) << name << ": " << valid.message().toStdString();
    }
    // Schema 1 does not declare the hint path.
    KvDesignFile withHint(QFileInfo(kvtest::designData("v10_layout1.orvo")), {}, ctx.context);
    EXPECT_TRUE(withHint.validate().isError());
}

// Versions 9 and 10 share schema 1, 11 uses schema 2, and 12 and anything newer (13 here) use
// schema 3.
TEST(KvDesignFile, SchemaFiles)
{
    EXPECT_EQ(KvDesignFile::schemaFile(9).filePath(), ":/kvdesignfile_v1.xsd");
    EXPECT_EQ(KvDesignFile::schemaFile(10).filePath(), ":/kvdesignfile_v1.xsd");
    EXPECT_EQ(KvDesignFile::schemaFile(11).filePath(), ":/kvdesignfile_v2.xsd");
    EXPECT_EQ(KvDesignFile::schemaFile(12).filePath(), ":/kvdesignfile_v3.xsd");
    EXPECT_EQ(KvDesignFile::schemaFile(13).filePath(), ":/kvdesignfile_v3.xsd");
}

// A layout-one file still yields exactly one device entry whose id carries an index, with an empty
// display name, and the devices section counts as modified because it was converted on load.
TEST(KvDesignFile, ContentOfTheLayoutOneFixture)
{
    TestContext ctx;
    auto doc = openOk(kvtest::designData("v10_layout1.orvo"), ctx.context);
    ASSERT_TRUE(doc);
    EXPECT_EQ(doc->deviceLibraryHintPath(), "../lib/dsl");
    ASSERT_TRUE(doc->toolInfo()->fileToolVersion());
    EXPECT_EQ(*doc->toolInfo()->fileToolVersion(), KvVersion(0, 9, 2, -1));
    // An empty argument is passed to deviceEntries; the same call is used in the two-device test
    // below.
    auto entries = doc->devices()->deviceEntries({});
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].deviceId, "KV8000-A[0]");
    EXPECT_EQ(entries[0].displayName, "");
    EXPECT_TRUE(doc->devices()->isModified());
    // The one mux is keyed by the text "a:c" and holds three arms.
    const auto &muxes = entries[0].entry->netlist()->muxes();
    ASSERT_EQ(muxes.size(), 1u);
    EXPECT_EQ((*muxes.begin())->key, "a:c");
    EXPECT_EQ((*muxes.begin())->arms.size(), 3u);
    EXPECT_EQ(entries[0].entry->blockConfig()->personalityList().size(), 2u);
    // at() on the parameter map requires the "scan" key to exist for the "sense" configurator.
    EXPECT_EQ(doc->configurators()->params("sense").at("scan").value, "fast");
}

// Two devices with the same mpn are told apart by an index: [0] and [1] in the id, (0) and (1) in
// the display name.
TEST(KvDesignFile, TwoDevicesOfOneMpn)
{
    TestContext ctx;
    auto doc = openOk(kvtest::designData("v11_two_devices.orvo"), ctx.context);
    ASSERT_TRUE(doc);
    const auto entries = doc->devices()->deviceEntries({});
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].deviceId, "KV8000-A[0]");
    EXPECT_EQ(entries[1].deviceId, "KV8000-A[1]");
    EXPECT_EQ(entries[0].displayName, "KV8000-A (0)");
    EXPECT_EQ(entries[1].displayName, "KV8000-A (1)");
    // Pointer identity: findDevice hands back the very object the entry holds, not a copy.
    EXPECT_EQ(doc->devices()->findDevice("KV8000-A[1]"), entries[1].entry.get());
    EXPECT_EQ(entries[0].entry->blockConfig()->aliases("tcpwm[0].cnt[3]"),
              (QStringList { "pwm", "motor" }));
}

// A personality whose template is not installed is loaded as a placeholder that keeps its
// parameter values and lock reason and carries one DRC stating what is missing.
TEST(KvDesignFile, UninstalledTemplateBecomesAPlaceholderKeepingItsValues)
{
    TestContext ctx;
    auto doc = openOk(kvtest::designData("v12_everything.orvo"), ctx.context);
    ASSERT_TRUE(doc);
    auto *blocks = doc->devices()->deviceElements().at(0)->blockConfig();
    std::vector<personalities::KvPersonality *> missing;
    // Collects placeholders in visiting order; the index checks below expect Adc[0] to come before
    // tcpwm[0].
    blocks->forEachPersonality([&](personalities::KvPersonality *p) {
        if (content::isMissingValue(*p))
            missing.push_back(p);
        return true;
    });
    ASSERT_EQ(missing.size(), 2u);
    EXPECT_EQ(missing[0]->id(), "Adc[0]:gone-4.2");
    // The backquoted expression is kept as raw text rather than evaluated.
    EXPECT_EQ(missing[0]->param("x")->value(), "`${foo + 1}`");
    EXPECT_EQ(missing[0]->lockReason(), "locked");
    const auto &drcs = missing[0]->personalityTemplate()->drcs();
    ASSERT_EQ(drcs.size(), 1u);
    EXPECT_EQ(drcs[0].text, "Unable to find template 'gone' version '4.2'");
    EXPECT_EQ(drcs[0].location, "Adc[0]");
    EXPECT_EQ(drcs[0].condition, "true");
    EXPECT_EQ(missing[1]->id(), "tcpwm[0]:pwm-1.0");
}

TEST(KvDesignFile, DuplicatePersonalityKeepsTheFirstAndWarns)
{
    // Static because a lambda converted to the QtMessageHandler function pointer cannot capture;
    // clearing it keeps entries from a repeated run out of this one.
    static QStringList warnings;
    warnings.clear();
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &text) {
            if (type == QtWarningMsg)
                warnings << text;
        });
    TestContext ctx;
    auto doc = openOk(kvtest::designData("v12_everything.orvo"), ctx.context);
    // The previous handler is restored right after loading, before any ASSERT can return early, so
    // only warnings from the load are captured.
    qInstallMessageHandler(previous);
    ASSERT_TRUE(doc);
    auto *blocks = doc->devices()->deviceElements().at(0)->blockConfig();
    personalities::KvPersonality *counter = nullptr;
    blocks->forEachPersonality([&](personalities::KvPersonality *p) {
        if (p->id() == "tcpwm[0]:counter-1.0")
            counter = p;
        return true;
    });
    ASSERT_NE(counter, nullptr);
    // The value 7 shows that the first of the two duplicate entries was kept.
    EXPECT_EQ(counter->param("period")->value(), "7");
    // Exactly one warning, and it names the duplicated id in quotes.
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_TRUE(warnings[0].contains("'tcpwm[0]:counter-1.0'")) << warnings[0].toStdString();
}

// --- Malformed files: exact messages ------------------------------------------

struct BadFile
{
    // Row name; spaces become underscores in the test name.
    const char *name;
    // Raw bytes written to the file before opening.
    QByteArray content;
    // The exact message the open must fail with.
    QString message;
};

// "at line 1 column N" where N is the column right after `marker`.
QString parseError(const QByteArray &doc, const char *marker, const QString &text)
{
    const int column = doc.indexOf(marker) + int(qstrlen(marker));
    return QStringLiteral("Error encountered during parsing at line 1 column %1: %2")
        .arg(column)
        .arg(text);
}

std::vector<BadFile> badFiles()
{
    std::vector<BadFile> rows;
    auto add = [&](const char *name, const QByteArray &content, const QString &message) {
        rows.push_back({ name, content, message });
    };
    // Version 12 root start tag reused as the prefix of most rows.
    const QByteArray v12 = "<Design version=\"12\">";
    // An empty file and a file with a different root both report the missing Design element.
    add("empty", "", "Expected 'Design' element");
    add("other root", "<Project version=\"12\"/>", "Expected 'Design' element");
    add("version missing", "<Design/>", "Unable to parse '' as a version. String version is empty");
    add("version text", "<Design version=\"twelve\"/>",
        "Unable to parse 'twelve' as a version. Invalid version number: twelve");
    // Version 13 is rejected with both the file's version and the highest supported one named in
    // the text.
    add("newer", "<Design version=\"13\"><Libraries><Library/></Libraries></Design>",
        "The design file was created with a newer version of the tool. Design file version: "
        "'13'. Maximum supported version: '12'.");
    // A duplicate section is caught even with another element between the two copies.
    add("duplicate section", v12 + "<Libraries/><Other/><Libraries/></Design>",
        "Duplicate design file section 'Libraries'");
    {
        // Errors found inside a section carry the line and column prefix, unlike the root-level
        // rows above.
        const QByteArray d = v12 + "<ToolInfo version=\"x.1\"/></Design>";
        // The first "/>" in this content ends ToolInfo, so the column lands right after that tag.
        add("tool version", d,
            parseError(d, "/>",
                       "Unable to parse 'x.1' as a tool version. Invalid version number: x.1"));
    }
    {
        const QByteArray d = v12 + "<ToolInfo/></Design>";
        add("tool version missing", d,
            parseError(d, "<ToolInfo/>",
                       "Unable to parse '' as a tool version. String version is empty"));
    }
    {
        // The first Library is valid; the marker points the column at the second one, which lacks
        // a name.
        const QByteArray d = v12
            + "<Libraries><Library name=\"a\" version=\"1\"/>"
              "<Library version=\"1.0\"/></Libraries></Design>";
        add("library name", d, parseError(d, "<Library version=\"1.0\"/>", "Name missing"));
    }
    {
        const QByteArray d =
            v12 + "<Libraries><Library name=\"a\" version=\"1.x\"/></Libraries></Design>";
        add("library version", d,
            parseError(d, "version=\"1.x\"/>",
                       "Unable to parse '1.x' as a Library version. Invalid version number: 1.x"));
    }
    {
        // Library is never closed, so the parser fails at the end tag of Libraries.
        const QByteArray d = v12 + "<Libraries><Library name=\"a\" version=\"1\"></Libraries>";
        add("malformed", d, parseError(d, "</Libraries>", "Opening and ending tag mismatch."));
    }
    {
        const QByteArray d = v12
            + "<ConfiguratorData><ConfiguratorSettings name=\"c\"><CustomData>"
              "<CustomBlock name=\"b\">text<b/></CustomBlock></CustomData>"
              "</ConfiguratorSettings></ConfiguratorData></Design>";
        // CustomBlock takes only text; the child element after the text is rejected.
        add("custom block child", d, parseError(d, "text<b/>", "Expected character data."));
    }
    {
        const QByteArray d = v12
            + "<Devices><Device mpn=\"m\"><BlockConfig><Block location=\"a[0]\">"
              "<Personality template=\"t\" version=\"v1\"/></Block>"
              "</BlockConfig></Device></Devices></Design>";
        add("personality version", d,
            parseError(d, "version=\"v1\"/>", "Unable to parse version: v1"));
    }
    {
        // Layout-one form: the personality is given by template and version attributes on a Block
        // under Pins.
        const QByteArray d = "<Design version=\"10\"><BlockConfig><Pins><Block location=\"a[0]\" "
                             "template=\"t\" version=\"\"/></Pins></BlockConfig></Design>";
        add("layout 1 personality version", d,
            parseError(d, "version=\"\"/>", "Unable to parse version: "));
    }
    // Location errors come without the line and column prefix.
    add("net port",
        v12
            + "<Devices><Device mpn=\"m\"><Netlist><Net><Port name=\"p0\"/></Net>"
              "</Netlist></Device></Devices></Design>",
        "Failed to parse location 'p0'. symbol '[' is expected but was not found.");
    add("arm port",
        v12
            + "<Devices><Device mpn=\"m\"><Netlist><Mux name=\"m\" location=\"l\"><Arm>"
              "<Port name=\"p[x]\"/></Arm></Mux></Netlist></Device></Devices></Design>",
        "Failed to parse location 'p[x]'. Cannot parse 'x' as integer");
    // Version 9 uses the layout-one netlist, where an Arm carries its location as an attribute.
    add("layout 1 arm location",
        "<Design version=\"9\"><Netlist><Mux name=\"m\"><Arm location=\"q\"/>"
        "</Mux></Netlist></Design>",
        "Failed to parse location 'q'. symbol '[' is expected but was not found.");
    // Brackets with nothing in them fail as an empty integer, not as a missing bracket.
    add("common",
        v12
            + "<Devices><Device mpn=\"m\"><Netlist><Mux name=\"m\" location=\"l\"><Arm>"
              "<LockedRoute common=\"c[]\"><Switch name=\"s\"/></LockedRoute></Arm></Mux>"
              "</Netlist></Device></Devices></Design>",
        "Failed to parse location 'c[]'. Cannot parse '' as integer");
    add("block location",
        v12
            + "<Devices><Device mpn=\"m\"><BlockConfig><Block location=\"\"/>"
              "</BlockConfig></Device></Devices></Design>",
        "Failed to parse location ''. symbol '[' is expected but was not found.");
    return rows;
}

class MalformedDesignFile : public ::testing::TestWithParam<BadFile>
{
};

// Both entry points must fail: open() with code -1 and the exact text, and load() on a directly
// constructed document, which then counts as modified.
TEST_P(MalformedDesignFile, FailsWithTheExactMessage)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("bad.orvo");
    ASSERT_TRUE(kvtest::writeAll(path, GetParam().content));
    TestContext ctx;
    auto opened = KvDesignFile::open(QFileInfo(path), ctx.context);
    ASSERT_FALSE(opened.hasValue());
    EXPECT_EQ(opened.error().code, -1);
    EXPECT_EQ(opened.error().message(), GetParam().message);

    KvDesignFile doc(QFileInfo(path), {}, ctx.context);
    EXPECT_TRUE(doc.load().isError());
    EXPECT_TRUE(doc.isModified()); // a failed load counts as modified
}

// GoogleTest parameter names may contain only letters, digits and underscores, hence the
// replacement of spaces.
INSTANTIATE_TEST_SUITE_P(Rows, MalformedDesignFile, ::testing::ValuesIn(badFiles()),
                         [](const ::testing::TestParamInfo<BadFile> &info) {
                             QString name = QString::fromUtf8(info.param.name);
                             name.replace(' ', '_');
                             return name.toStdString();
                         });

// Input the reader must accept: unknown elements, text after the root element, a version with a
// minor part, a layout-one file without devices, and namespace-prefixed elements.
TEST(KvDesignFile, ReadsWhatIsNotAnError)
{
    TestContext ctx;
    QTemporaryDir dir;
    const QString path = dir.filePath("ok.orvo");
    struct Row
    {
        QByteArray content;
        int devices;
    };
    for (const Row &row : {
             // Two elements no section reads, content after the root.
             Row { "<Design version=\"12\"><X/><X/><Devices><Device mpn=\"a\"/></Devices>"
                   "</Design><garbage",
                   1 },
             Row { "<Design version=\"10.3\"><Device mpn=\"old\"/><Devices><Device mpn=\"x\"/>"
                   "</Devices></Design>",
                   1 },
             Row { "<Design version=\"9\"/>", 1 },
             Row { "<Design version=\"11\"><Devices/></Design>", 0 },
             Row { "<x:Design xmlns:x=\"urn:x\" version=\"12\"><x:Devices><x:Device mpn=\"a\"/>"
                   "<x:Device mpn=\"b\"/></x:Devices></x:Design>",
                   2 },
         }) {
        // The same path is rewritten for each row and reopened from scratch.
        kvtest::writeAll(path, row.content);
        auto doc = openOk(path, ctx.context);
        ASSERT_TRUE(doc) << row.content.toStdString();
        EXPECT_EQ(int(doc->devices()->deviceElements().size()), row.devices)
            << row.content.toStdString();
    }
}

// A layout-one file with no device still produces a single device element, with an empty mpn, and
// the document is modified by that conversion.
TEST(KvDesignFile, LayoutOneWithoutDeviceGivesOneEntryWithoutMpn)
{
    TestContext ctx;
    QTemporaryDir dir;
    const QString path = dir.filePath("old.orvo");
    kvtest::writeAll(path, "<Design version=\"10\"><ToolInfo version=\"1.0\"/></Design>");
    auto doc = openOk(path, ctx.context);
    ASSERT_TRUE(doc);
    ASSERT_EQ(doc->devices()->deviceElements().size(), 1u);
    EXPECT_EQ(doc->devices()->deviceElements()[0]->mpn(), "");
    EXPECT_TRUE(doc->isModified());
}

TEST(KvDesignFile, MissingFile)
{
    TestContext ctx;
    // The name is chosen so that no such file exists in the temp directory.
    const QString path = QDir::temp().filePath("kv-no-such-design.orvo");
    auto opened = KvDesignFile::open(QFileInfo(path), ctx.context);
    ASSERT_FALSE(opened.hasValue());
    EXPECT_EQ(opened.error().message(), "Could not open file: " + path);
    KvDesignFile doc(QFileInfo(path), {}, ctx.context);
    EXPECT_EQ(doc.validate().message(), "Could not open file: " + path);
    EXPECT_FALSE(doc.isChangedOnDisk()); // no file, no save: both times null
}

// --- Saving ------------------------------------------------------------------

TEST(KvDesignFile, NewDesignWritesEverySectionAndValidates)
{
    // A document built for a path that does not exist yet starts unmodified and saves all four
    // sections, in this order, under the schema 3 namespace with tool version 1.0.0.
    TestContext ctx;
    QTemporaryDir dir;
    const QString path = dir.filePath("new.orvo");
    KvDesignFile doc(QFileInfo(path), {}, ctx.context);
    EXPECT_FALSE(doc.isModified());
    ASSERT_EQ(doc.save(), KvError::success());
    EXPECT_EQ(kvtest::readAll(path),
              QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                         "<Design version=\"12\" "
                         "xmlns=\"http://orvo.example/xsd/kvdesignfile_v3\">\n"
                         "    <ToolInfo version=\"1.0.0\"/>\n"
                         "    <Devices/>\n"
                         "    <Libraries/>\n"
                         "    <ConfiguratorData/>\n"
                         "</Design>\n"));
    EXPECT_EQ(doc.validate(), KvError::success()) << doc.validate().message().toStdString();
    EXPECT_FALSE(doc.isChangedOnDisk());
}

// Right after open the document reports a change on disk; a save clears that, and moving the
// file's modification time past lastModified() raises it again.
TEST(KvDesignFile, ChangedOnDiskAfterOpenUntilSaved)
{
    TestContext ctx;
    QTemporaryDir dir;
    const QString path =
        kvtest::copyInto(QDir(dir.path()), kvtest::designData("v11_two_devices.orvo"));
    auto doc = openOk(path, ctx.context);
    ASSERT_TRUE(doc);
    EXPECT_TRUE(doc->isChangedOnDisk());
    ASSERT_EQ(doc->save(), KvError::success());
    EXPECT_FALSE(doc->isChangedOnDisk());
    QFile touched(path);
    // QFile::setFileTime needs an open file.
    ASSERT_TRUE(touched.open(QIODevice::ReadWrite));
    touched.setFileTime(doc->lastModified().addSecs(5), QFileDevice::FileModificationTime);
    touched.close();
    EXPECT_TRUE(doc->isChangedOnDisk());
}

// A failed save keeps the old bytes and the document modified, whatever
// stands in the way (CI runs as root, so permissions alone prove nothing).
TEST(KvDesignFile, FailedSaveKeepsTheOldFileAndTheModifiedState)
{
    TestContext ctx;
    QTemporaryDir dir;
    const QString original = kvtest::designData("v11_two_devices.orvo");
    const QString path = kvtest::copyInto(QDir(dir.path()), original);
    auto doc = openOk(path, ctx.context);
    ASSERT_TRUE(doc);
    // Adding a library makes the document modified, so each failed save below can be checked to
    // leave that flag set.
    doc->libraries()->add({ "lib", KvVersion(1, 0, -1, -1) });
    ASSERT_TRUE(doc->isModified());

    // The directory is replaced by a file: nothing can be created in it.
    const QString blockedDir = dir.filePath("blocked");
    // A plain file named like the target's directory, so nothing can be created under it.
    kvtest::writeAll(blockedDir, "not a directory");
    const QString inBlocked = blockedDir + "/design.orvo";
    KvError e = doc->saveAs(QFileInfo(inBlocked));
    EXPECT_EQ(e.code, -1);
    EXPECT_EQ(e.message(),
              "Error saving file (" + inBlocked
                  + "): The file cannot be written to. It may be read-only or locked by "
                    "another process.");
    EXPECT_TRUE(doc->isModified());

    // A missing directory.
    EXPECT_TRUE(doc->saveAs(QFileInfo(dir.filePath("missing/design.orvo"))).isError());
    EXPECT_TRUE(doc->isModified());

    // A directory where the file should be.
    const QString asDir = dir.filePath("isdir.orvo");
    // A directory occupies the target name; it must still be a directory afterwards.
    QDir(dir.path()).mkdir("isdir.orvo");
    EXPECT_TRUE(doc->saveAs(QFileInfo(asDir)).isError());
    EXPECT_TRUE(QFileInfo(asDir).isDir());
    EXPECT_TRUE(doc->isModified());

    // The document keeps its old name after every failure.
    EXPECT_EQ(doc->fileInfo().absoluteFilePath(), QFileInfo(path).absoluteFilePath());

    // The file itself was never touched; a later save succeeds.
    EXPECT_EQ(kvtest::readAll(path), kvtest::readAll(original));
    // The saved bytes now differ from the original because of the added library.
    ASSERT_EQ(doc->save(), KvError::success());
    EXPECT_FALSE(doc->isModified());
    EXPECT_NE(kvtest::readAll(path), kvtest::readAll(original));
}

// Nothing was written anywhere: an unmodified document that fails to be
// saved under a new name stays unmodified, under its old name.
TEST(KvDesignFile, FailedSaveAsOfAnUnmodifiedDocumentChangesNothing)
{
    TestContext ctx;
    QTemporaryDir dir;
    const QString path =
        kvtest::copyInto(QDir(dir.path()), kvtest::designData("v11_two_devices.orvo"));
    auto doc = openOk(path, ctx.context);
    ASSERT_TRUE(doc);
    ASSERT_FALSE(doc->isModified());
    // The failed saveAs leaves both the unmodified flag and the old name as they were.
    EXPECT_TRUE(doc->saveAs(QFileInfo(dir.filePath("missing/design.orvo"))).isError());
    EXPECT_FALSE(doc->isModified());
    EXPECT_EQ(doc->fileInfo().absoluteFilePath(), QFileInfo(path).absoluteFilePath());

    const QString copy = dir.filePath("copy.orvo");
    // A successful saveAs moves the document to the new path and creates the file there.
    ASSERT_EQ(doc->saveAs(QFileInfo(copy)), KvError::success());
    EXPECT_EQ(doc->fileInfo().absoluteFilePath(), copy);
    EXPECT_TRUE(QFileInfo::exists(copy));
}

// --- Hint path -----------------------------------------------------------------

TEST(KvDesignFile, ResolvePath)
{
    QTemporaryDir dir;
    QDir(dir.path()).mkpath("lib/real");
    const QFileInfo design(dir.filePath("sub/design.orvo"));
    QDir(dir.path()).mkpath("sub");
    // Canonical form because the temporary directory's own path may run through symlinks.
    const QString canonicalRoot = QFileInfo(dir.path()).canonicalFilePath();
    EXPECT_EQ(KvDesignFile::resolvePath(design, QString()), QString());
    EXPECT_EQ(KvDesignFile::resolvePath(design, "../lib/./real"), canonicalRoot + "/lib/real");
    QFile::link(dir.filePath("lib/real"), dir.filePath("link"));
    EXPECT_EQ(KvDesignFile::resolvePath(design, "../link"), canonicalRoot + "/lib/real");
    EXPECT_EQ(KvDesignFile::resolvePath(design, "../nothing"),
              QFileInfo(dir.path()).absoluteFilePath() + "/nothing");
    EXPECT_EQ(KvDesignFile::resolvePath(design, canonicalRoot + "/lib"), canonicalRoot + "/lib");
}

// The hint is read from the Design root attribute alone: an unsupported version and broken content
// after the start tag do not stop it, while a missing file, a missing attribute or a different
// root give an empty string.
TEST(KvDesignFile, ReadDeviceLibraryHintPath)
{
    QTemporaryDir dir;
    QDir(dir.path()).mkpath("lib/dsl");
    const QString path = dir.filePath("d/design.orvo");
    QDir(dir.path()).mkpath("d");
    EXPECT_EQ(KvDesignFile::readDeviceLibraryHintPath(QFileInfo(path)), QString());
    kvtest::writeAll(path, "<Design version=\"99\" device_library_hint_path=\"../lib/dsl\">broken");
    EXPECT_EQ(KvDesignFile::readDeviceLibraryHintPath(QFileInfo(path)),
              QFileInfo(dir.path()).canonicalFilePath() + "/lib/dsl");
    kvtest::writeAll(path, "<Design version=\"12\"/>");
    EXPECT_EQ(KvDesignFile::readDeviceLibraryHintPath(QFileInfo(path)), QString());
    kvtest::writeAll(path, "<Other device_library_hint_path=\"../lib/dsl\"/>");
    EXPECT_EQ(KvDesignFile::readDeviceLibraryHintPath(QFileInfo(path)), QString());
}

// The static setter rewrites the file itself, keeping every other stored value, so the result must
// equal the hint golden byte for byte.
TEST(KvDesignFile, SetDeviceLibraryHintPathKeepsEveryStoredValue)
{
    QTemporaryDir dir;
    QDir(dir.path()).mkpath("design");
    const QString path = kvtest::copyInto(
        QDir(dir.filePath("design")), kvtest::designData("v12_everything.golden.orvo"), "d.orvo");
    ASSERT_EQ(KvDesignFile::setDeviceLibraryHintPath(QFileInfo(path), dir.filePath("libs/new")),
              KvError::success());
    EXPECT_EQ(kvtest::readAll(path),
              kvtest::readAll(kvtest::designData("v12_everything.hint.golden.orvo")));

    // The same path again still rewrites the file (same bytes).
    QFile::remove(path);
    kvtest::copyInto(QDir(dir.filePath("design")),
                     kvtest::designData("v12_everything.hint.golden.orvo"), "d.orvo");
    ASSERT_EQ(KvDesignFile::setDeviceLibraryHintPath(QFileInfo(path), dir.filePath("libs/new")),
              KvError::success());
    EXPECT_EQ(kvtest::readAll(path),
              kvtest::readAll(kvtest::designData("v12_everything.hint.golden.orvo")));

    // A file that does not exist gives an error.
    EXPECT_TRUE(KvDesignFile::setDeviceLibraryHintPath(QFileInfo(dir.filePath("none.orvo")), "x")
                    .isError());
}

// updateDeviceLibraryHintPath stores the path relative to the design file's directory, here "lib".
// It returns true and marks the document modified only when the stored value changes, so the
// second call after the save returns false.
TEST(KvDesignFile, UpdateDeviceLibraryHintPath)
{
    TestContext ctx;
    QTemporaryDir dir;
    const QString path =
        kvtest::copyInto(QDir(dir.path()), kvtest::designData("v11_two_devices.orvo"));
    auto doc = openOk(path, ctx.context);
    ASSERT_TRUE(doc);
    EXPECT_TRUE(doc->updateDeviceLibraryHintPath(dir.filePath("lib")));
    EXPECT_EQ(doc->deviceLibraryHintPath(), "lib");
    EXPECT_TRUE(doc->isModified());
    ASSERT_EQ(doc->save(), KvError::success());
    EXPECT_FALSE(doc->updateDeviceLibraryHintPath(dir.filePath("lib")));
    EXPECT_FALSE(doc->isModified());
}

// element() maps section tag names to the four section objects and gives nullptr for BlockConfig,
// a layout-one tag.
TEST(KvDesignFile, SectionsByName)
{
    TestContext ctx;
    // Never loaded; the two strings in the list give two device elements with no file read.
    KvDesignFile doc(QFileInfo("x.orvo"), { "A", "B" }, ctx.context);
    EXPECT_EQ(doc.element("ToolInfo"), doc.toolInfo());
    EXPECT_EQ(doc.element("Devices"), doc.devices());
    EXPECT_EQ(doc.element("Libraries"), doc.libraries());
    EXPECT_EQ(doc.element("ConfiguratorData"), doc.configurators());
    EXPECT_EQ(doc.element("BlockConfig"), nullptr);
    EXPECT_EQ(doc.devices()->deviceElements().size(), 2u);
}

} // namespace
