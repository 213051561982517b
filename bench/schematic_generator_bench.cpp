// Diagram generator: a shape file of 5,000 and of 50,000 shape elements, with
// its instance file and text table, is loaded (all three files read, the
// drawing styled and its styles numbered), then the style of every shape is
// asked for a set of names in use and both JSON texts are written. The two
// sizes run interleaved in pairs; the program prints the median time and
// per-shape cost per size and the median of the per-pair ratios of the
// per-shape cost at 50,000 to that at 5,000 (target: at most 1.3x; every
// step is one pass or a sort).
#include "KvBenchMedian.h"
#include "KvBenchReporter.h"

#include "config_toolkit/schematic/KvSchematicGenerator.h"
#include "config_toolkit/schematic/KvSchematicJson.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <unordered_set>
#include <vector>

using namespace orvo::config_toolkit::schematic;

namespace {

constexpr int kPairs = 5;
constexpr double kTarget = 1.3;
constexpr int kSmall = 5000;
constexpr int kLarge = 50000;

struct GeneratorInput
{
    QString shapes, instances, table;
    std::unordered_set<std::string> used;
};

bool writeText(const QString &path, const QByteArray &text)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(text) == text.size();
}

// Groups of four shape elements, one Instance each: a filled rectangle with
// an outline, a label, a line and a wire whose dot meets the dots of the
// next two groups' wires. Every instance is a block the table names; every
// other block and every fourth net is in use.
const GeneratorInput &generatorInput(const QTemporaryDir &dir, int shapes)
{
    static std::map<int, GeneratorInput> inputs;
    const auto found = inputs.find(shapes);
    if (found != inputs.end())
        return found->second;
    GeneratorInput in;
    const QString base = dir.filePath(QString::number(shapes));
    in.shapes = base + QStringLiteral("_shapes.xml");
    in.instances = base + QStringLiteral("_instances.xml");
    in.table = base + QStringLiteral("_table.txt");
    QByteArray drawing("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Drawing>\n");
    QByteArray instances("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Instances>\n");
    QByteArray table;
    for (int i = 0; i < shapes / 4; ++i) {
        const QByteArray n = QByteArray::number(i);
        const QByteArray x = QByteArray::number(i * 10);
        const QByteArray junction = QByteArray::number(i / 3 * 30);
        drawing += "<Instance zorder=\"" + n + "\" component=\"blk\" name=\"U" + n
            + "\">"
              "<Rectangle><Location x=\""
            + x
            + "\" y=\"0\"/><Size width=\"8\" height=\"6\"/>"
              "<Outline weight=\"1\"><SolidBrush color=\"0,0,0\"/></Outline>"
              "<Fill><SolidBrush color=\"51,153,255\"/></Fill></Rectangle>"
              "<Annotation><Location x=\""
            + x
            + "\" y=\"8\"/><Size width=\"8\" height=\"4\"/>"
              "<TextAlignment value=\"TopCenter\"/><Font value=\"Arial, 6pt\"/><Text>U"
            + n
            + "</Text></Annotation>"
              "<Line><Point x=\""
            + x + "\" y=\"12\"/><Point x=\"" + x
            + "\" y=\"20\"/></Line>"
              "<Wire effectiveName=\"NET"
            + n + "\"><Point x=\"" + x
            + "\" y=\"20\"/>"
              "<Point x=\""
            + junction
            + "\" y=\"30\" solderDot=\"true\"/>"
              "<Outline weight=\"1\"><SolidBrush color=\"0,0,0\"/></Outline></Wire>"
              "</Instance>\n";
        instances += "<Instance name=\"U" + n
            + "\" component=\"blk\">"
              "<Parameter name=\"FFBType\"><Value>blk</Value></Parameter>"
              "<Parameter name=\"Index\"><Value>"
            + n
            + "</Value></Parameter>"
              "<Parameter name=\"ToolTip\"><Value>Block "
            + n + "</Value></Parameter></Instance>\n";
        table += "blk " + n + " blk[" + n + "]\n";
        if (i % 2 == 0)
            in.used.insert("blk[" + n.toStdString() + "]");
        if (i % 4 == 0)
            in.used.insert("net" + n.toStdString());
    }
    drawing += "</Drawing>\n";
    instances += "</Instances>\n";
    if (!writeText(in.shapes, drawing) || !writeText(in.instances, instances)
        || !writeText(in.table, table))
        std::abort();
    return inputs.emplace(shapes, std::move(in)).first->second;
}

const QTemporaryDir *benchDir = nullptr;

void BM_LoadStyleAndWrite(benchmark::State &state)
{
    const GeneratorInput &in = generatorInput(*benchDir, int(state.range(0)));
    for (auto _ : state) {
        auto loaded = KvSchematicGenerator::loadSchematicData(
            in.shapes, in.instances, in.table, [](int, int) { return std::string(); },
            [](std::string) { return false; });
        if (!loaded.hasValue())
            std::abort();
        const IKvSchematicGenerator &generator = *loaded.value();
        const KvSchematicData data(generator.schematicData(), generator.styles(),
                                   generator.shapeStyles(in.used));
        const std::string drawing = schematicToJson(data);
        const std::string styles = schematicStylesToJson(data);
        benchmark::DoNotOptimize(drawing.size() + styles.size() + data.shapeStyles.size());
    }
}

int iterations(int shapes) { return shapes == kSmall ? 10 : 1; }

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    kvbench::retainFreedMemory();
    QTemporaryDir dir;
    benchDir = &dir;
    for (const int shapes : { kSmall, kLarge })
        generatorInput(dir, shapes); // written before any timing
    kvbench::registerSizePairs("BM_LoadStyleAndWrite", BM_LoadStyleAndWrite, kPairs, kSmall, kLarge,
                               iterations);
    kvbench::TimeReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    const kvbench::SizePairs pairs =
        kvbench::sizePairs(reporter, "BM_LoadStyleAndWrite", kPairs, kSmall, kLarge, iterations);
    if (pairs.growth.empty()) {
        benchmark::Shutdown();
        return 0;
    }
    std::printf("| shape elements | load + styles + both texts ms | per shape us |\n");
    for (const int shapes : { kSmall, kLarge }) {
        const double t = kvbench::median(pairs.times.at(shapes));
        std::printf("| %d | %.2f | %.2f |\n", shapes, t * 1e3, t / shapes * 1e6);
    }
    const double perShape = kvbench::median(pairs.growth);
    std::printf("per-shape cost at 50,000 shape elements against 5,000: %.2fx (%s)\n", perShape,
                perShape <= kTarget ? "within 1.3x" : "ABOVE the 1.3x target");
    benchmark::Shutdown();
    return 0;
}
