/*
 * Exercises KvPersonality, built from a personality template and a chip location: how it creates
 * its parameters, its names and identifiers, setParamValue with plain ids and "id#MUX#index" arm
 * references, its modified signal, ownership of the design context, and clone. KvNamingContext is
 * a fake design context that can rename the resource and report its own destruction.
 * KvConstrainedTemplate and KvConstrainedParam form a parameter kind with a chosen list of
 * constraints. pinTemplate builds the shared test template, and snapshot records every parameter
 * and arm value so a test can check that one call changed exactly one entry. Free helpers for
 * owner paths, owner display texts and identifier cleaning are covered at the end.
 */
#include "config_toolkit/parameters/KvParametersFixtures.h"

#include "common/KvTestUtil.h"

#include "config_toolkit/parameters/KvConstraintBase.h"
#include "config_toolkit/parameters/KvParamMux.h"
#include "config_toolkit/parameters/KvParamMuxArm.h"
#include "config_toolkit/parameters/KvParamTemplateMux.h"
#include "config_toolkit/parameters/KvParamTemplateString.h"
#include "config_toolkit/personalities/KvPersonality.h"
#include "config_toolkit/personalities/KvPersonalityTemplateData.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace {

using namespace orvo::config_toolkit;
using fitter::fitlib::KvFitChipLocation;
using parameters::KvParam;
using parameters::KvParamMux;
using personalities::KvPersonality;
using personalities::KvPersonalityTemplateData;

// A design context that names the resource, and tells when it is destroyed.
class KvNamingContext : public kvtest::KvFakeDesignContext
{
public:
    // An empty display makes displayNameOf fall back to the location text. When given, destroyed
    // must outlive the context, since the destructor writes through it.
    explicit KvNamingContext(const QString &display = QString(), bool *destroyed = nullptr)
        : m_display(display), m_destroyed(destroyed)
    { }
    // Setting the flag lets a test see whether the personality deleted the context it owned, for
    // example when a second context replaces it or the personality goes out of scope.
    ~KvNamingContext() override
    {
        if (m_destroyed)
            *m_destroyed = true;
    }
    // Returns the one fixed display text for every location, or echoes the location when none was
    // given. The personality's displayName starts from this.
    QString displayNameOf(const QString &location) const override
    {
        return m_display.isEmpty() ? location : m_display;
    }

private:
    QString m_display;
    // Not owned; null means no test is watching this context.
    bool *m_destroyed;
};

// A parameter kind that imposes one constraint per target given.
class KvConstrainedTemplate;
// Reports type STRING but takes its template by reference and keeps a pointer to it, so the
// template must outlive every param it creates.
class KvConstrainedParam : public KvParam
{
public:
    explicit KvConstrainedParam(const KvConstrainedTemplate &t);
    parameters::KvParamType type() const override { return parameters::KvParamType::STRING; }
    const parameters::KvParamTemplate &paramTemplate() const override;
    std::vector<std::shared_ptr<validation::KvConstraintBase>> constraints() const override;

private:
    // Points at the creating template; constraints() reads the target list from here on each call.
    const KvConstrainedTemplate *m_template;
};

class KvConstrainedTemplate : public parameters::KvParamTemplate
{
public:
    // The id doubles as the name. The targets are moved in and read by every param created from
    // this template.
    KvConstrainedTemplate(const QString &id, QStringList targets)
        : KvParamTemplate(id, id, QString(), QString(), QString(), "true", "true", "false"),
          targets(std::move(targets))
    { }
    // Each call yields a fresh param bound to this very template object.
    std::unique_ptr<KvParam> createParam() const override
    {
        return std::make_unique<KvConstrainedParam>(*this);
    }
    QStringList targets;
};

KvConstrainedParam::KvConstrainedParam(const KvConstrainedTemplate &t) : KvParam(t), m_template(&t)
{ }

const parameters::KvParamTemplate &KvConstrainedParam::paramTemplate() const { return *m_template; }

// Builds one constraint per target, in the order the targets were given, each carrying "dev" and
// this param's id. An empty target list gives an empty vector. Example: id "b" with targets
// {"x[0]","y[0]"} gives b@x[0] then b@y[0].
std::vector<std::shared_ptr<validation::KvConstraintBase>> KvConstrainedParam::constraints() const
{
    std::vector<std::shared_ptr<validation::KvConstraintBase>> all;
    for (const QString &target : m_template->targets)
        all.push_back(std::make_shared<validation::KvConstraintBase>("dev", target, id(),
                                                                     std::nullopt, QString()));
    return all;
}

// The display name is the upper-cased id, so "drive" becomes "DRIVE", which the owner display test
// expects. editable is passed as text so a read-only parameter can be made with "false".
std::unique_ptr<parameters::KvParamTemplate>
stringTemplate(const QString &id, const QString &defaultValue, const QString &editable = "true")
{
    return std::make_unique<parameters::KvParamTemplateString>(
        id, id.toUpper(), "g", "d", defaultValue, "true", editable, "false");
}

// Template pin 2.1: drive (editable), level (read-only), a second drive
// (dropped: the first of an id wins) and the mux m of two arms.
std::unique_ptr<KvPersonalityTemplateData> pinTemplate()
{
    // Version 2.1 shows up in the personality id as "pin-2.1".
    auto t = std::make_unique<KvPersonalityTemplateData>("pin", "Pin", "lib/pin",
                                                         KvVersion(2, 1, -1, -1));
    t->addParamTemplate(stringTemplate("drive", "strong"));
    t->addParamTemplate(stringTemplate("level", "high", "false"));
    // Same id as the first entry. The identity test checks that only the first survives, keeping
    // its position and its "strong" default.
    t->addParamTemplate(stringTemplate("drive", "weak"));
    // Two arms that differ only in their last flag. The mux "m" holds both, so arm indices 0 and 1
    // are valid and 2 is not.
    std::vector<parameters::KvParamMuxArmTemplate> arms {
        { "in0", "", "", "true", "false", "false" },
        { "in1", "", "", "true", "false", "true" },
    };
    t->addParamTemplate(std::make_unique<parameters::KvParamTemplateMux>(
        "m", "Mux", "g", std::vector<QString> { "com[0]" }, std::move(arms), "", "false"));
    return t;
}

// A function-local static, so every caller gets the same object and the fixture may keep a
// reference to it.
const KvFitChipLocation &pinLocation()
{
    static const KvFitChipLocation location =
        KvFitChipLocation::fromString("ovak[0].port[3].pin[2]");
    return location;
}

// qobject_cast gives null when "m" is not a KvParamMux, and the result is dereferenced, so this
// only works on personalities built from pinTemplate.
KvParamMux &muxOf(const KvPersonality &p) { return *qobject_cast<KvParamMux *>(p.param("m")); }

// Every value a personality holds: its parameters' and its mux arms'.
std::map<QString, QString> snapshot(const KvPersonality &p)
{
    // Keys mix parameter ids ("drive", "m") and arm references such as "m#MUX#1", so one map
    // covers every value setParamValue can reach.
    std::map<QString, QString> values;
    for (const QString &id : p.paramOrder())
        values[id] = p.param(id)->value();
    for (const auto &arm : muxOf(p).arms())
        values[arm->reference()] = arm->value();
    return values;
}

class PersonalityTest : public ::testing::Test
{
protected:
    // Declared before personality so the template is built first and destroyed last; the
    // personality keeps a pointer to it, and personalityTemplate() returns pin.get().
    std::unique_ptr<KvPersonalityTemplateData> pin = pinTemplate();
    KvPersonality personality { *pin, pinLocation() };
};

// --- Identity and names ---------------------------------------------------------------

TEST_F(PersonalityTest, IdentityAndParametersInTemplateOrder)
{
    // The id joins the location text and the template key: "ovak[0].port[3].pin[2]" + ":" +
    // "pin-2.1".
    EXPECT_EQ(personality.id(), "ovak[0].port[3].pin[2]:pin-2.1");
    EXPECT_EQ(personality.location(), "ovak[0].port[3].pin[2]");
    EXPECT_EQ(personality.chipLocation(), pinLocation());
    EXPECT_EQ(personality.personalityTemplate(), pin.get());
    // The default name is the location made into an identifier: brackets and dots become single
    // underscores, and the trailing one is dropped.
    EXPECT_EQ(personality.defaultName(), "ovak_0_port_3_pin_2");
    EXPECT_EQ(personality.lockReason(), "");
    // The second "drive" is dropped; the first keeps its place and default.
    EXPECT_EQ(personality.paramOrder(), (std::list<QString> { "drive", "level", "m" }));
    EXPECT_EQ(personality.params().size(), 3u);
    const std::vector<KvParam *> ordered { personality.param("drive"), personality.param("level"),
                                           personality.param("m") };
    // orderedParams must follow paramOrder, not the order in which params() happens to hold them.
    EXPECT_EQ(personality.orderedParams(), ordered);
    EXPECT_EQ(personality.param("drive")->value(), "strong");
    // An unknown id gives null rather than an error.
    EXPECT_EQ(personality.param("nope"), nullptr);
    // No design context: the parameters answer from their own.
    EXPECT_NE(personality.param("drive")->designContext(), nullptr);
}

TEST(PersonalityEmptyTemplate, NoParametersNoConstraints)
{
    // With no parameter templates, the personality still gets a full id, "a[0]:e-1.0".
    KvPersonalityTemplateData empty("e", "E", "e", KvVersion(1, 0, -1, -1));
    KvPersonality p(empty, KvFitChipLocation::fromString("a[0]"));
    EXPECT_TRUE(p.params().empty());
    EXPECT_TRUE(p.paramOrder().empty());
    EXPECT_TRUE(p.paramConstraints().empty());
    EXPECT_EQ(p.id(), "a[0]:e-1.0");
}

TEST(PersonalityConstraints, EveryParameterInParameterOrder)
{
    KvPersonalityTemplateData t("c", "C", "c", KvVersion(1, 0, -1, -1));
    t.addParamTemplate(
        std::make_unique<KvConstrainedTemplate>("b", QStringList { "x[0]", "y[0]" }));
    // Contributes no constraint, so it must leave no gap or empty entry in the result.
    t.addParamTemplate(std::make_unique<KvConstrainedTemplate>("none", QStringList {}));
    t.addParamTemplate(std::make_unique<KvConstrainedTemplate>("a", QStringList { "z[0]" }));
    KvPersonality p(t, KvFitChipLocation::fromString("a[0]"));
    // Each constraint is reduced to "paramId@target", so order and content are checked in one
    // comparison.
    QStringList got;
    for (const auto &c : p.paramConstraints())
        got << c->paramId() + "@" + c->targetLocation();
    // Parameter order comes first, then each parameter's own target order; "none" adds nothing.
    EXPECT_EQ(got, (QStringList { "b@x[0]", "b@y[0]", "a@z[0]" }));
}

// One row of the naming table: whether a context is set, the aliases and display text that context
// reports, and the two names expected.
struct NamesCase
{
    const char *name;
    bool withContext;
    QStringList aliases;
    QString display; // what the context calls the resource; empty: the location text
    // The first alias made into an identifier, or the default name when there is no alias.
    QString identifierName;
    // The context's display text, or the location, followed by all aliases in parentheses, joined
    // by ", ".
    QString displayName;
};

class PersonalityNames : public ::testing::TestWithParam<NamesCase>
{
};

TEST_P(PersonalityNames, FromAliasesAndResourceName)
{
    const NamesCase &c = GetParam();
    const auto t = pinTemplate();
    KvPersonality p(*t, pinLocation());
    // Without a context, both names come from the location alone.
    if (c.withContext) {
        auto context = std::make_unique<KvNamingContext>(c.display);
        // Aliases are keyed by location text, so they reach this personality only because the key
        // matches pinLocation().
        context->aliases.insert(pinLocation().text(), c.aliases);
        p.setDesignContext(std::move(context));
    }
    EXPECT_EQ(p.identifierName(), c.identifierName);
    EXPECT_EQ(p.displayName(), c.displayName);
    // The default name never depends on the context or the aliases.
    EXPECT_EQ(p.defaultName(), "ovak_0_port_3_pin_2");
}

// The trailing lambda names each instance after its case, so a failure reports which row broke.
INSTANTIATE_TEST_SUITE_P(
    Cases, PersonalityNames,
    ::testing::Values(
        NamesCase { "NoContext", false, {}, "", "ovak_0_port_3_pin_2", "ovak[0].port[3].pin[2]" },
        NamesCase { "NoAliases", true, {}, "P3[2]", "ovak_0_port_3_pin_2", "P3[2]" },
        NamesCase { "TwoAliases", true, { "led0", "x" }, "P3[2]", "led0", "P3[2] (led0, x)" },
        // The first alias as a C identifier; the display keeps it as written.
        NamesCase { "AliasNotAnIdentifier",
                    true,
                    { "status led" },
                    "",
                    "status_led",
                    "ovak[0].port[3].pin[2] (status led)" }),
    [](const auto &info) { return std::string(info.param.name); });

// --- setParamValue ------------------------------------------------------------------------

struct SetCase
{
    const char *name;
    QString reference;
    QString value;
    QString changed; // on success: the reference whose value becomes `value`
    QString message; // empty: success
};

class PersonalitySetParamValue : public ::testing::TestWithParam<SetCase>
{
};

TEST_P(PersonalitySetParamValue, ChangesOneValueOrNothing)
{
    const SetCase &c = GetParam();
    const auto t = pinTemplate();
    KvPersonality p(*t, pinLocation());
    auto context = std::make_unique<KvNamingContext>();
    // The raw pointer is taken before the move. From here the personality owns the context, and
    // this pointer is valid only while the personality lives.
    kvtest::KvFakeDesignContext *design = context.get();
    p.setDesignContext(std::move(context));
    // Taken after the context is set, since arm values are read through it.
    std::map<QString, QString> expected = snapshot(p);
    // Attached just before the call, so it counts only what setParamValue emits.
    QSignalSpy modified(&p, &KvPersonality::modified);

    const KvError result = p.setParamValue(c.reference, c.value);

    if (c.message.isEmpty()) {
        EXPECT_EQ(result.code, 0) << result.message().toStdString();
        // A success changes just the one reference; every other key in the snapshot must keep its
        // value.
        expected[c.changed] = c.value;
        EXPECT_EQ(modified.count(), 1);
        // changes counts the writes the fake context received, so one success means exactly one
        // write.
        EXPECT_EQ(design->changes, 1);
    } else {
        EXPECT_EQ(result.code, -1);
        EXPECT_EQ(result.message(), c.message);
        EXPECT_EQ(modified.count(), 0);
        EXPECT_EQ(design->changes, 0);
    }
    // Holds in both branches, so a refusal must leave every value untouched.
    EXPECT_EQ(snapshot(p), expected);
}

// A reference is "id#MUX#index", and only the first three parts count, so "m#MUX#0#MUX#7" sets arm
// 0. The index must lie in 0..count-1: 2 and -1 are refused, and an empty or non-numeric index is
// refused with 0 in the message. A read-only parameter's own refusal is returned unchanged. Naming
// the mux itself fails with "Invalid function", and an arm reference on a missing or non-mux
// parameter gets its own message.
INSTANTIATE_TEST_SUITE_P(
    Cases, PersonalitySetParamValue,
    ::testing::Values(
        SetCase { "ParameterById", "drive", "weak", "drive", "" },
        SetCase { "ArmByReference", "m#MUX#1", "P1;P2", "m#MUX#1", "" },
        SetCase { "PartsAfterTheIndexIgnored", "m#MUX#0#MUX#7", "P1", "m#MUX#0", "" },
        SetCase { "UnknownParameter", "nope", "x", "",
                  "Unable to find parameter 'nope' in configuration 'ovak[0].port[3].pin[2]'" },
        // The marker is case-sensitive: this is a parameter id.
        SetCase { "LowerCaseMarkerIsAnId", "m#mux#1", "x", "",
                  "Unable to find parameter 'm#mux#1' in configuration 'ovak[0].port[3].pin[2]'" },
        SetCase { "ReadOnlyParameterPassesThrough", "level", "low", "",
                  "Parameter 'level' is readonly and cannot be modified" },
        SetCase { "MuxItselfRefused", "m", "P1", "", "Invalid function" },
        SetCase { "ArmIndexEqualToCount", "m#MUX#2", "P1", "",
                  "Arm index 2 is greater than mux arm count 2" },
        SetCase { "ArmIndexEmpty", "m#MUX#", "P1", "",
                  "Arm index 0 is greater than mux arm count 2" },
        SetCase { "ArmIndexNegative", "m#MUX#-1", "P1", "",
                  "Arm index -1 is greater than mux arm count 2" },
        SetCase { "ArmIndexNoNumber", "m#MUX#one", "P1", "",
                  "Arm index 0 is greater than mux arm count 2" },
        SetCase { "ArmOfNoParameter", "pwm#MUX#0", "P1", "",
                  "Unable to find mux parameter 'pwm' in configuration 'ovak[0].port[3].pin[2]'" },
        SetCase { "ArmOfEmptyId", "#MUX#0", "P1", "",
                  "Unable to find mux parameter '' in configuration 'ovak[0].port[3].pin[2]'" },
        SetCase { "ArmOfNonMux", "drive#MUX#0", "P1", "",
                  "Parameter 'drive' in configuration 'ovak[0].port[3].pin[2]' is not a mux "
                  "parameter" }),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(PersonalityTest, FailureMessagesNameTheDisplayName)
{
    // With display "P3[2]" and alias "led0", failure messages name "P3[2] (led0)" rather than the
    // raw location.
    auto context = std::make_unique<KvNamingContext>("P3[2]");
    context->aliases.insert(pinLocation().text(), { "led0" });
    personality.setDesignContext(std::move(context));
    EXPECT_EQ(personality.setParamValue("nope", "x").message(),
              "Unable to find parameter 'nope' in configuration 'P3[2] (led0)'");
    EXPECT_EQ(personality.setParamValue("x#MUX#0", "x").message(),
              "Unable to find mux parameter 'x' in configuration 'P3[2] (led0)'");
}

// --- Signals ------------------------------------------------------------------------------

TEST_F(PersonalityTest, ParameterChangeReemittedOnceNothingOnEqualValue)
{
    // The personality re-emits modified when one of its parameters changes.
    QSignalSpy modified(&personality, &KvPersonality::modified);
    EXPECT_EQ(personality.param("drive")->setValue("weak").code, 0);
    EXPECT_EQ(modified.count(), 1);
    // Setting the same value again succeeds but emits nothing. So does giving a read-only
    // parameter its current text.
    EXPECT_EQ(personality.param("drive")->setValue("weak").code, 0);
    EXPECT_EQ(personality.param("level")->setValue("high").code, 0); // read-only, same text
    EXPECT_EQ(modified.count(), 1);
}

TEST_F(PersonalityTest, ArmChangeReachesMuxAndPersonalityOnce)
{
    KvParamMux &mux = muxOf(personality);
    auto &arm = *mux.arms().at(0);
    // Three spies on the chain arm, mux, personality: one change must be seen exactly once at each
    // level, not duplicated or lost.
    QSignalSpy armSpy(&arm, &parameters::KvParamMuxArm::modified);
    QSignalSpy muxSpy(&mux, &KvParam::modified);
    QSignalSpy personalitySpy(&personality, &KvPersonality::modified);

    EXPECT_EQ(arm.setValue("P1;P2").code, 0);
    EXPECT_EQ(armSpy.count(), 1);
    EXPECT_EQ(muxSpy.count(), 1);
    EXPECT_EQ(personalitySpy.count(), 1);

    // The same value set again through setParamValue and then through the arm succeeds both times,
    // and none of the three counts move.
    EXPECT_EQ(personality.setParamValue("m#MUX#0", "P1;P2").code, 0);
    EXPECT_EQ(arm.setValue("P1;P2").code, 0);
    EXPECT_EQ(armSpy.count(), 1);
    EXPECT_EQ(muxSpy.count(), 1);
    EXPECT_EQ(personalitySpy.count(), 1);
}

TEST_F(PersonalityTest, LockReasonEmitsEvenWhenUnchanged)
{
    QSignalSpy modified(&personality, &KvPersonality::modified);
    // Unlike parameter values, the lock reason emits on every set, so two equal calls give two
    // emissions.
    personality.setLockReason("held");
    personality.setLockReason("held");
    EXPECT_EQ(personality.lockReason(), "held");
    EXPECT_EQ(modified.count(), 2);
}

// --- Design context -----------------------------------------------------------------------

TEST_F(PersonalityTest, DesignContextReachesEveryParameterAndReplacesTheOldOne)
{
    bool firstGone = false;
    auto first = std::make_unique<KvNamingContext>(QString(), &firstGone);
    parameters::IKvPersonalityDesignContext *firstPointer = first.get();
    personality.setDesignContext(std::move(first));
    // Every parameter, the mux included, must hold the very pointer that was handed over.
    for (const QString &id : personality.paramOrder())
        EXPECT_EQ(personality.param(id)->designContext(), firstPointer) << id.toStdString();

    // Arms read and write the design's record once the context is set.
    auto *fake = static_cast<KvNamingContext *>(firstPointer);
    // The fake keeps arm values keyed by (mux id, arm index), and the arm joins the stored list
    // with ";", so {"A","B"} reads "A;B".
    fake->arms.insert(qMakePair(QString("m"), 1), QStringList { "A", "B" });
    EXPECT_EQ(muxOf(personality).arms().at(1)->value(), "A;B");

    bool secondGone = false;
    auto second = std::make_unique<KvNamingContext>(QString(), &secondGone);
    parameters::IKvPersonalityDesignContext *secondPointer = second.get();
    // Replacing the context deletes the previous one at once, and only that one.
    personality.setDesignContext(std::move(second));
    EXPECT_TRUE(firstGone);
    EXPECT_FALSE(secondGone);
    for (const QString &id : personality.paramOrder())
        EXPECT_EQ(personality.param(id)->designContext(), secondPointer) << id.toStdString();
    // Writes now reach the new context, which counts one change.
    EXPECT_EQ(personality.setParamValue("drive", "weak").code, 0);
    EXPECT_EQ(static_cast<KvNamingContext *>(secondPointer)->changes, 1);
}

TEST_F(PersonalityTest, NullContextLeavesNoParameterOnADestroyedOne)
{
    bool gone = false;
    personality.setDesignContext(std::make_unique<KvNamingContext>("P3[2]", &gone));
    // A null context destroys the old one, and the parameters go back to their own.
    personality.setDesignContext(nullptr);
    EXPECT_TRUE(gone);
    // Every parameter and arm works on after the context is gone (the
    // sanitizers would see a use of the destroyed one).
    EXPECT_EQ(personality.setParamValue("drive", "weak").code, 0);
    EXPECT_EQ(personality.setParamValue("m#MUX#0", "P1").code, 0);
    EXPECT_EQ(muxOf(personality).arms().at(0)->value(), "P1");
    // Names fall back to the location once no context is set, even though the old context had
    // display "P3[2]".
    EXPECT_EQ(personality.displayName(), "ovak[0].port[3].pin[2]");
    EXPECT_EQ(personality.identifierName(), "ovak_0_port_3_pin_2");
}

TEST(PersonalityLifetime, ContextDestroyedWithThePersonality)
{
    const auto t = pinTemplate();
    bool gone = false;
    {
        KvPersonality p(*t, pinLocation());
        p.setDesignContext(std::make_unique<KvNamingContext>(QString(), &gone));
        // An arm write goes through the context, so the context is in use until the personality is
        // destroyed.
        p.setParamValue("m#MUX#0", "P1");
    }
    // Leaving the scope destroyed the personality, and with it the context it owned.
    EXPECT_TRUE(gone);
}

// --- clone --------------------------------------------------------------------------------

TEST_F(PersonalityTest, CloneCarriesEditableValuesOnly)
{
    auto context = std::make_unique<KvNamingContext>("P3[2]");
    context->aliases.insert(pinLocation().text(), { "led0" });
    personality.setDesignContext(std::move(context));
    personality.setLockReason("held");
    personality.setParamValue("drive", "weak");
    personality.setParamValue("m#MUX#0", "P1");
    // A read-only value that differs from its default (as an evaluation
    // pass may leave it) is not carried over: the copy takes its default.
    personality.param("level")->assignValue("low");

    // The copy carries only what editable parameters hold. "drive" keeps "weak", while the lock
    // reason, the design context and, with it, the aliases and arm values stay behind.
    const std::unique_ptr<KvPersonality> copy = personality.clone();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->id(), personality.id());
    EXPECT_EQ(copy->personalityTemplate(), pin.get());
    EXPECT_EQ(copy->paramOrder(), personality.paramOrder());
    EXPECT_EQ(copy->param("drive")->value(), "weak");
    // The read-only "level" is reset to its template default "high", not the "low" assigned above.
    EXPECT_EQ(copy->param("level")->value(), "high");
    EXPECT_EQ(copy->lockReason(), "");
    // No design context: no aliases, and the arms are the copy's own.
    EXPECT_EQ(copy->displayName(), "ovak[0].port[3].pin[2]");
    // The arm value "P1" was stored in the original's context, so the copy's arm 0 reads empty.
    EXPECT_EQ(muxOf(*copy).arms().at(0)->value(), "");

    // Two independent objects.
    EXPECT_NE(copy->param("drive"), personality.param("drive"));
    QSignalSpy original(&personality, &KvPersonality::modified);
    // A change on the copy neither alters nor signals the original.
    copy->setParamValue("drive", "strong");
    EXPECT_EQ(personality.param("drive")->value(), "weak");
    EXPECT_EQ(original.count(), 0);
}

// --- Owners and identifiers ---------------------------------------------------------------

TEST(PersonalityOwner, PathOfPrefixLocationAndTemplateKey)
{
    KvPersonalityTemplateData t("t", "T", "t", KvVersion(1, 0, -1, -1));
    KvPersonality p(t, KvFitChipLocation::fromString("a[0]"));
    // An owner path is "hw", the device, the location, then the template key "t-1.0".
    EXPECT_EQ(p.ownerPath("dev0"), (QStringList { "hw", "dev0", "a[0]", "t-1.0" }));
    // An empty template key is left out rather than added as an empty part.
    EXPECT_EQ(personalities::makeOwnerPath("dev0", "a[0]", ""),
              (QStringList { "hw", "dev0", "a[0]" }));
}

// Expected form is "owner: name [detail]"; an empty owner or detail is dropped together with its
// punctuation.
struct OwnerDisplayCase
{
    QString owner;
    QString name;
    QString detail;
    QString expected;
};

class OwnerDisplay : public ::testing::TestWithParam<OwnerDisplayCase>
{
};

TEST_P(OwnerDisplay, LeavesOutEmptyParts)
{
    const OwnerDisplayCase &c = GetParam();
    EXPECT_EQ(personalities::formatOwnerDisplay(c.owner, c.name, c.detail), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OwnerDisplay,
    ::testing::Values(OwnerDisplayCase { "Device", "Pin", "Drive", "Device: Pin [Drive]" },
                      OwnerDisplayCase { "Device", "Pin", "", "Device: Pin" },
                      OwnerDisplayCase { "", "Pin", "Drive", "Pin [Drive]" },
                      OwnerDisplayCase { "", "Pin", "", "Pin" },
                      // Placeholders in the texts stay as they are.
                      OwnerDisplayCase { "Dev %2", "Pin %1", "%3", "Dev %2: Pin %1 [%3]" },
                      OwnerDisplayCase { "", "Pin %2", "%1", "Pin %2 [%1]" }));

TEST_F(PersonalityTest, OwnerDisplayOfPersonalityAndParameter)
{
    auto context = std::make_unique<KvNamingContext>("P3[2]");
    context->aliases.insert(pinLocation().text(), { "led0" });
    personality.setDesignContext(std::move(context));
    // The personality part is its display name with aliases, "P3[2] (led0)"; the detail "x" is
    // used as given.
    EXPECT_EQ(personalities::formatPersonalityOwnerDisplay("Device", personality, "x"),
              "Device: P3[2] (led0) [x]");
    // For a parameter, the detail is the parameter's name, which stringTemplate upper-cased to
    // "DRIVE".
    EXPECT_EQ(personalities::formatPersonalityItemOwnerDisplay("Device", personality,
                                                               personality.param("drive")),
              "Device: P3[2] (led0) [DRIVE]");
    // With no parameter and no owner, only the personality's display name is left.
    EXPECT_EQ(personalities::formatPersonalityItemOwnerDisplay("", personality, nullptr),
              "P3[2] (led0)");
}

class CleanIdentifier : public ::testing::TestWithParam<std::pair<QString, QString>>
{
};

TEST_P(CleanIdentifier, OneUnderscoreBetweenWordsNoneAtTheEnds)
{
    EXPECT_EQ(personalities::cleanIdentifier(GetParam().first), GetParam().second);
}

// Runs of characters that cannot appear in an identifier become one underscore, existing
// underscores merge into that run, and underscores at either end are removed. So "__a..b__" gives
// "a_b", and "_" gives "".
INSTANTIATE_TEST_SUITE_P(Cases, CleanIdentifier,
                         ::testing::Values(std::make_pair("__a..b__", "a_b"),
                                           std::make_pair("ovak[0].port[3]", "ovak_0_port_3"),
                                           std::make_pair("a___b", "a_b"),
                                           // The underscore that made a C
                                           // identifier of it goes too.
                                           std::make_pair("3 dB", "3_dB"),
                                           std::make_pair("led", "led"), std::make_pair("_", ""),
                                           std::make_pair("", "")));

} // namespace
