// The configuration checks: one error notice per broken rule, in rule order,
// with the same message on the properties involved.
#include "common/KvTestUtil.h"
#include "palpix/model/KvConfiguration.h"
#include "palpix/properties/KvGeneralProperties.h"
#include "palpix/model/KvMcvProperties.h"
#include "palpix/model/KvScvProperties.h"
#include "palpix/model/KvWidgetSet.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace orvo::palpix;
using common::KvProperty;
using orvo::config_toolkit::KvNotice;
using WidgetType = KvEnum::WidgetType;
using TuningMode = KvEnum::TuningMode;

namespace {

// Builds a fresh vector on each call, because notices() appends to the vector it is given. The
// returned list therefore holds only this run's messages, in the order the notices came back.
QStringList messagesOf(KvConfiguration &configuration)
{
    std::vector<KvNotice> notices;
    configuration.notices(notices);
    QStringList messages;
    for (const KvNotice &notice : notices)
        messages.append(notice.message);
    return messages;
}

// Every property a rule can mark, by name.
std::vector<KvProperty *> checkedProperties(KvConfiguration &c, KvWidget *widget)
{
    // Every one of these nine properties is checked in each rule case, whether it is listed as
    // marked or not. The last entry is the fingerCp of the widget passed in, so the list depends
    // on that widget.
    return { c.generalProperties()->multiFreqScanEn(), c.scvProperties()->scvAutotune(),
             c.scvProperties()->scvChargeTransfer(),   c.scvProperties()->scvIdacAutocalEn(),
             c.scvProperties()->scvShieldEn(),         c.scvProperties()->scvShieldTankEn(),
             c.scvProperties()->scvModClkDivider(),    c.mcvProperties()->mcvModClkDivider(),
             widget->properties().fingerCp() };
}

// Describes one broken rule: the widget to start with, how to break the rule, the exact notice
// text, and the property names that should carry it.
struct RuleCase
{
    // Becomes the suffix of the test name through the generator lambda at the end of the
    // instantiation, so it must stay a valid gtest name.
    const char *name;
    WidgetType widgetType;
    // Runs after the named widget has been added. It must break exactly one rule, because the test
    // asserts a single notice.
    std::function<void(KvConfiguration &, KvWidget *)> breakRule;
    // Compared verbatim after UTF-8 conversion, so any change in wording or punctuation fails the
    // case.
    const char *message;
    QStringList marked; // properties that carry the message afterwards
};

// An empty fixture whose only job is to carry the RuleCase parameter.
class KvConfigurationRule : public ::testing::TestWithParam<RuleCase>
{
};

} // namespace

TEST_P(KvConfigurationRule, GivesOneErrorNoticeAndMarksItsProperties)
{
    const RuleCase &rule = GetParam();
    // Each case starts from a default configuration (version 2.0) holding one widget named "W".
    // The finger capacitance messages quote that name.
    KvConfiguration configuration(2, 0);
    KvWidget *widget = configuration.widgetSet()->addWidget(rule.widgetType, QStringLiteral("W"));
    rule.breakRule(configuration, widget);

    std::vector<KvNotice> notices;
    configuration.notices(notices);
    // The assertion stops the test before notices[0] can be read out of range.
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].message, QString::fromUtf8(rule.message));
    EXPECT_TRUE(notices[0].type.sameKind(orvo::config_toolkit::errorNoticeType()));
    ASSERT_TRUE(notices[0].location);
    EXPECT_TRUE(notices[0].location->path().isEmpty());
    EXPECT_TRUE(notices[0].fixups.empty());

    // A rule that marks a property outside its list fails here, because every checked property
    // must otherwise have an empty error text.
    for (KvProperty *property : checkedProperties(configuration, widget)) {
        const QString expected =
            rule.marked.contains(property->name()) ? QString::fromUtf8(rule.message) : QString();
        // The property name is streamed so a failure shows which property differed.
        EXPECT_EQ(property->errorText(), expected) << qPrintable(property->name());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rules, KvConfigurationRule,
    ::testing::Values(
        RuleCase { "MultiFrequencyScan",
                   WidgetType::SCV_BUTTON,
                   [](KvConfiguration &c, KvWidget *) {
                       // Only the scan switch changes, so the default tuning mode already counts
                       // as Tunevo for this rule.
                       c.generalProperties()->multiFreqScanEn()->setTypedValue(true);
                   },
                   "The multi-frequency scan is incompatible with Tunevo",
                   { "MULTI_FREQ_SCAN_EN", "SCV_AUTOTUNE" } },
        RuleCase { "Sinking",
                   WidgetType::LINEAR_SLIDER,
                   [](KvConfiguration &c, KvWidget *) {
                       // Set through the text form, the same way a value read from a file would
                       // arrive.
                       c.scvProperties()->scvChargeTransfer()->setValue(QStringLiteral("SINKING"));
                   },
                   "IDAC sinking mode is incompatible with Tunevo",
                   { "SCV_CHARGE_TRANSFER", "SCV_AUTOTUNE" } },
        RuleCase { "AutoCalibration",
                   WidgetType::SCV_TOUCHPAD,
                   [](KvConfiguration &c, KvWidget *) {
                       // HW is set explicitly, so the rule is broken under a Tunevo mode other
                       // than the default.
                       c.scvProperties()->scvAutotune()->setTypedValue(TuningMode::HW);
                       c.scvProperties()->scvIdacAutocalEn()->setTypedValue(false);
                   },
                   "IDAC auto-calibration should be enabled when Tunevo mode is selected",
                   { "SCV_IDAC_AUTOCAL_EN", "SCV_AUTOTUNE" } },
        RuleCase { "ShieldTank",
                   WidgetType::PROXIMITY,
                   [](KvConfiguration &c, KvWidget *) {
                       // The rule needs an MCV widget in the set alongside shield and shield tank
                       // both on. It marks only the two shield switches, not the tuning mode.
                       c.widgetSet()->addWidget(WidgetType::MCV_BUTTON);
                       c.scvProperties()->scvShieldEn()->setTypedValue(true);
                       c.scvProperties()->scvShieldTankEn()->setTypedValue(true);
                   },
                   "Shield tank electrode cannot be enabled when MCV sensing mode is used",
                   { "SCV_SHIELD_EN", "SCV_SHIELD_TANK_EN" } },
        RuleCase { "ScvModulatorClock",
                   WidgetType::RADIAL_SLIDER,
                   [](KvConfiguration &c, KvWidget *) {
                       c.setPeripheralClockHz(100000000);
                       c.scvProperties()->scvModClkDivider()->setTypedValue(1);
                   },
                   "SCV Modulator clock frequency should not exceed 50 MHz: increase SCV "
                   "modulator clock divider on SCV Settings tab",
                   { "SCV_MOD_CLK_DIVIDER" } },
        RuleCase { "McvModulatorClock",
                   WidgetType::MCV_TOUCHPAD,
                   [](KvConfiguration &c, KvWidget *) {
                       // Same arithmetic as the SCV case, but read through the MCV divider and
                       // reported on the MCV divider only.
                       c.setPeripheralClockHz(100000000);
                       c.mcvProperties()->mcvModClkDivider()->setTypedValue(1);
                   },
                   "MCV Modulator clock frequency should not exceed 50 MHz: increase MCV "
                   "modulator clock divider on MCV Settings tab",
                   { "MCV_MOD_CLK_DIVIDER" } },
        RuleCase { "FingerCapacitanceFullTunevo",
                   WidgetType::SCV_BUTTON,
                   [](KvConfiguration &, KvWidget *w) {
                       // 1.00002 is above 1 by 0.00002. That is more than the configuration's
                       // tolerance of 0.00001, so the value counts as out of range.
                       w->properties().fingerCp()->setTypedValue(1.00002);
                   },
                   "Finger capacitance value for widget W is out of range. The valid "
                   "range is from 0.1 to 1",
                   { "FINGER_CP", "SCV_AUTOTUNE" } },
        RuleCase { "FingerCapacitanceTunevo",
                   WidgetType::SCV_MATRIX_BUTTONS,
                   [](KvConfiguration &c, KvWidget *w) {
                       // Under HW the valid range becomes 0.02 to 20.48. 0.0199 is below 0.02 by
                       // 0.0001, well past the tolerance.
                       c.scvProperties()->scvAutotune()->setTypedValue(TuningMode::HW);
                       w->properties().fingerCp()->setTypedValue(0.0199);
                   },
                   "Finger capacitance value for widget W is out of range. The valid "
                   "range is from 0.02 to 20.48",
                   { "FINGER_CP", "SCV_AUTOTUNE" } }),
    [](const ::testing::TestParamInfo<RuleCase> &info) { return std::string(info.param.name); });

TEST(KvConfigurationChecks, RangesIncludeTheirBoundsWithinTheTolerance)
{
    KvConfiguration configuration(2, 0);
    KvWidget *widget = configuration.widgetSet()->addWidget(WidgetType::SCV_BUTTON);
    auto *fingerCp = widget->properties().fingerCp();
    auto *autotune = configuration.scvProperties()->scvAutotune();

    // 1.000005 is above 1 by 0.000005, which is within the tolerance, so no notice is given.
    fingerCp->setTypedValue(1.000005);
    EXPECT_TRUE(messagesOf(configuration).isEmpty());
    // 0.099995 is below 0.1 by 0.000005, again within the tolerance.
    fingerCp->setTypedValue(0.099995);
    EXPECT_TRUE(messagesOf(configuration).isEmpty());
    // Switching to HW moves the accepted range to 0.02 to 20.48, and both ends are tested next.
    autotune->setTypedValue(TuningMode::HW);
    fingerCp->setTypedValue(0.02);
    EXPECT_TRUE(messagesOf(configuration).isEmpty());
    fingerCp->setTypedValue(20.48);
    EXPECT_TRUE(messagesOf(configuration).isEmpty());
    // A value that is no number is in no range.
    fingerCp->setTypedValue(std::nan(""));
    // A NaN fails the comparison with both ends of the range, giving exactly one notice.
    EXPECT_EQ(messagesOf(configuration).size(), 1);
    // With tuning disabled no finger capacitance range applies, so even 0, 50 and NaN give no
    // notice.
    autotune->setTypedValue(TuningMode::DISABLE);
    for (double value : { 0.0, 50.0, double(std::nan("")) }) {
        fingerCp->setTypedValue(value);
        EXPECT_TRUE(messagesOf(configuration).isEmpty()) << value;
    }

    // Exactly 50 MHz is allowed; a divider of 0 leaves nothing to check.
    configuration.setPeripheralClockHz(100000000);
    // 100 MHz divided by 2 is exactly 50 MHz, the largest frequency allowed.
    auto *divider = configuration.scvProperties()->scvModClkDivider();
    divider->setTypedValue(2);
    EXPECT_TRUE(messagesOf(configuration).isEmpty());
    // Written through setIntValue rather than the typed setter.
    divider->setIntValue(0);
    EXPECT_TRUE(messagesOf(configuration).isEmpty());
    // The clock rules wait for the sensing block's clock.
    configuration.setPeripheralClockHz(0);
    // Divider 1 would break the limit at any real clock, yet with the clock at 0 nothing is
    // reported.
    divider->setTypedValue(1);
    EXPECT_TRUE(messagesOf(configuration).isEmpty());
}

TEST(KvConfigurationChecks, SeveralFailuresInRuleOrderAccumulateOnTheTuningMode)
{
    KvConfiguration configuration(2, 0);
    configuration.widgetSet()->addWidget(WidgetType::SCV_BUTTON, QStringLiteral("A"));
    // B gets 5.0, outside 0.1 to 1 under the default tuning mode. A keeps its default, so only B
    // is named in the last message.
    configuration.widgetSet()
        ->addWidget(WidgetType::LINEAR_SLIDER, QStringLiteral("B"))
        ->properties()
        .fingerCp()
        ->setTypedValue(5.0);
    configuration.generalProperties()->multiFreqScanEn()->setTypedValue(true);
    configuration.scvProperties()->scvChargeTransfer()->setValue(QStringLiteral("SINKING"));
    configuration.scvProperties()->scvIdacAutocalEn()->setTypedValue(false);

    // The messages follow the order of the rules, with the finger capacitance rule last.
    const QStringList expected = {
        "The multi-frequency scan is incompatible with Tunevo",
        "IDAC sinking mode is incompatible with Tunevo",
        "IDAC auto-calibration should be enabled when Tunevo mode is selected",
        "Finger capacitance value for widget B is out of range. The valid range is from 0.1 to 1"
    };
    EXPECT_EQ(messagesOf(configuration), expected);
    // The tuning mode property is marked by all four rules, and its error text is their messages
    // joined by newlines, in notice order.
    EXPECT_EQ(configuration.scvProperties()->scvAutotune()->errorText(), expected.join('\n'));
    // A second run starts from clean error texts; the caller's list grows.
    std::vector<KvNotice> twice;
    configuration.notices(twice);
    configuration.notices(twice);
    // Two runs into one vector give 4 + 4 = 8 notices.
    EXPECT_EQ(twice.size(), 8u);
    // Still four lines, not eight: each run clears the error texts before setting them again.
    EXPECT_EQ(configuration.scvProperties()->scvAutotune()->errorText(), expected.join('\n'));
    // errorsText numbers each message from 1 and ends it with a full stop, one per line.
    EXPECT_EQ(configuration.errorsText(),
              QStringLiteral("1. %1.\n2. %2.\n3. %3.\n4. %4.")
                  .arg(expected[0], expected[1], expected[2], expected[3]));

    // Once fixed, the error texts are gone with the notices.
    configuration.generalProperties()->multiFreqScanEn()->setTypedValue(false);
    configuration.scvProperties()->scvChargeTransfer()->setValue(QStringLiteral("SOURCING"));
    configuration.scvProperties()->scvIdacAutocalEn()->setTypedValue(true);
    // at(1) is widget B, the second widget added.
    configuration.widgetSet()->at(1)->properties().fingerCp()->setTypedValue(0.5);
    // After every rule is satisfied, the earlier error texts on both the tuning mode and B's
    // finger capacitance are empty once this call returns.
    EXPECT_TRUE(configuration.hasNoErrors());
    EXPECT_EQ(configuration.scvProperties()->scvAutotune()->errorText(), QString());
    EXPECT_EQ(configuration.widgetSet()->at(1)->properties().fingerCp()->errorText(), QString());
}

// The SCV rules look at SCV widgets only, but the error texts are cleared
// whatever the widgets.
TEST(KvConfigurationChecks, McvWidgetsAloneBreakNoScvRule)
{
    KvConfiguration configuration(2, 0);
    // The only widget is an MCV touchpad, so none of the SCV rules below has an SCV widget to
    // apply to.
    KvWidget *pad = configuration.widgetSet()->addWidget(WidgetType::MCV_TOUCHPAD);
    configuration.generalProperties()->multiFreqScanEn()->setTypedValue(true);
    configuration.scvProperties()->scvChargeTransfer()->setValue(QStringLiteral("SINKING"));
    configuration.scvProperties()->scvIdacAutocalEn()->setTypedValue(false);
    configuration.scvProperties()->scvShieldEn()->setTypedValue(true);
    configuration.scvProperties()->scvShieldTankEn()->setTypedValue(true);
    // 10.0 is outside the default range of 0.1 to 1, but the MCV widget's finger capacitance is
    // not checked.
    pad->properties().fingerCp()->setTypedValue(10.0);
    // Stale errors are seeded so the test can prove that running the checks clears them even when
    // no rule applies.
    for (KvProperty *property : checkedProperties(configuration, pad))
        property->addError(QStringLiteral("stale"));

    EXPECT_TRUE(messagesOf(configuration).isEmpty());
    for (KvProperty *property : checkedProperties(configuration, pad))
        EXPECT_EQ(property->errorText(), QString()) << qPrintable(property->name());
}
