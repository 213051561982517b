// The constraint check of the design validator over the constraint design
// of tests/data/design_validation (vsel on ovak[0], "IO", whose parameter
// Clock imposes; vclk 2.0 on peri[0], "Peripheral clocks"), with
// constraints of the test's own that answer as told.

#include "KvValidationTestSupport.h"

#include "config_toolkit/config_hw/KvDesignManager.h"
#include "config_toolkit/config_hw/KvDeviceDesign.h"
#include "config_toolkit/parameters/KvConstraintBase.h"
#include "config_toolkit/personalities/KvPersonality.h"

#include <gtest/gtest.h>

#include <optional>

using namespace orvo::config_toolkit;

namespace {

// A constraint never satisfied, satisfiable as told, suggesting "8".
class ToldConstraint : public validation::KvConstraintBase
{
public:
    // Passes the device id, target location, parameter id and severity to the base with a fixed
    // message. Only satisfiability is left to the case.
    ToldConstraint(const QString &device, const QString &target, const QString &param,
                   std::optional<int> severity, bool satisfiable)
        : KvConstraintBase(device, target, param, severity, QStringLiteral("Needs eight.")),
          m_satisfiable(satisfiable)
    { }
    bool isSatisfiable() const override { return m_satisfiable; }
    QString suggestedValue() const override { return QStringLiteral("8"); }
    // Unsatisfied whatever the values, so every case that is not skipped reports a violation.
    bool isSatisfied(const std::map<QString, QString> &) const override { return false; }

private:
    bool m_satisfiable;
};

// One row per case: where the constraint points, its severity (std::nullopt for none), whether it
// can be satisfied, and the notice texts expected from it.
struct ConstraintCase
{
    const char *name;
    const char *device;
    const char *target;
    const char *param;
    // Only std::nullopt suppresses the notice; severities 0, 1 and 2 each appear as the first
    // field of the text.
    std::optional<int> severity;
    bool satisfiable;
    QStringList expected;
};

class ConstraintCheckTest : public ::testing::TestWithParam<ConstraintCase>
{
};

// The shared middle of an unmet-constraint text: owner path, display name and message, framed by
// '|'. Each case adds its severity in front and its fix-up field and "|root" after.
const QString checkUnmet =
    QStringLiteral("|hw/SYN5-CAT[0]/peri[0]|Peripheral clocks|Block 'Peripheral clocks' does not "
                   "satisfy constraint imposed by param 'Clock' on 'IO'. Needs eight.|");

// A satisfiable constraint on an existing parameter gets a set fix-up with the suggested "8". One
// that cannot be satisfied, or whose parameter "nosuch" is unknown, gets an empty fix-up field.
// For the block blk[0].sub[0] the notice asks for it to be enabled; "strict" brings a fix-up
// offering vsrc-1.0 and "divider" brings none. No severity, another device, or the location "peri"
// with no index each give no notice.
INSTANTIATE_TEST_SUITE_P(
    Table, ConstraintCheckTest,
    ::testing::Values(
        ConstraintCase { "unmetWithSetFixup",
                         "SYN5-CAT[0]",
                         "peri[0]",
                         "divider",
                         0,
                         true,
                         { QStringLiteral("0") + checkUnmet
                           + QStringLiteral("2(0=SYN5-CAT[0],1=peri[0],2=Peripheral clocks,"
                                            "3=divider,4=8,5=Divider):Set 'Divider' on "
                                            "personality 'Peripheral clocks' to '8'.|root") } },
        ConstraintCase { "unsatisfiableHasNoFixup",
                         "SYN5-CAT[0]",
                         "peri[0]",
                         "divider",
                         1,
                         false,
                         { QStringLiteral("1") + checkUnmet + QStringLiteral("|root") } },
        ConstraintCase { "unknownTargetParameterHasNoFixup",
                         "SYN5-CAT[0]",
                         "peri[0]",
                         "nosuch",
                         2,
                         true,
                         { QStringLiteral("2") + checkUnmet + QStringLiteral("|root") } },
        ConstraintCase {
            "missingTargetOffersQualifyingTemplates",
            "SYN5-CAT[0]",
            "blk[0].sub[0]",
            "strict",
            0,
            true,
            { QStringLiteral("0|hw/SYN5-CAT[0]/blk[0].sub[0]|Sub 0 of 0|Block 'blk[0].sub[0]' must "
                             "be enabled to satisfy constraints imposed by 'IO'.|0(0=SYN5-CAT[0],"
                             "1=blk[0].sub[0],2=Sub 0 of 0,6=vsrc-1.0):Enable 'Checked source' at "
                             "'Sub 0 of 0'|root") } },
        ConstraintCase {
            "missingTargetNoTemplateQualifies",
            "SYN5-CAT[0]",
            "blk[0].sub[0]",
            "divider",
            0,
            true,
            { QStringLiteral("0|hw/SYN5-CAT[0]/blk[0].sub[0]|Sub 0 of 0|Block 'blk[0].sub[0]' must "
                             "be enabled to satisfy constraints imposed by 'IO'.||root") } },
        ConstraintCase { "defaultSeverityNeverReported",
                         "SYN5-CAT[0]",
                         "peri[0]",
                         "divider",
                         std::nullopt,
                         true,
                         {} },
        ConstraintCase { "otherDeviceSkipped", "SYN-9[0]", "peri[0]", "divider", 0, true, {} },
        ConstraintCase { "badLocationSkipped", "SYN5-CAT[0]", "peri", "divider", 0, true, {} }),
    [](const ::testing::TestParamInfo<ConstraintCase> &info) { return info.param.name; });

// checkConstraint is called directly with the test's own constraint, and at most one notice comes
// back.
TEST_P(ConstraintCheckTest, AppendsAtMostOneWholeNotice)
{
    const ConstraintCase &c = GetParam();
    kvtest::KvValidationWorld world;
    auto manager = world.open(QStringLiteral("constraint.orvo"));
    ASSERT_TRUE(manager);
    config_hw::KvDeviceDesign *device = manager->orderedDeviceDesigns().front();
    // Evaluating first makes the personality at ovak[0] and its clock parameter available.
    device->evaluator().evaluateAll();
    personalities::KvPersonality *imposing =
        device->evaluator().personalityAt(QStringLiteral("ovak[0]"));
    ASSERT_NE(imposing, nullptr);
    validation::KvDesignValidator validator({ device }, nullptr, nullptr);
    // The extra fix-up list is passed in but not inspected; only the notices are compared.
    std::vector<validation::KvFixupSpec> extra;
    std::vector<KvDesignNotice> notices;
    validator.checkConstraint(
        imposing, imposing->param(QStringLiteral("clock")),
        std::make_shared<ToldConstraint>(c.device, c.target, c.param, c.severity, c.satisfiable),
        extra, notices);
    EXPECT_EQ(kvtest::designNoticeTexts(notices), c.expected);
}

} // namespace
