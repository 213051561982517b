/*
 * Reads and writes one Device entry, which holds the MPN and passes its BlockConfig and Netlist
 * children to the section objects it shares. Its modified state is its own flag together with the
 * two sections' flags.
 */
#include "KvDesignFileElementDevice_v2.h"

#include "KvDesignFileElementNetlist.h"
#include "KvDesignFileElementPersonalities.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace orvo {
namespace config_toolkit {
namespace projmgmt {

KvDesignFileElementDevice_v2::KvDesignFileElementDevice_v2(
    const QString &mpn, std::shared_ptr<KvDesignFileElementPersonalities> blockConfig,
    std::shared_ptr<KvDesignFileElementNetlist> netlist)
    : m_mpn(mpn), m_blockConfig(std::move(blockConfig)), m_netlist(std::move(netlist))
{ }

// Takes a new MPN but shares the other entry's BlockConfig and Netlist objects, so edits through
// either entry land in the same sections.
KvDesignFileElementDevice_v2::KvDesignFileElementDevice_v2(
    const QString &mpn, const KvDesignFileElementDevice_v2 &other)
    : m_mpn(mpn), m_blockConfig(other.m_blockConfig), m_netlist(other.m_netlist)
{ }

KvDesignFileElementDevice_v2::~KvDesignFileElementDevice_v2() = default;

QString KvDesignFileElementDevice_v2::elementName() const { return QStringLiteral("Device"); }

// Children are accepted in any order, and unknown ones are skipped. Only this entry's flag is
// cleared here; the two sections clear their own.
void KvDesignFileElementDevice_v2::readXml(QXmlStreamReader &reader, int fileVersion)
{
    m_mpn = reader.attributes().value(QLatin1String("mpn")).toString();
    while (reader.readNextStartElement()) {
        if (reader.name() == QLatin1String("BlockConfig"))
            m_blockConfig->readXml(reader, fileVersion);
        else if (reader.name() == QLatin1String("Netlist"))
            m_netlist->readXml(reader, fileVersion);
        else
            reader.skipCurrentElement();
    }
    m_modified = false;
}

void KvDesignFileElementDevice_v2::writeXml(QXmlStreamWriter &writer)
{
    writer.writeStartElement(elementName());
    writer.writeAttribute(QStringLiteral("mpn"), m_mpn);
    // BlockConfig is always written before Netlist.
    m_blockConfig->writeXml(writer);
    m_netlist->writeXml(writer);
    writer.writeEndElement();
    m_modified = false;
}

bool KvDesignFileElementDevice_v2::isModified() const
{
    return m_blockConfig->isModified() || m_netlist->isModified() || m_modified;
}

} // namespace projmgmt
} // namespace config_toolkit
} // namespace orvo
