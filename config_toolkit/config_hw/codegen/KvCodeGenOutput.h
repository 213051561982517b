#pragma once

#include <QDir>
#include <QFileInfo>
#include <QString>

#include <vector>

namespace orvo {
namespace config_toolkit {
namespace config_hw {
namespace codegen {

// The record of one generate run that every file writer registers to: the
// files written, the headers the wrapper header includes and the init
// functions init_kvcfg_all calls, each in the order registered. Nothing is
// sorted or de-duplicated; the wrapper files themselves are written files
// but never headers of the wrapper.
class KvCodeGenOutput
{
public:
    explicit KvCodeGenOutput(const QDir &outputDirectory);

    // Records a file just written; a file with the suffix "h" (exactly) is
    // also a header of the wrapper, by its path relative to the output
    // directory.
    void addGeneratedFile(const QFileInfo &file);
    void addInitFunction(const QString &name);

    const QDir &outputDirectory() const { return m_outputDirectory; }
    const std::vector<QFileInfo> &writtenFiles() const { return m_writtenFiles; }
    std::vector<QFileInfo> &writtenFiles() { return m_writtenFiles; }
    const std::vector<QString> &headers() const { return m_headers; }
    const std::vector<QString> &initFunctions() const { return m_initFunctions; }

private:
    QDir m_outputDirectory;
    std::vector<QFileInfo> m_writtenFiles;
    std::vector<QString> m_headers;
    std::vector<QString> m_initFunctions;
};

} // namespace codegen
} // namespace config_hw
} // namespace config_toolkit
} // namespace orvo
