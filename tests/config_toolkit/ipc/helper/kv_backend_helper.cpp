// Holds a design open through a backend of its own, in a process of its own,
// for the tests of the lock file beside the design:
//
//   kv_backend_helper SDK DESIGN wait       opens, then waits until killed
//   kv_backend_helper SDK DESIGN generate   opens, then generates until killed
//
// SDK is the base directory of a device-support SDK. The helper prints
// "opened <0|1> <type> <message>" once the open returned, and in the generate
// mode "generated <0|1>" after the first generation, each flushed at once so
// that the test can wait for the line; it exits with 2 on wrong arguments
// and 3 when no backend could be made.

#include "config_toolkit/devicedb/KvDeviceSupportLibraryFinderChain.h"
#include "config_toolkit/devicedb/KvDeviceSupportLibrarySource.h"
#include "config_toolkit/ipc/KvBackendAdapter.h"

#include <QCoreApplication>
#include <QString>
#include <QThread>

#include <cstdio>
#include <string>

namespace {

void say(const std::string &line)
{
    std::fputs((line + "\n").c_str(), stdout);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4
        || (args[3] != QLatin1String("wait") && args[3] != QLatin1String("generate"))) {
        std::fputs("usage: kv_backend_helper SDK DESIGN wait|generate\n", stderr);
        return 2;
    }
    using namespace orvo::config_toolkit;
    const devicedb::KvDeviceSupportLibraryOpenNewFinderChain chain(args[1], devicedb::SDK);
    auto made = KvBackendAdapter::createForLibrary(chain, QString(), false);
    if (!made.hasValue()) {
        std::fprintf(stderr, "%s\n", made.error().message().toLocal8Bit().constData());
        return 3;
    }
    ::orvo::config::ipc::ConfiguratorBackendIf *backend = made.value()->backend();

    ::orvo::config::ipc::KvErr opened;
    backend->openDesignFile(opened, args[2].toStdString());
    say("opened " + std::to_string(opened.success ? 1 : 0) + " "
        + std::to_string(static_cast<int>(opened.type)) + " " + opened.message);

    bool first = true;
    for (;;) {
        if (args[3] == QLatin1String("generate")) {
            ::orvo::config::ipc::KvErr generated;
            backend->generateCode(generated, true);
            if (first)
                say("generated " + std::to_string(generated.success ? 1 : 0));
            first = false;
        } else {
            QThread::msleep(100);
        }
    }
}
