// The personality instantiator over a device put together by hand: a timer
// block tmr[0] (an output, a trigger input, a mux input and a spare port no
// parameter claims) and two pin blocks, templates built in code, a template
// manager and a design-wide context with canned answers.

#include "KvDesignContextTestSupport.h"
#include "KvInstantiatorTestSupport.h"

#include "config_toolkit/config_hw/KvDesignConnectivity.h"
#include "config_toolkit/config_hw/KvDeviceDesignData.h"
#include "config_toolkit/config_hw/KvPersonalityInstantiator.h"
#include "config_toolkit/config_hw/eval/KvToolkitServices.h"
#include "config_toolkit/connections/KvConnectionCandidateFinder.h"
#include "config_toolkit/devicedb/KvDcDevice.h"
#include "config_toolkit/fitter/fitlib/KvResourceHierarchy.h"
#include "config_toolkit/parameters/KvConstraintBase.h"
#include "config_toolkit/parameters/KvParamMux.h"
#include "config_toolkit/parameters/KvParamMuxArm.h"
#include "config_toolkit/parameters/KvParamTemplateBlock.h"
#include "config_toolkit/parameters/KvParamTemplateChoice.h"
#include "config_toolkit/parameters/KvParamTemplateMux.h"
#include "config_toolkit/parameters/KvParamTemplateRange.h"
#include "config_toolkit/parameters/KvParamTemplateSignal.h"
#include "config_toolkit/parameters/KvParamTemplateString.h"
#include "config_toolkit/personalities/KvPersonality.h"
#include "config_toolkit/personalities/KvPersonalityTemplateData.h"
#include "config_toolkit/projmgmt/KvDesignFileElementNetlist.h"
#include "config_toolkit/projmgmt/KvDesignFileElementPersonalities.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

using namespace orvo::config_toolkit;
using config_hw::KvLocationSet;
using config_hw::KvParamValueMap;
using fitter::fitlib::KvFitChipLocation;
using fitter::fitlib::KvFitDirection;
using fitter::fitlib::KvFitSignalType;
using personalities::KvPersonality;
using personalities::KvPersonalityTemplateData;

namespace {

// Same fromString wrapper as elsewhere, but it takes a C string so table-driven cases can pass
// literals.
KvFitChipLocation instantiatorLoc(const char *text)
{
    return KvFitChipLocation::fromString(QString::fromUtf8(text));
}

// Answers personalityAt from the section, as the real evaluator's location
// index does, and counts the evaluations.
class InstantiatorSectionEvaluator : public kvtest::KvRecordingEvaluator
{
public:
    // Counts evaluations and reports no notices, so the constructor test can check that the device
    // is evaluated once.
    std::vector<KvDesignNotice> evaluateAll() override
    {
        ++evaluations;
        return {};
    }
    // Scans the section's personalities linearly and returns the first one whose location text
    // matches. It returns null when no section is set or nothing matches.
    KvPersonality *personalityAt(const QString &location) override
    {
        if (!section)
            return nullptr;
        for (KvPersonality *personality : section->personalityList()) {
            if (personality->location() == location)
                return personality;
        }
        return nullptr;
    }

    // Read by the constructor test; incremented only by evaluateAll.
    int evaluations = 0;
};

// Met when the parameter holds the required text; that text is also the
// suggestion.
class InstantiatorRequiredValue : public validation::KvConstraintBase
{
public:
    // The device id and location are fixed to dev1 and tmr[0], where the timers are placed.
    // paramId picks the parameter the constraint checks.
    InstantiatorRequiredValue(const char *paramId, const char *required, bool satisfiable)
        : KvConstraintBase(QStringLiteral("dev1"), QStringLiteral("tmr[0]"),
                           QString::fromUtf8(paramId), 0, QStringLiteral("unmet")),
          m_required(QString::fromUtf8(required)), m_satisfiable(satisfiable)
    { }
    bool isSatisfiable() const override { return m_satisfiable; }
    QString suggestedValue() const override { return m_required; }
    // Met only when the map holds paramId with exactly the required text; an absent id counts as
    // unmet.
    bool isSatisfied(const std::map<QString, QString> &values) const override
    {
        const auto found = values.find(paramId());
        return found != values.end() && found->second == m_required;
    }

private:
    QString m_required;
    bool m_satisfiable;
};

// Canned constraints per location; records what was asked.
class InstantiatorCannedGlobal : public config_hw::IKvGlobalDesignContext
{
public:
    // Appends "deviceId|location", for example "dev1|tmr[0]", on every call. It returns the canned
    // list for the location, or an empty vector when none is stored.
    std::vector<std::shared_ptr<validation::KvConstraintBase>>
    constraints(const QString &deviceId, const QString &location) const override
    {
        asked.append(deviceId + QLatin1Char('|') + location);
        return canned.value(location);
    }

    QHash<QString, std::vector<std::shared_ptr<validation::KvConstraintBase>>> canned;
    // Mutable because constraints() is const but still has to record each request.
    mutable QStringList asked;
};

// Range template whose id also serves as its name; the value given is its default.
std::unique_ptr<parameters::KvParamTemplate> instantiatorRange(const char *id, const char *value)
{
    return std::make_unique<parameters::KvParamTemplateRange>(
        QString::fromUtf8(id), QString::fromUtf8(id), QString(), QString(),
        QString::fromUtf8(value), QStringLiteral("true"), QStringLiteral("true"),
        QStringLiteral("false"), QStringLiteral("1"), QStringLiteral("1000"), QStringLiteral("1"));
}

// String template whose editability follows the flag; the timer's read-only mode relies on this.
std::unique_ptr<parameters::KvParamTemplate> instantiatorString(const char *id, const char *value,
                                                                bool editable)
{
    return std::make_unique<parameters::KvParamTemplateString>(
        QString::fromUtf8(id), QString::fromUtf8(id), QString(), QString(),
        QString::fromUtf8(value), QStringLiteral("true"),
        editable ? QStringLiteral("true") : QStringLiteral("false"), QStringLiteral("false"));
}

// May stay unconnected, so single-option connection never kicks in.
std::unique_ptr<parameters::KvParamTemplate> instantiatorSignal(const char *port)
{
    return std::make_unique<parameters::KvParamTemplateSignal>(
        QString::fromUtf8(port), QString::fromUtf8(port), QString(), QString(),
        QStringLiteral("true"), QStringLiteral("false"), QStringLiteral("true"), QString(),
        QStringLiteral("false"), false, false);
}

// Mux with one common port and a single arm, A0; its other texts are passed as given.
std::unique_ptr<parameters::KvParamTemplate> instantiatorMux(const char *id, const char *port)
{
    return std::make_unique<parameters::KvParamTemplateMux>(
        QString::fromUtf8(id), QString::fromUtf8(id), QString(),
        std::vector<QString> { QString::fromUtf8(port) },
        std::vector<parameters::KvParamMuxArmTemplate> {
            { QStringLiteral("A0"), QString(), QString(), QStringLiteral("true"),
              QStringLiteral("false"), QStringLiteral("true") } },
        QString(), QStringLiteral("false"));
}

class PersonalityInstantiatorTest : public ::testing::Test
{
protected:
    // tmr[0] gets one output and three inputs. The spare input is claimed by no parameter, so only
    // a block-wide disconnect can clear it.
    void SetUp() override
    {
        fitter::fitlib::KvChipElementSpec *tmr =
            hierarchy.addElement(nullptr, QStringLiteral("tmr"), 0, QStringLiteral("TMR0"));
        hierarchy.addPort(tmr, QStringLiteral("out"), 0, KvFitSignalType::DIGITAL,
                          KvFitDirection::OUTPUT, QStringLiteral("out0"));
        hierarchy.addPort(tmr, QStringLiteral("trig"), 0, KvFitSignalType::DIGITAL,
                          KvFitDirection::INPUT, QStringLiteral("trig0"));
        hierarchy.addPort(tmr, QStringLiteral("in"), 0, KvFitSignalType::DIGITAL,
                          KvFitDirection::INPUT, QStringLiteral("in0"));
        hierarchy.addPort(tmr, QStringLiteral("spare"), 0, KvFitSignalType::DIGITAL,
                          KvFitDirection::INPUT, QStringLiteral("spare0"));
        // io[0] and io[1] each get bidirectional pad[0] and pad[1]; they share the display names
        // "IO" and "pad".
        for (int index : { 0, 1 }) {
            fitter::fitlib::KvChipElementSpec *io =
                hierarchy.addElement(nullptr, QStringLiteral("io"), index, QStringLiteral("IO"));
            hierarchy.addPort(io, QStringLiteral("pad"), 0, KvFitSignalType::DIGITAL,
                              KvFitDirection::IN_OUT, QStringLiteral("pad"));
            hierarchy.addPort(io, QStringLiteral("pad"), 1, KvFitSignalType::DIGITAL,
                              KvFitDirection::IN_OUT, QStringLiteral("pad"));
        }

        // Two records with the id timer, versions 1 and 2, whose keys are timer-1.0 and timer-2.0.
        timerV1 = makeTimer(1);
        timerV2 = makeTimer(2);
        counter = std::make_unique<KvPersonalityTemplateData>(
            QStringLiteral("counter"), QStringLiteral("Counter"), QStringLiteral("counter"),
            KvVersion(1, 0, -1, -1));
        counter->addParamTemplate(instantiatorSignal("out[0]"));
        // Same id as the timer's trigger signal, but not a signal here.
        counter->addParamTemplate(instantiatorString("trig[0]", "", true));
        counter->addParamTemplate(instantiatorRange("period", "10"));
        // pwm has a single range parameter, duty, with default 50.
        pwm = std::make_unique<KvPersonalityTemplateData>(
            QStringLiteral("pwm"), QStringLiteral("Pwm"), QStringLiteral("pwm"),
            KvVersion(1, 0, -1, -1));
        pwm->addParamTemplate(instantiatorRange("duty", "50"));

        // The order matters: timerV1 comes before timerV2, so a bare id of timer picks version 1
        // as the first record of that id.
        templates.available[QStringLiteral("tmr[0]")] = { timerV1.get(), timerV2.get(),
                                                          counter.get(), pwm.get() };

        data.deviceId = QStringLiteral("dev1");
        data.resourceHierarchy = &hierarchy;
        data.globalDesignContext = &global;
        data.device = &device;
        // The connectivity writes into the netlist element and reports through the section
        // evaluator.
        data.connectivity =
            std::make_unique<config_hw::KvDesignConnectivity>(&hierarchy, &evaluator, &netlist);
        finder = std::make_unique<devicedb::KvConnectionCandidateFinder>(
            data.deviceId, QStringLiteral("MPN-1"), &device, nullptr, lookups, nullptr, nullptr,
            global, nullptr, devicedb::KvFindReachablePorts());
        data.candidateFinder = finder.get();
        evaluator.section = &section;
    }

    // Kept separate from SetUp because the instantiator's constructor attaches contexts and
    // evaluates. Tests first seed the section, the offered templates or the canned constraints,
    // then call this.
    void makeInstantiator()
    {
        instantiator = std::make_unique<config_hw::KvPersonalityInstantiator>(&templates, &data,
                                                                              &section, &evaluator);
    }

    // Each timer has period 100, read-only mode "fixed", editable label "T", signals out[0] and
    // trig[0], mux amux on in[0], a Block parameter peer and a Choice parameter source with
    // default io[0].
    std::unique_ptr<KvPersonalityTemplateData> makeTimer(int major)
    {
        auto made = std::make_unique<KvPersonalityTemplateData>(
            QStringLiteral("timer"), QStringLiteral("Timer"), QStringLiteral("timer"),
            KvVersion(major, 0, -1, -1));
        made->addParamTemplate(instantiatorRange("period", "100"));
        made->addParamTemplate(instantiatorString("mode", "fixed", false));
        made->addParamTemplate(instantiatorString("label", "T", true));
        made->addParamTemplate(instantiatorSignal("out[0]"));
        made->addParamTemplate(instantiatorSignal("trig[0]"));
        made->addParamTemplate(instantiatorMux("amux", "in[0]"));
        made->addParamTemplate(std::make_unique<parameters::KvParamTemplateBlock>(
            QStringLiteral("peer"), QStringLiteral("Peer"), QString(), QString(),
            QStringLiteral("true"), QStringLiteral("false"), QStringLiteral("tmr"),
            QStringLiteral("true"), std::vector<validation::KvConstraintTemplate>()));
        made->addParamTemplate(std::make_unique<parameters::KvParamTemplateChoice>(
            QStringLiteral("source"), QStringLiteral("Source"), QString(), QString(),
            QStringLiteral("io[0]"), QStringLiteral("true"), QStringLiteral("true"),
            QStringLiteral("false"), false,
            std::vector<parameters::KvParamChoiceEntry> {
                { QStringLiteral("io[0]"), QStringLiteral("IO0"), QStringLiteral("true") },
                { QStringLiteral("tmr[1]"), QStringLiteral("TMR1"), QStringLiteral("true") } }));
        return made;
    }

    // A timer placed at tmr[0] with its output, trigger and mux arm
    // connected to pins, and the spare port wired directly.
    KvPersonality *placeConnectedTimer()
    {
        // EXPECT is used rather than ASSERT because gtest's ASSERT macros only work in functions
        // returning void. The null check below stops the setup instead.
        EXPECT_FALSE(instantiator
                         ->setPersonality(QStringLiteral("tmr[0]"), QString(),
                                          QStringLiteral("timer"), KvParamValueMap())
                         .isError());
        KvPersonality *timer = evaluator.personalityAt(QStringLiteral("tmr[0]"));
        EXPECT_NE(timer, nullptr);
        if (!timer)
            return nullptr;
        EXPECT_FALSE(timer->setParamValue(QStringLiteral("out[0]"), QStringLiteral("io[0].pad[0]"))
                         .isError());
        EXPECT_FALSE(timer->setParamValue(QStringLiteral("trig[0]"), QStringLiteral("io[0].pad[1]"))
                         .isError());
        // Arm 0 of amux is reached through the mux parameter, since it is not its own top-level
        // parameter.
        auto *mux = dynamic_cast<parameters::KvParamMux *>(timer->param(QStringLiteral("amux")));
        EXPECT_NE(mux, nullptr);
        if (mux) {
            EXPECT_FALSE(mux->arms()[0]->setValue(QStringLiteral("io[1].pad[0]")).isError());
        }
        // The spare port is wired straight in the connectivity, with no parameter behind it.
        data.connectivity->connectPorts(instantiatorLoc("tmr[0].spare[0]"),
                                        { instantiatorLoc("io[1].pad[1]") });
        EXPECT_FALSE(connected("tmr[0].out[0]").empty());
        EXPECT_FALSE(connected("tmr[0].trig[0]").empty());
        EXPECT_FALSE(connected("tmr[0].spare[0]").empty());
        EXPECT_FALSE(connected("io[1].pad[0]").empty());
        // Clearing the setup's modified notices lets tests count only the notices from their own
        // calls.
        evaluator.modified.clear();
        return timer;
    }

    KvLocationSet connected(const char *port) const
    {
        return data.connectivity->connectionsOf(instantiatorLoc(port));
    }

    QString valueOf(const KvPersonality *personality, const char *id) const
    {
        return personality->param(QString::fromUtf8(id))->value();
    }

    // Counts modified entries for this personality with the given forget flag; each matching entry
    // adds true, which is 1.
    int modificationsOf(const KvPersonality *personality, bool forget) const
    {
        int count = 0;
        for (const auto &entry : evaluator.modified)
            count += entry.first == personality && entry.second == forget;
        return count;
    }

    // The hierarchy is declared first, so it outlives data, the connectivity and the instantiator
    // that point at it.
    fitter::fitlib::KvResourceHierarchy hierarchy { QStringLiteral("chip") };
    std::unique_ptr<KvPersonalityTemplateData> timerV1;
    std::unique_ptr<KvPersonalityTemplateData> timerV2;
    std::unique_ptr<KvPersonalityTemplateData> counter;
    std::unique_ptr<KvPersonalityTemplateData> pwm;
    kvtest::KvCannedTemplateManager templates;
    InstantiatorCannedGlobal global;
    devicedb::KvDcDevice device;
    config_hw::KvDeviceDesignLookups lookups;
    config_hw::KvToolkitServices services;
    projmgmt::KvDesignFileElementNetlist netlist;
    // A section with no parent; the evaluator scans its list in personalityAt.
    projmgmt::KvDesignFileElementPersonalities section { nullptr };
    InstantiatorSectionEvaluator evaluator;
    config_hw::KvDeviceDesignData data;
    std::unique_ptr<devicedb::KvConnectionCandidateFinder> finder;
    // Declared last, so it is destroyed before everything it points at.
    std::unique_ptr<config_hw::KvPersonalityInstantiator> instantiator;
};

// Personalities already in the section get their design context before the
// connectivity is built, and the device is evaluated once.
TEST_F(PersonalityInstantiatorTest, ConstructorAttachesContextsBuildsAndEvaluates)
{
    // The personality is added to the section before the instantiator exists, so only the
    // constructor can attach its contexts.
    auto stored = std::make_shared<KvPersonality>(*timerV1, instantiatorLoc("tmr[0]"));
    ASSERT_FALSE(section.addPersonality(stored).isError());
    makeInstantiator();

    // The constructor evaluated the device exactly once.
    EXPECT_EQ(evaluator.evaluations, 1);
    // Every parameter, not only the signals, received a design context.
    for (const parameters::KvParam *param : stored->orderedParams())
        EXPECT_NE(param->designContext(), nullptr) << param->id().toStdString();
    // The context carries a connection into the device's connectivity.
    EXPECT_FALSE(
        stored->setParamValue(QStringLiteral("out[0]"), QStringLiteral("io[0].pad[0]")).isError());
    EXPECT_EQ(connected("tmr[0].out[0]"),
              KvLocationSet({ instantiatorLoc("io[0].pad[0]"), instantiatorLoc("tmr[0].out[0]") }));
}

// createAt takes the first record of the id, sets the lock reason and the
// design context, and leaves the section alone.
TEST_F(PersonalityInstantiatorTest, CreateAtUsesTheFirstRecordOfTheIdWithoutAddingIt)
{
    makeInstantiator();
    // The bare id timer with lock reason board.
    auto made = instantiator->createAt(QStringLiteral("tmr[0]"), QStringLiteral("timer"),
                                       QStringLiteral("board"));
    ASSERT_TRUE(made.hasValue()) << made.error().message().toStdString();
    EXPECT_EQ(made.value()->personalityTemplate(), timerV1.get());
    EXPECT_EQ(made.value()->lockReason(), QStringLiteral("board"));
    EXPECT_NE(made.value()->param(QStringLiteral("period"))->designContext(), nullptr);
    // Only version 1 was instantiated, so the bare id did not try the other version.
    EXPECT_EQ(templates.instantiated,
              std::vector<const KvPersonalityTemplateData *> { timerV1.get() });
    // createAt returns the personality without placing it in the section.
    EXPECT_TRUE(section.personalityList().empty());
}

struct InstantiatorNamedCase
{
    const char *name;
    const char *location;
    const char *text;
    const char *expectedKey; // null: nothing found
};

// Gives each case a readable name in gtest output.
void PrintTo(const InstantiatorNamedCase &c, std::ostream *os) { *os << c.name; }

class PersonalityInstantiatorNamedTest : public PersonalityInstantiatorTest,
                                         public ::testing::WithParamInterface<InstantiatorNamedCase>
{
};

// createAt takes a template key or a bare id: the key picks its version
// among those offered, an id the first record of that id; what is not
// offered at the location is not found, whatever the library holds.
TEST_P(PersonalityInstantiatorNamedTest, KeyFirstThenIdAmongTheApplicableRecords)
{
    const InstantiatorNamedCase &c = GetParam();
    // io[1] offers the first timer only; the second and pwm are offered at
    // tmr[0] but not there.
    templates.available[QStringLiteral("io[1]")] = { timerV1.get() };
    makeInstantiator();
    const QString location = QString::fromUtf8(c.location);

    // An empty lock reason; the text is either a key or an id.
    auto made = instantiator->createAt(location, QString::fromUtf8(c.text), QString());
    if (!c.expectedKey) {
        ASSERT_FALSE(made.hasValue());
        EXPECT_EQ(made.error().code, -1);
        EXPECT_EQ(made.error().message(),
                  QStringLiteral("Unable to create personality at '%1'. Could not find the "
                                 "resource or personality template.")
                      .arg(location));
        // A failed lookup instantiates nothing.
        EXPECT_TRUE(templates.instantiated.empty());
        return;
    }
    ASSERT_TRUE(made.hasValue()) << made.error().message().toStdString();
    EXPECT_EQ(made.value()->personalityTemplate()->key(), QString::fromUtf8(c.expectedKey));
    EXPECT_EQ(templates.instantiated.size(), 1u);
    EXPECT_EQ(made.value()->location(), location);
}

// "timer-2" matches neither a full key nor an id, and an empty text matches nothing. timer-2.0 and
// pwm exist at tmr[0] but fail at io[1], where they are not offered.
INSTANTIATE_TEST_SUITE_P(
    Cases, PersonalityInstantiatorNamedTest,
    ::testing::Values(
        InstantiatorNamedCase { "keyOfTheSecondVersion", "tmr[0]", "timer-2.0", "timer-2.0" },
        InstantiatorNamedCase { "keyOfTheFirstVersion", "tmr[0]", "timer-1.0", "timer-1.0" },
        InstantiatorNamedCase { "idWithTwoVersionsTakesTheFirst", "tmr[0]", "timer", "timer-1.0" },
        InstantiatorNamedCase { "keyOfAVersionNotOfferedHere", "io[1]", "timer-2.0", nullptr },
        InstantiatorNamedCase { "idNotOfferedHere", "io[1]", "pwm", nullptr },
        InstantiatorNamedCase { "keyWithoutItsVersion", "tmr[0]", "timer-2", nullptr },
        InstantiatorNamedCase { "emptyText", "tmr[0]", "", nullptr }),
    [](const ::testing::TestParamInfo<InstantiatorNamedCase> &info) {
        return std::string(info.param.name);
    });

// setPersonality keeps the personality in place when the text is its key or
// its id, and replaces it by the other version when the text is that
// version's key.
TEST_F(PersonalityInstantiatorTest, KeyOfAnotherVersionReplacesAndOwnKeyOrIdKeeps)
{
    makeInstantiator();
    // Placed by key first, so the later calls compare against a known version.
    ASSERT_FALSE(instantiator
                     ->setPersonality(QStringLiteral("tmr[0]"), QString(),
                                      QStringLiteral("timer-1.0"), KvParamValueMap())
                     .isError());
    KvPersonality *first = evaluator.personalityAt(QStringLiteral("tmr[0]"));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->personalityTemplate(), timerV1.get());

    // Both the key of the placed version and the bare id keep the same object in place and only
    // update the lock reason.
    for (const char *same : { "timer-1.0", "timer" }) {
        EXPECT_FALSE(instantiator
                         ->setPersonality(QStringLiteral("tmr[0]"), QStringLiteral("kept"),
                                          QString::fromUtf8(same), KvParamValueMap())
                         .isError());
        EXPECT_EQ(evaluator.personalityAt(QStringLiteral("tmr[0]")), first) << same;
        EXPECT_EQ(first->lockReason(), QStringLiteral("kept"));
    }

    // The key of the other version replaces the personality; the section still holds exactly one.
    EXPECT_FALSE(instantiator
                     ->setPersonality(QStringLiteral("tmr[0]"), QStringLiteral("new"),
                                      QStringLiteral("timer-2.0"), KvParamValueMap())
                     .isError());
    const std::vector<KvPersonality *> placed = section.personalityList();
    ASSERT_EQ(placed.size(), 1u);
    EXPECT_EQ(placed.front()->personalityTemplate(), timerV2.get());
    EXPECT_EQ(placed.front()->lockReason(), QStringLiteral("new"));
}

struct InstantiatorFailureCase
{
    const char *name;
    const char *location;
    const char *templateId;
    bool instantiationFails;
    const char *message;
};

void PrintTo(const InstantiatorFailureCase &c, std::ostream *os) { *os << c.name; }

class PersonalityInstantiatorFailureTest
    : public PersonalityInstantiatorTest,
      public ::testing::WithParamInterface<InstantiatorFailureCase>
{
};

// Every failure of creation comes back unchanged from addNewPersonality and
// from setPersonality on a free location, and nothing is placed.
TEST_P(PersonalityInstantiatorFailureTest, FailureIsReturnedAndNothingIsPlaced)
{
    const InstantiatorFailureCase &c = GetParam();
    // Listing the counter's key in failing makes the manager's instantiation of it fail.
    if (c.instantiationFails)
        templates.failing.insert(counter->key());
    makeInstantiator();
    const QString location = QString::fromUtf8(c.location);
    const QString id = QString::fromUtf8(c.templateId);
    // Only the instantiationFails message has a %1 slot, which takes the counter's key.
    const QString expected = QString::fromUtf8(c.message).arg(counter->key());

    // addNewPersonality gets an empty first text and a null fourth argument.
    const KvError added =
        instantiator->addNewPersonality(QString(), id, location, nullptr, KvParamValueMap());
    // The same creation through setPersonality, on a location still free because the first call
    // placed nothing.
    const KvError set = instantiator->setPersonality(location, QString(), id, KvParamValueMap());
    EXPECT_EQ(added.code, -1);
    EXPECT_EQ(added.message(), expected);
    EXPECT_EQ(set.code, -1);
    EXPECT_EQ(set.message(), expected);
    EXPECT_TRUE(section.personalityList().empty());
    EXPECT_TRUE(evaluator.modified.empty());
    // Constraints are never requested, so none of the failures got past creation.
    EXPECT_TRUE(global.asked.isEmpty());
}

// An unknown id, an id not offered at io[0], a failing instantiation, a location missing its index
// and a non-numeric index. The last two return the location parser's own message.
INSTANTIATE_TEST_SUITE_P(
    Cases, PersonalityInstantiatorFailureTest,
    ::testing::Values(
        InstantiatorFailureCase { "unknownId", "tmr[0]", "nosuch", false,
                                  "Unable to create personality at 'tmr[0]'. Could not find the "
                                  "resource or personality template." },
        InstantiatorFailureCase { "noTemplateAtLocation", "io[0]", "counter", false,
                                  "Unable to create personality at 'io[0]'. Could not find the "
                                  "resource or personality template." },
        InstantiatorFailureCase { "instantiationFails", "tmr[0]", "counter", true,
                                  "Unable to instantiate template %1 at the location tmr[0]" },
        InstantiatorFailureCase {
            "nameWithoutIndex", "tmr", "counter", false,
            "Failed to parse location 'tmr'. symbol '[' is expected but was not found." },
        InstantiatorFailureCase { "indexNotANumber", "tmr[x]", "counter", false,
                                  "Failed to parse location 'tmr[x]'. Cannot parse 'x' as "
                                  "integer" }),
    [](const ::testing::TestParamInfo<InstantiatorFailureCase> &info) {
        return std::string(info.param.name);
    });

// An unparsable location also refuses a removal, and touches nothing.
TEST_F(PersonalityInstantiatorTest, UnparsableLocationLeavesTheDesignUnchanged)
{
    makeInstantiator();
    KvPersonality *timer = placeConnectedTimer();
    ASSERT_NE(timer, nullptr);
    // An empty template id asks for removal, but the location text is rejected before anything is
    // removed.
    const KvError removed = instantiator->setPersonality(QStringLiteral("tmr"), QString(),
                                                         QString(), KvParamValueMap());
    EXPECT_EQ(removed.code, -1);
    EXPECT_EQ(removed.message(),
              QStringLiteral("Failed to parse location 'tmr'. symbol '[' is expected but was not "
                             "found."));
    // The timer and its connections are still in place.
    EXPECT_EQ(evaluator.personalityAt(QStringLiteral("tmr[0]")), timer);
    EXPECT_FALSE(connected("tmr[0].out[0]").empty());
}

TEST_F(PersonalityInstantiatorTest, SameTemplateKeepsThePersonalityAndSetsLockAndValues)
{
    makeInstantiator();
    KvPersonality *timer = placeConnectedTimer();
    ASSERT_NE(timer, nullptr);
    // label is changed before the call, so the test can show that values not passed in are kept.
    ASSERT_FALSE(timer->setParamValue(QStringLiteral("label"), QStringLiteral("mine")).isError());
    evaluator.modified.clear();
    templates.instantiated.clear();

    // The same id keeps the personality. Only period is passed, so only period changes.
    const KvError result = instantiator->setPersonality(
        QStringLiteral("tmr[0]"), QStringLiteral("locked"), QStringLiteral("timer"),
        KvParamValueMap { { QStringLiteral("period"), QStringLiteral("300") } });
    EXPECT_FALSE(result.isError());
    EXPECT_EQ(evaluator.personalityAt(QStringLiteral("tmr[0]")), timer);
    EXPECT_EQ(timer->lockReason(), QStringLiteral("locked"));
    EXPECT_EQ(valueOf(timer, "period"), QStringLiteral("300"));
    EXPECT_EQ(valueOf(timer, "label"), QStringLiteral("mine"));
    EXPECT_FALSE(connected("tmr[0].out[0]").empty());
    // No new instantiation happens when the personality is kept.
    EXPECT_TRUE(templates.instantiated.empty());
    // No forget notice, because the personality was not replaced.
    EXPECT_EQ(modificationsOf(timer, true), 0);
    EXPECT_GE(modificationsOf(timer, false), 1);
}

TEST_F(PersonalityInstantiatorTest, EmptyTemplateAtAFreeLocationChangesNothing)
{
    makeInstantiator();
    // An empty template at a free location succeeds without asking which templates are available.
    EXPECT_FALSE(
        instantiator
            ->setPersonality(QStringLiteral("tmr[0]"), QString(), QString(), KvParamValueMap())
            .isError());
    EXPECT_TRUE(section.personalityList().empty());
    EXPECT_TRUE(templates.availableAsked.isEmpty());
    EXPECT_TRUE(evaluator.modified.empty());
}

// Removal clears the personality's signals and mux arms and disconnects the
// block's other ports, here the spare port no parameter claims.
TEST_F(PersonalityInstantiatorTest, RemovalClearsConnectionsAndDisconnectsTheBlock)
{
    makeInstantiator();
    KvPersonality *timer = placeConnectedTimer();
    ASSERT_NE(timer, nullptr);

    // An empty template id on an occupied location removes the personality.
    EXPECT_FALSE(
        instantiator
            ->setPersonality(QStringLiteral("tmr[0]"), QString(), QString(), KvParamValueMap())
            .isError());
    EXPECT_TRUE(section.personalityList().empty());
    EXPECT_EQ(evaluator.personalityAt(QStringLiteral("tmr[0]")), nullptr);
    ASSERT_FALSE(evaluator.modified.empty());
    // The first notice reports the removed timer with forget true.
    EXPECT_EQ(evaluator.modified.front().first, timer);
    EXPECT_TRUE(evaluator.modified.front().second);
    // This includes io[1].pad[1], which is reachable only through the spare port's direct wire.
    for (const char *port :
         { "tmr[0].out[0]", "tmr[0].trig[0]", "tmr[0].spare[0]", "io[1].pad[0]", "io[1].pad[1]" })
        EXPECT_TRUE(connected(port).empty()) << port;
    EXPECT_TRUE(data.connectivity->muxArmPorts(QStringLiteral("tmr[0]:amux"), 0).empty());
}

// The output stays connected (a signal "out[0]" exists in the counter); the
// trigger (a string there) and the mux arm (no mux there) are cleared.
TEST_F(PersonalityInstantiatorTest, ReplacementKeepsOnlyConnectionsTheNewTemplateHas)
{
    makeInstantiator();
    KvPersonality *timer = placeConnectedTimer();
    ASSERT_NE(timer, nullptr);

    // Replaces the timer with counter and passes period 20, which overrides the counter's default
    // of 10.
    const KvError result = instantiator->setPersonality(
        QStringLiteral("tmr[0]"), QStringLiteral("why"), QStringLiteral("counter"),
        KvParamValueMap { { QStringLiteral("period"), QStringLiteral("20") } });
    EXPECT_FALSE(result.isError()) << result.message().toStdString();
    const std::vector<KvPersonality *> placed = section.personalityList();
    ASSERT_EQ(placed.size(), 1u);
    KvPersonality *replacement = placed.front();
    EXPECT_EQ(replacement->personalityTemplate(), counter.get());
    EXPECT_EQ(replacement->lockReason(), QStringLiteral("why"));
    EXPECT_EQ(valueOf(replacement, "period"), QStringLiteral("20"));
    // The old timer gets exactly one forget notice.
    EXPECT_EQ(modificationsOf(timer, true), 1);
    EXPECT_GE(modificationsOf(replacement, false), 1);

    // The output connection survives, and the value is carried into the counter's out[0] signal.
    EXPECT_EQ(connected("tmr[0].out[0]"),
              KvLocationSet({ instantiatorLoc("io[0].pad[0]"), instantiatorLoc("tmr[0].out[0]") }));
    EXPECT_EQ(valueOf(replacement, "out[0]"), QStringLiteral("io[0].pad[0]"));
    EXPECT_TRUE(connected("tmr[0].trig[0]").empty());
    EXPECT_TRUE(data.connectivity->muxArmPorts(QStringLiteral("tmr[0]:amux"), 0).empty());
    // trig[0] in the counter is a string parameter, so it does not take over the trigger's port.
    EXPECT_EQ(valueOf(replacement, "trig[0]"), QString());
}

// Mend: a replacement whose creation fails leaves the old personality, its
// place in the section and its connections as they were.
TEST_F(PersonalityInstantiatorTest, FailedReplacementChangesNothing)
{
    makeInstantiator();
    KvPersonality *timer = placeConnectedTimer();
    ASSERT_NE(timer, nullptr);
    // Instantiating the counter now fails.
    templates.failing.insert(counter->key());

    // The case of a failing instantiation and the case of an unknown id are both checked.
    for (const char *id : { "counter", "nosuch" }) {
        const KvError result = instantiator->setPersonality(
            QStringLiteral("tmr[0]"), QString(), QString::fromUtf8(id), KvParamValueMap());
        EXPECT_TRUE(result.isError()) << id;
        // The section still holds exactly the original timer, not a copy.
        EXPECT_EQ(section.personalityList(), std::vector<KvPersonality *> { timer }) << id;
        EXPECT_TRUE(evaluator.modified.empty()) << id;
        EXPECT_FALSE(connected("tmr[0].out[0]").empty()) << id;
        EXPECT_FALSE(connected("tmr[0].trig[0]").empty()) << id;
        EXPECT_EQ(data.connectivity->muxArmPorts(QStringLiteral("tmr[0]:amux"), 0),
                  KvLocationSet({ instantiatorLoc("io[1].pad[0]") }))
            << id;
    }
}

// Mend: when the section refuses the personality (its id is taken), the
// refusal comes back and no later step runs on it.
TEST_F(PersonalityInstantiatorTest, RefusedAdditionRunsNoLaterStep)
{
    makeInstantiator();
    ASSERT_FALSE(instantiator
                     ->setPersonality(QStringLiteral("tmr[0]"), QString(), QStringLiteral("timer"),
                                      KvParamValueMap())
                     .isError());
    KvPersonality *first = evaluator.personalityAt(QStringLiteral("tmr[0]"));
    ASSERT_NE(first, nullptr);
    // The constraint is stored after the first placement, so only the refused call could ask for
    // it.
    global.canned[QStringLiteral("tmr[0]")] = { std::make_shared<InstantiatorRequiredValue>(
        "label", "forced", true) };
    global.asked.clear();
    evaluator.modified.clear();

    // The same id at the occupied tmr[0]; the section refuses it because the personality id is
    // already in use.
    const KvError result = instantiator->addNewPersonality(
        QString(), QStringLiteral("timer"), QStringLiteral("tmr[0]"), nullptr,
        KvParamValueMap { { QStringLiteral("period"), QStringLiteral("999") } });
    EXPECT_EQ(result.code, -1);
    EXPECT_EQ(result.message(),
              QStringLiteral("Personality with id '%1' already exists").arg(first->id()));
    EXPECT_EQ(section.personalityList(), std::vector<KvPersonality *> { first });
    EXPECT_TRUE(evaluator.modified.empty());
    // Constraints were never requested, so no later step ran on the refused personality.
    EXPECT_TRUE(global.asked.isEmpty());
    // The period 999 passed in was not applied to the existing personality, and the constraint did
    // not change label.
    EXPECT_EQ(valueOf(first, "period"), QStringLiteral("100"));
    EXPECT_EQ(valueOf(first, "label"), QStringLiteral("T"));
}

struct InstantiatorValuesCase
{
    const char *name;
    const char *id;
    const char *value;
    const char *checkedId;
    const char *expected;
    bool changed;
};

void PrintTo(const InstantiatorValuesCase &c, std::ostream *os) { *os << c.name; }

class PersonalityInstantiatorValuesTest
    : public PersonalityInstantiatorTest,
      public ::testing::WithParamInterface<InstantiatorValuesCase>
{
};

// Only editable parameters of the personality whose value differs are set;
// the rest is ignored and the call succeeds.
TEST_P(PersonalityInstantiatorValuesTest, GivenValuesApplyToEditableParametersOnly)
{
    const InstantiatorValuesCase &c = GetParam();
    makeInstantiator();
    ASSERT_FALSE(instantiator
                     ->setPersonality(QStringLiteral("tmr[0]"), QString(), QStringLiteral("timer"),
                                      KvParamValueMap())
                     .isError());
    KvPersonality *timer = evaluator.personalityAt(QStringLiteral("tmr[0]"));
    ASSERT_NE(timer, nullptr);
    evaluator.modified.clear();

    // The same id keeps the timer, so only the given value is considered.
    const KvError result = instantiator->setPersonality(
        QStringLiteral("tmr[0]"), QString(), QStringLiteral("timer"),
        KvParamValueMap { { QString::fromUtf8(c.id), QString::fromUtf8(c.value) } });
    EXPECT_FALSE(result.isError());
    EXPECT_EQ(valueOf(timer, c.checkedId), QString::fromUtf8(c.expected));
    // One notice for the lock reason; a change brings more.
    if (c.changed)
        EXPECT_GT(modificationsOf(timer, false), 1);
    else
        EXPECT_EQ(modificationsOf(timer, false), 1);
}

// An editable period changes. The read-only mode keeps "fixed". An unknown id is ignored, and
// period is checked instead. A value equal to the current one adds no notice.
INSTANTIATE_TEST_SUITE_P(
    Cases, PersonalityInstantiatorValuesTest,
    ::testing::Values(InstantiatorValuesCase { "editable", "period", "250", "period", "250", true },
                      InstantiatorValuesCase { "readOnly", "mode", "free", "mode", "fixed", false },
                      InstantiatorValuesCase { "unknownId", "nope", "1", "period", "100", false },
                      InstantiatorValuesCase { "alreadySet", "period", "100", "period", "100",
                                               false }),
    [](const ::testing::TestParamInfo<InstantiatorValuesCase> &info) {
        return std::string(info.param.name);
    });

struct InstantiatorAutoCase
{
    const char *name;
    std::vector<const char *> newest; // template keys: "timer1", "timer2", "pwm"
    bool occupied;
    const char *createdKey; // null: nothing created
};

void PrintTo(const InstantiatorAutoCase &c, std::ostream *os) { *os << c.name; }

class PersonalityInstantiatorAutoTest : public PersonalityInstantiatorTest,
                                        public ::testing::WithParamInterface<InstantiatorAutoCase>
{
};

// autoInstantiate creates a personality only where exactly one template id
// applies and none is placed; it passes the id only, so the first
// applicable record of that id is used.
TEST_P(PersonalityInstantiatorAutoTest, CreatesOnlyWhenOneTemplateIdFits)
{
    const InstantiatorAutoCase &c = GetParam();
    // Maps each case's names to the fixture's template records.
    const QHash<QString, const KvPersonalityTemplateData *> byName {
        { QStringLiteral("timer1"), timerV1.get() },
        { QStringLiteral("timer2"), timerV2.get() },
        { QStringLiteral("pwm"), pwm.get() }
    };
    // Seeds the newest-template list the manager reports for tmr[0].
    for (const char *name : c.newest)
        templates.newest[QStringLiteral("tmr[0]")].push_back(byName.value(QString::fromUtf8(name)));
    makeInstantiator();
    std::shared_ptr<KvPersonality> existing;
    if (c.occupied) {
        // The counter occupies tmr[0] before the instantiator exists.
        existing = std::make_shared<KvPersonality>(*counter, instantiatorLoc("tmr[0]"));
        ASSERT_FALSE(section.addPersonality(existing).isError());
    }

    instantiator->autoInstantiate(QStringLiteral("tmr[0]"));
    const std::vector<KvPersonality *> placed = section.personalityList();
    if (c.occupied) {
        // A location that is already occupied is skipped before the manager is asked.
        EXPECT_TRUE(templates.newestAsked.isEmpty());
        EXPECT_EQ(placed, std::vector<KvPersonality *> { existing.get() });
    } else if (!c.createdKey) {
        EXPECT_EQ(templates.newestAsked, QStringList { QStringLiteral("tmr[0]") });
        EXPECT_TRUE(placed.empty());
    } else {
        ASSERT_EQ(placed.size(), 1u);
        EXPECT_EQ(placed.front()->personalityTemplate(),
                  byName.value(QString::fromUtf8(c.createdKey)));
        // An automatically created personality has no lock reason.
        EXPECT_EQ(placed.front()->lockReason(), QString());
    }
}

// Two ids mean no choice is made. In oneIdNewestVersion the newest record is timerV2, but only the
// id is passed, so timerV1 is created as the first offered record of timer.
INSTANTIATE_TEST_SUITE_P(
    Cases, PersonalityInstantiatorAutoTest,
    ::testing::Values(InstantiatorAutoCase { "noTemplate", {}, false, nullptr },
                      InstantiatorAutoCase { "twoIds", { "timer2", "pwm" }, false, nullptr },
                      InstantiatorAutoCase { "oneIdNewestVersion", { "timer2" }, false, "timer1" },
                      InstantiatorAutoCase { "oneOtherId", { "pwm" }, false, "pwm" },
                      InstantiatorAutoCase { "occupied", { "pwm" }, true, nullptr }),
    [](const ::testing::TestParamInfo<InstantiatorAutoCase> &info) {
        return std::string(info.param.name);
    });

// A satisfiable but unmet constraint moves the parameter to its suggestion;
// an unsatisfiable one changes nothing; a later constraint sees what an
// earlier one set.
TEST_F(PersonalityInstantiatorTest, ConstraintsOfOtherPersonalitiesSettleTheNewOne)
{
    // The constraints are applied in order. The first sets period to 500. The second cannot be
    // satisfied, so label stays. The third is already met and changes nothing.
    global.canned[QStringLiteral("tmr[0]")] = {
        std::make_shared<InstantiatorRequiredValue>("period", "500", true),
        std::make_shared<InstantiatorRequiredValue>("label", "never", false),
        // Met once the first one has run: leaves the value alone.
        std::make_shared<InstantiatorRequiredValue>("period", "500", true),
    };
    makeInstantiator();
    ASSERT_FALSE(instantiator
                     ->setPersonality(QStringLiteral("tmr[0]"), QString(), QStringLiteral("timer"),
                                      KvParamValueMap())
                     .isError());
    KvPersonality *timer = evaluator.personalityAt(QStringLiteral("tmr[0]"));
    ASSERT_NE(timer, nullptr);
    // Asked exactly once, for this device and location.
    EXPECT_EQ(global.asked, QStringList { QStringLiteral("dev1|tmr[0]") });
    EXPECT_EQ(valueOf(timer, "period"), QStringLiteral("500"));
    EXPECT_EQ(valueOf(timer, "label"), QStringLiteral("T"));
}

// Mend: a constraint on a parameter the personality lacks is skipped, and
// the constraints after it still apply.
TEST_F(PersonalityInstantiatorTest, ConstraintOnAMissingParameterIsSkipped)
{
    // No pwm parameter is called "absent". Skipping it must still let the duty constraint move 50
    // to 75.
    global.canned[QStringLiteral("tmr[0]")] = {
        std::make_shared<InstantiatorRequiredValue>("absent", "1", true),
        std::make_shared<InstantiatorRequiredValue>("duty", "75", true),
    };
    makeInstantiator();
    EXPECT_FALSE(instantiator
                     ->setPersonality(QStringLiteral("tmr[0]"), QString(), QStringLiteral("pwm"),
                                      KvParamValueMap())
                     .isError());
    KvPersonality *made = evaluator.personalityAt(QStringLiteral("tmr[0]"));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(valueOf(made, "duty"), QStringLiteral("75"));
}

// Only Block parameters follow the renamed block; a Choice and a String
// holding the same text keep it.
TEST_F(PersonalityInstantiatorTest, ReplaceBlockReferencesChangesBlockParametersOnly)
{
    makeInstantiator();
    // The Block peer, the Choice source and the String label all start out holding tmr[1].
    ASSERT_FALSE(instantiator
                     ->setPersonality(
                         QStringLiteral("tmr[0]"), QString(), QStringLiteral("timer"),
                         KvParamValueMap { { QStringLiteral("peer"), QStringLiteral("tmr[1]") },
                                           { QStringLiteral("source"), QStringLiteral("tmr[1]") },
                                           { QStringLiteral("label"), QStringLiteral("tmr[1]") } })
                     .isError());
    KvPersonality *timer = evaluator.personalityAt(QStringLiteral("tmr[0]"));
    ASSERT_NE(timer, nullptr);
    ASSERT_EQ(valueOf(timer, "peer"), QStringLiteral("tmr[1]"));
    ASSERT_EQ(valueOf(timer, "source"), QStringLiteral("tmr[1]"));

    // Renaming tmr[1] to tmr[2] updates only the Block parameter; the Choice and the String keep
    // tmr[1].
    instantiator->replaceBlockReferences(QStringLiteral("tmr[1]"), QStringLiteral("tmr[2]"));
    EXPECT_EQ(valueOf(timer, "peer"), QStringLiteral("tmr[2]"));
    EXPECT_EQ(valueOf(timer, "source"), QStringLiteral("tmr[1]"));
    EXPECT_EQ(valueOf(timer, "label"), QStringLiteral("tmr[1]"));
}

} // namespace
