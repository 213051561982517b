#include "config_toolkit/IKvUserPrompt.h"
#include "config_toolkit/KvCommandLine.h"
#include "config_toolkit/ui/KvApplication.h"
#include "config_toolkit/ui/KvDialogUserPrompt.h"
#include "palpix/KvConfigManager.h"
#include "palpix/editor/KvPalpixMainWindow.h"
#include "palpix/model/KvConfiguration.h"

#include <QDir>
#include <QGuiApplication>

using namespace orvo;

int main(int argc, char **argv)
{
    palpix::initPalpixResources();
    config_toolkit::KvApplication app(argc, argv);
    // The same display name and version as the command-line program.
    QGuiApplication::setApplicationDisplayName(palpix::initPalpixApplicationInfo());

    // Questions of the file manager and argument errors go to message boxes,
    // except the manager's when generating: that run serves build scripts,
    // which no one watches, so they go to the console, as in the
    // command-line program, and nothing waits for a click. (An argument
    // error drops the generate flag, so such a run opens the window.)
    config_toolkit::KvDialogUserPrompt dialogPrompt;

    config_toolkit::KvCommandLine commandLine(
        QCoreApplication::translate("main",
                                    "Edits PalPix Configurator configurations and generates "
                                    "their output files."),
        false, QDir::current());
    commandLine.addHelpOption();
    commandLine.addVersionOption();
    commandLine.addConfigOption();
    commandLine.addOutputDirOption();
    commandLine.addGenerateOption();
    commandLine.addPositionalArgument(
        QCoreApplication::translate("main", "file"),
        QCoreApplication::translate("main", "The configuration file to open."),
        QCoreApplication::translate("main", "[file]"));
    commandLine.setExpectedPositionalCount(1);
    commandLine.setUserPrompt(&dialogPrompt);
    commandLine.process(app, true);
    config_toolkit::IKvUserPrompt &prompt = commandLine.isSet(commandLine.generateOptionName)
        ? config_toolkit::consoleUserPrompt()
        : static_cast<config_toolkit::IKvUserPrompt &>(dialogPrompt);

    palpix::KvConfiguration configuration(2, 0);
    palpix::KvConfigManager manager(&configuration);
    manager.setUserPrompt(&prompt);

    palpix::KvPalpixMainWindow window(&configuration);
    window.setUp(&manager);
    window.startUp(&app, &commandLine, false);
    return app.exec();
}
