/*
 * Writes the generated configuration sources of a set of devices into one output directory and
 * removes them again. generate creates the directory and the sentinel, then the notices header,
 * then one file pair per category file name, and finally the wrapper header and source. The first
 * group with a routing category gets the connectivity pair from m_connectivity; every other group
 * gets the firmware of the personalities placed in it. Every error is gathered into one message.
 * clean deletes only generated files, and only from a directory the sentinel marks. A markedDirty
 * signal from any device's evaluator resets the code generator of every device.
 */
#include "KvCodeGen.h"

#include "config_toolkit/KvApplicationInfo.h"
#include "config_toolkit/config_hw/KvDeviceDesign.h"
#include "config_toolkit/config_hw/codegen/KvCodeGenerator.h"
#include "config_toolkit/config_hw/codegen/KvFirmwareText.h"
#include "config_toolkit/config_hw/codegen/KvGeneratedFileNames.h"
#include "config_toolkit/config_hw/codegen/KvNoticesHeader.h"
#include "config_toolkit/config_hw/codegen/KvWrapperFiles.h"
#include "config_toolkit/config_hw/eval/IKvPersonalityEvaluator.h"
#include "config_toolkit/devicedb/IKvLocalPathUtils.h"
#include "config_toolkit/devicedb/KvDeviceSupportLibraryVersion.h"
#include "config_toolkit/personalities/KvPersonality.h"
#include "config_toolkit/personalities/KvPersonalityTemplateData.h"
#include "config_toolkit/projmgmt/KvDesignFileElementPersonalities.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFile>
#include <QHash>
#include <QList>

#include <algorithm>
#include <list>

namespace orvo {
namespace config_toolkit {
namespace config_hw {
namespace codegen {

namespace {

using devicedb::KvResourceCategory;
using personalities::KvPersonality;

QString trCodeGen(const char *text) { return QCoreApplication::translate("KvCodeGen", text); }

// The category file names in the order of their first appearance, each with
// its categories in evaluation order.
struct KvCodeGenGroups
{
    QHash<QString, std::vector<KvResourceCategory>> categories;
    std::list<QString> fileNames;

    void insert(const KvResourceCategory &category)
    {
        // QHash iterates in no fixed order, so fileNames keeps the first-appearance order. Because
        // categories arrive in evaluation order, each vector stays in that order too.
        auto found = categories.find(category.fileName);
        if (found == categories.end()) {
            categories.insert(category.fileName, { category });
            fileNames.push_back(category.fileName);
        } else {
            found->push_back(category);
        }
    }
};

// One device's personalities in the section's key order, each with the
// category its location falls in (none when the lookup failed). Looked up
// once per run: the lookup does not depend on the group asking.
struct KvCodeGenPlacedPersonality
{
    KvPersonality *personality;
    bool found;
    KvResourceCategory category;
};

std::vector<KvCodeGenPlacedPersonality> codeGenPlacedPersonalities(KvDeviceDesign &design)
{
    std::vector<KvCodeGenPlacedPersonality> placed;
    const projmgmt::KvDesignFileElementPersonalities *section =
        design.evaluator().designPersonalities();
    // No personality section gives an empty list.
    if (!section)
        return placed;
    section->forEachPersonality([&placed, &design](KvPersonality *personality) {
        KvResultOrError<KvResourceCategory> category =
            devicedb::resourceCategoryFor(design.device(), personality->location());
        // A failed lookup still keeps the personality, marked not found, so that each group skips
        // it.
        if (category.hasValue())
            placed.push_back({ personality, true, std::move(category.value()) });
        else
            placed.push_back({ personality, false, KvResourceCategory() });
        return true;
    });
    return placed;
}

} // namespace

KvCodeGen::KvCodeGen(std::vector<KvDeviceDesign *> &&devices, content::IKvLocalPathUtils *pathUtils,
                     const QDir &outputDir)
    : QObject(nullptr), m_outputDir(outputDir), m_devices(std::move(devices)),
      m_pathUtils(pathUtils), m_connectivity(makeConnectivityGenerators(m_devices))
{
    for (KvDeviceDesign *device : m_devices)
        connect(&device->evaluator(), &personalities::IKvPersonalityEvaluator::markedDirty, this,
                &KvCodeGen::reset);
}

KvCodeGen::~KvCodeGen() = default;

KvGeneratorInfo KvCodeGen::headerInfo() const
{
    KvGeneratorInfo info;
    if (m_pathUtils) {
        // Relative to the output directory: with output /a/out and libraries /a/lib this gives
        // "../lib". Without path utilities only the tool name and version are set.
        info.libraryLocation =
            m_outputDir.relativeFilePath(m_pathUtils->librariesDir().absolutePath());
        // A version that cannot be read only leaves its line out.
        const KvResultOrError<KvVersion> version =
            devicedb::readDeviceSupportLibraryVersion(*m_pathUtils);
        if (version.hasValue())
            info.libraryVersion = version.value().toString(true);
    }
    info.toolName = applicationDisplayName();
    info.toolVersion = QCoreApplication::applicationVersion();
    return info;
}

KvResultOrError<std::vector<QFileInfo>>
KvCodeGen::generate(const KvRoutesByDevice &routes, const std::vector<KvDesignNotice> &notices)
{
    const KvGeneratorInfo info = headerInfo();
    std::vector<KvError> results;
    results.push_back(createDirectory(m_outputDir.path()));
    const KvError sentinel = writeSentinelFile(m_outputDir.path(), info, wrapperBaseName());
    // Only the sentinel's result gates the rest, but the directory's result is still reported at
    // the end.
    results.push_back(sentinel);
    KvCodeGenOutput output(m_outputDir);

    // Without the sentinel, clean would refuse the directory, so nothing else is written into it.
    if (!sentinel.isError()) {
        results.push_back(writeNoticesHeader(output, notices, m_outputDir.path(), info));

        // The categories of every device go into one list, which is then grouped by file name in
        // evaluation order.
        QList<KvResourceCategory> categories;
        for (KvDeviceDesign *device : m_devices)
            devicedb::collectResourceCategories(categories, device->device());
        KvCodeGenGroups groups;
        for (const KvResourceCategory &category : devicedb::categoriesInEvaluationOrder(categories))
            groups.insert(category);

        // Placed once per device before the group loop and reused for every group.
        std::vector<std::vector<KvCodeGenPlacedPersonality>> placed;
        placed.reserve(m_devices.size());
        for (KvDeviceDesign *device : m_devices)
            placed.push_back(codeGenPlacedPersonalities(*device));

        bool connectivityWritten = false;
        for (const QString &fileName : groups.fileNames) {
            const std::vector<KvResourceCategory> &group = groups.categories[fileName];
            // A group holding a category of purpose 1 is written as the connectivity pair, named
            // after that category. The group's other categories get no pair of their own.
            const auto routing =
                std::find_if(group.begin(), group.end(), [](const KvResourceCategory &category) {
                    return category.purpose == 1;
                });
            if (routing != group.end()) {
                // A second pair would repeat the same statements and define
                // init_kvcfg_connectivity twice.
                if (connectivityWritten) {
                    qDebug() << "Connectivity files already written; no files for the routing"
                             << "category group" << fileName;
                    continue;
                }
                connectivityWritten = true;
                results.push_back(writeConnectivityFiles(
                    m_connectivity, routing->fileName, routing->description, output, routes, info));
                continue;
            }

            KvGroupPersonalities personalities;
            for (std::size_t i = 0; i < m_devices.size(); ++i) {
                std::vector<KvPersonality *> list;
                // Each personality keeps its place only if its category belongs to this group.
                for (const KvCodeGenPlacedPersonality &entry : placed[i]) {
                    if (entry.found
                        && std::find(group.begin(), group.end(), entry.category) != group.end())
                        list.push_back(entry.personality);
                }
                // A device with nothing in the group is left out, so an empty list below means no
                // device has the group.
                if (list.empty())
                    continue;
                // stable_sort keeps the section's key order among personalities at the same
                // location.
                std::stable_sort(list.begin(), list.end(),
                                 [](const KvPersonality *a, const KvPersonality *b) {
                                     return a->location() < b->location();
                                 });
                personalities.emplace_back(m_devices[i], std::move(list));
            }
            // group.front() supplies the pair's base name and description.
            results.push_back(writeCategoryFiles(group.front(), personalities, output, info));
        }

        // Written after every pair, so that output already holds what all the pairs added.
        results.push_back(writeWrapperHeader(output, info));
        results.push_back(writeWrapperSource(output, info));
    }

    // With any failure the result is one error, code -1: the heading line, then one "\t- message"
    // line per failed step. Otherwise the result is the files output recorded.
    QString errors = trCodeGen("Code generation errors:\n");
    bool failed = false;
    for (const KvError &result : results) {
        if (!result.isError())
            continue;
        failed = true;
        errors += QStringLiteral("\t- ") + result.message() + QStringLiteral("\n");
    }
    if (failed)
        return KvError(-1, errors);
    return output.writtenFiles();
}

KvError KvCodeGen::writeCategoryFiles(devicedb::KvResourceCategory category,
                                      const KvGroupPersonalities &personalities,
                                      KvCodeGenOutput &output, const KvGeneratorInfo &info)
{
    const QString baseName = generatedFileBaseName(category);
    const QString sourcePath = m_outputDir.filePath(baseName + QStringLiteral(".c"));
    const QString headerPath = m_outputDir.filePath(baseName + QStringLiteral(".h"));

    // Removal failures are not reported.
    if (personalities.empty()) {
        // Nothing of the group is left on any device: its pair goes.
        if (QFile::exists(sourcePath))
            QFile::remove(sourcePath);
        if (QFile::exists(headerPath))
            QFile::remove(headerPath);
        return KvError::success();
    }

    std::vector<personalities::KvPersonalityFirmwareEntry> blocks;
    KvLibraryRequirements requirements;
    for (const auto &device : personalities) {
        device.first->codeGenerator().collectFirmware(blocks, device.second);
        for (const KvPersonality *personality : device.second) {
            const auto &required = personality->personalityTemplate()->libraryRequirements();
            // Each requirement key keeps its highest value over all the group's personalities: if
            // one personality asks for 2 and another for 3, then 3 is kept.
            for (auto it = required.cbegin(); it != required.cend(); ++it) {
                const auto stored = requirements.find(it.key());
                if (stored == requirements.end())
                    requirements.emplace(it.key(), it.value());
                else if (stored->second < it.value())
                    stored->second = it.value();
            }
        }
    }

    QString header;
    QString source;
    // The init function reaches init_kvcfg_all only with the pair itself:
    // kvcfg.c must not call a function whose header kvcfg.h leaves out
    // because the pair failed (its texts, or the write below).
    std::vector<QString> initFunctions;
    // Init function names are only collected here; they reach output further down.
    const KvError texts = writePersonalitySources(
        blocks, requirements, baseName, category.description,
        [&initFunctions](const QString &name) { initFunctions.push_back(name); }, header, source,
        info);
    // A failed text writes nothing and leaves any earlier pair on disk as it was.
    if (texts.isError())
        return texts;

    const KvError created = createDirectory(m_outputDir.path());
    if (created.isError())
        return created;
    // Both files of the pair change together, so that a pair never mixes
    // two runs.
    const KvError written = writeFilesIfChanged({ { sourcePath, source }, { headerPath, header } });
    if (written.isError())
        return written;
    // Init functions and files are recorded only once both files are written.
    for (const QString &name : initFunctions)
        output.addInitFunction(name);
    output.addGeneratedFile(QFileInfo(sourcePath));
    output.addGeneratedFile(QFileInfo(headerPath));
    return KvError::success();
}

KvError KvCodeGen::clean()
{
    // A directory that does not exist needs no cleaning.
    if (!m_outputDir.exists())
        return KvError::success();
    const KvError refused(-1, trCodeGen("Unable to delete directory: %1.").arg(m_outputDir.path()));
    QDir dir(m_outputDir);
    const QString sentinel = dir.filePath(wrapperBaseName() + QStringLiteral(".timestamp"));
    // The directory may be any the user chose: only one that generation
    // marked as its own is touched, and only the files it writes.
    if (!QFileInfo(sentinel).isFile())
        return refused;
    // Only the wrapper pair and the kvcfg_ sources and headers match, with case-sensitive names
    // and hidden or system files included.
    const QStringList generated = dir.entryList(
        { wrapperBaseName() + QStringLiteral(".h"), wrapperBaseName() + QStringLiteral(".c"),
          QStringLiteral("kvcfg_*.h"), QStringLiteral("kvcfg_*.c") },
        QDir::Files | QDir::Hidden | QDir::System | QDir::CaseSensitive);
    bool removed = true;
    for (const QString &name : generated)
        removed = QFile::remove(dir.filePath(name)) && removed;
    // The sentinel goes last, so that a directory left half cleaned is
    // still known as ours.
    if (!removed || !QFile::remove(sentinel))
        return refused;
    // Any other entry, such as a user's file, keeps the directory.
    const bool empty =
        dir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)
            .isEmpty();
    if (empty && !dir.rmdir(dir.absolutePath()))
        return refused;
    return KvError::success();
}

QString KvCodeGen::generatedFileBaseName(const devicedb::KvResourceCategory &category)
{
    // The name comes from the category's file name through categoryFileBaseName.
    return categoryFileBaseName(category);
}

// Any device's dirty signal resets the code generators of all the devices.
void KvCodeGen::reset()
{
    for (KvDeviceDesign *device : m_devices)
        device->codeGenerator().reset();
}

std::unique_ptr<IKvCodeGen> makeCodeGen(std::vector<KvDeviceDesign *> devices,
                                        content::IKvLocalPathUtils *pathUtils,
                                        const QDir &outputDir)
{
    // The devices are moved into the KvCodeGen, which also builds the connectivity generators for
    // them.
    return std::make_unique<KvCodeGen>(std::move(devices), pathUtils, outputDir);
}

} // namespace codegen
} // namespace config_hw
} // namespace config_toolkit
} // namespace orvo
