// The routes of a SYN-1 design through the design manager: what routing
// finds for the analog nets, the reserved routes of the board, what the
// design itself describes when routing fails, and the locks updateRoute
// stores. Every expectation is derived by hand in
// tests/data/design_manager/BI/README.md from the chip dump and the fitter's
// route derivations.
#include "KvDesignManagerTestSupport.h"

#include "config_toolkit/config_hw/KvDesignManager.h"

#include "common/KvTestUtil.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <set>
#include <stdexcept>
#include <vector>

using namespace orvo::config_toolkit;
using config_hw::KvDesignRoute;
using config_hw::KvDesignRouteResult;
using config_hw::KvDesignRouteUpdate;

namespace {

const QString routesTestDevice = QStringLiteral("SYN-1[0]");

const QString routesTestRouteA =
    QStringLiteral("blk[0].sub[0].q[0];nimlo[0].interrupt[1];peri[0].clk_in[0];zaf[0].in_p[2]");
const QString routesTestRouteB =
    QStringLiteral("ovak[0].amuxa[0];ovak[0].amuxa[2];ovak[0].analog[0]");

std::set<QString> routesTestSet(std::initializer_list<const char *> names)
{
    std::set<QString> set;
    for (const char *name : names)
        set.insert(QString::fromUtf8(name));
    return set;
}

std::set<QString> routesTestTerminals(const QString &id)
{
    const QStringList parts = id.split(QLatin1Char(';'));
    return std::set<QString>(parts.begin(), parts.end());
}

std::string routesTestText(const KvDesignRoute &route)
{
    const auto join = [](const std::set<QString> &set) {
        return QStringList(set.begin(), set.end()).join(QLatin1Char(',')).toStdString();
    };
    return route.id.toStdString() + " | " + route.displayName.toStdString() + " | lw "
        + join(route.lockedWires) + " | ls " + join(route.lockedSwitches) + " | uw "
        + join(route.unlockedWires) + " | us " + join(route.unlockedSwitches) + " | t "
        + join(route.terminals) + " | reserved " + (route.reserved ? "1 " : "0 ")
        + route.reservedReason.toStdString();
}

std::vector<std::string> routesTestTexts(const std::vector<KvDesignRoute> &routes)
{
    std::vector<std::string> texts;
    for (const KvDesignRoute &route : routes)
        texts.push_back(routesTestText(route));
    return texts;
}

// A net route as routes lists it.
KvDesignRoute routesTestNet(const QString &id, const QString &displayName,
                            std::set<QString> lockedSwitches = {},
                            std::set<QString> unlockedWires = {})
{
    KvDesignRoute route;
    route.id = id;
    route.displayName = displayName;
    route.lockedSwitches = std::move(lockedSwitches);
    route.unlockedWires = std::move(unlockedWires);
    route.terminals = routesTestTerminals(id);
    return route;
}

// One of the design directories under design_manager/BI, opened from a
// temporary copy.
class DesignManagerRoutes : public ::testing::Test
{
protected:
    void open(const QString &directory)
    {
        ASSERT_TRUE(tmp.isValid());
        ASSERT_TRUE(kvtest::copyDirectory(
            kvtest::dataPath(QStringLiteral("design_manager/BI/") + directory), tmp.path()));
        ASSERT_NO_FATAL_FAILURE(
            world.addTemplates(kvtest::dataPath(QStringLiteral("design_manager/BI/templates"))));
        manager = world.open(QDir(tmp.path()).filePath(directory + QStringLiteral(".orvo")));
        ASSERT_NE(manager, nullptr);
    }

    KvDesignRoute routeOf(const QString &id)
    {
        const KvDesignRouteResult result = manager->routes(routesTestDevice);
        for (const KvDesignRoute &route : result.routes) {
            if (route.id == id)
                return route;
        }
        ADD_FAILURE() << "no route " << id.toStdString();
        return KvDesignRoute();
    }

    QTemporaryDir tmp;
    kvtest::KvDesignManagerWorld world;
    std::unique_ptr<config_hw::KvDesignManager> manager;
};

// Routing succeeds: the analog nets A and B come with the groups their
// trees pass (B's file locks apart), the digital nets C to E are left out,
// and the board's reservation follows as one reserved route.
TEST_F(DesignManagerRoutes, routedDesignListsItsAnalogNetsAndTheReservation)
{
    ASSERT_NO_FATAL_FAILURE(open(QStringLiteral("routed")));
    const KvDesignRouteResult result = manager->routes(routesTestDevice);
    EXPECT_EQ(result.error.code, 0) << result.error.message().toStdString();

    KvDesignRoute reserved;
    reserved.id = QStringLiteral("ReservedByBSP");
    reserved.displayName = reserved.id;
    reserved.lockedSwitches = routesTestSet({ "amuxt1_bb_sl" });
    reserved.lockedWires = routesTestSet({ "amuxb1_bridge", "amuxbus_b_l" });
    reserved.reserved = true;
    reserved.reservedReason =
        QStringLiteral("This resource is being managed by the BSP using the HAL. To modify, edit "
                       "the reservation file and corresponding source code.\n")
        + QDir(tmp.path()).absoluteFilePath(QStringLiteral("kvreservedresources.list"));

    const std::vector<KvDesignRoute> expected {
        routesTestNet(routesTestRouteA,
                      QStringLiteral("Sub 0 of 0 Q, CPU interrupt, Peripheral clocks clk_in, "
                                     "Interconnect in_p"),
                      {}, routesTestSet({ "amuxbus_b_r", "blk0_io0" })),
        routesTestNet(routesTestRouteB, QStringLiteral("IO amuxa, IO amuxa, IO analog"),
                      routesTestSet({ "amuxt1_aa_sl", "amuxt1_aa_sr" }),
                      routesTestSet({ "amuxa1_bridge", "amuxbus_a_l", "amuxbus_a_r" })),
        reserved,
    };
    EXPECT_EQ(routesTestTexts(result.routes), routesTestTexts(expected));
}

// When routing fails the design's own nets are listed, sorted by their
// ports, with their file locks; muxes without common ports take over the
// error.
struct RoutesTestFailedCase
{
    const char *directory;
    QString error;
};

void PrintTo(const RoutesTestFailedCase &c, std::ostream *os) { *os << c.directory; }

class DesignManagerFailedRoutes : public DesignManagerRoutes,
                                  public ::testing::WithParamInterface<RoutesTestFailedCase>
{
};

TEST_P(DesignManagerFailedRoutes, listTheDesignsNetsWithTheError)
{
    const RoutesTestFailedCase &c = GetParam();
    ASSERT_NO_FATAL_FAILURE(open(QString::fromUtf8(c.directory)));
    const KvDesignRouteResult result = manager->routes(routesTestDevice);
    EXPECT_EQ(result.error.code, -1);
    EXPECT_EQ(result.error.message(), c.error);

    // Display names are those of the routed case; only the ids, locks and
    // the absence of router resources matter here.
    std::vector<KvDesignRoute> expected {
        routesTestNet(routesTestRouteA, QString()),
        routesTestNet(routesTestRouteB, QString(),
                      routesTestSet({ "amuxt1_aa_sl", "amuxt1_aa_sr" })),
        routesTestNet(QStringLiteral("ovak[0].oe[2];zaf[0].port_oe[10]"), QString()),
        routesTestNet(QStringLiteral("ovak[0].pelra[64];zaf[0].in_p[0];zaf[0].port_if[10]"),
                      QString()),
        routesTestNet(QStringLiteral("ovak[0].zaf_in[2];zaf[0].in_p[25]"), QString()),
        routesTestNet(QStringLiteral("zaf[0].in_p[3];zaf[0].out_t[1]"), QString()),
    };
    std::vector<KvDesignRoute> listed = result.routes;
    for (KvDesignRoute &route : listed)
        route.displayName.clear();
    EXPECT_EQ(routesTestTexts(listed), routesTestTexts(expected));
    ASSERT_FALSE(result.routes.empty());
    EXPECT_EQ(result.routes.front().displayName,
              QStringLiteral("Sub 0 of 0 Q, CPU interrupt, Peripheral clocks clk_in, "
                             "Interconnect in_p"));
}

INSTANTIATE_TEST_SUITE_P(
    Designs, DesignManagerFailedRoutes,
    ::testing::Values(
        RoutesTestFailedCase { "congested",
                               QStringLiteral("Resources 'AMUXBUS_B_R' are overused between nets "
                                              "'blk[0].sub[0].q[0], zaf[0].out_t[1]'") },
        RoutesTestFailedCase { "muxes",
                               QStringLiteral("There are muxes in the design that do not have "
                                              "common ports: nimlo[0]:pick,zaf[0]:sel.") }));

// A mux with a common port gives one route per (common port, arm), locked
// as the file locks that arm for that common port; routing fails on the
// lock, which no route can reach, and that error stays.
TEST_F(DesignManagerRoutes, failedRoutingListsEachArmOfAMuxWithCommonPorts)
{
    ASSERT_NO_FATAL_FAILURE(open(QStringLiteral("muxcommon")));
    const KvDesignRouteResult result = manager->routes(routesTestDevice);
    EXPECT_EQ(result.error.code, -1);
    EXPECT_EQ(result.error.message(), QStringLiteral("Cannot route net 'blk an'"));
    const std::vector<KvDesignRoute> expected {
        routesTestNet(QStringLiteral("blk[0].an[0];ovak[0].analog[8]"),
                      QStringLiteral("Block 0 an, IO analog"), routesTestSet({ "none0_x0" })),
        routesTestNet(QStringLiteral("blk[0].an[0];ovak[0].amuxa[1]"),
                      QStringLiteral("Block 0 an, IO amuxa")),
    };
    EXPECT_EQ(routesTestTexts(result.routes), routesTestTexts(expected));
}

// updateRoute stores the switches of the update as the route's lock (an
// empty part of the id is skipped, wires are not stored) and routes again.
struct RoutesTestUpdateCase
{
    const char *title;
    std::set<QString> lockedWires;
    std::set<QString> lockedSwitches;
    std::set<QString> expectedLocked;
    std::set<QString> expectedUnlockedSwitches;
};

void PrintTo(const RoutesTestUpdateCase &c, std::ostream *os) { *os << c.title; }

class DesignManagerUpdateRoute : public DesignManagerRoutes,
                                 public ::testing::WithParamInterface<RoutesTestUpdateCase>
{
};

TEST_P(DesignManagerUpdateRoute, storesTheSwitchesAndRoutesAgain)
{
    const RoutesTestUpdateCase &c = GetParam();
    ASSERT_NO_FATAL_FAILURE(open(QStringLiteral("routed")));
    ASSERT_FALSE(manager->isModified());

    KvDesignRouteUpdate update;
    update.routeId = QStringLiteral("ovak[0].amuxa[0];;ovak[0].amuxa[2];ovak[0].analog[0]");
    update.lockedWires.insert(c.lockedWires.begin(), c.lockedWires.end());
    update.lockedSwitches.insert(c.lockedSwitches.begin(), c.lockedSwitches.end());
    const KvError error = manager->updateRoute(routesTestDevice, update);
    EXPECT_EQ(error.code, 0) << error.message().toStdString();
    EXPECT_TRUE(manager->isModified());

    const KvDesignRoute b = routeOf(routesTestRouteB);
    EXPECT_EQ(b.lockedSwitches, c.expectedLocked);
    EXPECT_TRUE(b.lockedWires.empty());
    EXPECT_EQ(b.unlockedSwitches, c.expectedUnlockedSwitches);
    EXPECT_EQ(b.unlockedWires, routesTestSet({ "amuxa1_bridge", "amuxbus_a_l", "amuxbus_a_r" }));

    // The lock is the design file's: saved and read back it is the same.
    ASSERT_EQ(manager->save().code, 0);
    QFile saved(QDir(tmp.path()).filePath(QStringLiteral("routed.orvo")));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(saved.readAll());
    EXPECT_EQ(text.contains(QStringLiteral("amuxt1_aa_sl")),
              c.expectedLocked.count("amuxt1_aa_sl") == 1);
    EXPECT_FALSE(text.contains(QStringLiteral("amuxt1_aa_sr")));
    EXPECT_FALSE(text.contains(QStringLiteral("amuxbus_a_l")));
}

INSTANTIATE_TEST_SUITE_P(
    Updates, DesignManagerUpdateRoute,
    ::testing::Values(RoutesTestUpdateCase { "oneSwitchAndAWire", routesTestSet({ "amuxbus_a_l" }),
                                             routesTestSet({ "amuxt1_aa_sl" }),
                                             routesTestSet({ "amuxt1_aa_sl" }),
                                             routesTestSet({ "amuxt1_aa_sr" }) },
                      RoutesTestUpdateCase { "wiresOnly",
                                             routesTestSet({ "amuxbus_a_l", "amuxa1_bridge" }),
                                             {},
                                             {},
                                             routesTestSet({ "amuxt1_aa_sl", "amuxt1_aa_sr" }) }));

// A terminal that is no location is refused before anything changes; the
// device is not even looked up.
TEST_F(DesignManagerRoutes, updateRouteWithAMalformedTerminalChangesNothing)
{
    ASSERT_NO_FATAL_FAILURE(open(QStringLiteral("routed")));
    KvDesignRouteUpdate update;
    update.routeId = QStringLiteral("ovak[0].amuxa[0];ovak[0].amuxa[");
    update.lockedSwitches.insert(QStringLiteral("amuxt1_aa_sl"));

    const KvError error = manager->updateRoute(QStringLiteral("NOPE[0]"), update);
    EXPECT_EQ(error.code, -1);
    EXPECT_FALSE(error.message().isEmpty());
    EXPECT_FALSE(manager->isModified());
    EXPECT_EQ(routeOf(routesTestRouteB).lockedSwitches,
              routesTestSet({ "amuxt1_aa_sl", "amuxt1_aa_sr" }));
}

TEST_F(DesignManagerRoutes, unknownDeviceThrowsOutOfRange)
{
    ASSERT_NO_FATAL_FAILURE(open(QStringLiteral("routed")));
    EXPECT_THROW(manager->routes(QStringLiteral("SYN-1[1]")), std::out_of_range);
    KvDesignRouteUpdate update;
    update.routeId = routesTestRouteB;
    EXPECT_THROW(manager->updateRoute(QStringLiteral("SYN-1[1]"), update), std::out_of_range);
}

} // namespace
