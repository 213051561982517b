/*
 * Keeps each configurator's named parameters and free text blocks, read from and written to the
 * ConfiguratorData section. All data sit in one map from configurator name to its settings, which
 * both reading and writing walk. The setters mark the section modified, while readXml and writeXml
 * clear the flag when they finish.
 */
#include "KvDesignFileElementConfigurators.h"
#include "config_toolkit/xml_utils/KvXmlUtils.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace orvo {
namespace config_toolkit {
namespace projmgmt {

namespace {
using xml_utils::textAttribute;
} // namespace

QString KvDesignFileElementConfigurators::elementName() const
{
    return QStringLiteral("ConfiguratorData");
}

// An unknown configurator gets a reference to a static empty map, so the result never dangles;
// customBlocks works the same way.
const std::map<QString, KvConfiguratorParam> &
KvDesignFileElementConfigurators::params(const QString &configurator) const
{
    static const std::map<QString, KvConfiguratorParam> empty;
    const auto found = m_settings.find(configurator);
    return found == m_settings.end() ? empty : found->second.params;
}

const std::map<QString, QString> &
KvDesignFileElementConfigurators::customBlocks(const QString &configurator) const
{
    static const std::map<QString, QString> empty;
    const auto found = m_settings.find(configurator);
    return found == m_settings.end() ? empty : found->second.customBlocks;
}

// Creates the configurator's entry on first use and overwrites a parameter of the same name.
void KvDesignFileElementConfigurators::setParam(const QString &configurator, const QString &name,
                                                const QString &value, const QString &type)
{
    m_settings[configurator].params[name] = KvConfiguratorParam { value, type };
    m_modified = true;
}

void KvDesignFileElementConfigurators::setCustomBlock(const QString &configurator,
                                                      const QString &name, const QString &text)
{
    m_settings[configurator].customBlocks[name] = text;
    m_modified = true;
}

// Entries are added to what the section already holds. At each level, child elements other than
// those named below are skipped.
void KvDesignFileElementConfigurators::readXml(QXmlStreamReader &reader, int)
{
    while (reader.readNextStartElement()) {
        if (reader.name() != QLatin1String("ConfiguratorSettings")) {
            reader.skipCurrentElement();
            continue;
        }
        const QString configurator = textAttribute(reader, "name");
        while (reader.readNextStartElement()) {
            if (reader.name() == QLatin1String("Params")) {
                while (reader.readNextStartElement()) {
                    // A Param's data are all in attributes; skipCurrentElement then moves past its
                    // end so the loop goes on to the next sibling.
                    if (reader.name() == QLatin1String("Param")) {
                        setParam(configurator, textAttribute(reader, "name"),
                                 textAttribute(reader, "value"), textAttribute(reader, "type"));
                    }
                    reader.skipCurrentElement();
                }
            } else if (reader.name() == QLatin1String("CustomData")) {
                while (reader.readNextStartElement()) {
                    if (reader.name() == QLatin1String("CustomBlock")) {
                        const QString name = textAttribute(reader, "name");
                        // Reading fails on a nested element inside a block. The early return
                        // leaves the reader in error, so readSections stops and reports it.
                        const QString text =
                            reader.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
                        if (reader.hasError())
                            return;
                        setCustomBlock(configurator, name, text);
                    } else {
                        reader.skipCurrentElement();
                    }
                }
            } else {
                reader.skipCurrentElement();
            }
        }
    }
    // setParam and setCustomBlock set the flag while reading, but freshly read data count as
    // unmodified.
    m_modified = false;
}

void KvDesignFileElementConfigurators::writeXml(QXmlStreamWriter &writer)
{
    writer.writeStartElement(elementName());
    // The maps are ordered, so configurators, parameters and blocks are written sorted by name.
    // Params and CustomData are written even when empty.
    for (const auto &settings : m_settings) {
        writer.writeStartElement(QStringLiteral("ConfiguratorSettings"));
        writer.writeAttribute(QStringLiteral("name"), settings.first);
        writer.writeStartElement(QStringLiteral("Params"));
        for (const auto &param : settings.second.params) {
            writer.writeEmptyElement(QStringLiteral("Param"));
            writer.writeAttribute(QStringLiteral("name"), param.first);
            writer.writeAttribute(QStringLiteral("value"), param.second.value);
            writer.writeAttribute(QStringLiteral("type"), param.second.type);
        }
        writer.writeEndElement();
        writer.writeStartElement(QStringLiteral("CustomData"));
        for (const auto &block : settings.second.customBlocks) {
            writer.writeStartElement(QStringLiteral("CustomBlock"));
            writer.writeAttribute(QStringLiteral("name"), block.first);
            // CDATA keeps the block's text verbatim; readXml gets it back with readElementText.
            writer.writeCDATA(block.second);
            writer.writeEndElement();
        }
        writer.writeEndElement();
        writer.writeEndElement();
    }
    writer.writeEndElement();
    m_modified = false;
}

} // namespace projmgmt
} // namespace config_toolkit
} // namespace orvo
