// Hardware code generation as a design grows. One device whose architecture
// view declares 25 resource categories through 100 location patterns (four
// per category), with 30 or 300 personalities spread over them, each with
// two aliases and the firmware of tests/data/hw_codegen's cgfull template
// (an include, defines, a variable, a struct, functions, init statements,
// all replicated for the second alias). A run into an empty directory per
// personality at 300 against 30 should stay within 1.5x (every step is
// linear in the personalities). An unchanged re-run rewrites only the
// sentinel: the number of files whose modification time changes is printed.
// Medians of interleaved pairs.
#include "KvBenchMedian.h"

#include "config_toolkit/KvToolVersionInfo.h"
#include "config_toolkit/KvVersion.h"
#include "config_toolkit/config_hw/KvDesignManager.h"
#include "config_toolkit/config_hw/eval/KvToolkitServices.h"
#include "config_toolkit/content/KvExplicitLocationPathUtils.h"
#include "config_toolkit/content/KvPersonalityTemplateManager.h"
#include "config_toolkit/devicedb/KvDesignFileContext.h"
#include "config_toolkit/devicedb/KvDeviceCatalogue.h"
#include "config_toolkit/hw_codegen/KvCodeGen.h"
#include "config_toolkit/personalities/KvPersonalityTemplateReader.h"
#include "config_toolkit/projmgmt/KvDesignFile.h"
#include "config_toolkit/xml_utils/KvXmlSchemaCache.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

using namespace orvo::config_toolkit;

namespace {

// The two design sizes compared; times are kept per personality, so if generation is linear both
// sizes should give about the same figure.
constexpr int kSmall = 30;
constexpr int kLarge = 300;
// 25 categories times 4 patterns give 100 profiles. At 300 personalities each pattern takes three;
// at 30 only categories 0 to 4 reach pattern 1.
constexpr int kCategories = 25;
constexpr int kPatternsPerCategory = 4;
// The number of interleaved small/large pairs whose ratios give the median; kTarget is the upper
// bound that main compares that median against.
constexpr int kPairs = 7;
constexpr double kTarget = 1.5;

// Resolved from the directory named in __FILE__, so the data comes from the source tree's
// tests/data whatever directory the bench runs from.
QString codeGenBenchData(const QString &relative)
{
    return QFileInfo(QStringLiteral(__FILE__))
        .dir()
        .absoluteFilePath(QStringLiteral("../tests/data/") + relative);
}

// Every setup or check failure ends the whole process here, printing only the message, which is
// often just a path.
[[noreturn]] void codeGenBenchFail(const QString &message)
{
    std::fprintf(stderr, "%s\n", qPrintable(message));
    std::abort();
}

// WriteOnly truncates any existing file; the text is written as UTF-8, and a failed open or a
// negative write count aborts.
void codeGenBenchWrite(const QString &path, const QString &text)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0)
        codeGenBenchFail(path);
}

// Copies every file under source recursively, keeping its relative path and creating parent
// directories. QFile::copy does not overwrite, so the target must not already hold the same files.
void codeGenBenchCopy(const QString &source, const QString &target)
{
    QDirIterator it(source, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString copy = QDir(target).filePath(QDir(source).relativeFilePath(path));
        QDir().mkpath(QFileInfo(copy).absolutePath());
        if (!QFile::copy(path, copy))
            codeGenBenchFail(copy);
    }
}

// Personality i lies at "c<c>p<p>[i]" with c = i mod 25 and p = (i / 25)
// mod 4: category c's pattern p takes it.
QString codeGenBenchLocation(int i)
{
    // For example, i = 130 gives 130 mod 25 = 5 and (130 / 25) mod 4 = 1, so "c5p1[130]", which
    // the profile regex c5p1\[\d+\] matches.
    return QStringLiteral("c%1p%2[%3]")
        .arg(i % kCategories)
        .arg((i / kCategories) % kPatternsPerCategory)
        .arg(i);
}

// A temporary device library (the synthetic family synth6 over the first
// family's dies, with the bench's view) and a design of one device with
// `count` personalities.
struct CodeGenBenchDesign
{
    // Members are built in declaration order, so tmp exists before root reads its path, and paths,
    // templates, toolVersion and schemas exist before context takes their addresses. The catalogue
    // is declared after context, so context starts with a null device catalogue and only gets one
    // further down, once the devices tree is complete.
    explicit CodeGenBenchDesign(int count)
        : root(tmp.path()), paths(QDir(root.filePath(QStringLiteral("lib"))),
                                  QDir(root.filePath(QStringLiteral("tools"))), 0),
          toolVersion(readToolVersionInfo()), schemas(KvVersion(1, 0, -1, -1)),
          context(&paths, &templates, &toolVersion, nullptr, &schemas)
    {
        // Cleared so the run does not depend on that variable being set in the calling
        // environment.
        qunsetenv("KV_SUPPORTED_KITS");
        const QString devices = root.filePath(QStringLiteral("devices"));
        // The view written below points to ../../synth/vantry, so synth must be copied beside
        // synth6.
        codeGenBenchCopy(codeGenBenchData(QStringLiteral("chip_builder/devices/synth")),
                         devices + QStringLiteral("/synth"));
        codeGenBenchCopy(codeGenBenchData(QStringLiteral("chip_builder/devices/synth6")),
                         devices + QStringLiteral("/synth6"));
        QFile::copy(codeGenBenchData(QStringLiteral("chip_builder/devices/info.xml")),
                    devices + QStringLiteral("/info.xml"));
        // Pattern is the outer loop and category the inner, giving 100 profiles. The four profiles
        // of a category share fileName cat<c>, which is why output is per category. evalPriority
        // cycles through 0 to 4.
        QString profiles;
        for (int pattern = 0; pattern < kPatternsPerCategory; ++pattern) {
            for (int c = 0; c < kCategories; ++c) {
                profiles += QStringLiteral("    <Profile fileName=\"cat%1\" displayName=\"Category "
                                           "%1\" description=\"Category %1 configuration\" "
                                           "evalPriority=\"%2\" displayPriority=\"%1\" "
                                           "resources=\"c%1p%3\\[\\d+\\]\"/>\n")
                                .arg(c)
                                .arg(c % 5)
                                .arg(pattern);
            }
        }
        // Written after the copy, so it replaces any view.xml that came from synth6. The %1$d and
        // %2$d in PinResourceType stay as written, since no arg() is applied to that text.
        codeGenBenchWrite(
            devices + QStringLiteral("/synth6/vantry/view.xml"),
            QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                           "<View xmlns=\"http://orvo.example/xsd/kvvantryzuvviewarch_v1\" "
                           "xml_version=\"1\">\n"
                           "  <Connectivity location=\"../../synth/vantry/ip\"/>\n"
                           "  <Wounding location=\"../../synth/vantry/woundings.kvdata\"/>\n"
                           "  <PinResourceType value=\"gpio[0].port[%1$d].pin[%2$d]\"/>\n"
                           "  <Profiles>\n")
                + profiles + QStringLiteral("  </Profiles>\n</View>\n"));
        // Built only once the devices tree holds synth, synth6, info.xml and the new view; the
        // context then gets its pointer.
        catalogue = std::make_unique<devicedb::KvDeviceCatalogue>(QDir(devices));
        context.deviceCatalogue = catalogue.get();
        root.mkpath(QStringLiteral("lib"));
        QFile::copy(codeGenBenchData(QStringLiteral("hw_codegen/lib/version.xml")),
                    root.filePath(QStringLiteral("lib/version.xml")));

        const QString templateFile = root.filePath(QStringLiteral("cgfull.kvpersonality"));
        QFile::copy(codeGenBenchData(QStringLiteral("hw_codegen/templates/cgfull.kvpersonality")),
                    templateFile);
        // The template read uses the context, which by now has its catalogue.
        auto read = personalities::readPersonalityTemplate(QFileInfo(templateFile), context);
        if (!read.hasValue())
            codeGenBenchFail(read.error().message());
        templates.addTemplate(std::move(read.value()));

        // services holds pointers to this object's members. manager is declared last, so it is
        // destroyed first, before anything it points to.
        services.pathUtils = &paths;
        services.templateManager = &templates;
        services.toolVersion = toolVersion;
        services.deviceCatalogue = catalogue.get();
        services.personalitySchemas = schemas.hardwarePersonalitySchemas();

        // Each block takes the location from codeGenBenchLocation, two aliases P<i> and Q<i>, and
        // the cgfull template.
        QString blocks;
        for (int i = 0; i < count; ++i) {
            blocks +=
                QStringLiteral("        <Block location=\"%1\">\n"
                               "          <Alias value=\"P%2\"/>\n"
                               "          <Alias value=\"Q%2\"/>\n"
                               "          <Personality template=\"cgfull\" version=\"1.0\"/>\n"
                               "        </Block>\n")
                    .arg(codeGenBenchLocation(i))
                    .arg(i);
        }
        const QString design = root.filePath(QStringLiteral("design.orvo"));
        codeGenBenchWrite(
            design,
            QStringLiteral(
                "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                "<Design version=\"12\" xmlns=\"http://orvo.example/xsd/kvdesignfile_v3\">\n"
                "  <ToolInfo version=\"1.0\"/>\n  <Devices>\n"
                "    <Device mpn=\"SYN6-CGA\">\n      <BlockConfig>\n")
                + blocks
                + QStringLiteral("      </BlockConfig>\n      <Netlist/>\n    </Device>\n"
                                 "  </Devices>\n  <Libraries/>\n</Design>\n"));
        // The opened design is moved into the manager, which owns it from then on.
        auto opened = projmgmt::KvDesignFile::open(QFileInfo(design), context);
        if (!opened.hasValue())
            codeGenBenchFail(opened.error().message());
        manager =
            std::make_unique<config_hw::KvDesignManager>(std::move(opened.value()), &services);
    }

    // A new generator over the manager's ordered device designs, writing into output.
    std::unique_ptr<config_hw::codegen::KvCodeGen> codeGen(const QDir &output)
    {
        return std::make_unique<config_hw::codegen::KvCodeGen>(manager->orderedDeviceDesigns(),
                                                               &paths, output);
    }

    // One run into a new, empty directory: seconds per personality.
    double timeFresh(int count)
    {
        // The directory and its files are removed when output goes out of scope, after the timed
        // span, so each call starts empty and cleanup is not timed.
        QTemporaryDir output;
        auto generator = codeGen(QDir(output.path()));
        const auto start = std::chrono::steady_clock::now();
        const auto result = generator->generate({}, {});
        const double took =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (result.error().isError())
            codeGenBenchFail(result.error().message());
        // The notices header, the 25 pairs and the wrapper files.
        if (result.value().size() != std::size_t(1 + 2 * kCategories + 2))
            codeGenBenchFail(QStringLiteral("%1 files").arg(result.value().size()));
        return took / count;
    }

    QTemporaryDir tmp;
    QDir root;
    content::KvExplicitLocationPathUtils paths;
    content::KvPersonalityTemplateManager templates;
    KvToolVersionInfo toolVersion;
    xml_utils::KvXmlSchemaCache schemas;
    KvDesignFileContext context;
    std::unique_ptr<devicedb::KvDeviceCatalogue> catalogue;
    config_hw::KvToolkitServices services;
    std::unique_ptr<config_hw::KvDesignManager> manager;
};

// Filled by the benchmarks and read by main after they run. If the re-run benchmark is filtered
// out, filesTouchedByRerun stays -1.
kvbench::PairTimes freshTimes;
int filesWritten = 0;
int filesTouchedByRerun = -1;

void BM_CodeGenPerPersonality(benchmark::State &state)
{
    // Both designs are built outside the timed spans; only generate() is measured, inside
    // timeFresh.
    CodeGenBenchDesign small(kSmall);
    CodeGenBenchDesign large(kLarge);
    // Once each before timing: evaluation and parse caches warm.
    small.timeFresh(kSmall);
    large.timeFresh(kLarge);
    for (auto _ : state) {
        // Runs small and large alternately, kPairs times, and collects both sides' times and
        // ratios into freshTimes.
        kvbench::timeInterleavedPairs(
            kPairs, [&] { return small.timeFresh(kSmall); },
            [&] { return large.timeFresh(kLarge); }, freshTimes);
    }
}

void BM_CodeGenUnchangedRerun(benchmark::State &state)
{
    // One output directory for both runs, so the re-run meets the first run's files.
    CodeGenBenchDesign large(kLarge);
    QTemporaryDir output;
    auto generator = large.codeGen(QDir(output.path()));
    for (auto _ : state) {
        if (generator->generate({}, {}).error().isError())
            codeGenBenchFail(QStringLiteral("first run"));
        // Every file gets an old time; the re-run's writes show as new ones.
        const QDateTime old(QDate(2001, 2, 3), QTime(4, 5, 6), Qt::UTC);
        // Only files directly in the output directory are listed, so files in subdirectories are
        // not counted.
        const QStringList names = QDir(output.path()).entryList(QDir::Files);
        filesWritten = names.size();
        for (const QString &name : names) {
            QFile file(QDir(output.path()).filePath(name));
            // setFileTime needs an open file; ReadWrite opens it without truncating.
            if (!file.open(QIODevice::ReadWrite)
                || !file.setFileTime(old, QFileDevice::FileModificationTime))
                codeGenBenchFail(name);
        }
        if (generator->generate({}, {}).error().isError())
            codeGenBenchFail(QStringLiteral("re-run"));
        filesTouchedByRerun = 0;
        for (const QString &name : names) {
            // A file counts as touched when its time no longer equals the fixed old one, since any
            // write sets a current time.
            if (QFileInfo(QDir(output.path()).filePath(name)).lastModified() != old)
                ++filesTouchedByRerun;
        }
    }
}

BENCHMARK(BM_CodeGenPerPersonality)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CodeGenUnchangedRerun)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    kvbench::retainFreedMemory();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    // Times are in seconds per personality, so times 1e6 prints microseconds; the verdict uses the
    // median ratio, not the ratio of the medians.
    const double ratio = kvbench::median(freshTimes.ratios);
    std::printf("| measure | baseline us | measured us | ratio (median of %d pairs) |\n", kPairs);
    std::printf("| generate per personality, %d vs %d | %.1f | %.1f | %.2fx (%s) |\n", kLarge,
                kSmall, kvbench::median(freshTimes.first) * 1e6,
                kvbench::median(freshTimes.second) * 1e6, ratio,
                ratio <= kTarget ? "within 1.5x" : "ABOVE the 1.5x target");
    // One changed file is the expected result, matching the check against 1.
    std::printf("| unchanged re-run at %d: files whose time changed | %d files | %d | (%s) |\n",
                kLarge, filesWritten, filesTouchedByRerun,
                filesTouchedByRerun == 1 ? "the sentinel only" : "MORE than the sentinel");
    benchmark::Shutdown();
    return 0;
}
