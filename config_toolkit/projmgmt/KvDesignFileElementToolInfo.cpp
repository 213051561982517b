/*
 * Keeps two versions apart: the one read from the file's ToolInfo element, and the running tool's
 * version given at construction. Only the running tool's version is ever written.
 */
#include "KvDesignFileElementToolInfo.h"

#include <QCoreApplication>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace orvo {
namespace config_toolkit {
namespace projmgmt {

KvDesignFileElementToolInfo::KvDesignFileElementToolInfo(const KvVersion &toolVersion)
    : m_toolVersion(toolVersion)
{ }

QString KvDesignFileElementToolInfo::elementName() const { return QStringLiteral("ToolInfo"); }

void KvDesignFileElementToolInfo::readXml(QXmlStreamReader &reader, int)
{
    const QString text = reader.attributes().value(QLatin1String("version")).toString();
    const KvResultOrError<KvVersion> version = KvVersion::fromString(text);
    if (!version.hasValue()) {
        reader.raiseError(QCoreApplication::translate("KvDesignFileElementToolInfo",
                                                      "Unable to parse '%1' as a tool version. %2")
                              .arg(text, version.error().message()));
        // A bad version leaves m_fileToolVersion as it was and the reader in error, without
        // skipping the element.
        return;
    }
    m_fileToolVersion = version.value();
    // Moves past the element's end tag, over any content it has.
    reader.skipCurrentElement();
}

void KvDesignFileElementToolInfo::writeXml(QXmlStreamWriter &writer)
{
    writer.writeEmptyElement(elementName());
    writer.writeAttribute(QStringLiteral("version"), m_toolVersion.toString(true));
}

} // namespace projmgmt
} // namespace config_toolkit
} // namespace orvo
