// Moving personalities through the design manager on the SYN-1 design of
// tests/data/design_manager/BI/moves: swaps, collisions, a personality that
// stays where another wants to go, no moves at all, and a move whose new
// device list cannot be loaded. Every personality keeps its values, lock
// reason and aliases, and net A (made by the source's signal) keeps its
// locked route. The expected states are derived by hand in
// tests/data/design_manager/BI/README.md.
#include "KvDesignManagerTestSupport.h"

#include "config_toolkit/config_hw/KvDesignConnectivity.h"
#include "config_toolkit/config_hw/KvDesignManager.h"
#include "config_toolkit/config_hw/KvDeviceDesign.h"
#include "config_toolkit/fitter/fitlib/KvFitChipLocation.h"
#include "config_toolkit/parameters/KvParam.h"
#include "config_toolkit/personalities/KvPersonality.h"
#include "config_toolkit/personalities/KvPersonalityTemplateData.h"
#include "config_toolkit/projmgmt/KvDesignFileNetlistData.h"

#include "common/KvTestUtil.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <ostream>
#include <set>
#include <stdexcept>
#include <vector>

using namespace orvo::config_toolkit;
using config_hw::KvDeviceResourceMoves;
using config_hw::KvResourceMove;
using fitter::fitlib::KvFitChipLocation;

namespace {

// The one device every lookup and move in these tests addresses.
const QString movesTestDevice = QStringLiteral("SYN-1[0]");
// The source's output location. expectNetALocked checks this location's connections and the locked
// route keyed by it.
const QString movesTestSource = QStringLiteral("blk[0].sub[0].q[0]");

// What stands at one location after a move.
struct MovesTestPlaced
{
    // Key fields of the comparison. label is the value of the "label" parameter, or empty when the
    // personality has none, as for the clock.
    QString templateId;
    QString label;
    QString lockReason;
    // As the manager returns them. The order counts, since QStringList equality is positional.
    QStringList aliases;

    bool operator==(const MovesTestPlaced &other) const
    {
        // All four fields must match, so a move that drops an alias or keeps a stale lock reason
        // fails the comparison.
        return templateId == other.templateId && label == other.label
            && lockReason == other.lockReason && aliases == other.aliases;
    }
};

using MovesTestState = std::map<QString, MovesTestPlaced>;

// Lets gtest print a placement in failure messages, with the aliases joined by commas.
std::ostream &operator<<(std::ostream &os, const MovesTestPlaced &placed)
{
    return os << placed.templateId.toStdString() << " label=" << placed.label.toStdString()
              << " reason=" << placed.lockReason.toStdString()
              << " aliases=" << placed.aliases.join(QLatin1Char(',')).toStdString();
}

// Found by gtest through argument-dependent lookup. It prints one line per location, in the map's
// key order.
void PrintTo(const MovesTestState &state, std::ostream *os)
{
    for (const auto &entry : state)
        *os << "\n  " << entry.first.toStdString() << ": " << entry.second;
}

// Tag A has two aliases, so a move may name it by either. The throughTheSecondAlias case uses
// "first".
const MovesTestPlaced movesTestTagA { QStringLiteral("bitag"),
                                      QStringLiteral("alpha"),
                                      QStringLiteral("kept for A"),
                                      { QStringLiteral("tagA"), QStringLiteral("first") } };
// Tag B starts with no lock reason. A successful move gives it the move's reason.
const MovesTestPlaced movesTestTagB {
    QStringLiteral("bitag"), QStringLiteral("beta"), QString(), { QStringLiteral("tagB") }
};
const MovesTestPlaced movesTestSrc { QStringLiteral("synsrc"),
                                     QStringLiteral("feed"),
                                     QStringLiteral("wired on the board"),
                                     { QStringLiteral("src") } };
// The clock has no label, reason or aliases and no case moves it, so it must come through every
// case unchanged.
const MovesTestPlaced movesTestClock { QStringLiteral("synclk"), QString(), QString(), {} };

// Takes its argument by value, so the shared constants stay untouched. A move stores its given
// reason as the lock reason: movesTestWithReason(movesTestTagA, "moved") is tag A with reason
// "moved".
MovesTestPlaced movesTestWithReason(MovesTestPlaced placed, const char *reason)
{
    placed.lockReason = QString::fromUtf8(reason);
    return placed;
}

// The state SetUp asserts before every test, and the expected result of every case that leaves the
// design alone.
const MovesTestState movesTestOriginal {
    { QStringLiteral("blk[0].aux[0]"), movesTestTagB },
    { QStringLiteral("blk[0].sub[0]"), movesTestSrc },
    { QStringLiteral("ovak[0]"), movesTestTagA },
    { QStringLiteral("peri[0]"), movesTestClock },
};

class DesignManagerMoves : public ::testing::Test
{
protected:
    // The design is copied into a temporary directory so the test can change it without touching
    // the data. Templates are added before open because the design refers to them.
    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        ASSERT_TRUE(kvtest::copyDirectory(
            kvtest::dataPath(QStringLiteral("design_manager/BI/moves")), tmp.path()));
        ASSERT_NO_FATAL_FAILURE(
            world.addTemplates(kvtest::dataPath(QStringLiteral("design_manager/BI/templates"))));
        manager = world.open(QDir(tmp.path()).filePath(QStringLiteral("moves.orvo")));
        ASSERT_NE(manager, nullptr);
        ASSERT_EQ(state(), movesTestOriginal);
        ASSERT_NO_FATAL_FAILURE(expectNetALocked());
    }

    // Builds the observed state from every location the manager lists for the device.
    MovesTestState state()
    {
        MovesTestState placed;
        for (const QString &location : manager->personalities(movesTestDevice)) {
            auto found = manager->personalityAt(movesTestDevice, location, true);
            // A listed location without a personality is reported and left out of the map, so the
            // comparison in the caller fails as well.
            if (!found.hasValue() || !found.value()) {
                ADD_FAILURE() << "no personality at " << location.toStdString();
                continue;
            }
            const personalities::KvPersonality &personality = *found.value();
            const parameters::KvParam *label = personality.param(QStringLiteral("label"));
            placed[location] = { personality.personalityTemplate()->id(),
                                 label ? label->value() : QString(), personality.lockReason(),
                                 manager->aliases(movesTestDevice, location) };
        }
        return placed;
    }

    // The source's signal joins net A to the clock input again, and the net
    // has its lock.
    void expectNetALocked()
    {
        config_hw::KvDesignConnectivity &connectivity =
            manager->deviceDesign(movesTestDevice).connectivity();
        const KvFitChipLocation source = KvFitChipLocation::fromString(movesTestSource);
        // The source must have exactly two connections after any move.
        EXPECT_EQ(connectivity.connectionsOf(source).size(), 2u);
        const projmgmt::KvDesignFileLockedRouteData *locked =
            connectivity.lockedRouteFor(config_hw::KvLocationSet { source });
        // A fatal assertion here only leaves this helper. SetUp wraps the call in
        // ASSERT_NO_FATAL_FAILURE, while the tests call it bare and carry on after a failure.
        ASSERT_NE(locked, nullptr);
        // The locked route must hold exactly this one switch, no more and no fewer.
        EXPECT_EQ(locked->switches, std::set<QString> { QStringLiteral("ta0_intermediate0") });
    }

    // Wraps moves keyed by alias (for example "tagA" or "first") into the single device entry for
    // SYN-1[0]. Each KvResourceMove carries the target location and the new lock reason.
    std::vector<KvDeviceResourceMoves> movesOnSyn1(const std::map<QString, KvResourceMove> &moves)
    {
        KvDeviceResourceMoves device;
        device.device = manager->device(movesTestDevice);
        for (const auto &entry : moves)
            device.moves.emplace(entry.first, entry.second);
        return { device };
    }

    QTemporaryDir tmp;
    kvtest::KvDesignManagerWorld world;
    std::unique_ptr<config_hw::KvDesignManager> manager;
};

struct MovesTestCase
{
    const char *title;
    std::map<QString, KvResourceMove> moves;
    MovesTestState expected;
    // An empty message means the case expects code 0. Otherwise it expects code -1 and exactly
    // this message.
    QString message; // empty: success
};

// Names each instance by its title in gtest output.
void PrintTo(const MovesTestCase &c, std::ostream *os) { *os << c.title; }

class DesignManagerMoveCases : public DesignManagerMoves,
                               public ::testing::WithParamInterface<MovesTestCase>
{
};

// Every case, whether it succeeds or fails, must leave net A locked and the device list unchanged.
TEST_P(DesignManagerMoveCases, movesKeepValuesReasonsAliasesAndLockedRoutes)
{
    const MovesTestCase &c = GetParam();
    // Returns a KvError for refused moves; only the part-way failure test below expects an
    // exception.
    const KvError error = manager->moveResources(movesOnSyn1(c.moves));
    if (c.message.isEmpty()) {
        EXPECT_EQ(error.code, 0) << error.message().toStdString();
    } else {
        EXPECT_EQ(error.code, -1);
        EXPECT_EQ(error.message(), c.message);
    }
    EXPECT_EQ(state(), c.expected);
    expectNetALocked();
    EXPECT_EQ(manager->deviceIds(), std::vector<QString> { movesTestDevice });
}

// unknownAlias succeeds and changes nothing. toAFreeBlock empties ovak[0] and puts tag A at
// blk[0]. swap exchanges A and B, each with its new reason. In twoOntoOneTarget the expected state
// has tag B at blk[0] with reason b and tag A still at ovak[0], while the collision message names
// the IO move. In ontoOneThatStays tag A does not move, so B's target is occupied and the design
// stays original.
INSTANTIATE_TEST_SUITE_P(
    Moves, DesignManagerMoveCases,
    ::testing::Values(
        MovesTestCase { "noMoves", {}, movesTestOriginal, QString() },
        MovesTestCase { "unknownAlias",
                        { { QStringLiteral("nobody"), { QStringLiteral("blk[0]"), "x" } } },
                        movesTestOriginal,
                        QString() },
        MovesTestCase {
            "toAFreeBlock",
            { { QStringLiteral("tagA"), { QStringLiteral("blk[0]"), QStringLiteral("moved") } } },
            { { QStringLiteral("blk[0]"), movesTestWithReason(movesTestTagA, "moved") },
              { QStringLiteral("blk[0].aux[0]"), movesTestTagB },
              { QStringLiteral("blk[0].sub[0]"), movesTestSrc },
              { QStringLiteral("peri[0]"), movesTestClock } },
            QString() },
        MovesTestCase {
            "throughTheSecondAlias",
            { { QStringLiteral("first"), { QStringLiteral("blk[0]"), QStringLiteral("moved") } } },
            { { QStringLiteral("blk[0]"), movesTestWithReason(movesTestTagA, "moved") },
              { QStringLiteral("blk[0].aux[0]"), movesTestTagB },
              { QStringLiteral("blk[0].sub[0]"), movesTestSrc },
              { QStringLiteral("peri[0]"), movesTestClock } },
            QString() },
        MovesTestCase {
            "swap",
            { { QStringLiteral("tagA"), { QStringLiteral("blk[0].aux[0]"), QStringLiteral("a") } },
              { QStringLiteral("tagB"), { QStringLiteral("ovak[0]"), QStringLiteral("b") } } },
            { { QStringLiteral("blk[0].aux[0]"), movesTestWithReason(movesTestTagA, "a") },
              { QStringLiteral("blk[0].sub[0]"), movesTestSrc },
              { QStringLiteral("ovak[0]"), movesTestWithReason(movesTestTagB, "b") },
              { QStringLiteral("peri[0]"), movesTestClock } },
            QString() },
        MovesTestCase {
            "twoOntoOneTarget",
            { { QStringLiteral("tagA"), { QStringLiteral("blk[0]"), QStringLiteral("a") } },
              { QStringLiteral("tagB"), { QStringLiteral("blk[0]"), QStringLiteral("b") } } },
            { { QStringLiteral("blk[0]"), movesTestWithReason(movesTestTagB, "b") },
              { QStringLiteral("blk[0].sub[0]"), movesTestSrc },
              { QStringLiteral("ovak[0]"), movesTestTagA },
              { QStringLiteral("peri[0]"), movesTestClock } },
            QStringLiteral("Cannot move resource from 'IO' to 'Block 0' due to a collision.") },
        MovesTestCase {
            "ontoOneThatStays",
            { { QStringLiteral("tagB"), { QStringLiteral("ovak[0]"), QStringLiteral("b") } } },
            movesTestOriginal,
            QStringLiteral("Cannot move resource from 'Aux 0' to 'IO' due to a collision.") }));

// The new device list names a device whose architecture view cannot be
// loaded: the rebuild fails after every personality was taken out. The
// failure still leaves the operation, but the design is back as it was:
// devices, personalities with values, reasons and aliases, and net A's
// lock. Notices and generation work on it afterwards (under the
// sanitizers: nothing points into the designs that were given up).
TEST_F(DesignManagerMoves, aMoveFailingPartWayRestoresTheDesign)
{
    const devicedb::KvDcDevice *broken = world.brokenDevice();
    ASSERT_NE(broken, nullptr);
    // The SYN-1 entry comes first and the broken device second, with no moves of its own, so the
    // personality has already been taken out when loading the broken device fails.
    std::vector<KvDeviceResourceMoves> moves = movesOnSyn1(
        { { QStringLiteral("tagA"), { QStringLiteral("blk[0]"), QStringLiteral("moved") } } });
    KvDeviceResourceMoves second;
    second.device = broken;
    moves.push_back(second);

    // This failure surfaces as std::runtime_error, not as a KvError return.
    EXPECT_THROW(manager->moveResources(moves), std::runtime_error);

    // The broken device must not stay in the device list.
    EXPECT_EQ(manager->deviceIds(), std::vector<QString> { movesTestDevice });
    EXPECT_EQ(state(), movesTestOriginal);
    expectNetALocked();
    // Called only for its effects; the notices themselves are not checked.
    manager->notices();
    EXPECT_EQ(manager->generate(false).code, 0);

    // The design still moves afterwards.
    const KvError error = manager->moveResources(movesOnSyn1(
        { { QStringLiteral("tagA"), { QStringLiteral("blk[0]"), QStringLiteral("moved") } } }));
    EXPECT_EQ(error.code, 0) << error.message().toStdString();
    // The retried move must put exactly one personality at blk[0].
    EXPECT_EQ(state().count(QStringLiteral("blk[0]")), 1u);
}

// A personality that cannot be created at its target (no such block) would
// be lost with the move: the move is refused, the design stays as it was
// and the message names the target.
TEST_F(DesignManagerMoves, aTargetThatCannotTakeThePersonalityRefusesTheMove)
{
    const KvError error = manager->moveResources(movesOnSyn1(
        { { QStringLiteral("tagA"), { QStringLiteral("nowhere[0]"), QStringLiteral("moved") } } }));
    EXPECT_EQ(error.code, -1);
    // Only the quoted target is required in the message, not its full wording.
    EXPECT_TRUE(error.message().contains(QStringLiteral("'nowhere[0]'")))
        << error.message().toStdString();
    EXPECT_EQ(state(), movesTestOriginal);
    expectNetALocked();
}

// With two versions of the tag's template in the library, a moved
// personality keeps its version whichever of the two it is.
class DesignManagerMovesTwoVersions : public DesignManagerMoves
{
protected:
    // Adds a 2.0 copy of the tag template before the base SetUp, so both versions are in the
    // library when the design opens.
    void SetUp() override
    {
        ASSERT_TRUE(second.isValid());
        QByteArray tag = kvtest::readAll(
            kvtest::dataPath(QStringLiteral("design_manager/BI/templates/bi_tag.kvpersonality")));
        // Asserted first so that the replacement below cannot silently change nothing.
        ASSERT_TRUE(tag.contains("version=\"1.0\">"));
        tag.replace("version=\"1.0\">", "version=\"2.0\">");
        ASSERT_TRUE(kvtest::writeAll(
            QDir(second.path()).filePath(QStringLiteral("bi_tag.kvpersonality")), tag));
        ASSERT_NO_FATAL_FAILURE(world.addTemplates(second.path()));
        DesignManagerMoves::SetUp();
    }

    QString keyAt(const QString &location)
    {
        auto found = manager->personalityAt(movesTestDevice, location, true);
        return found.hasValue() && found.value() ? found.value()->personalityTemplate()->key()
                                                 : QStringLiteral("<none>");
    }

    QTemporaryDir second;
};

TEST_F(DesignManagerMovesTwoVersions, aMovedPersonalityKeepsItsTemplateVersion)
{
    const QString from = QStringLiteral("ovak[0]");
    const QString to = QStringLiteral("blk[0]");
    // For each version: place it at ovak[0], move it to blk[0] and check the key, then move it
    // back with an empty reason, which leaves ovak[0] holding that version for the next pass.
    for (const QString &key : { QStringLiteral("bitag-1.0"), QStringLiteral("bitag-2.0") }) {
        // The moves below name the personality by alias tagA, so they rely on the alias still
        // resolving after it is replaced here.
        ASSERT_EQ(manager->setPersonality(movesTestDevice, from, QString(), key, {}),
                  KvError::success());
        ASSERT_EQ(keyAt(from), key);
        KvError error = manager->moveResources(
            movesOnSyn1({ { QStringLiteral("tagA"), { to, QStringLiteral("moved") } } }));
        ASSERT_EQ(error.code, 0) << error.message().toStdString();
        EXPECT_EQ(keyAt(to), key);
        // The source location must be empty after the move, so the personality was moved and not
        // copied.
        EXPECT_EQ(keyAt(from), QStringLiteral("<none>"));
        error = manager->moveResources(
            movesOnSyn1({ { QStringLiteral("tagA"), { from, QString() } } }));
        ASSERT_EQ(error.code, 0) << error.message().toStdString();
        EXPECT_EQ(keyAt(from), key);
    }
}

} // namespace
