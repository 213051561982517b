/*
 * Loads, saves and validates a design file as a set of named sections held by one document object.
 * Loading reads the root's version first, rewinds, then hands each known child of the root to the
 * section with that name. Files of version 10 and below are read through temporary Device,
 * BlockConfig and Netlist sections that are then folded into the Devices section. Saving writes
 * every section, in the order it was added, into a buffer and only then replaces the file. The
 * modified state combines the sections' own flags with a document flag and a load-failure flag.
 */
#include "KvDesignFile.h"

#include "KvDesignFileElementConfigurators.h"
#include "KvDesignFileElementDevice_v1.h"
#include "KvDesignFileElementDevices.h"
#include "KvDesignFileElementNetlist.h"
#include "KvDesignFileElementPersonalities.h"
#include "KvDesignFileElementSimpleReference.h"
#include "KvDesignFileElementToolInfo.h"

#include "config_toolkit/KvRegularFile.h"
#include "config_toolkit/KvResources.h"
#include "config_toolkit/KvToolVersionInfo.h"
#include "config_toolkit/content/KvPersonalityTemplateManager.h"
#include "config_toolkit/fitter/fitlib/KvFitChipLocation.h"
#include "config_toolkit/xml_utils/KvDesignFilePaths.h"
#include "config_toolkit/xml_utils/KvXmlParseException.h"
#include "config_toolkit/xml_utils/KvXmlSchema.h"
#include "config_toolkit/xml_utils/KvXmlSchemaCache.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QSet>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace orvo {
namespace config_toolkit {
namespace projmgmt {

using xml_utils::KvXmlParseException;

namespace {

// Translation context for every message this file raises.
QString tr(const char *text) { return QCoreApplication::translate("KvDesignFile", text); }

// Root element name shared by reading and writing; the function-local static builds it once, on
// first use.
const QString &designRoot()
{
    static const QString name = QStringLiteral("Design");
    return name;
}

KvVersion toolVersionOf(const KvDesignFileContext &context)
{
    return context.toolVersion ? context.toolVersion->version : KvVersion(0, 0, 0, 0);
}

} // namespace

// Every document starts with these four sections, and this order is the order they are written
// back. The Devices section gets the given MPN list, so a new design has one fresh entry per MPN.
KvDesignFile::KvDesignFile(const QFileInfo &fileInfo, const std::vector<QString> &devices,
                           const KvDesignFileContext &context)
    : m_fileInfo(fileInfo), m_templateManager(context.personalityTemplateManager)
{
    addSection(std::make_shared<KvDesignFileElementToolInfo>(toolVersionOf(context)));
    addSection(std::make_shared<KvDesignFileElementDevices>(devices, m_templateManager));
    addSection(std::make_shared<KvDesignFileElementLibraries>());
    addSection(std::make_shared<KvDesignFileElementConfigurators>());
}

KvDesignFile::~KvDesignFile() = default;

// Sections are looked up by element name. A second section with a name already present is dropped,
// so the first one added wins. The name also goes into the order list because the hash keeps no
// order.
void KvDesignFile::addSection(std::shared_ptr<IKvDesignFileElement> section)
{
    const QString name = section->elementName();
    if (m_sections.contains(name))
        return;
    m_sections.insert(name, std::move(section));
    m_sectionOrder.append(name);
}

KvResultOrError<std::unique_ptr<KvDesignFile>>
KvDesignFile::open(const QFileInfo &fileInfo, const KvDesignFileContext &context)
{
    // The document is built with no devices, and load replaces the Devices entries with those in
    // the file. When loading fails, the half-filled document is discarded and only the error is
    // returned.
    auto document = std::make_unique<KvDesignFile>(fileInfo, std::vector<QString>(), context);
    KvError loaded = document->load();
    if (loaded.isError())
        return loaded;
    return document;
}

// Reads only as far as the root start element, then seeks the file back to the start and resets
// the reader on it, so the caller's reader begins again before the root. Only the major part of
// the version is returned; a version whose major part is 12 yields 12. Throws KvXmlParseException
// when the first element is not Design or the attribute does not parse as a version.
int KvDesignFile::readVersion(QIODevice &file, QXmlStreamReader &reader)
{
    if (!reader.readNextStartElement() || reader.name() != designRoot())
        throw KvXmlParseException(tr("Expected '%1' element").arg(designRoot()));
    const QString text = reader.attributes().value(QLatin1String("version")).toString();
    const KvResultOrError<KvVersion> version = KvVersion::fromString(text);
    if (!version.hasValue()) {
        throw KvXmlParseException(
            tr("Unable to parse '%1' as a version. %3").arg(text, version.error().message()));
    }
    file.seek(0);
    reader.setDevice(&file);
    return version.value().major;
}

void KvDesignFile::readSections(QXmlStreamReader &reader, const QString &rootName,
                                const SectionTable &sections, int fileVersion)
{
    // Expects the reader to sit before the root. It reads the root and its optional hint path
    // attribute, which becomes empty when the attribute is missing.
    if (!reader.readNextStartElement() || reader.name() != rootName)
        throw KvXmlParseException(tr("Expected '%1' element").arg(rootName));
    m_deviceLibraryHintPath =
        reader.attributes().value(QLatin1String("device_library_hint_path")).toString();
    QSet<QString> seen;
    // Each direct child of the root goes to the section with its name. Children with no matching
    // section are skipped whole, and a known name met twice throws.
    while (reader.readNextStartElement()) {
        const QString name = reader.name().toString();
        const auto section = sections.constFind(name);
        if (section == sections.constEnd()) {
            reader.skipCurrentElement();
            continue;
        }
        if (seen.contains(name))
            throw KvXmlParseException(tr("Duplicate design file section '%1'").arg(name));
        seen.insert(name);
        (*section)->readXml(reader, fileVersion);
    }
    // A malformed document ends the loop early with the reader in error, which is turned into an
    // exception giving line and column.
    if (reader.hasError()) {
        throw KvXmlParseException(tr("Error encountered during parsing at line %1 column %2: %3")
                                      .arg(reader.lineNumber())
                                      .arg(reader.columnNumber())
                                      .arg(reader.errorString()));
    }
}

void KvDesignFile::readLoad(QIODevice &file)
{
    // readVersion leaves the reader rewound, so both branches below read the whole document again
    // from the root.
    QXmlStreamReader reader(&file);
    const int version = readVersion(file, reader);
    // Files newer than this code are refused before any section is read.
    if (version > newestVersion) {
        throw KvXmlParseException(tr("The design file was created with a newer version of the "
                                     "tool. Design file version: '%1'. Maximum supported "
                                     "version: '%2'.")
                                      .arg(version)
                                      .arg(newestVersion));
    }
    // Version 11 and later keep their sections directly under the root, matching the document's
    // own table.
    if (version >= 11) {
        readSections(reader, designRoot(), m_sections, version);
        return;
    }
    // Layout 1 keeps one device's Device, BlockConfig and Netlist under the
    // root; they become the single entry of the Devices section.
    SectionTable table;
    // ToolInfo, Libraries and ConfiguratorData are read straight into the document's sections.
    // Devices is not in this table, so a Devices element in such a file is skipped.
    for (const QString &name : { QStringLiteral("ToolInfo"), QStringLiteral("Libraries"),
                                 QStringLiteral("ConfiguratorData") })
        table.insert(name, m_sections.value(name));
    // These three live only until setFromVersion1 moves the BlockConfig and Netlist into the
    // single new entry; the Device supplies just its MPN.
    auto blockConfig = std::make_shared<KvDesignFileElementPersonalities>(m_templateManager);
    auto device = std::make_shared<KvDesignFileElementDevice_v1>();
    auto netlist = std::make_shared<KvDesignFileElementNetlist>();
    table.insert(blockConfig->elementName(), blockConfig);
    table.insert(device->elementName(), device);
    table.insert(netlist->elementName(), netlist);
    readSections(reader, designRoot(), table, version);
    // Runs even when the file had no Device element, in which case the entry gets an empty MPN.
    // The Devices section ends up marked modified, so a loaded old file counts as changed.
    devices()->setFromVersion1(device.get(), blockConfig, netlist);
}

// Only parse errors and chip location parse errors become a returned error; other exceptions
// propagate to the caller. A file that cannot be opened yields an error with code -1.
KvError KvDesignFile::load()
{
    KvError result = KvError::success();
    KvRegularFile file(m_fileInfo.absoluteFilePath());
    if (!file.openRegular()) {
        result = KvError(-1, tr("Could not open file: %1").arg(m_fileInfo.absoluteFilePath()));
    } else {
        try {
            readLoad(file);
        } catch (const KvXmlParseException &e) {
            result = KvError::fromException(e);
        } catch (const fitter::fitlib::KvFitChipLocationParseException &e) {
            result = KvError::fromException(e);
        }
    }
    // After a failed load, isModified returns true until a later load succeeds.
    m_loadFailed = result.isError();
    return result;
}

KvError KvDesignFile::save()
{
    // The whole document is built in memory first, so nothing touches the disk until every section
    // has written.
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QXmlStreamWriter writer(&buffer);
        writer.setAutoFormatting(true);
        writer.writeStartDocument();
        writer.writeStartElement(designRoot());
        // The version written is always newestVersion, whatever version was loaded, so saving
        // upgrades old files.
        writer.writeAttribute(QStringLiteral("version"), QString::number(newestVersion));
        // An empty hint path leaves the attribute out, and readSections reads a missing attribute
        // back as empty.
        if (!m_deviceLibraryHintPath.isEmpty())
            writer.writeAttribute(QStringLiteral("device_library_hint_path"),
                                  m_deviceLibraryHintPath);
        // The default namespace comes from the base name of the newest schema resource, the same
        // schema validate picks for a saved file.
        writer.writeDefaultNamespace(
            xml_utils::schemaNamespace(schemaFile(newestVersion).completeBaseName()));
        for (const QString &name : qAsConst(m_sectionOrder))
            m_sections.value(name)->writeXml(writer);
        writer.writeEndElement();
        writer.writeEndDocument();
    }

    // Written beside the file and renamed over it only when complete: a
    // failure at any step leaves the old file whole. The sections have
    // cleared their flags while writing into the buffer, so the document
    // keeps its own flag set until the file is really replaced.
    const QString path = m_fileInfo.absoluteFilePath();
    QSaveFile file(path);
    // Any failed step, a short write included, cancels the save file.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        file.cancelWriting();
        m_modified = true;
        return KvError(-1,
                       tr("Error saving file (%1): The file cannot be written to. It may be "
                          "read-only or locked by another process.")
                           .arg(path));
    }
    // The file's time right after the write is kept for isChangedOnDisk.
    m_savedTime = QFileInfo(path).lastModified();
    m_modified = false;
    return KvError::success();
}

KvError KvDesignFile::saveAs(const QFileInfo &fileInfo)
{
    // A write that fails leaves the document on its old file, with the
    // modified state it had: nothing was written anywhere.
    const QFileInfo previous = m_fileInfo;
    const bool wasModified = isModified();
    m_fileInfo = fileInfo;
    // save writes to m_fileInfo, so the new target must be set before calling it.
    KvError written = save();
    if (written.isError()) {
        m_fileInfo = previous;
        m_modified = wasModified;
    }
    return written;
}

// Maps a file version to its bundled schema resource. Versions 10 and below use v1, 11 uses v2,
// and 12 or higher uses v3; for example, version 9 gives kvdesignfile_v1.xsd.
QFileInfo KvDesignFile::schemaFile(int fileVersion)
{
    if (fileVersion <= 10)
        return QFileInfo(QStringLiteral(":/kvdesignfile_v1.xsd"));
    if (fileVersion == 11)
        return QFileInfo(QStringLiteral(":/kvdesignfile_v2.xsd"));
    return QFileInfo(QStringLiteral(":/kvdesignfile_v3.xsd"));
}

// Reads the file's version the same way load does, picks the matching schema and validates the
// whole file against it. The schema resource is opened only to check that it can be opened;
// validation is given its path.
KvError KvDesignFile::validate() const
{
    initToolkitResources();
    KvRegularFile file(m_fileInfo.absoluteFilePath());
    if (!file.openRegular())
        return KvError(-1, tr("Could not open file: %1").arg(m_fileInfo.absoluteFilePath()));
    int version = 0;
    try {
        QXmlStreamReader reader(&file);
        version = readVersion(file, reader);
    } catch (const KvXmlParseException &e) {
        return KvError::fromException(e);
    }
    const QFileInfo schema = schemaFile(version);
    QFile schemaResource(schema.filePath());
    if (!schemaResource.open(QIODevice::ReadOnly))
        return KvError(-1, tr("Could not open schema: %1").arg(schema.fileName()));
    // Rewinds the file so validation starts at the first byte, whatever the reader consumed.
    file.seek(0);
    return xml_utils::validateXmlDevice(file, schema.filePath());
}

// Returns null when no section has that name.
IKvDesignFileElement *KvDesignFile::element(const QString &name) const
{
    return m_sections.value(name).get();
}

// Null when the section is missing or has another type; the same holds for the three accessors
// below.
KvDesignFileElementDevices *KvDesignFile::devices() const
{
    return dynamic_cast<KvDesignFileElementDevices *>(element(QStringLiteral("Devices")));
}

KvDesignFileElementConfigurators *KvDesignFile::configurators() const
{
    return dynamic_cast<KvDesignFileElementConfigurators *>(
        element(QStringLiteral("ConfiguratorData")));
}

KvDesignFileElementToolInfo *KvDesignFile::toolInfo() const
{
    return dynamic_cast<KvDesignFileElementToolInfo *>(element(QStringLiteral("ToolInfo")));
}

KvDesignFileElementLibraries *KvDesignFile::libraries() const
{
    return dynamic_cast<KvDesignFileElementLibraries *>(element(QStringLiteral("Libraries")));
}

QDateTime KvDesignFile::lastModified() const
{
    return QFileInfo(m_fileInfo.absoluteFilePath()).lastModified();
}

// A failed load, any modified section or the document's own flag makes the whole document
// modified. The document flag covers hint path changes and failed saves.
bool KvDesignFile::isModified() const
{
    if (m_loadFailed)
        return true;
    for (const QString &name : m_sectionOrder) {
        if (m_sections.value(name)->isModified())
            return true;
    }
    return m_modified;
}

// Compares the time recorded by the last successful save with the file's current time.
bool KvDesignFile::isChangedOnDisk() const { return !(m_savedTime == lastModified()); }

QString KvDesignFile::resolvePath(const QFileInfo &fileInfo, const QString &path)
{
    return xml_utils::resolveDesignFilePath(fileInfo, path);
}

QString KvDesignFile::readDeviceLibraryHintPath(const QFileInfo &fileInfo)
{
    return xml_utils::readDesignFileLibraryHintPath(fileInfo);
}

// The hint is stored relative to the design file's folder; a design in /p/d and a library in
// /p/lib give ../lib.
QString KvDesignFile::relativeHintPath(const QString &libraryPath) const
{
    return QDir(m_fileInfo.absolutePath()).relativeFilePath(libraryPath);
}

// Works on a separate document opened from the given file, not on any document already open. It
// saves even when the hint path is unchanged, which also rewrites the file in the newest version.
KvError KvDesignFile::setDeviceLibraryHintPath(const QFileInfo &fileInfo,
                                               const QString &libraryPath)
{
    // Nothing but the hint path changes: no library is at hand, so the
    // personalities come back as placeholders that keep their stored values.
    content::KvPersonalityTemplateManager templates;
    const KvToolVersionInfo toolVersion = readToolVersionInfo();
    xml_utils::KvXmlSchemaCache schemas(KvVersion(1, 0, -1, -1));
    const KvDesignFileContext context(nullptr, &templates, &toolVersion, nullptr, &schemas);
    KvResultOrError<std::unique_ptr<KvDesignFile>> opened = open(fileInfo, context);
    if (!opened.hasValue())
        return opened.error();
    KvDesignFile &document = *opened.value();
    const QString relative = document.relativeHintPath(libraryPath);
    if (relative != document.m_deviceLibraryHintPath) {
        document.m_deviceLibraryHintPath = relative;
        document.m_modified = true;
    }
    return document.save();
}

// Changes only this document in memory and marks it modified, returning whether the stored hint
// changed. Nothing is written until save.
bool KvDesignFile::updateDeviceLibraryHintPath(const QString &libraryPath)
{
    const QString relative = relativeHintPath(libraryPath);
    if (relative == m_deviceLibraryHintPath)
        return false;
    m_deviceLibraryHintPath = relative;
    m_modified = true;
    return true;
}

} // namespace projmgmt
} // namespace config_toolkit
} // namespace orvo
