#pragma once

#include "KvConfigurationBase.h"
#include "KvError.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <optional>

namespace orvo {
namespace config_toolkit {

class IKvUserPrompt;
class KvCommandLine;

// Links a configuration model with its files on disk: the configuration file
// and the tool's generated header and source. What is specific to a tool
// comes through the virtual operations.
class KvConfigFileManager : public QObject
{
    Q_OBJECT

public:
    // The largest file read as a configuration, or as a generated header that
    // carries one: a larger file is refused before it is read, so that its
    // size alone cannot exhaust memory. Real configurations stay far below it
    // (tens of kilobytes).
    static constexpr qint64 maxConfigurationFileSize = 16 * 1024 * 1024;

    KvConfigFileManager(KvConfigurationBase *configuration, QObject *parent = nullptr);
    ~KvConfigFileManager() override;

    virtual KvError parseConfiguration(const QString &xmlText);
    virtual void generateTexts(QString &xml, QString *header, QString *source) = 0;
    virtual QString toolName() const;
    virtual QString rootElementName() const;
    virtual QString fileExtension() const = 0;
    virtual QString generatedFileBaseName() const = 0;
    virtual QString configStartMarker() const = 0;
    virtual QString configEndMarker() const = 0;
    virtual bool openFile(const QString &path);
    virtual KvError createDirectoriesAndSave();
    virtual KvError save();
    virtual QString statusText() const;
    virtual void newConfiguration();
    virtual void closeConfiguration();
    virtual void resetConfiguration();
    virtual void createConfiguration();
    // Resets the model and reads the configuration file again, under the
    // loading mark; what the file holds replaces the defaults only when it
    // reads. Used after a failed load of a file given to the editor.
    virtual void reload();
    virtual QString displayName() const;
    virtual int runCommandLine(const KvCommandLine &commandLine);
    virtual KvError parseArguments(const KvCommandLine &commandLine, QString &configPath);
    virtual KvError generate();
    virtual void writeXml(QXmlStreamWriter &writer);
    virtual KvError readXml(QXmlStreamReader &reader, int major, int minor);

    KvError load(const QString &path);
    KvError checkFile(const QString &path, bool keepLastXml);
    KvError checkConfigFile(const QString &path);
    KvError readFile(const QString &path);
    KvError readConfigurationFile(const QString &path);
    KvError parseXmlText(const QString &text);
    QString xmlText();
    // The configuration as its file holds it: the last text taken from the
    // model (setLastXml without a text) while the model reports no change
    // since, else xmlText. Only the command-line run uses the last text; an
    // editor always serialises.
    QString currentXmlText();
    void setLastXml(const QString &text);
    KvError writeFile(const QString &text, const QString &path);
    bool setConfigPath(const QString &resolvedPath);
    void setOutputDirectory(const QString &directory);

    QString configFilePath() const { return m_configFilePath; }
    QString openedPath() const { return m_openedPath; }
    QString outputPath() const { return m_outputPath; }
    QString configDir() const { return m_configDir; }
    QString outputDirectory() const { return m_outputDirectory; }
    QString lastXml() const { return m_lastXml; }
    QString baseName() const { return m_baseName; }
    bool isOpen() const { return m_isOpen; }
    bool hasConfigFile() const { return !m_configFilePath.isEmpty(); }
    QDateTime lastModified() const;
    void updateLastModified();
    QString outputFilePath(const QString &fileName) const { return m_outputPath + fileName; }
    QString generatedHeaderPath() const;
    QString generatedSourcePath() const;
    bool hasConfigExtension(const QString &path) const;

    // Editor side.
    bool isModified();
    bool isChangedOnDisk() const;
    void clearLastModified() { m_lastModifiedTime = QDateTime(); }
    QString currentPath() const;
    QString configVersionText() const;
    KvError saveXmlTo(const QString &path);
    KvError openAndGenerate(const QString &path);
    QString companionDesignFile(const KvCommandLine &commandLine) const;
    KvError writeSentinel(const QString &baseName);

    // Who is asked or shown what the user must see (a newer format, a file
    // that could not be read, pending input); the console's answer unless an
    // editor hands down its own. Not owned; it must outlive the manager.
    void setUserPrompt(IKvUserPrompt *prompt);
    IKvUserPrompt &userPrompt() const { return *m_prompt; }

    void setConfigFromCommandLine(bool value) { m_configFromCommandLine = value; }
    bool configFromCommandLine() const { return m_configFromCommandLine; }
    // Set by an editor that generates and quits, like the command-line run.
    void setCommandLineMode(bool value) { m_commandLineMode = value; }
    bool commandLineMode() const { return m_commandLineMode; }
    bool forceXmlWrite() const { return m_forceXmlWrite; }
    void setCommitFocusedEditor(bool value) { m_commitFocusedEditor = value; }

signals:
    void configFileChanged();

protected:
    KvConfigurationBase *configuration() const { return m_configuration; }

private:
    QString serialisedXml();
    void forgetLastXml();

    bool m_isOpen = false;
    KvConfigurationBase *m_configuration;
    QString m_openedPath;
    QString m_configFilePath;
    QString m_outputPath;
    QString m_configDir;
    QString m_outputDirectory;
    QDateTime m_lastModifiedTime;
    QString m_lastXml;
    // The model's revision when m_lastXml was serialised from it; empty when
    // m_lastXml came from elsewhere or the model counts no changes.
    std::optional<quint64> m_lastXmlRevision;
    QString m_baseName;
    bool m_configFromCommandLine = false;
    bool m_commandLineMode = false;
    bool m_forceXmlWrite = false;
    // parseXmlText has announced the configuration it read (it does on
    // success and on failure), so checkFile need not announce it again.
    bool m_loadAnnounced = false;
    bool m_commitFocusedEditor = true;
    IKvUserPrompt *m_prompt;
};

// The failure of an operation that the exception being handled stands for;
// call it only inside a catch block.
KvError currentExceptionError();

void resolveSymlink(QString &out, const QString &path);
QString resolvedPath(const QString &path);
bool samePath(const QString &first, const QString &second);
bool hasFileExtension(const QString &path, const QString &extension);
bool hasCHeaderSuffix(const QString &path);
bool isCHeaderFile(const QString &path);

} // namespace config_toolkit
} // namespace orvo
