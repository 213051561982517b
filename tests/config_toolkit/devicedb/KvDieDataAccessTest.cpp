// A device's die data reached through its nabro die view and the catalogue's
// cache: pins, clock layout and interrupt layout.
#include "config_toolkit/devicedb/KvClockInterruptLayouts.h"
#include "config_toolkit/devicedb/KvDcDevice.h"
#include "config_toolkit/devicedb/KvDieViews.h"

#include "common/KvTestUtil.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace orvo::config_toolkit;
using namespace orvo::config_toolkit::devicedb;
using namespace orvo::config_toolkit::zuv_arch;

namespace {

// The family folder holds die1, whose view names data files, and die2, whose view names none.
const QString dieDataAccessFam1 =
    kvtest::dataPath(QStringLiteral("devicesupport/sdk/libraries/zuv-1.2/zuv/devices/fam1"));

// One of the three operations, its result reduced to the error and the
// record's address.
struct Access
{
    const char *name;
    // Reduces each typed result to its error and the record's address, so all three loaders fit
    // one parameter type. Equal addresses show that one cached record is shared.
    std::function<std::pair<KvError, const void *>(const KvDcDevice &)> get;
};

template<typename T>
std::pair<KvError, const void *> reduce(const KvResultOrError<const T *> &r)
{
    // The error is kept even when a value is present; callers check it with isError on success
    // too.
    return { r.error(), r.hasValue() ? static_cast<const void *>(r.value()) : nullptr };
}

const Access pinsAccess { "Pins", [](const KvDcDevice &d) { return reduce(getOrLoadPins(d)); } };
const Access clocksAccess { "Clocks",
                            [](const KvDcDevice &d) { return reduce(getOrLoadClocks(d)); } };
const Access interruptsAccess { "Interrupts", [](const KvDcDevice &d) {
                                   return reduce(getOrLoadInterrupts(d));
                               } };

// A die in a temporary directory: its nabro view and data files.
struct TempDie
{
    QString file(const char *relative) const { return dir.filePath(QLatin1String(relative)); }
    // Parent folders are made first, so nested names such as "nabro/view.xml" can be written. A
    // failed ASSERT only leaves this helper.
    void write(const char *relative, const QByteArray &content) const
    {
        QDir().mkpath(QFileInfo(file(relative)).path());
        ASSERT_TRUE(kvtest::writeAll(file(relative), content));
    }
    // Every device of a TempDie shares one view path and the given cache, which is not owned; only
    // the name differs.
    KvDcDevice device(const char *name, KvDeviceDataCache *cache) const
    {
        KvDcDevice d;
        d.name = QLatin1String(name);
        d.nabroDieViewPath = file("nabro/view.xml");
        d.cache = cache;
        return d;
    }
    // What the view makes of a "file" value of "../name".
    QString dataPath(const char *name) const
    {
        // The path is left unnormalised with its "..", because the view resolves "file" values the
        // same way.
        return QFileInfo(file("nabro/view.xml")).absolutePath() + "/../" + name + ".kvdata";
    }
    QTemporaryDir dir;
};

// Each "file" value is relative to the view's folder, so "../pins" becomes
// "<dir>/nabro/../pins.kvdata".
const QByteArray everyLayout = "<Files xml_version='1'><Pins file='../pins'/>"
                               "<Clocks file='../clocks'/><Interrupts file='../interrupts'/>"
                               "</Files>";
const QByteArray pinsFile = "<Pins xml_version='1'><Pads><Pad number='1' name='P0.0' "
                            "type='GPIO' io_supply='V'/></Pads></Pins>";
// Neither layout has the sections its schema asks for; read unvalidated,
// both are used as they are.
const QByteArray clocksFile = "<ClockLayout xml_version='1'/>";
const QByteArray interruptsFile = "<InterruptLayout xml_version='1'/>";

// --- the fixture --------------------------------------------------------------

TEST(DieDataAccess, DevicesOfOneDieShareEachRecord)
{
    // Two devices of die1 share one cache, so each of the three records must come back at the same
    // address for both.
    KvDeviceDataCache cache;
    auto avail = createDcDevice(QDir(dieDataAccessFam1 + "/die1/DEV-AVAIL"), &cache);
    auto module = createDcDevice(QDir(dieDataAccessFam1 + "/die1/DEV-MOD"), &cache);
    ASSERT_TRUE(avail.hasValue() && module.hasValue());
    for (const Access &a : { pinsAccess, clocksAccess, interruptsAccess }) {
        const auto first = a.get(*avail.value());
        ASSERT_FALSE(first.first.isError()) << a.name << first.first.message().toStdString();
        EXPECT_EQ(a.get(*module.value()).second, first.second) << a.name;
    }
    const auto pins = getOrLoadPins(*avail.value());
    // Pad and package counts come from die1's pins data.
    EXPECT_EQ(pins.value()->pads.size(), 6u);
    EXPECT_EQ(pins.value()->packages.count("QFN32"), 1u);
}

class NoFileNamed : public ::testing::TestWithParam<Access>
{
};

// The die2 view names no files, so each access yields an empty record. The same address comes back
// through a second, separate cache, so that record is not held per cache.
TEST_P(NoFileNamed, GivesTheSharedEmptyRecord)
{
    // The second die's view names no data file.
    KvDeviceDataCache cache, otherCache;
    KvDcDevice d;
    d.nabroDieViewPath = dieDataAccessFam1 + "/die2/nabro/view.xml";
    d.cache = &cache;
    // A copy with its own cache, used to show the empty record is the same across caches.
    KvDcDevice other = d;
    other.cache = &otherCache;
    const auto first = GetParam().get(d);
    ASSERT_FALSE(first.first.isError()) << first.first.message().toStdString();
    ASSERT_NE(first.second, nullptr);
    EXPECT_EQ(GetParam().get(d).second, first.second);
    EXPECT_EQ(GetParam().get(other).second, first.second);
}

INSTANTIATE_TEST_SUITE_P(Cases, NoFileNamed,
                         ::testing::Values(pinsAccess, clocksAccess, interruptsAccess),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(DieDataAccess, EmptyPinsRecordHasNoPadsOrPackages)
{
    KvDeviceDataCache cache;
    KvDcDevice d;
    d.nabroDieViewPath = dieDataAccessFam1 + "/die2/nabro/view.xml";
    d.cache = &cache;
    const auto pins = getOrLoadPins(d);
    ASSERT_TRUE(pins.hasValue());
    EXPECT_TRUE(pins.value()->pads.empty());
    EXPECT_TRUE(pins.value()->packages.empty());
}

// --- files read once ----------------------------------------------------------

class ReadOnce : public ::testing::TestWithParam<Access>
{
};

// The second device has a different name but the same view and cache. It gets the first record's
// address even after the whole folder has been deleted.
TEST_P(ReadOnce, SecondDeviceGetsTheRecordWithoutReading)
{
    TempDie die;
    die.write("nabro/view.xml", everyLayout);
    die.write("pins.kvdata", pinsFile);
    die.write("clocks.kvdata", clocksFile);
    die.write("interrupts.kvdata", interruptsFile);
    KvDeviceDataCache cache;
    const auto first = GetParam().get(die.device("A", &cache));
    ASSERT_FALSE(first.first.isError()) << first.first.message().toStdString();
    // Gone from disk: only the cache can answer now.
    ASSERT_TRUE(QDir(die.dir.path()).removeRecursively());
    const auto second = GetParam().get(die.device("B", &cache));
    EXPECT_FALSE(second.first.isError()) << second.first.message().toStdString();
    EXPECT_EQ(second.second, first.second);
}

// A failed read is cached too: writing the files afterwards still gives device B the first
// failure's message.
TEST_P(ReadOnce, MissingFileFailureIsKept)
{
    TempDie die;
    die.write("nabro/view.xml", everyLayout);
    KvDeviceDataCache cache;
    // Picks the data path named by this access, so the expected message matches the file the
    // loader tried.
    const QString path =
        die.dataPath(GetParam().name == std::string("Pins")         ? "pins"
                         : GetParam().name == std::string("Clocks") ? "clocks"
                                                                    : "interrupts");
    const auto first = GetParam().get(die.device("A", &cache));
    EXPECT_EQ(first.first.code, -1);
    EXPECT_EQ(first.first.message(), path + ": No such file or directory");
    // The file appears later: the cached failure still answers.
    die.write("pins.kvdata", pinsFile);
    die.write("clocks.kvdata", clocksFile);
    die.write("interrupts.kvdata", interruptsFile);
    EXPECT_EQ(GetParam().get(die.device("B", &cache)).first.message(), first.first.message());
}

// The view lacks its closing root tag, so parsing reaches the end of the document. That error is
// returned and no record address is given.
TEST_P(ReadOnce, BrokenDieViewIsTheAnswerAndNoDataFileIsRead)
{
    TempDie die;
    die.write("nabro/view.xml",
              "<Files xml_version='1'><Pins file='../pins'/>"
              "<Clocks file='../clocks'/><Interrupts file='../interrupts'/>");
    KvDeviceDataCache cache;
    const KvDcDevice device = die.device("A", &cache);
    const auto r = GetParam().get(device);
    EXPECT_EQ(r.first.message(),
              die.file("nabro/view.xml") + "(1,105): Premature end of document.");
    EXPECT_EQ(r.second, nullptr);
    // Had a data file been read, the cache would answer it without asking
    // this loader.
    int calls = 0;
    // Counts how often the cache falls through to a loader.
    auto counting = [&calls](const QString &, bool) {
        ++calls;
        return KvResultOrError<std::shared_ptr<KvHwClocks>>(std::make_shared<KvHwClocks>());
    };
    // Three calls mean none of the three data paths had a cache entry, which shows the broken view
    // stopped every data file read.
    for (const char *name : { "pins", "clocks", "interrupts" })
        cache.getOrLoad<KvHwClocks>(die.dataPath(name), false, counting);
    EXPECT_EQ(calls, 3);
}

INSTANTIATE_TEST_SUITE_P(Cases, ReadOnce,
                         ::testing::Values(pinsAccess, clocksAccess, interruptsAccess),
                         [](const auto &info) { return std::string(info.param.name); });

// --- other failures -----------------------------------------------------------

TEST(DieDataAccess, OneFileNamedAsClocksAndInterruptsIsOneRecordKind)
{
    TempDie die;
    die.write("nabro/view.xml",
              "<Files xml_version='1'><Clocks file='../layout'/>"
              "<Interrupts file='../layout'/></Files>");
    die.write("layout.kvdata", clocksFile);
    KvDeviceDataCache cache;
    const KvDcDevice device = die.device("A", &cache);
    EXPECT_TRUE(getOrLoadClocks(device).hasValue());
    const auto interrupts = getOrLoadInterrupts(device);
    ASSERT_FALSE(interrupts.hasValue());
    EXPECT_EQ(interrupts.error().message(),
              "Incorrect file type while parsing '" + die.dataPath("layout") + "'.");
}

// A Pins element without a file attribute resolves to "<view folder>/.kvdata", which then fails to
// open.
TEST(DieDataAccess, PinsWithoutFileNameFailToOpen)
{
    TempDie die;
    die.write("nabro/view.xml", "<Files xml_version='1'><Pins/></Files>");
    KvDeviceDataCache cache;
    const auto pins = getOrLoadPins(die.device("A", &cache));
    ASSERT_FALSE(pins.hasValue());
    EXPECT_EQ(pins.error().message(),
              QFileInfo(die.file("nabro/view.xml")).absolutePath()
                  + "/.kvdata: No such file or directory");
}

// A layout of the wrong root or an unknown xml_version fails with the file path and the parser
// position, here column 34 after the root tag.
TEST(DieDataAccess, LayoutOfAnotherKindFailsWithPosition)
{
    TempDie die;
    die.write("nabro/view.xml", everyLayout);
    die.write("clocks.kvdata", interruptsFile);
    die.write("interrupts.kvdata", "<InterruptLayout xml_version='3'/>");
    KvDeviceDataCache cache;
    const KvDcDevice device = die.device("A", &cache);
    EXPECT_EQ(getOrLoadClocks(device).error().message(),
              die.dataPath("clocks") + "(1,34): Unrecognized element InterruptLayout");
    EXPECT_EQ(getOrLoadInterrupts(device).error().message(),
              die.dataPath("interrupts") + "(1,34): Unsupported version 3");
}

// A device without a cache gets an error naming it, before any file is read.
TEST(DieDataAccess, DeviceOutsideACatalogue)
{
    KvDcDevice d;
    d.name = QStringLiteral("X");
    d.nabroDieViewPath = dieDataAccessFam1 + "/die1/nabro/view.xml";
    EXPECT_EQ(getOrLoadClocks(d).error().message(),
              QStringLiteral("No device-data cache for the device 'X'."));
}

} // namespace
