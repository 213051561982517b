// The design connectivity of one device: building its indexes from the
// Netlist section, and 1,000 connection edits, on designs of 100 and 1,000
// nets, the sizes interleaved in pairs.
//
// Net i joins the output drv[i].o[0] to the inputs rcv[i].i[0] and
// rcv[i].i[1]; drv[i] and rcv[i] carry personalities, pl[i] (with the port
// x[0]) does not. The edits run in cycles of four on one net each, which
// leave the net as it was:
//   connectPorts x with {o}        x joins the net
//   connectPorts x with {}         x leaves it; the three it was linked to
//                                  still have a driver and receivers and
//                                  form the net again
//   connectPorts o with {x}        the inputs lose their link to o; being
//                                  two receivers they cannot form a net of
//                                  their own (the check asks the evaluator
//                                  and the chip for both) and fall apart
//   connectPorts o with {i0, i1}   the net is whole again, x leaves
// Each edit touches a fixed number of ports, so its cost should not grow
// with the design: the per-edit ratio 1,000 nets / 100 nets is the figure,
// with at most 1.5x as the target.
#include "KvBenchMedian.h"
#include "KvBenchReporter.h"

#include "config_toolkit/config_hw/KvDesignConnectivity.h"
#include "config_toolkit/config_hw/eval/IKvPersonalityEvaluator.h"
#include "config_toolkit/fitter/fitlib/KvResourceHierarchy.h"
#include "config_toolkit/personalities/KvPersonality.h"
#include "config_toolkit/personalities/KvPersonalityTemplateData.h"
#include "config_toolkit/projmgmt/KvDesignFileElementNetlist.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <vector>

using namespace orvo::config_toolkit;
using config_hw::KvLocationSet;
using fitter::fitlib::KvFitChipLocation;
using fitter::fitlib::KvFitDirection;

namespace {

constexpr int kSmall = 100;
constexpr int kLarge = 1000;
constexpr int kEdits = 1000;
constexpr int kPairs = 11;
constexpr double kTarget = 1.5;

// Answers personalityAt from its own index by location, as the device's
// evaluator does.
class ConnectivityBenchEvaluator : public personalities::IKvPersonalityEvaluator
{
public:
    std::vector<KvDesignNotice> notices() override { return {}; }
    projmgmt::KvDesignFileElementPersonalities *designPersonalities() override { return nullptr; }
    std::vector<KvDesignNotice> evaluateAll() override { return {}; }
    personalities::KvPersonality *personalityAt(const QString &location) override
    {
        return placed.value(location, nullptr);
    }
    const PersonalityTable &personalitiesByLocation() override { return m_table; }
    expressions::IKvExprContext *contextChain(const personalities::KvPersonality *, bool) override
    {
        return nullptr;
    }
    void markDirty() override { }
    void personalityModified(const personalities::KvPersonality *, bool) override { }
    void clearEvaluationCaches() override { }
    void forgetPersonality(const personalities::KvPersonality *) override { }

    QHash<QString, personalities::KvPersonality *> placed;

private:
    PersonalityTable m_table;
};

KvFitChipLocation benchPort(const char *block, int index, const char *port, int portIndex)
{
    return KvFitChipLocation(QString::fromLatin1(port), portIndex,
                             KvFitChipLocation(QString::fromLatin1(block), index));
}

struct Design
{
    explicit Design(int nets)
        : personalityTemplate(QStringLiteral("blk"), QStringLiteral("Blk"), QStringLiteral("blk"),
                              KvVersion(1, 0, -1, -1))
    {
        for (int i = 0; i < nets; ++i) {
            addBlock("drv", i, { { "o", KvFitDirection::OUTPUT } }, true);
            addBlock("rcv", i, { { "i", KvFitDirection::INPUT }, { "i", KvFitDirection::INPUT } },
                     true);
            addBlock("pl", i, { { "x", KvFitDirection::IN_OUT } }, false);
            auto net = std::make_shared<projmgmt::KvDesignFileNetData>();
            net->ports = { benchPort("drv", i, "o", 0), benchPort("rcv", i, "i", 0),
                           benchPort("rcv", i, "i", 1) };
            netlist.addNet(std::move(net));
        }
        connectivity =
            std::make_unique<config_hw::KvDesignConnectivity>(&hierarchy, &evaluator, &netlist);
        connectivity->build();
    }

    void addBlock(const char *name, int index,
                  std::vector<std::pair<const char *, KvFitDirection>> ports, bool withPersonality)
    {
        fitter::fitlib::KvChipElementSpec *block =
            hierarchy.addElement(nullptr, QString::fromLatin1(name), index, QString());
        int portIndex = 0;
        for (const auto &port : ports)
            hierarchy.addPort(block, QString::fromLatin1(port.first), portIndex++,
                              fitter::fitlib::KvFitSignalType::DIGITAL, port.second, QString());
        if (!withPersonality)
            return;
        const KvFitChipLocation location(QString::fromLatin1(name), index);
        personalities.push_back(
            std::make_unique<personalities::KvPersonality>(personalityTemplate, location));
        evaluator.placed.insert(location.text(), personalities.back().get());
    }

    // kEdits edits in cycles of four, each cycle on the next net of a
    // stride through the design; returns the ports of the last net edited.
    std::size_t edit()
    {
        const int nets = int(netlist.nets().size());
        std::size_t ports = 0;
        for (int cycle = 0; cycle < kEdits / 4; ++cycle) {
            const int i = (cycle * 37) % nets;
            const KvFitChipLocation o = benchPort("drv", i, "o", 0);
            const KvFitChipLocation i0 = benchPort("rcv", i, "i", 0);
            const KvFitChipLocation i1 = benchPort("rcv", i, "i", 1);
            const KvFitChipLocation x = benchPort("pl", i, "x", 0);
            connectivity->connectPorts(x, { o });
            connectivity->connectPorts(x, {});
            connectivity->connectPorts(o, { x });
            connectivity->connectPorts(o, { i0, i1 });
            ports = connectivity->connectionsOf(o).size();
        }
        return ports;
    }

    fitter::fitlib::KvResourceHierarchy hierarchy;
    personalities::KvPersonalityTemplateData personalityTemplate;
    std::vector<std::unique_ptr<personalities::KvPersonality>> personalities;
    ConnectivityBenchEvaluator evaluator;
    projmgmt::KvDesignFileElementNetlist netlist;
    std::unique_ptr<config_hw::KvDesignConnectivity> connectivity;
};

Design &design(int nets)
{
    static std::map<int, std::unique_ptr<Design>> designs;
    std::unique_ptr<Design> &d = designs[nets];
    if (!d)
        d = std::make_unique<Design>(nets);
    return *d;
}

int editIterations(int) { return 20; }
int buildIterations(int nets) { return 20000 / nets; }

void BM_Edits(benchmark::State &state)
{
    Design &d = design(int(state.range(0)));
    std::size_t ports = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(ports += d.edit());
}

void BM_Build(benchmark::State &state)
{
    Design &d = design(int(state.range(0)));
    for (auto _ : state) {
        config_hw::KvDesignConnectivity built(&d.hierarchy, &d.evaluator, &d.netlist);
        built.build();
        benchmark::DoNotOptimize(built.allNets().size());
    }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    kvbench::retainFreedMemory();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    // The edit cycles leave every net as it was: three ports, all nets held.
    for (const int nets : { kSmall, kLarge }) {
        Design &d = design(nets);
        if (d.edit() != 3 || int(d.connectivity->allNets().size()) != nets
            || int(d.netlist.nets().size()) != nets) {
            std::fprintf(stderr, "the edit cycle did not restore the design of %d nets\n", nets);
            std::abort();
        }
    }

    kvbench::registerSizePairs("BM_Edits", BM_Edits, kPairs, kSmall, kLarge, editIterations);
    kvbench::registerSizePairs("BM_Build", BM_Build, kPairs, kSmall, kLarge, buildIterations);
    kvbench::TimeReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    const kvbench::SizePairs edits =
        kvbench::sizePairs(reporter, "BM_Edits", kPairs, kSmall, kLarge, editIterations);
    const kvbench::SizePairs builds =
        kvbench::sizePairs(reporter, "BM_Build", kPairs, kSmall, kLarge, buildIterations);
    if (!edits.growth.empty() && !builds.growth.empty()) {
        // growth is per item (per net); the edits are the same number at
        // both sizes, so the per-edit ratio is the time ratio.
        std::vector<double> editRatios;
        for (const double perNet : edits.growth)
            editRatios.push_back(perNet * kLarge / kSmall);
        const double ratio = kvbench::median(editRatios);
        std::printf("design connectivity, %d interleaved pairs:\n", kPairs);
        std::printf("| nets | build ms | per net us | %d edits ms | per edit us |\n", kEdits);
        for (const int nets : { kSmall, kLarge }) {
            const double build = kvbench::median(builds.times.at(nets));
            const double edit = kvbench::median(edits.times.at(nets));
            std::printf("| %d | %.3f | %.2f | %.3f | %.3f |\n", nets, build * 1e3,
                        build / nets * 1e6, edit * 1e3, edit / kEdits * 1e6);
        }
        std::printf("build per net, %d nets against %d: %.2fx\n", kLarge, kSmall,
                    kvbench::median(builds.growth));
        std::printf("per edit, %d nets against %d: %.2fx (%s)\n", kLarge, kSmall, ratio,
                    ratio <= kTarget ? "within 1.5x" : "ABOVE the 1.5x target");
    }
    benchmark::Shutdown();
    return 0;
}
