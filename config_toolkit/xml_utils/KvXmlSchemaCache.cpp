/*
 * Maps a hardware-personality namespace URI to its XSD schema. The constructor registers one
 * resource path per namespace, and schema() builds the KvXmlSchema on the first request for a
 * namespace and keeps it. Later calls return that same object, even when it failed to load.
 */
#include "KvXmlSchemaCache.h"

#include "config_toolkit/KvBranding.h"

namespace orvo {
namespace config_toolkit {
namespace xml_utils {

QString schemaNamespace(const QString &schemaBaseName)
{
    return QString::fromUtf8(branding::xmlNamespaceBase) + schemaBaseName;
}

KvXmlSchemaCache::KvXmlSchemaCache(const KvVersion &personalitiesVersion)
{
    if (personalitiesVersion.major >= 1) {
        m_hardwarePersonalitySchemas.insert(schemaNamespace(QStringLiteral("kvhwpersonality_v1")),
                                            QStringLiteral(":/dtd/kvhwpersonality_v1.xsd"));
    }
}

const KvXmlSchema *KvXmlSchemaCache::schema(const QString &namespaceUri)
{
    auto found = m_schemas.find(namespaceUri);
    if (found != m_schemas.end())
        return &found->second;
    const auto path = m_hardwarePersonalitySchemas.constFind(namespaceUri);
    // An unregistered namespace yields null and is not cached. When the major version is 0, no
    // namespace is registered at all.
    if (path == m_hardwarePersonalitySchemas.constEnd())
        return nullptr;
    return &m_schemas.emplace(namespaceUri, KvXmlSchema(*path)).first->second;
}

} // namespace xml_utils
} // namespace config_toolkit
} // namespace orvo
