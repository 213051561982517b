/*
 * Tests how KvConnectionCandidateFinder answers, for a port of the fixture's device, which
 * template-exposed ports it can connect to. On construction the finder asks the template manager
 * about every element of the hierarchy and collects the ports that the offered templates expose as
 * terminals. candidatesFor then asks the reachability search, keeps only terminals, gives each
 * candidate a state, orders the candidates and stores the answer per location and filter.
 * hasReachablePort and isUsableResourceLocation ask the search each time. The fakes count template
 * questions and search calls, which is how the tests see what is stored.
 */
#include "KvDeviceModelFixture.h"

#include "config_toolkit/devicedb/KvDcDevice.h"
#include "config_toolkit/devicedb/KvDesignFileContext.h"
#include "config_toolkit/parameters/KvParamTemplateMux.h"
#include "config_toolkit/parameters/KvParamTemplateSignal.h"
#include "config_toolkit/personalities/IKvPersonalityTemplateMgr.h"
#include "config_toolkit/personalities/KvPersonality.h"
#include "config_toolkit/personalities/KvPersonalityTemplateData.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <map>

using namespace orvo::config_toolkit;
using devicedb::KvConnectionCandidateFinder;
using devicedb::KvConnectionCandidates;
using fitter::fitlib::KvFitChipLocationParseException;
using parameters::KvConnectionCandidate;
using personalities::KvPersonalityTemplateData;
using personalities::KvTemplateList;

namespace {

// Offers one template per kind of element: a signal on out[0] at timers, a
// multiplexer with common ports com[0] and com[1] at sar blocks, a signal on
// pad[0] at gpio blocks; nothing elsewhere. Counts the questions per place.
class FakeTemplates : public personalities::IKvPersonalityTemplateMgr
{
public:
    // Each signal template has one signal parameter whose id is the port name, which is how out[0]
    // of a timer or pad[0] of a gpio block becomes a terminal. The mux template lists com[0] and
    // com[1] as its ports.
    FakeTemplates()
    {
        m_timer = signalTemplate("counter", "out[0]");
        m_gpio = signalTemplate("pin", "pad[0]");
        m_mux = std::make_unique<KvPersonalityTemplateData>("amux", "Analog mux", "amux",
                                                            KvVersion(1, 0, -1, -1));
        m_mux->addParamTemplate(std::make_unique<parameters::KvParamTemplateMux>(
            "mux", "Inputs", "g", std::vector<QString> { "com[0]", "com[1]" },
            std::vector<parameters::KvParamMuxArmTemplate>(), "sar", "false"));
    }

    const KvTemplateList &
    availableTemplates(const KvConnectionCandidateFinder &,
                       const fitter::fitlib::KvResourceHierarchy &, const devicedb::KvDcDevice &,
                       const fitter::fitlib::KvFitChipLocation &location) override
    {
        // Every question is recorded, so the tests can count them and see the order in which the
        // finder walks the elements.
        asked.push_back(location.text());
        // The kind is the first name in the location, such as "tmr" for tmr[0]. An empty location
        // has no kind and gets an empty list.
        const QString kind = location.isEmpty() ? QString() : location.names().front();
        // The list lives in m_lists, keyed by location text, so the returned reference stays valid
        // after the call. It is cleared and refilled on every question.
        KvTemplateList &list = m_lists[location.text()];
        list.clear();
        if (kind == "tmr")
            list.push_back(m_timer.get());
        else if (kind == "sar")
            list.push_back(m_mux.get());
        else if (kind == "gpio")
            list.push_back(m_gpio.get());
        return list;
    }
    const KvTemplateList &newestAvailableTemplates(
        const KvConnectionCandidateFinder &f, const fitter::fitlib::KvResourceHierarchy &h,
        const devicedb::KvDcDevice &d, const fitter::fitlib::KvFitChipLocation &l) override
    {
        // Delegates, so questions through this entry are recorded too.
        return availableTemplates(f, h, d, l);
    }
    bool hasTemplate(const QString &) const override { return false; }
    KvTemplateList allTemplates() const override { return {}; }
    KvResultOrError<std::shared_ptr<personalities::KvPersonality>>
    instantiate(const KvConnectionCandidateFinder &, const fitter::fitlib::KvResourceHierarchy &,
                const devicedb::KvDcDevice &, const fitter::fitlib::KvFitChipLocation &,
                const KvPersonalityTemplateData *) override
    {
        return KvError(-1, "unused");
    }
    KvResultOrError<std::shared_ptr<personalities::KvPersonality>>
    createPersonalityFromTemplate(const QString &, const KvVersion &,
                                  const personalities::KvParamValues &, const QString &,
                                  const QString &) override
    {
        return KvError(-1, "unused");
    }
    std::shared_ptr<personalities::KvPersonality>
    createMissingPersonality(const QString &, const KvVersion &,
                             const personalities::KvParamValues &, const QString &, const QString &,
                             const KvError &) override
    {
        return nullptr;
    }
    const QHash<QString, QString> &templateUpdates() const override { return m_updates; }

    // Location texts in the order they were asked.
    QStringList asked;

private:
    static std::unique_ptr<KvPersonalityTemplateData> signalTemplate(const QString &id,
                                                                     const QString &port)
    {
        auto t = std::make_unique<KvPersonalityTemplateData>(id, id, id, KvVersion(1, 0, -1, -1));
        t->addParamTemplate(std::make_unique<parameters::KvParamTemplateSignal>(
            port, "Signal", "g", "d", "true", "false", "true", "", "false", true, false));
        return t;
    }

    std::unique_ptr<KvPersonalityTemplateData> m_timer;
    std::unique_ptr<KvPersonalityTemplateData> m_gpio;
    std::unique_ptr<KvPersonalityTemplateData> m_mux;
    // A std::map keeps each list at a fixed address while others are inserted, which the returned
    // references rely on.
    std::map<QString, KvTemplateList> m_lists;
    QHash<QString, QString> m_updates;
};

class FinderTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // The numeric collation of display names depends on the locale.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }

    // The design context gets the fake template manager; its other arguments are null.
    FinderTest() : context(nullptr, &templates, nullptr, nullptr, nullptr)
    {
        device.name = "DEV-KIT";
        search.hierarchy = &model.hierarchy;
    }

    KvConnectionCandidateFinder &finder()
    {
        // Built on first use, after the test's own setup. Its construction is what asks the
        // templates, as the first test counts.
        if (!m_finder) {
            m_finder = std::make_unique<KvConnectionCandidateFinder>(
                "Dev1", "DEV-KIT", &device, &model.hierarchy, lookups, &graph, &context, global,
                &reservations, search.function());
        }
        return *m_finder;
    }

    // (location, display text, state) of each candidate in set order.
    static std::vector<std::tuple<QString, QString, int>> entries(const KvConnectionCandidates &c)
    {
        // Flattens an answer into comparable rows, in the set's order.
        std::vector<std::tuple<QString, QString, int>> out;
        for (const KvConnectionCandidate &e : c.candidates)
            out.emplace_back(e.location, e.displayName, e.state);
        return out;
    }

    kvtest::DeviceModel model;
    kvtest::FakeReachability search;
    kvtest::FakeReservations reservations;
    FakeTemplates templates;
    KvDesignFileContext context;
    devicedb::KvDcDevice device;
    config_hw::KvDeviceDesignLookups lookups;
    config_hw::IKvGlobalDesignContext global;
    fitter::router::KvRoutingGraph graph;
    std::unique_ptr<KvConnectionCandidateFinder> m_finder;
};

using Row = std::tuple<QString, QString, int>;

TEST_F(FinderTest, TerminalsComeFromTheTemplatesOfEveryElementChildrenFirst)
{
    finder();
    // Every element is asked once, the root (the chip's own element) last,
    // after its children.
    ASSERT_EQ(templates.asked.size(), 9);
    EXPECT_EQ(templates.asked.first(), "tmr[0]");
    EXPECT_EQ(templates.asked.last(), "chip[0]");
    for (const char *terminal :
         { "tmr[0].out[0]", "tmr[1].out[0]", "sar[0].com[0]", "sar[1].com[1]", "gpio[2].pad[0]" })
        EXPECT_TRUE(finder().isTerminal(terminal)) << terminal;
    for (const char *other : { "tmr[0].in[0]", "sar[0].vin[0]", "port[0].line[0]" })
        EXPECT_FALSE(finder().isTerminal(other)) << other;
    // The five ports checked above are not all of them: nine terminals in all.
    EXPECT_EQ(finder().terminalCount(), 9u);
}

struct MultipleCase
{
    const char *port;
    bool multiple;
};

class MultipleAllowed : public FinderTest, public ::testing::WithParamInterface<MultipleCase>
{
};

TEST_P(MultipleAllowed, FollowsSignalTypeAndDirection)
{
    // multipleAllowed comes with the answer even when the search reaches nothing. Outputs, sar
    // aout and the mux's com ports allow it; inputs, io and vin do not.
    EXPECT_EQ(finder().candidatesFor(GetParam().port, "").multipleAllowed, GetParam().multiple)
        << GetParam().port;
}

INSTANTIATE_TEST_SUITE_P(Ports, MultipleAllowed,
                         ::testing::Values(MultipleCase { "tmr[0].out[0]", true },
                                           MultipleCase { "tmr[0].in[0]", false },
                                           MultipleCase { "tmr[0].io[0]", false },
                                           MultipleCase { "sar[0].vin[0]", false },
                                           MultipleCase { "sar[0].aout[0]", true },
                                           MultipleCase { "sar[0].com[0]", true }));

TEST_F(FinderTest, AnalogPreferenceFollowsCostAndIgnoresNonTerminals)
{
    // port[0].line[0] is cheapest but no template exposes it: not offered,
    // and it does not set the best cost.
    search.reach("sar[0].vin[0]", "", "port[0].line[0]", 1);
    // The best cost is taken among terminals only, 3 here. Both cost-3 candidates get state 0 and
    // the cost-5 one gets state 1.
    search.reach("sar[0].vin[0]", "", "sar[1].com[0]", 3);
    search.reach("sar[0].vin[0]", "", "sar[1].com[1]", 5);
    search.reach("sar[0].vin[0]", "", "tmr[1].out[0]", 3);
    const auto &answer = finder().candidatesFor("sar[0].vin[0]", "");
    // Within the same state, candidates sort by display text: "SAR1 com[0]" comes before "TMR1
    // out".
    EXPECT_EQ(entries(answer),
              (std::vector<Row> { Row { "sar[1].com[0]", "SAR1 com[0]", 0 },
                                  Row { "tmr[1].out[0]", "TMR1 out", 0 },
                                  Row { "sar[1].com[1]", "SAR1 com[1]", 1 } }));
}

TEST_F(FinderTest, DigitalCandidatesAreAllPreferredAndReservedBlocksSortLast)
{
    reservations.reserved.insert("dev1:gpio[0]");
    search.reach("tmr[0].in[0]", "", "tmr[1].out[0]", 9);
    search.reach("tmr[0].in[0]", "", "gpio[0].pad[0]", 1);
    search.reach("tmr[0].in[0]", "", "gpio[1].pad[0]", 4);
    // Candidates reached from this input all get state 0 whatever their cost, 9 as well as 4.
    // gpio[0] is the cheapest, but its reserved block gives it state 2, which sorts after them.
    const auto &answer = finder().candidatesFor("tmr[0].in[0]", "");
    EXPECT_EQ(entries(answer),
              (std::vector<Row> { Row { "gpio[1].pad[0]", "Pin 2 pad", 0 },
                                  Row { "tmr[1].out[0]", "TMR1 out", 0 },
                                  Row { "gpio[0].pad[0]", "Pin 10 pad", 2 } }));
}

TEST_F(FinderTest, NumericOrderAndEqualTextsKeptByLocation)
{
    // gpio[1] and gpio[2] are both shown "Pin 2": both stay offered, by
    // location; "Pin 2" comes before "Pin 10".
    search.reach("tmr[0].in[0]", "", "gpio[2].pad[0]", 1);
    search.reach("tmr[0].in[0]", "", "gpio[0].pad[0]", 1);
    search.reach("tmr[0].in[0]", "", "gpio[1].pad[0]", 1);
    const auto &answer = finder().candidatesFor("tmr[0].in[0]", "");
    EXPECT_EQ(entries(answer),
              (std::vector<Row> { Row { "gpio[1].pad[0]", "Pin 2 pad", 0 },
                                  Row { "gpio[2].pad[0]", "Pin 2 pad", 0 },
                                  Row { "gpio[0].pad[0]", "Pin 10 pad", 0 } }));
}

TEST_F(FinderTest, AnswersAreStoredPerLocationAndFilter)
{
    search.reach("tmr[0].in[0]", "", "tmr[1].out[0]", 1);
    search.reach("tmr[0].in[0]", "io", "gpio[0].pad[0]", 1);
    // Answers are references into the finder's store. The same location and filter return the same
    // object without a new search.
    const KvConnectionCandidates &first = finder().candidatesFor("tmr[0].in[0]", "");
    const KvConnectionCandidates &again = finder().candidatesFor("tmr[0].in[0]", "");
    EXPECT_EQ(&first, &again);
    EXPECT_EQ(search.calls, 1);
    // Another filter is another key, so the search runs again, and the filter decides which reach
    // entries apply.
    const KvConnectionCandidates &filtered = finder().candidatesFor("tmr[0].in[0]", "io");
    EXPECT_EQ(search.calls, 2);
    EXPECT_EQ(entries(filtered), (std::vector<Row> { Row { "gpio[0].pad[0]", "Pin 10 pad", 0 } }));
    EXPECT_EQ(entries(first), (std::vector<Row> { Row { "tmr[1].out[0]", "TMR1 out", 0 } }));
}

TEST_F(FinderTest, UnknownPortGivesTheSharedEmptyAnswerUnstored)
{
    finder();
    const int before = search.calls;
    // None of these three texts leads to a search call. All three answer the same empty object,
    // with multipleAllowed false.
    const KvConnectionCandidates &none = finder().candidatesFor("tmr[7].out[0]", "");
    EXPECT_FALSE(none.multipleAllowed);
    EXPECT_TRUE(none.candidates.empty());
    EXPECT_EQ(&finder().candidatesFor("port[0].line[2]", ""), &none);
    EXPECT_EQ(&finder().candidatesFor("nothing[0]", ""), &none);
    EXPECT_EQ(search.calls, before);
    EXPECT_FALSE(finder().hasReachablePort("tmr[7].out[0]", ""));
}

TEST_F(FinderTest, MalformedLocationThrowsBeforeStoring)
{
    // Each text fails to parse as a location ("tmr[0].out" has no index on its last name) and
    // throws.
    EXPECT_THROW(finder().candidatesFor("tmr[0].out", ""), KvFitChipLocationParseException);
    EXPECT_THROW(finder().hasReachablePort("not a location", ""), KvFitChipLocationParseException);
    EXPECT_THROW(finder().isUsableResourceLocation("x[", ""), KvFitChipLocationParseException);
}

TEST_F(FinderTest, ReachabilityAsksTheSearchEveryTimeAndStoresNothing)
{
    search.reach("tmr[0].io[0]", "io", "port[0].line[1]", 2);
    finder();
    const int before = search.calls;
    // The filter takes part in the search: the reach entry was registered under "io", so the empty
    // filter finds nothing.
    EXPECT_TRUE(finder().hasReachablePort("tmr[0].io[0]", "io"));
    EXPECT_FALSE(finder().hasReachablePort("tmr[0].io[0]", ""));
    EXPECT_TRUE(finder().isUsableResourceLocation("tmr[0].io[0]", "io"));
    EXPECT_EQ(search.calls, before + 3);
    // The port reaches something, but nothing a template exposes.
    EXPECT_TRUE(finder().candidatesFor("tmr[0].io[0]", "io").candidates.empty());
    // candidatesFor makes one search call of its own.
    EXPECT_EQ(search.calls, before + 4);
}

TEST_F(FinderTest, IndexedPortTextsWhereABlockHasSeveralOfOneName)
{
    // A block with one port of a name shows it bare ("TMR0 out"); sar blocks, with com[0] and
    // com[1], show the index.
    search.reach("sar[0].vin[0]", "", "sar[1].com[1]", 1);
    search.reach("sar[0].vin[0]", "", "sar[1].com[0]", 1);
    search.reach("sar[0].vin[0]", "", "tmr[0].out[0]", 1);
    const auto &answer = finder().candidatesFor("sar[0].vin[0]", "");
    EXPECT_EQ(entries(answer),
              (std::vector<Row> { Row { "sar[1].com[0]", "SAR1 com[0]", 0 },
                                  Row { "sar[1].com[1]", "SAR1 com[1]", 0 },
                                  Row { "tmr[0].out[0]", "TMR0 out", 0 } }));
}

// The order of candidates itself.
struct OrderCase
{
    // Two candidates' states and texts, and whether a is expected to sort before b.
    int stateA;
    const char *textA;
    int stateB;
    const char *textB;
    bool less;
};

class NaturalOrder : public ::testing::TestWithParam<OrderCase>
{
protected:
    static void SetUpTestSuite()
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }
};

TEST_P(NaturalOrder, StateFirstThenNumericText)
{
    const OrderCase &c = GetParam();
    const KvConnectionCandidate a { "a[0]", c.textA, c.stateA };
    const KvConnectionCandidate b { "b[0]", c.textB, c.stateB };
    // The candidates' locations differ, a[0] against b[0], yet the equal "P2" case expects false,
    // so the comparator does not fall back on location. Numerically equal texts such as "P02" and
    // "P2" do not count as less either.
    EXPECT_EQ(parameters::naturalOrderLess(a, b), c.less) << c.textA << " / " << c.textB;
}

INSTANTIATE_TEST_SUITE_P(Cases, NaturalOrder,
                         ::testing::Values(OrderCase { 0, "P10", 1, "P2", true },
                                           OrderCase { 1, "P2", 0, "P10", false },
                                           OrderCase { 0, "P2", 0, "P10", true },
                                           OrderCase { 0, "P10", 0, "P2", false },
                                           OrderCase { 0, "P2", 0, "P2", false },
                                           OrderCase { 0, "P02", 0, "P2", false }));

} // namespace
