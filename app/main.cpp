#include "config_toolkit/KvApplicationInfo.h"
#include "config_toolkit/KvCommandLine.h"
#include "config_toolkit/KvConfigFileManager.h"
#include "palpix/KvConfigManager.h"
#include "palpix/model/KvConfiguration.h"

#include <QCoreApplication>
#include <QDir>

#include <cstdio>
#include <cstdlib>
#include <iostream>

using namespace orvo;

// Builds that check for leaks at exit tear everything down as usual, so
// that the check still sees every object.
#if defined(__SANITIZE_ADDRESS__)
#define KV_TEAR_DOWN_AT_EXIT 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(leak_sanitizer)
#define KV_TEAR_DOWN_AT_EXIT 1
#endif
#endif

// The run is over once its files are written and its messages printed.
// The model dies with the process: taking its thousands of objects and
// connections apart one by one first would only cost time.
[[maybe_unused]] static void endRun(int result)
{
    std::cout.flush();
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(result);
}

static int run(int argc, char **argv)
{
    palpix::initPalpixResources();
    QCoreApplication app(argc, argv);
    palpix::initPalpixApplicationInfo();

    int result = 1;
    {
        config_toolkit::KvCommandLine commandLine(
                QCoreApplication::translate("main",
                                            "Provides the command-line interface for generating "
                                            "PalPix Configurator output files."),
                false, QDir::current());
        commandLine.addHelpOption();
        commandLine.addVersionOption();
        commandLine.addConfigOption();
        commandLine.addOutputDirOption();
        commandLine.addGenerateOption();
        commandLine.process(app, true);

        palpix::KvConfiguration configuration(2, 0);
        palpix::KvConfigManager manager(&configuration);
        result = manager.config_toolkit::KvConfigFileManager::runCommandLine(commandLine);
#ifndef KV_TEAR_DOWN_AT_EXIT
        endRun(result);
#endif
    }
    return result;
}

int main(int argc, char **argv)
{
    // The run reports its own failures; this is the last guard, so that
    // nothing thrown outside it (building the model, out of memory) ends the
    // program without an "Error:" line.
    try {
        return run(argc, argv);
    } catch (...) {
        config_toolkit::printMessage(
                QCoreApplication::translate("KvConfigFileManager", "Error: %1")
                        .arg(config_toolkit::currentExceptionError().message()));
        return 1;
    }
}
