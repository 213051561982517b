/*
 * Defines the toolkit's options on top of QCommandLineParser and parses arguments forgivingly. The
 * constructor can register a default set (help, version, design with its positional argument,
 * library, tools and the two device checks), and a tool adds the rest with the add*Option calls.
 * When asked, processArguments first tries a strict parse; on failure it rebuilds an argument list
 * from what the parser did recognise, reports the errors to standard error and to the user prompt,
 * then hands that list to the standard process. The path getters resolve option values against
 * baseDir.
 */
#include "KvCommandLine.h"

#include "IKvUserPrompt.h"
#include "KvApplicationInfo.h"

#include <QRegularExpression>

#include <iostream>

namespace orvo {
namespace config_toolkit {

// Uses the QCommandLineParser translation context, so these texts share the translations of Qt's
// own parser messages.
static QString translated(const char *text)
{
    return QCoreApplication::translate("QCommandLineParser", text);
}

// The name fields are declared before baseDir and m_prompt, so they are set before the body runs;
// the add*Option calls below read them.
KvCommandLine::KvCommandLine(const QString &description, bool addDefaultOptions,
                             const QDir &baseDir)
    : designOptionName(QStringLiteral("design")),
      configOptionName(QStringLiteral("config")),
      generateOptionName(QStringLiteral("generate")),
      outputDirOptionName(QStringLiteral("output-dir")),
      toolsOptionName(QStringLiteral("tools")),
      libraryOptionName(QStringLiteral("library")),
      nameOptionName(QStringLiteral("name")),
      checkMcuOptionName(QStringLiteral("check-mcu")),
      checkCoprocessorsOptionName(QStringLiteral("check-coprocessors")),
      baseDir(baseDir),
      m_prompt(&consoleUserPrompt())
{
    setApplicationDescription(description);
    if (addDefaultOptions) {
        addHelpOption();
        addVersionOption();
        // With its positional argument, the design option raises the expected positional count to
        // one, which processArguments checks.
        addDesignOption(true);
        addLibraryOption();
        addToolsOption();
        addCheckMcuOption();
        addCheckCoprocessorsOption();
    }
}

void KvCommandLine::setUserPrompt(IKvUserPrompt *prompt)
{
    // A null prompt falls back to the console prompt, so m_prompt is never null and userPrompt()
    // can dereference it.
    m_prompt = prompt ? prompt : &consoleUserPrompt();
}

void KvCommandLine::addConfigOption()
{
    addOption(QCommandLineOption({ QStringLiteral("c"), configOptionName },
                                 translated("Path to the\nconfiguration file."),
                                 QStringLiteral("config")));
}

void KvCommandLine::addOutputDirOption()
{
    addOption(QCommandLineOption(
            { QStringLiteral("o"), outputDirOptionName },
            translated("The path to the\ngenerated source directory. It is either an absolute path "
                       "or a path relative to the configuration file parent directory."),
            QStringLiteral("dir")));
}

void KvCommandLine::addGenerateOption()
{
    addOption(QCommandLineOption({ QStringLiteral("g"), generateOptionName },
                                 translated("Generate the configuration\nand exit.")));
}

void KvCommandLine::addDesignOption(bool withPositional)
{
    addOption(QCommandLineOption({ QStringLiteral("d"), designOptionName },
                                 translated("Opens the *.orvo\nfile provided."),
                                 QStringLiteral("design_file")));
    // Only with withPositional is [design_file] listed in the help and counted toward the expected
    // positionals.
    if (withPositional) {
        addPositionalArgument(translated("[design_file]"),
                              translated("Opens the *.orvo\nfile provided."), QString());
        ++m_expectedPositionalCount;
    }
}

void KvCommandLine::addLibraryOption()
{
    addOption(QCommandLineOption(
            { QStringLiteral("l"), libraryOptionName },
            translated("Custom backend device support library file (including file name)."),
            QStringLiteral("library")));
}

void KvCommandLine::addToolsOption()
{
    addOption(QCommandLineOption({ QStringLiteral("t"), toolsOptionName },
                                 translated("Custom\nbackend content (tools) directory location."),
                                 QStringLiteral("tools_directory")));
}

void KvCommandLine::addNameOption()
{
    addOption(QCommandLineOption({ QStringLiteral("n"), nameOptionName },
                                 translated("Peripheral instance name."), QStringLiteral("name")));
}

void KvCommandLine::addCheckMcuOption()
{
    // Long name only; the help text names the companion option through its name field, so the text
    // follows that field.
    addOption(QCommandLineOption(
            checkMcuOptionName,
            translated("Check MCU MPN against the contents of the design file. Should be used in "
                       "conjunction with --%1")
                    .arg(checkCoprocessorsOptionName),
            QStringLiteral("check-mcu")));
}

void KvCommandLine::addCheckCoprocessorsOption()
{
    addOption(QCommandLineOption(
            checkCoprocessorsOptionName,
            translated("Check coprocessor MPNs against the contents of the design file "
                       "[comma-separated list]. Should be used in conjunction with --%1")
                    .arg(checkMcuOptionName),
            QStringLiteral("check-coprocessors")));
}

void KvCommandLine::process(const QCoreApplication &app, bool checkPositional)
{
    // The application object is not read; the arguments come from QCoreApplication::arguments(),
    // which needs an application instance to exist.
    Q_UNUSED(app);
    processArguments(QCoreApplication::arguments(), checkPositional);
}

void KvCommandLine::processArguments(const QStringList &arguments, bool checkPositional)
{
    QStringList toProcess = arguments;
    QString errorText;
    // When checkPositional is false or the strict parse succeeds, the original arguments go
    // unchanged to the standard process below.
    if (checkPositional && !parse(arguments)) {
        // Keep what was recognised and go on with it: a typo in one option
        // should not cost the user the whole run.
        errorText = errorText + QCommandLineParser::errorText() + QLatin1Char('\n');
        // optionNames() can list a name more than once, so duplicates are dropped here; otherwise
        // values(name) below would re-emit each value once per listing.
        QStringList names;
        for (const QString &name : optionNames()) {
            if (!names.contains(name))
                names << name;
        }
        // The rebuilt list starts from the program name; value(0) gives an empty string if the
        // list is empty.
        toProcess = QStringList { arguments.value(0) };
        for (const QString &name : names) {
            for (const QString &value : values(name)) {
                // A one-letter name becomes -x and a longer one --name; for example, config with
                // value a.xml becomes --config a.xml. An empty value is dropped and only the name
                // is kept.
                toProcess << (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name;
                if (!value.isEmpty())
                    toProcess << value;
            }
        }
        const QStringList positional = positionalArguments();
        if (!positional.isEmpty()) {
            // The -- marker makes what follows count as positional even when it starts with a
            // dash.
            toProcess << QStringLiteral("--");
            toProcess << positional;
            // The count is checked only on this failure path, and only when a positional was
            // given: with an expected count of 1, two design files report "Expected 1 positional
            // argument(s), received 2".
            if (positional.size() != m_expectedPositionalCount) {
                errorText += QCoreApplication::translate(
                                     "QCommandLineParser",
                                     "Expected %1 positional argument(s), received %2\n")
                                     .arg(m_expectedPositionalCount)
                                     .arg(positional.size());
            }
        }
    }
    if (!errorText.isEmpty()) {
        std::cerr << errorText.toStdString();
        std::cerr.flush();
        m_prompt->showArgumentErrors(*this, errorText);
    }
    // QCommandLineParser::process also handles --help and --version, and it ends the program on
    // any error that remains in the list.
    QCommandLineParser::process(toProcess);
}

QString KvCommandLine::absolutePath(const QString &path) const
{
    // An empty path stays empty rather than turning into baseDir itself.
    if (path.isEmpty())
        return QString();
    // A relative path is taken against baseDir and returned with forward slashes: baseDir /work
    // and cfg/a.xml give /work/cfg/a.xml.
    return QDir::fromNativeSeparators(baseDir.absoluteFilePath(path));
}

QString KvCommandLine::optionPath(const QString &optionName) const
{
    return absolutePath(value(optionName));
}

QString KvCommandLine::designFilePath() const
{
    QString path = value(designOptionName);
    // An explicit --design wins; otherwise the first positional is taken, however many were given.
    if (path.isEmpty() && !positionalArguments().isEmpty())
        path = positionalArguments().first();
    return absolutePath(path);
}

std::optional<std::pair<QString, QStringList>> KvCommandLine::devicesToCheck() const
{
    // Returns nothing only when neither check option is set; when just one is set, the other part
    // comes back empty.
    if (!isSet(checkMcuOptionName) && !isSet(checkCoprocessorsOptionName))
        return std::nullopt;
    // Splits on commas and spaces and drops empty parts: "a, b,,c" gives a, b and c.
    static const QRegularExpression separators(QStringLiteral("[, ]"));
    return std::make_pair(value(checkMcuOptionName),
                          value(checkCoprocessorsOptionName).split(separators, Qt::SkipEmptyParts));
}

} // namespace config_toolkit
} // namespace orvo
