// Every reader of what a library, a template or a design brings, over a path
// that is no regular file: a link to /dev/zero and a FIFO. Each refuses it
// with its own open-error text, before reading anything and without waiting
// for a writer. (Here because this suite links every reader.)
#include "config_toolkit/config_hw/KvLockedResourcesManager.h"
#include "config_toolkit/devicedb/KvDcDevice.h"
#include "config_toolkit/devicedb/KvDesignFileContext.h"
#include "config_toolkit/devicedb/KvDeviceCatalogue.h"
#include "config_toolkit/devicedb/KvDeviceSupportLibraryVersion.h"
#include "config_toolkit/devicedb/KvDieViews.h"
#include "config_toolkit/devicedb/KvIpConnectivityIndex.h"
#include "config_toolkit/devicedb/KvZuvVantryArchView.h"
#include "config_toolkit/migration/KvMigrationDescription.h"
#include "config_toolkit/personalities/KvPersonalityTemplateReader.h"
#include "config_toolkit/projmgmt/KvDesignFile.h"
#include "config_toolkit/schematic/KvSchematicGenerator.h"
#include "config_toolkit/xml_utils/KvDesignFilePaths.h"
#include "config_toolkit/xml_utils/KvXmlSchema.h"
#include "config_toolkit/xml_utils/KvXmlSchemaCache.h"
#include "config_toolkit/zuv_arch/KvIpConnectivityReader.h"
#include "config_toolkit/zuv_arch/KvModulePackageReader.h"
#include "config_toolkit/zuv_arch/KvPinsReader.h"

#include "common/KvTestUtil.h"

#include <QElapsedTimer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <thread>

using namespace orvo::config_toolkit;

namespace {

// A reader that accepts the path gives the marker "<read>", which matches none of the expected
// texts, so a reader that reads a device or FIFO shows as a mismatch instead of an empty failure.
template<typename T>
QString failureOf(const KvResultOrError<T> &result)
{
    return result.hasValue() ? QStringLiteral("<read>") : result.error().message();
}

// One reader under test: a function from a path to the text of its failure, and the text it must
// give.
struct LibraryReaderCase
{
    // Names the case in gtest output and in the test name, and picks the file name the path gets
    // (libraryReaderFileName).
    const char *title;
    // The failure the reader gives for the path (or "<read>").
    QString (*read)(const QString &path);
    // The failure expected, %1 the path.
    const char *expected;
};

// gtest prints a parameter through this overload, so a failing case is shown by its title instead
// of its bytes.
void PrintTo(const LibraryReaderCase &c, std::ostream *os) { *os << c.title; }

// The template reader checks against schemas, so it gets a schema cache for version 1.0 as the
// only non-null member of its context.
QString readTemplate(const QString &path)
{
    xml_utils::KvXmlSchemaCache schemas { KvVersion(1, 0, -1, -1) };
    KvDesignFileContext context { nullptr, nullptr, nullptr, nullptr, &schemas };
    return failureOf(personalities::readPersonalityTemplate(QFileInfo(path), context));
}

// Opening a design is expected to fail before the context is used, so all five members are null.
QString readDesign(const QString &path)
{
    KvDesignFileContext context { nullptr, nullptr, nullptr, nullptr, nullptr };
    return failureOf(projmgmt::KvDesignFile::open(QFileInfo(path), context));
}

// Sixteen readers, each paired with its own open-error text; the two with an empty expectation
// give no text for the path at all.
const LibraryReaderCase libraryReaderCases[] = {
    { "DataFile", [](const QString &p) { return failureOf(devicedb::readPins(p, false)); },
      "%1: Not a regular file" },
    { "View", [](const QString &p) { return failureOf(devicedb::readVantryArchView(p, false)); },
      "%1: Not a regular file" },
    { "NabroView", [](const QString &p) { return failureOf(devicedb::readNabroDieView(p, false)); },
      "%1: Not a regular file" },
    { "IpConnectivity",
      [](const QString &p) { return failureOf(devicedb::readIpConnectivity(p, false)); },
      "Could not open file: %1" },
    { "ModulePackage",
      [](const QString &p) { return failureOf(devicedb::readModulePackage(p, false)); },
      "Could not open file %1 : Not a regular file" },
    { "DeviceAttributes",
      [](const QString &p) { return failureOf(devicedb::readDeviceAttributes(p)); },
      "Cannot open file '%1'" },
    { "DeviceVendor", [](const QString &p) { return failureOf(devicedb::readDeviceVendor(p)); },
      "Cannot open file '%1'. Device vendor not loaded." },
    { "VersionFile",
      [](const QString &p) { return failureOf(devicedb::readVersionFile(QFileInfo(p))); },
      "Cannot open file, '%1'." },
    { "CatalogueInfo",
      [](const QString &p) {
          QStringList messages;
          // The check is given the file's directory and reports through the callback; the empty
          // expectation means it answers false for an info.xml that is no regular file and reports
          // nothing.
          const bool device = devicedb::isDeviceDirectory(
              QFileInfo(p).dir(), [&messages](const QString &m) { messages << m; });
          // If the directory were taken as a device, "<read>" would come back and the case would
          // fail.
          return device ? QStringLiteral("<read>") : messages.join(QLatin1Char('\n'));
      },
      "" },
    { "Template", readTemplate, "Could not open file: %1" },
    { "Migration",
      [](const QString &p) { return failureOf(migration::readMigrationDescription(p, nullptr)); },
      "%1: Not a regular file" },
    { "Validation",
      [](const QString &p) {
          // Validated against the migration schema from the resources, so the path is opened by
          // the validator itself, before any migration parsing.
          return xml_utils::validateXmlFile(p, QStringLiteral(":/dtd/kvmigration_v1.xsd"))
              .message();
      },
      "%1: Not a regular file" },
    { "ReservedResources",
      [](const QString &p) {
          // The manager is built over the directory and reads kvreservedresources.list in it,
          // which is why that case gets this file name; all its read errors are joined, one per
          // line.
          const config_hw::KvLockedResourcesManager manager(QFileInfo(p).dir());
          QStringList messages;
          for (const KvError &error : manager.readErrors())
              messages << error.message();
          return messages.join(QLatin1Char('\n'));
      },
      "Failed to open file '%1'." },
    { "Schematic",
      [](const QString &p) {
          // The same path serves as every input file, so whichever the loader opens first is the
          // one that fails.
          return failureOf(schematic::KvSchematicGenerator::loadSchematicData(
              p, p, p, schematic::KvSchematicGenerator::PortNameFunction(),
              schematic::KvSchematicGenerator::WoundedNameTest()));
      },
      "Could not open file: %1" },
    { "DesignFile", readDesign, "Could not open file: %1" },
    { "DesignFileHint",
      [](const QString &p) { return xml_utils::readDesignFileLibraryHintPath(QFileInfo(p)); }, "" },
};

// The name each reader looks for in its directory, where it takes one.
QString libraryReaderFileName(const char *title)
{
    // These two readers find their file by a fixed name in a directory, so the path must carry
    // that name; the others take the path itself, and any name works.
    if (qstrcmp(title, "CatalogueInfo") == 0)
        return QStringLiteral("info.xml");
    if (qstrcmp(title, "ReservedResources") == 0)
        return QStringLiteral("kvreservedresources.list");
    return QStringLiteral("input.xml");
}

struct LibraryFileKind
{
    const char *title;
    // False makes the path a symbolic link to /dev/zero, a device that never ends when read; true
    // makes it a FIFO, whose open for reading blocks until a writer comes.
    bool fifo;
};

class LibraryFileKinds
    : public ::testing::TestWithParam<std::tuple<LibraryReaderCase, LibraryFileKind>>
{
};

TEST_P(LibraryFileKinds, AreRefusedWithTheReadersOpenError)
{
    const LibraryReaderCase &reader = std::get<0>(GetParam());
    const LibraryFileKind &kind = std::get<1>(GetParam());
    // Each test gets its own directory, so the link or FIFO made below never already exists.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(libraryReaderFileName(reader.title));
    // mkfifo fails if the name exists; the mode gives only the owner read and write.
    if (kind.fifo)
        ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    else
        ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), path));

    // Should a reader wait on the FIFO after all, a writer comes and goes
    // after a while, so that the test fails instead of hanging.
    std::atomic<bool> done { false };
    // The helper waits up to 100 rounds of 50 ms, five seconds, and stops early once the read is
    // done; the two-second limit below makes any wait that long a failure.
    std::thread unblock([&] {
        for (int i = 0; i < 100 && !done; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        // A non-blocking open for writing succeeds only while some reader has the FIFO open;
        // opening and closing then lets a blocked reader see end of file, so the test ends instead
        // of hanging.
        if (!done && kind.fifo) {
            const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0)
                ::close(fd);
        }
    });
    QElapsedTimer timer;
    timer.start();
    const QString failure = reader.read(path);
    // Set before join, so the helper leaves within one 50 ms round of the read returning.
    done = true;
    unblock.join();

    // A reader that refuses the path at once stays well under two seconds; one that blocked until
    // the helper's writer came would take about five.
    EXPECT_LT(timer.elapsed(), 2000);
    // For the empty expectations arg finds no placeholder and the text stays empty, so only an
    // empty failure passes.
    EXPECT_EQ(failure.toStdString(), QString::fromLatin1(reader.expected).arg(path).toStdString());
}

// The sixteen readers times the two kinds give 32 tests, each named by both titles, for example
// "DataFileFifo".
INSTANTIATE_TEST_SUITE_P(
    Readers, LibraryFileKinds,
    ::testing::Combine(::testing::ValuesIn(libraryReaderCases),
                       ::testing::Values(LibraryFileKind { "LinkToDevZero", false },
                                         LibraryFileKind { "Fifo", true })),
    [](const ::testing::TestParamInfo<std::tuple<LibraryReaderCase, LibraryFileKind>> &info) {
        // gtest names must be letters, digits and underscores; both titles keep to that.
        return std::string(std::get<0>(info.param).title) + std::get<1>(info.param).title;
    });

// The connectivity index reads every file below its directory: links to
// devices and FIFOs among them are passed over without being read.
TEST(LibraryFileKinds, IpConnectivityIndexPassesOverWhatIsNoRegularFile)
{
    // Three entries and no regular file: reading /dev/urandom would never end, and opening the
    // FIFO would block.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), dir.filePath("zero.xml")));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/urandom"), dir.filePath("random.xml")));
    ASSERT_EQ(::mkfifo(QFile::encodeName(dir.filePath("fifo.xml")).constData(), 0600), 0);
    QElapsedTimer timer;
    timer.start();
    // Each file below the directory is passed over, so the read returns at once with a value and
    // an empty index.
    const auto index = devicedb::readIpConnectivityIndex(dir.path(), false);
    EXPECT_LT(timer.elapsed(), 2000);
    ASSERT_TRUE(index.hasValue());
    EXPECT_TRUE(index.value()->isEmpty());
}

} // namespace
