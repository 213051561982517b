#include "KvConfigFileManager.h"

#include "IKvUserPrompt.h"
#include "KvApplicationInfo.h"
#include "KvAtomicWriter.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTextStream>

#include <exception>
#include <new>

// File input and output of the manager: checking and reading a configuration
// or a generated header that carries one, the XML text, and the all-or-nothing
// save of the configuration and the generated pair.

namespace orvo {
namespace config_toolkit {

static QString trFileManagerIo(const char *text)
{
    return QCoreApplication::translate("KvConfigFileManager", text);
}

// The failure of a write, in the manager's words.
static KvError writeError(const KvAtomicWriter::Status &status)
{
    if (status.failure == KvAtomicWriter::Failure::Open)
        return errorWithPath(trFileManagerIo("Cannot open file '%1' for writing."), status.path);
    return errorWithPath(
        trFileManagerIo("There was an error during writing data to the file '%1'."), status.path);
}

static KvError fileTooLarge(const QString &path)
{
    return errorWithArgs(
        trFileManagerIo("The file '%1' is larger than %2 MiB and cannot be a configuration."), path,
        QString::number(KvConfigFileManager::maxConfigurationFileSize / (1024 * 1024)));
}

// Reads at most the largest configuration; a longer file is refused, so
// that one which grew after its size was checked is never read whole.
static KvError readBounded(const QString &path, QFile &file, QByteArray &bytes)
{
    bytes = file.read(KvConfigFileManager::maxConfigurationFileSize + 1);
    if (bytes.size() > KvConfigFileManager::maxConfigurationFileSize || !file.atEnd()) {
        bytes.clear();
        return fileTooLarge(path);
    }
    return KvError::success();
}

KvError KvConfigFileManager::load(const QString &path)
{
    const QString previous = m_configFilePath;
    const bool differs = openFile(path);
    m_forceXmlWrite = false;
    QString p;
    resolveSymlink(p, path);
    if (m_configFromCommandLine && hasConfigExtension(p) && !QFileInfo::exists(p)
        && QFileInfo::exists(generatedHeaderPath())) {
        m_forceXmlWrite = true;
        p = resolvedPath(generatedHeaderPath());
        printMessage(tr("Migration from file: %1").arg(p));
    }
    const KvError result = checkFile(p, false);
    if (m_configFromCommandLine) {
        m_isOpen = true;
    } else if (result.isError()) {
        openFile(previous);
        return result;
    }
    if (differs && !m_configuration->isEmpty()) {
        forgetLastXml();
        m_configuration->setModified(true);
    }
    return result;
}

KvError KvConfigFileManager::checkConfigFile(const QString &path)
{
    return checkFile(resolvedPath(path), true);
}

KvError KvConfigFileManager::checkFile(const QString &path, bool keepLastXml)
{
    const QFileInfo info(path);
    if (!info.exists())
        return errorWithPath(tr("The file '%1' does not exist."), path);
    if (info.isDir())
        return errorWithPath(tr("'%1' is a directory."), path);
    if (!info.isFile())
        return errorWithPath(tr("'%1' is not a file."), path);
    if (!info.isReadable())
        return errorWithPath(tr("The file '%1' cannot be read."), path);
    if (info.size() == 0)
        return errorWithPath(tr("The file '%1' is empty."), path);
    if (info.size() > maxConfigurationFileSize)
        return fileTooLarge(path);

    m_configuration->loading = true;
    m_loadAnnounced = false;
    const KvError result = hasCHeaderSuffix(path) ? readFile(path) : readConfigurationFile(path);
    if (result.isError()) {
        if (m_configFromCommandLine && !m_commandLineMode) {
            printMessage(tr("Used default Config. %1").arg(result.message()));
        } else {
            m_configuration->loading = false;
            return result;
        }
    }
    m_isOpen = true;
    try {
        // Announcing it twice would rebuild the pin model and the position
        // groups once more and re-send every value.
        if (!m_loadAnnounced)
            m_configuration->onConfigLoaded();
    } catch (const std::exception &e) {
        m_configuration->loading = false;
        return KvError::fromException(e);
    }
    m_configuration->loading = false;
    if (!keepLastXml)
        setLastXml(QString());
    m_configuration->setModified(false);
    emit configFileChanged();
    emit m_configuration->widgetLayoutChanged();
    return KvError::success();
}

KvError KvConfigFileManager::readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return errorWithPath(tr("Cannot open file '%1' for reading."), path);
    QByteArray bytes;
    const KvError read = readBounded(path, file, bytes);
    file.close();
    if (read.isError())
        return read;
    QTextStream in(bytes);
    in.setCodec("UTF-8");
    QStringList lines;
    bool collecting = false;
    const QString start = configStartMarker();
    const QString end = configEndMarker();
    while (!in.atEnd()) {
        const QString line = in.readLine();
        if (line == end)
            break;
        if (line == start)
            collecting = true;
        else if (collecting)
            lines << line;
    }
    if (lines.isEmpty())
        return errorWithPath(tr("There is no XML part in the file '%1'."), path);
    return parseXmlText(lines.join(QLatin1Char('\n')));
}

KvError KvConfigFileManager::readConfigurationFile(const QString &path)
{
    QString text;
    QFile file(path);
    if (file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        QByteArray bytes;
        const KvError read = readBounded(path, file, bytes);
        if (read.isError())
            return read;
        text = QString::fromUtf8(bytes);
    }
    if (text.isEmpty())
        return errorWithPath(tr("Cannot read the configuration from the file '%1'."), path);
    return parseXmlText(text);
}

KvError KvConfigFileManager::parseXmlText(const QString &text)
{
    emit m_configuration->configLoading();
    m_configuration->resetToDefaults();
    KvError result = KvError::success();
    // Nothing thrown while reading a file may end the program: it becomes a
    // failure of the load.
    try {
        result = parseConfiguration(text);
        if (!result.isError()) {
            m_configuration->onConfigLoaded();
            m_loadAnnounced = true;
            return KvError::success();
        }
    } catch (const std::bad_alloc &) {
        result = currentExceptionError();
    } catch (const std::exception &e) {
        result = KvError::fromException(e);
    } catch (...) {
        result = KvError(tr("Unexpected failure while reading the configuration."));
    }
    m_configuration->resetToDefaults();
    if (m_commandLineMode) {
        m_configuration->onConfigLoaded();
        m_loadAnnounced = true;
        return result;
    }
    if (!result.message().isEmpty())
        m_prompt->showReadFailure(result.message());
    m_configuration->onConfigLoaded();
    m_loadAnnounced = true;
    return KvError::success();
}

KvError KvConfigFileManager::parseConfiguration(const QString &xmlText)
{
    QXmlStreamReader reader(xmlText);
    int major = 0;
    int minor = 0;
    // A configuration never has a document type declaration. One is refused
    // before anything of it is used: the reader bounds each entity's
    // expansion but not their sum, so a small file of entity references
    // could take gigabytes.
    while (!reader.atEnd() && !reader.isStartElement()) {
        if (reader.readNext() == QXmlStreamReader::DTD) {
            return KvError(tr("The configuration has a document type declaration "
                              "(<!DOCTYPE ...>), which a configuration file never has."));
        }
    }
    const QString configurationName = QStringLiteral("Configuration");
    if (!reader.isStartElement()
        || (reader.name() != configurationName && reader.name() != rootElementName())) {
        return KvError(
            QCoreApplication::translate("KvConfigFileManager", "Root element '%1' is missing")
                .arg(configurationName));
    }
    const QXmlStreamAttributes attributes = reader.attributes();
    const QString app = attributes.value(QLatin1String("app")).toString();
    if (!app.isEmpty() && app != toolName()) {
        return KvError(tr("Loaded configuration is not labeled as %1 compatible.")
                           .arg(applicationDisplayName()));
    }
    if (attributes.hasAttribute(QLatin1String("major")))
        major = attributes.value(QLatin1String("major")).toInt();
    if (attributes.hasAttribute(QLatin1String("minor")))
        minor = attributes.value(QLatin1String("minor")).toInt();
    if (major > m_configuration->majorVersion()
        && !m_prompt->acceptNewerFormat(generatorName(), m_configuration->majorVersion(), major))
        return KvError::silentFailure();
    KvError result = readXml(reader, major, minor);
    // Read what the body reader left so that malformed XML anywhere in the
    // document is reported.
    while (!result.isError() && !reader.atEnd())
        reader.readNext();
    if (!result.isError() && reader.hasError())
        return KvError(reader.errorString());
    return result;
}

QString KvConfigFileManager::xmlText()
{
    if (m_commitFocusedEditor)
        m_prompt->commitPendingInput();
    return serialisedXml();
}

QString KvConfigFileManager::currentXmlText()
{
    if (m_commitFocusedEditor)
        m_prompt->commitPendingInput();
    // The run serialises its model once, for the baseline, instead of once
    // more at the save only to find the same text. An editor's model changes
    // through many hands between baseline and save; it pays for the text
    // rather than trust that every one of them was counted.
    if (m_commandLineMode && m_lastXmlRevision
        && m_configuration->contentRevision() == m_lastXmlRevision)
        return m_lastXml;
    return serialisedXml();
}

QString KvConfigFileManager::serialisedXml()
{
    QString text;
    QXmlStreamWriter writer(&text);
    writer.setAutoFormatting(true);
    writer.writeStartDocument();
    writer.writeComment(tr("This file should not be modified. It was automatically generated by %1")
                            .arg(generatorName()));
    writer.writeStartElement(QStringLiteral("Configuration"));
    writer.writeAttribute(QStringLiteral("app"), toolName());
    writer.writeAttribute(QStringLiteral("major"),
                          QString::number(m_configuration->majorVersion()));
    writer.writeAttribute(QStringLiteral("minor"),
                          QString::number(m_configuration->minorVersion()));
    writeXml(writer);
    writer.writeEndElement();
    writer.writeEndDocument();
    return text.trimmed();
}

void KvConfigFileManager::setLastXml(const QString &text)
{
    if (text.isEmpty()) {
        if (m_commitFocusedEditor)
            m_prompt->commitPendingInput();
        // Noted before the text is written: a change made while it is
        // written shows as a later revision.
        m_lastXmlRevision = m_configuration->contentRevision();
        m_lastXml = serialisedXml();
    } else {
        m_lastXmlRevision.reset();
        m_lastXml = text;
    }
    updateLastModified();
    m_configuration->storeProjectValues();
}

void KvConfigFileManager::forgetLastXml()
{
    m_lastXml.clear();
    m_lastXmlRevision.reset();
}

// The directories that creating the path would add, outermost first.
static QStringList missingDirectories(const QString &path)
{
    QStringList missing;
    QString directory = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    while (!QFileInfo::exists(directory)) {
        missing.prepend(directory);
        const QString parent = QFileInfo(directory).absolutePath();
        if (parent == directory)
            break;
        directory = parent;
    }
    return missing;
}

KvError KvConfigFileManager::createDirectoriesAndSave()
{
    if (!m_isOpen || !hasConfigFile())
        return KvError::success();
    // A failed save leaves no directory behind that it created: only those,
    // and only while they are empty.
    QStringList created = missingDirectories(m_configDir);
    for (const QString &directory : missingDirectories(m_outputPath)) {
        if (!created.contains(directory))
            created << directory;
    }
    const auto removeCreated = [&created]() {
        for (auto it = created.crbegin(); it != created.crend(); ++it)
            QDir().rmdir(*it);
    };
    if (!QDir().mkpath(m_configDir)) {
        removeCreated();
        return errorWithPath(tr("Cannot create directory '%1'."), m_configDir);
    }
    if (!QDir().mkpath(m_outputPath)) {
        removeCreated();
        return errorWithPath(tr("Cannot create directory '%1'."), m_outputPath);
    }
    const KvError result = save();
    if (result.isError()) {
        forgetLastXml();
        removeCreated();
        return result;
    }
    m_openedPath = m_configFilePath;
    return KvError::success();
}

KvError KvConfigFileManager::save()
{
    // What the generator or the template processor throws, or running out
    // of memory while the texts are built, fails the save: nothing is
    // written.
    try {
        QString xml;
        QString header;
        QString source;
        generateTexts(xml, &header, &source);

        // The configuration file (when written), the source and the header
        // are replaced together: when one cannot be written, every one keeps
        // its old content, so the generated pair never comes from two
        // configurations.
        KvAtomicWriter writer;
        QStringList paths;
        const auto add = [&writer, &paths](const QString &path, const QString &text) {
            // Every file ends with exactly one line break of the writer's.
            writer.add(path, text + QLatin1Char('\n'));
            paths << path;
        };
        if (!(m_commandLineMode && !m_forceXmlWrite && m_lastXml == xml))
            add(m_configFilePath, xml);
        add(generatedSourcePath(), source);
        add(generatedHeaderPath(), header);
        const KvAtomicWriter::Status written = writer.commit();
        if (written.isError())
            return writeError(written);
        for (const QString &path : qAsConst(paths))
            printMessage(tr("Successfully saved file %1.").arg(path));
        setLastXml(xml);
        return KvError::success();
    } catch (...) {
        return currentExceptionError();
    }
}

KvError KvConfigFileManager::writeFile(const QString &text, const QString &path)
{
    const KvAtomicWriter::Status written = KvAtomicWriter::write(path, text + QLatin1Char('\n'));
    if (written.isError())
        return writeError(written);
    printMessage(tr("Successfully saved file %1.").arg(path));
    return KvError::success();
}

} // namespace config_toolkit
} // namespace orvo
