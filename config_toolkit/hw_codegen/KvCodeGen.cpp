#include "KvCodeGen.h"

#include "config_toolkit/config_hw/KvDeviceDesign.h"
#include "config_toolkit/config_hw/codegen/KvCodeGenerator.h"
#include "config_toolkit/config_hw/codegen/KvGeneratedFileNames.h"
#include "config_toolkit/config_hw/eval/IKvPersonalityEvaluator.h"

#include <QCoreApplication>

namespace orvo {
namespace config_toolkit {
namespace config_hw {
namespace codegen {

KvCodeGen::KvCodeGen(std::vector<KvDeviceDesign *> &&devices, content::IKvLocalPathUtils *pathUtils,
                     const QDir &outputDir)
    : QObject(nullptr), m_outputDir(outputDir), m_devices(std::move(devices)),
      m_pathUtils(pathUtils)
{
    for (KvDeviceDesign *device : m_devices)
        connect(&device->evaluator(), &personalities::IKvPersonalityEvaluator::markedDirty, this,
                &KvCodeGen::reset);
}

KvCodeGen::~KvCodeGen() = default;

KvResultOrError<std::vector<QFileInfo>>
KvCodeGen::generate(const KvRoutesByDevice &routes, const std::vector<KvDesignNotice> &notices)
{
    m_runs.push_back(Run { routes, notices });
    return std::vector<QFileInfo>();
}

KvError KvCodeGen::clean()
{
    if (!m_outputDir.exists() || QDir(m_outputDir).removeRecursively())
        return KvError::success();
    return KvError(-1,
                   QCoreApplication::translate("KvCodeGen", "Unable to delete directory: %1.")
                       .arg(m_outputDir.path()));
}

QString KvCodeGen::generatedFileBaseName(const devicedb::KvResourceCategory &category)
{
    return categoryFileBaseName(category);
}

void KvCodeGen::reset()
{
    for (KvDeviceDesign *device : m_devices)
        device->codeGenerator().reset();
}

std::unique_ptr<IKvCodeGen> makeCodeGen(std::vector<KvDeviceDesign *> devices,
                                        content::IKvLocalPathUtils *pathUtils,
                                        const QDir &outputDir)
{
    return std::make_unique<KvCodeGen>(std::move(devices), pathUtils, outputDir);
}

} // namespace codegen
} // namespace config_hw
} // namespace config_toolkit
} // namespace orvo
