// libFuzzer target of the configuration loader: the file frame (root element,
// tool name, version) and the sensing model's body reader, then, as the
// program does after a load that leaves no errors, the code generator and
// the expansion of the header and source templates (kept in memory, no file
// written). Whatever the bytes, a load ends in success or a failure result:
// never a crash, an uncaught exception or a sanitizer report.

#include "palpix/KvConfigManager.h"
#include "palpix/model/KvConfiguration.h"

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
        palpix::initPalpixResources();
        auto *a = new QCoreApplication(argc, argv);
        palpix::initPalpixApplicationInfo();
        return a;
    }();
    (void)app;
    static palpix::KvConfiguration configuration(2, 0);
    static palpix::KvConfigManager manager(&configuration);

    // The loader prints warnings; keep the fuzzer's output readable.
    std::ostringstream sink;
    std::streambuf *old = std::cout.rdbuf(sink.rdbuf());
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), int(size));
    const bool loaded = !manager.parseXmlText(text).isError();
    // The model must stay writable and checkable after any load.
    std::vector<config_toolkit::KvNotice> notices;
    configuration.notices(notices);
    QString xml;
    manager.generateTexts(xml, nullptr, nullptr);
    // A configuration the program would write: the header and source too.
    if (loaded && configuration.hasNoErrors()) {
        QString header;
        QString source;
        manager.generateTexts(xml, &header, &source);
    }
    std::cout.rdbuf(old);
    return 0;
}
