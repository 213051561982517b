// Whole chips of a device: the synthetic device SYN-1 against its
// hand-derived dump, the build context's type-path index and dependency
// links, connection multiplexers and switches, and the failures that leave
// buildFitChip, each with its own exception type.
#include "KvChipDump.h"

#include "config_toolkit/devicedb/KvDcDevice.h"
#include "config_toolkit/devicedb/KvDeviceDataCache.h"
#include "config_toolkit/devicedb/KvIpBlocksReader.h"
#include "config_toolkit/fitter/fitlib/fitchipbuilder/KvFitChipBuildContext.h"
#include "config_toolkit/fitter/fitlib/fitchipbuilder/KvFitChipBuilder.h"
#include "config_toolkit/fitter/fitlib/fitchipbuilder/KvFitChipBuilderException.h"

#include "common/KvTestUtil.h"

#include <QDir>
#include <QDirIterator>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <stdexcept>

using namespace orvo::config_toolkit;
using namespace orvo::config_toolkit::fitter::fitlib;
using fitchipbuilder::buildFitChip;
using fitchipbuilder::createConnectionMuxes;
using fitchipbuilder::KvFitChipBuilderException;
using fitchipbuilder::KvFitChipBuildResult;
using fitchipbuilder::KvFitChipConnectionTable;

namespace {

const QString synthFamily = QStringLiteral("chip_builder/devices/synth");

// Opens the die SYN-1 under the family's dies1 directory. On failure it records a non-fatal
// failure with the error text and returns nullptr, so callers must ASSERT_TRUE the result.
std::unique_ptr<devicedb::KvDcDevice> openDevice(const QString &familyDir,
                                                 devicedb::KvDeviceDataCache &cache)
{
    auto created =
        devicedb::createDcDevice(QDir(familyDir + QStringLiteral("/dies1/SYN-1")), &cache);
    EXPECT_TRUE(created.hasValue()) << created.error().message().toStdString();
    return created.hasValue() ? std::move(created.value()) : nullptr;
}

// The dump includes the result's annotations as well as the chip, so mux settings are compared
// too.
QString dumpOf(const KvFitChipBuildResult &result)
{
    return kvtest::dumpChip(*result.chip, result.annotations);
}

TEST(FitChipBuilder, SyntheticDeviceGivesItsHandDerivedChip)
{
    devicedb::KvDeviceDataCache cache;
    const auto device = openDevice(kvtest::dataPath(synthFamily), cache);
    ASSERT_TRUE(device);
    const KvFitChipBuildResult first = buildFitChip(*device);
    const QByteArray golden =
        kvtest::readAll(kvtest::dataPath(QStringLiteral("chip_builder/golden/syn1_chip.txt")));
    // sameText compares the UTF-8 dump byte for byte with the golden file.
    EXPECT_PRED_FORMAT2(kvtest::sameText, dumpOf(first).toUtf8(), golden);
    // The wounded instance and sub-block are known to the result's index.
    EXPECT_TRUE(first.wounded.isWounded(KvFitChipLocation::fromString("blk[1]")));
    EXPECT_TRUE(first.wounded.isWounded(KvFitChipLocation::fromString("blk[0].sub[1]")));

    // The same data gives the same chip: again from the cache, and from a
    // cache of its own that reads every file anew.
    EXPECT_EQ(dumpOf(buildFitChip(*device)), dumpOf(first));
    devicedb::KvDeviceDataCache otherCache;
    const auto again = openDevice(kvtest::dataPath(synthFamily), otherCache);
    ASSERT_TRUE(again);
    // The second cache starts empty, so this build reads every file again and must still match.
    EXPECT_EQ(dumpOf(buildFitChip(*again)), dumpOf(first));
}

// --- the build context's index and links ----------------------------------------

std::unique_ptr<KvChipElementSpec> element(const KvFitChipLocation &location)
{
    // An element with an empty display, path and resource lists. Only its location matters to the
    // index and link tests.
    return std::make_unique<KvChipElementSpec>(
        location, QString(), QString(), KvFitChipPortGroups(), KvChipElementList(),
        KvFitChipMuxList(), KvFitChipSwitchList(), KvFitChipWireList(), KvFitChipAttachments(),
        std::vector<KvFitChipRegister>());
}

// Turns elements into their location texts, keeping their order.
QStringList locations(const std::vector<KvChipElementSpec *> &elements)
{
    QStringList texts;
    for (const KvChipElementSpec *e : elements)
        texts << e->location.text();
    return texts;
}

// Two blk instances with two sub-blocks each: the type path blk.sub lists
// all four, breadth first, and an element depending on it gets all four,
// each of which lists it as a dependent. A type that names nothing leaves
// an empty entry.
TEST(FitChipBuildContext, TypePathsAndDependencyLinks)
{
    // Null device and loader: only the index and link methods are used.
    KvFitChipBuildContext context(nullptr, nullptr);
    // The expected lists start with blk[1], following this insertion order 1, 0 rather than the
    // index order.
    for (int i : { 1, 0 }) {
        auto blk = element(KvFitChipLocation(QStringLiteral("blk"), i));
        for (int j : { 0, 1 })
            blk->children.push_back(
                element(KvFitChipLocation(QStringLiteral("sub"), j, blk->location)));
        context.ipBlockElements[QStringLiteral("blk")].try_emplace(i, std::move(blk));
    }
    auto user = element(KvFitChipLocation(QStringLiteral("use"), 0));
    KvChipElementSpec *userElement = user.get();
    auto lonely = element(KvFitChipLocation(QStringLiteral("lone"), 0));
    KvChipElementSpec *lonelyElement = lonely.get();
    context.ipBlockElements[QStringLiteral("use")].try_emplace(0, std::move(user));
    context.ipBlockElements[QStringLiteral("lone")].try_emplace(0, std::move(lonely));
    // "x" and "nothing" match no type path. They add no dependency and make no element a
    // dependent.
    context.dependentBlockTypes[userElement] = { QStringLiteral("blk.sub"), QStringLiteral("x") };
    context.dependentBlockTypes[lonelyElement] = { QStringLiteral("nothing") };

    // The index is keyed by dotted type paths from the top-level types down.
    const auto index = elementsByTypePath(context.ipBlockElements);
    EXPECT_EQ(locations(index.at(QStringLiteral("blk"))), QStringList({ "blk[1]", "blk[0]" }));
    EXPECT_EQ(locations(index.at(QStringLiteral("blk.sub"))),
              QStringList({ "blk[1].sub[0]", "blk[1].sub[1]", "blk[0].sub[0]", "blk[0].sub[1]" }));
    // A nested type is reachable only through its full path.
    EXPECT_EQ(index.count(QStringLiteral("sub")), 0u);

    context.linkDependentBlocks();
    EXPECT_EQ(locations(context.dependencies.at(userElement)),
              QStringList({ "blk[1].sub[0]", "blk[1].sub[1]", "blk[0].sub[0]", "blk[0].sub[1]" }));
    EXPECT_TRUE(context.dependencies.at(lonelyElement).empty());
    // There is one entry per element with dependent types, even when its list is empty.
    EXPECT_EQ(context.dependencies.size(), 2u);
    // Four sub-blocks, each depended on by user alone.
    ASSERT_EQ(context.dependents.size(), 4u);
    for (const auto &entry : context.dependents)
        EXPECT_EQ(entry.second, std::vector<KvChipElementSpec *> { userElement });
}

// --- connection multiplexers and switches -------------------------------------

TEST(FitChipBuilder, ConnectionsBecomeSwitchesOrMultiplexersPerGroup)
{
    KvFitChipWire x(QStringLiteral("x[0]"), QString());
    KvFitChipWire y(QStringLiteral("y[0]"), QString());
    KvFitChipWire percent(QStringLiteral("a%1"), QString());
    KvFitChipWire c1(QStringLiteral("c1"), QString()), c2(QStringLiteral("c2"), QString()),
        c3(QStringLiteral("c3"), QString()), c4(QStringLiteral("c4"), QString());
    // Entries: x in group INTERRUPTS with one output, y in the empty group with three (c2, c3,
    // c1), y in group G with one, and a%1 in group %2 with one. A group with one output becomes a
    // switch; one with several becomes a multiplexer.
    KvFitChipConnectionTable table;
    table.append(&x, QStringLiteral("INTERRUPTS"), &c1);
    table.append(&y, QString(), &c2);
    table.append(&y, QStringLiteral("G"), &c4);
    table.append(&y, QString(), &c3);
    table.append(&y, QString(), &c1);
    table.append(&percent, QStringLiteral("%2"), &c4);

    KvFitChipMuxList muxes;
    KvFitChipSwitchList switches;
    createConnectionMuxes(table, muxes, switches);

    // The switches come in the order their groups first appear: x INTERRUPTS, y G, then a%1 %2.
    ASSERT_EQ(switches.size(), 3u);
    // Names are "ConnectionMux_Wire: " followed by the wire name, "_" and the group. With an empty
    // group the name ends in "_".
    EXPECT_EQ(switches[0]->name(), "ConnectionMux_Wire: x[0]_INTERRUPTS");
    EXPECT_EQ(switches[0]->fullName(), "ConnectionMux_Wire: x[0]_INTERRUPTS");
    EXPECT_EQ(switches[0]->inputWire(), &x);
    EXPECT_EQ(switches[0]->outputWire(), &c1);
    // Connection switches are not physical and carry no registers.
    EXPECT_FALSE(switches[0]->isPhysical());
    EXPECT_TRUE(switches[0]->registers().empty());
    EXPECT_EQ(switches[1]->name(), "ConnectionMux_Wire: y[0]_G");
    EXPECT_EQ(switches[1]->outputWire(), &c4);
    // Both texts go in at once: a "%" in a name or group stays as it is.
    EXPECT_EQ(switches[2]->name(), "ConnectionMux_Wire: a%1_%2");

    ASSERT_EQ(muxes.size(), 1u);
    const KvFitChipMux &mux = *muxes[0];
    EXPECT_EQ(mux.name(), "ConnectionMux_Wire: y[0]_");
    EXPECT_TRUE(mux.location().isEmpty());
    EXPECT_EQ(mux.inputs(), std::vector<KvFitChipWire *> { &y });
    // Outputs keep the order of append, including c1, which the x switch also drives.
    EXPECT_EQ(mux.outputs(), (std::vector<KvFitChipWire *> { &c2, &c3, &c1 }));
    // Connection multiplexers have capacity 1, an empty location, and are neither physical nor
    // directional.
    EXPECT_EQ(mux.capacity(), 1);
    EXPECT_FALSE(mux.physical());
    EXPECT_FALSE(mux.directional());
}

// --- failures of whole builds -------------------------------------------------------

// A copy of the synthetic family in which the test rewrites files.
class ChangedDevice : public ::testing::Test
{
protected:
    // Copies every file of the synthetic family into the temporary directory, keeping relative
    // paths. A failed copy aborts SetUp.
    void SetUp() override
    {
        const QDir source(kvtest::dataPath(synthFamily));
        QDirIterator files(source.path(), QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QString from = files.next();
            const QString to = family() + QLatin1Char('/') + source.relativeFilePath(from);
            QDir().mkpath(QFileInfo(to).path());
            ASSERT_TRUE(QFile::copy(from, to)) << to.toStdString();
        }
    }

    QString family() const { return tmp.path() + QStringLiteral("/synth"); }

    // Replaces one copied file with the given text. relative is under the family root, e.g.
    // "dies1/ips.kvdata".
    void write(const QString &relative, const QString &text)
    {
        const QString path = family() + QLatin1Char('/') + relative;
        QFile::remove(path);
        ASSERT_TRUE(kvtest::writeAll(path, text.toUtf8()));
    }

    // Opens through the fixture's cache. After rewriting files once a device is open, a fresh
    // cache is needed, as at the end of ConnectorFailuresLeaveTheBuild.
    std::unique_ptr<devicedb::KvDcDevice> device() { return openDevice(family(), cache); }

    // Removed with its copies when the test ends.
    QTemporaryDir tmp;
    devicedb::KvDeviceDataCache cache;
};

// Opening tag for a rewritten ips.kvdata. Each test appends its own body.
const char *const ipBlocksHead =
    "<IpBlocks xmlns=\"http://orvo.example/xsd/kvdataipblocks_v1\" xml_version=\"1\">";

TEST_F(ChangedDevice, DieWithoutIpBlocksGivesAnEmptyDeviceElement)
{
    // The die view lists only pins, no IP blocks. The chip is then one element named after the
    // device, with an empty display and no resources.
    write("dies1/nabro/view.xml",
          "<Files xmlns=\"http://orvo.example/xsd/kvnabroviewdie_v1\" xml_version=\"1\">"
          "<Pins file=\"../pins\"/></Files>");
    const auto dev = device();
    ASSERT_TRUE(dev);
    const KvFitChipBuildResult result = buildFitChip(*dev);
    EXPECT_EQ(dumpOf(result), "element SYN-1[0] name=SYN-1 index=0 display=\"\" path=\"\"\n");
}

TEST_F(ChangedDevice, UnreadableIpBlocksStopTheBuildWithTheReadersMessage)
{
    // An unterminated IpBlock tag makes the file unreadable.
    write("dies1/ips.kvdata", QString::fromLatin1(ipBlocksHead) + "<IpBlock type=\"a\"");
    const auto dev = device();
    ASSERT_TRUE(dev);
    // The text is taken from the reader itself, on the same path the die view leads to, so the
    // builder must pass the reader's message on unchanged.
    const QString expected =
        devicedb::readIpBlocks(family() + QStringLiteral("/dies1/nabro/../ips.kvdata"), false)
            .error()
            .message();
    ASSERT_FALSE(expected.isEmpty());
    try {
        buildFitChip(*dev);
        ADD_FAILURE() << "built";
    } catch (const KvFitChipBuilderException &e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), expected);
    }
}

TEST_F(ChangedDevice, ListedBlockWithoutDescriptionStopsTheBuild)
{
    // blk is listed at version 7, for which no connectivity description exists.
    write("dies1/ips.kvdata",
          QString::fromLatin1(ipBlocksHead)
              + "<IpBlock type=\"blk\" version=\"7\"/><IpParameters>"
                "<IpParameter block=\"blk\" inst=\"0\"/></IpParameters></IpBlocks>");
    const auto dev = device();
    ASSERT_TRUE(dev);
    try {
        buildFitChip(*dev);
        ADD_FAILURE() << "built";
    } catch (const KvFitChipBuilderException &e) {
        EXPECT_STREQ(e.what(), "IP Connectivity with name 'blk', version '7' not found.");
    }
}

// A missing wire met while an element is built is reported with the IP
// block's type and version in front.
TEST_F(ChangedDevice, MissingWireIsPrefixedWithTheBlock)
{
    // The nimlo switch names w[5] of a one-bit wire. The out_of_range text gains the block's type
    // and version in front.
    write("vantry/ip/nimlo_v1.xml",
          "<ArchIP xmlns=\"http://orvo.example/xsd/kvipconnectivity_v1\" xml_version=\"1\" "
          "type=\"nimlo\" jux_name=\"nimlo\" jux_version=\"1\"><Wire name=\"w\" width=\"1\"/>"
          "<Switch name=\"s\" type=\"DIGITAL\" inputWire=\"w[0]\" outputWire=\"w[5]\"/></ArchIP>");
    const auto dev = device();
    ASSERT_TRUE(dev);
    try {
        buildFitChip(*dev);
        ADD_FAILURE() << "built";
    } catch (const std::out_of_range &e) {
        EXPECT_STREQ(e.what(),
                     "Error while loading connectivity information for 'nimlo' version "
                     "1. No wire named w[5]");
    }
}

// A load that reports neither a value nor an error.
TEST_F(ChangedDevice, LoadWithoutValueOrErrorIsARuntimeError)
{
    const auto dev = device();
    ASSERT_TRUE(dev);
    // The loader answers every name and version with an error. buildIpBlockElements must raise its
    // text as std::runtime_error, not as the builder exception.
    KvFitChipBuildContext context(dev.get(), [](const QString &, int) {
        return KvResultOrError<const zuv_orvo::KvIpConnectivity *>(
            KvError(0, QStringLiteral("nothing came")));
    });
    try {
        context.buildIpBlockElements();
        ADD_FAILURE() << "built";
    } catch (const KvFitChipBuilderException &) {
        ADD_FAILURE() << "builder exception";
    } catch (const std::runtime_error &e) {
        EXPECT_STREQ(e.what(), "nothing came");
    }
}

// The connectors' failures leave buildFitChip as they are thrown.
TEST_F(ChangedDevice, ConnectorFailuresLeaveTheBuild)
{
    // The interrupt names signal io of blk[0], whose lookup raises std::out_of_range from the
    // connector.
    write("dies1/interrupts.kvdata",
          "<InterruptLayout xmlns=\"http://orvo.example/xsd/kvdatainterrupts_v1\" "
          "xml_version=\"1\"><Interrupt number=\"4\" block=\"blk\" inst=\"0\" signal=\"io\" "
          "wire=\"0\" deep_sleep=\"false\"/></InterruptLayout>");
    auto dev = device();
    ASSERT_TRUE(dev);
    EXPECT_THROW(buildFitChip(*dev), std::out_of_range);

    // A truncated clocks file raises the builder exception instead.
    write("dies1/clocks.kvdata", "<ClockLayout");
    // A fresh cache, so the rewritten clocks file is read rather than reused.
    devicedb::KvDeviceDataCache fresh;
    dev = openDevice(family(), fresh);
    ASSERT_TRUE(dev);
    EXPECT_THROW(buildFitChip(*dev), KvFitChipBuilderException);
}

} // namespace
