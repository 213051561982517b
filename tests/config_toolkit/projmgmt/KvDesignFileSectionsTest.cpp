/*
 * Exercises each design-file section on its own (devices, device entries of both versions,
 * personalities, netlist, libraries, tool information, configurator data) and the template
 * manager's restore calls. Most tests read a fragment through readInto and compare what written
 * produces as compact XML. The tests also expect writing to clear the modified flag, so written is
 * called between steps to reset it. Parameterised suites list input and expected output per case
 * and name each case by its label with spaces turned into underscores.
 */
#include "DesignFileTestSupport.h"

#include "config_toolkit/devicedb/KvDcDevice.h"
#include "config_toolkit/personalities/KvPersonality.h"
#include "config_toolkit/projmgmt/KvDesignFileElementConfigurators.h"
#include "config_toolkit/projmgmt/KvDesignFileElementDevice_v1.h"
#include "config_toolkit/projmgmt/KvDesignFileElementDevice_v2.h"
#include "config_toolkit/projmgmt/KvDesignFileElementDevices.h"
#include "config_toolkit/projmgmt/KvDesignFileElementNetlist.h"
#include "config_toolkit/projmgmt/KvDesignFileElementPersonalities.h"
#include "config_toolkit/projmgmt/KvDesignFileElementSimpleReference.h"
#include "config_toolkit/projmgmt/KvDesignFileElementToolInfo.h"
#include "config_toolkit/xml_utils/KvXmlParseException.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <gtest/gtest.h>

using namespace orvo::config_toolkit;
using namespace orvo::config_toolkit::projmgmt;
using devicedb::KvDcDevice;
using devicedb::KvDeviceMap;
using fitter::fitlib::KvFitChipLocation;
using personalities::KvPersonality;

namespace {

// Reads `xml` (one element) into `section` with the given file version.
void readInto(IKvDesignFileElement &section, const QByteArray &xml, int version)
{
    QXmlStreamReader reader(xml);
    // readXml needs the reader to stand on the section's start element. An ASSERT failure here
    // returns only from this helper, and the calling test goes on.
    ASSERT_TRUE(reader.readNextStartElement());
    section.readXml(reader, version);
    // Tests that expect the reader to end in an error use a reader of their own instead of this
    // helper.
    ASSERT_FALSE(reader.hasError()) << reader.errorString().toStdString();
}

// What the section writes, without the formatting.
QByteArray written(IKvDesignFileElement &section)
{
    QByteArray bytes;
    QXmlStreamWriter writer(&bytes);
    section.writeXml(writer);
    writer.writeEndDocument(); // closes a trailing empty element, adds a line end
    // Dropping that last character keeps line ends out of the expected strings; with no formatting
    // set, the writer puts nothing else between elements.
    bytes.chop(1);
    return bytes;
}

// --- Devices -------------------------------------------------------------------

KvDcDevice device(const char *mpn, const char *die, const char *arch)
{
    // Only name and the die and architecture view paths are set. The setDevices cases match
    // devices on exactly these three.
    KvDcDevice d;
    d.name = mpn;
    d.vantryDieViewPath = die;
    d.archViewPath = arch;
    return d;
}

// One row per list of MPNs, with the ids and display names expected for each entry in list order.
struct IdCase
{
    std::vector<QString> mpns;
    std::vector<std::string> ids;
    std::vector<std::string> displayNames;
};

class DeviceIds : public ::testing::TestWithParam<IdCase>
{
};

TEST_P(DeviceIds, IdsAndDisplayNames)
{
    // No template manager is given, since only ids and names are checked.
    KvDesignFileElementDevices devices(GetParam().mpns, nullptr);
    // An empty map is enough, because ids and display names come from the MPN list alone.
    const auto entries = devices.deviceEntries({});
    ASSERT_EQ(entries.size(), GetParam().ids.size());
    std::vector<KvDcDevice> records;
    for (const QString &mpn : GetParam().mpns)
        records.push_back(device(mpn.toUtf8().constData(), "", ""));
    std::vector<const KvDcDevice *> pointers;
    for (const KvDcDevice &r : records)
        pointers.push_back(&r);
    // Works the same out from catalogue records; the test checks that both ways agree and that
    // each identity keeps the pointer at its position.
    const auto identities = KvDesignFileElementDevices::deviceIdentities(pointers);
    for (size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(entries[i].deviceId, GetParam().ids[i]);
        EXPECT_EQ(entries[i].displayName, GetParam().displayNames[i]);
        EXPECT_EQ(identities[i].deviceId, GetParam().ids[i]);
        EXPECT_EQ(identities[i].displayName, GetParam().displayNames[i]);
        EXPECT_EQ(identities[i].device, pointers[i]);
    }
}

// Ids number each MPN from 0 in list order, so X, Y, X gives X[0], Y[0], X[1]. A lone device gets
// an empty display name, a unique MPN among several shows plainly, and repeats show as "X (0)", "X
// (1)". The last row shows that MPNs differing only in case are separate devices, each numbered
// from 0.
INSTANTIATE_TEST_SUITE_P(
    Lists, DeviceIds,
    ::testing::Values(
        IdCase { { "X" }, { "X[0]" }, { "" } },
        IdCase { { "X", "Y" }, { "X[0]", "Y[0]" }, { "X", "Y" } },
        IdCase { { "X", "Y", "X" }, { "X[0]", "Y[0]", "X[1]" }, { "X (0)", "Y", "X (1)" } },
        IdCase { { "Ä", "ä" }, { "Ä[0]", "ä[0]" }, { "Ä", "ä" } }));

TEST(KvDesignFileElementDevices, LookupFindAndCatalogueRecords)
{
    // Maps each MPN to the id of its last occurrence: X stands first and third, so it maps to
    // "X[1]".
    const auto lookup = KvDesignFileElementDevices::deviceLookup({ "X", "Y", "X" });
    EXPECT_EQ(lookup, (std::map<QString, QString> { { "X", "X[1]" }, { "Y", "Y[0]" } }));

    KvDesignFileElementDevices devices({ "X", "Y", "X" }, nullptr);
    // findDevice matches ids exactly and with case: "X[1]" is the third entry, while "X[2]" and
    // "x[1]" find nothing.
    EXPECT_EQ(devices.findDevice("X[1]"), devices.deviceElements()[2]);
    EXPECT_EQ(devices.findDevice("X[2]"), nullptr);
    EXPECT_EQ(devices.findDevice("x[1]"), nullptr);

    const KvDcDevice y = device("Y", "", "");
    // Entries resolve by MPN through the map, so X, absent from it, gets a null device while Y
    // resolves.
    const auto entries = devices.deviceEntries(KvDeviceMap { { "Y", &y } });
    EXPECT_EQ(entries[0].device, nullptr);
    EXPECT_EQ(entries[1].device, &y);
}

struct SetCase
{
    const char *name;
    std::vector<QString> before;
    std::vector<const char *> after; // keys into the catalogue below
    std::unordered_map<std::string, std::string> idMap;
    // For each new entry: index of the old entry whose sections it shares, or -1.
    std::vector<int> sharesWith;
    // The expected modified flag after the real run only; a dry run must always leave it false.
    bool modified;
};

class SetDevices : public ::testing::TestWithParam<SetCase>
{
};

TEST_P(SetDevices, MapsOldToNewAndKeepsSections)
{
    // Chosen so that Z shares X's die, W shares X's and Y's architecture, and V shares nothing.
    // The map points into this std::map, whose elements stay where they are.
    const std::map<std::string, KvDcDevice> catalogue = {
        { "X", device("X", "dieA", "archA") }, { "Y", device("Y", "dieB", "archA") },
        { "Z", device("Z", "dieA", "archB") }, // X's die
        { "W", device("W", "dieC", "archA") }, // X's and Y's architecture
        { "V", device("V", "dieD", "archD") },
    };
    KvDeviceMap map;
    for (const auto &entry : catalogue)
        map.insert(entry.second.name, &entry.second);
    std::vector<const KvDcDevice *> newList;
    for (const char *key : GetParam().after)
        newList.push_back(&catalogue.at(key));

    // Each case runs dry first and then for real, each time on a freshly built section, and both
    // runs must give the same id map.
    for (const bool dryRun : { true, false }) {
        KvDesignFileElementDevices devices(GetParam().before, nullptr);
        std::vector<KvDesignFileElementPersonalities *> oldSections;
        // Section pointers are taken before the change so that reuse can be checked by identity
        // afterwards.
        for (auto *entry : devices.deviceElements())
            oldSections.push_back(entry->blockConfig());
        const auto idMap = devices.setDevices(newList, map, dryRun);
        EXPECT_EQ(idMap, GetParam().idMap) << (dryRun ? "dry run" : "real");
        if (dryRun) {
            EXPECT_EQ(devices.deviceElements().size(), GetParam().before.size());
            EXPECT_FALSE(devices.isModified());
            continue;
        }
        EXPECT_EQ(devices.isModified(), GetParam().modified);
        const auto entries = devices.deviceElements();
        ASSERT_EQ(entries.size(), GetParam().after.size());
        for (size_t i = 0; i < entries.size(); ++i) {
            EXPECT_EQ(entries[i]->mpn(), QString(GetParam().after[i]));
            const int from = GetParam().sharesWith[i];
            // A new entry marked -1 must have sections different from every old entry's, not just
            // from one of them.
            if (from >= 0)
                EXPECT_EQ(entries[i]->blockConfig(), oldSections[size_t(from)]) << i;
            else
                for (auto *old : oldSections)
                    EXPECT_NE(entries[i]->blockConfig(), old) << i;
        }
    }
}

// Traces: "same die" moves X to Z (both on dieA) and keeps X's sections; "mpn before die" keeps
// the old X, at position 1, for the new X even though Z shares its die, so Z is dropped; "two to
// one" gives the single X the first X's sections; V shares neither die nor architecture, so
// nothing carries over; Q is not in the catalogue and can only match by id, which X[0] does not.
// Only "same" leaves the section unmodified.
INSTANTIATE_TEST_SUITE_P(
    Cases, SetDevices,
    ::testing::Values(
        SetCase { "same",
                  { "X", "Y" },
                  { "X", "Y" },
                  { { "X[0]", "X[0]" }, { "Y[0]", "Y[0]" } },
                  { 0, 1 },
                  false },
        SetCase { "add", { "X" }, { "X", "Y" }, { { "X[0]", "X[0]" } }, { 0, -1 }, true },
        SetCase { "drop first", { "X", "Y" }, { "Y" }, { { "Y[0]", "Y[0]" } }, { 1 }, true },
        SetCase { "same die", { "X" }, { "Z" }, { { "X[0]", "Z[0]" } }, { 0 }, true },
        SetCase { "same architecture", { "X" }, { "W" }, { { "X[0]", "W[0]" } }, { 0 }, true },
        SetCase { "mpn before die", { "Z", "X" }, { "X" }, { { "X[0]", "X[0]" } }, { 1 }, true },
        SetCase { "two to one", { "X", "X" }, { "X" }, { { "X[0]", "X[0]" } }, { 0 }, true },
        SetCase { "nothing in common", { "X" }, { "V" }, {}, { -1 }, true },
        SetCase { "uncatalogued only by id", { "Q" }, { "X" }, {}, { -1 }, true }),
    [](const ::testing::TestParamInfo<SetCase> &info) {
        // gtest case names may not contain spaces, so they become underscores.
        std::string n = info.param.name;
        for (char &c : n)
            if (c == ' ')
                c = '_';
        return n;
    });

TEST(KvDesignFileElementDevices, ReadWriteAndVersionOne)
{
    kvtest::TestContext ctx;
    KvDesignFileElementDevices devices({ "old" }, &ctx.templates);
    // The read replaces the "old" device given at construction; unknown children are skipped, and
    // an empty list writes a self-closing element.
    readInto(devices, "<Devices><Other/></Devices>", 12);
    EXPECT_TRUE(devices.deviceElements().empty());
    EXPECT_EQ(written(devices), "<Devices/>");

    auto blockConfig = std::make_shared<KvDesignFileElementPersonalities>(&ctx.templates);
    auto netlist = std::make_shared<KvDesignFileElementNetlist>();
    // Aliases are set on the block configuration before it is handed over; the check below shows
    // that the entry shares the object.
    blockConfig->setAliases("a[0]", { "x" });
    KvDesignFileElementDevice_v1 v1;
    readInto(v1, "<Device mpn=\"M1\"><Ignored/></Device>", 10);
    // Takes the MPN from the version-1 entry and the given sections, and counts as a change.
    devices.setFromVersion1(&v1, blockConfig, netlist);
    EXPECT_TRUE(devices.isModified());
    ASSERT_EQ(devices.deviceElements().size(), 1u);
    EXPECT_EQ(devices.deviceElements()[0]->mpn(), "M1");
    // Compared by pointer: the new entry holds the very objects passed in.
    EXPECT_EQ(devices.deviceElements()[0]->blockConfig(), blockConfig.get());
    EXPECT_EQ(devices.deviceElements()[0]->netlist(), netlist.get());
}

// A Devices element of `count` Device entries, all of one MPN (every entry
// is a device of its own, "X[0]", "X[1]", ...), with other children between
// them that do not count.
QByteArray devicesOfOneMpn(int count)
{
    // Builds, for count 2, two Device elements, each followed by an Other element.
    QByteArray xml = "<Devices>";
    for (int i = 0; i < count; ++i)
        xml += "<Device mpn=\"X\"><BlockConfig/><Netlist/></Device><Other/>";
    return xml + "</Devices>";
}

// A design holds at most 64 devices: 64 entries read, 65 are refused by
// their number, and the section keeps none of them.
TEST(KvDesignFileElementDevices, ReadingIsBoundedByTheDeviceCount)
{
    kvtest::TestContext ctx;
    KvDesignFileElementDevices devices({}, &ctx.templates);
    readInto(devices, devicesOfOneMpn(64), 12);
    ASSERT_EQ(devices.deviceElements().size(), 64u);
    // Numbering starts at 0, so the 64th entry is X[63].
    EXPECT_EQ(devices.deviceEntries(KvDeviceMap()).back().deviceId, "X[63]");

    QXmlStreamReader reader(devicesOfOneMpn(65));
    ASSERT_TRUE(reader.readNextStartElement());
    try {
        // Reuses the section that already holds 64 devices. After the refused read it holds none
        // at all, neither the earlier 64 nor the first 64 of the new read.
        devices.readXml(reader, 12);
        FAIL() << "no exception";
    } catch (const xml_utils::KvXmlParseException &e) {
        EXPECT_STREQ(e.what(), "A design holds at most 64 devices; this one names 65.");
    }
    EXPECT_TRUE(devices.deviceElements().empty());
}

TEST(KvDesignFileElementDevice, VersionOneIsNeverWrittenVersionTwoIsComposite)
{
    KvDesignFileElementDevice_v1 v1("M");
    QByteArray out;
    QXmlStreamWriter writer(&out);
    try {
        // Version 1 only reads; writeXml throws before it writes anything, which is why the buffer
        // stays empty.
        v1.writeXml(writer);
        ADD_FAILURE() << "no exception";
    } catch (const xml_utils::KvXmlParseException &e) {
        EXPECT_STREQ(e.what(),
                     "'writeXml' is not supported for KvDesignFileElementDevice_v1. Use "
                     "KvDesignFileElementDevice_v2 for future writes");
    }
    EXPECT_TRUE(out.isEmpty());

    kvtest::TestContext ctx;
    auto netlist = std::make_shared<KvDesignFileElementNetlist>();
    KvDesignFileElementDevice_v2 entry(
        "M", std::make_shared<KvDesignFileElementPersonalities>(&ctx.templates), netlist);
    EXPECT_FALSE(entry.isModified());
    // The entry's modified state follows its netlist, and writing the entry clears it again.
    netlist->markModified();
    EXPECT_TRUE(entry.isModified());
    EXPECT_EQ(written(entry), "<Device mpn=\"M\"><BlockConfig/><Netlist/></Device>");
    EXPECT_FALSE(entry.isModified());
    // An entry built from another with a new MPN shares the other's netlist object.
    KvDesignFileElementDevice_v2 sharing("N", entry);
    EXPECT_EQ(sharing.netlist(), netlist.get());
}

// --- Personalities ------------------------------------------------------------

class Personalities : public ::testing::Test
{
protected:
    std::shared_ptr<KvPersonality> make(const char *templateId, const KvVersion &version,
                                        const char *location)
    {
        // Uses the fixture library with no parameter values and an empty lock reason. EXPECT is
        // used rather than ASSERT because ASSERT cannot return from a function that returns a
        // value.
        auto made = ctx.templates.createPersonalityFromTemplate(templateId, version, {}, location,
                                                                QString());
        EXPECT_TRUE(made.hasValue());
        return made.value();
    }

    kvtest::TestContext ctx;
    // Declared after ctx so that the template manager exists when the section is built.
    KvDesignFileElementPersonalities section { &ctx.templates };
};

TEST_F(Personalities, EmptySectionReadsAndWritesEmpty)
{
    // An explicit empty element reads as no personalities and writes back as a self-closing one.
    readInto(section, "<BlockConfig></BlockConfig>", 12);
    EXPECT_FALSE(section.isModified());
    EXPECT_TRUE(section.personalityList().empty());
    EXPECT_EQ(written(section), "<BlockConfig/>");
    // An unknown location has no aliases.
    EXPECT_TRUE(section.aliases("none[0]").isEmpty());
}

TEST_F(Personalities, MetaCastToTheInterface)
{
    // Looking up the interface by name gives the section cast to that interface; elementName is
    // the tag used when reading and writing.
    EXPECT_EQ(section.qt_metacast("IKvDesignFileElement"),
              static_cast<IKvDesignFileElement *>(&section));
    EXPECT_EQ(section.elementName(), "BlockConfig");
}

TEST_F(Personalities, EndOfDocumentBeforeTheEndOfTheSection)
{
    // Reached only when the section is handed an element of another name.
    QXmlStreamReader reader(QByteArray("<Other/>"));
    ASSERT_TRUE(reader.readNextStartElement());
    // The reader runs to the end without meeting a BlockConfig end; readXml reports this on the
    // reader instead of throwing, and marks nothing as changed.
    section.readXml(reader, 12);
    EXPECT_EQ(reader.errorString(),
              "Unexpected end of document found attempting to find end of BlockConfig.");
    EXPECT_FALSE(section.isModified());
}

TEST_F(Personalities, AddRemoveAndModifiedFlag)
{
    // The personality id is location, colon, template, dash, version: "p[0]:pin-1.0". A second add
    // with the same id is refused with the message below.
    auto pin = make("pin", KvVersion(1, 0, -1, -1), "p[0]");
    EXPECT_EQ(section.addPersonality(pin), KvError::success());
    EXPECT_TRUE(section.isModified());
    const KvError twice = section.addPersonality(make("pin", KvVersion(1, 0, -1, -1), "p[0]"));
    EXPECT_EQ(twice.message(), "Personality with id 'p[0]:pin-1.0' already exists");

    written(section);
    EXPECT_FALSE(section.isModified());
    // The section reports a change in a stored personality without being called itself.
    pin->param("drive")->setValue("strong"); // a stored personality's change shows
    EXPECT_TRUE(section.isModified());

    written(section);
    // Removing an unknown id returns null and changes nothing.
    EXPECT_EQ(section.removePersonality("p[9]:pin-1.0"), nullptr);
    EXPECT_FALSE(section.isModified());
    EXPECT_EQ(section.removePersonality("p[0]:pin-1.0"), pin);
    EXPECT_TRUE(section.isModified());
    written(section);
    // After removal, changes to the personality no longer mark the section.
    pin->setLockReason("x"); // no longer connected
    EXPECT_FALSE(section.isModified());
}

TEST_F(Personalities, SetAliasesNormalisesOnce)
{
    // Normalising turns spaces into underscores; setting a list that normalises to the stored one,
    // whether given raw or already normalised, is not a change.
    section.setAliases("p[0]", { "two words" });
    EXPECT_EQ(section.aliases("p[0]"), QStringList { "two_words" });
    EXPECT_TRUE(section.isModified());
    written(section);
    section.setAliases("p[0]", { "two words" });
    EXPECT_FALSE(section.isModified());
    section.setAliases("p[0]", { "two_words" });
    EXPECT_FALSE(section.isModified());
    // A leading digit gains an underscore ("3d" to "_3d"), and a run of dashes becomes one
    // underscore with a trailing one dropped ("a--b-" to "a_b").
    section.setAliases("p[0]", { "3d", "a--b-" });
    EXPECT_EQ(section.aliases("p[0]"), (QStringList { "_3d", "a_b" }));
}

TEST_F(Personalities, VisitingInIdOrder)
{
    // Added in the order b, a, a; the list below comes sorted by id instead.
    section.addPersonality(make("pin", KvVersion(1, 0, -1, -1), "b[0]"));
    section.addPersonality(make("pin", KvVersion(1, 0, -1, -1), "a[0]"));
    section.addPersonality(make("clock", KvVersion(2, 1, 3, -1), "a[0]"));
    std::vector<QString> ids;
    for (KvPersonality *p : section.personalityList())
        ids.push_back(p->id());
    EXPECT_EQ(ids, (std::vector<QString> { "a[0]:clock-2.1.3", "a[0]:pin-1.0", "b[0]:pin-1.0" }));
    int visits = 0;
    // A visitor that returns false stops the walk, so three stored personalities give a single
    // visit.
    section.forEachPersonality([&](KvPersonality *) {
        ++visits;
        return false;
    });
    EXPECT_EQ(visits, 1);
    // A device whose architecture view cannot be read sorts no personality
    // into any category, "Other" included.
    const KvDcDevice d = device("X", "", "");
    EXPECT_TRUE(section.personalitiesForResource(d, devicedb::otherResourceCategory()).empty());
}

struct BlockCase
{
    const char *name;
    // The file version the fragment is read with; the expected text is always in the current
    // layout.
    int version;
    QByteArray xml;
    QByteArray expected;
};

class BlockLayouts : public ::testing::TestWithParam<BlockCase>
{
};

TEST_P(BlockLayouts, ReadAndWrittenInLayoutThree)
{
    kvtest::TestContext ctx;
    KvDesignFileElementPersonalities section(&ctx.templates);
    readInto(section, GetParam().xml, GetParam().version);
    // Reading an older layout does not count as a change.
    EXPECT_FALSE(section.isModified());
    EXPECT_EQ(written(section), GetParam().expected);
}

// "groups" (v10) drops the Pins and Clocks wrappers, turns attributes into Alias and Personality
// children, sorts blocks by location, drops the empty alias and the core attribute, and fills
// parameters from template defaults. "aliases accumulate" (v11) merges two blocks of one location
// into one personality with both aliases and drops lock_reason. "case order" sorts capitals first
// (A, B, b) and skips the unknown child.
INSTANTIATE_TEST_SUITE_P(
    Layouts, BlockLayouts,
    ::testing::Values(
        BlockCase { "groups", 10,
                    "<BlockConfig><Pins><Block location=\"p[1]\" alias=\"a b\" template=\"pin\" "
                    "version=\"1.0\"/></Pins><Clocks><Block location=\"c[0]\" alias=\"\" "
                    "template=\"clock\" version=\"2.1.3\" core=\"x\"/></Clocks></BlockConfig>",
                    "<BlockConfig><Block location=\"c[0]\"><Personality template=\"clock\" "
                    "version=\"2.1.3\"><Param id=\"freq\" value=\"24\"/></Personality></Block>"
                    "<Block location=\"p[1]\"><Alias value=\"a b\"/><Personality template=\"pin\" "
                    "version=\"1.0\"><Param id=\"mode\" value=\"in\"/><Param id=\"drive\" "
                    "value=\"weak\"/></Personality></Block></BlockConfig>" },
        BlockCase { "aliases accumulate", 11,
                    "<BlockConfig><Block location=\"p[0]\" alias=\"one\" template=\"pin\" "
                    "version=\"1.0\"/><Block location=\"p[0]\" alias=\"two\" template=\"pin\" "
                    "version=\"1.0\" lock_reason=\"r\"/></BlockConfig>",
                    "<BlockConfig><Block location=\"p[0]\"><Alias value=\"one\"/><Alias "
                    "value=\"two\"/><Personality template=\"pin\" version=\"1.0\"><Param "
                    "id=\"mode\" value=\"in\"/><Param id=\"drive\" value=\"weak\"/>"
                    "</Personality></Block></BlockConfig>" },
        BlockCase { "case order", 12,
                    "<BlockConfig><Block location=\"b[0]\"><Alias value=\"l\"/></Block>"
                    "<Block location=\"B[0]\"><Alias value=\"u\"/></Block><Block "
                    "location=\"A[0]\"><Alias value=\"a\"/><Unknown/></Block></BlockConfig>",
                    "<BlockConfig><Block location=\"A[0]\"><Alias value=\"a\"/></Block><Block "
                    "location=\"B[0]\"><Alias value=\"u\"/></Block><Block location=\"b[0]\">"
                    "<Alias value=\"l\"/></Block></BlockConfig>" }),
    [](const ::testing::TestParamInfo<BlockCase> &info) {
        std::string n = info.param.name;
        for (char &c : n)
            if (c == ' ')
                c = '_';
        return n;
    });

// --- Netlist ------------------------------------------------------------------

TEST(KvDesignFileElementNetlist, NetsAreChangedOutsideTheSet)
{
    KvDesignFileElementNetlist netlist;
    readInto(netlist,
             "<Netlist><Net><Port name=\"b[0]\"/><Port name=\"c[0]\"/></Net>"
             "<Net><Port name=\"a[0]\"/></Net></Netlist>",
             12);
    ASSERT_EQ(netlist.nets().size(), 2u);
    const KvDesignFileNetData *first = netlist.nets().begin()->get();
    // Nets are ordered by their ports, so the a[0] net comes first although it was read second.
    EXPECT_EQ(first->ports.begin()->text(), "a[0]");

    // Take the a[0] net out, give it a port that sorts it after the other,
    // put it back: the set stays ordered.
    auto net = netlist.takeNet(first);
    ASSERT_TRUE(net);
    EXPECT_EQ(netlist.nets().size(), 1u);
    net->ports.clear();
    net->ports.insert(KvFitChipLocation::fromString("z[0]"));
    EXPECT_TRUE(netlist.addNet(net));
    EXPECT_EQ((*netlist.nets().rbegin())->ports.begin()->text(), "z[0]");
    // Taking null gives null.
    EXPECT_EQ(netlist.takeNet(nullptr), nullptr);

    // One with the same ports as a present net is refused.
    auto twin = std::make_shared<KvDesignFileNetData>();
    twin->ports = { KvFitChipLocation::fromString("z[0]") };
    // A net whose ports equal those of a present net is refused, wherever its object comes from.
    EXPECT_FALSE(netlist.addNet(twin));

    // The net is still held by the netlist, so clearing its ports here changes what is written.
    net->ports.clear(); // emptied nets are not written
    EXPECT_EQ(written(netlist),
              "<Netlist><Net><Port name=\"b[0]\"/><Port name=\"c[0]\"/></Net></Netlist>");
}

struct NetlistCase
{
    const char *name;
    int version;
    QByteArray xml;
    QByteArray expected;
};

class NetlistRows : public ::testing::TestWithParam<NetlistCase>
{
};

TEST_P(NetlistRows, ReadAndWritten)
{
    KvDesignFileElementNetlist netlist;
    readInto(netlist, GetParam().xml, GetParam().version);
    EXPECT_EQ(written(netlist), GetParam().expected);
    // What was written reads back as itself.
    KvDesignFileElementNetlist again;
    // Reading the written text back as version 12 must write the same text again.
    readInto(again, GetParam().expected, 12);
    EXPECT_EQ(written(again), GetParam().expected);
}

// "mux v10 name" splits "a:b:c" into location "a" (before the first colon) and name "c" (after the
// last), and turns arm locations into Port children. Without a colon the name stays and the
// location is empty, and an empty arm location gives an empty Arm. From v12 colons are kept. Among
// repeated muxes or nets of equal ports, the first wins, whatever the port order. A later route
// with the same common port replaces the earlier one, and the route without a port is written
// first, with no common attribute. A route with only dynamic switches is dropped.
INSTANTIATE_TEST_SUITE_P(
    Rows, NetlistRows,
    ::testing::Values(
        NetlistCase { "mux v12", 12,
                      "<Netlist><Mux name=\"m\" location=\"tmr[0]\"><Arm><Port "
                      "name=\"p[0]\"/></Arm></Mux></Netlist>",
                      "<Netlist><Mux name=\"m\" location=\"tmr[0]\"><Arm><Port "
                      "name=\"p[0]\"/></Arm></Mux></Netlist>" },
        NetlistCase { "mux v10 name", 10,
                      "<Netlist><Mux name=\"a:b:c\"><Arm location=\"p[0]\"/></Mux></Netlist>",
                      "<Netlist><Mux name=\"c\" location=\"a\"><Arm><Port "
                      "name=\"p[0]\"/></Arm></Mux></Netlist>" },
        NetlistCase { "mux v10 without colon", 10,
                      "<Netlist><Mux name=\"solo\"><Arm location=\"p[0]\"/><Arm "
                      "location=\"\"/></Mux></Netlist>",
                      "<Netlist><Mux name=\"solo\" location=\"\"><Arm><Port "
                      "name=\"p[0]\"/></Arm><Arm/></Mux></Netlist>" },
        NetlistCase { "name with colons", 12,
                      "<Netlist><Mux name=\"n:m\" location=\"l[0]\"/></Netlist>",
                      "<Netlist><Mux name=\"n:m\" location=\"l[0]\"/></Netlist>" },
        NetlistCase {
            "first mux of a key wins", 11,
            "<Netlist><Mux name=\"m\" location=\"l\"><Arm><Port name=\"a[0]\"/></Arm></Mux><Mux "
            "name=\"m\" location=\"l\"><Arm><Port name=\"b[0]\"/></Arm></Mux></Netlist>",
            "<Netlist><Mux name=\"m\" location=\"l\"><Arm><Port "
            "name=\"a[0]\"/></Arm></Mux></Netlist>" },
        NetlistCase {
            "later arm route replaces", 12,
            "<Netlist><Mux name=\"m\" location=\"l\"><Arm><Port name=\"a[0]\"/><LockedRoute "
            "common=\"c[0]\"><Switch name=\"s1\"/></LockedRoute><LockedRoute "
            "common=\"c[0]\"><Switch name=\"s2\"/></LockedRoute><LockedRoute common=\"\"><Switch "
            "name=\"s0\"/></LockedRoute></Arm></Mux></Netlist>",
            "<Netlist><Mux name=\"m\" location=\"l\"><Arm><Port "
            "name=\"a[0]\"/><LockedRoute><Switch name=\"s0\"/></LockedRoute><LockedRoute "
            "common=\"c[0]\"><Switch name=\"s2\"/></LockedRoute></Arm></Mux></Netlist>" },
        NetlistCase {
            "first net of equal ports wins", 12,
            "<Netlist><Net><Port name=\"a[0]\"/><Port name=\"b[0]\"/><LockedRoute><Switch "
            "name=\"first\"/></LockedRoute></Net><Net><Port name=\"b[0]\"/><Port "
            "name=\"a[0]\"/><LockedRoute><Switch name=\"second\"/></LockedRoute></Net></Netlist>",
            "<Netlist><Net><Port name=\"a[0]\"/><Port name=\"b[0]\"/><LockedRoute><Switch "
            "name=\"first\"/></LockedRoute></Net></Netlist>" },
        NetlistCase { "route without switches", 12,
                      "<Netlist><Net><Port name=\"a[0]\"/><LockedRoute><DynamicSwitchGroup "
                      "alias=\"g\"><DynamicSwitch "
                      "name=\"d\"/></DynamicSwitchGroup></LockedRoute></Net></Netlist>",
                      "<Netlist><Net><Port name=\"a[0]\"/></Net></Netlist>" }),
    [](const ::testing::TestParamInfo<NetlistCase> &info) {
        std::string n = info.param.name;
        for (char &c : n)
            if (c == ' ')
                c = '_';
        return n;
    });

TEST(KvDesignFileElementNetlist, CommonPortsPlaceArmRoutes)
{
    KvDesignFileElementNetlist netlist;
    readInto(
        netlist,
        "<Netlist><Mux name=\"m\" location=\"l\"><Arm><Port name=\"a[0]\"/>"
        "<LockedRoute><Switch name=\"any\"/></LockedRoute>"
        "<LockedRoute common=\"c[1]\"><Switch name=\"own\"/></LockedRoute></Arm></Mux></Netlist>",
        12);
    // Common ports are set after reading; on writing, each common port without a route of its own
    // takes the route stored without a port.
    auto mux = *netlist.muxes().begin();
    // c[0] has no route of its own and takes the one stored without a port;
    // c[1] takes its own.
    mux->commonPorts = { KvFitChipLocation::fromString("c[0]"),
                         KvFitChipLocation::fromString("c[1]") };
    EXPECT_EQ(written(netlist),
              "<Netlist><Mux name=\"m\" location=\"l\"><Arm><Port name=\"a[0]\"/>"
              "<LockedRoute common=\"c[0]\"><Switch name=\"any\"/></LockedRoute>"
              "<LockedRoute common=\"c[1]\"><Switch name=\"own\"/></LockedRoute></Arm></Mux>"
              "</Netlist>");
}

// --- Libraries, tool information, configurators ----------------------------------

TEST(KvDesignFileElementLibraries, OrderedSetOfPairs)
{
    KvDesignFileElementLibraries libraries;
    // A set of name and version pairs: sorted by name and then version, duplicates collapse, and
    // version "1" is written as "1.0".
    readInto(libraries,
             "<Libraries><Library name=\"b\" version=\"1.0\"/><Library name=\"a\" version=\"2.0\"/>"
             "<Library name=\"a\" version=\"1.0\"/><Library name=\"a\" version=\"1.0\"/>"
             "<Library name=\"a\" version=\"1.2.3.4\"/><Library name=\"c\" version=\"1\"/>"
             "</Libraries>",
             12);
    EXPECT_FALSE(libraries.isModified());
    EXPECT_EQ(written(libraries),
              "<Libraries><Library name=\"a\" version=\"1.0\"/><Library name=\"a\" "
              "version=\"1.2.3.4\"/><Library name=\"a\" version=\"2.0\"/><Library name=\"b\" "
              "version=\"1.0\"/><Library name=\"c\" version=\"1.0\"/></Libraries>");
    EXPECT_EQ(libraries.find("a")->second, KvVersion(1, 0, -1, -1));
    EXPECT_FALSE(libraries.find("z"));
    // An add of a pair already present returns false yet still marks the section modified.
    EXPECT_FALSE(libraries.add({ "b", KvVersion(1, 0, -1, -1) }));
    EXPECT_TRUE(libraries.isModified());
    EXPECT_TRUE(libraries.remove({ "b", KvVersion(1, 0, -1, -1) }));
    EXPECT_FALSE(libraries.remove({ "b", KvVersion(1, 0, -1, -1) }));
    // Clearing with replaceAll and then writing leaves the section unmodified.
    libraries.replaceAll({});
    EXPECT_EQ(written(libraries), "<Libraries/>");
    EXPECT_FALSE(libraries.isModified());
}

TEST(KvDesignFileElementToolInfo, WritesTheRunningVersion)
{
    KvDesignFileElementToolInfo info(KvVersion(1, 0, 0, -1));
    // The version read from the file is stored but not written: the output always carries the
    // version given at construction.
    readInto(info, "<ToolInfo version=\"7.1\"><Child/></ToolInfo>", 12);
    EXPECT_EQ(*info.fileToolVersion(), KvVersion(7, 1, -1, -1));
    EXPECT_EQ(written(info), "<ToolInfo version=\"1.0.0\"/>");
    EXPECT_FALSE(info.isModified());
    info.clearFileToolVersion();
    EXPECT_FALSE(info.fileToolVersion());
}

TEST(KvDesignFileElementConfigurators, ReadMergeAndWrite)
{
    KvDesignFileElementConfigurators section;
    // An unknown name returns a reference to one shared empty map, the same for every name.
    const auto &none = section.params("never");
    EXPECT_TRUE(none.empty());
    EXPECT_EQ(&section.params("other"), &none);
    EXPECT_TRUE(section.customBlocks("never").empty());

    // Both "t" settings merge into one, the later "a" replaces the earlier one, and a missing type
    // becomes empty. The settings without params are not kept, and text and CDATA join with their
    // spaces kept.
    readInto(section,
             "<ConfiguratorData><ConfiguratorSettings name=\"t\"><Params><Param name=\"a\" "
             "value=\"1\" type=\"int\"/><Param name=\"a\" value=\"2\"/><Other/></Params>"
             "<CustomData><CustomBlock name=\"x\"> a<![CDATA[<&]]> </CustomBlock></CustomData>"
             "</ConfiguratorSettings><ConfiguratorSettings name=\"t\"><Params><Param name=\"b\" "
             "value=\"3\" type=\"int\"/></Params></ConfiguratorSettings>"
             "<ConfiguratorSettings name=\"nothing\"/><Skipped/></ConfiguratorData>",
             10);
    EXPECT_FALSE(section.isModified());
    EXPECT_EQ(section.settings().size(), 1u);
    EXPECT_EQ(section.params("t").at("a"), (KvConfiguratorParam { "2", "" }));
    EXPECT_EQ(section.customBlocks("t").at("x"), " a<& ");
    // Settings are written in name order, capitals first ("B" before "t"), each with a CustomData
    // element even when it is empty, and custom blocks go out as CDATA.
    section.setParam("B", "k", "v", "t");
    EXPECT_TRUE(section.isModified());
    EXPECT_EQ(written(section),
              "<ConfiguratorData><ConfiguratorSettings name=\"B\"><Params><Param name=\"k\" "
              "value=\"v\" type=\"t\"/></Params><CustomData/></ConfiguratorSettings>"
              "<ConfiguratorSettings name=\"t\"><Params><Param name=\"a\" value=\"2\" type=\"\"/>"
              "<Param name=\"b\" value=\"3\" type=\"int\"/></Params><CustomData><CustomBlock "
              "name=\"x\"><![CDATA[ a<& ]]></CustomBlock></CustomData></ConfiguratorSettings>"
              "</ConfiguratorData>");
    EXPECT_FALSE(section.isModified());
    // setCustomBlock marks the section even when the stored text is already the same.
    section.setCustomBlock("t", "x", " a<& ");
    EXPECT_TRUE(section.isModified()); // set even when unchanged
}

// --- Template manager: the restore operations -------------------------------------

TEST(KvPersonalityTemplateManager, RestoreAndPlaceholders)
{
    kvtest::TestContext ctx;
    // The version must match exactly: 1.0.0 does not find the installed 1.0.
    auto exact = ctx.templates.createPersonalityFromTemplate("pin", KvVersion(1, 0, 0, -1), {},
                                                             "p[0]", QString());
    ASSERT_FALSE(exact.hasValue());
    EXPECT_EQ(exact.error().message(), "Unable to find template 'pin' version '1.0.0'");

    // Values for unknown parameters are ignored; the lock reason is stored as given.
    auto made = ctx.templates.createPersonalityFromTemplate(
        "pin", KvVersion(1, 0, -1, -1), { { "drive", "strong" }, { "nope", "x" } }, "p[0]", "why");
    ASSERT_TRUE(made.hasValue());
    EXPECT_EQ(made.value()->param("drive")->value(), "strong");
    EXPECT_EQ(made.value()->lockReason(), "why");
    EXPECT_FALSE(content::isMissingValue(*made.value()));

    // With no matching version installed, the placeholder borrows its name from the installed
    // template of that id, keeps the first value of a repeated parameter and keeps the raw text
    // unexpanded. No template is added, so the library still holds its four.
    const auto missing = ctx.templates.createMissingPersonality(
        "pin", KvVersion(9, 0, -1, -1), { { "a", "`${x}`" }, { "a", "second" } }, "p[1]", "",
        KvError(-1, "gone"));
    EXPECT_TRUE(content::isMissingValue(*missing));
    EXPECT_EQ(missing->personalityTemplate()->name(), "pin block"); // named like the installed one
    EXPECT_EQ(missing->paramOrder().size(), 1u);
    EXPECT_EQ(missing->param("a")->value(), "`${x}`");
    EXPECT_FALSE(ctx.templates.hasTemplate("pin-9.0"));
    EXPECT_TRUE(ctx.templates.hasTemplate("pin-1.0"));
    EXPECT_EQ(ctx.templates.allTemplates().size(), 4u);

    // With no installed template of that id, the placeholder is named by the id alone.
    const auto unnamed = ctx.templates.createMissingPersonality("zz", KvVersion(1, 0, -1, -1), {},
                                                                "p[2]", "", KvError(-1, "gone"));
    EXPECT_EQ(unnamed->personalityTemplate()->name(), "zz");
}

} // namespace
