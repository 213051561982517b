// Route trees reach the connectivity generators from the router, and a tree
// that breaks the shape they rely on must become an error, never a crash, a
// hang or an exception. The input builds nets over a small synthetic chip
// that has a resource of every kind the generators read (trigger
// multiplexers in a cascade, a register multiplexer with code conditions,
// switches with firmware and route-enable registers, a switch of a block the
// device lacks, interconnect and fixed-function pins), lets some trees
// break, and writes the connectivity files twice from fresh generators:
// once with the route tables filled in input order, once in reverse order.
// Both runs end alike; a failed run writes nothing; a good run writes the
// same bytes both times, so no hash-map order reaches the text.
//
// Input, one byte at a time (0 once used up): the number of nets, then per
// net its source port, its sink count and sinks, its step count and per
// step a parent (among the net's resources so far) and a resource, then a
// breakage code.
#include "config_toolkit/KvGeneratorUtils.h"
#include "config_toolkit/config_hw/codegen/KvCodeGenOutput.h"
#include "config_toolkit/expressions/KvExprEval.h"
#include "config_toolkit/fitter/fitlib/KvChipElementSpec.h"
#include "config_toolkit/fitter/fitlib/KvFitEnums.h"
#include "config_toolkit/fitter/fitlib/KvResourceHierarchy.h"
#include "config_toolkit/hw_codegen/KvConnectivityGenerators.h"
#include "config_toolkit/zuv_arch/KvHwTriggers.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <iostream>
#include <memory>
#include <set>
#include <vector>

using namespace orvo::config_toolkit;
using namespace orvo::config_toolkit::config_hw::codegen;
using fitter::KvRoutingNet;
using fitter::fitlib::KvFitChipLocation;
using fitter::fitlib::KvFitChipMux;
using fitter::fitlib::KvFitChipPort;
using fitter::fitlib::KvFitChipRegister;
using fitter::fitlib::KvFitChipRoutingResource;
using fitter::fitlib::KvFitChipSwitch;
using fitter::fitlib::KvFitChipWire;
using fitter::fitlib::KvFitRegisterControl;

namespace {

// Builds a synthetic chip once and owns every resource through unique_ptr, while the lookup maps
// hold raw pointers into ports, wires, muxes, groups and terminals; those containers must keep
// their elements in place after the constructor, or the lookups would dangle.
struct ConnectivityFuzzChip
{
    ConnectivityFuzzChip() : hierarchy(QStringLiteral("SYN-1"))
    {
        // Gives blk[0] two route-enable entries under one register name with different values,
        // plus a firmware entry.
        hierarchy.addElement(nullptr, QStringLiteral("blk"), 0, QStringLiteral("B"))->registers = {
            { int(KvFitRegisterControl::ROUTE_ENABLE), QStringLiteral("BLK_EN"),
              QStringLiteral("0x1u") },
            { int(KvFitRegisterControl::ROUTE_ENABLE), QStringLiteral("BLK_EN"),
              QStringLiteral("0x2u") },
            { int(KvFitRegisterControl::FIRMWARE), QStringLiteral("BLK_FW"), QStringLiteral("1") },
        };
        // blk[1] has no registers; switch s1 and the condition at the sel output register both
        // name it.
        hierarchy.addElement(nullptr, QStringLiteral("blk"), 1, QStringLiteral("B1"));

        const char *const portBlocks[][3] = {
            { "blk[0]", "o", "0" },
            { "blk[0]", "i", "0" },
            { "blk[1]", "o", "0" },
            { "tcpwm[0]", "tr_out", "0" },
            { "tcpwm[0]", "tr_out", "1" },
            { "adc[0]", "tr_in", "0" },
            { "dma[0]", "tr_in", "0" },
            { "wox[0]", "port_if", "0" },
            { "wox[0]", "port_if", "1" },
            { "wox[0]", "port_oe", "0" },
            { "gpio[0].port[0].pin[0]", "pad", "0" },
        };
        for (const auto &p : portBlocks)
            ports.push_back(std::make_unique<KvFitChipPort>(
                KvFitChipLocation::fromString(QString::fromLatin1(p[0])), QString::fromLatin1(p[1]),
                QString::fromLatin1(p[2]).toInt(), QString(), 1, 2, true));
        // ports[7] gets both an interface bit and an output-enable bit, ports[8] only an interface
        // bit and ports[9] only an output-enable bit, so the pin generator meets each mix of
        // entries.
        lookups.pinInterfaceBits[ports[7].get()] = { 1, 2 };
        lookups.pinInterfaceBits[ports[8].get()] = { 1, 3 };
        lookups.pinOutputEnableBits[ports[9].get()] = { 1, 2 };
        lookups.pinOutputEnableBits[ports[7].get()] = { 0, 4 };
        // Only the pad port has a pin-mux selection.
        lookups.pinMuxSelections[ports[10].get()] = { QStringLiteral("P0_0_PELRA"),
                                                      QStringLiteral("blk[0]"), 5 };

        // Ten wires, w0 to w9, all located in blk[0].
        for (int i = 0; i < 10; ++i)
            wires.push_back(std::make_unique<KvFitChipWire>(QStringLiteral("w%1").arg(i),
                                                            QStringLiteral("blk[0]")));
        auto wire = [this](int i) { return wires[std::size_t(i)].get(); };

        groups.resize(3);
        groups[0] = { zuv_arch::KvHwTriggerGroupType::MUX, QStringLiteral("TM"), 1, {}, {} };
        groups[1] = { zuv_arch::KvHwTriggerGroupType::ONE_TO_ONE, QStringLiteral("TA"), 2, {}, {} };
        groups[2] = { zuv_arch::KvHwTriggerGroupType::OTHER, QStringLiteral("TO"), 3, {}, {} };
        // Terminals live in a deque, where emplace_back leaves earlier elements where they are, so
        // each returned pointer stays valid as more terminals are added.
        auto terminal = [this](int number, const char *define, int on, const char *block) {
            terminals.emplace_back();
            terminals.back().number = number;
            terminals.back().define = QString::fromLatin1(define);
            terminals.back().triggerOn = zuv_arch::KvHwTriggerType(on);
            terminals.back().signalAttributes.block = QString::fromLatin1(block);
            return &terminals.back();
        };
        // TM: w0, w1 in; w2, w3 out. TA: w2 in (the cascade), w4 out. TO: w5 in, w6 out.
        muxes.push_back(
            std::make_unique<KvFitChipMux>(QStringLiteral("TM"), QString(), true, true, 1,
                                           std::vector<KvFitChipWire *> { wire(0), wire(1) },
                                           std::vector<KvFitChipWire *> { wire(2), wire(3) }));
        // TA's only input is w2, which is also a TM output, so a route through both muxes forms
        // the cascade.
        muxes.push_back(std::make_unique<KvFitChipMux>(QStringLiteral("TA"), QString(), true, true,
                                                       1, std::vector<KvFitChipWire *> { wire(2) },
                                                       std::vector<KvFitChipWire *> { wire(4) }));
        muxes.push_back(std::make_unique<KvFitChipMux>(QStringLiteral("TO"), QString(), true, true,
                                                       1, std::vector<KvFitChipWire *> { wire(5) },
                                                       std::vector<KvFitChipWire *> { wire(6) }));
        auto &inputs = lookups.triggerMuxes.inputs;
        auto &outputs = lookups.triggerMuxes.outputs;
        // The TM_IN1 terminal at the next line has an empty define, unlike every other terminal.
        inputs[muxes[0].get()][wire(0)] = { &groups[0], terminal(0, "TM_IN0", 0, "tcpwm") };
        inputs[muxes[0].get()][wire(1)] = { &groups[0], terminal(1, "", 1, "tcpwm") };
        outputs[muxes[0].get()][wire(2)] = { &groups[0], terminal(0, "TM_OUT0", 2, "TA") };
        outputs[muxes[0].get()][wire(3)] = { &groups[0], terminal(1, "TM_OUT1", 1, "adc") };
        inputs[muxes[1].get()][wire(2)] = { &groups[1], terminal(0, "TA_IN0", 2, "TM") };
        outputs[muxes[1].get()][wire(4)] = { &groups[1], terminal(0, "TA_OUT0", 0, "dma") };
        inputs[muxes[2].get()][wire(5)] = { &groups[2], terminal(0, "TO_IN0", 0, "x") };
        outputs[muxes[2].get()][wire(6)] = { &groups[2], terminal(0, "TO_OUT0", 0, "y") };

        // A register multiplexer: w7 and w8 in, w9 out.
        muxes.push_back(std::make_unique<KvFitChipMux>(
            QStringLiteral("sel"), QStringLiteral("blk[0]"), true, false, 1,
            std::vector<KvFitChipWire *> { wire(7), wire(8) },
            std::vector<KvFitChipWire *> { wire(9) }));
        // muxes[3] is the register multiplexer sel; its settings give each input wire a value text
        // and the output wire a register description.
        auto &settings = lookups.muxSettings[muxes[3].get()];
        settings.inputValues[wire(7)] = QStringLiteral("0u");
        settings.inputValues[wire(8)] = QStringLiteral("%1");
        settings.outputRegisters[wire(9)] = { QStringLiteral("SEL_CTL"), QStringLiteral("4"),
                                              QStringLiteral("0x30u"), QStringLiteral("SEL_DEF"),
                                              QStringLiteral("`${isBlockUsed(\"blk[1]\")}`") };

        // Turns a braced list into a vector so it can be passed straight to the switch
        // constructor.
        auto registers = [](std::initializer_list<KvFitChipRegister> list) {
            return std::vector<KvFitChipRegister>(list);
        };
        switches.push_back(std::make_unique<KvFitChipSwitch>(
            QStringLiteral("s0"), QStringLiteral("blk[0]"), true, wire(0), wire(1),
            registers({ { 0, QStringLiteral("SW_CTL"), QStringLiteral("0x8u") },
                        { 4, QStringLiteral("SW_RE"), QStringLiteral("1") } })));
        switches.push_back(std::make_unique<KvFitChipSwitch>(
            QStringLiteral("s1"), QStringLiteral("blk[1]"), true, wire(1), wire(2),
            registers({ { 0, QStringLiteral("SW_CTL"), QStringLiteral("0x1u") } })));
        // s2 names block gone[0], which the hierarchy never adds (it holds only blk[0] and
        // blk[1]), and has no registers.
        switches.push_back(std::make_unique<KvFitChipSwitch>(QStringLiteral("s2"),
                                                             QStringLiteral("gone[0]"), true,
                                                             wire(2), wire(3), registers({})));

        // Flat index of every resource in a fixed order: ports 0 to 10, wires 11 to 20, muxes 21
        // to 24 and switches 25 to 27, so 28 entries for the input bytes to choose from.
        for (const auto &p : ports)
            resources.push_back(p.get());
        for (const auto &w : wires)
            resources.push_back(w.get());
        for (const auto &m : muxes)
            resources.push_back(m.get());
        for (const auto &s : switches)
            resources.push_back(s.get());
    }

    fitter::fitlib::KvResourceHierarchy hierarchy;
    fitter::fitlib::KvFitChipAnnotations lookups;
    std::vector<std::unique_ptr<KvFitChipPort>> ports;
    std::vector<std::unique_ptr<KvFitChipWire>> wires;
    std::vector<std::unique_ptr<KvFitChipMux>> muxes;
    std::vector<std::unique_ptr<KvFitChipSwitch>> switches;
    std::vector<zuv_arch::KvHwTriggerGroup> groups;
    std::deque<zuv_arch::KvHwTriggerTerminal> terminals;
    std::vector<const KvFitChipRoutingResource *> resources;
};

// Reads input bytes one by one. Past the end next() returns 0, so a short input still yields a
// complete net: an empty input gives netCount 0 % 6 + 1 = 1, source ports[0], no sinks, no steps
// and breakage code 0.
struct ConnectivityFuzzBytes
{
    const uint8_t *data;
    size_t size;
    size_t at = 0;
    unsigned next() { return at < size ? data[at++] : 0u; }
};

using ConnectivityFuzzEdges =
    std::vector<std::pair<const KvFitChipRoutingResource *, const KvFitChipRoutingResource *>>;

// One net as the router would hand it over, plus the edges and breakage applied when
// connectivityFuzzTree turns it into a route tree.
struct ConnectivityFuzzNet
{
    KvRoutingNet net;
    ConnectivityFuzzEdges edges;
    // Entries to take out, or to add without an edge.
    std::vector<const KvFitChipRoutingResource *> erased, detached;
};

// Builds a route tree, a map from each resource to its children. Each edge adds the child as a key
// of its own, so leaves appear with empty lists. Detached resources become keys that no edge
// feeds. Erased resources lose their own entry, though other lists may still name them.
KvRouteResourceTree connectivityFuzzTree(const ConnectivityFuzzNet &net, bool reversed)
{
    KvRouteResourceTree tree;
    auto add = [&tree](const KvFitChipRoutingResource *from, const KvFitChipRoutingResource *to) {
        tree[from].push_back(to);
        tree[to];
    };
    // Touching children and then parents in reverse edge order changes the order keys are created.
    // The forward loop below still fills every child list in input order.
    if (reversed) {
        // Entries made in the other order; each list keeps its own order,
        // which only decides between equal full names.
        for (auto edge = net.edges.rbegin(); edge != net.edges.rend(); ++edge)
            tree[edge->second];
        for (auto edge = net.edges.rbegin(); edge != net.edges.rend(); ++edge)
            tree[edge->first];
    }
    for (const auto &edge : net.edges)
        add(edge.first, edge.second);
    // A net without edges still has its source as an entry.
    if (net.edges.empty())
        tree[net.net.source];
    for (const auto *resource : net.detached)
        tree[resource];
    for (const auto *resource : net.erased)
        tree.erase(resource);
    return tree;
}

struct ConnectivityFuzzRun
{
    KvError result = KvError::success();
    std::vector<QByteArray> files;
};

// Fresh generators for each call, so nothing the first run leaves in a generator can reach the
// second run.
ConnectivityFuzzRun connectivityFuzzWrite(ConnectivityFuzzChip &chip,
                                          const std::deque<ConnectivityFuzzNet> &nets,
                                          bool reversed)
{
    KvPinCodeGen pins(chip.lookups);
    // For tcpwm[0] the first callback gives PWM and the second a list that repeats Motor; every
    // other location maps to itself and an empty list.
    KvTriggerMuxCodeGen triggers(
        chip.lookups,
        [](const QString &location) {
            return location == QLatin1String("tcpwm[0]") ? QStringLiteral("PWM") : location;
        },
        [](const QString &location) {
            return location == QLatin1String("tcpwm[0]")
                ? QStringList { QStringLiteral("PWM"), QStringLiteral("Motor"),
                                QStringLiteral("Motor") }
                : QStringList();
        });
    KvSwitchCodeGen switches;
    KvMuxCodeGen muxes(chip.lookups.muxSettings);
    KvArchIpCodeGen archIps(chip.hierarchy);
    KvSwitchCodeGen otherSwitches;
    const KvConnectivityDeviceList devices = {
        { "D0", { &pins, &triggers, &switches, &muxes, &archIps } },
        { "D1", { &otherSwitches } },
    };
    KvRoutesByDevice routes;
    KvDeviceRoutes &deviceRoutes = routes["D0"];
    // Keys are addresses of nets in the caller's deque, which stays unchanged between calls, so
    // both runs key the same net objects and differ only in insertion order.
    if (reversed) {
        for (auto net = nets.rbegin(); net != nets.rend(); ++net)
            deviceRoutes[&net->net] = connectivityFuzzTree(*net, true);
    } else {
        for (const auto &net : nets)
            deviceRoutes[&net.net] = connectivityFuzzTree(net, false);
    }

    // A new temporary directory per run, removed when the function returns, so the second run
    // never finds the files of the first.
    QTemporaryDir dir;
    KvCodeGenOutput output { QDir(dir.path()) };
    ConnectivityFuzzRun run;
    run.result = writeConnectivityFiles(devices, QStringLiteral("connectivity"),
                                        QStringLiteral("Routing */ configuration"), output, routes,
                                        KvGeneratorInfo());
    // A file that cannot be opened is recorded as "(none)"; two failed runs therefore still
    // compare equal byte for byte.
    for (const char *name : { "kvcfg_connectivity.h", "kvcfg_connectivity.c" }) {
        QFile file(QDir(dir.path()).filePath(QString::fromLatin1(name)));
        run.files.push_back(file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(none)"));
    }
    // An error must go with no written files, and success with at least one.
    if (run.result.isError() != output.writtenFiles().empty())
        abort();
    return run;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static QCoreApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Built at the first input and reused for all the rest.
    static ConnectivityFuzzChip chip;
    expressions::KvExprEval evaluator;
    // Makes this input's evaluator the one the generators reach while scoped exists.
    expressions::KvExprEval::ScopedInstance scoped(evaluator);

    ConnectivityFuzzBytes in { data, size };
    const std::size_t resourceCount = chip.resources.size();
    const std::size_t portCount = chip.ports.size();
    std::deque<ConnectivityFuzzNet> nets;
    std::set<const KvFitChipPort *> sources;
    // One to six nets.
    const unsigned netCount = in.next() % 6 + 1;
    for (unsigned n = 0; n < netCount; ++n) {
        ConnectivityFuzzNet net;
        const KvFitChipPort *source = chip.ports[in.next() % portCount].get();
        net.net.source = source;
        net.net.name = source->fullName();
        // Zero to two sinks, drawn with repetition and possibly the source itself.
        const unsigned sinkCount = in.next() % 3;
        for (unsigned i = 0; i < sinkCount; ++i)
            net.net.sinks.push_back(chip.ports[in.next() % portCount].get());
        // Each parent is drawn from resources already in the net, so every edge hangs from the
        // tree built so far. A child may repeat, which can give a resource two parents or a cycle.
        std::vector<const KvFitChipRoutingResource *> placed { source };
        const unsigned steps = in.next() % 24;
        for (unsigned i = 0; i < steps; ++i) {
            const KvFitChipRoutingResource *parent = placed[in.next() % placed.size()];
            const KvFitChipRoutingResource *child = chip.resources[in.next() % resourceCount];
            net.edges.emplace_back(parent, child);
            placed.push_back(child);
        }
        // Codes 1, 2 and 3 break the tree; 0 and 4 to 7 leave it as built. A byte of 9 gives 9 % 8
        // = 1, so one placed resource loses its entry.
        switch (in.next() % 8) {
        case 1:
            net.erased.push_back(placed[in.next() % placed.size()]);
            break;
        case 2:
            net.detached.push_back(chip.resources[in.next() % resourceCount]);
            break;
        case 3:
            // Back to the root: no resource is left unfed.
            net.edges.emplace_back(placed.back(), source);
            break;
        default:
            break;
        }
        // One net per source port, as the router makes them: the order of
        // two nets of one name would be the hash map's.
        if (!sources.insert(source).second)
            continue;
        nets.push_back(std::move(net));
    }

    const ConnectivityFuzzRun first = connectivityFuzzWrite(chip, nets, false);
    const ConnectivityFuzzRun second = connectivityFuzzWrite(chip, nets, true);
    // On any difference, the messages and both runs' file texts are printed before aborting, so
    // the input can be read from the report.
    if (first.result != second.result || first.files != second.files) {
        std::cerr << "runs differ: " << first.result.message().toStdString() << " / "
                  << second.result.message().toStdString() << "\n";
        for (std::size_t i = 0; i < first.files.size(); ++i)
            std::cerr << first.files[i].toStdString() << "\n----\n"
                      << second.files[i].toStdString() << "\n====\n";
        abort();
    }
    return 0;
}
