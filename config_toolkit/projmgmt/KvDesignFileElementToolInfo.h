#pragma once

#include "IKvDesignFileElement.h"

#include "config_toolkit/KvVersion.h"

#include <optional>

namespace orvo {
namespace config_toolkit {
namespace projmgmt {

// The version of the tool: read for information, always written as the
// running tool's.
class KvDesignFileElementToolInfo : public IKvDesignFileElement
{
public:
    explicit KvDesignFileElementToolInfo(const KvVersion &toolVersion);

    QString elementName() const override;
    void readXml(QXmlStreamReader &reader, int fileVersion) override;
    void writeXml(QXmlStreamWriter &writer) override;
    bool isModified() const override { return m_modified; }

    const KvVersion &toolVersion() const { return m_toolVersion; }
    const std::optional<KvVersion> &fileToolVersion() const { return m_fileToolVersion; }
    void clearFileToolVersion() { m_fileToolVersion.reset(); }

private:
    KvVersion m_toolVersion;
    std::optional<KvVersion> m_fileToolVersion;
};

} // namespace projmgmt
} // namespace config_toolkit
} // namespace orvo
