// The connector base (port lookup, device-level wires by signal reference)
// and the clock and interrupt connectors over hand-made IP-block elements
// and clock and interrupt layouts written for each case.
#include "config_toolkit/fitter/fitlib/fitchipbuilder/KvAmuxbusConnector.h"
#include "config_toolkit/fitter/fitlib/fitchipbuilder/KvClockConnector.h"
#include "config_toolkit/fitter/fitlib/fitchipbuilder/KvFitChipBuildContext.h"
#include "config_toolkit/fitter/fitlib/fitchipbuilder/KvFitChipBuilderException.h"
#include "config_toolkit/fitter/fitlib/fitchipbuilder/KvFixedFunctionConnector.h"
#include "config_toolkit/fitter/fitlib/fitchipbuilder/KvInterruptConnector.h"
#include "config_toolkit/fitter/fitlib/fitchipbuilder/KvTriggerConnector.h"
#include "config_toolkit/fitter/fitlib/fitchipbuilder/KvWoxConnector.h"

#include "config_toolkit/devicedb/KvDcDevice.h"
#include "config_toolkit/zuv_arch/KvHwClocks.h"

#include "KvTestBlocks.h"

#include "common/KvTestUtil.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <stdexcept>

using namespace orvo::config_toolkit;
using namespace orvo::config_toolkit::fitter::fitlib;
using namespace orvo::config_toolkit::fitter::fitlib::fitchipbuilder;
using kvtest::makeInputBlock;
using orvo::config_toolkit::zuv_arch::KvHwLocationName;

namespace {

// The tables as text: the wires in the order they were made, each with the
// ports on it, then every (source, group) continuation. Takes the wires out
// of the table, so call it last.
QStringList dumpTables(KvFitChipWireTable &wires, const KvFitChipAttachments &attachments,
                       const KvFitChipConnectionTable &connections)
{
    const KvFitChipWireList taken = wires.takeWires();
    return kvtest::dumpWiresAndContinuations(taken, attachments, connections,
                                             [](const std::vector<KvFitChipWire *> &list) {
                                                 QStringList names;
                                                 for (const KvFitChipWire *w : list)
                                                     names << w->name();
                                                 return names.join(QLatin1Char(' '));
                                             });
}

struct PortSpec
{
    const char *name;
    int width;
    bool routable;
};

// One chip build's context and connector tables over a die in a temporary
// directory. The die view names the clock and interrupt files only when the
// case gives them; the elements are made by hand, so the connectors are
// seen apart from the element construction.
class ConnectorRig
{
public:
    ConnectorRig()
    {
        device.name = QStringLiteral("DEV");
        device.nabroDieViewPath = dir.filePath(QStringLiteral("nabro/view.xml"));
        device.cache = &cache;
        context = std::make_unique<KvFitChipBuildContext>(&device, KvIpConnectivityLoader());
    }

    // The die view, naming the files that are given; each given file is
    // written beside it unless its content is null.
    void writeDie(const char *clocks, const char *interrupts, bool nameClocks = true,
                  bool nameInterrupts = true)
    {
        QByteArray view = "<Files xml_version='1'>";
        if (nameClocks)
            view += "<Clocks file='../clocks'/>";
        if (nameInterrupts)
            view += "<Interrupts file='../interrupts'/>";
        write("nabro/view.xml", view + "</Files>");
        if (clocks)
            write("clocks.kvdata", clocks);
        if (interrupts)
            write("interrupts.kvdata", interrupts);
    }

    void write(const char *relative, const QByteArray &content)
    {
        const QString path = dir.filePath(QLatin1String(relative));
        QDir().mkpath(QFileInfo(path).path());
        ASSERT_TRUE(kvtest::writeAll(path, content));
    }

    QString dataPath(const char *name) const
    {
        return dir.filePath(QStringLiteral("nabro")) + "/../" + name + ".kvdata";
    }

    // A top-level element type[inst] with the ports given, entered as the
    // build context enters the elements it builds.
    KvChipElementSpec *addBlock(const char *type, int inst, std::initializer_list<PortSpec> ports)
    {
        auto element = makeInputBlock(type, inst, ports);
        KvChipElementSpec *made = element.get();
        context->ipBlockElements[QLatin1String(type)].try_emplace(inst, std::move(element));
        return made;
    }

    void connectClocks()
    {
        KvClockConnector(context.get(), &wires, &attachments, &connections).connect();
    }
    void connectInterrupts()
    {
        KvInterruptConnector(context.get(), &wires, &attachments, &connections).connect();
    }

    QStringList dump() { return dumpTables(wires, attachments, connections); }

    bool tablesAreEmpty() const
    {
        return wires.size() == 0 && attachments.empty() && connections.empty();
    }

    QTemporaryDir dir;
    devicedb::KvDeviceDataCache cache;
    devicedb::KvDcDevice device;
    std::unique_ptr<KvFitChipBuildContext> context;
    KvFitChipWireTable wires;
    KvFitChipAttachments attachments;
    KvFitChipConnectionTable connections;
};

// A connector whose load helper is open to the tests.
class LoadProbe : public KvIpBlockConnector
{
public:
    using KvIpBlockConnector::KvIpBlockConnector;
    using KvIpBlockConnector::takeLoaded;
    void connect() override { }
};

// --- the base ---------------------------------------------------------------

TEST(SignalReferenceText, IndexAppendedAndPercentSignsKept)
{
    EXPECT_EQ(signalReferenceText(KvHwLocationName("B", 0, "S", 3)), "B[0].S[3]");
    EXPECT_EQ(signalReferenceText(KvHwLocationName("B", 0, "S", 3, 2)), "B[0].S[3]:2");
    EXPECT_EQ(signalReferenceText(KvHwLocationName("B", 0, "S", 3, 0)), "B[0].S[3]:0");
    EXPECT_EQ(signalReferenceText(KvHwLocationName("a%2", 1, "%1", 4)), "a%2[1].%1[4]");
}

struct FindPortCase
{
    const char *label;
    KvHwLocationName reference;
    const char *port; // null: none
};

class FindPort : public ::testing::TestWithParam<FindPortCase>
{
};

TEST_P(FindPort, WalksBlockInstanceSignalAndBit)
{
    ConnectorRig rig;
    rig.addBlock("B", 0, { { "S", 4, false } });
    rig.addBlock("B", 2, { { "S", 1, false } });
    const KvFitChipPort *port =
        LoadProbe(rig.context.get(), &rig.wires, &rig.attachments, &rig.connections)
            .findPort(GetParam().reference);
    if (GetParam().port) {
        ASSERT_NE(port, nullptr);
        EXPECT_EQ(port->name(), GetParam().port);
    } else {
        EXPECT_EQ(port, nullptr);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FindPort,
    ::testing::Values(FindPortCase { "LastBit", { "B", 0, "S", 3 }, "B[0].S[3]" },
                      FindPortCase { "OtherInstance", { "B", 2, "S", 0 }, "B[2].S[0]" },
                      FindPortCase { "IndexPlaysNoPart", { "B", 0, "S", 1, 5 }, "B[0].S[1]" },
                      FindPortCase { "BitAtWidth", { "B", 0, "S", 4 }, nullptr },
                      FindPortCase { "NegativeBit", { "B", 0, "S", -1 }, nullptr },
                      FindPortCase { "NoSuchSignal", { "B", 0, "T", 0 }, nullptr },
                      FindPortCase { "NoSuchInstance", { "B", 1, "S", 0 }, nullptr },
                      FindPortCase { "NoSuchBlock", { "C", 0, "S", 0 }, nullptr }),
    [](const auto &info) { return std::string(info.param.label); });

struct WireCase
{
    const char *label;
    int connectionIndex;
    const char *group;
    int portState; // 0 no port, 1 port not routable, 2 routable port
    QStringList tables;
};

class GetOrCreateWire : public ::testing::TestWithParam<WireCase>
{
};

// Asked twice for the same reference and group, and once more for the plain
// reference: one wire each, the port attached only when its wire is made.
TEST_P(GetOrCreateWire, NamesAttachesAndContinues)
{
    const WireCase &c = GetParam();
    ConnectorRig rig;
    if (c.portState)
        rig.addBlock("B", 0, { { "S", 4, c.portState == 2 } });
    LoadProbe probe(rig.context.get(), &rig.wires, &rig.attachments, &rig.connections);
    const KvHwLocationName reference("B", 0, "S", 3, c.connectionIndex);
    KvFitChipWire *first = probe.getOrCreateWire(reference, QLatin1String(c.group));
    EXPECT_EQ(probe.getOrCreateWire(reference, QLatin1String(c.group)), first);
    EXPECT_EQ(first->fullName(), first->name());
    EXPECT_TRUE(first->location().isEmpty());
    KvFitChipWire *plain = probe.getOrCreateWire(KvHwLocationName("B", 0, "S", 3), "OTHER");
    EXPECT_EQ(plain->name(), "B[0].S[3]");
    EXPECT_EQ(rig.dump(), c.tables);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GetOrCreateWire,
    ::testing::Values(
        WireCase { "PlainIgnoresGroup", -1, "PINS", 1, { "B[0].S[3]: B[0].S[3]" } },
        WireCase { "PlainWithoutPort", -1, "PINS", 0, { "B[0].S[3]: " } },
        WireCase { "IndexedRoutableKeepsGroup",
                   2,
                   "PINS",
                   2,
                   { "B[0].S[3]:2:PINS: ", "B[0].S[3]: B[0].S[3]",
                     "B[0].S[3] [PINS] -> B[0].S[3]:2:PINS" } },
        WireCase {
            "IndexedNotRoutableEmptyGroup",
            2,
            "PINS",
            1,
            { "B[0].S[3]:2:PINS: ", "B[0].S[3]: B[0].S[3]", "B[0].S[3] [] -> B[0].S[3]:2:PINS" } },
        WireCase { "IndexedWithoutPortEmptyGroup",
                   2,
                   "PINS",
                   0,
                   { "B[0].S[3]:2:PINS: ", "B[0].S[3]: ", "B[0].S[3] [] -> B[0].S[3]:2:PINS" } },
        WireCase { "IndexedWithoutGroup",
                   2,
                   "",
                   2,
                   { "B[0].S[3]:2: ", "B[0].S[3]: B[0].S[3]", "B[0].S[3] [] -> B[0].S[3]:2" } },
        WireCase { "IndexZero",
                   0,
                   "WOX",
                   2,
                   { "B[0].S[3]:0:WOX: ", "B[0].S[3]: B[0].S[3]",
                     "B[0].S[3] [WOX] -> B[0].S[3]:0:WOX" } }),
    [](const auto &info) { return std::string(info.param.label); });

TEST(ConnectionTable, SourcesAndGroupsKeepFirstInsertionOrder)
{
    KvFitChipWire a("a", QString()), b("b", QString()), x("x", QString()), y("y", QString());
    KvFitChipConnectionTable table;
    table.append(&b, "G", &x);
    table.append(&a, "", &y);
    table.append(&b, "", &y);
    table.append(&b, "G", &y);
    table.append(&b, "G", &x);
    ASSERT_EQ(table.entries().size(), 2u);
    EXPECT_EQ(table.entries()[0].source, &b);
    EXPECT_EQ(table.entries()[1].source, &a);
    ASSERT_EQ(table.entries()[0].groups.size(), 2u);
    EXPECT_EQ(table.entries()[0].groups[0].group, "G");
    EXPECT_EQ(table.entries()[0].groups[1].group, "");
    const std::vector<KvFitChipWire *> expected { &x, &y, &x };
    ASSERT_NE(table.find(&b, "G"), nullptr);
    EXPECT_EQ(*table.find(&b, "G"), expected);
    EXPECT_EQ(table.find(&a, "G"), nullptr);
    EXPECT_EQ(table.find(&x, ""), nullptr);
}

TEST(LoadedRecord, ErrorThrowsBuilderExceptionAndEmptySuccessRuntimeError)
{
    using Result = KvResultOrError<const zuv_arch::KvHwClocks *>;
    try {
        LoadProbe::takeLoaded(Result(KvError(-1, QStringLiteral("bad file"))));
        FAIL() << "no exception";
    } catch (const KvFitChipBuilderException &e) {
        EXPECT_STREQ(e.what(), "bad file");
    }
    try {
        LoadProbe::takeLoaded(Result(KvError(0, QStringLiteral("odd"))));
        FAIL() << "no exception";
    } catch (const KvFitChipBuilderException &) {
        FAIL() << "a success without record is no load failure";
    } catch (const std::runtime_error &e) {
        EXPECT_STREQ(e.what(), "odd");
    }
}

// --- the clock connector ------------------------------------------------------

// Roots come in key order (clk_hf before clk_lf); a root feeds two ports in
// file order and names a block that has no element; output 3 feeds the
// same consumer as output 1; output 2's consumer has no port; output 6's
// divider bit is beyond peri's port; connection indexes of fed signals play
// no part in the lookup.
const char *const clockLayout = R"(<ClockLayout xml_version="1">
  <Roots>
    <Root signal="clk_lf" wire="0">
      <Connection block="uart" inst="0" signal="clk" wire="0"/>
    </Root>
    <Root signal="clk_hf" wire="1">
      <Connection block="ghost" inst="0" signal="clk" wire="0"/>
      <Connection block="uart" inst="1" signal="clk" wire="0" connectionIndex="4"/>
      <Connection block="peri" inst="0" signal="clk_in" wire="0"/>
    </Root>
  </Roots>
  <Peri>
    <Dividers><Type int_size="8" fract_size="0" count="4"/></Dividers>
    <Outputs>
      <Connection number="3" block="uart" inst="0" signal="clock" wire="0"/>
      <Connection number="1" block="uart" inst="0" signal="clock" wire="0"/>
      <Connection number="2" block="uart" inst="0" signal="nosuch" wire="0"/>
      <Connection number="6" block="uart" inst="1" signal="clock" wire="0"/>
    </Outputs>
  </Peri>
</ClockLayout>)";

TEST(ClockConnector, RootsAndOutputsOntoTheirWires)
{
    ConnectorRig rig;
    rig.writeDie(clockLayout, nullptr, true, false);
    rig.addBlock("uart", 0, { { "clk", 1, false }, { "clock", 1, false } });
    rig.addBlock("uart", 1, { { "clk", 1, false }, { "clock", 1, true } });
    rig.addBlock("peri", 0, { { "clk_in", 1, false }, { "clock_pclk", 4, false } });
    rig.connectClocks();
    EXPECT_EQ(rig.dump(),
              QStringList({ "vekt[0].clk_hf[1]: uart[1].clk[0] peri[0].clk_in[0]",
                            "vekt[0].clk_lf[0]: uart[0].clk[0]",
                            "peri[0].clock_pclk[1]: peri[0].clock_pclk[1] uart[0].clock[0]",
                            "peri[0].clock_pclk[2]: peri[0].clock_pclk[2]",
                            "peri[0].clock_pclk[3]: peri[0].clock_pclk[3] uart[0].clock[0]",
                            "peri[0].clock_pclk[6]: uart[1].clock[0]" }));
}

TEST(ClockConnector, WithoutPeriTheOutputWiresCarryOnlyConsumers)
{
    ConnectorRig rig;
    rig.writeDie(clockLayout, nullptr, true, false);
    rig.addBlock("uart", 0, { { "clock", 1, false } });
    rig.connectClocks();
    EXPECT_EQ(rig.dump(),
              QStringList({ "vekt[0].clk_hf[1]: ", "vekt[0].clk_lf[0]: ",
                            "peri[0].clock_pclk[1]: uart[0].clock[0]",
                            "peri[0].clock_pclk[2]: ", "peri[0].clock_pclk[3]: uart[0].clock[0]",
                            "peri[0].clock_pclk[6]: " }));
}

// --- the interrupt connector --------------------------------------------------

// Interrupt 1 comes from a routable port with a connection index, 2 from a
// port that is not routable with one, 3 from a signal no element has.
const char *const interruptLayout = R"(<InterruptLayout xml_version="1">
  <Interrupt number="3" block="ghost" inst="0" signal="irq" wire="0" deep_sleep="0"/>
  <Interrupt number="0" block="uart" inst="0" signal="irq" wire="1" deep_sleep="1"/>
  <Interrupt number="2" block="uart" inst="0" signal="irq" wire="0" connectionIndex="0" deep_sleep="0"/>
  <Interrupt number="1" block="uart" inst="0" signal="rx" wire="0" connectionIndex="1" deep_sleep="0"/>
</InterruptLayout>)";

TEST(InterruptConnector, SourcesOntoTheInterruptBits)
{
    ConnectorRig rig;
    rig.writeDie(nullptr, interruptLayout, false, true);
    rig.addBlock("uart", 0, { { "irq", 2, false }, { "rx", 1, true } });
    rig.addBlock("nimlo", 0, { { "interrupt", 4, false } });
    rig.connectInterrupts();
    EXPECT_EQ(
        rig.dump(),
        QStringList({ "uart[0].irq[1]: uart[0].irq[1] nimlo[0].interrupt[0]",
                      "uart[0].rx[0]:1:INTERRUPTS: nimlo[0].interrupt[1]",
                      "uart[0].rx[0]: uart[0].rx[0]",
                      "uart[0].irq[0]:0:INTERRUPTS: nimlo[0].interrupt[2]",
                      "uart[0].irq[0]: uart[0].irq[0]", "ghost[0].irq[0]: nimlo[0].interrupt[3]",
                      "uart[0].rx[0] [INTERRUPTS] -> uart[0].rx[0]:1:INTERRUPTS",
                      "uart[0].irq[0] [] -> uart[0].irq[0]:0:INTERRUPTS" }));
}

TEST(InterruptConnector, WithoutProcessorBlockAddsNothing)
{
    ConnectorRig rig;
    rig.writeDie(nullptr, interruptLayout, false, true);
    rig.addBlock("uart", 0, { { "irq", 2, false }, { "rx", 1, true } });
    rig.connectInterrupts();
    EXPECT_TRUE(rig.tablesAreEmpty());
}

// Each case leaves with std::out_of_range; the wires made before the fault
// stay in the tables (the builder throws them away with the build).
struct MisfitCase
{
    const char *label;
    int instance;
    const char *port;
    int width;
};

class InterruptMisfit : public ::testing::TestWithParam<MisfitCase>
{
};

TEST_P(InterruptMisfit, StopsWithOutOfRange)
{
    ConnectorRig rig;
    rig.writeDie(nullptr, interruptLayout, false, true);
    rig.addBlock("nimlo", GetParam().instance, { { GetParam().port, GetParam().width, false } });
    EXPECT_THROW(rig.connectInterrupts(), std::out_of_range);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, InterruptMisfit,
    ::testing::Values(MisfitCase { "NoInstanceZero", 1, "interrupt", 4 },
                      MisfitCase { "NoInterruptPort", 0, "irq", 4 },
                      // The highest interrupt is 3: a port of 3 bits is one short.
                      MisfitCase { "NumberAtPortLength", 0, "interrupt", 3 }),
    [](const auto &info) { return std::string(info.param.label); });

// Unvalidated files may number an interrupt below 0: no bit before the first.
TEST(InterruptConnector, NegativeNumberIsOutOfRange)
{
    ConnectorRig rig;
    rig.writeDie(nullptr,
                 "<InterruptLayout xml_version='1'><Interrupt number='-1' block='uart' inst='0'"
                 " signal='irq' wire='0' deep_sleep='0'/></InterruptLayout>",
                 false, true);
    rig.addBlock("nimlo", 0, { { "interrupt", 4, false } });
    EXPECT_THROW(rig.connectInterrupts(), std::out_of_range);
}

// --- both: loading the layouts ------------------------------------------------

struct ConnectorKind
{
    const char *name;
    void (ConnectorRig::*connect)();
};

const ConnectorKind clockKind { "Clocks", &ConnectorRig::connectClocks };
const ConnectorKind interruptKind { "Interrupts", &ConnectorRig::connectInterrupts };

class LayoutLoad : public ::testing::TestWithParam<ConnectorKind>
{
protected:
    bool isClock() const { return GetParam().name == std::string("Clocks"); }
};

TEST_P(LayoutLoad, MissingFileIsABuilderExceptionWithTheLoadersMessage)
{
    ConnectorRig rig;
    rig.writeDie(nullptr, nullptr);
    rig.addBlock("nimlo", 0, { { "interrupt", 4, false } });
    try {
        (rig.*GetParam().connect)();
        FAIL() << "no exception";
    } catch (const KvFitChipBuilderException &e) {
        const QString path = rig.dataPath(isClock() ? "clocks" : "interrupts");
        EXPECT_EQ(QString::fromUtf8(e.what()), path + ": No such file or directory");
    }
    EXPECT_TRUE(rig.tablesAreEmpty());
}

TEST_P(LayoutLoad, BrokenDieViewIsABuilderException)
{
    ConnectorRig rig;
    rig.write("nabro/view.xml", "<Files xml_version='1'>");
    try {
        (rig.*GetParam().connect)();
        FAIL() << "no exception";
    } catch (const KvFitChipBuilderException &e) {
        EXPECT_EQ(QString::fromUtf8(e.what()),
                  rig.device.nabroDieViewPath + "(1,23): Premature end of document.");
    }
}

TEST_P(LayoutLoad, NoFileNamedAddsNothing)
{
    ConnectorRig rig;
    rig.writeDie(nullptr, nullptr, false, false);
    rig.addBlock("nimlo", 0, { { "interrupt", 4, false } });
    rig.addBlock("peri", 0, { { "clock_pclk", 4, false } });
    (rig.*GetParam().connect)();
    EXPECT_TRUE(rig.tablesAreEmpty());
}

// A second build of the device reads the layout from the cache: the files
// are gone from disk and the result is the same.
TEST_P(LayoutLoad, LaterBuildsReadTheCache)
{
    ConnectorRig rig;
    rig.writeDie(clockLayout, interruptLayout);
    rig.addBlock("nimlo", 0, { { "interrupt", 4, false } });
    (rig.*GetParam().connect)();
    const QStringList first = rig.dump();
    ASSERT_FALSE(first.isEmpty());
    ASSERT_TRUE(QDir(rig.dir.path()).removeRecursively());

    ConnectorRig again;
    again.device.nabroDieViewPath = rig.device.nabroDieViewPath;
    again.device.cache = &rig.cache;
    again.addBlock("nimlo", 0, { { "interrupt", 4, false } });
    (again.*GetParam().connect)();
    EXPECT_EQ(again.dump(), first);
}

INSTANTIATE_TEST_SUITE_P(Cases, LayoutLoad, ::testing::Values(clockKind, interruptKind),
                         [](const auto &info) { return std::string(info.param.name); });

// --- the synthetic device -------------------------------------------------------

// The clock and interrupt layouts of the synthetic device over the elements
// its IP connectivity descriptions build (blk[0]: io 2 bits routable, an,
// clk; nimlo[0]: interrupt 4 bits; peri[0]: clk_in, clock_pclk 4 bits). The
// layout files' comments say what each entry is for.
TEST(SyntheticDevice, ClockThenInterruptWiring)
{
    devicedb::KvDeviceDataCache cache;
    auto device = devicedb::createDcDevice(
        QDir(kvtest::dataPath(QStringLiteral("chip_builder/devices/synth/dies1/SYN-1"))), &cache);
    ASSERT_TRUE(device.hasValue()) << device.error().message().toStdString();
    KvFitChipBuildContext context(*device.value());
    KvFitChipWireTable wires;
    KvFitChipAttachments attachments;
    KvFitChipConnectionTable connections;
    KvClockConnector(&context, &wires, &attachments, &connections).connect();
    KvInterruptConnector(&context, &wires, &attachments, &connections).connect();
    EXPECT_EQ(dumpTables(wires, attachments, connections),
              QStringList({ "vekt[0].clk_hf[0]: blk[0].clk[0] peri[0].clk_in[0]",
                            "vekt[0].clk_lf[0]: blk[0].an[0]",
                            "peri[0].clock_pclk[1]: peri[0].clock_pclk[1] blk[0].clk[0]",
                            "peri[0].clock_pclk[2]: peri[0].clock_pclk[2]",
                            "peri[0].clock_pclk[3]: peri[0].clock_pclk[3] blk[0].clk[0] "
                            "nimlo[0].interrupt[3]",
                            "blk[0].io[1]: blk[0].io[1] nimlo[0].interrupt[0]",
                            "blk[0].io[0]:1:INTERRUPTS: nimlo[0].interrupt[1]",
                            "blk[0].io[0]: blk[0].io[0]",
                            "blk[0].an[0]:0:INTERRUPTS: nimlo[0].interrupt[2]",
                            "blk[0].an[0]: blk[0].an[0]",
                            "blk[0].io[0] [INTERRUPTS] -> blk[0].io[0]:1:INTERRUPTS",
                            "blk[0].an[0] [] -> blk[0].an[0]:0:INTERRUPTS" }));
}

// --- a die view that names no interconnect or trigger layout ------------------

TEST(ConnectorsWithoutLayouts, TakeTheirTablesAndAddNothing)
{
    ConnectorRig rig;
    rig.writeDie(clockLayout, interruptLayout);
    rig.addBlock("nimlo", 0, { { "interrupt", 4, false } });
    KvFitChipMuxList muxes;
    KvFitChipSwitchList switches;
    KvTriggerConnector(rig.context.get(), &muxes, &switches, &rig.wires, &rig.attachments,
                       &rig.connections)
        .connect();
    KvWoxConnector(rig.context.get(), &rig.wires, &rig.attachments, &rig.connections).connect();
    EXPECT_TRUE(rig.tablesAreEmpty());
    EXPECT_TRUE(muxes.empty());
    EXPECT_TRUE(switches.empty());
}

} // namespace
