#pragma once

#include "KvXmlSchema.h"

#include "config_toolkit/KvVersion.h"

#include <QHash>
#include <QString>

#include <map>

namespace orvo {
namespace config_toolkit {
namespace xml_utils {

// Picks the schema of a hardware-personality file by the file's namespace;
// each schema is loaded on first demand and kept.
class KvXmlSchemaCache
{
public:
    explicit KvXmlSchemaCache(const KvVersion &personalitiesVersion);

    const KvXmlSchema *schema(const QString &namespaceUri);
    const QHash<QString, QString> &hardwarePersonalitySchemas() const
    {
        return m_hardwarePersonalitySchemas;
    }

private:
    // std::map keeps the schemas in place while others are added.
    std::map<QString, KvXmlSchema> m_schemas;
    QHash<QString, QString> m_hardwarePersonalitySchemas;
};

// The namespace URI of a toolkit schema from its base name.
QString schemaNamespace(const QString &schemaBaseName);

} // namespace xml_utils
} // namespace config_toolkit
} // namespace orvo
