#include "KvConfigFileManager.h"

#include "KvApplicationInfo.h"
#include "KvAtomicWriter.h"
#include "KvCommandLine.h"
#include "KvGeneratorUtils.h"

#include <QApplication>
#include <QDir>
#include <QFont>
#include <QPainter>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMessageBox>
#include <QStringList>
#include <QTextStream>
#include <QWidget>

#include <exception>
#include <new>

namespace orvo {
namespace config_toolkit {

static bool isGuiApplication()
{
    return qobject_cast<QApplication *>(QCoreApplication::instance()) != nullptr;
}

static QString translate(const char *text)
{
    return QCoreApplication::translate("KvConfigFileManager", text);
}

KvError currentExceptionError()
{
    try {
        throw;
    } catch (const std::bad_alloc &) {
        return KvError(translate("Not enough memory to complete the operation."));
    } catch (const std::exception &e) {
        if (*e.what() != '\0')
            return KvError::fromException(e);
    } catch (...) {
    }
    return KvError(translate("Unexpected failure."));
}

// The failure of a write, in the manager's words.
static KvError writeError(const KvAtomicWriter::Status &status)
{
    if (status.failure == KvAtomicWriter::Failure::Open)
        return errorWithPath(translate("Cannot open file '%1' for writing."), status.path);
    return errorWithPath(translate("There was an error during writing data to the file '%1'."),
                         status.path);
}

static KvError fileTooLarge(const QString &path)
{
    return errorWithArgs(
            translate("The file '%1' is larger than %2 MiB and cannot be a configuration."), path,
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

static const char *const configPathNotSetText = QT_TRANSLATE_NOOP(
        "KvConfigFileManager",
        "Configuration file path is not set. Use the --config argument to set the configuration "
        "file.");

KvConfigFileManager::KvConfigFileManager(KvConfigurationBase *configuration, QObject *parent)
    : QObject(parent),
      m_configuration(configuration),
      m_outputDirectory(QStringLiteral("GeneratedSource/"))
{
}

KvConfigFileManager::~KvConfigFileManager() = default;

QString KvConfigFileManager::toolName() const
{
    return QString();
}

QString KvConfigFileManager::rootElementName() const
{
    return QStringLiteral("Configuration");
}

QString KvConfigFileManager::displayName() const
{
    return hasConfigFile() ? m_configFilePath : QStringLiteral("Untitled");
}

void KvConfigFileManager::writeXml(QXmlStreamWriter &) { }

KvError KvConfigFileManager::readXml(QXmlStreamReader &, int, int)
{
    return KvError::success();
}

// ---------------------------------------------------------------------------
// Command-line flow

int KvConfigFileManager::runCommandLine(const KvCommandLine &commandLine)
{
    m_commandLineMode = true;
    KvError result = KvError::success();
    // Whatever is thrown in the run (reading, checking, generating, out of
    // memory) is its failure, reported like any other.
    try {
        QString configPath;
        result = parseArguments(commandLine, configPath);
        if (!result.isError())
            result = load(configPath);
        if (!result.isError()) {
            if (m_configuration->hasNoErrors()) {
                result = generate();
            } else {
                result = KvError(tr("The configuration contains errors:\n")
                                 + m_configuration->errorsText()
                                 + tr("\nPlease fix them in order to save the configuration."));
            }
        }
    } catch (...) {
        m_configuration->loading = false;
        result = currentExceptionError();
    }
    if (!result.isError()) {
        printMessage(tr("Success."));
        return 0;
    }
    if (!result.message().isEmpty())
        printMessage(tr("Error: %1").arg(result.message()));
    return 1;
}

KvError KvConfigFileManager::parseArguments(const KvCommandLine &commandLine, QString &configPath)
{
    if (!commandLine.isSet(commandLine.configOptionName))
        return KvError(tr(configPathNotSetText));
    if (commandLine.isSet(commandLine.outputDirOptionName)) {
        const QString raw = commandLine.value(commandLine.outputDirOptionName);
        printMessage(tr("--%1=%2").arg(commandLine.outputDirOptionName, raw));
        setOutputDirectory(raw);
    }
    m_configFromCommandLine = true;
    const QString path = commandLine.optionPath(commandLine.configOptionName);
    printMessage(tr("--%1=%2").arg(commandLine.configOptionName, path));
    if (isCHeaderFile(path)) {
        return KvError(tr("Failed to load the configuration. Update the OrvoSuite to the latest "
                          "version or check the --config parameter. The expected file extension "
                          "is %1, but C header file is passed.")
                               .arg(fileExtension()));
    }
    if (path.isEmpty())
        return KvError(tr("Failed to load the configuration. --config parameter is empty."));
    configPath = resolvedPath(path);
    if (configPath != path)
        printMessage(tr("Target File Path=%1").arg(configPath));
    return KvError::success();
}

bool KvConfigFileManager::openFile(const QString &path)
{
    QString resolved;
    resolveSymlink(resolved, path);
    return setConfigPath(resolved);
}

bool KvConfigFileManager::setConfigPath(const QString &resolvedPath)
{
    m_openedPath = resolvedPath;
    if (resolvedPath.isEmpty()) {
        m_baseName.clear();
        m_configFilePath.clear();
        return false;
    }
    const QFileInfo info(resolvedPath);
    m_baseName = info.completeBaseName();
    m_configDir = info.absolutePath();
    // A generated header lives in the output directory, one level below the
    // configuration.
    if (hasCHeaderSuffix(resolvedPath))
        m_configDir = QFileInfo(m_configDir).absolutePath();
    if (!m_configDir.endsWith(QLatin1Char('/')))
        m_configDir += QLatin1Char('/');
    m_outputPath = QDir::isAbsolutePath(m_outputDirectory) ? m_outputDirectory
                                                           : m_configDir + m_outputDirectory;
    resolveSymlink(m_configFilePath, m_configDir + m_baseName + fileExtension());
    QDir::setCurrent(m_configDir);
    return !samePath(m_openedPath, m_configFilePath);
}

void KvConfigFileManager::setOutputDirectory(const QString &directory)
{
    if (directory.isEmpty())
        return;
    m_outputDirectory = directory;
    if (!m_outputDirectory.endsWith(QLatin1Char('/')))
        m_outputDirectory += QLatin1Char('/');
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
        m_lastXml.clear();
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
        return result;
    }
    if (!result.message().isEmpty() && isGuiApplication()) {
        QMessageBox::critical(QApplication::activeWindow(),
                              QGuiApplication::applicationDisplayName(), result.message(),
                              QMessageBox::Ok);
    }
    m_configuration->onConfigLoaded();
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
        return KvError(QCoreApplication::translate("KvConfigFileManager",
                                                   "Root element '%1' is missing")
                               .arg(configurationName));
    }
    const QXmlStreamAttributes attributes = reader.attributes();
    const QString app = attributes.value(QLatin1String("app")).toString();
    if (!app.isEmpty() && app != toolName()) {
        return KvError(tr("Loaded configuration is not labeled as %1 compatible.")
                               .arg(QGuiApplication::applicationDisplayName()));
    }
    if (attributes.hasAttribute(QLatin1String("major")))
        major = attributes.value(QLatin1String("major")).toInt();
    if (attributes.hasAttribute(QLatin1String("minor")))
        minor = attributes.value(QLatin1String("minor")).toInt();
    if (major > m_configuration->majorVersion()) {
        if (!isGuiApplication()) {
            printMessage(tr("Warning: %1 expect configuration version %2 or less but %3 is loaded.")
                                 .arg(generatorName(),
                                      QString::number(m_configuration->majorVersion()),
                                      QString::number(major)));
        } else {
            const auto answer = QMessageBox::critical(
                    QApplication::activeWindow(), QGuiApplication::applicationDisplayName(),
                    tr("%1 expect configuration version %2 or less but %3 is loaded. Do you want "
                       "to proceed?")
                            .arg(generatorName(), QString::number(m_configuration->majorVersion()),
                                 QString::number(major)),
                    QMessageBox::Yes | QMessageBox::No);
            if (answer != QMessageBox::Yes)
                return KvError::silentFailure();
        }
    }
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
    if (m_commitFocusedEditor && isGuiApplication())
        commitFocusedWidget();
    QString text;
    QXmlStreamWriter writer(&text);
    writer.setAutoFormatting(true);
    writer.writeStartDocument();
    writer.writeComment(
            tr("This file should not be modified. It was automatically generated by %1")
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
    m_lastXml = text.isEmpty() ? xmlText() : text;
    updateLastModified();
    m_configuration->storeProjectValues();
}

KvError KvConfigFileManager::generate()
{
    if (!hasConfigFile())
        return KvError(tr(configPathNotSetText));
    return createDirectoriesAndSave();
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
        m_lastXml.clear();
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

QDateTime KvConfigFileManager::lastModified() const
{
    return QFileInfo(m_configFilePath).lastModified();
}

void KvConfigFileManager::updateLastModified()
{
    m_lastModifiedTime = lastModified();
}

QString KvConfigFileManager::generatedHeaderPath() const
{
    return m_outputPath + generatedFileBaseName() + QStringLiteral(".h");
}

QString KvConfigFileManager::generatedSourcePath() const
{
    return m_outputPath + generatedFileBaseName() + QStringLiteral(".c");
}

bool KvConfigFileManager::hasConfigExtension(const QString &path) const
{
    return hasFileExtension(path, fileExtension());
}

// ---------------------------------------------------------------------------
// Editor side

bool KvConfigFileManager::isModified()
{
    return m_isOpen && !m_configuration->loading && xmlText() != m_lastXml;
}

bool KvConfigFileManager::isChangedOnDisk() const
{
    const QDateTime current = lastModified();
    return current.isValid() && current != m_lastModifiedTime;
}

QString KvConfigFileManager::currentPath() const
{
    return hasConfigFile() ? m_configFilePath : m_configDir;
}

QString KvConfigFileManager::configVersionText() const
{
    return QStringLiteral("%1.%2")
            .arg(m_configuration->majorVersion())
            .arg(m_configuration->minorVersion());
}

QString KvConfigFileManager::statusText() const
{
    if (!m_isOpen)
        return tr("(Closed)");
    if (!hasConfigFile())
        return QString();
    const QString time = m_lastModifiedTime.isValid()
            ? QStringLiteral("(%1)").arg(m_lastModifiedTime.toString(Qt::TextDate))
            : QString();
    const QString loaded = !m_openedPath.isEmpty() && !samePath(m_openedPath, m_configFilePath)
            ? QStringLiteral("\nloaded :%1").arg(m_openedPath)
            : QString();
    return tr("xml: %1 %2\nheader: %3\nsource: %4%5")
            .arg(m_configFilePath, time, generatedHeaderPath(), generatedSourcePath(), loaded);
}

KvError KvConfigFileManager::saveXmlTo(const QString &path)
{
    const QString directory = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(directory))
        return errorWithPath(tr("Cannot create directory '%1'."), directory);
    const QString text = xmlText();
    const KvError written = writeFile(text, path);
    if (written.isError())
        return written;
    if (samePath(path, m_configFilePath)) {
        setLastXml(text);
        m_configuration->setModified(false);
    }
    return KvError::success();
}

KvError KvConfigFileManager::openAndGenerate(const QString &path)
{
    const QString previous = m_configFilePath;
    openFile(path);
    const KvError result = createDirectoriesAndSave();
    if (!result.isError()) {
        m_configuration->setModified(false);
        emit configFileChanged();
    } else {
        openFile(previous);
    }
    return result;
}

QString KvConfigFileManager::companionDesignFile(const KvCommandLine &commandLine) const
{
    if (commandLine.isSet(commandLine.designOptionName))
        return commandLine.value(commandLine.designOptionName);
    if (commandLine.isSet(commandLine.generateOptionName))
        return QString();
    if (commandLine.isSet(commandLine.configOptionName) && hasConfigFile()) {
        const QFileInfo design(m_configDir + QStringLiteral("design.orvo"));
        if (design.exists() && design.isFile() && design.isReadable())
            return design.absoluteFilePath();
    }
    return QString();
}

KvError KvConfigFileManager::writeSentinel(const QString &baseName)
{
    KvGeneratorInfo info;
    info.toolName = QGuiApplication::applicationDisplayName();
    info.toolVersion = QCoreApplication::applicationVersion();
    return writeSentinelFile(m_outputPath, info, baseName);
}

void KvConfigFileManager::resetConfiguration()
{
    m_configuration->loading = true;
    emit m_configuration->configLoading();
    m_configuration->resetToDefaults();
    m_configuration->onConfigLoaded();
    m_configuration->loading = false;
    setLastXml(QString());
    m_configuration->setModified(false);
}

void KvConfigFileManager::newConfiguration()
{
    m_isOpen = true;
    openFile(QString());
    resetConfiguration();
    emit configFileChanged();
}

void KvConfigFileManager::closeConfiguration()
{
    m_isOpen = false;
    openFile(QString());
    resetConfiguration();
    emit configFileChanged();
}

void KvConfigFileManager::createConfiguration()
{
    newConfiguration();
}

// ---------------------------------------------------------------------------
// Path helpers

void resolveSymlink(QString &out, const QString &path)
{
    if (path.isEmpty()) {
        out.clear();
        return;
    }
    QFileInfo info(path);
    if (info.isSymLink())
        info = QFileInfo(info.symLinkTarget());
    out = info.absoluteFilePath();
}

QString resolvedPath(const QString &path)
{
    QString out;
    resolveSymlink(out, path);
    return out;
}

bool samePath(const QString &first, const QString &second)
{
    if (first.isEmpty() && second.isEmpty())
        return true;
    if (first.isEmpty() || second.isEmpty())
        return false;
    return QFileInfo(first) == QFileInfo(second);
}

bool hasFileExtension(const QString &path, const QString &extension)
{
    const QString suffix = QStringLiteral(".") + QFileInfo(resolvedPath(path)).suffix();
    return suffix.compare(extension, Qt::CaseInsensitive) == 0;
}

bool hasCHeaderSuffix(const QString &path)
{
    const QString suffix = QStringLiteral(".") + QFileInfo(path).suffix();
    return suffix.compare(QLatin1String(".h"), Qt::CaseInsensitive) == 0;
}

bool isCHeaderFile(const QString &path)
{
    return hasCHeaderSuffix(resolvedPath(path));
}

void commitFocusedWidget()
{
    if (!isGuiApplication())
        return;
    if (QWidget *focused = QApplication::focusWidget()) {
        focused->clearFocus();
        focused->setFocus(Qt::OtherFocusReason);
    }
}

void drawTextLines(QPainter &painter, int y, int fontSize, const QStringList &lines, bool bold)
{
    QFont font(QStringLiteral("Times"), fontSize);
    if (bold)
        font.setWeight(QFont::DemiBold);
    painter.setFont(font);
    painter.drawText(QRect(0, y, 9000, lines.size() * fontSize * 20), Qt::AlignRight,
                     lines.join(QLatin1Char('\n')));
}

} // namespace config_toolkit
} // namespace orvo
