#include "KvDesignFileElementDevice_v1.h"

#include "config_toolkit/xml_utils/KvXmlParseException.h"

#include <QCoreApplication>
#include <QXmlStreamReader>

namespace orvo {
namespace config_toolkit {
namespace projmgmt {

KvDesignFileElementDevice_v1::KvDesignFileElementDevice_v1(const QString &mpn) : m_mpn(mpn) { }

QString KvDesignFileElementDevice_v1::elementName() const { return QStringLiteral("Device"); }

// Only the mpn attribute is kept and any children are skipped. In that layout, BlockConfig and
// Netlist sit beside Device under the root and are read by their own sections.
void KvDesignFileElementDevice_v1::readXml(QXmlStreamReader &reader, int)
{
    m_mpn = reader.attributes().value(QLatin1String("mpn")).toString();
    m_modified = false;
    reader.skipCurrentElement();
}

void KvDesignFileElementDevice_v1::writeXml(QXmlStreamWriter &)
{
    throw xml_utils::KvXmlParseException(QCoreApplication::translate(
        "KvDesignFileElementDevice_v1",
        "'writeXml' is not supported for KvDesignFileElementDevice_v1. Use "
        "KvDesignFileElementDevice_v2 for future writes"));
}

} // namespace projmgmt
} // namespace config_toolkit
} // namespace orvo
