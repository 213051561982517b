#pragma once

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

namespace orvo {
namespace config_toolkit {

class IKvUserPrompt;

// The toolkit's command-line definition. Every option is asked for by the
// name fields below, never by a literal.
class KvCommandLine : public QCommandLineParser
{
public:
    KvCommandLine(const QString &description, bool addDefaultOptions, const QDir &baseDir);

    void addConfigOption();
    void addOutputDirOption();
    void addGenerateOption();
    void addDesignOption(bool withPositional);
    void addLibraryOption();
    void addToolsOption();
    void addNameOption();
    void addCheckMcuOption();
    void addCheckCoprocessorsOption();

    void process(const QCoreApplication &app, bool checkPositional);
    void processArguments(const QStringList &arguments, bool checkPositional);

    QString absolutePath(const QString &path) const;
    QString optionPath(const QString &optionName) const;
    QString designFilePath() const;
    std::optional<std::pair<QString, QStringList>> devicesToCheck() const;

    // Who is shown the arguments that could not be used (besides standard
    // error); the console's answer unless an editor hands down its own.
    // Not owned; it must outlive the command line.
    void setUserPrompt(IKvUserPrompt *prompt);
    IKvUserPrompt &userPrompt() const { return *m_prompt; }

    int expectedPositionalCount() const { return m_expectedPositionalCount; }
    void setExpectedPositionalCount(int count) { m_expectedPositionalCount = count; }

    const QString designOptionName;
    const QString configOptionName;
    const QString generateOptionName;
    const QString outputDirOptionName;
    const QString toolsOptionName;
    const QString libraryOptionName;
    const QString nameOptionName;
    const QString checkMcuOptionName;
    const QString checkCoprocessorsOptionName;
    const QDir baseDir;

private:
    int m_expectedPositionalCount = 0;
    IKvUserPrompt *m_prompt;
};

} // namespace config_toolkit
} // namespace orvo
