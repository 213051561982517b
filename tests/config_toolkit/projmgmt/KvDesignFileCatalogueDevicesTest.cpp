#include "DesignFileTestSupport.h"

#include "config_toolkit/devicedb/KvDeviceCatalogue.h"
#include "config_toolkit/projmgmt/KvDesignFile.h"
#include "config_toolkit/projmgmt/KvDesignFileElementDevice_v2.h"
#include "config_toolkit/projmgmt/KvDesignFileElementDevices.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace orvo::config_toolkit;
using namespace orvo::config_toolkit::projmgmt;
using devicedb::KvDcDevice;
using devicedb::KvDeviceCatalogue;
using devicedb::KvDeviceMap;

namespace {

QDir fixtureDevices()
{
    return QDir(
        kvtest::dataPath(QStringLiteral("devicesupport/sdk/libraries/zuv-1.2/zuv/devices")));
}

// A design's devices resolve against every device of the library, whether
// or not it may still be chosen.
KvDeviceMap everyDevice(const KvDeviceCatalogue &catalogue)
{
    KvDeviceMap map;
    for (auto it = catalogue.allDevices().begin(); it != catalogue.allDevices().end(); ++it)
        map.insert(it.key(), it.value().get());
    return map;
}

// A design on one device of die1 moves to another device of that die: the
// new device takes over the old one's sections, a device the library does
// not know is dropped, and the saved file is the hand-written golden.
TEST(DesignFileWithCatalogue, DeviceMovesToAnotherOfItsDieWithItsSections)
{
    kvtest::ScopedEnvironment env;
    env.unset("KV_SUPPORTED_KITS");
    const KvDeviceCatalogue catalogue(fixtureDevices());
    ASSERT_TRUE(catalogue.supportedDevices().contains("DEV-MOD"));
    const KvDeviceMap all = everyDevice(catalogue);
    const std::vector<const KvDcDevice *> wanted { catalogue.supportedDevices().value("DEV-MOD") };
    const std::unordered_map<std::string, std::string> expectedIds { { "DEV-AVAIL[0]",
                                                                       "DEV-MOD[0]" } };

    QTemporaryDir tmp;
    kvtest::TestContext ctx;
    const QString path =
        kvtest::copyInto(QDir(tmp.path()), kvtest::designData("catalogue_devices.orvo"));
    const QByteArray before = kvtest::readAll(path);
    auto opened = KvDesignFile::open(QFileInfo(path), ctx.context);
    ASSERT_TRUE(opened.hasValue()) << opened.error().message().toStdString();
    KvDesignFile &doc = *opened.value();

    const auto entries = doc.devices()->deviceEntries(all);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].device, all.value("DEV-AVAIL"));
    EXPECT_EQ(entries[1].device, nullptr); // KV9999 is no device of the library

    // A dry run only answers which device becomes which.
    EXPECT_EQ(doc.devices()->setDevices(wanted, all, true), expectedIds);
    EXPECT_FALSE(doc.isModified());

    const KvDesignFileElementPersonalities *sections =
        doc.devices()->deviceElements()[0]->blockConfig();
    EXPECT_EQ(doc.devices()->setDevices(wanted, all, false), expectedIds);
    EXPECT_TRUE(doc.isModified());
    ASSERT_EQ(doc.devices()->deviceElements().size(), 1u);
    EXPECT_EQ(doc.devices()->deviceElements()[0]->blockConfig(), sections);
    EXPECT_EQ(kvtest::readAll(path), before);

    ASSERT_EQ(doc.save(), KvError::success());
    EXPECT_FALSE(doc.isModified());
    const QString golden = kvtest::designData("catalogue_devices.golden.orvo");
    EXPECT_PRED_FORMAT2(kvtest::sameText, kvtest::readAll(path), kvtest::readAll(golden));
    EXPECT_EQ(QDir(tmp.path()).entryList(QDir::Files), QStringList { "catalogue_devices.orvo" });

    KvDesignFile reread(QFileInfo(golden), {}, ctx.context);
    const KvError valid = reread.validate();
    EXPECT_EQ(valid, KvError::success()) << valid.message().toStdString();
    auto again = KvDesignFile::open(QFileInfo(path), ctx.context);
    ASSERT_TRUE(again.hasValue());
    const auto moved = again.value()->devices()->deviceEntries(all);
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(moved[0].device, all.value("DEV-MOD"));
}

} // namespace
