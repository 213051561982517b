/*
 * Runs the tool without an editor. parseArguments checks --config and --output-dir and yields the
 * resolved configuration path, and load reads that file. generate then writes the configuration
 * and the generated files, but only when the model reports no errors. runCommandLine sets
 * command-line mode first, turns any exception into a failure, prints the outcome and returns an
 * exit status of 0 or 1.
 */
#include "KvConfigFileManager.h"

#include "KvApplicationInfo.h"
#include "KvCommandLine.h"

#include <QCoreApplication>

// The command-line flow of the manager: the arguments, the run and its
// generation step.

namespace orvo {
namespace config_toolkit {

// Only marked for translation here; tr() translates it where it is used.
static const char *const configPathNotSetText = QT_TRANSLATE_NOOP(
        "KvConfigFileManager",
        "Configuration file path is not set. Use the --config argument to set the configuration "
        "file.");

int KvConfigFileManager::runCommandLine(const KvCommandLine &commandLine)
{
    // Set before anything is read, because loading, parsing and saving each behave differently in
    // command-line mode.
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
        // An exception can leave the model flagged as loading, so the flag is cleared here.
        m_configuration->loading = false;
        result = currentExceptionError();
    }
    if (!result.isError()) {
        printMessage(tr("Success."));
        return 0;
    }
    // A failure without a message prints nothing but still returns 1.
    if (!result.message().isEmpty())
        printMessage(tr("Error: %1").arg(result.message()));
    return 1;
}

KvError KvConfigFileManager::parseArguments(const KvCommandLine &commandLine, QString &configPath)
{
    // --config is required. --output-dir is applied before the path is loaded because
    // setConfigPath, reached through load, derives the output path from it.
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
    // A header path is refused outright; a header is read only through load's migration, when the
    // configuration file is missing.
    if (isCHeaderFile(path)) {
        return KvError(tr("Failed to load the configuration. Update the OrvoSuite to the latest "
                          "version or check the --config parameter. The expected file extension "
                          "is %1, but C header file is passed.")
                               .arg(fileExtension()));
    }
    // optionPath returns empty for an empty value, so this catches an empty --config.
    if (path.isEmpty())
        return KvError(tr("Failed to load the configuration. --config parameter is empty."));
    configPath = resolvedPath(path);
    // The target is printed only when link resolution changed the path.
    if (configPath != path)
        printMessage(tr("Target File Path=%1").arg(configPath));
    return KvError::success();
}

KvError KvConfigFileManager::generate()
{
    // Without a configuration path, createDirectoriesAndSave would return success without writing
    // anything, so this turns that case into an error.
    if (!hasConfigFile())
        return KvError(tr(configPathNotSetText));
    return createDirectoriesAndSave();
}

} // namespace config_toolkit
} // namespace orvo
