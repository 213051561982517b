// The memory a data file takes while it is read: a container made at test
// time inflates to a large valid document, and a child process (this test
// program again, running only the reading half) reads it and reports its
// peak resident memory. The document is held once: no second copy as
// UTF-16, no array grown by doubling.
#include "config_toolkit/zuv_arch/KvIpConnectivityReader.h"
#include "config_toolkit/zuv_arch/KvPinsReader.h"

#include "common/KvDataFileContainer.h"
#include "common/KvProcessChecks.h"
#include "common/KvTestUtil.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace orvo::config_toolkit;

namespace {

const char *const memoryChildFile = "KV_DATA_FILE_MEMORY_CHILD";
const char *const memoryChildReader = "KV_DATA_FILE_MEMORY_READER";
const char *const memoryChildReport = "KV_DATA_FILE_MEMORY_REPORT";

// A valid document of about `size` bytes: one real record of the reader's
// kind, padded with comments that the reader passes over, so that what is
// measured is the document and not the records built from it.
QByteArray largeDocument(const QByteArray &reader, int size)
{
    const QByteArray comment = "<!-- " + QByteArray(1013, 'c') + " -->\n";
    QByteArray padding;
    padding.reserve(size + comment.size());
    while (padding.size() < size)
        padding += comment;
    if (reader == "pins") {
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
               "<Pins xmlns=\"http://orvo.example/xsd/kvdatapins_v1\" xml_version=\"1\">\n"
               "<Pads>\n"
            + padding
            + "<Pad number=\"0\" name=\"VDDD\" type=\"PWR\" io_supply=\"VDDD\" die=\"d\"/>\n"
              "</Pads>\n</Pins>\n";
    }
    return "<ArchIP xml_version=\"1\" type=\"t\" display_name=\"d\" jux_name=\"t\" "
           "jux_version=\"1\">\n"
        + padding
        + "<Port name=\"a\" width=\"1\" type=\"ANALOG\" direction=\"INPUT\"/>\n</ArchIP>\n";
}

class DataFileMemory : public ::testing::TestWithParam<const char *>
{
};

TEST_P(DataFileMemory, PeakStaysNearTheDocumentSize)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const int documentSize = 32 * 1024 * 1024;
    const QString container = dir.filePath(QStringLiteral("large.kvdata"));
    {
        const QByteArray document = largeDocument(GetParam(), documentSize);
        ASSERT_TRUE(kvtest::writeAll(container, kvtest::containerOf(document)));
    }
    const QList<QByteArray> figures = kvtest::runMeasuringChild(
        QStringLiteral("DataFileMemoryChild.DISABLED_ReadsTheNamedFile"), memoryChildReport,
        { QStringLiteral("%1=%2").arg(memoryChildFile, container),
          QStringLiteral("%1=%2").arg(memoryChildReader, GetParam()) });
    ASSERT_EQ(figures.size(), 2);
    const qint64 before = figures[0].toLongLong();
    const qint64 peak = figures[1].toLongLong();
    ASSERT_GT(before, 0);
    const double ratio = double(peak - before) / documentSize;
    RecordProperty("peak_ratio", QByteArray::number(ratio, 'f', 2).toStdString());
    EXPECT_LT(ratio, 2.5) << "peak " << peak << " before " << before;
}

INSTANTIATE_TEST_SUITE_P(Readers, DataFileMemory, ::testing::Values("pins", "ipconnectivity"));

// The reading half, run only as the child of the test above.
TEST(DataFileMemoryChild, DISABLED_ReadsTheNamedFile)
{
    const QString path = qEnvironmentVariable(memoryChildFile);
    if (path.isEmpty())
        GTEST_SKIP();
    const qint64 before = kvtest::memoryStatus("VmRSS");
    bool read = false;
    if (qEnvironmentVariable(memoryChildReader) == QLatin1String("pins")) {
        const auto pins = devicedb::readPins(path, false);
        read = pins.hasValue();
        EXPECT_TRUE(read) << pins.error().message().toStdString();
    } else {
        const auto ip = devicedb::readIpConnectivity(path, false);
        read = ip.hasValue();
        EXPECT_TRUE(read) << ip.error().message().toStdString();
    }
    const qint64 peak = kvtest::memoryStatus("VmHWM");
    ASSERT_TRUE(kvtest::writeAll(qEnvironmentVariable(memoryChildReport),
                                 QByteArray::number(before) + ' ' + QByteArray::number(peak)));
}

} // namespace
