// Connectivity through the code generator's generate over the devices of
// tests/data/hw_codegen (the ROUTING category's file is "connectivity"):
// routes give the pair and the wrapper calls its init function; a route
// that is no tree is listed by net and leaves the pair of the earlier run.
#include "KvCodeGenTestWorld.h"
#include "KvConnectivityTestChip.h"

#include "config_toolkit/config_hw/KvDeviceDesign.h"
#include "config_toolkit/fitter/fitlib/KvFitEnums.h"

#include <gtest/gtest.h>

using namespace orvo::config_toolkit;
using config_hw::codegen::KvCodeGen;
using config_hw::codegen::KvRoutesByDevice;
using fitter::fitlib::KvFitRegisterControl;
using kvtest::ConnectivityTestChip;

namespace {

// The fixture opens the test world and builds a generator over its devices in their given order.
// It then makes one route on a hand-built chip: source port blk[0].o, wire w0, switch sw, sink
// port peri[0].i. The switch carries one FIRMWARE register setting, SW_CTL with SW_CTL_A_Msk, and
// that setting is what the connectivity init function is expected to write.
struct GenerateFixture
{
    GenerateFixture()
    {
        manager = world.open();
        std::vector<config_hw::KvDeviceDesign *> devices = manager->orderedDeviceDesigns();
        // The device id is read before the vector is moved into the generator, because the
        // vector's contents are not usable after the move.
        deviceId = devices.front()->deviceId();
        // The generator writes into world.output(), and file() reads back from that same
        // directory.
        generator = std::make_unique<KvCodeGen>(std::move(devices), &world.paths, world.output());
        source = chip.port(QStringLiteral("blk[0]"), QStringLiteral("o"));
        sink = chip.port(QStringLiteral("peri[0]"), QStringLiteral("i"));
        w0 = chip.wire(QStringLiteral("w0"), QStringLiteral("blk[0]"));
        sw = chip.routeSwitch(QStringLiteral("sw"), QStringLiteral("blk[0]"),
                              { { int(KvFitRegisterControl::FIRMWARE), QStringLiteral("SW_CTL"),
                                  QStringLiteral("SW_CTL_A_Msk") } });
        // The net is named after its source, which is why the error message below names
        // 'blk[0].o[0]'.
        net = chip.net(source, { sink });
    }
    QByteArray file(const char *name) const
    {
        return kvtest::readAll(world.output().filePath(QString::fromLatin1(name)));
    }

    kvtest::KvCodeGenTestWorld world;
    std::unique_ptr<config_hw::KvDesignManager> manager;
    std::unique_ptr<KvCodeGen> generator;
    std::string deviceId;
    ConnectivityTestChip chip;
    const kvtest::ConnPort *source, *sink;
    const kvtest::ConnWire *w0;
    const kvtest::ConnSwitch *sw;
    const kvtest::ConnNet *net;
};

TEST(ConnectivityGenerate, RoutesGiveThePairAndTheWrapperCallsIt)
{
    GenerateFixture f;
    KvRoutesByDevice routes;
    // The route is the path source -> w0 -> sw -> sink; every resource has an entry and the sink's
    // entry is empty.
    routes[f.deviceId][f.net] = ConnectivityTestChip::path({ f.source, f.w0, f.sw, f.sink });

    const auto result = f.generator->generate(routes, {});

    ASSERT_EQ(0, result.error().code) << result.error().message().toStdString();
    const QString source = QString::fromUtf8(f.file("kvcfg_connectivity.c"));
    // The switch's register setting becomes the whole body of the init function, as one assignment
    // of the mask to the register.
    EXPECT_TRUE(source.contains(QStringLiteral("void (init_kvcfg_connectivity)(void)\n{\n"
                                               "\tSW_CTL = SW_CTL_A_Msk;\n}\n")))
        << source.toStdString();
    EXPECT_TRUE(QString::fromUtf8(f.file("kvcfg.c"))
                    .contains(QStringLiteral("\tinit_kvcfg_connectivity();\n")));
    EXPECT_TRUE(QString::fromUtf8(f.file("kvcfg.h"))
                    .contains(QStringLiteral("#include \"kvcfg_connectivity.h\"\n")));
}

TEST(ConnectivityGenerate, BrokenTreeIsListedByNetAndChangesNoConnectivityFile)
{
    GenerateFixture f;
    KvRoutesByDevice routes;
    routes[f.deviceId][f.net] = ConnectivityTestChip::path({ f.source, f.w0, f.sw, f.sink });
    // This first run writes the connectivity files, and their bytes are kept so they can be
    // compared after the failing run.
    ASSERT_EQ(0, f.generator->generate(routes, {}).error().code);
    const QByteArray header = f.file("kvcfg_connectivity.h");
    const QByteArray source = f.file("kvcfg_connectivity.c");

    // The switch now feeds a resource the tree has no entry for.
    routes[f.deviceId][f.net][f.sw].push_back(
        f.chip.wire(QStringLiteral("stray"), QStringLiteral("blk[0]")));
    // Adding the stray wire only as a child of sw leaves it without an entry of its own, so the
    // route is no longer a tree.
    const auto result = f.generator->generate(routes, {});

    EXPECT_EQ(-1, result.error().code);
    EXPECT_EQ(QStringLiteral("Code generation errors:\n"
                             "\t- The route of net 'blk[0].o[0]' is not a tree: Wire: stray has no "
                             "entry of its own\n"),
              result.error().message());
    // The failed run must leave both connectivity files byte for byte as the first run wrote them.
    EXPECT_EQ(header, f.file("kvcfg_connectivity.h"));
    EXPECT_EQ(source, f.file("kvcfg_connectivity.c"));
    // The wrapper no longer calls what was not written in this run.
    EXPECT_FALSE(
        QString::fromUtf8(f.file("kvcfg.c")).contains(QStringLiteral("init_kvcfg_connectivity")));
}

} // namespace
