/*
 * Declares the value types and the section class for configurator settings: each configurator name
 * maps to typed parameters and to named text blocks.
 */
#pragma once

#include "IKvDesignFileElement.h"

#include <QString>

#include <map>

namespace orvo {
namespace config_toolkit {
namespace projmgmt {

// One parameter, as stored in a Param element's value and type attributes.
struct KvConfiguratorParam
{
    QString value;
    QString type;
    bool operator==(const KvConfiguratorParam &o) const
    {
        return value == o.value && type == o.type;
    }
};

struct KvConfiguratorSettings
{
    std::map<QString, KvConfiguratorParam> params;
    // Block name to raw text, written as CDATA.
    std::map<QString, QString> customBlocks;
};

// Free settings of the configurators that work on the design.
class KvDesignFileElementConfigurators : public IKvDesignFileElement
{
public:
    QString elementName() const override;
    void readXml(QXmlStreamReader &reader, int fileVersion) override;
    void writeXml(QXmlStreamWriter &writer) override;
    bool isModified() const override { return m_modified; }

    const std::map<QString, KvConfiguratorParam> &params(const QString &configurator) const;
    const std::map<QString, QString> &customBlocks(const QString &configurator) const;
    void setParam(const QString &configurator, const QString &name, const QString &value,
                  const QString &type);
    void setCustomBlock(const QString &configurator, const QString &name, const QString &text);

    const std::map<QString, KvConfiguratorSettings> &settings() const { return m_settings; }

private:
    // Configurator name to its settings; std::map keeps the written order sorted by name.
    std::map<QString, KvConfiguratorSettings> m_settings;
};

} // namespace projmgmt
} // namespace config_toolkit
} // namespace orvo
