// libFuzzer target of the configuration loader: the file frame (root element,
// tool name, version) and the sensing model's body reader. Whatever the
// bytes, a load ends in success or a failure result: never a crash, an
// uncaught exception or a sanitizer report.

#include "config_toolkit/KvApplicationInfo.h"
#include "palpix/KvConfigManager.h"
#include "palpix/KvConfiguration.h"

#include <QCoreApplication>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <iostream>
#include <sstream>

using namespace orvo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static int argc = 1;
    static char name[] = "config_loader_fuzz";
    static char *argv[] = { name, nullptr };
    static QCoreApplication *app = [] {
        auto *a = new QCoreApplication(argc, argv);
        config_toolkit::initApplicationInfo(QStringLiteral("PalPix Configurator"), 2, 0, 0, 1483);
        return a;
    }();
    (void)app;
    static palpix::KvConfiguration configuration(2, 0);
    static palpix::KvConfigManager manager(&configuration);

    // The loader prints warnings; keep the fuzzer's output readable.
    std::ostringstream sink;
    std::streambuf *old = std::cout.rdbuf(sink.rdbuf());
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), int(size));
    manager.parseXmlText(text);
    // The model must stay writable and checkable after any load.
    std::vector<config_toolkit::KvNotice> notices;
    configuration.notices(notices);
    QString xml;
    manager.generateTexts(xml, nullptr, nullptr);
    std::cout.rdbuf(old);
    return 0;
}
