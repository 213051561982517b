/*
 * Stores named, versioned references in the base class's std::set. Each one is written as an empty
 * child element with name and version attributes, inside the element named by elementName. readXml
 * fills the set and clears the modified flag when it succeeds. writeXml writes the set in set
 * order and clears the flag, while add, remove and replaceAll set it. KvDesignFileElementLibraries
 * only supplies the tag names Libraries and Library.
 */
#include "KvDesignFileElementSimpleReference.h"

#include <QCoreApplication>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace orvo {
namespace config_toolkit {
namespace projmgmt {

void KvDesignFileElementSimpleReference::readXml(QXmlStreamReader &reader, int)
{
    const QString child = childElementName();
    // Children with any other tag are passed over by the skipCurrentElement below.
    while (reader.readNextStartElement()) {
        if (reader.name() == child) {
            const QXmlStreamAttributes attributes = reader.attributes();
            const QString name = attributes.value(QLatin1String("name")).toString();
            // On a missing name, or a bad version below, the reader is left in error and the
            // function returns early. The entries read so far are kept and the modified flag stays
            // as it was.
            if (name.isEmpty()) {
                reader.raiseError(QCoreApplication::translate("KvDesignFileElementSimpleReference",
                                                              "Name missing"));
                return;
            }
            const QString text = attributes.value(QLatin1String("version")).toString();
            const KvResultOrError<KvVersion> version = KvVersion::fromString(text);
            if (!version.hasValue()) {
                reader.raiseError(
                    QCoreApplication::translate("KvDesignFileElementSimpleReference",
                                                "Unable to parse '%1' as a %2 version. %3")
                        .arg(text, child, version.error().message()));
                return;
            }
            // An identical pair is dropped by the set, but the same name with another version
            // becomes a second entry.
            m_references.insert({ name, version.value() });
        }
        reader.skipCurrentElement();
    }
    m_modified = false;
}

void KvDesignFileElementSimpleReference::writeXml(QXmlStreamWriter &writer)
{
    writer.writeStartElement(elementName());
    const QString child = childElementName();
    for (const KvNameVersion &reference : m_references) {
        writer.writeEmptyElement(child);
        writer.writeAttribute(QStringLiteral("name"), reference.first);
        writer.writeAttribute(QStringLiteral("version"), reference.second.toString(true));
    }
    writer.writeEndElement();
    m_modified = false;
}

bool KvDesignFileElementSimpleReference::add(const KvNameVersion &reference)
{
    // Set even when the set does not change, as with a duplicate add or the removal of an absent
    // pair.
    m_modified = true;
    return m_references.insert(reference).second;
}

bool KvDesignFileElementSimpleReference::remove(const KvNameVersion &reference)
{
    m_modified = true;
    // Only the exact pair matches: name and version both.
    return m_references.erase(reference) > 0;
}

std::optional<KvNameVersion> KvDesignFileElementSimpleReference::find(const QString &name) const
{
    // Linear scan. The set is ordered by name and then version, so the first match is the lowest
    // version of that name by KvVersion's ordering; of (core, 1.0) and (core, 2.0) it returns
    // (core, 1.0).
    for (const KvNameVersion &reference : m_references) {
        if (reference.first == name)
            return reference;
    }
    return std::nullopt;
}

void KvDesignFileElementSimpleReference::replaceAll(References references)
{
    m_references = std::move(references);
    m_modified = true;
}

QString KvDesignFileElementLibraries::elementName() const { return QStringLiteral("Libraries"); }

QString KvDesignFileElementLibraries::childElementName() const { return QStringLiteral("Library"); }

} // namespace projmgmt
} // namespace config_toolkit
} // namespace orvo
