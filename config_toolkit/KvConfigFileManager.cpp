/*
 * Holds the manager's state and the path bookkeeping that ties a configuration file to its output
 * directory and its generated header and source. openFile resolves a symbolic link and passes the
 * result to setConfigPath. From that path, setConfigPath derives the base name, the configuration
 * directory, the output path and the canonical configuration file path, and it makes the
 * configuration directory current. The free helpers compare paths and test suffixes, and
 * currentExceptionError turns the exception in flight into a KvError.
 */
#include "KvConfigFileManager.h"

#include "IKvUserPrompt.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <exception>
#include <new>

// The manager's operations are spread by concern: this file holds its state
// and the path helpers; the command-line flow, file input and output and the
// editor operations have their own files (KvConfigFileManager*.cpp).

namespace orvo {
namespace config_toolkit {

static QString trFileManager(const char *text)
{
    return QCoreApplication::translate("KvConfigFileManager", text);
}

KvError currentExceptionError()
{
    // Rethrows the exception in flight to sort it. Out of memory gets a fixed message and a
    // standard exception with a non-empty what() keeps its own text. Anything else, an empty
    // what() included, gets the generic failure.
    try {
        throw;
    } catch (const std::bad_alloc &) {
        return KvError(trFileManager("Not enough memory to complete the operation."));
    } catch (const std::exception &e) {
        if (*e.what() != '\0')
            return KvError::fromException(e);
    } catch (...) { }
    return KvError(trFileManager("Unexpected failure."));
}

// The relative default output directory puts the output path under the configuration directory
// until setOutputDirectory replaces it.
KvConfigFileManager::KvConfigFileManager(KvConfigurationBase *configuration, QObject *parent)
    : QObject(parent), m_configuration(configuration),
      m_outputDirectory(QStringLiteral("GeneratedSource/")), m_prompt(&consoleUserPrompt())
{ }

KvConfigFileManager::~KvConfigFileManager() = default;

// Empty by default; serialisedXml writes it as the app attribute and parseConfiguration compares a
// file's app attribute against it.
QString KvConfigFileManager::toolName() const { return QString(); }

QString KvConfigFileManager::rootElementName() const { return QStringLiteral("Configuration"); }

QString KvConfigFileManager::displayName() const
{
    return hasConfigFile() ? m_configFilePath : QStringLiteral("Untitled");
}

// Default bodies that write and read nothing, and reading reports success.
void KvConfigFileManager::writeXml(QXmlStreamWriter &) { }

KvError KvConfigFileManager::readXml(QXmlStreamReader &, int, int) { return KvError::success(); }

void KvConfigFileManager::setUserPrompt(IKvUserPrompt *prompt)
{
    m_prompt = prompt ? prompt : &consoleUserPrompt();
}

// ---------------------------------------------------------------------------
// Paths of the configuration and the generated files

bool KvConfigFileManager::openFile(const QString &path)
{
    QString resolved;
    resolveSymlink(resolved, path);
    return setConfigPath(resolved);
}

bool KvConfigFileManager::setConfigPath(const QString &resolvedPath)
{
    // The path is kept here exactly as given, even when empty.
    m_openedPath = resolvedPath;
    // An empty path clears the base name and file path, so hasConfigFile() turns false; the
    // directory and output path keep their last values.
    if (resolvedPath.isEmpty()) {
        m_baseName.clear();
        m_configFilePath.clear();
        return false;
    }
    const QFileInfo info(resolvedPath);
    // completeBaseName keeps inner dots: a.b.xml gives a.b.
    m_baseName = info.completeBaseName();
    m_configDir = info.absolutePath();
    // A generated header lives in the output directory, one level below the
    // configuration.
    if (hasCHeaderSuffix(resolvedPath))
        m_configDir = QFileInfo(m_configDir).absolutePath();
    if (!m_configDir.endsWith(QLatin1Char('/')))
        m_configDir += QLatin1Char('/');
    // An absolute output directory is used as is and a relative one is appended: /p/cfg/ with
    // GeneratedSource/ gives /p/cfg/GeneratedSource/.
    m_outputPath = QDir::isAbsolutePath(m_outputDirectory) ? m_outputDirectory
                                                           : m_configDir + m_outputDirectory;
    // The configuration path always takes the tool's extension, so opening
    // /p/cfg/GeneratedSource/x.h yields /p/cfg/x plus that extension.
    resolveSymlink(m_configFilePath, m_configDir + m_baseName + fileExtension());
    // Changes the process's current directory, which affects every later relative path.
    QDir::setCurrent(m_configDir);
    // True when the opened file is not the configuration file that will be written, for example a
    // generated header.
    return !samePath(m_openedPath, m_configFilePath);
}

void KvConfigFileManager::setOutputDirectory(const QString &directory)
{
    // An empty value keeps the previous directory; m_outputPath itself changes only at the next
    // setConfigPath.
    if (directory.isEmpty())
        return;
    m_outputDirectory = directory;
    if (!m_outputDirectory.endsWith(QLatin1Char('/')))
        m_outputDirectory += QLatin1Char('/');
}

QDateTime KvConfigFileManager::lastModified() const
{
    // Invalid when there is no configuration path or the file does not exist.
    return QFileInfo(m_configFilePath).lastModified();
}

void KvConfigFileManager::updateLastModified() { m_lastModifiedTime = lastModified(); }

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
// Path helpers

void resolveSymlink(QString &out, const QString &path)
{
    // An empty path yields an empty result rather than the current directory.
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
    // Empty paths are settled first, so only non-empty paths reach the QFileInfo comparison.
    if (first.isEmpty() && second.isEmpty())
        return true;
    if (first.isEmpty() || second.isEmpty())
        return false;
    return QFileInfo(first) == QFileInfo(second);
}

bool hasFileExtension(const QString &path, const QString &extension)
{
    // The extension argument includes its dot and is matched case-insensitively after link
    // resolution: a.XML matches .xml, and a file without a suffix gives ".".
    const QString suffix = QStringLiteral(".") + QFileInfo(resolvedPath(path)).suffix();
    return suffix.compare(extension, Qt::CaseInsensitive) == 0;
}

bool hasCHeaderSuffix(const QString &path)
{
    // Unlike isCHeaderFile, this tests the name as given and does not follow a link.
    const QString suffix = QStringLiteral(".") + QFileInfo(path).suffix();
    return suffix.compare(QLatin1String(".h"), Qt::CaseInsensitive) == 0;
}

bool isCHeaderFile(const QString &path) { return hasCHeaderSuffix(resolvedPath(path)); }

} // namespace config_toolkit
} // namespace orvo
