// One design holds at most 64 devices, whoever names them: a design file
// from elsewhere, a create request or a new device list. Beyond the bound
// the operation is refused by its normal result before any device design
// is built, and nothing is opened, created or written; at the bound it is
// taken, within a memory budget that a child process (this test program
// again, running only the operation) measures.

#include "KvBackendTestSupport.h"

#include "common/KvProcessChecks.h"
#include "common/KvTestUtil.h"

#include "config_toolkit/projmgmt/KvDesignFileElementDevices.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using kvtest::KvBackendWorld;
using orvo::config_toolkit::projmgmt::KvDesignFileElementDevices;
namespace ipc = orvo::config::ipc;

namespace {

const char *const boundChildOperation = "KV_DEVICE_BOUND_CHILD";
const char *const boundChildReport = "KV_DEVICE_BOUND_REPORT";

// The heavier device of the shared fixture (a chip whose personalities are
// evaluated), named again and again: every id is a device of its own, so
// repeating one never slips past the bound.
const char boundDevice[] = "SYN5-CAT";

std::vector<std::string> boundIds(int count)
{
    return std::vector<std::string>(size_t(count), boundDevice);
}

// A design file naming the device `count` times, without personalities.
QByteArray boundDesign(int count)
{
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                     "<Design version=\"12\" xmlns=\"http://orvo.example/xsd/kvdesignfile_v3\">\n"
                     "  <ToolInfo version=\"2.1.0\"/>\n  <Devices>\n";
    for (int i = 0; i < count; ++i)
        xml += QByteArray("    <Device mpn=\"") + boundDevice
            + "\"><BlockConfig/><Netlist/></Device>\n";
    return xml + "  </Devices>\n  <Libraries/>\n</Design>\n";
}

QString boundRefusal(int count)
{
    return QStringLiteral("A design holds at most 64 devices; this one names %1.").arg(count);
}

class BackendDeviceBound : public ::testing::Test
{
protected:
    BackendDeviceBound() : handler(backend.makeHandler()) { }

    bool holdsDesign()
    {
        ipc::KvErr err;
        handler->saveDesignFile(err, KvBackendWorld::utf8(backend.designPath()));
        return err.message != "No design file is open";
    }

    KvBackendWorld backend;
    std::unique_ptr<orvo::config_toolkit::ipc::impl::KvConfiguratorBackendImpl> handler;
};

// A design file naming 65 devices: refused as an invalid design file naming
// the bound; no lock file is left, nothing is open and the file is the very
// same bytes.
TEST_F(BackendDeviceBound, openingAFileOverTheBoundIsRefused)
{
    const QString path = backend.root.filePath(QStringLiteral("many.orvo"));
    const QByteArray bytes = boundDesign(65);
    ASSERT_TRUE(kvtest::writeAll(path, bytes));
    const QDateTime modified = QFileInfo(path).lastModified();

    ipc::KvErr err;
    handler->openDesignFile(err, KvBackendWorld::utf8(path));
    EXPECT_FALSE(err.success);
    EXPECT_EQ(err.type, ipc::KvErrType::INVALID_DESIGN_FILE);
    EXPECT_EQ(err.message, backend.withLibraryCheck(boundRefusal(65)));
    EXPECT_FALSE(holdsDesign());
    EXPECT_FALSE(QFileInfo::exists(KvBackendWorld::lockOf(path)));
    EXPECT_EQ(kvtest::readAll(path), bytes);
    EXPECT_EQ(QFileInfo(path).lastModified(), modified);
}

// A create request naming 65 devices onto the path of an existing design:
// refused naming the bound; the design open before is closed (create
// closes first), the file at the path is the very same bytes, no lock.
TEST_F(BackendDeviceBound, creatingOverTheBoundIsRefused)
{
    const QString path = backend.designPath();
    const QByteArray bytes = kvtest::readAll(path);
    ASSERT_FALSE(bytes.isEmpty());
    ipc::KvErr err;
    handler->openDesignFile(err, KvBackendWorld::utf8(path));
    ASSERT_TRUE(err.success) << err.message;

    handler->createDesignFile(err, boundIds(65), KvBackendWorld::utf8(path));
    EXPECT_FALSE(err.success);
    EXPECT_EQ(err.type, ipc::KvErrType::UNSPECIFIED);
    EXPECT_EQ(err.message, backend.withLibraryCheck(boundRefusal(65)));
    EXPECT_FALSE(holdsDesign());
    EXPECT_FALSE(QFileInfo::exists(KvBackendWorld::lockOf(path)));
    EXPECT_EQ(kvtest::readAll(path), bytes);

    // A new path is not written either.
    const QString fresh = backend.root.filePath(QStringLiteral("fresh.orvo"));
    handler->createDesignFile(err, boundIds(65), KvBackendWorld::utf8(fresh));
    EXPECT_EQ(err.message, backend.withLibraryCheck(boundRefusal(65)));
    EXPECT_FALSE(QFileInfo::exists(fresh));
    EXPECT_FALSE(QFileInfo::exists(KvBackendWorld::lockOf(fresh)));
}

// A new device list of 65: refused naming the bound, with or without a
// design open; the open design keeps its devices and stays unmodified.
TEST_F(BackendDeviceBound, settingDevicesOverTheBoundIsRefused)
{
    ipc::KvErr err;
    handler->setDevices(err, boundIds(65));
    EXPECT_FALSE(err.success);
    EXPECT_EQ(err.message, KvBackendWorld::utf8(boundRefusal(65)));

    handler->openDesignFile(err, KvBackendWorld::utf8(backend.designPath()));
    ASSERT_TRUE(err.success) << err.message;
    std::vector<ipc::KvDcDevice> before;
    handler->getDesignDevices(before);
    ASSERT_EQ(before.size(), 3u);

    handler->setDevices(err, boundIds(65));
    EXPECT_FALSE(err.success);
    EXPECT_EQ(err.type, ipc::KvErrType::UNSPECIFIED);
    EXPECT_EQ(err.message, KvBackendWorld::utf8(boundRefusal(65)));
    std::vector<ipc::KvDcDevice> after;
    handler->getDesignDevices(after);
    EXPECT_EQ(after, before);
    EXPECT_FALSE(handler->isModified());
}

// At the bound the design file opens and the create request writes the
// design. Each runs in a child process that reports its peak resident
// memory, reset just before the operation, and the peak after it: the
// address sanitizer's quarantine (turned off in the child) would count
// freed memory as in use, and this process's own peak is that of all its
// tests.
class BackendDeviceBoundAtLimit : public ::testing::TestWithParam<const char *>
{
};

TEST_P(BackendDeviceBoundAtLimit, isTakenWithinTheMemoryBudget)
{
    const QList<QByteArray> figures = kvtest::runMeasuringChild(
        QStringLiteral("BackendDeviceBoundChild.DISABLED_RunsTheOperation"), boundChildReport,
        { QStringLiteral("%1=%2").arg(boundChildOperation, GetParam()) });
    ASSERT_EQ(figures.size(), 3);
    const qint64 before = figures[0].toLongLong();
    const qint64 peak = figures[1].toLongLong();
    ASSERT_GT(before, 0);
    const qint64 grown = peak - before;
    RecordProperty("peak_growth_mb", std::to_string(grown / (1024 * 1024)));
    RecordProperty("milliseconds", figures[2].toStdString());
    EXPECT_LT(grown, qint64(512) * 1024 * 1024) << "peak " << peak << " before " << before;
}

INSTANTIATE_TEST_SUITE_P(Operations, BackendDeviceBoundAtLimit,
                         ::testing::Values("open", "create"));

// The operation at the bound, run only as the child of the test above.
TEST(BackendDeviceBoundChild, DISABLED_RunsTheOperation)
{
    const QString operation = qEnvironmentVariable(boundChildOperation);
    if (operation.isEmpty())
        GTEST_SKIP();
    KvBackendWorld backend;
    auto handler = backend.makeHandler();
    const QString path = backend.root.filePath(QStringLiteral("bound.orvo"));
    if (operation == QLatin1String("open")) {
        ASSERT_TRUE(kvtest::writeAll(path, boundDesign(64)));
    }

    const qint64 before = kvtest::resetPeakMemory();
    QElapsedTimer timer;
    timer.start();
    ipc::KvErr err;
    if (operation == QLatin1String("open"))
        handler->openDesignFile(err, KvBackendWorld::utf8(path));
    else
        handler->createDesignFile(err, boundIds(64), KvBackendWorld::utf8(path));
    const qint64 elapsed = timer.elapsed();
    const qint64 peak = kvtest::memoryStatus("VmHWM");
    ASSERT_TRUE(err.success) << err.message;

    std::vector<ipc::KvDcDevice> devices;
    handler->getDesignDevices(devices);
    ASSERT_EQ(devices.size(), 64u);
    EXPECT_EQ(devices.back().id, "SYN5-CAT[63]");
    EXPECT_TRUE(QFileInfo::exists(KvBackendWorld::lockOf(path)));
    ASSERT_TRUE(kvtest::writeAll(qEnvironmentVariable(boundChildReport),
                                 QByteArray::number(before) + ' ' + QByteArray::number(peak) + ' '
                                     + QByteArray::number(elapsed)));
}

} // namespace
