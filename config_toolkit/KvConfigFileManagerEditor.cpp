/*
 * Serves an editor built on the manager. It detects changes against the last saved text and the
 * file's timestamp, builds the status text, saves a copy, opens and generates in one step, picks a
 * design file to open beside the configuration, and resets, creates, closes or reloads the model.
 * Resets and reloads set the model's loading flag and announce configLoading before resetting to
 * defaults, and they clear the flag after onConfigLoaded.
 */
#include "KvConfigFileManager.h"

#include "KvApplicationInfo.h"
#include "KvCommandLine.h"
#include "KvGeneratorUtils.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

// The operations only an editor of a configuration uses.

namespace orvo {
namespace config_toolkit {

bool KvConfigFileManager::isModified()
{
    // Serialises the whole model on every call, committing pending input first, and compares it
    // with the last saved text; always false while closed or loading.
    return m_isOpen && !m_configuration->loading && xmlText() != m_lastXml;
}

bool KvConfigFileManager::isChangedOnDisk() const
{
    const QDateTime current = lastModified();
    // A missing file gives an invalid time and so never counts as changed.
    return current.isValid() && current != m_lastModifiedTime;
}

QString KvConfigFileManager::currentPath() const
{
    // Without a file, falls back to the configuration directory left by the last non-empty path.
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
    // The loaded line appears only when the opened file is not the configuration file, for example
    // a migrated header.
    const QString loaded = !m_openedPath.isEmpty() && !samePath(m_openedPath, m_configFilePath)
            ? QStringLiteral("\nloaded :%1").arg(m_openedPath)
            : QString();
    return tr("xml: %1 %2\nheader: %3\nsource: %4%5")
            .arg(m_configFilePath, time, generatedHeaderPath(), generatedSourcePath(), loaded);
}

KvError KvConfigFileManager::saveXmlTo(const QString &path)
{
    const QString directory = QFileInfo(path).absolutePath();
    // mkpath also succeeds when the directory already exists.
    if (!QDir().mkpath(directory))
        return errorWithPath(tr("Cannot create directory '%1'."), directory);
    const QString text = xmlText();
    const KvError written = writeFile(text, path);
    if (written.isError())
        return written;
    // Only a save over the configuration file itself becomes the new baseline; a copy elsewhere
    // leaves the model marked as modified.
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
        // Reopening the previous path restores the paths but not the model's content.
        openFile(previous);
    }
    return result;
}

QString KvConfigFileManager::companionDesignFile(const KvCommandLine &commandLine) const
{
    // An explicit --design wins and --generate suppresses the fallback; otherwise a readable
    // design.orvo in the configuration directory is offered, but only when --config was given.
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
    info.toolName = applicationDisplayName();
    info.toolVersion = QCoreApplication::applicationVersion();
    // The sentinel goes into the current output path.
    return writeSentinelFile(m_outputPath, info, baseName);
}

void KvConfigFileManager::resetConfiguration()
{
    m_configuration->loading = true;
    // The reset runs between configLoading and onConfigLoaded with loading set, so listeners see
    // one complete load; setLastXml then serialises the defaults as the baseline.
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
    // An empty path clears the file path and leaves an untitled but open configuration.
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

void KvConfigFileManager::reload()
{
    m_configuration->loading = true;
    emit m_configuration->configLoading();
    m_configuration->resetToDefaults();
    // Cleared so that a load the parser already announced is not announced a second time below.
    m_loadAnnounced = false;
    const QFileInfo info(m_configFilePath);
    // Missing, unreadable, empty or oversized files are skipped, and the defaults stay.
    if (info.isFile() && info.isReadable() && info.size() > 0
        && info.size() <= maxConfigurationFileSize) {
        // A file that does not read leaves the defaults; its failure was
        // the load's.
        try {
            if (hasCHeaderSuffix(m_configFilePath))
                readFile(m_configFilePath);
            else
                readConfigurationFile(m_configFilePath);
        } catch (...) {
            // Anything thrown mid-read is dropped and the model goes back to defaults.
            m_configuration->resetToDefaults();
        }
    }
    if (!m_loadAnnounced)
        m_configuration->onConfigLoaded();
    m_configuration->loading = false;
}
} // namespace config_toolkit
} // namespace orvo
