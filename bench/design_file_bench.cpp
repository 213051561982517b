// Design file: load and save of a design with 4 devices, each with 100 or
// 1,000 Blocks of 20 parameters, against a bare stream copy of the same file
// (every token read and written again with the XML stream classes). The two
// sides run interleaved in pairs; the program prints, per size, the median of
// the per-pair ratios, and the per-Block cost at 4 x 1,000 against 4 x 100,
// which should stay within 1.5x (loading and saving grow linearly).
#include "KvBenchMedian.h"
#include "KvBenchReporter.h"

#include "config_toolkit/KvToolVersionInfo.h"
#include "config_toolkit/content/KvPersonalityTemplateManager.h"
#include "config_toolkit/devicedb/KvDesignFileContext.h"
#include "config_toolkit/parameters/KvParamTemplateString.h"
#include "config_toolkit/personalities/KvPersonalityTemplateData.h"
#include "config_toolkit/projmgmt/KvDesignFile.h"
#include "config_toolkit/xml_utils/KvXmlSchemaCache.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

using namespace orvo::config_toolkit;

namespace {

// Every design has this many Device elements, so a file holds 400 or 4,000 Blocks in total.
constexpr int kDevices = 4;
// Used both for the templates' parameters and for the Param lines of each Block, so the two always
// match.
constexpr int kParams = 20;
constexpr int kPairs = 5;
constexpr double kTarget = 1.5;

// Members are initialized in declaration order, so templates, toolVersion and schemas exist before
// context is given their addresses. Templates are added in the body, after context is built.
struct Library
{
    Library()
        : toolVersion(readToolVersionInfo()), schemas(KvVersion(1, 0, -1, -1)),
          context(nullptr, &templates, &toolVersion, nullptr, &schemas)
    {
        // Five templates of 20 string parameters, as a library offers them.
        for (int t = 0; t < 5; ++t) {
            // The ids tmpl0 to tmpl4 at 1.2.0 match the template and version attributes that
            // designFile writes.
            auto data = std::make_unique<personalities::KvPersonalityTemplateData>(
                QStringLiteral("tmpl%1").arg(t), QStringLiteral("Template %1").arg(t),
                QStringLiteral("lib"), KvVersion(1, 2, 0, -1));
            for (int p = 0; p < kParams; ++p) {
                data->addParamTemplate(std::make_unique<parameters::KvParamTemplateString>(
                    QStringLiteral("param%1").arg(p), QStringLiteral("Param %1").arg(p), "g", "d",
                    "0", "true", "true", "false"));
            }
            templates.addTemplate(std::move(data));
        }
    }

    content::KvPersonalityTemplateManager templates;
    KvToolVersionInfo toolVersion;
    xml_utils::KvXmlSchemaCache schemas;
    KvDesignFileContext context;
};

Library &library()
{
    // Built once, on the first call, and shared by every load.
    static Library lib;
    return lib;
}

QTemporaryDir &workDir()
{
    // All generated, saved and copied files live here; QTemporaryDir removes the directory when it
    // is destroyed at exit.
    static QTemporaryDir dir;
    return dir;
}

// A version-12 design of kDevices devices with `blocks` Blocks each.
QString designFile(int blocks)
{
    const QString path = workDir().filePath(QStringLiteral("design_%1.orvo").arg(blocks));
    // Each size is generated once and reused. Benchmarks call this before their state loop, so
    // generation is never timed.
    if (QFile::exists(path))
        return path;
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Design version=\"12\">\n"
                     "  <ToolInfo version=\"1.0.0\"/>\n  <Devices>\n";
    for (int d = 0; d < kDevices; ++d) {
        xml += "    <Device mpn=\"KV" + QByteArray::number(d) + "\">\n      <BlockConfig>\n";
        for (int b = 0; b < blocks; ++b) {
            // For example, b = 13 gives blk[1].unit[5]. Eight units per blk means 1,000 Blocks
            // span blk[0] to blk[124].
            xml += "        <Block location=\"blk[" + QByteArray::number(b / 8) + "].unit["
                + QByteArray::number(b % 8) + "]\">\n";
            // Every fourth Block gets an Alias: 25 of 100, or 250 of 1,000, per device.
            if (b % 4 == 0)
                xml += "          <Alias value=\"alias_" + QByteArray::number(b) + "\"/>\n";
            xml += "          <Personality template=\"tmpl" + QByteArray::number(b % 5)
                + "\" version=\"1.2.0\">\n";
            for (int p = 0; p < kParams; ++p) {
                // For example, b = 3 and p = 7 give v67, so values are distinct within a device.
                xml += "            <Param id=\"param" + QByteArray::number(p) + "\" value=\"v"
                    + QByteArray::number(b * kParams + p) + "\"/>\n";
            }
            xml += "          </Personality>\n        </Block>\n";
        }
        xml += "      </BlockConfig>\n      <Netlist/>\n    </Device>\n";
    }
    xml += "  </Devices>\n  <Libraries/>\n  <ConfiguratorData/>\n</Design>\n";
    QFile f(path);
    // f is closed by its destructor when the function returns, before any caller opens the file.
    f.open(QIODevice::WriteOnly);
    f.write(xml);
    return path;
}

void BM_LoadSave(benchmark::State &state)
{
    const QString in = designFile(int(state.range(0)));
    // Every iteration overwrites the same saved.orvo.
    const QFileInfo out(workDir().filePath(QStringLiteral("saved.orvo")));
    for (auto _ : state) {
        auto opened = projmgmt::KvDesignFile::open(QFileInfo(in), library().context);
        // Short-circuiting means saveAs is called only when the open succeeded.
        if (!opened.hasValue() || opened.value()->saveAs(out).isError())
            state.SkipWithError("load or save failed");
    }
}

void BM_StreamCopy(benchmark::State &state)
{
    const QString in = designFile(int(state.range(0)));
    const QString out = workDir().filePath(QStringLiteral("copied.orvo"));
    for (auto _ : state) {
        QFile source(in);
        QFile target(out);
        if (!source.open(QIODevice::ReadOnly) || !target.open(QIODevice::WriteOnly))
            state.SkipWithError("cannot open");
        QXmlStreamReader reader(&source);
        QXmlStreamWriter writer(&target);
        writer.setAutoFormatting(true);
        while (!reader.atEnd()) {
            reader.readNext();
            if (reader.tokenType() != QXmlStreamReader::Characters || !reader.isWhitespace())
                writer.writeCurrentToken(reader);
        }
        if (reader.hasError())
            state.SkipWithError("copy failed");
    }
}

std::string runName(const char *side, int pair, int blocks)
{
    return std::string(side) + "/pair:" + std::to_string(pair) + "/" + std::to_string(blocks)
        + "/iterations:" + (blocks == 100 ? "20" : "2") + "/real_time";
}

using kvbench::median;
using kvbench::TimeReporter;

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    // Registration order is run order: each pair runs 100 then 1,000 Blocks, both sides per size.
    const int sizes[] = { 100, 1000 };
    for (int pair = 0; pair < kPairs; ++pair) {
        for (const int blocks : sizes) {
            benchmark::RegisterBenchmark(("BM_LoadSave/pair:" + std::to_string(pair)).c_str(),
                                         BM_LoadSave)
                ->Arg(blocks)
                ->Unit(benchmark::kMillisecond)
                ->Iterations(blocks == 100 ? 20 : 2)
                ->UseRealTime();
            benchmark::RegisterBenchmark(("BM_StreamCopy/pair:" + std::to_string(pair)).c_str(),
                                         BM_StreamCopy)
                ->Arg(blocks)
                ->Unit(benchmark::kMillisecond)
                ->Iterations(blocks == 100 ? 20 : 2)
                ->UseRealTime();
        }
    }
    TimeReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    std::map<int, std::vector<double>> ratios, loadSave, copy;
    for (int pair = 0; pair < kPairs; ++pair) {
        for (const int blocks : sizes) {
            const double ls = reporter.time(runName("BM_LoadSave", pair, blocks));
            const double cp = reporter.time(runName("BM_StreamCopy", pair, blocks));
            // A non-positive time on either side drops the whole pair, which keeps the three
            // vectors aligned.
            if (ls <= 0 || cp <= 0)
                continue;
            ratios[blocks].push_back(ls / cp);
            loadSave[blocks].push_back(ls);
            copy[blocks].push_back(cp);
        }
    }
    if (ratios[100].empty() || ratios[1000].empty()) {
        benchmark::Shutdown();
        return 0;
    }
    std::printf(
        "| devices x Blocks x params | load+save ms | stream copy ms | ratio | per Block us |\n");
    for (const int blocks : sizes) {
        const double ls = median(loadSave[blocks]);
        // The per-Block column divides by all Blocks: for example, 40 ms over 4 × 100 gives 100
        // us.
        std::printf("| %d x %d x %d | %.1f | %.1f | %.1fx | %.1f |\n", kDevices, blocks, kParams,
                    ls * 1e3, median(copy[blocks]) * 1e3, median(ratios[blocks]),
                    ls / (kDevices * blocks) * 1e6);
    }
    // This is a ratio of medians, unlike the per-size ratio column. For example, 1,200 ms at 1,000
    // Blocks and 100 ms at 100 Blocks give (1.2 / 1000) / (0.1 / 100) = 1.2x.
    const double perBlockGrowth = (median(loadSave[1000]) / 1000) / (median(loadSave[100]) / 100);
    std::printf("per-Block cost at %d x 1000 against %d x 100: %.2fx (%s)\n", kDevices, kDevices,
                perBlockGrowth,
                perBlockGrowth <= kTarget ? "within 1.5x" : "ABOVE the 1.5x target");
    benchmark::Shutdown();
    return 0;
}
