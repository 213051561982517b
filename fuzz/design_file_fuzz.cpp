// Design files come from anywhere: whatever the reader is given, it loads
// or refuses without crashing, validation never fails hard, and a design
// that loads is saved in a form that saves again to the same bytes. A design
// that loads is then opened by the design manager over the synthetic device
// library and checked by the design and device validators, whose notices
// must come out alike when asked twice.
#include "config_toolkit/KvToolVersionInfo.h"
#include "config_toolkit/config_hw/KvDesignManager.h"
#include "config_toolkit/config_hw/eval/KvToolkitServices.h"
#include "config_toolkit/content/KvExplicitLocationPathUtils.h"
#include "config_toolkit/content/KvPersonalityTemplateManager.h"
#include "config_toolkit/devicedb/KvDesignFileContext.h"
#include "config_toolkit/devicedb/KvDeviceCatalogue.h"
#include "config_toolkit/projmgmt/KvDesignFile.h"
#include "config_toolkit/validation/KvDesignDeviceValidator.h"
#include "config_toolkit/validation/KvDesignValidator.h"
#include "config_toolkit/xml_utils/KvXmlPatternsLeaks.h"
#include "config_toolkit/xml_utils/KvXmlSchemaCache.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>
#include <exception>
#include <vector>

using namespace orvo::config_toolkit;

KV_SUPPRESS_XMLPATTERNS_LEAKS

namespace {

// The mini library's SDK layout, found beside this source.
QDir miniLibrary()
{
    return QDir(QFileInfo(QStringLiteral(__FILE__))
                    .absoluteDir()
                    .filePath(QStringLiteral("../tests/data/devicesupport/sdk")));
}

// The synthetic device library of the tests, found beside this source.
QDir syntheticDevices()
{
    return QDir(QFileInfo(QStringLiteral(__FILE__))
                    .absoluteDir()
                    .filePath(QStringLiteral("../tests/data/chip_builder/devices")));
}

struct Harness
{
    Harness()
        : paths(miniLibrary()), toolVersion(readToolVersionInfo()),
          schemas(KvVersion(1, 0, -1, -1)),
          context(&paths, &templates, &toolVersion, nullptr, &schemas)
    {
        // The templates the mini library installs; every other template an
        // input names becomes a placeholder.
        templates.scanTemplates(paths, context);
        if (templates.allTemplates().empty())
            abort(); // the library was not found: the run would test nothing
        input = dir.filePath("input.orvo");
        saved = dir.filePath("saved.orvo");

        // Every synthetic device may be chosen; content as one directory,
        // so no library check runs per input.
        qunsetenv("KV_SUPPORTED_KITS");
        catalogue = std::make_unique<devicedb::KvDeviceCatalogue>(syntheticDevices());
        if (catalogue->supportedDevices().isEmpty())
            abort();
        oneDirectory =
            std::make_unique<content::KvExplicitLocationPathUtils>(miniLibrary(), QDir(), 3);
        services.pathUtils = oneDirectory.get();
        services.templateManager = &templates;
        services.toolVersion = toolVersion;
        services.deviceCatalogue = catalogue.get();
        services.personalitySchemas = schemas.hardwarePersonalitySchemas();
        services.makeDesignValidator = validation::makeDesignValidator;
        services.makeDeviceValidator = validation::makeDeviceValidator;
    }

    content::KvExplicitLocationPathUtils paths;
    content::KvPersonalityTemplateManager templates;
    KvToolVersionInfo toolVersion;
    xml_utils::KvXmlSchemaCache schemas;
    KvDesignFileContext context;
    QTemporaryDir dir;
    QString input;
    QString saved;
    std::unique_ptr<devicedb::KvDeviceCatalogue> catalogue;
    std::unique_ptr<content::KvExplicitLocationPathUtils> oneDirectory;
    config_hw::KvToolkitServices services;
};

Harness *harness = nullptr;

// The design's notices through the manager; twice alike. A device the
// library does not have is a refusal, not a finding.
void checkNotices(std::unique_ptr<projmgmt::KvDesignFile> file)
{
    std::unique_ptr<config_hw::KvDesignManager> manager;
    try {
        manager = std::make_unique<config_hw::KvDesignManager>(std::move(file), &harness->services);
    } catch (const std::exception &) {
        return;
    }
    const std::vector<KvDesignNotice> first = manager->notices();
    for (const KvDesignNotice &notice : first) {
        if (notice.severity < 0 || notice.severity > 2)
            abort();
    }
    if (manager->notices() != first)
        abort();
}

QByteArray readAll(const QString &path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static QCoreApplication app(*argc, *argv);
    // Duplicate personalities are logged; thousands of inputs make noise only.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    static Harness instance; // after the application: destroyed before it
    harness = &instance;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    {
        QFile f(harness->input);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            abort();
        f.write(reinterpret_cast<const char *>(data), qint64(size));
    }
    const QFileInfo input(harness->input);
    projmgmt::KvDesignFile probe(input, {}, harness->context);
    probe.validate();

    auto opened = projmgmt::KvDesignFile::open(input, harness->context);
    if (!opened.hasValue())
        return 0;
    if (opened.value()->saveAs(QFileInfo(harness->saved)).isError())
        abort();
    const QByteArray first = readAll(harness->saved);

    auto reopened = projmgmt::KvDesignFile::open(QFileInfo(harness->saved), harness->context);
    if (!reopened.hasValue())
        abort(); // what we wrote must read back
    if (reopened.value()->save().isError())
        abort();
    if (readAll(harness->saved) != first)
        abort();

    checkNotices(std::move(reopened.value()));
    return 0;
}
