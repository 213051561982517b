// The evaluation pass of a device's personality evaluator on a chip model
// built in code with dependency links: the order of categories (by
// evaluation priority, ties in the architecture view's order) and, within a
// category, of personalities (dependency depth, then location level, ties in
// the section's order); personalities on no element of the chip; the
// results and notices one personality's evaluation leaves (ordering errors,
// failed validations, value issues with their set-value fix-ups); that a
// repeated pass evaluates nothing; and that the per-personality expression
// memo never hands an early failure to a later parameter.
//
// The chip "soc": tmr[0] (with tmr[0].ch[0]), adc[0], dma[0], uart[0],
// cyc[0] and cyc[1]. adc[0] depends on tmr[0]; dma[0] on adc[0] (listed
// twice) and tmr[0].ch[0]; cyc[0] and cyc[1] on each other.
#include "config_toolkit/config_hw/eval/KvEvaluationOrderSorter.h"
#include "config_toolkit/config_hw/eval/KvPersonalityExprEval.h"

#include "config_toolkit/devicedb/KvDcDevice.h"
#include "config_toolkit/devicedb/KvZuvVantryArchView.h"
#include "config_toolkit/expressions/KvExprEval.h"
#include "config_toolkit/fitter/fitlib/KvResourceHierarchy.h"
#include "config_toolkit/parameters/KvParamString.h"
#include "config_toolkit/parameters/KvParamTemplateString.h"
#include "config_toolkit/personalities/KvPersonality.h"
#include "config_toolkit/personalities/KvPersonalityTemplateData.h"
#include "config_toolkit/projmgmt/KvDesignFileElementPersonalities.h"

#include "common/KvTestUtil.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

namespace {

using namespace orvo::config_toolkit;
using fitter::fitlib::KvChipElementDependencies;
using fitter::fitlib::KvChipElementList;
using fitter::fitlib::KvChipElementSpec;
using fitter::fitlib::KvFitChipLocation;
using personalities::KvEvaluationOrderSorter;
using personalities::KvPersonality;
using personalities::KvPersonalityExprEval;
using personalities::KvPersonalityTemplateData;
using validation::KvFixupDataKey;

// A text parameter whose value names its problems: "bad1" one, "bad2" two,
// each with suggested values.
class EvalPassCheckedParam : public parameters::KvParamString
{
public:
    using KvParamString::KvParamString;

    // Builds the issues in a fixed order: "bad1" and "bad2" both get the first problem and only
    // "bad2" adds the second, so "bad2" yields first then second, and any other value, such as the
    // default "ok", yields none. Each issue carries code -1, this parameter's id and (value,
    // display name) pairs; the pass turns each pair into one set-value fix-up, as the two-issue
    // test checks.
    std::vector<parameters::KvParamValueError> valueErrors() const override
    {
        std::vector<parameters::KvParamValueError> issues;
        if (value() == QLatin1String("bad1") || value() == QLatin1String("bad2"))
            issues.push_back(
                { KvError(-1, "first problem"), id(), { { "1", "One" }, { "2", "Two" } } });
        if (value() == QLatin1String("bad2"))
            issues.push_back({ KvError(-1, "second problem"), id(), { { "3", "Three" } } });
        return issues;
    }
};

class EvalPassCheckedTemplate : public parameters::KvParamTemplateString
{
public:
    using KvParamTemplateString::KvParamTemplateString;

    // Personalities made from the probe template get their "mode" parameter from here, so it is an
    // EvalPassCheckedParam copied from this template and its valueErrors override is what the
    // evaluator sees.
    std::unique_ptr<parameters::KvParam> createParam() const override
    {
        return std::make_unique<EvalPassCheckedParam>(*this);
    }
};

// A read-only text parameter: its default is evaluated on every pass.
std::unique_ptr<parameters::KvParamTemplate> evalPassString(const QString &id, const QString &name,
                                                            const QString &defaultValue)
{
    return std::make_unique<parameters::KvParamTemplateString>(id, name, "g", "d", defaultValue,
                                                               "true", "false", "false");
}

std::unique_ptr<KvPersonalityTemplateData>
evalPassTemplate(const QString &id,
                 std::vector<std::unique_ptr<parameters::KvParamTemplate>> params)
{
    // The id doubles as the template's name and the suffix of its library path; dependencies,
    // exposed members and DRCs stay empty, and the parameters keep the vector's order, which is
    // the order the pass walks them in the ordered template.
    return std::make_unique<KvPersonalityTemplateData>(
        id, id, "lib/" + id, KvVersion(1, 0, -1, -1), QString(), QHash<QString, KvVersion>(),
        personalities::KvPersonalityDependencies(), QHash<QString, QString>(), std::move(params),
        std::vector<personalities::KvPersonalityDrc>(), personalities::KvPersonalityFirmware(),
        QFileInfo());
}

struct EvalPassTemplates
{
    EvalPassTemplates()
    {
        std::vector<std::unique_ptr<parameters::KvParamTemplate>> probeParams;
        // The probe's parameters in order: the recorded "period", then the checked "mode", whose
        // default "ok" raises no issue.
        probeParams.push_back(evalPassString("period", "Period", "100"));
        probeParams.push_back(std::make_unique<EvalPassCheckedTemplate>(
            "mode", "Mode", "g", "d", "ok", "true", "true", "false"));
        probe = evalPassTemplate("probe", std::move(probeParams));

        // "early" and "again" ask the same text; only "again" comes after
        // the parameter it names.
        std::vector<std::unique_ptr<parameters::KvParamTemplate>> orderedParams;
        // Because of that order, "early" fails with the ordering error (state 2) while "again"
        // gets "x" (state 1).
        orderedParams.push_back(evalPassString("early", "Early", "`${base}`"));
        orderedParams.push_back(evalPassString("base", "Base", "x"));
        orderedParams.push_back(evalPassString("again", "Again", "`${base}`"));
        ordered = evalPassTemplate("ordered", std::move(orderedParams));
    }

    std::unique_ptr<KvPersonalityTemplateData> probe;
    std::unique_ptr<KvPersonalityTemplateData> ordered;
};

const EvalPassTemplates &evalPassTemplates()
{
    // Built once on first use and shared by every test; the function-local static lives until the
    // program ends, so the templates outlive every personality made from them.
    static const EvalPassTemplates templates;
    return templates;
}

std::unique_ptr<KvChipElementSpec> evalPassElement(const QString &text,
                                                   KvChipElementList &&children = {})
{
    // The text gives both the parsed location and the element's name; ports, muxes, switches,
    // wires, attachments and registers are all empty, so only the tree shape and the dependency
    // links matter to these tests.
    return std::make_unique<KvChipElementSpec>(
        KvFitChipLocation::fromString(text), text, QString(), fitter::fitlib::KvFitChipPortGroups(),
        std::move(children), fitter::fitlib::KvFitChipMuxList(),
        fitter::fitlib::KvFitChipSwitchList(), fitter::fitlib::KvFitChipWireList(),
        fitter::fitlib::KvFitChipAttachments(), std::vector<fitter::fitlib::KvFitChipRegister>());
}

struct EvalPassCategory
{
    QString name;
    int evalPriority;
    QString pattern;
};

class EvalPassDevice : public ::testing::Test
{
protected:
    EvalPassDevice() : section(nullptr)
    {
        KvChipElementList channels;
        channels.push_back(evalPassElement("tmr[0].ch[0]"));
        KvChipElementList top;
        top.push_back(evalPassElement("tmr[0]", std::move(channels)));
        for (const char *text : { "adc[0]", "dma[0]", "uart[0]", "cyc[0]", "cyc[1]" })
            top.push_back(evalPassElement(text));
        // The indexes follow the push order above: tmr[0], adc[0], dma[0], uart[0] (index 3, which
        // has no links), cyc[0], cyc[1]. The raw pointers stay valid after top is moved into the
        // chip, because moving a vector of unique_ptr keeps each element at its address.
        KvChipElementSpec *tmr = top[0].get();
        KvChipElementSpec *channel = tmr->children[0].get();
        KvChipElementSpec *adc = top[1].get();
        KvChipElementSpec *dma = top[2].get();
        KvChipElementSpec *cyc0 = top[4].get();
        KvChipElementSpec *cyc1 = top[5].get();
        // Each entry maps an element to the elements it depends on; dma[0] lists adc[0] twice so a
        // duplicate can be seen to add no depth, and the cyc pair forms a cycle the sorter must
        // end.
        const KvChipElementDependencies dependencies {
            { adc, { tmr } },
            { dma, { adc, adc, channel } },
            { cyc0, { cyc1 } },
            { cyc1, { cyc0 } },
        };
        chip = fitter::fitlib::makeChipElementSpec(
            "soc", std::move(top), fitter::fitlib::KvFitChipMuxList(),
            fitter::fitlib::KvFitChipSwitchList(), fitter::fitlib::KvFitChipWireList(),
            fitter::fitlib::KvFitChipAttachments(), dependencies, KvChipElementDependencies());
        // The evaluator reaches the architecture view through this path in the device's cache,
        // which useCategories fills; cache points at the fixture's member, so both use one store.
        device.name = "MPN-P";
        device.archViewPath = "memory:arch";
        device.cache = &cache;
    }

    // Seeds the architecture view once, before the first pass.
    void useCategories(const std::vector<EvalPassCategory> &categories)
    {
        auto view = std::make_shared<devicedb::KvZuvVantryArchView>();
        for (const EvalPassCategory &c : categories) {
            devicedb::KvResourceCategory category;
            category.fileName = c.name;
            category.displayName = c.name;
            category.evalPriority = c.evalPriority;
            view->categories.push_back({ category, QRegularExpression(c.pattern) });
        }
        // The loader ignores its arguments and hands back the prepared view, so the view's
        // category order becomes the tie-break order between equal priorities.
        cache.getOrLoad<devicedb::KvZuvVantryArchView>(
            device.archViewPath, false, [view](const QString &, bool) {
                return KvResultOrError<std::shared_ptr<devicedb::KvZuvVantryArchView>>(view);
            });
    }

    std::unique_ptr<KvPersonalityExprEval> makeEvaluator()
    {
        // "dev0" and "MPN-P" reappear in notices as the second ownerPath entry and the start of
        // ownerPathDisplay; the section is where the evaluator finds the placed personalities, and
        // the remaining pointers are null.
        return std::make_unique<KvPersonalityExprEval>(
            chip.get(), &device, "dev0", "MPN-P", nullptr, nullptr, QFileInfo(), &section, nullptr);
    }

    // A probe whose every evaluation is recorded by location.
    KvPersonality *placeProbe(const QString &location)
    {
        auto personality = std::make_shared<KvPersonality>(*evalPassTemplates().probe,
                                                           KvFitChipLocation(location));
        // The added evaluation appends the location to evaluated and succeeds, so evaluated lists
        // locations in the order the pass reached each probe's "period"; a pass that adds nothing
        // shows nothing was evaluated again.
        personality->param("period")->addEvaluation(
            [this, location](const parameters::KvExprCallback &) {
                evaluated << location;
                return KvError::success();
            },
            false);
        EXPECT_FALSE(section.addPersonality(personality).isError());
        return personality.get();
    }

    KvPersonality *placeOrdered(const QString &location)
    {
        auto personality = std::make_shared<KvPersonality>(*evalPassTemplates().ordered,
                                                           KvFitChipLocation(location));
        EXPECT_FALSE(section.addPersonality(personality).isError());
        return personality.get();
    }

    const KvChipElementSpec *element(const char *text) const
    {
        return chip->findNode(KvFitChipLocation(text));
    }

    std::unique_ptr<fitter::fitlib::KvResourceHierarchy> chip;
    devicedb::KvDeviceDataCache cache;
    devicedb::KvDcDevice device;
    projmgmt::KvDesignFileElementPersonalities section;
    // Locations in evaluation order, appended by each probe's recorded evaluation.
    QStringList evaluated;
};

// Matches any location, so one category holds every personality and only the order inside a
// category is under test.
const QString evalPassAll = QStringLiteral(".*");

// Two categories, the first of the view holding uart[0], the second adc[0].
struct EvalPassPriorityCase
{
    const char *name;
    int uartPriority;
    int adcPriority;
    QStringList order;
};

void PrintTo(const EvalPassPriorityCase &c, std::ostream *os) { *os << c.name; }

class EvalPassPriorityTable : public EvalPassDevice,
                              public ::testing::WithParamInterface<EvalPassPriorityCase>
{
};

TEST_P(EvalPassPriorityTable, CategoriesGoByPriorityThenViewOrder)
{
    const EvalPassPriorityCase &c = GetParam();
    // serial is listed first in the view, so it comes first whenever the two priorities are equal.
    useCategories({ { "serial", c.uartPriority, "^uart\\[\\d+\\]$" },
                    { "analog", c.adcPriority, "^adc\\[\\d+\\]$" } });
    // adc[0] is the deeper element and comes first in the section: the
    // order below comes from the categories alone.
    placeProbe("adc[0]");
    placeProbe("uart[0]");
    auto evaluator = makeEvaluator();
    evaluator->evaluateAll();
    EXPECT_EQ(evaluated, c.order);
}

// Lower evalPriority runs first: serial (uart) at 10 and analog (adc) at 5 puts adc[0] ahead,
// swapping the numbers puts uart[0] ahead, and equal 7s fall back to the view's order, serial
// before analog.
INSTANTIATE_TEST_SUITE_P(
    Priorities, EvalPassPriorityTable,
    ::testing::Values(EvalPassPriorityCase { "TenThenFive", 10, 5, { "adc[0]", "uart[0]" } },
                      EvalPassPriorityCase { "FiveThenTen", 5, 10, { "uart[0]", "adc[0]" } },
                      EvalPassPriorityCase { "EqualKeepView", 7, 7, { "uart[0]", "adc[0]" } }),
    [](const ::testing::TestParamInfo<EvalPassPriorityCase> &info) { return info.param.name; });

TEST_F(EvalPassDevice, WithinACategoryDepthComesFirstThenLevelThenSectionOrder)
{
    useCategories({ { "all", 1, evalPassAll } });
    // Placed in an order unlike the expected one, so the result can only come from the sorter.
    for (const char *location : { "dma[0]", "tmr[0].ch[0]", "adc[0]", "uart[0]", "tmr[0]" })
        placeProbe(location);
    auto evaluator = makeEvaluator();
    evaluator->evaluateAll();
    // Depths: tmr[0], uart[0] and tmr[0].ch[0] 0, adc[0] 1, dma[0] 2 (adc
    // listed twice counts once). The channel's level 2 puts it after the two
    // top-level blocks but before adc[0]: depth is compared first. tmr[0]
    // and uart[0] tie and keep the section's order.
    EXPECT_EQ(evaluated, QStringList({ "tmr[0]", "uart[0]", "tmr[0].ch[0]", "adc[0]", "dma[0]" }));
}

TEST_F(EvalPassDevice, SorterMemoisesDepthsAndEndsOnCycles)
{
    KvEvaluationOrderSorter sorter(chip.get());
    // Depth is one more than the deepest dependency: tmr[0] has none so 0, adc[0] = 1 + 0 = 1,
    // dma[0] = 1 + max(adc[0] 1, tmr[0].ch[0] 0) = 2. Level follows nesting: a top element is 1,
    // its channel 2.
    EXPECT_EQ(sorter.depthOf(element("dma[0]")), 2);
    EXPECT_EQ(sorter.depthOf(element("adc[0]")), 1);
    EXPECT_EQ(sorter.depthOf(element("tmr[0].ch[0]")), 0);
    EXPECT_EQ(sorter.levelOf(element("tmr[0].ch[0]")), 2);
    EXPECT_EQ(sorter.levelOf(element("dma[0]")), 1);

    // cyc[0] -> cyc[1] -> cyc[0]: met again while its own depth is computed,
    // cyc[0] counts 0 there; cyc[1] thus has depth 1 and cyc[0] depth 2, and
    // both stay as memoised.
    EXPECT_EQ(sorter.depthOf(element("cyc[0]")), 2);
    // Were cyc[1] recomputed from cyc[0]'s final depth it would be 1 + 2 = 3; getting 1 shows the
    // stored value is returned.
    EXPECT_EQ(sorter.depthOf(element("cyc[1]")), 1);

    // Personalities on the cycle sort by those depths; one off the chip
    // counts (0, 0) and so comes before one at depth 0, level 1.
    auto first =
        std::make_shared<KvPersonality>(*evalPassTemplates().probe, KvFitChipLocation("cyc[0]"));
    auto second =
        std::make_shared<KvPersonality>(*evalPassTemplates().probe, KvFitChipLocation("cyc[1]"));
    auto off =
        std::make_shared<KvPersonality>(*evalPassTemplates().probe, KvFitChipLocation("ghost[0]"));
    auto plain =
        std::make_shared<KvPersonality>(*evalPassTemplates().probe, KvFitChipLocation("uart[0]"));
    // Given in the reverse of the expected order; the (depth, level) keys are ghost (0,0), uart[0]
    // (0,1), cyc[1] (1,1), cyc[0] (2,1).
    std::vector<KvPersonality *> list { first.get(), second.get(), plain.get(), off.get() };
    sorter.sort(list);
    EXPECT_EQ(list,
              (std::vector<KvPersonality *> { off.get(), plain.get(), second.get(), first.get() }));
}

TEST_F(EvalPassDevice, PersonalityOffTheChipIsNeitherEvaluatedNorReported)
{
    useCategories({ { "all", 1, evalPassAll } });
    KvPersonality *ghost = placeProbe("ghost[0]");
    KvPersonality *real = placeProbe("uart[0]");
    // Both would raise one value issue through "mode"; only the personality placed on the chip
    // turns it into a notice.
    ASSERT_FALSE(ghost->setParamValue("mode", "bad1").isError());
    ASSERT_FALSE(real->setParamValue("mode", "bad1").isError());
    auto evaluator = makeEvaluator();

    const std::vector<KvDesignNotice> notices = evaluator->evaluateAll();
    ASSERT_EQ(notices.size(), 1u);
    // ownerPath is "hw", the device id, the location, the template key, then the parameter id, so
    // index 2 is the location.
    EXPECT_EQ(notices[0].ownerPath.at(2), "uart[0]");
    EXPECT_EQ(evaluated, QStringList({ "uart[0]" }));
    // State 0 means no result was recorded, so none of the ghost's parameters was touched by the
    // pass.
    for (const parameters::KvParam *parameter : ghost->orderedParams())
        EXPECT_EQ(evaluator->lookupParameterResult(ghost, parameter).state, 0)
            << parameter->id().toStdString();
    // Asking for the ghost's period through its own context chain finds no recorded result and so
    // gets the ordering error rather than the default "100".
    const expressions::KvExprItem period = expressions::KvExprEval::evaluateAs(
        *evaluator->contextChain(ghost, true), "`${period}`", expressions::STRING);
    ASSERT_TRUE(period.isError());
    EXPECT_EQ(period.value().toString(),
              "Unable to evaluate 'Period'. Internal error: Incorrect parameter ordering.");
}

// A parameter naming a later one fails with the ordering error; a later
// parameter asking the very same text gets the real value and no notice
// (the failure was not kept in the expression memo).
TEST_F(EvalPassDevice, OrderingErrorIsReportedOnlyWhereItHappens)
{
    useCategories({ { "all", 1, evalPassAll } });
    KvPersonality *ordered = placeOrdered("uart[0]");
    auto evaluator = makeEvaluator();

    const std::vector<KvDesignNotice> notices = evaluator->evaluateAll();
    ASSERT_EQ(notices.size(), 1u);
    const QString ordering =
        "Unable to evaluate 'Base'. Internal error: Incorrect parameter ordering.";
    EXPECT_EQ(notices[0].message, ordering);
    EXPECT_EQ(notices[0].ownerPath.back(), "early");
    EXPECT_TRUE(notices[0].fixups.empty());
    // State 2 is a failed result whose error keeps the ordering message; state 1 with code 0 below
    // is a successful one.
    const auto early = evaluator->lookupParameterResult(ordered, ordered->param("early"));
    EXPECT_EQ(early.state, 2);
    EXPECT_EQ(early.error.message(), ordering);

    const auto again = evaluator->lookupParameterResult(ordered, ordered->param("again"));
    EXPECT_EQ(again.state, 1);
    EXPECT_EQ(again.error.code, 0);
    // again holds base's value, so the memo did not replay early's failure for the same text.
    EXPECT_EQ(ordered->param("again")->value(), "x");
}

TEST_F(EvalPassDevice, FailedValidationGivesOneNoticeWithoutFixups)
{
    useCategories({ { "all", 1, evalPassAll } });
    KvPersonality *probe = placeProbe("adc[0]");
    parameters::KvParam *mode = probe->param("mode");
    // Refused before its value is looked at: the value's issues are not
    // asked for.
    ASSERT_FALSE(probe->setParamValue("mode", "bad2").isError());
    // This evaluation fails with -7, so the value's own two issues are never asked for and the
    // notice count stays one.
    mode->addEvaluation([](const parameters::KvExprCallback &) { return KvError(-7, "refused"); },
                        false);
    auto evaluator = makeEvaluator();

    const std::vector<KvDesignNotice> notices = evaluator->evaluateAll();
    ASSERT_EQ(notices.size(), 1u);
    const KvDesignNotice &notice = notices[0];
    EXPECT_EQ(notice.ownerPath,
              (std::vector<QString> { "hw", "dev0", "adc[0]", evalPassTemplates().probe->key(),
                                      "mode" }));
    // Display path: the device name, the location, then the parameter's display name in brackets.
    EXPECT_EQ(notice.ownerPathDisplay, "MPN-P: adc[0] [Mode]");
    EXPECT_EQ(notice.severity, 0);
    EXPECT_EQ(notice.message, "refused");
    EXPECT_TRUE(notice.fixups.empty());
    EXPECT_TRUE(notice.isRootCause);
    const auto result = evaluator->lookupParameterResult(probe, mode);
    EXPECT_EQ(result.state, 2);
    EXPECT_EQ(result.error.code, -7);
    EXPECT_EQ(result.error.message(), "refused");
    // The failing "mode" leaves "period" successful; its error is KvError::success(), whose
    // message reads "Success!".
    const auto period = evaluator->lookupParameterResult(probe, probe->param("period"));
    EXPECT_EQ(period.state, 1);
    EXPECT_EQ(period.error.message(), "Success!");
}

TEST_F(EvalPassDevice, TwoValueIssuesGiveTwoNoticesWithSetValueFixups)
{
    useCategories({ { "all", 1, evalPassAll } });
    KvPersonality *probe = placeProbe("adc[0]");
    ASSERT_FALSE(probe->setParamValue("mode", "bad2").isError());
    auto evaluator = makeEvaluator();

    const std::vector<KvDesignNotice> notices = evaluator->evaluateAll();
    ASSERT_EQ(notices.size(), 2u);
    EXPECT_EQ(notices[0].message, "first problem");
    EXPECT_EQ(notices[1].message, "second problem");
    // The data each fix-up must carry: the device id, the location (also its display name here),
    // the parameter id, the suggested value and the parameter's display name.
    const auto fixupData = [](const char *value) {
        return std::unordered_map<int, QString> {
            { KvFixupDataKey::DEVICE_ID, "dev0" },
            { KvFixupDataKey::LOCATION, "adc[0]" },
            { KvFixupDataKey::LOCATION_DISPLAY_NAME, "adc[0]" },
            { KvFixupDataKey::PARAM_ID, "mode" },
            { KvFixupDataKey::PARAM_VALUE, value },
            { KvFixupDataKey::PARAM_DISPLAY_NAME, "Mode" },
        };
    };
    // The data keys are the stored numbers 0 to 5.
    ASSERT_EQ(KvFixupDataKey::DEVICE_ID, 0);
    ASSERT_EQ(KvFixupDataKey::PARAM_DISPLAY_NAME, 5);
    // Per notice, each pair is a suggested value and the description built from its display name;
    // ("1", "One") becomes "Set parameter value to 'One'".
    const std::vector<std::vector<std::pair<const char *, const char *>>> expected {
        { { "1", "Set parameter value to 'One'" }, { "2", "Set parameter value to 'Two'" } },
        { { "3", "Set parameter value to 'Three'" } },
    };
    for (std::size_t n = 0; n < notices.size(); ++n) {
        EXPECT_EQ(notices[n].severity, 0);
        EXPECT_EQ(notices[n].ownerPath.back(), "mode");
        ASSERT_EQ(notices[n].fixups.size(), expected[n].size()) << n;
        for (std::size_t f = 0; f < expected[n].size(); ++f) {
            const validation::KvFixupSpec &fixup = notices[n].fixups[f];
            EXPECT_EQ(fixup.action, validation::KvFixupAction::PARAMETER_VALUE);
            EXPECT_EQ(fixup.description, expected[n][f].second);
            EXPECT_EQ(fixup.data, fixupData(expected[n][f].first)) << n << "/" << f;
        }
    }
    // The parameter's own result joins both issues: the first issue's code (-1) and the messages
    // joined by a newline, as joinIssueMessages does.
    const auto mode = evaluator->lookupParameterResult(probe, probe->param("mode"));
    EXPECT_EQ(mode.state, 2);
    EXPECT_EQ(mode.error.code, -1);
    EXPECT_EQ(mode.error.message(), "first problem\nsecond problem");
}

TEST_F(EvalPassDevice, SecondPassEvaluatesNothingUntilMarkedDirty)
{
    useCategories({ { "all", 1, evalPassAll } });
    placeProbe("adc[0]");
    KvPersonality *uart = placeProbe("uart[0]");
    ASSERT_FALSE(uart->setParamValue("mode", "bad1").isError());
    auto evaluator = makeEvaluator();

    // The first pass evaluates both probes and yields the single "bad1" notice from uart[0];
    // adc[0] keeps "ok".
    const std::vector<KvDesignNotice> first = evaluator->evaluateAll();
    ASSERT_EQ(evaluated.size(), 2);
    // Without markDirty the second pass reuses the first pass's results: the recorded evaluation
    // does not run, yet the same notices come back.
    const std::vector<KvDesignNotice> second = evaluator->evaluateAll();
    EXPECT_EQ(evaluated.size(), 2) << "nothing evaluated again";
    ASSERT_EQ(second.size(), first.size());
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(second[0].ownerPath, first[0].ownerPath);
    EXPECT_EQ(second[0].message, first[0].message);
    EXPECT_EQ(second[0].fixups.size(), first[0].fixups.size());

    // markDirty makes the next pass evaluate everything again, so each probe records once more: 2
    // + 2 = 4.
    evaluator->markDirty();
    evaluator->evaluateAll();
    EXPECT_EQ(evaluated.size(), 4);
}

TEST(EvalPassStatics, JoinIssueMessagesAndResourceLocations)
{
    // An empty issue list gives a success code of 0.
    EXPECT_EQ(KvPersonalityExprEval::joinIssueMessages({}).code, 0);
    // The messages are joined with a newline and only the ends of the whole text trimmed: " one "
    // + "\n" + "two\n" gives "one \ntwo", keeping the inner space; the code is the first issue's,
    // -1.
    const KvError joined = KvPersonalityExprEval::joinIssueMessages(
        { { KvError(-1, " one "), "a", {} }, { KvError(-2, "two\n"), "b", {} } });
    EXPECT_EQ(joined.code, -1);
    EXPECT_EQ(joined.message(), "one \ntwo");

    fitter::fitlib::KvResourceHierarchy bare("soc");
    EXPECT_TRUE(KvPersonalityExprEval::collectResourceLocations(&bare).isEmpty());
    // The name and number give "blk[0]"; the child's text is its parent's, a dot, then its own
    // "sub[1]", and the set holds one text per element.
    auto *blk = bare.addElement(nullptr, "blk", 0, "Block");
    bare.addElement(blk, "sub", 1, "Sub");
    EXPECT_EQ(KvPersonalityExprEval::collectResourceLocations(&bare),
              (QSet<QString> { "blk[0]", "blk[0].sub[1]" }));
}

} // namespace
