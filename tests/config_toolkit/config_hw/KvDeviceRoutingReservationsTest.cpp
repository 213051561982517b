/*
 * Tests applyReservedRoutingResources, which takes a locked-resources manager's reserved routing
 * entries for one device, looks each named resource up in a resource hierarchy, makes its
 * routing-graph nodes unavailable and returns the taken node representatives grouped by (owner,
 * reason). A fake manager holds canned entries, and a fixture builds a small chip whose wires,
 * switches and muxes cover each lookup path, then builds the routing graph from that same
 * hierarchy. Each test fills the manager and captures debug output around apply. It then compares
 * the disabled nodes, the grouped result and the captured lines with what the entry should
 * produce.
 */
#include "config_toolkit/config_hw/KvDeviceRoutingReservations.h"
#include "config_toolkit/config_hw/KvLockedResourcesManager.h"
#include "config_toolkit/fitter/fitlib/KvDebugCapture.h"
#include "config_toolkit/fitter/fitlib/KvResourceHierarchy.h"
#include "config_toolkit/fitter/router/RouterTestChip.h"

#include <QDir>
#include <QHash>
#include <QStringList>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <utility>
#include <vector>

using namespace orvo::config_toolkit;
using config_hw::IKvLockedResourcesManager;
using config_hw::KvRoutingReservations;
using config_hw::KvRoutingResourceId;
using fitter::fitlib::KvFitChipLocation;
using fitter::fitlib::KvFitChipRoutingResource;
using fitter::fitlib::KvResourceHierarchy;
using fitter::router::KvRoutingGraph;

namespace {

using RoutingReservationsResourceSet = std::set<const KvFitChipRoutingResource *>;

// A locked-resources manager with canned entries for one device and one
// reservation per entry name.
class RoutingReservationsFakeManager : public IKvLockedResourcesManager
{
public:
    // Block reservations play no part in routing reservations, so the fake has no reason, no
    // availability and no notices to give.
    QString blockReservationReason(const QString &, const KvFitChipLocation &) const override
    {
        return QString();
    }
    boost::optional<bool> blockAvailability(const QString &,
                                            const KvFitChipLocation &) const override
    {
        return boost::none;
    }
    void addNotices(std::vector<KvDesignNotice> &,
                    const std::vector<config_hw::KvDeviceDesign *> &) const override
    { }
    std::pair<QString, QString>
    routingResourceReservation(const QString &deviceId,
                               const KvRoutingResourceId &id) const override
    {
        // Only an id that was reserved, asked for under this fake's device, gets an answer; any
        // other query gets an empty pair.
        if (deviceId != device || entries.count(id) == 0)
            return {};
        // The key is rebuilt from the id's location text and name, as reserve stored it; a key
        // that is not there yields a pair of empty strings.
        return reservations.value(id.location.text() + QLatin1Char('.') + id.name);
    }
    const std::set<KvRoutingResourceId> &
    reservedRoutingResources(const QString &deviceId) const override
    {
        // Static, so the returned reference stays valid after the call when the device has no
        // entries.
        static const std::set<KvRoutingResourceId> none;
        return deviceId == device ? entries : none;
    }

    // An entry "location.name" (location may be empty) with its reservation.
    void reserve(const QString &location, const QString &name, const QString &owner,
                 const QString &reason = QStringLiteral("kept"))
    {
        // Left default-constructed when the location is empty, which is how a bare-name entry is
        // expressed.
        KvRoutingResourceId id;
        if (!location.isEmpty())
            id.location = KvFitChipLocation(location);
        id.name = name;
        entries.insert(id);
        // Stored under the location text as given, so ("ghost[0]", "Wx") lands under
        // "ghost[0].Wx".
        reservations.insert(location + QLatin1Char('.') + name, { owner, reason });
    }

    // The same device apply passes by default, so fixture tests see these entries unless they name
    // another device.
    QString device = QStringLiteral("SYN-1[0]");
    std::set<KvRoutingResourceId> entries;
    QHash<QString, std::pair<QString, QString>> reservations;
};

// A device "chip[0]" with a block blk[0] (and its sub-block sub[0]) whose
// resources cover every kind of candidate:
// - wires Alpha..Zeta; Join (fixed switch) merges Alpha and Beta, Shared
//   (fixed switch) merges Eps and Zeta;
// - SwDyn, a configurable switch between Gamma and Delta (three nodes);
//   SwSame, a configurable switch between Alpha and Beta (two nodes);
// - MuxDyn (configurable), MuxFixed (fixed) and a configurable mux named
//   like the fixed switch Shared;
// - SubW, a wire of sub[0] that is a key of blk[0]'s ports-by-wire map.
// The root holds RootW and a wire literally named "ghost[0].Wx".
class RoutingReservationsChip : public ::testing::Test
{
protected:
    RoutingReservationsChip()
    {
        using routertest::Element;
        Element block(QStringLiteral("blk[0]"));
        Element sub(QStringLiteral("blk[0].sub[0]"));
        // The wire pointer is taken before sub is moved into block.
        auto *subWire = keep(sub.wire(QStringLiteral("SubW")));
        block.add(std::move(sub));
        QHash<QString, fitter::fitlib::KvFitChipWire *> w;
        for (const char *name : { "Alpha", "Beta", "Gamma", "Delta", "Eps", "Zeta" })
            w[name] = keep(block.wire(QString::fromLatin1(name)));
        keep(block.connect(QStringLiteral("Join"), false, w["Alpha"], w["Beta"]));
        keep(block.connect(QStringLiteral("SwDyn"), true, w["Gamma"], w["Delta"]));
        keep(block.connect(QStringLiteral("SwSame"), true, w["Alpha"], w["Beta"]));
        keep(block.connect(QStringLiteral("Shared"), false, w["Eps"], w["Zeta"]));
        keep(block.mux(QStringLiteral("MuxDyn"), true, true, { w["Gamma"] }, { w["Eps"] }));
        keep(block.mux(QStringLiteral("MuxFixed"), false, true, { w["Delta"] }, { w["Zeta"] }));
        // Kept under "SharedMux" because keep keys by resource name and would otherwise overwrite
        // the fixed switch Shared.
        m_byName.insert(
            QStringLiteral("SharedMux"),
            block.mux(QStringLiteral("Shared"), true, true, { w["Delta"] }, { w["Eps"] }));
        // operator[] inserts SubW as a key with a default value; only its presence as a key
        // matters to the lookup.
        block.attachments[subWire];

        Element top(QStringLiteral("chip[0]"));
        keep(top.wire(QStringLiteral("RootW")));
        keep(top.wire(QStringLiteral("ghost[0].Wx")));
        top.add(std::move(block));
        // The root takes everything top collected, so blk[0], RootW and "ghost[0].Wx" sit directly
        // under it.
        hierarchy = std::make_unique<KvResourceHierarchy>(
            QStringLiteral("chip"), std::move(top.children), std::move(top.muxes),
            std::move(top.switches), std::move(top.wires), std::move(top.attachments),
            fitter::fitlib::KvChipElementDependencies(),
            fitter::fitlib::KvChipElementDependencies());
        // Built after the hierarchy is complete; the fixed switches Join and Shared merge their
        // two wires into one node each.
        graph = std::make_unique<KvRoutingGraph>(hierarchy->root());
    }

    template<typename Resource>
    Resource *keep(Resource *resource)
    {
        // A second resource with the same name would replace the first, which is why the mux named
        // Shared is inserted by hand.
        m_byName.insert(resource->name(), resource);
        return resource;
    }

    const KvFitChipRoutingResource *resource(const QString &name) const
    {
        const KvFitChipRoutingResource *found = m_byName.value(name);
        // A misspelled name in a case fails the running test at this point.
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }
    const KvFitChipRoutingResource *representative(const QString &name) const
    {
        // Resources merged into one node share a representative: Alpha and Beta, joined by Join,
        // both map to the same resource.
        return graph->findNode(resource(name))->representative->resource;
    }
    RoutingReservationsResourceSet representatives(const QStringList &names) const
    {
        // A set, so merged resources count once: { "SwSame", "Alpha", "Beta" } gives 2 members
        // because Alpha and Beta share a node.
        RoutingReservationsResourceSet set;
        for (const QString &name : names)
            set.insert(representative(name));
        return set;
    }
    // The resources whose node the router may no longer enter.
    RoutingReservationsResourceSet disabled() const
    {
        RoutingReservationsResourceSet set;
        for (const auto &node : graph->nodes) {
            // Before apply every node is available, so an empty result means nothing was taken.
            if (!node->isAvailable())
                set.insert(node->resource);
        }
        return set;
    }

    KvRoutingReservations apply(const IKvLockedResourcesManager *manager,
                                const QString &device = QStringLiteral("SYN-1[0]"))
    {
        return config_hw::applyReservedRoutingResources(device, manager, *hierarchy, *graph);
    }

    std::unique_ptr<KvResourceHierarchy> hierarchy;
    std::unique_ptr<KvRoutingGraph> graph;
    RoutingReservationsFakeManager manager;

private:
    QHash<QString, const KvFitChipRoutingResource *> m_byName;
};

struct RoutingReservationsCase
{
    const char *title;
    const char *location;
    const char *name;
    const char *owner;
    // Resources whose representatives are taken; SharedMux is the mux named
    // Shared.
    QStringList reserved;
    // Checked against the representative set before apply runs, so a change in how the fixture's
    // nodes merge fails here rather than as a wrong comparison later.
    size_t nodeCount;
    // Expected captured debug lines, in emission order.
    QStringList debugLines;
};

// Lets gtest print a parameter by its title instead of its raw bytes.
void PrintTo(const RoutingReservationsCase &c, std::ostream *os) { *os << c.title; }

class RoutingReservationsCases : public RoutingReservationsChip,
                                 public ::testing::WithParamInterface<RoutingReservationsCase>
{
};

TEST_P(RoutingReservationsCases, disablesAndRecordsWhatTheEntryNames)
{
    const RoutingReservationsCase &c = GetParam();
    manager.reserve(QString::fromUtf8(c.location), QString::fromUtf8(c.name),
                    QString::fromUtf8(c.owner), QStringLiteral("why"));
    const RoutingReservationsResourceSet expected = representatives(c.reserved);
    // The count guards the fixture: e.g. { "SwDyn", "Gamma", "Delta" } must be three distinct
    // nodes.
    ASSERT_EQ(expected.size(), c.nodeCount);

    // Started before apply so every debug line apply emits is collected.
    KvDebugCapture capture;
    const KvRoutingReservations reservations = apply(&manager);

    EXPECT_EQ(KvDebugCapture::lines(), c.debugLines);
    EXPECT_EQ(disabled(), expected);
    KvRoutingReservations recorded;
    // Only a non-empty owner with something found forms a group; an empty owner still disables its
    // resources, and an entry that matched nothing records nothing.
    if (*c.owner && !expected.empty())
        recorded[{ QString::fromUtf8(c.owner), QStringLiteral("why") }] = expected;
    EXPECT_EQ(reservations, recorded);
}

const QString kRoutingReservationsNotFound =
    QStringLiteral("Reserved resource not found in device: %1");
// With an empty owner the expected lines carry this notice once per lookup attempt: once for a
// known element, twice for an unknown one, followed by the not-found line when both attempts miss.
const QString kRoutingReservationsEmptyInfo =
    QStringLiteral("Reserved resource has empty reservation info: %1");

// Names match ignoring case (ALPHA, swdyn, muxdyn, WX). A configurable switch takes its two wires
// too, and a fixed switch or fixed mux alone is not found, while a configurable mux wins over a
// fixed switch of the same name. Under a known element only that element is searched, so
// blk[0].RootW misses. Under an unknown element the root is tried by plain name, then by
// "location.name". A bare name searches only the root.
INSTANTIATE_TEST_SUITE_P(
    Entries, RoutingReservationsCases,
    ::testing::Values(
        RoutingReservationsCase {
            "wireNameIgnoringCase", "blk[0]", "ALPHA", "BSP", { "Alpha" }, 1, {} },
        RoutingReservationsCase { "dynamicSwitchTakesItsWires",
                                  "blk[0]",
                                  "swdyn",
                                  "BSP",
                                  { "SwDyn", "Gamma", "Delta" },
                                  3,
                                  {} },
        RoutingReservationsCase { "switchWhoseWiresShareANode",
                                  "blk[0]",
                                  "SwSame",
                                  "BSP",
                                  { "SwSame", "Alpha", "Beta" },
                                  2,
                                  {} },
        RoutingReservationsCase { "fixedSwitchGivesWayToMuxOfSameName",
                                  "blk[0]",
                                  "Shared",
                                  "BSP",
                                  { "SharedMux" },
                                  1,
                                  {} },
        RoutingReservationsCase { "fixedSwitchOnly",
                                  "blk[0]",
                                  "Join",
                                  "BSP",
                                  {},
                                  0,
                                  { kRoutingReservationsNotFound.arg("blk[0].Join") } },
        RoutingReservationsCase { "dynamicMux", "blk[0]", "muxdyn", "BSP", { "MuxDyn" }, 1, {} },
        RoutingReservationsCase { "fixedMux",
                                  "blk[0]",
                                  "MuxFixed",
                                  "BSP",
                                  {},
                                  0,
                                  { kRoutingReservationsNotFound.arg("blk[0].MuxFixed") } },
        RoutingReservationsCase { "portWireKey", "blk[0]", "SubW", "BSP", { "SubW" }, 1, {} },
        RoutingReservationsCase { "foundElementIsTheOnlyOneSearched",
                                  "blk[0]",
                                  "RootW",
                                  "BSP",
                                  {},
                                  0,
                                  { kRoutingReservationsNotFound.arg("blk[0].RootW") } },
        RoutingReservationsCase {
            "unknownElementPlainNameInRoot", "ghost[0]", "rootw", "BSP", { "RootW" }, 1, {} },
        RoutingReservationsCase {
            "unknownElementPrefixedNameInRoot", "ghost[0]", "WX", "BSP", { "ghost[0].Wx" }, 1, {} },
        RoutingReservationsCase { "unknownElementNoMatch",
                                  "ghost[0]",
                                  "Nothing",
                                  "BSP",
                                  {},
                                  0,
                                  { kRoutingReservationsNotFound.arg("ghost[0].Nothing") } },
        RoutingReservationsCase { "bareNameInRoot", "", "RootW", "BSP", { "RootW" }, 1, {} },
        RoutingReservationsCase { "bareNameOfABlockWire",
                                  "",
                                  "Alpha",
                                  "BSP",
                                  {},
                                  0,
                                  { kRoutingReservationsNotFound.arg(".Alpha") } },
        RoutingReservationsCase { "emptyOwnerDisablesWithoutRecording",
                                  "blk[0]",
                                  "SwDyn",
                                  "",
                                  { "SwDyn", "Gamma", "Delta" },
                                  3,
                                  { kRoutingReservationsEmptyInfo.arg("blk[0].SwDyn") } },
        RoutingReservationsCase { "emptyOwnerTwoAttempts",
                                  "ghost[0]",
                                  "Wx",
                                  "",
                                  { "ghost[0].Wx" },
                                  1,
                                  { kRoutingReservationsEmptyInfo.arg("ghost[0].Wx"),
                                    kRoutingReservationsEmptyInfo.arg("ghost[0].Wx") } },
        RoutingReservationsCase { "emptyOwnerNotFound",
                                  "ghost[0]",
                                  "Nothing",
                                  "",
                                  {},
                                  0,
                                  { kRoutingReservationsEmptyInfo.arg("ghost[0].Nothing"),
                                    kRoutingReservationsEmptyInfo.arg("ghost[0].Nothing"),
                                    kRoutingReservationsNotFound.arg("ghost[0].Nothing") } }),
    [](const ::testing::TestParamInfo<RoutingReservationsCase> &info) {
        // Each title becomes the test's name, so titles must stay unique and usable as gtest
        // names.
        return std::string(info.param.title);
    });

TEST_F(RoutingReservationsChip, nullManagerOrNoEntriesLeaveTheGraphAlone)
{
    // An entry exists for SYN-1[0], so the empty results below come from the null manager and the
    // unmatched device, not from a missing entry.
    manager.reserve(QStringLiteral("blk[0]"), QStringLiteral("Alpha"), QStringLiteral("BSP"));
    KvDebugCapture capture;
    EXPECT_TRUE(apply(nullptr).empty());
    // The fake returns no entries for OTHER[0], so nothing is looked up and nothing is logged.
    EXPECT_TRUE(apply(&manager, QStringLiteral("OTHER[0]")).empty());
    EXPECT_TRUE(disabled().empty());
    EXPECT_TRUE(KvDebugCapture::lines().isEmpty());
}

TEST_F(RoutingReservationsChip, entriesGatherUnderTheirReservationsInSetOrder)
{
    manager.reserve(QStringLiteral("blk[0]"), QStringLiteral("Alpha"), QStringLiteral("BSP"),
                    QStringLiteral("r1"));
    manager.reserve(QStringLiteral("blk[0]"), QStringLiteral("SwDyn"), QStringLiteral("BSP"),
                    QStringLiteral("r1"));
    manager.reserve(QStringLiteral("blk[0]"), QStringLiteral("MuxDyn"), QStringLiteral("App"),
                    QStringLiteral("r2"));
    // zzz and AAA are not in blk[0], so apply only logs them; reserved in this order to show the
    // log follows the entry set instead.
    manager.reserve(QStringLiteral("blk[0]"), QStringLiteral("zzz"), QStringLiteral("App"));
    manager.reserve(QStringLiteral("blk[0]"), QStringLiteral("AAA"), QStringLiteral("App"));

    KvDebugCapture capture;
    const KvRoutingReservations reservations = apply(&manager);

    KvRoutingReservations expected;
    // Groups are keyed by (owner, reason) in sorted order, so App comes before BSP whatever order
    // the entries were made in.
    expected[{ QStringLiteral("App"), QStringLiteral("r2") }] = representatives({ "MuxDyn" });
    // Entries sharing owner BSP and reason r1 merge into one set; SwDyn brings its wires Gamma and
    // Delta with it.
    expected[{ QStringLiteral("BSP"), QStringLiteral("r1") }] =
        representatives({ "Alpha", "SwDyn", "Gamma", "Delta" });
    EXPECT_EQ(reservations, expected);
    EXPECT_EQ(reservations.begin()->first.first, QStringLiteral("App"));
    // AAA is logged before zzz although zzz was reserved first: the lines follow the order of the
    // manager's entry set.
    EXPECT_EQ(KvDebugCapture::lines(),
              QStringList({ kRoutingReservationsNotFound.arg("blk[0].AAA"),
                            kRoutingReservationsNotFound.arg("blk[0].zzz") }));
}

TEST_F(RoutingReservationsChip, readsTheBoardListThroughTheManager)
{
    // The real manager reads the list from this test-data directory; a read error would make the
    // rest of the test meaningless, hence the assert.
    const QDir dir(QStringLiteral(KV_TEST_DATA_DIR "/reserved_resources/routing"));
    const config_hw::KvLockedResourcesManager listed(dir);
    ASSERT_TRUE(listed.readErrors().empty());

    KvDebugCapture capture;
    const KvRoutingReservations reservations = apply(&listed);

    // Only these three entries of the list resolve on this chip; the one for blk[0].Nothing is
    // logged as not found.
    const RoutingReservationsResourceSet expected =
        representatives({ "Alpha", "ghost[0].Wx", "RootW" });
    EXPECT_EQ(disabled(), expected);
    ASSERT_EQ(reservations.size(), 1u);
    EXPECT_EQ(reservations.begin()->first.first, QStringLiteral("BSP"));
    // The reason the real manager records ends with the absolute path of the list file it read.
    EXPECT_TRUE(reservations.begin()->first.second.endsWith(
        dir.absoluteFilePath(QStringLiteral("kvreservedresources.list"))));
    EXPECT_EQ(reservations.begin()->second, expected);
    EXPECT_EQ(KvDebugCapture::lines(),
              QStringList({ kRoutingReservationsNotFound.arg("blk[0].Nothing") }));
}

TEST_F(RoutingReservationsChip, resourceWithoutANodeIsAnInternalError)
{
    manager.reserve(QStringLiteral("blk[0]"), QStringLiteral("Alpha"), QStringLiteral("BSP"));
    // A graph built from a name alone has no node for the chip's Alpha, and apply reports that by
    // throwing std::out_of_range instead of logging it.
    KvRoutingGraph empty(QStringLiteral("other"));
    EXPECT_THROW(config_hw::applyReservedRoutingResources(QStringLiteral("SYN-1[0]"), &manager,
                                                          *hierarchy, empty),
                 std::out_of_range);
}

} // namespace
