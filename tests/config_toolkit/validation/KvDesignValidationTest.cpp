// The validators through the design manager, on temporary copies of the
// designs of tests/data/design_validation; the expected notices are derived
// in its README.md.

#include "KvValidationTestSupport.h"

#include "config_toolkit/config_hw/codegen/KvNoticesHeader.h"

#include "config_toolkit/config_hw/KvDesignManager.h"
#include "config_toolkit/config_hw/KvDeviceDesign.h"
#include "config_toolkit/expressions/KvExprAst.h"
#include "config_toolkit/parameters/KvConstraintBase.h"

#include <gtest/gtest.h>

#include <ostream>

using namespace orvo::config_toolkit;

namespace {

// The device id as it appears in owner paths and fix-up data.
const QString validationDevice = QStringLiteral("SYN5-CAT[0]");
// generate's error message starts with this line. Each blocking notice message follows on its own
// line, after a newline and four spaces.
const QString validationConfigErrors =
    QStringLiteral("Errors exist in the project's configuration:");

// Each test gets its own KvValidationWorld, so the designs it opens and changes never leak into
// another test.
class DesignValidationTest : public ::testing::Test
{
protected:
    kvtest::KvValidationWorld world;
};

TEST_F(DesignValidationTest, CleanDesignHasNoNoticeAndGenerates)
{
    // The Block parameter of SYN5-CAT[1] names the clock of SYN5-CAT[0]:
    // evaluated while the devices were being built it found no options, so
    // it must be evaluated again once both exist.
    auto manager = world.open(QStringLiteral("clean.orvo"));
    ASSERT_TRUE(manager);
    // No notice at all, not even a warning, is expected, and generate(true) must then succeed.
    EXPECT_EQ(kvtest::designNoticeTexts(manager->notices()), QStringList());
    const KvError generated = manager->generate(true);
    EXPECT_FALSE(generated.isError()) << generated.message().toStdString();
}

TEST_F(DesignValidationTest, TwoSpellingsOfOneBlockAreOverUsedAndTheErrorGatesTheDevice)
{
    auto manager = world.open(QStringLiteral("overuse.orvo"));
    ASSERT_TRUE(manager);
    // peri[00] sorts before peri[0]: it is the personality seen first. The
    // net through zaf[0], which holds no personality, is not examined.
    const QString overUse = QStringLiteral(
        "Hardware resource 'Peripheral clocks' is over used by: 'Peripheral clocks' and "
        "'Peripheral clocks'");
    // Each text is split by '|' into severity, owner path, display name, message, fix-ups joined
    // by ';', and the trailing "root". Every fix-up reads kind(key=value,...):label. The over-use
    // error offers one Disable fix-up (kind 1) per personality on the block, peri[00] first.
    EXPECT_EQ(kvtest::designNoticeTexts(manager->notices()),
              QStringList {
                  QStringLiteral("0|hw/SYN5-CAT[0]/peri[0]/vclk-2.0|Peripheral clocks|") + overUse
                  + QStringLiteral("|1(0=SYN5-CAT[0],1=peri[00],2=Peripheral clocks):Disable "
                                   "Peripheral clocks;1(0=SYN5-CAT[0],1=peri[0],2=Peripheral "
                                   "clocks):Disable Peripheral clocks|root") });
    const KvError generated = manager->generate(true);
    // Only the error reaches generate's message.
    EXPECT_EQ(generated.message(), validationConfigErrors + QStringLiteral("\n    ") + overUse);
}

TEST_F(DesignValidationTest, UndefinedIdentifierAfterAWarningIsARootCause)
{
    auto manager = world.open(QStringLiteral("undefined.orvo"));
    ASSERT_TRUE(manager);
    // The expected fragment comes from the identifier class's own format, filled in with "nosuch".
    const QString undefined =
        expressions::KvExprAstIdentifier::undefinedIdentifierFormat().arg(QStringLiteral("nosuch"));
    const std::vector<KvDesignNotice> notices = manager->notices();
    const QStringList texts = kvtest::designNoticeTexts(notices);
    // The three notices are the update warning, the undefined-identifier error, and the
    // design-wide library warning.
    ASSERT_EQ(texts.size(), 3) << texts.join('\n').toStdString();
    EXPECT_EQ(texts[0],
              QStringLiteral("1|hw/SYN5-CAT[0]/peri[0]/vclk-1.0|Peripheral clocks|The personality "
                             "'Checked clock-1.0', instantiated at 'Peripheral clocks', can be "
                             "updated.|0(0=SYN5-CAT[0],1=peri[0],2=Peripheral clocks,6=vclk-2.0):"
                             "Update 'Peripheral clocks' to 'Checked clock-2.0'|root"));
    EXPECT_EQ(notices[1].severity, 0);
    // The message only has to contain the fragment, so wording around it is not pinned.
    EXPECT_TRUE(notices[1].message.contains(undefined)) << texts[1].toStdString();
    EXPECT_TRUE(notices[1].isRootCause);
    // The owner path runs from "hw" through device and location to the template key. The display
    // name is the block's name, "Aux 0".
    EXPECT_EQ(notices[1].ownerPath,
              (std::vector<QString> { "hw", validationDevice, "blk[0].aux[0]", "vbad-1.0" }));
    EXPECT_EQ(notices[1].ownerPathDisplay, QStringLiteral("Aux 0"));
    // A design-wide notice: the owner path "hw//" has empty device and location, with no display
    // name and no fix-ups.
    EXPECT_EQ(texts[2],
              QStringLiteral("1|hw//||Personalities require multiple major versions of the "
                             "'CORE' library. Update personality selections so only a single "
                             "major version is required.\nPersonalities by library:\nCORE 1: "
                             "Checked clock-1.0\nCORE 2: Faulty tag-1.0||root"));

    const KvError generated = manager->generate(true);
    // Of the three notices only the severity-0 error stops generate; the two warnings leave its
    // message.
    EXPECT_EQ(generated.message(),
              validationConfigErrors + QStringLiteral("\n    ") + notices[1].message);

    // As a root cause it reaches the compiler: the notices header holds an
    // #error line for it, between the update warning's and the library's
    // #warning lines.
    QString header;
    config_hw::codegen::appendNoticeDirectives(header, notices);
    // Here each notice becomes one line: the warnings become #warning lines and the error an
    // #error line. The error line ends with the owner's display name in parentheses.
    const QStringList lines = header.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 3) << header.toStdString();
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("#warning \"The personality")));
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("#error \"")));
    EXPECT_TRUE(lines[1].contains(QStringLiteral("nosuch")));
    EXPECT_TRUE(lines[1].endsWith(QStringLiteral(" (Aux 0)\""))) << lines[1].toStdString();
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("#warning \"Personalities require")));
}

// The clash is reported once per device with the same message. With two devices, each display name
// is prefixed with its device, as in "SYN5-CAT (0): ".
TEST_F(DesignValidationTest, OneNameOnTwoDevicesIsAClash)
{
    auto manager = world.open(QStringLiteral("twodevices.orvo"));
    ASSERT_TRUE(manager);
    const QString message = QStringLiteral(
        "The name 'peri_0' is used on more than one device (SYN5-CAT[0], SYN5-CAT[1]); the "
        "generated code would define it once per device.");
    EXPECT_EQ(
        kvtest::designNoticeTexts(manager->notices()),
        (QStringList { QStringLiteral("0|hw/SYN5-CAT[0]/peri[0]/vclk-2.0|SYN5-CAT (0): Peripheral "
                                      "clocks|%1||root")
                           .arg(message),
                       QStringLiteral("0|hw/SYN5-CAT[1]/peri[0]/vclk-2.0|SYN5-CAT (1): Peripheral "
                                      "clocks|%1||root")
                           .arg(message) }));
    const KvError generated = manager->generate(true);
    // Both clash errors stop generate, each on its own indented line, in notice order.
    EXPECT_EQ(generated.message(),
              validationConfigErrors + QStringLiteral("\n    ") + message + QStringLiteral("\n    ")
                  + message);
}

TEST_F(DesignValidationTest, EvaluationFailuresAreNoticesThatStopGenerate)
{
    auto manager = world.open(QStringLiteral("evalfail.orvo"));
    ASSERT_TRUE(manager);
    const std::vector<KvDesignNotice> notices = manager->notices();
    ASSERT_FALSE(notices.empty());
    EXPECT_EQ(notices[0].severity, 0);
    EXPECT_TRUE(notices[0].isRootCause);
    // The evaluation error has to mention the unknown identifier "nosuch".
    EXPECT_TRUE(notices[0].message.contains(QStringLiteral("nosuch")))
        << notices[0].message.toStdString();
    const KvError generated = manager->generate(true);
    ASSERT_TRUE(generated.isError());
    // startsWith is used because lines for later errors may follow the first one.
    EXPECT_TRUE(generated.message().startsWith(validationConfigErrors + QStringLiteral("\n    ")
                                               + notices[0].message));
}

TEST_F(DesignValidationTest, SetParameterFixupRemovesItsNotice)
{
    auto manager = world.open(QStringLiteral("strict.orvo"));
    ASSERT_TRUE(manager);
    const QStringList texts = kvtest::designNoticeTexts(manager->notices());
    // The error on the strict parameter carries two alternatives: set Strict to false (kind 2), or
    // enable peri[0] with vclk-2.0.
    ASSERT_EQ(texts.size(), 1);
    // The ENABLE_BLOCK fix-it without a value offers each newest template
    // available at peri[0].
    EXPECT_EQ(texts[0],
              QStringLiteral(
                  "0|hw/SYN5-CAT[0]/blk[0].sub[0]/vsrc-1.0/strict|Sub 0 of 0 [Strict]|Strict mode "
                  "is not supported|2(0=SYN5-CAT[0],1=blk[0].sub[0],2=Sub 0 of 0,3=strict,4=false,"
                  "5=Strict):Set Strict to false;0(0=SYN5-CAT[0],1=peri[0],2=Peripheral clocks,"
                  "6=vclk-2.0):Enable Peripheral clocks|root"));
    // Takes the first fix-up, the set-parameter one. Its device, location, parameter id and value
    // go unchanged to setParamValue, so applying the fix-up means replaying its data.
    const validation::KvFixupSpec fixup = manager->notices()[0].fixups[0];
    const KvError set =
        manager->setParamValue(fixup.data.at(validation::KvFixupDataKey::DEVICE_ID),
                               fixup.data.at(validation::KvFixupDataKey::LOCATION),
                               fixup.data.at(validation::KvFixupDataKey::PARAM_ID),
                               fixup.data.at(validation::KvFixupDataKey::PARAM_VALUE));
    ASSERT_FALSE(set.isError()) << set.message().toStdString();
    // notices() is computed again after the change and comes back empty, so the enable alternative
    // is not needed.
    EXPECT_TRUE(manager->notices().empty());
}

TEST_F(DesignValidationTest, WiringIsCheckedPortByPort)
{
    auto manager = world.open(QStringLiteral("wiring.orvo"));
    ASSERT_TRUE(manager);
    // A disabled block with a connected port must be enabled, but only peri[0] gets an Enable
    // fix-up; Aux 0 gets none. The hidden signal D with connections gets a Disconnect fix-up on
    // d[0] with an empty value.
    EXPECT_EQ(
        kvtest::designNoticeTexts(manager->notices()),
        (QStringList {
            QStringLiteral("0|hw/SYN5-CAT[0]/blk[0].aux[0]|Aux 0|Block 'Aux 0' must be enabled "
                           "for 'blk[0].aux[0].p[0]' to be connected as part of a net.||root"),
            QStringLiteral("0|hw/SYN5-CAT[0]/blk[0].sub[0]|Sub 0 of 0|The signal 'D' on 'Sub 0 "
                           "of 0' must not have connections when hidden.|2(0=SYN5-CAT[0],"
                           "1=blk[0].sub[0],2=Sub 0 of 0,3=d[0],4=,5=D):Disconnect: ''|root"),
            QStringLiteral("0|hw/SYN5-CAT[0]/peri[0]|Peripheral clocks|Block 'Peripheral "
                           "clocks' must be enabled for 'peri[0].clk_in[0]' to be connected as "
                           "part of a net.|0(0=SYN5-CAT[0],1=peri[0],2=Peripheral clocks,"
                           "6=vclk-2.0):Enable 'Checked clock' at 'Peripheral clocks'|root") }));
}

TEST_F(DesignValidationTest, ATemplateFilesConstraintReachesConstraints)
{
    auto manager = world.open(QStringLiteral("constraint.orvo"));
    ASSERT_TRUE(manager);
    // A parameter holds its constraints once it has been evaluated. vclk
    // 2.0 has no rate parameter: a values map without the constrained id
    // satisfies no constraint, so the WARNING on rate is reported (without a
    // set-parameter fix-up, as there is no parameter to set); the divider
    // holds 4 and the mode constraint is DEFAULT, never reported.
    EXPECT_EQ(kvtest::designNoticeTexts(manager->notices()),
              QStringList(QStringLiteral(
                  "1|hw/SYN5-CAT[0]/peri[0]|Peripheral clocks|Block 'Peripheral clocks' does "
                  "not satisfy constraint imposed by param 'Clock' on 'IO'. Rate on "
                  "REF_LOCATION out of range||root")));
    // Constraints are looked up by device and target location and come back in the order divider,
    // rate, mode.
    const auto constraints = manager->constraints(validationDevice, QStringLiteral("peri[0]"));
    ASSERT_EQ(constraints.size(), 3u);
    EXPECT_EQ(constraints[0]->paramId(), QStringLiteral("divider"));
    EXPECT_EQ(constraints[1]->paramId(), QStringLiteral("rate"));
    EXPECT_EQ(constraints[2]->paramId(), QStringLiteral("mode"));
    for (const auto &constraint : constraints) {
        EXPECT_EQ(constraint->deviceId(), validationDevice);
        // Each constraint targets the device and location it was asked for.
        EXPECT_EQ(constraint->targetLocation(), QStringLiteral("peri[0]"));
    }
    // ovak[0] holds the imposing personality but is the target of none.
    EXPECT_TRUE(manager->constraints(validationDevice, QStringLiteral("ovak[0]")).empty());
}

TEST_F(DesignValidationTest, AnyEvaluatorMarkedDirtyResetsEveryValidator)
{
    auto manager = world.open(QStringLiteral("twodevices.orvo"));
    ASSERT_TRUE(manager);
    // The first call fills each validator's cached list, so the planted notice lands beside a
    // computed state.
    manager->notices();
    const std::vector<config_hw::KvDeviceDesign *> devices = manager->orderedDeviceDesigns();
    ASSERT_EQ(devices.size(), 2u);
    // A planted notice shows whether a cached list survives.
    fitter::IKvFitterDevice &second = *devices[1];
    second.validator().notices().push_back(
        KvDesignNotice({ QStringLiteral("hw") }, QString(), 2, QStringLiteral("planted")));
    // The second validator's own list was empty before planting, so its one entry is the planted
    // notice.
    EXPECT_EQ(second.validator().notices().size(), 1u);
    // Marking the first device's evaluator dirty also clears the second device's validator, and
    // the planted notice is gone.
    devices[0]->evaluator().markDirty();
    EXPECT_TRUE(second.validator().notices().empty());
    // notices() then rebuilds only the two name-clash errors.
    EXPECT_EQ(manager->notices().size(), 2u);
}

TEST_F(DesignValidationTest, SeededDesignGivesTheHandDerivedNotices)
{
    auto manager = world.open(QStringLiteral("seeded.orvo"));
    ASSERT_TRUE(manager);
    const QString clash = QStringLiteral(
        "The name 'blk_0_aux_0' is used on more than one device (SYN5-CAT[0], SYN5-CAT[1]); the "
        "generated code would define it once per device.");
    // SYN5-CAT[0] gets only the update warning and the over-use error. SYN5-CAT[1] gets wiring
    // notices then rule notices, and the design-wide name clash and library warning come last.
    const QStringList expected {
        // SYN5-CAT[0]: the over-use error stops its other checks.
        QStringLiteral("1|hw/SYN5-CAT[0]/peri[0]/vclk-1.0|SYN5-CAT (0): Peripheral clocks|The "
                       "personality 'Checked clock-1.0', instantiated at 'Peripheral clocks', can "
                       "be updated.|0(0=SYN5-CAT[0],1=peri[0],2=Peripheral clocks,6=vclk-2.0):"
                       "Update 'Peripheral clocks' to 'Checked clock-2.0'|root"),
        QStringLiteral("0|hw/SYN5-CAT[0]/peri[0]/vclk-1.0|SYN5-CAT (0): Peripheral "
                       "clocks|Hardware resource 'Peripheral clocks' is over used by: 'Peripheral "
                       "clocks' and 'Peripheral clocks'|1(0=SYN5-CAT[0],1=peri[00],2=Peripheral "
                       "clocks):Disable Peripheral clocks;1(0=SYN5-CAT[0],1=peri[0],2=Peripheral "
                       "clocks):Disable Peripheral clocks|root"),
        // SYN5-CAT[1]: wiring, then rules.
        QStringLiteral("0|hw/SYN5-CAT[1]/blk[0].aux[0]/vrule-1.0|SYN5-CAT (1): Aux 0 [Aux 0]|The "
                       "personality 'Rule owner' instantiated at block 'Aux 0' does not expose "
                       "the port p.||root"),
        QStringLiteral("0|hw/SYN5-CAT[1]/blk[0].sub[0]|SYN5-CAT (1): Sub 0 of 0|The signal 'D' "
                       "on 'Sub 0 of 0' must not have connections when hidden.|2(0=SYN5-CAT[1],"
                       "1=blk[0].sub[0],2=Sub 0 of 0,3=d[0],4=,5=D):Disconnect: ''|root"),
        QStringLiteral("0|hw/SYN5-CAT[1]/peri[0]|SYN5-CAT (1): Peripheral clocks|Block "
                       "'Peripheral clocks' must be enabled for 'peri[0].clk_in[0]' to be "
                       "connected as part of a net.|0(0=SYN5-CAT[1],1=peri[0],2=Peripheral "
                       "clocks,6=vclk-2.0):Enable 'Checked clock' at 'Peripheral clocks'|root"),
        QStringLiteral("0|hw/SYN5-CAT[1]/peri[0]|SYN5-CAT (1): Peripheral clocks|Divider owned "
                       "here|0(0=SYN5-CAT[1],1=peri[0],2=Peripheral clocks,6=vclk-2.0):Enable "
                       "Peripheral clocks|root"),
        QStringLiteral("1|hw/SYN5-CAT[1]/ovak[0]|SYN5-CAT (1): IO|Nothing on IO|0(0=SYN5-CAT[1],"
                       "1=ovak[0],2=IO,6=vsel-1.0):Enable IO|root"),
        QStringLiteral("2|hw/SYN5-CAT[1]/blk[0].aux[0]/vrule-1.0/gone|SYN5-CAT (1): Aux 0 "
                       "[gone]|About a parameter it lacks|2(0=SYN5-CAT[1],1=blk[0].aux[0],2=Aux "
                       "0,3=label,4=y,5=Label):Set Label to y|root"),
        QStringLiteral("0|hw/SYN5-CAT[1]/blk[0].sub[0]/vsrc-1.0/strict|SYN5-CAT (1): Sub 0 of 0 "
                       "[Strict]|Strict mode is not supported|2(0=SYN5-CAT[1],1=blk[0].sub[0],"
                       "2=Sub 0 of 0,3=strict,4=false,5=Strict):Set Strict to false;"
                       "0(0=SYN5-CAT[1],1=peri[0],2=Peripheral clocks,6=vclk-2.0):Enable "
                       "Peripheral clocks|root"),
        // The design as a whole: names, then libraries.
        QStringLiteral("0|hw/SYN5-CAT[0]/blk[0].aux[0]/vcap-1.0|SYN5-CAT (0): Aux 0|%1||root")
            .arg(clash),
        QStringLiteral("0|hw/SYN5-CAT[1]/blk[0].aux[0]/vrule-1.0|SYN5-CAT (1): Aux 0|%1||root")
            .arg(clash),
        QStringLiteral("1|hw//||Personalities require multiple major versions of the 'CORE' "
                       "library. Update personality selections so only a single major version "
                       "is required.\nPersonalities by library:\nCORE 2: Capital tag-1.0\nCORE "
                       "3: Capital block-1.0||root"),
    };
    // The whole list is compared, so both order and every field count.
    const std::vector<KvDesignNotice> notices = manager->notices();
    EXPECT_EQ(kvtest::designNoticeTexts(notices), expected);

    // Generate stops on every root-cause error, in list order.
    QString stopped = validationConfigErrors;
    // Builds generate's expected message from the list itself: every severity-0 root-cause notice,
    // in list order.
    for (const KvDesignNotice &notice : notices) {
        if (notice.severity == 0 && notice.isRootCause)
            stopped += QStringLiteral("\n    ") + notice.message;
    }
    EXPECT_EQ(manager->generate(true).message(), stopped);
}

// One design per case, its notices derived in README.md and compared whole.
struct NoticeCase
{
    // The case name, used as the test name.
    const char *name;
    // The design file opened from the test world.
    const char *design;
    // Extra template updates for the world, from an old key to the key offered in its place; for
    // example vold-1.0 maps to vclk-2.0.
    QHash<QString, QString> extraUpdates;
    // A template file read only after the design is open, so that the
    // placeholder made at load time names a key the manager knows by then.
    const char *lateTemplate;
    // The notice texts expected, in order, in the same '|' form as above.
    QStringList expected;
    // The chip routes none of the design's connections, so the evaluator's
    // own checks of the signal and arm values come first: expected is then
    // the list after those parameter notices.
    bool afterEvaluation = false;
};

// Lets gtest print a failing case by its name instead of its raw bytes.
void PrintTo(const NoticeCase &c, std::ostream *out) { *out << c.name; }

// The Disable fix-up for peri[0] that several availability texts end with.
const QString peri0Disable =
    QStringLiteral("1(0=SYN5-CAT[0],1=peri[0],2=Peripheral clocks):Disable Peripheral clocks");
// The over-use message shared by the availability cases with more than one personality on peri.
const QString overUsedPeri = QStringLiteral("Hardware resource 'Peripheral clocks' is over used "
                                            "by: 'Peripheral clocks' and 'Peripheral clocks'");

// Availability, updates and over-use (README.md, "Availability cases").
const NoticeCase availabilityCases[] = {
    { "CurrentTemplateOnItsOwnBlock", "avail_current.orvo", {}, nullptr, {} },
    { "UnknownVersionIsNotAvailable",
      "avail_unknown.orvo",
      {},
      nullptr,
      { QStringLiteral("0|hw/SYN5-CAT[0]/peri[0]/vclk-3.0|Peripheral clocks|The personality "
                       "'Checked clock-3.0', instantiated at 'Peripheral clocks', is not "
                       "available.|%1|root")
            .arg(peri0Disable) } },
    { "UnknownTemplateWithAnUpdateOffersIt",
      "avail_old.orvo",
      { { QStringLiteral("vold-1.0"), QStringLiteral("vclk-2.0") } },
      nullptr,
      { QStringLiteral("0|hw/SYN5-CAT[0]/peri[0]/vold-1.0|Peripheral clocks|The personality "
                       "'vold-1.0', instantiated at 'Peripheral clocks', is not available.|%1;"
                       "0(0=SYN5-CAT[0],1=peri[0],2=Peripheral clocks,6=vclk-2.0):Update "
                       "'Peripheral clocks' to 'Checked clock-2.0'|root")
            .arg(peri0Disable) } },
    { "PlaceholderOfAKnownKeyIsNotCapable",
      "avail_late.orvo",
      {},
      "late/vlate.kvpersonality",
      { QStringLiteral("0|hw/SYN5-CAT[0]/peri[0]/vlate-1.0|Peripheral clocks|Personality "
                       "'Peripheral clocks' uses 'Peripheral clocks' which is not capable of "
                       "supporting the personality.|%1|root")
            .arg(peri0Disable) } },
    { "UpdateToATemplateNotAvailableThereShowsTheRawKey",
      "avail_current.orvo",
      { { QStringLiteral("vclk-2.0"), QStringLiteral("vsrc-1.0") } },
      nullptr,
      { QStringLiteral("1|hw/SYN5-CAT[0]/peri[0]/vclk-2.0|Peripheral clocks|The personality "
                       "'Checked clock-2.0', instantiated at 'Peripheral clocks', can be "
                       "updated.|0(0=SYN5-CAT[0],1=peri[0],2=Peripheral clocks,6=vsrc-1.0):"
                       "Update 'Peripheral clocks' to 'vsrc-1.0'|root") } },
    { "ThreeOnOneBlockAreEachReportedAgainstTheFirst",
      "avail_three.orvo",
      {},
      nullptr,
      { QStringLiteral("0|hw/SYN5-CAT[0]/peri[00]/vclk-2.0|Peripheral clocks|%1|1(0=SYN5-CAT[0],"
                       "1=peri[000],2=Peripheral clocks):Disable Peripheral clocks;1(0=SYN5-CAT[0],"
                       "1=peri[00],2=Peripheral clocks):Disable Peripheral clocks|root")
            .arg(overUsedPeri),
        QStringLiteral("0|hw/SYN5-CAT[0]/peri[0]/vclk-2.0|Peripheral clocks|%1|1(0=SYN5-CAT[0],"
                       "1=peri[000],2=Peripheral clocks):Disable Peripheral clocks;%2|root")
            .arg(overUsedPeri, peri0Disable) } },
    { "AnUpdatableSecondPersonalityGivesTheWarningAndTheOverUse",
      "avail_updated_twice.orvo",
      {},
      nullptr,
      { QStringLiteral("1|hw/SYN5-CAT[0]/peri[0]/vclk-1.0|Peripheral clocks|The personality "
                       "'Checked clock-1.0', instantiated at 'Peripheral clocks', can be "
                       "updated.|0(0=SYN5-CAT[0],1=peri[0],2=Peripheral clocks,6=vclk-2.0):"
                       "Update 'Peripheral clocks' to 'Checked clock-2.0'|root"),
        QStringLiteral("0|hw/SYN5-CAT[0]/peri[0]/vclk-1.0|Peripheral clocks|%1|1(0=SYN5-CAT[0],"
                       "1=peri[00],2=Peripheral clocks):Disable Peripheral clocks;%2|root")
            .arg(overUsedPeri, peri0Disable) } },
};

// Wiring through a mux (README.md, "Mux cases"): a port joined to the
// common port outside the arms, a hidden arm with connections beside a
// hidden empty one, and an arm port its personality does not expose.
const NoticeCase muxCases[] = {
    { "MuxCommonHiddenArmAndPortNotExposed",
      "mux.orvo",
      {},
      nullptr,
      { QStringLiteral("0|hw/SYN5-CAT[0]/blk[0]/vmux-1.0|Block 0 [Block 0]|The port Block 0 IO "
                       "connects directly to Block 0 an which is configured as a mux common "
                       "connection|2(0=SYN5-CAT[0],1=blk[0],2=Block 0,3=sel#MUX#0,4=blk[0].io[0],"
                       "5=First [USED]):Connect to Block 0 First [USED];2(0=SYN5-CAT[0],1=blk[0],"
                       "2=Block 0,3=sel#MUX#1,4=blk[0].io[0],5=Second):Connect to Block 0 "
                       "Second|root"),
        QStringLiteral("0|hw/SYN5-CAT[0]/blk[0]|Block 0|The signal 'Third' on 'Block 0' must not "
                       "have connections when hidden.|2(0=SYN5-CAT[0],1=blk[0],2=Block 0,"
                       "3=sel#MUX#2,4=,5=Third):Disconnect: 'Sub 0 of 0 Q'|root"),
        QStringLiteral("0|hw/SYN5-CAT[0]/peri[0]/vclk-2.0|Peripheral clocks [Peripheral clocks]|"
                       "The personality 'Checked clock' instantiated at block 'Peripheral "
                       "clocks' does not expose the port clock_pclk.||root") },
      true },
};

// Rule owners and fix-its (README.md, "Rule cases").
const NoticeCase ruleCases[] = {
    { "OwnersAndFixitsOfRules",
      "rules.orvo",
      {},
      nullptr,
      { QStringLiteral("0|hw/SYN5-CAT[0]/peri[0]/vclk-2.0/divider|Peripheral clocks [Divider]|"
                       "Divider owned here|0(0=SYN5-CAT[0],1=peri[0],2=Peripheral clocks,"
                       "6=vclk-2.0):Enable Peripheral clocks|root"),
        QStringLiteral("1|hw/SYN5-CAT[0]/ovak[0]|IO|Nothing on IO|0(0=SYN5-CAT[0],1=ovak[0],2=IO,"
                       "6=vsel-1.0):Enable IO|root"),
        QStringLiteral("2|hw/SYN5-CAT[0]/blk[0].aux[0]/vrule-1.0/gone|Aux 0 [gone]|About a "
                       "parameter it lacks|2(0=SYN5-CAT[0],1=blk[0].aux[0],2=Aux 0,3=label,4=y,"
                       "5=Label):Set Label to y|root") } },
};

// Design-wide names and libraries (README.md, "Name and library cases").
const NoticeCase designWideCases[] = {
    { "AliasesAndIdentifierNamesMustBeUnique",
      "names.orvo",
      {},
      nullptr,
      { QStringLiteral("1|hw/SYN5-CAT[0]/blk[0].sub[0]|Sub 0 of 0|The name 'peri_0' for location "
                       "'Sub 0 of 0', is not unique.||root"),
        QStringLiteral("1|hw/SYN5-CAT[0]/peri[0]|Peripheral clocks|The name 'peri_0' for "
                       "location 'Peripheral clocks', is not unique.||root"),
        QStringLiteral("1|hw/SYN5-CAT[0]/blk[0]|Block 0|The name 'shared' for location 'Block "
                       "0', is not unique.||root"),
        QStringLiteral("1|hw/SYN5-CAT[0]/blk[0].sub[0]|Sub 0 of 0|The name 'shared' for "
                       "location 'Sub 0 of 0', is not unique.||root") } },
    { "LibraryIdsDifferingInCaseAreSeparate",
      "libcase.orvo",
      {},
      nullptr,
      { QStringLiteral("1|hw//||Personalities require multiple major versions of the 'CORE' "
                       "library. Update personality selections so only a single major version "
                       "is required.\nPersonalities by library:\nCORE 2: Capital tag-1.0\nCORE "
                       "3: Capital block-1.0||root") } },
};

// A parameterized fixture with no state of its own; each case builds its own world in the test
// body.
class NoticeTableTest : public ::testing::TestWithParam<NoticeCase>
{
};

TEST_P(NoticeTableTest, NoticesEqualTheHandDerivedList)
{
    const NoticeCase &c = GetParam();
    // The case's extra updates must be given when the world is built, before the design is opened.
    kvtest::KvValidationWorld world(c.extraUpdates);
    auto manager = world.open(QString::fromLatin1(c.design));
    ASSERT_TRUE(manager);
    if (c.lateTemplate) {
        // The template arrives after open, so every evaluator is marked dirty to get notices
        // computed again with the template known.
        ASSERT_TRUE(world.addTemplate(QString::fromLatin1(c.lateTemplate)));
        for (config_hw::KvDeviceDesign *device : manager->orderedDeviceDesigns())
            device->evaluator().markDirty();
    }
    QStringList texts = kvtest::designNoticeTexts(manager->notices());
    // Any texts beyond the expected count are taken as evaluation notices that come first.
    if (c.afterEvaluation) {
        ASSERT_GE(texts.size(), c.expected.size());
        // With five texts and three expected, the first two are the evaluation notices.
        const QStringList evaluation = texts.mid(0, texts.size() - c.expected.size());
        for (const QString &text : evaluation) {
            // An evaluation notice is an error owned by one parameter.
            EXPECT_TRUE(text.startsWith(QStringLiteral("0|"))
                        && text.section(QLatin1Char('|'), 1, 1).count(QLatin1Char('/')) == 4)
                << text.toStdString();
        }
        // Drops the evaluation notices so that only the hand-derived tail is compared.
        texts = texts.mid(evaluation.size());
    }
    EXPECT_EQ(texts, c.expected);
}

// Names each instance after the case's name field, which must be a valid gtest name.
std::string noticeCaseName(const ::testing::TestParamInfo<NoticeCase> &info)
{
    return info.param.name;
}

// Four instantiations of one test over separate tables. The prefix tells the groups apart in test
// names.
INSTANTIATE_TEST_SUITE_P(Availability, NoticeTableTest, ::testing::ValuesIn(availabilityCases),
                         noticeCaseName);
INSTANTIATE_TEST_SUITE_P(Rules, NoticeTableTest, ::testing::ValuesIn(ruleCases), noticeCaseName);
INSTANTIATE_TEST_SUITE_P(DesignWide, NoticeTableTest, ::testing::ValuesIn(designWideCases),
                         noticeCaseName);
INSTANTIATE_TEST_SUITE_P(Mux, NoticeTableTest, ::testing::ValuesIn(muxCases), noticeCaseName);

} // namespace
