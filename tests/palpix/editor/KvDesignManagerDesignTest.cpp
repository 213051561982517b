// The sensing design manager end to end on a design of its own
// (tests/data/palpix_editor): an SDK built at run time with the sensing
// template and a small family whose device nests the sensing block at
// scv[0].scv[0], the design opened through the real backend, the pin model
// changed, the design saved and opened again. The saved design is compared
// with a golden written by hand (README.md there).
#include "../../config_toolkit/filemanager/KvModifierWorld.h"

#include "palpix/editor/KvDesignManager.h"
#include "palpix/model/KvConfiguration.h"
#include "palpix/model/KvPinEntry.h"
#include "palpix/model/KvPinModel.h"
#include "palpix/model/KvWidgetSet.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace orvo::palpix;

namespace {

QString sensingData(const QString &relative)
{
    return kvtest::dataPath(QStringLiteral("palpix_editor/") + relative);
}

// The device modifier's SDK plus the sensing template and the sensing
// family, whose connectivity is the first synthetic family's with the
// sensing block's description beside it.
bool makeSensingSdk(const QString &root)
{
    const QString devices = root + QStringLiteral("/libraries/zuv-1.2/zuv/devices");
    const QString ip = devices + QStringLiteral("/sense1/vantry/ip");
    if (!kvtest::makeModifierSdk(root)
        || !kvtest::copyDirectory(sensingData(QStringLiteral("devices/sense1")),
                                  devices + QStringLiteral("/sense1"))
        || !QDir().mkpath(root + QStringLiteral("/libraries/personalities-1.4/vox"))
        || !QFile::copy(
            sensingData(QStringLiteral("templates/vox30scv.kvpersonality")),
            root + QStringLiteral("/libraries/personalities-1.4/vox/vox30scv.kvpersonality")))
        return false;
    const QDir synthIp(devices + QStringLiteral("/synth/vantry/ip"));
    for (const QString &name : synthIp.entryList({ QStringLiteral("*.xml") }, QDir::Files)) {
        if (!QFile::copy(synthIp.filePath(name), ip + QLatin1Char('/') + name))
            return false;
    }
    return true;
}

class SdkDesignManager : public KvDesignManager
{
public:
    SdkDesignManager(KvConfiguration *configuration, const QString &root,
                     kvtest::KvScriptedPrompts *prompts)
        : KvDesignManager(configuration, QString(), root + QStringLiteral("/tools"), std::nullopt,
                          nullptr, prompts),
          root(root)
    { }

protected:
    orvo::config_toolkit::KvResultOrError<std::unique_ptr<orvo::config_toolkit::IKvBackendServer>>
    createBackendAdapter(
        const orvo::config_toolkit::devicedb::KvDeviceSupportLibraryFinderChainBase &,
        const QString &tools, bool noLockFile) override
    {
        const orvo::config_toolkit::devicedb::KvDeviceSupportLibraryOpenNewFinderChain sdk(
            root, orvo::config_toolkit::devicedb::SDK);
        return KvDesignFileManager::createBackendAdapter(sdk, tools, noLockFile);
    }
    orvo::config_toolkit::KvResultOrError<QString> toolsDirectory() override
    {
        return root + QStringLiteral("/tools");
    }

private:
    QString root;
};

QString sensePinPath(int port, int pin) { return KvPortPin::formatPath(port, pin); }

// Four rows: CintA and CintB (dedicated), then the button's two electrodes.
void addFourRows(KvConfiguration &configuration)
{
    configuration.widgetSet()->addWidget(KvEnum::WidgetType::MCV_BUTTON, QStringLiteral("M"));
    configuration.pinModel()->rebuild(&configuration);
}

std::vector<QString> rowPaths(const KvConfiguration &configuration)
{
    std::vector<QString> paths;
    for (const KvPinEntry &entry : configuration.pinModel()->entries())
        paths.push_back(entry.portPin().path());
    return paths;
}

} // namespace

TEST(SensingDesign, LoadChangeSaveAndReopen)
{
    kvtest::ScopedEnvironment env;
    env.unset("KV_SUPPORTED_KITS");
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString root = dir.filePath(QStringLiteral("sdk"));
    ASSERT_TRUE(makeSensingSdk(root));
    const QString design = dir.filePath(QStringLiteral("design/sensing.orvo"));
    ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("design"))));
    ASSERT_TRUE(QFile::copy(sensingData(QStringLiteral("sensing.orvo")), design));
    ASSERT_TRUE(QFile(design).setPermissions(QFile::ReadOwner | QFile::WriteOwner));

    QStringList trace;
    {
        KvConfiguration configuration(2, 0);
        addFourRows(configuration);
        SdkDesignManager manager(&configuration, root, new kvtest::KvScriptedPrompts(&trace));
        ASSERT_TRUE(manager.openFile(design)) << trace.join('\n').toStdString();
        ASSERT_EQ(manager.deviceId(), QStringLiteral("SVX-1[0]")) << trace.join('\n').toStdString();
        EXPECT_EQ(manager.sensorCount(), 3);
        EXPECT_EQ(manager.channelCount(), 1);
        EXPECT_EQ(manager.channelValues(), std::vector<QString> { sensePinPath(1, 0) });
        EXPECT_EQ(configuration.peripheralClockHz(), 24000000u);
        EXPECT_EQ(rowPaths(configuration),
                  (std::vector<QString> { sensePinPath(0, 1), sensePinPath(0, 2), QString(),
                                          QString() }));

        // The user gives the two electrodes their pins.
        KvPinModel &pins = *configuration.pinModel();
        pins.setSavedAssignment(2, sensePinPath(0, 0));
        pins.setSavedAssignment(3, sensePinPath(1, 1));
        pins.applySavedAssignments();
        ASSERT_TRUE(manager.saveDesign()) << trace.join('\n').toStdString();
        EXPECT_EQ(manager.sensorCount(), 4);
    }
    EXPECT_PRED_FORMAT2(kvtest::sameText, kvtest::readAll(design),
                        kvtest::readAll(sensingData(QStringLiteral("golden/saved.orvo"))));

    // Opened again, the design gives back what was stored.
    KvConfiguration again(2, 0);
    addFourRows(again);
    SdkDesignManager reopened(&again, root, new kvtest::KvScriptedPrompts(&trace));
    ASSERT_TRUE(reopened.openFile(design)) << trace.join('\n').toStdString();
    EXPECT_EQ(reopened.sensorCount(), 4);
    EXPECT_EQ(reopened.channelCount(), 1);
    EXPECT_EQ(reopened.channelValues(), std::vector<QString> { sensePinPath(1, 0) });
    EXPECT_EQ(rowPaths(again),
              (std::vector<QString> { sensePinPath(0, 1), sensePinPath(0, 2), sensePinPath(0, 0),
                                      sensePinPath(1, 1) }));
}
