/*
 * Checks the version readers and the library checks against the fixture device-support library in
 * both of its on-disk layouts, using the real path utilities. Each test builds the paths for one
 * layout, reads the library, personalities and device-database versions, and expects both checks
 * to succeed.
 */
#include "config_toolkit/content/KvExplicitLocationPathUtils.h"
#include "config_toolkit/devicedb/KvDeviceSupportLibraryVersion.h"

#include "common/KvTestUtil.h"

#include <gtest/gtest.h>

using namespace orvo::config_toolkit;
using namespace orvo::config_toolkit::content;

namespace {

// The fixture library in its two layouts, through the real path utilities:
// the versions are found where each layout keeps them and pass both checks.
TEST(LibraryFixture, SdkLayoutVersions)
{
    KvExplicitLocationPathUtils paths(QDir(kvtest::dataPath(QStringLiteral("devicesupport/sdk"))));
    // A -1 marks an unset version part here and in every expected version below.
    EXPECT_EQ(devicedb::readDeviceSupportLibraryVersion(paths).value(), KvVersion(3, 0, 1, -1));
    EXPECT_EQ(devicedb::readPersonalitiesVersion(paths).value(), KvVersion(1, 4, -1, -1));
    EXPECT_EQ(devicedb::readDeviceDatabaseVersion(paths).value(), KvVersion(1, 3, 0, -1));
    EXPECT_EQ(devicedb::checkDeviceSupportLibrary(paths), KvError::success());
    EXPECT_EQ(devicedb::checkDeviceSupportLibraryForDesign(paths), KvError::success());
}

TEST(LibraryFixture, PlainLayoutVersions)
{
    const QDir base(kvtest::dataPath(QStringLiteral("devicesupport/plain")));
    // Unlike the SDK layout, the plain layout gives its library and tools folders separately under
    // one base folder, plus the further argument 2.
    KvExplicitLocationPathUtils paths(QDir(base.filePath(QStringLiteral("library"))),
                                      QDir(base.filePath(QStringLiteral("tools"))), 2);
    EXPECT_EQ(devicedb::readDeviceSupportLibraryVersion(paths).value(), KvVersion(2, 0, -1, -1));
    EXPECT_EQ(devicedb::readPersonalitiesVersion(paths).value(), KvVersion(1, 0, -1, -1));
    EXPECT_EQ(devicedb::readDeviceDatabaseVersion(paths).value(), KvVersion(1, 1, 2, -1));
    EXPECT_EQ(devicedb::checkDeviceSupportLibrary(paths), KvError::success());
    EXPECT_EQ(devicedb::checkDeviceSupportLibraryForDesign(paths), KvError::success());
}

} // namespace
