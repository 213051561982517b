// The design manager's personality, alias and parameter operations and the
// design-wide queries of the global design context, on temporary copies of
// the shared design fixture (tests/data/design_manager/README.md) with the
// templates of tests/data/design_manager/BH (README.md there).

#include "KvDesignManagerTestSupport.h"
#include "config_toolkit/fitter/fitlib/KvDebugCapture.h"

#include "config_toolkit/config_hw/IKvDesignWideValidator.h"
#include "config_toolkit/config_hw/KvDesignManager.h"
#include "config_toolkit/parameters/KvConstraintBase.h"
#include "config_toolkit/parameters/KvParam.h"
#include "config_toolkit/personalities/KvPersonality.h"
#include "config_toolkit/personalities/KvPersonalityTemplateData.h"
#include "config_toolkit/validation/KvDesignValidator.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

using namespace orvo::config_toolkit;
using config_hw::IKvDesignManager;
using config_hw::IKvGlobalDesignContext;
using config_hw::KvDesignManager;
using config_hw::KvParamValueMap;
using config_hw::KvPersonalityInfo;
using personalities::KvPersonality;

namespace {

// The three device ids of the shared fixture in design-file order; the two SYN5-CAT entries share
// one part number, so a test that changes one of them can check that the other stays as it was.
const QString personalitiesFirst = QStringLiteral("SYN5-CAT[0]");
const QString personalitiesOther = QStringLiteral("SYN2-OPEN[0]");
const QString personalitiesSecond = QStringLiteral("SYN5-CAT[1]");

// Each test gets a fresh temporary directory, world and manager. SetUp registers the BH templates
// before any design is opened, so a test that adds more templates must do so before calling
// openShared, as TemplateKeyPlacesThatVersion does.
class DesignManagerPersonalitiesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Every open works inside this directory, so a test without it cannot run at all.
        ASSERT_TRUE(dir.isValid());
        world.addTemplates(kvtest::dataPath(QStringLiteral("design_manager/BH/templates")));
    }

    // Opens the copy of the shared fixture.
    void openShared()
    {
        // The manager is only set here or by world.open; design(), global() and at() dereference
        // it and must not be called before one of them.
        manager = world.openFixture(dir.path());
        ASSERT_TRUE(manager);
    }

    // design() and global() are the same manager object seen through two of its interfaces, so
    // state changed through one is visible through the other.
    IKvDesignManager &design() { return *manager; }
    IKvGlobalDesignContext &global() { return *manager; }

    // The personality at the location, null when none stands there.
    KvPersonality *at(const QString &deviceId, const QString &location)
    {
        // Always passes true as the third argument, the flag the lookup cases call reEvaluate. A
        // failed lookup is a non-fatal test failure and still yields null, so callers comparing
        // against nullptr only learn "nothing stands there" when the lookup itself succeeded.
        const auto found = design().personalityAt(deviceId, location, true);
        EXPECT_TRUE(found.hasValue()) << found.error().message().toStdString();
        return found.hasValue() ? found.value() : nullptr;
    }

    QString valueOf(const QString &deviceId, const QString &location, const QString &param)
    {
        // Missing personality and missing parameter both map to the same marker text, which none
        // of the fixture's parameters holds, so equality checks against real values fail loudly
        // instead of crashing on a null pointer.
        KvPersonality *personality = at(deviceId, location);
        if (!personality || !personality->param(param))
            return QStringLiteral("<none>");
        return personality->param(param)->value();
    }

    // Members are destroyed in reverse order, so the manager goes first and the temporary
    // directory it works in is removed last.
    QTemporaryDir dir;
    kvtest::KvDesignManagerWorld world;
    std::unique_ptr<KvDesignManager> manager;
};

// --- The personality at a location -------------------------------------------

struct PersonalitiesAtCase
{
    // Shown by PrintTo and used as the generated test name, so it must be unique and hold only
    // letters, digits and underscores.
    const char *name;
    QString deviceId;
    QString location;
    // Passed straight through as personalityAt's third argument.
    bool reEvaluate;
    // The identifier name of the personality found, empty for none.
    QString identifierName;
    // The error text, empty for success.
    QString error;
};

// GoogleTest calls this overload to print a parameter in failure messages; printing only the name
// keeps the output short.
void PrintTo(const PersonalitiesAtCase &c, std::ostream *os) { *os << c.name; }

class DesignManagerPersonalitiesAtTest : public DesignManagerPersonalitiesTest,
                                         public ::testing::WithParamInterface<PersonalitiesAtCase>
{
};

// Three outcomes are told apart: an error (code -1 and its exact text), success with no
// personality, and success with a personality whose identifier name is compared.
TEST_P(DesignManagerPersonalitiesAtTest, FindsThePersonalityOrReportsTheLocation)
{
    openShared();
    const PersonalitiesAtCase &c = GetParam();
    const auto found = design().personalityAt(c.deviceId, c.location, c.reEvaluate);
    if (!c.error.isEmpty()) {
        ASSERT_FALSE(found.hasValue());
        EXPECT_EQ(found.error().code, -1);
        EXPECT_EQ(found.error().message(), c.error);
        return;
    }
    ASSERT_TRUE(found.hasValue()) << found.error().message().toStdString();
    if (c.identifierName.isEmpty()) {
        EXPECT_EQ(found.value(), nullptr);
    } else {
        ASSERT_NE(found.value(), nullptr);
        EXPECT_EQ(found.value()->identifierName(), c.identifierName);
    }
}

// Only the unparsable location is an error: a free block and a device whose part has no chip both
// succeed with null. The second case reads SYN5-CAT[1], whose block has no alias, so its name is
// the default one built from the location.
INSTANTIATE_TEST_SUITE_P(
    Cases, DesignManagerPersonalitiesAtTest,
    ::testing::Values(
        PersonalitiesAtCase { "aliased", personalitiesFirst, QStringLiteral("peri[0]"), false,
                              QStringLiteral("clk"), QString() },
        PersonalitiesAtCase { "default_name_after_evaluation", personalitiesSecond,
                              QStringLiteral("blk[0].sub[0]"), true, QStringLiteral("blk_0_sub_0"),
                              QString() },
        PersonalitiesAtCase { "free_block", personalitiesFirst, QStringLiteral("nimlo[0]"), false,
                              QString(), QString() },
        PersonalitiesAtCase { "device_without_chip", personalitiesOther, QStringLiteral("blk[0]"),
                              true, QString(), QString() },
        PersonalitiesAtCase {
            "unparsable", personalitiesFirst, QStringLiteral("nimlo"), false, QString(),
            QStringLiteral("Failed to parse location 'nimlo'. symbol '[' is expected but was "
                           "not found.") }),
    [](const ::testing::TestParamInfo<PersonalitiesAtCase> &info) {
        // Yields names such as
        // Cases/DesignManagerPersonalitiesAtTest.FindsThePersonalityOrReportsTheLocation/aliased.
        return std::string(info.param.name);
    });

// --- setParamValue's refusals --------------------------------------------------

struct PersonalitiesParamCase
{
    const char *name;
    QString location;
    QString reference;
    QString error;
};

void PrintTo(const PersonalitiesParamCase &c, std::ostream *os) { *os << c.name; }

class DesignManagerPersonalitiesParamTest
    : public DesignManagerPersonalitiesTest,
      public ::testing::WithParamInterface<PersonalitiesParamCase>
{
};

// Every case targets SYN5-CAT[1] with the value "x"; afterwards the label of its blk[0].sub[0]
// still reads "second", so no refusal wrote anything, including the unknown-parameter case aimed
// at that very personality.
TEST_P(DesignManagerPersonalitiesParamTest, RefusalNamesTheLocationOrTheParameter)
{
    openShared();
    const PersonalitiesParamCase &c = GetParam();
    const KvError result =
        design().setParamValue(personalitiesSecond, c.location, c.reference, QStringLiteral("x"));
    EXPECT_EQ(result.code, -1);
    EXPECT_EQ(result.message(), c.error);
    EXPECT_EQ(
        valueOf(personalitiesSecond, QStringLiteral("blk[0].sub[0]"), QStringLiteral("label")),
        QStringLiteral("second"));
}

// A free location and an unparsable one give the same message here, unlike personalityAt, which
// reports the parse failure itself.
INSTANTIATE_TEST_SUITE_P(
    Cases, DesignManagerPersonalitiesParamTest,
    ::testing::Values(
        PersonalitiesParamCase {
            "no_personality", QStringLiteral("nimlo[0]"), QStringLiteral("label"),
            QStringLiteral("Unable to find personality for location: nimlo[0]") },
        PersonalitiesParamCase {
            "unparsable_location", QStringLiteral("blk[0].sub"), QStringLiteral("label"),
            QStringLiteral("Unable to find personality for location: blk[0].sub") },
        // The personality's own refusal passes through unchanged: "Sub 0 of
        // 0" is the block's display name in SYN5-CAT's chip (SYN-1's), without aliases.
        PersonalitiesParamCase {
            "unknown_parameter", QStringLiteral("blk[0].sub[0]"), QStringLiteral("nope"),
            QStringLiteral("Unable to find parameter 'nope' in configuration 'Sub 0 of 0'") }),
    [](const ::testing::TestParamInfo<PersonalitiesParamCase> &info) {
        return std::string(info.param.name);
    });

// --- The list of personalities ---------------------------------------------------

TEST_F(DesignManagerPersonalitiesTest, PersonalitiesListTheSectionInLocationOrder)
{
    openShared();
    // Order follows the design's section, not the order the personalities were added in.
    EXPECT_EQ(design().personalities(personalitiesFirst),
              (std::vector<QString> { "blk[0].sub[0]", "peri[0]" }));
    // SYN2-OPEN has a Device entry but no personalities; the next check shows an unknown id also
    // gives an empty list rather than an error.
    EXPECT_EQ(design().personalities(personalitiesOther), std::vector<QString>());
    // An id without a Device entry has nothing to list.
    EXPECT_EQ(design().personalities(QStringLiteral("SYN5-CAT[7]")), std::vector<QString>());
}

// --- Placing a personality; a signal joined to a pin -------------------------------

TEST_F(DesignManagerPersonalitiesTest, AnalogSignalJoinedToAPinBringsInThePinsPersonality)
{
    openShared();
    // Checked first so that a personality found there later can only have come from the join made
    // below.
    ASSERT_EQ(at(personalitiesSecond, QStringLiteral("ovak[0]")), nullptr);

    // Arguments: device, location, lock reason, template id and initial parameter values; the
    // label given here replaces the template's default, as the check below shows.
    ASSERT_EQ(design().setPersonality(personalitiesSecond, QStringLiteral("blk[0]"),
                                      QStringLiteral("kept by the board"), QStringLiteral("bhsink"),
                                      KvParamValueMap { { "label", "meter" } }),
              KvError::success());
    KvPersonality *sink = at(personalitiesSecond, QStringLiteral("blk[0]"));
    ASSERT_NE(sink, nullptr);
    EXPECT_EQ(sink->personalityTemplate()->id(), QStringLiteral("bhsink"));
    EXPECT_EQ(sink->lockReason(), QStringLiteral("kept by the board"));
    EXPECT_EQ(valueOf(personalitiesSecond, QStringLiteral("blk[0]"), QStringLiteral("label")),
              QStringLiteral("meter"));
    // Nothing joined yet: the pin block stays free.
    EXPECT_EQ(at(personalitiesSecond, QStringLiteral("ovak[0]")), nullptr);

    // Joining the sink's analog parameter to the pin's signal is what brings in a personality at
    // ovak[0]; the value is stored as written.
    ASSERT_EQ(design().setParamValue(personalitiesSecond, QStringLiteral("blk[0]"),
                                     QStringLiteral("an[0]"), QStringLiteral("ovak[0].analog[0]")),
              KvError::success());
    EXPECT_EQ(valueOf(personalitiesSecond, QStringLiteral("blk[0]"), QStringLiteral("an[0]")),
              QStringLiteral("ovak[0].analog[0]"));
    // bhpin is the one template that fits ovak[0].
    KvPersonality *pin = at(personalitiesSecond, QStringLiteral("ovak[0]"));
    ASSERT_NE(pin, nullptr);
    EXPECT_EQ(pin->personalityTemplate()->id(), QStringLiteral("bhpin"));
    // In the section's order, which keys a personality by "location:template"
    // (so "blk[0].sub[0]:..." sorts before "blk[0]:...").
    EXPECT_EQ(design().personalities(personalitiesSecond),
              (std::vector<QString> { "blk[0].sub[0]", "blk[0]", "ovak[0]" }));
    // The other device of the same part number is untouched.
    EXPECT_EQ(at(personalitiesFirst, QStringLiteral("ovak[0]")), nullptr);
    EXPECT_EQ(at(personalitiesFirst, QStringLiteral("blk[0]")), nullptr);
    // Both the placement and the join mark the design modified.
    EXPECT_TRUE(design().isModified());
}

TEST_F(DesignManagerPersonalitiesTest, EmptyTemplateIdRemovesThePersonality)
{
    openShared();
    // An empty template id takes the personality away and still reports success; the section then
    // lists only the remaining block.
    ASSERT_EQ(design().setPersonality(personalitiesFirst, QStringLiteral("peri[0]"), QString(),
                                      QString(), {}),
              KvError::success());
    EXPECT_EQ(at(personalitiesFirst, QStringLiteral("peri[0]")), nullptr);
    EXPECT_EQ(design().personalities(personalitiesFirst),
              (std::vector<QString> { "blk[0].sub[0]" }));
}

// A template key names one version: with a second version of synclk in the
// library, the key places that version over the first and back again, and
// the bare id keeps whichever stands there.
TEST_F(DesignManagerPersonalitiesTest, TemplateKeyPlacesThatVersion)
{
    // Builds a second version of synclk by copying the shared template file and raising its root
    // version from 1.0 to 2.0, so the library holds synclk-1.0 and synclk-2.0.
    QByteArray second =
        kvtest::readAll(kvtest::dataPath(QStringLiteral("design_manager/templates/"
                                                        "syn_clock.kvpersonality")));
    // The root element's version, not the XML declaration's.
    ASSERT_TRUE(second.contains("version=\"1.0\">"));
    second.replace("version=\"1.0\">", "version=\"2.0\">");
    const QString v2 = dir.filePath(QStringLiteral("v2"));
    ASSERT_TRUE(QDir().mkpath(v2));
    kvtest::writeAll(QDir(v2).filePath(QStringLiteral("syn_clock.kvpersonality")), second);
    // Registered before openShared, so the manager sees both versions from the start.
    world.addTemplates(v2);
    openShared();
    const QString peri = QStringLiteral("peri[0]");
    // Reads the full template key (id and version) of whatever stands at peri[0], or a marker when
    // nothing does.
    const auto keyAt = [&]() {
        KvPersonality *p = at(personalitiesFirst, peri);
        return p ? p->personalityTemplate()->key() : QStringLiteral("<none>");
    };
    ASSERT_EQ(keyAt(), QStringLiteral("synclk-1.0"));

    // The versioned key replaces the 1.0 personality with the 2.0 one and stores the new lock
    // reason.
    ASSERT_EQ(design().setPersonality(personalitiesFirst, peri, QStringLiteral("board"),
                                      QStringLiteral("synclk-2.0"), {}),
              KvError::success());
    EXPECT_EQ(keyAt(), QStringLiteral("synclk-2.0"));
    EXPECT_EQ(at(personalitiesFirst, peri)->lockReason(), QStringLiteral("board"));
    // Kept to compare object identity after the bare-id call below.
    KvPersonality *placed = at(personalitiesFirst, peri);
    ASSERT_EQ(
        design().setPersonality(personalitiesFirst, peri, QString(), QStringLiteral("synclk"), {}),
        KvError::success());
    // Same pointer: the bare id matched the version standing there and no new personality was
    // built.
    EXPECT_EQ(at(personalitiesFirst, peri), placed);

    ASSERT_EQ(design().setPersonality(personalitiesFirst, peri, QString(),
                                      QStringLiteral("synclk-1.0"), {}),
              KvError::success());
    // The key works in both directions: it also steps back down to the older version.
    EXPECT_EQ(keyAt(), QStringLiteral("synclk-1.0"));
    // A version the library lacks is not placed, and what stands stays.
    EXPECT_EQ(
        design()
            .setPersonality(personalitiesFirst, peri, QString(), QStringLiteral("synclk-3.0"), {})
            .message(),
        QStringLiteral("Unable to create personality at 'peri[0]'. Could not find the "
                       "resource or personality template."));
    // After the refused 3.0 key the 1.0 personality is still in place.
    EXPECT_EQ(keyAt(), QStringLiteral("synclk-1.0"));
}

// --- Aliases and the renaming of block references ---------------------------------

struct PersonalitiesAliasCase
{
    // The location on deviceId whose aliases are set; param names which Block parameter of the
    // users should follow the rename, from before to after.
    const char *name;
    QString deviceId;
    QString location;
    QStringList aliases;
    // The Block parameter of the users that names the renamed block, its
    // value before and after.
    QString param;
    QString before;
    QString after;
};

void PrintTo(const PersonalitiesAliasCase &c, std::ostream *os) { *os << c.name; }

class DesignManagerPersonalitiesAliasTest
    : public DesignManagerPersonalitiesTest,
      public ::testing::WithParamInterface<PersonalitiesAliasCase>
{
};

// A block user on each SYN5-CAT device names the clock of SYN5-CAT[0] ("clk",
// an alias) and the source of SYN5-CAT[1] ("blk_0_sub_0", its default name); its
// label holds the same word as the clock reference but is no Block
// parameter.
TEST_P(DesignManagerPersonalitiesAliasTest, BlockReferencesFollowTheIdentifierNameOnEveryDevice)
{
    openShared();
    const PersonalitiesAliasCase &c = GetParam();
    // The same three values on both devices: clock and source are Block parameters naming blocks
    // on SYN5-CAT[0] and SYN5-CAT[1], label is a plain text that happens to equal the clock's
    // alias.
    const KvParamValueMap values { { "clock", "clk" },
                                   { "source", "blk_0_sub_0" },
                                   { "label", "clk" } };
    for (const QString &deviceId : { personalitiesFirst, personalitiesSecond }) {
        ASSERT_EQ(design().setPersonality(deviceId, QStringLiteral("nimlo[0]"), QString(),
                                          QStringLiteral("bhuser"), values),
                  KvError::success());
        // Checks the starting value on both devices, so a later difference can only come from
        // setAliases.
        ASSERT_EQ(valueOf(deviceId, QStringLiteral("nimlo[0]"), c.param), c.before);
    }

    // setAliases returns nothing; its effect is read back through aliases() and the users'
    // parameters.
    design().setAliases(c.deviceId, c.location, c.aliases);

    // The list reads back exactly as given, order included.
    EXPECT_EQ(design().aliases(c.deviceId, c.location), c.aliases);
    for (const QString &deviceId : { personalitiesFirst, personalitiesSecond }) {
        SCOPED_TRACE(deviceId.toStdString());
        EXPECT_EQ(valueOf(deviceId, QStringLiteral("nimlo[0]"), c.param), c.after);
        // The label equals the old alias but is not a Block parameter, so it must never be
        // renamed.
        EXPECT_EQ(valueOf(deviceId, QStringLiteral("nimlo[0]"), QStringLiteral("label")),
                  QStringLiteral("clk"));
    }
}

// Cases: a first alias on a block that had none replaces its default name; removing the last alias
// brings back the default name built from the location (peri_0); a new first alias becomes the
// identifier name; appending an alias behind the first one leaves it.
INSTANTIATE_TEST_SUITE_P(
    Cases, DesignManagerPersonalitiesAliasTest,
    ::testing::Values(PersonalitiesAliasCase { "first_alias",
                                               personalitiesSecond,
                                               QStringLiteral("blk[0].sub[0]"),
                                               { "second_src" },
                                               QStringLiteral("source"),
                                               QStringLiteral("blk_0_sub_0"),
                                               QStringLiteral("second_src") },
                      PersonalitiesAliasCase { "last_alias_removed",
                                               personalitiesFirst,
                                               QStringLiteral("peri[0]"),
                                               {},
                                               QStringLiteral("clock"),
                                               QStringLiteral("clk"),
                                               QStringLiteral("peri_0") },
                      PersonalitiesAliasCase { "alias_changed",
                                               personalitiesFirst,
                                               QStringLiteral("peri[0]"),
                                               { "main_clock", "clk" },
                                               QStringLiteral("clock"),
                                               QStringLiteral("clk"),
                                               QStringLiteral("main_clock") },
                      // Another alias behind the first leaves the identifier name alone.
                      PersonalitiesAliasCase { "second_alias_added",
                                               personalitiesFirst,
                                               QStringLiteral("peri[0]"),
                                               { "clk", "main_clock" },
                                               QStringLiteral("clock"),
                                               QStringLiteral("clk"),
                                               QStringLiteral("clk") }),
    [](const ::testing::TestParamInfo<PersonalitiesAliasCase> &info) {
        return std::string(info.param.name);
    });

TEST_F(DesignManagerPersonalitiesTest, SameAliasesAgainLeaveTheDesignUnmodified)
{
    openShared();
    ASSERT_FALSE(design().isModified());
    // The list equals the stored one, so nothing changes and the modified flag stays clear.
    design().setAliases(personalitiesFirst, QStringLiteral("peri[0]"), { "clk" });
    EXPECT_FALSE(design().isModified());
    // A different list sets the flag.
    design().setAliases(personalitiesFirst, QStringLiteral("peri[0]"), { "clock" });
    EXPECT_TRUE(design().isModified());
}

TEST_F(DesignManagerPersonalitiesTest, AliasesOfAFreeOrUnparsableLocationAreStoredAsGiven)
{
    openShared();
    // zaf[0] is free and zaf cannot be parsed; both are still stored, keyed by the text exactly as
    // passed.
    design().setAliases(personalitiesFirst, QStringLiteral("zaf[0]"), { "bus" });
    design().setAliases(personalitiesFirst, QStringLiteral("zaf"), { "raw" });
    EXPECT_EQ(design().aliases(personalitiesFirst, QStringLiteral("zaf[0]")),
              QStringList { "bus" });
    EXPECT_EQ(design().aliases(personalitiesFirst, QStringLiteral("zaf")), QStringList { "raw" });
    // The table is keyed by location text and holds the fixture's stored alias of peri[0] beside
    // the new entries.
    const config_hw::KvAliasTable &table = design().aliasTable(personalitiesFirst);
    EXPECT_EQ(table.at(QStringLiteral("zaf")), QStringList { "raw" });
    EXPECT_EQ(table.at(QStringLiteral("peri[0]")), QStringList { "clk" });
    // No personality stands there: nothing was renamed.
    EXPECT_EQ(at(personalitiesFirst, QStringLiteral("peri[0]"))->identifierName(),
              QStringLiteral("clk"));
}

// --- Templates offered at a location -----------------------------------------------

TEST_F(DesignManagerPersonalitiesTest, TemplateNoLongerOfferedComesLast)
{
    // Copies the whole design_manager data tree so the stale design and the templates it refers to
    // are found at their relative paths in the copy.
    ASSERT_TRUE(
        kvtest::copyDirectory(kvtest::dataPath(QStringLiteral("design_manager")), dir.path()));
    world.addTemplates(dir.filePath(QStringLiteral("templates")));
    manager = world.open(dir.filePath(QStringLiteral("BH/stale/stale.orvo")));
    ASSERT_TRUE(manager);

    const QString device = QStringLiteral("SYN-1[0]");
    // At nimlo[0] the list has bhuser first and bhsink last; compare blk[0] below, where only
    // templates that fit are listed.
    const personalities::KvTemplateList offered =
        design().availableTemplates(device, QStringLiteral("nimlo[0]"));
    std::vector<QString> ids;
    for (const personalities::KvPersonalityTemplateData *t : offered)
        ids.push_back(t->id());
    EXPECT_EQ(ids, (std::vector<QString> { "bhuser", "bhsink" }));

    // Where nothing stands, only the templates that fit are offered.
    ids.clear();
    for (const personalities::KvPersonalityTemplateData *t :
         design().availableTemplates(device, QStringLiteral("blk[0]")))
        ids.push_back(t->id());
    EXPECT_EQ(ids, (std::vector<QString> { "bhsink" }));

    // Holds the debug output captured while it lives; the lines are read before it leaves scope.
    KvDebugCapture log;
    // An unparsable location yields an empty list and a logged parse error rather than an error
    // result.
    EXPECT_TRUE(design().availableTemplates(device, QStringLiteral("nimlo")).empty());
    EXPECT_TRUE(KvDebugCapture::lines().contains(
        QStringLiteral("Error parsing nimlo: Failed to parse location 'nimlo'. symbol '[' is "
                       "expected but was not found.")))
        << KvDebugCapture::lines().join('\n').toStdString();
}

// --- Finding personalities across the devices ---------------------------------------

struct PersonalitiesFindCase
{
    const char *name;
    // Matched against the block-type path of a location; the cases show that the index brackets
    // are not part of the matched text.
    QString pattern;
    // "device id|location|display name" per record, in the order found.
    QStringList found;
};

void PrintTo(const PersonalitiesFindCase &c, std::ostream *os) { *os << c.name; }

class DesignManagerPersonalitiesFindTest
    : public DesignManagerPersonalitiesTest,
      public ::testing::WithParamInterface<PersonalitiesFindCase>
{
};

// Display names: the block's display name in SYN5-CAT's chip (SYN-1's) ("Sub 0 of 0",
// "Peripheral clocks") and, in brackets, its aliases or else its identifier
// name. Devices in design-file order: SYN5-CAT[0], SYN2-OPEN[0], SYN5-CAT[1].
TEST_P(DesignManagerPersonalitiesFindTest, PatternMatchesTheNamePathOnEveryDevice)
{
    // Each record is flattened into "device|location|display name" so a whole result compares as
    // one list.
    openShared();
    QStringList found;
    for (const KvPersonalityInfo &info : global().findPersonalities(GetParam().pattern))
        found << QStringList { info.deviceId, info.location.text(), info.displayName }.join('|');
    EXPECT_EQ(found, GetParam().found);
}

// "peri" matches a block type; the anchored pattern matches blk.sub on both SYN5-CAT devices; a
// pattern with indices finds nothing; the empty pattern matches every personality, three in all,
// none on SYN2-OPEN.
INSTANTIATE_TEST_SUITE_P(
    Cases, DesignManagerPersonalitiesFindTest,
    ::testing::Values(
        PersonalitiesFindCase { "block_type",
                                QStringLiteral("peri"),
                                { "SYN5-CAT[0]|peri[0]|Peripheral clocks (clk)" } },
        PersonalitiesFindCase { "every_index_on_every_device",
                                QStringLiteral("^blk\\.sub$"),
                                { "SYN5-CAT[0]|blk[0].sub[0]|Sub 0 of 0 (src)",
                                  "SYN5-CAT[1]|blk[0].sub[0]|Sub 0 of 0 (blk_0_sub_0)" } },
        PersonalitiesFindCase { "indices_never_match", QStringLiteral("blk\\[0\\]"), {} },
        PersonalitiesFindCase { "everything",
                                QString(),
                                { "SYN5-CAT[0]|blk[0].sub[0]|Sub 0 of 0 (src)",
                                  "SYN5-CAT[0]|peri[0]|Peripheral clocks (clk)",
                                  "SYN5-CAT[1]|blk[0].sub[0]|Sub 0 of 0 (blk_0_sub_0)" } }),
    [](const ::testing::TestParamInfo<PersonalitiesFindCase> &info) {
        return std::string(info.param.name);
    });

TEST_F(DesignManagerPersonalitiesTest, DisplayNameJoinsSeveralAliases)
{
    openShared();
    // Two aliases: the display name lists both in order, separated by a comma and a space, and the
    // identifier name is the first.
    design().setAliases(personalitiesFirst, QStringLiteral("peri[0]"), { "clk", "main" });
    const std::vector<KvPersonalityInfo> found = global().findPersonalities(QStringLiteral("peri"));
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].displayName, QStringLiteral("Peripheral clocks (clk, main)"));
    EXPECT_EQ(found[0].identifierName, QStringLiteral("clk"));
}

// --- One personality by its identifier name ------------------------------------------

TEST_F(DesignManagerPersonalitiesTest, PersonalityByNameIsExactAndTheFirstDeviceWins)
{
    // Lookup is by exact, case-sensitive identifier name across all devices, returning the device,
    // location and display name of the match.
    openShared();
    const auto clock = global().personalityByName(QStringLiteral("clk"));
    ASSERT_TRUE(clock.hasValue());
    EXPECT_EQ(clock.value().deviceId, personalitiesFirst);
    EXPECT_EQ(clock.value().location.text(), QStringLiteral("peri[0]"));

    const auto second = global().personalityByName(QStringLiteral("blk_0_sub_0"));
    ASSERT_TRUE(second.hasValue());
    EXPECT_EQ(second.value().deviceId, personalitiesSecond);

    // Only the letter case differs, and the lookup fails with code -1 and a message quoting the
    // name as asked.
    const auto upper = global().personalityByName(QStringLiteral("CLK"));
    ASSERT_FALSE(upper.hasValue());
    EXPECT_EQ(upper.error().code, -1);
    EXPECT_EQ(upper.error().message(),
              QStringLiteral("No personality with the name 'CLK' was found."));

    // The same name on both SYN5-CAT devices: the first in design-file order.
    design().setAliases(personalitiesSecond, QStringLiteral("blk[0].sub[0]"), { "src" });
    const auto shared = global().personalityByName(QStringLiteral("src"));
    ASSERT_TRUE(shared.hasValue());
    EXPECT_EQ(shared.value().deviceId, personalitiesFirst);
    EXPECT_EQ(shared.value().displayName, QStringLiteral("Sub 0 of 0 (src)"));
}

// --- Constraints come from the design validator ----------------------------------------

// A design validator that answers one constraint for one block and
// nothing else.
class PersonalitiesConstraintValidator : public validation::IKvDesignWideValidator
{
public:
    // Holds the one device id, location and constraint it answers for.
    PersonalitiesConstraintValidator(QString deviceId, QString location,
                                     std::shared_ptr<validation::KvConstraintBase> constraint)
        : m_deviceId(std::move(deviceId)), m_location(std::move(location)),
          m_constraint(std::move(constraint))
    { }
    // Returns its own list, which stays empty since nothing adds to it.
    std::vector<KvDesignNotice> &notices() override { return m_notices; }
    // Does nothing, so resets requested by the manager leave this validator's state as it was.
    void reset() override { }
    std::vector<std::shared_ptr<validation::KvConstraintBase>>
    constraintsFor(const QString &deviceId, const QString &location) override
    {
        // Exact comparison of both strings: any other device or location, including the same
        // location on another device, gets no constraint.
        if (deviceId == m_deviceId && location == m_location)
            return { m_constraint };
        return {};
    }
    // Device-set checks are ignored; this validator never adds notices.
    void setExpectedDevices(const std::vector<QString> &) override { }
    void verifyDeviceSet(std::vector<KvDesignNotice> &) override { }

private:
    QString m_deviceId;
    QString m_location;
    std::shared_ptr<validation::KvConstraintBase> m_constraint;
    std::vector<KvDesignNotice> m_notices;
};

TEST_F(DesignManagerPersonalitiesTest, ConstraintsAreTheValidatorsForBothInterfaces)
{
    // Arguments: device, location, parameter name, an integer and a message; the test only
    // compares the shared pointer, never its fields.
    const auto constraint = std::make_shared<validation::KvConstraintBase>(
        personalitiesSecond, QStringLiteral("peri[0]"), QStringLiteral("freq"), 0,
        QStringLiteral("needs a clock"));
    // Counts how many validators the manager asks the world's factory to make.
    int made = 0;
    // Ignores the device designs, path utilities and locked-resource manager it is handed, and
    // always builds the stub for SYN5-CAT[1] peri[0].
    world.services.makeDesignValidator = [&](std::vector<config_hw::KvDeviceDesign *>,
                                             content::IKvLocalPathUtils *,
                                             config_hw::IKvLockedResourcesManager *) {
        ++made;
        return std::unique_ptr<validation::IKvDesignWideValidator>(
            std::make_unique<PersonalitiesConstraintValidator>(
                personalitiesSecond, QStringLiteral("peri[0]"), constraint));
    };
    openShared();
    // Opening the design builds exactly one validator.
    ASSERT_EQ(made, 1);

    const auto viaManager = design().constraints(personalitiesSecond, QStringLiteral("peri[0]"));
    ASSERT_EQ(viaManager.size(), 1u);
    // The same shared object the stub holds is returned, so the manager passes the validator's
    // answer through without copying the constraint.
    EXPECT_EQ(viaManager[0], constraint);
    const IKvGlobalDesignContext &context = *manager;
    // Through the global design context the answer is equal to the manager's, and the other
    // SYN5-CAT device at the same location gets none.
    EXPECT_EQ(context.constraints(personalitiesSecond, QStringLiteral("peri[0]")), viaManager);
    EXPECT_TRUE(context.constraints(personalitiesFirst, QStringLiteral("peri[0]")).empty());
}

} // namespace
