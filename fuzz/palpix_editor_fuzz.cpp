// A sensing personality comes from the design's device data and its
// templates, so the editor takes whatever ids, values and choices it holds.
// Each input is one personality, read by the sensing design manager and
// then written back from a fixed pin table of four rows. Whatever it holds:
// - the load never crashes, and the counts it keeps reach no further than
//   the highest mux index the personality has, nor past the manager's bound
//   on mux arms (the channel list is exactly as long as its count);
// - the store leaves the personality holding the rows, their names, the
//   capacitor count and the channels right after the rows, and a second
//   store changes nothing.
// The manager works on the device modifier's design (tests/data/
// device_modifier) opened through the real backend, with a backend between
// the proxy and the handler that offers the sensing template on blk[0] and
// keeps the fuzzed personality at scv[0].scv[0].
//
// Input: one parameter per line; a line is the id, a TAB, the value, then
// for each choice a TAB, the choice id, '|' and its display name.
#include "../tests/config_toolkit/filemanager/KvModifierSdk.h"
#include "../tests/config_toolkit/filemanager/KvProxyBackend.h"
#include "../tests/config_toolkit/filemanager/KvScriptedPrompts.h"

#include "config_toolkit/devicedb/KvDeviceSupportLibraryFinderChain.h"
#include "config_toolkit/devicedb/KvDeviceSupportLibrarySource.h"
#include "config_toolkit/filemanager/KvDesignFileDeviceModifier.h"
#include "config_toolkit/ipc/KvBackendAdapter.h"
#include "config_toolkit/xml_utils/KvXmlPatternsLeaks.h"

#include "palpix/editor/KvDesignManager.h"
#include "palpix/model/KvConfiguration.h"
#include "palpix/model/KvPinEntry.h"
#include "palpix/model/KvPinModel.h"
#include "palpix/model/KvWidgetSet.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUndoStack>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using namespace orvo::config_toolkit;
using orvo::palpix::KvConfiguration;
using orvo::palpix::KvDesignManager;
namespace wire = orvo::config::ipc;

KV_SUPPRESS_XMLPATTERNS_LEAKS

namespace {

const std::string sensingLocation = "scv[0].scv[0]";

QString testData(const char *relative)
{
    return QFileInfo(QStringLiteral(__FILE__))
        .absoluteDir()
        .filePath(QStringLiteral("../tests/data/") + QLatin1String(relative));
}

// Keeps the fuzzed personality and applies parameter changes to it.
class SensingKeeper : public kvtest::KvProxyBackend
{
public:
    using KvProxyBackend::KvProxyBackend;

    std::vector<wire::KvParam> params;
    int changes = 0;

    void getPersonality(wire::KvPersonalityResult &r, const std::string &location,
                        const std::string &deviceId) override
    {
        if (location != sensingLocation) {
            KvProxyBackend::getPersonality(r, location, deviceId);
            return;
        }
        r.error.success = true;
        r.personality.parameters = params;
        r.__isset.personality = true;
    }
    void setParamValue(wire::KvErr &r, const std::string &location, const std::string &paramId,
                       const std::string &value, const std::string &deviceId) override
    {
        if (location != sensingLocation) {
            KvProxyBackend::setParamValue(r, location, paramId, value, deviceId);
            return;
        }
        ++changes;
        kvtest::storeParamValue(params, paramId, value);
        r.success = true;
    }

    const std::string *valueOf(const std::string &id) const
    {
        for (const wire::KvParam &param : params) {
            if (param.id == id)
                return &param.value;
        }
        return nullptr;
    }
};

class FuzzSensingManager : public KvDesignManager
{
public:
    FuzzSensingManager(KvConfiguration *configuration, const QString &root,
                       KvDesignFileUserPrompts *prompts)
        : KvDesignManager(configuration, QString(), root + QStringLiteral("/tools"), std::nullopt,
                          nullptr, prompts),
          root(root)
    { }

    SensingKeeper *keeper = nullptr;
    using KvDesignManager::storePinParameters;

protected:
    KvResultOrError<std::unique_ptr<IKvBackendServer>>
    createBackendAdapter(const devicedb::KvDeviceSupportLibraryFinderChainBase &,
                         const QString &tools, bool noLockFile) override
    {
        const devicedb::KvDeviceSupportLibraryOpenNewFinderChain sdk(root, devicedb::SDK);
        auto made = KvDesignFileManager::createBackendAdapter(sdk, tools, noLockFile);
        if (!made.hasValue())
            return made;
        auto server =
            std::make_unique<kvtest::KvInnerServer<SensingKeeper>>(std::move(made.value()));
        keeper = &server->inner;
        wire::KvPersonalityTemplate offered;
        offered.id = "fz_vox30scv";
        keeper->serveTemplates("blk[0]", { offered });
        return std::unique_ptr<IKvBackendServer>(std::move(server));
    }
    KvResultOrError<QString> toolsDirectory() override { return root + QStringLiteral("/tools"); }

private:
    QString root;
};

struct Harness
{
    QTemporaryDir dir;
    KvConfiguration configuration { 2, 0 };
    std::unique_ptr<FuzzSensingManager> manager;
};

Harness *harness = nullptr;

std::vector<std::string> split(const std::string &text, char separator)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = text.find(separator, start);
        parts.push_back(
            text.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos)
            return parts;
        start = at + 1;
    }
}

std::vector<wire::KvParam> decode(const std::string &input)
{
    std::vector<wire::KvParam> params;
    for (const std::string &line : split(input, '\n')) {
        if (line.empty())
            continue;
        const std::vector<std::string> fields = split(line, '\t');
        wire::KvParam param;
        param.id = fields[0];
        if (fields.size() > 1)
            param.value = fields[1];
        for (std::size_t i = 2; i < fields.size(); ++i) {
            const std::size_t bar = fields[i].find('|');
            wire::KvParamChoice choice;
            choice.id = fields[i].substr(0, bar);
            if (bar != std::string::npos)
                choice.displayName = fields[i].substr(bar + 1);
            param.choices.push_back(choice);
        }
        params.push_back(std::move(param));
    }
    return params;
}

bool isMux(const std::string &id) { return id.compare(0, 10, "sense#MUX#") == 0; }

// The index of a mux id read with the standard library's conversion: the id
// without any "sense#MUX#", 0 when that is not a number, none (-1) when its
// digits overflow an int (the manager skips those).
long muxIndex(std::string id)
{
    const std::string prefix = "sense#MUX#";
    for (std::size_t at = id.find(prefix); at != std::string::npos; at = id.find(prefix, at))
        id.erase(at, prefix.size());
    errno = 0;
    const long index = std::strtol(id.c_str(), nullptr, 10);
    if (errno == ERANGE || index < INT_MIN || index > INT_MAX)
        return -1;
    return index;
}

void check(bool holds, const char *what)
{
    if (!holds) {
        fprintf(stderr, "palpix_editor_fuzz: %s\n", what);
        abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("KV_SUPPORTED_KITS", "");
    // Both stay alive to the end of the process: Qt's offscreen platform
    // frees its screens at no point a sanitizer would wait for.
    new QApplication(*argc, *argv);
    Harness &made = *new Harness;
    harness = &made;
    const QString root = made.dir.filePath(QStringLiteral("sdk"));
    const QString design = made.dir.filePath(QStringLiteral("design/design.orvo"));
    if (!made.dir.isValid() || !kvtest::makeModifierSdk(root, testData(""))
        || !QDir().mkpath(made.dir.filePath(QStringLiteral("design")))
        || !QFile::copy(testData("device_modifier/design.orvo"), design)
        || !QFile(design).setPermissions(QFile::ReadOwner | QFile::WriteOwner))
        abort();
    // Four rows: CintA and CintB (dedicated), then the button's two electrodes.
    made.configuration.widgetSet()->addWidget(orvo::palpix::KvEnum::WidgetType::MCV_BUTTON,
                                              QStringLiteral("M"));
    made.configuration.pinModel()->rebuild(&made.configuration);
    made.manager = std::make_unique<FuzzSensingManager>(&made.configuration, root,
                                                        new kvtest::KvScriptedPrompts(nullptr));
    if (!made.manager->openFile(design) || !made.manager->keeper)
        abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *bytes, size_t size)
{
    FuzzSensingManager &manager = *harness->manager;
    SensingKeeper &keeper = *manager.keeper;
    keeper.params = decode(std::string(reinterpret_cast<const char *>(bytes), size));
    long highestMux = -1;
    for (const wire::KvParam &param : keeper.params) {
        if (isMux(param.id))
            highestMux = std::max(highestMux, muxIndex(param.id));
    }
    const long reach = std::min(highestMux + 1, long(KvDesignManager::maxMuxArms));

    check(manager.loadPersonality(), "load failed");
    check(manager.sensorCount() >= 0 && manager.channelCount() >= 0, "negative count");
    check(manager.sensorCount() + manager.channelCount() <= reach, "count past the mux indices");
    check(int(manager.channelValues().size()) == manager.channelCount(), "channel list size");

    const std::vector<QString> channels = manager.channelValues();
    check(manager.storePinParameters(), "store failed");
    const orvo::palpix::KvPinModel &pins = *harness->configuration.pinModel();
    const auto holds = [&keeper](const std::string &id, const std::string &value) {
        const std::string *found = keeper.valueOf(id);
        return found ? *found == value : value.empty();
    };
    check(holds("SensorCount", "4"), "SensorCount");
    check(holds("CapacitorCount", "2"), "CapacitorCount");
    for (int n = 0; n < pins.rowCount(); ++n) {
        check(
            holds("sense#MUX#" + std::to_string(n), pins.entryAt(n).portPin().path().toStdString()),
            "row pin");
        check(holds("SensorName" + std::to_string(n), pins.entryAt(n).name().toStdString()),
              "row name");
    }
    for (std::size_t k = 0; k < channels.size(); ++k)
        check(holds("sense#MUX#" + std::to_string(4 + k), channels[k].toStdString()), "channel");

    keeper.changes = 0;
    manager.storePinParameters();
    check(keeper.changes == 0, "a second store changed the personality");
    manager.undoStack()->clear();
    return 0;
}
