/*
 * Reads and writes a device's BlockConfig section: personalities stored by id and alias lists
 * stored by chip-location text. Reading turns each Block into personalities through the template
 * manager, in the layout given by the file version, and falls back to createMissingPersonality
 * when a template cannot be used; a second personality with a held id is logged and dropped. Each
 * held personality's modified signal is wired to setModified, so edits made through it flag the
 * section; addPersonality connects and removePersonality disconnects. Writing groups personalities
 * and aliases by location, sorts the locations case-insensitively and uses the Block-with-children
 * layout that readBlockV3 reads.
 */
#include "KvDesignFileElementPersonalities.h"

#include "config_toolkit/KvGeneratorUtils.h"
#include "config_toolkit/fitter/fitlib/KvFitChipLocation.h"
#include "config_toolkit/parameters/KvParam.h"
#include "config_toolkit/personalities/KvPersonality.h"
#include "config_toolkit/personalities/KvPersonalityTemplateData.h"
#include "config_toolkit/xml_utils/KvXmlUtils.h"

#include <QCoreApplication>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <QtDebug>

#include <algorithm>

namespace orvo {
namespace config_toolkit {
namespace projmgmt {

using fitter::fitlib::KvFitChipLocation;
using personalities::KvParamValues;
using personalities::KvPersonality;

namespace {

using xml_utils::textAttribute;

KvVersion readVersion(QXmlStreamReader &reader)
{
    const QString text = textAttribute(reader, "version");
    const KvResultOrError<KvVersion> version = KvVersion::fromString(text);
    if (version.hasValue())
        return version.value();
    reader.raiseError(QCoreApplication::translate("KvDesignFileElementPersonalities",
                                                  "Unable to parse version: %1")
                          .arg(text));
    return KvVersion(0, 0, 0, 0);
}

// The (id, value) pairs of the current element's Param children; consumes
// the rest of the element.
KvParamValues readParams(QXmlStreamReader &reader)
{
    KvParamValues values;
    while (reader.readNextStartElement()) {
        if (reader.name() == QLatin1String("Param"))
            values.emplace_back(textAttribute(reader, "id"), textAttribute(reader, "value"));
        // Every child, Param or not, is skipped after reading, because attributes alone do not
        // move the reader past its end. Values keep file order.
        reader.skipCurrentElement();
    }
    return values;
}

// Only editable parameters that are neither SIGNAL nor MUX go into the file; writeXml skips the
// rest.
bool isWritten(const parameters::KvParam &param)
{
    const parameters::KvParamType type = param.type();
    return param.isEditable() && type != parameters::KvParamType::SIGNAL
        && type != parameters::KvParamType::MUX;
}

} // namespace

KvDesignFileElementPersonalities::KvDesignFileElementPersonalities(
    personalities::IKvPersonalityTemplateMgr *templateManager)
    : m_templateManager(templateManager)
{ }

KvDesignFileElementPersonalities::~KvDesignFileElementPersonalities() = default;

QString KvDesignFileElementPersonalities::elementName() const
{
    return QStringLiteral("BlockConfig");
}

void KvDesignFileElementPersonalities::setModified() { m_modified = true; }

void KvDesignFileElementPersonalities::readXml(QXmlStreamReader &reader, int fileVersion)
{
    // Token by token, so that Blocks inside the layout-1 group elements are
    // found; the depth keeps an inner element of the same name from ending
    // the section early.
    int depth = 0;
    // Example: BlockConfig > Group > Block: the Group start raises depth to 1, the Block is
    // consumed whole by its reader, the Group end lowers depth to 0 and the BlockConfig end then
    // stops the loop. Blocks leave depth alone because their readers consume their end tag.
    while (true) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::StartElement) {
            if (reader.name() == QLatin1String("Block")) {
                if (fileVersion >= 12)
                    readBlockV3(reader);
                else
                    readBlockV1(reader);
            } else {
                ++depth;
            }
        } else if (token == QXmlStreamReader::EndElement) {
            if (depth == 0 && reader.name() == QLatin1String("BlockConfig"))
                break;
            --depth;
        } else if (token == QXmlStreamReader::EndDocument) {
            reader.raiseError(QCoreApplication::translate(
                                  "KvDesignFileElementPersonalities",
                                  "Unexpected end of document found attempting to find end of %1.")
                                  .arg(elementName()));
            break;
        } else if (token == QXmlStreamReader::Invalid) {
            break;
        }
    }
    // Personalities added while reading set the flag, so it is cleared here: the section now
    // matches the file.
    m_modified = false;
}

// Layout before version 12: one personality per Block, with its alias and template as attributes.
// Several Blocks at one location add their aliases in file order.
void KvDesignFileElementPersonalities::readBlockV1(QXmlStreamReader &reader)
{
    // The location is parsed and printed back, so the table key is the text KvFitChipLocation
    // produces rather than the attribute as written.
    const QString location =
        KvFitChipLocation::fromString(textAttribute(reader, "location")).text();
    const QString alias = textAttribute(reader, "alias");
    if (!alias.isEmpty())
        m_aliasTable[location].append(alias);
    const QString templateId = textAttribute(reader, "template");
    const KvVersion version = readVersion(reader);
    const QString lockReason = textAttribute(reader, "lock_reason");
    // readParams consumes the Block's end tag, which keeps readXml's depth count unchanged.
    const KvParamValues values = readParams(reader);
    restore(templateId, version, values, location, lockReason);
}

void KvDesignFileElementPersonalities::readBlockV3(QXmlStreamReader &reader)
{
    const QString location =
        KvFitChipLocation::fromString(textAttribute(reader, "location")).text();
    // From version 12 a Block holds any number of Personality and Alias children, all for the
    // Block's location.
    while (reader.readNextStartElement()) {
        if (reader.name() == QLatin1String("Personality")) {
            const QString templateId = textAttribute(reader, "template");
            const KvVersion version = readVersion(reader);
            const QString lockReason = textAttribute(reader, "lock_reason");
            const KvParamValues values = readParams(reader);
            restore(templateId, version, values, location, lockReason);
            // readParams already consumed this Personality's end tag.
            continue;
        }
        if (reader.name() == QLatin1String("Alias")) {
            const QString alias = textAttribute(reader, "value");
            if (!alias.isEmpty())
                m_aliasTable[location].append(alias);
        }
        reader.skipCurrentElement();
    }
}

void KvDesignFileElementPersonalities::restore(const QString &templateId, const KvVersion &version,
                                               const KvParamValues &values, const QString &location,
                                               const QString &lockReason)
{
    // Without a template manager nothing is made and the block is dropped.
    if (!m_templateManager)
        return;
    KvResultOrError<std::shared_ptr<KvPersonality>> made =
        m_templateManager->createPersonalityFromTemplate(templateId, version, values, location,
                                                         lockReason);
    std::shared_ptr<KvPersonality> personality;
    if (made.hasValue()) {
        personality = made.value();
    } else {
        // When the template cannot be used, createMissingPersonality gets the same inputs plus the
        // error; a null result from either path is dropped.
        personality = m_templateManager->createMissingPersonality(
            templateId, version, values, location, lockReason, made.error());
    }
    if (!personality)
        return;
    // The id is read before the pointer is moved into addPersonality, which refuses an id already
    // held and leaves the first in place.
    const QString id = personality->id();
    if (addPersonality(std::move(personality)).isError())
        qWarning().noquote() << QStringLiteral("Design file: personality '%1' is stored more "
                                               "than once; the first is kept")
                                    .arg(id);
}

// A duplicate id returns an error with nothing connected or stored. Otherwise the modified signal
// is wired to setModified before the personality is stored, and adding marks the section modified.
KvError KvDesignFileElementPersonalities::addPersonality(std::shared_ptr<KvPersonality> personality)
{
    const QString key = personality->id();
    if (m_personalityTable.count(key)) {
        return KvError(-1,
                       QCoreApplication::translate("KvDesignFileElementPersonalities",
                                                   "Personality with id '%1' already exists")
                           .arg(key));
    }
    connect(personality.get(), &KvPersonality::modified, this,
            &KvDesignFileElementPersonalities::setModified);
    m_personalityTable.emplace(key, std::move(personality));
    m_modified = true;
    return KvError::success();
}

std::shared_ptr<KvPersonality>
KvDesignFileElementPersonalities::removePersonality(const QString &id)
{
    const auto found = m_personalityTable.find(id);
    if (found == m_personalityTable.end())
        return nullptr;
    // The entry is moved out before the erase. Cutting the signal stops edits to the returned
    // personality, now held by the caller, from flagging this section. An absent id gives null.
    std::shared_ptr<KvPersonality> personality = std::move(found->second);
    disconnect(personality.get(), &KvPersonality::modified, this,
               &KvDesignFileElementPersonalities::setModified);
    m_personalityTable.erase(found);
    m_modified = true;
    return personality;
}

const QStringList &KvDesignFileElementPersonalities::aliases(const QString &location) const
{
    // A static empty list lets an unknown location still return a reference; a reference into the
    // table lasts only while its entry does.
    static const QStringList none;
    const auto found = m_aliasTable.find(location);
    return found == m_aliasTable.end() ? none : found->second;
}

void KvDesignFileElementPersonalities::setAliases(const QString &location,
                                                  const QStringList &aliases)
{
    // Input that already matches the stored list, either as given or after each alias passes
    // through toCIdentifier, leaves the table and the flag alone.
    const QStringList &stored = this->aliases(location);
    if (aliases == stored)
        return;
    QStringList normalised;
    normalised.reserve(aliases.size());
    for (const QString &alias : aliases)
        normalised.append(toCIdentifier(alias));
    if (normalised == stored)
        return;
    // Only a real change is stored, and only it marks the section modified.
    m_aliasTable[location] = normalised;
    setModified();
}

std::vector<KvPersonality *> KvDesignFileElementPersonalities::personalitiesForResource(
    const devicedb::KvDcDevice &device, const devicedb::KvResourceCategory &category) const
{
    std::vector<KvPersonality *> found;
    // Each personality's location is mapped to a category on the device; a location the lookup
    // rejects is skipped without being reported.
    for (const auto &entry : m_personalityTable) {
        const KvResultOrError<devicedb::KvResourceCategory> own =
            devicedb::resourceCategoryFor(device, entry.second->location());
        if (own.hasValue() && own.value() == category)
            found.push_back(entry.second.get());
    }
    return found;
}

std::vector<KvPersonality *> KvDesignFileElementPersonalities::personalityList() const
{
    std::vector<KvPersonality *> list;
    list.reserve(m_personalityTable.size());
    for (const auto &entry : m_personalityTable)
        list.push_back(entry.second.get());
    return list;
}

void KvDesignFileElementPersonalities::forEachPersonality(
    const std::function<bool(KvPersonality *)> &visit) const
{
    // Stops as soon as visit returns false.
    for (const auto &entry : m_personalityTable) {
        if (!visit(entry.second.get()))
            return;
    }
}

void KvDesignFileElementPersonalities::writeXml(QXmlStreamWriter &writer)
{
    // Every location once, by exact text; several personalities at one text
    // are all kept, in id order.
    std::map<QString, std::vector<const KvPersonality *>> atLocation;
    // Locations with aliases but no personality are added first, so their aliases are still
    // written.
    for (const auto &entry : m_aliasTable)
        atLocation[entry.first];
    for (const auto &entry : m_personalityTable)
        atLocation[entry.second->chipLocation().text()].push_back(entry.second.get());

    std::vector<const QString *> order;
    order.reserve(atLocation.size());
    // The pointers name map keys, which stay valid because no entry is added to atLocation after
    // this point; the lookup in the loop below only finds existing entries.
    for (const auto &entry : atLocation)
        order.push_back(&entry.first);
    // Case-insensitive order; texts equal but for case follow their exact
    // order, so both are written and the output does not depend on chance.
    std::stable_sort(order.begin(), order.end(), [](const QString *a, const QString *b) {
        return QString::compare(*a, *b, Qt::CaseInsensitive) < 0;
    });

    writer.writeStartElement(elementName());
    for (const QString *location : order) {
        const std::vector<const KvPersonality *> &here = atLocation[*location];
        // A location with aliases but no personality still gets one empty Block. Example: location
        // A with alias x and personalities p1, p2 writes Block A (Alias x, Personality p1), then
        // Block A (Personality p2); aliases go only in the first Block, because reading appends
        // them per Block.
        const size_t blocks = std::max<size_t>(1, here.size());
        for (size_t i = 0; i < blocks; ++i) {
            writer.writeStartElement(QStringLiteral("Block"));
            writer.writeAttribute(QStringLiteral("location"), *location);
            if (i == 0) {
                for (const QString &alias : aliases(*location)) {
                    writer.writeEmptyElement(QStringLiteral("Alias"));
                    writer.writeAttribute(QStringLiteral("value"), alias);
                }
            }
            if (i < here.size()) {
                const KvPersonality &personality = *here[i];
                const personalities::KvPersonalityTemplateData *t =
                    personality.personalityTemplate();
                writer.writeStartElement(QStringLiteral("Personality"));
                writer.writeAttribute(QStringLiteral("template"), t->id());
                // The template's id and version are written; lock_reason only when non-empty.
                // Parameters follow paramOrder, skipping ids that return no parameter and those
                // isWritten rejects.
                writer.writeAttribute(QStringLiteral("version"), t->version().toString(true));
                if (!personality.lockReason().isEmpty())
                    writer.writeAttribute(QStringLiteral("lock_reason"), personality.lockReason());
                for (const QString &id : personality.paramOrder()) {
                    const parameters::KvParam *param = personality.param(id);
                    if (!param || !isWritten(*param))
                        continue;
                    writer.writeEmptyElement(QStringLiteral("Param"));
                    writer.writeAttribute(QStringLiteral("id"), param->id());
                    writer.writeAttribute(QStringLiteral("value"), param->value());
                }
                writer.writeEndElement();
            }
            writer.writeEndElement();
        }
    }
    writer.writeEndElement();
    // Once written, the section counts as saved.
    m_modified = false;
}

} // namespace projmgmt
} // namespace config_toolkit
} // namespace orvo
