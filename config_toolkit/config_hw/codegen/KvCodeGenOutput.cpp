/*
 * Records what one generate run produced, appending each written file, header and init function
 * name in call order.
 */
#include "KvCodeGenOutput.h"

namespace orvo {
namespace config_toolkit {
namespace config_hw {
namespace codegen {

KvCodeGenOutput::KvCodeGenOutput(const QDir &outputDirectory) : m_outputDirectory(outputDirectory)
{ }

void KvCodeGenOutput::addGeneratedFile(const QFileInfo &file)
{
    m_writtenFiles.push_back(file);
    // The suffix check is case-sensitive and uses only the part after the last dot, so "x.H" or
    // "x.hpp" is recorded as written but not as a header.
    if (file.suffix() == QLatin1String("h"))
        m_headers.push_back(m_outputDirectory.relativeFilePath(file.absoluteFilePath()));
}

void KvCodeGenOutput::addInitFunction(const QString &name) { m_initFunctions.push_back(name); }

} // namespace codegen
} // namespace config_hw
} // namespace config_toolkit
} // namespace orvo
