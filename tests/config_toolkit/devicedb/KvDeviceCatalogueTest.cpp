/*
 * Tests KvDeviceCatalogue, which walks a devices directory and makes a KvDcDevice for each
 * directory whose info.xml marks it as a part. It keeps every record in allDevices and, in
 * supportedDevices, the available ones whose REQUIRED_KITS matches the KV_SUPPORTED_KITS
 * environment variable. Tree builds throwaway layouts in a QTemporaryDir, and Messages collects
 * what the catalogue passes to its KvCatalogueMessage callback. ScopedEnvironment sets or unsets
 * the variable before the catalogue is built, because the cases expect it to be read at
 * construction. Further tests cover which directories the walk enters, repeated names, symlink
 * loops, time limits on wide and deep trees, and the info.xml parser used by hasInfoFile and
 * isDeviceDirectory.
 */
#include "config_toolkit/devicedb/KvDeviceCatalogue.h"

#include "common/KvTestUtil.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <set>

using namespace orvo::config_toolkit;
using namespace orvo::config_toolkit::devicedb;

namespace {

// The variable every kit test sets or unsets; its value is split on commas into the supported kit
// list.
const char *const kitsVariable = "KV_SUPPORTED_KITS";

// Builds an info.xml whose first "part" element holds text; per the InfoMarker cases, only "true",
// ignoring case, marks a device.
QByteArray partMarker(const char *text)
{
    return QByteArray("<?xml version=\"1.0\"?>\n<device><part>") + text + "</part></device>\n";
}

// A devices directory built per test: every level gets an "info.xml" unless
// a test says otherwise, every device a base view naming the vendor and a
// device view with its attributes.
class Tree
{
public:
    QString path(const QString &relative = QString()) const
    {
        // An empty relative path names the tree's root itself.
        return relative.isEmpty() ? m_dir.path() : m_dir.filePath(relative);
    }

    // Creates the parent directories first. A fatal assertion here returns only from this helper,
    // but it still marks the test failed.
    void write(const QString &relative, const QByteArray &content) const
    {
        const QString file = path(relative);
        ASSERT_TRUE(QDir().mkpath(QFileInfo(file).path()));
        ASSERT_TRUE(kvtest::writeAll(file, content));
    }

    // "info.xml" in the directory and each of its parents up to the root.
    void levels(const QString &relative, const QByteArray &marker = "<level/>") const
    {
        // Walks up with QFileInfo::path, which turns "fam/die" into "fam" and then "fam" into ".".
        // So every named level gets a marker, and the root gets none.
        QString dir = relative;
        while (!dir.isEmpty() && dir != QLatin1String(".")) {
            // An existing info.xml is kept, so a device's part marker written earlier is never
            // overwritten with "<level/>".
            if (!QFileInfo::exists(path(dir + "/info.xml")))
                write(dir + "/info.xml", marker);
            dir = QFileInfo(dir).path();
        }
    }

    // A device whose part-availability holds when `available`; without
    // `kits` it has no "REQUIRED_KITS".
    void device(const QString &relative, bool available, const char *kits = nullptr) const
    {
        // The parent levels need markers, or the walk would never reach the device.
        levels(QFileInfo(relative).path());
        write(relative + "/info.xml", partMarker("true"));
        write(relative + "/base/view.xml", "<baseview><vendor>Velmora</vendor></baseview>");
        QByteArray params = "<view><params>"
                            "<Param name=\"PartAvailability\" value=\"Active\"/>"
                            "<Param name=\"Next_Best_Alt_Part\" value=\"";
        // "PartAvailability" is always Active, so availability is decided by whether an
        // alternative part is named.
        params += available ? "None" : "ZZ-9";
        params += "\"/>";
        // An empty kits string still writes the attribute with value "", which differs from
        // passing nullptr (no attribute at all).
        if (kits)
            params += QByteArray("<Param name=\"REQUIRED_KITS\" value=\"") + kits + "\"/>";
        params += "</params></view>";
        write(relative + "/vantry/view.xml", params);
    }

private:
    // Removed with all its contents when the Tree is destroyed.
    QTemporaryDir m_dir;
};

std::set<QString> names(const KvDeviceCatalogue::DeviceTable &table)
{
    // Keys only, as an ordered set, so map order and record contents do not affect the comparison.
    return std::set<QString>(table.keyBegin(), table.keyEnd());
}

std::set<QString> names(const KvDeviceMap &map)
{
    return std::set<QString>(map.keyBegin(), map.keyEnd());
}

struct Messages
{
    QStringList texts;
    // The lambda captures this, so the Messages object must outlive every call of the callback the
    // catalogue holds.
    KvCatalogueMessage callback()
    {
        return [this](const QString &text) { texts.append(text); };
    }
};

// --- the fixture library ------------------------------------------------------

struct FixtureCase
{
    const char *title;
    // Value for the kits variable; the supported field lists the kit-dependent devices expected
    // besides pinPackageDevices.
    const char *kits; // nullptr: unset
    std::set<QString> supported;
};

// The devices of die3 and die4 that show pin packages and woundings: all
// available, none needs a kit.
const std::set<QString> pinPackageDevices { "DEV3-A",     "DEV3-B",     "DEV3-MOD",
                                            "DEV3-NOPKG", "DEV3-NODIE", "DEV4-NOPINS" };

class FixtureCatalogue : public ::testing::TestWithParam<FixtureCase>
{
};

// The fixture's four fam1 devices cover deleted, kit-bound and module parts. The first two cases
// leave out DEV-KIT, because its REQUIRED_KITS is KIT_A.
TEST_P(FixtureCatalogue, ListsEveryDeviceAndAdmitsByAvailabilityAndKits)
{
    kvtest::ScopedEnvironment env;
    if (GetParam().kits)
        env.set(kitsVariable, GetParam().kits);
    else
        env.unset(kitsVariable);
    const QDir devices(
        kvtest::dataPath(QStringLiteral("devicesupport/sdk/libraries/zuv-1.2/zuv/devices")));
    Messages messages;
    KvDeviceCatalogue catalogue(devices, messages.callback());

    // A well-formed fixture must produce no messages at all.
    EXPECT_EQ(messages.texts, QStringList());
    std::set<QString> all { "DEV-AVAIL", "DEV-DEL", "DEV-KIT", "DEV-MOD" };
    all.insert(pinPackageDevices.begin(), pinPackageDevices.end());
    EXPECT_EQ(names(catalogue.allDevices()), all);
    std::set<QString> supported = GetParam().supported;
    supported.insert(pinPackageDevices.begin(), pinPackageDevices.end());
    EXPECT_EQ(names(catalogue.supportedDevices()), supported);
    // Each supported entry must be the very object owned by allDevices, not a copy, so the two
    // maps agree on record identity.
    for (auto it = catalogue.supportedDevices().begin(); it != catalogue.supportedDevices().end();
         ++it)
        EXPECT_EQ(it.value(), catalogue.allDevices().value(it.key()).get())
            << it.key().toStdString();

    const KvDcDevice &device = *catalogue.allDevices().value("DEV-MOD");
    EXPECT_EQ(device.name, "DEV-MOD");
    // The catalogue hands its own cache to every record it creates.
    EXPECT_EQ(device.cache, &catalogue.cache());
    // Paths are expected to be absolute and to resolve to the fam1 arch view and die1 vantry view.
    EXPECT_EQ(QDir::cleanPath(device.archViewPath),
              devices.absoluteFilePath("fam1/vantry/view.xml"));
    EXPECT_EQ(QDir::cleanPath(device.vantryDieViewPath),
              devices.absoluteFilePath("fam1/die1/vantry/view.xml"));
}

INSTANTIATE_TEST_SUITE_P(
    Kits, FixtureCatalogue,
    ::testing::Values(FixtureCase { "Unset", nullptr, { "DEV-AVAIL", "DEV-MOD" } },
                      FixtureCase { "OtherKit", "KIT_B", { "DEV-AVAIL", "DEV-MOD" } },
                      FixtureCase {
                          "KitOfDevice", "KIT_B,kit_a", { "DEV-AVAIL", "DEV-KIT", "DEV-MOD" } }),
    [](const ::testing::TestParamInfo<FixtureCase> &info) { return info.param.title; });

// --- the kit filter -------------------------------------------------------------

struct KitCase
{
    const char *title;
    const char *variable; // nullptr: unset
    bool available;
    // nullptr leaves REQUIRED_KITS out; "" writes it with an empty value.
    const char *requiredKits; // nullptr: no such attribute
    bool supported;
};

class KitFilter : public ::testing::TestWithParam<KitCase>
{
};

// The cases expect a device to be admitted only if it is available and its REQUIRED_KITS is "None"
// in any case, or equals, ignoring case, one comma-separated part of the variable taken verbatim,
// blanks included.
TEST_P(KitFilter, AdmitsAvailableDevicesWhoseKitIsNoneOrSupported)
{
    kvtest::ScopedEnvironment env;
    if (GetParam().variable)
        env.set(kitsVariable, GetParam().variable);
    else
        env.unset(kitsVariable);
    Tree tree;
    tree.device("fam/die/DEV", GetParam().available, GetParam().requiredKits);

    // No callback is given; failures would go unreported, and the set of names is asserted
    // instead.
    KvDeviceCatalogue catalogue { QDir(tree.path()) };
    ASSERT_EQ(names(catalogue.allDevices()), std::set<QString> { "DEV" });
    EXPECT_EQ(catalogue.supportedDevices().contains("DEV"), GetParam().supported);
}

// For example, "KIT_A, KIT_B" splits into "KIT_A" and " KIT_B", so "KIT_B" fails while " kit_b"
// matches. "KIT_A,,KIT_B" has an empty part that matches an empty attribute.
INSTANTIATE_TEST_SUITE_P(
    Cases, KitFilter,
    ::testing::Values(KitCase { "UnsetNone", nullptr, true, "None", true },
                      KitCase { "UnsetNoneAnyCase", nullptr, true, "nOnE", true },
                      KitCase { "UnsetNamedKit", nullptr, true, "KIT_A", false },
                      // The unset variable gives one empty kit, which an empty attribute matches.
                      KitCase { "UnsetEmptyKit", nullptr, true, "", true },
                      KitCase { "EmptyVariableEmptyKit", "", true, "", true },
                      KitCase { "NoAttribute", "KIT_A", true, nullptr, false },
                      KitCase { "Unavailable", "KIT_A", false, "None", false },
                      KitCase { "UnavailableOwnKit", "KIT_A", false, "KIT_A", false },
                      KitCase { "SecondKitOtherCase", "KIT_A,KIT_B", true, "kit_b", true },
                      KitCase { "BlankIsPartOfKit", "KIT_A, KIT_B", true, "KIT_B", false },
                      KitCase { "BlankMatchesBlank", "KIT_A, KIT_B", true, " kit_b", true },
                      KitCase { "EmptyPartKept", "KIT_A,,KIT_B", true, "", true },
                      KitCase { "NoEmptyPart", "KIT_A,KIT_B", true, "", false },
                      KitCase { "WholeTextIsNotAKit", "KIT_A,KIT_B", true, "KIT_A,KIT_B", false }),
    [](const ::testing::TestParamInfo<KitCase> &info) { return info.param.title; });

TEST(KvDeviceCatalogue, KitListKeepsEmptyPartsAndBlanks)
{
    // "A,, b ," splits into four parts: an empty middle part and an empty trailing part are both
    // kept, and no part is trimmed.
    kvtest::ScopedEnvironment env(kitsVariable, "A,, b ,");
    Tree tree;
    KvDeviceCatalogue catalogue { QDir(tree.path()) };
    EXPECT_EQ(catalogue.supportedKits(), (QStringList { "A", "", " b ", "" }));
    env.unset(kitsVariable);
    // Built after the unset, it shows the list is taken from the environment when each catalogue
    // is constructed. An unset variable yields one empty kit.
    KvDeviceCatalogue unset { QDir(tree.path()) };
    EXPECT_EQ(unset.supportedKits(), QStringList { "" });
}

TEST(KvDeviceCatalogue, EmptyCatalogueReadsNothing)
{
    kvtest::ScopedEnvironment env(kitsVariable, "KIT_A");
    // A default-constructed catalogue ignores the variable entirely: even its kit list stays
    // empty.
    KvDeviceCatalogue catalogue;
    EXPECT_TRUE(catalogue.allDevices().isEmpty());
    EXPECT_TRUE(catalogue.supportedDevices().isEmpty());
    EXPECT_TRUE(catalogue.supportedKits().isEmpty());
}

// --- the walk ----------------------------------------------------------------------

TEST(KvDeviceCatalogue, EntersOnlyDirectoriesWithAnInfoFile)
{
    // The tree root has no info.xml but is still entered; below it, only directories with an
    // info.xml file are.
    Tree tree;
    tree.device("fam/die/FOUND", true, "None");
    // The walk continues inside a device directory, so devices nested under devices are found.
    tree.device("fam/die/FOUND/inner/DEEP", true, "None"); // below a device
    tree.device("plain/die/HIDDEN", true, "None");
    // Without plain's marker, nothing below plain is reached, even though die and HIDDEN have
    // markers.
    QFile::remove(tree.path("plain/info.xml")); // no marker: never entered
    // Directories whose names start with a dot are expected to be skipped.
    tree.device("fam/.hidden/GONE", true, "None");
    tree.device("fam/notpart/BELOW", true, "None");
    // Its info.xml is present but not a part marker, so the directory is entered without becoming
    // a device.
    tree.write("fam/notpart/info.xml", partMarker("yes")); // not a part, but entered

    Messages messages;
    KvDeviceCatalogue catalogue(QDir(tree.path()), messages.callback());
    EXPECT_EQ(names(catalogue.allDevices()), (std::set<QString> { "FOUND", "DEEP", "BELOW" }));
    EXPECT_EQ(messages.texts, QStringList());
}

TEST(KvDeviceCatalogue, DevicesDirectoryItselfMayBeADevice)
{
    Tree tree;
    tree.device("DEVDIR", true, "None");
    tree.device("DEVDIR/fam/die/INNER", true, "None");
    // The root passed in is itself checked for a part marker, not only its subdirectories.
    KvDeviceCatalogue catalogue { QDir(tree.path("DEVDIR")) };
    EXPECT_EQ(names(catalogue.allDevices()), (std::set<QString> { "DEVDIR", "INNER" }));
    EXPECT_EQ(names(catalogue.supportedDevices()), (std::set<QString> { "DEVDIR", "INNER" }));
}

TEST(KvDeviceCatalogue, MissingDirectoryGivesEmptyCatalogue)
{
    Tree tree;
    Messages messages;
    // A missing root is not an error and gives no message.
    KvDeviceCatalogue catalogue(QDir(tree.path("absent")), messages.callback());
    EXPECT_TRUE(catalogue.allDevices().isEmpty());
    EXPECT_EQ(messages.texts, QStringList());
}

TEST(KvDeviceCatalogue, RelativeDirectoryIsScannedFromItsAbsolutePath)
{
    Tree tree;
    tree.device("fam/die/DEV", true, "None");
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(tree.path("fam")));
    // "die" is resolved against the working directory at construction; later path queries must not
    // depend on it.
    KvDeviceCatalogue catalogue { QDir(QStringLiteral("die")) };
    // Restored before the assertions, so a failing ASSERT cannot leave later tests in the wrong
    // directory.
    QDir::setCurrent(before);
    ASSERT_TRUE(catalogue.allDevices().contains("DEV"));
    EXPECT_EQ(QDir::cleanPath(catalogue.allDevices().value("DEV")->nabroDieViewPath),
              tree.path("fam/die/nabro/view.xml"));
}

TEST(KvDeviceCatalogue, FailedRecordIsLeftOutWithItsMessage)
{
    Tree tree;
    tree.device("fam/die/GOOD", true, "None");
    tree.device("fam/die/BROKEN", true, "None");
    // Without its attribute file, BROKEN fails with the vantry message.
    QFile::remove(tree.path("fam/die/BROKEN/vantry/view.xml"));
    tree.device("fam/die/NOVENDOR", true, "None");
    // NOVENDOR still has its attribute file, so it fails only at the vendor step.
    QFile::remove(tree.path("fam/die/NOVENDOR/base/view.xml"));

    Messages messages;
    KvDeviceCatalogue catalogue(QDir(tree.path()), messages.callback());
    EXPECT_EQ(names(catalogue.allDevices()), std::set<QString> { "GOOD" });
    EXPECT_EQ(names(catalogue.supportedDevices()), std::set<QString> { "GOOD" });
    const QString broken = tree.path("fam/die/BROKEN/vantry/view.xml");
    const QString novendor = tree.path("fam/die/NOVENDOR/base/view.xml");
    // The messages come in walk order, where BROKEN sorts before NOVENDOR.
    EXPECT_EQ(messages.texts,
              (QStringList { "Cannot open file '" + broken + "'",
                             "Cannot open file '" + novendor + "'. Device vendor not loaded." }));

    // Without a callback the same tree is read, silently.
    KvDeviceCatalogue silent { QDir(tree.path()) };
    EXPECT_EQ(names(silent.allDevices()), std::set<QString> { "GOOD" });
}

// Of two device directories of one name, the one met later (directories are
// walked in name order) replaces the earlier in both maps.
struct DuplicateCase
{
    const char *title;
    bool firstAvailable;
    bool secondAvailable;
};

class DuplicateNames : public ::testing::TestWithParam<DuplicateCase>
{
};

TEST_P(DuplicateNames, LaterRecordReplacesEarlierInBothMaps)
{
    kvtest::ScopedEnvironment env;
    env.unset(kitsVariable);
    Tree tree;
    // "a" sorts before "b", so the record under b is met later and must win.
    tree.device("a/die/DUP", GetParam().firstAvailable, "None");
    tree.device("b/die/DUP", GetParam().secondAvailable, "None");

    KvDeviceCatalogue catalogue { QDir(tree.path()) };
    ASSERT_EQ(catalogue.allDevices().size(), 1);
    const KvDcDevice *kept = catalogue.allDevices().value("DUP").get();
    EXPECT_EQ(QDir::cleanPath(kept->nabroDieViewPath), tree.path("b/die/nabro/view.xml"));
    EXPECT_EQ(kept->available, GetParam().secondAvailable);
    // In OnlyFirstAvailable, the earlier supported entry must also disappear, not linger from the
    // first record.
    if (GetParam().secondAvailable)
        EXPECT_EQ(catalogue.supportedDevices().value("DUP"), kept);
    else
        EXPECT_FALSE(catalogue.supportedDevices().contains("DUP"));
}

INSTANTIATE_TEST_SUITE_P(Cases, DuplicateNames,
                         ::testing::Values(DuplicateCase { "BothAvailable", true, true },
                                           DuplicateCase { "OnlyFirstAvailable", true, false },
                                           DuplicateCase { "OnlySecondAvailable", false, true }),
                         [](const ::testing::TestParamInfo<DuplicateCase> &info) {
                             return info.param.title;
                         });

TEST(KvDeviceCatalogue, LinkBackToAnOuterDirectoryEndsTheWalk)
{
    Tree tree;
    tree.device("fam/die/DEV", true, "None");
    // loop points back to fam, an ancestor, and self points at its own parent die. Without
    // detecting these, the walk would never end, or would count DEV again.
    ASSERT_TRUE(QFile::link(tree.path("fam"), tree.path("fam/die/DEV/loop")));
    ASSERT_TRUE(QFile::link(tree.path("fam/die"), tree.path("fam/die/self")));
    KvDeviceCatalogue catalogue { QDir(tree.path()) };
    EXPECT_EQ(names(catalogue.allDevices()), std::set<QString> { "DEV" });
}

// 25 levels, each holding a device and two links to the next: no loop, but
// 2^24 paths to the last level. Each real directory is walked once, so each
// device is found once and the one device that fails says so once.
TEST(KvDeviceCatalogue, LinksBetweenDirectoriesAreWalkedOnce)
{
    kvtest::ScopedEnvironment env;
    env.unset(kitsVariable);
    Tree tree;
    const int levels = 25;
    std::set<QString> expected;
    // Zero-padded to two digits, so name order matches numeric order (L09 before L10).
    const auto level = [](int i) { return QStringLiteral("L%1").arg(i, 2, 10, QLatin1Char('0')); };
    for (int i = 0; i < levels; ++i) {
        const QString name = QStringLiteral("DEV%1").arg(i);
        tree.device(level(i) + QLatin1Char('/') + name, true, "None");
        expected.insert(name);
    }
    // BROKEN gets a part marker but no view files, so exactly one record fails.
    tree.levels(level(levels - 1) + QStringLiteral("/BROKEN"));
    tree.write(level(levels - 1) + QStringLiteral("/BROKEN/info.xml"), partMarker("true"));
    // Level i holds links x and y to level i+1, which doubles the number of paths at each step.
    for (int i = 0; i + 1 < levels; ++i) {
        for (const char *link : { "x", "y" })
            ASSERT_TRUE(QFile::link(tree.path(level(i + 1)),
                                    tree.path(level(i) + QLatin1Char('/') + link)));
    }

    QElapsedTimer timer;
    timer.start();
    Messages messages;
    KvDeviceCatalogue catalogue(QDir(tree.path()), messages.callback());
    // Finishing in 5 seconds is only possible if each real directory is visited once, rather than
    // once per path.
    EXPECT_LT(timer.elapsed(), 5000);
    EXPECT_EQ(names(catalogue.allDevices()), expected);
    EXPECT_EQ(messages.texts.size(), 1) << messages.texts.join('\n').toStdString();
}

// Every level holds an "info.xml": the walk enters all of them, and its cost
// grows with the levels, not with their cube.
TEST(KvDeviceCatalogue, DeepNestingIsWalkedInLinearTime)
{
    Tree tree;
    const int depth = 1000;
    QString relative;
    // 1000 "n/" segments with a trailing slash, so device() can append the device name directly.
    for (int i = 0; i < depth; ++i)
        relative += QStringLiteral("n/");
    // Made in one go: level by level from the top, the set-up alone would
    // cost as much as the walk it tests did.
    ASSERT_TRUE(QDir().mkpath(tree.path(relative)));
    QString level = tree.path();
    // Markers are written top down by appending one segment at a time, instead of calling
    // levels(), which would walk up from each level.
    for (int i = 0; i < depth; ++i) {
        level += QStringLiteral("/n");
        ASSERT_TRUE(kvtest::writeAll(level + QStringLiteral("/info.xml"), "<level/>"));
    }
    // levels() finds every marker already present on the way up, so it adds nothing to the chain.
    tree.device(relative + QStringLiteral("DEEP"), true, "None");

    QElapsedTimer timer;
    timer.start();
    KvDeviceCatalogue catalogue { QDir(tree.path()) };
    // The limit checks that the walk does not redo work that grows with depth at each level.
    EXPECT_LT(timer.elapsed(), 5000);
    EXPECT_EQ(names(catalogue.allDevices()), std::set<QString> { "DEEP" });
}

// --- the "info.xml" marker ------------------------------------------------------------

struct MarkerCase
{
    const char *title;
    const char *content; // nullptr: no "info.xml"
    bool device;
    const char *message; // nullptr: none
};

class InfoMarker : public ::testing::TestWithParam<MarkerCase>
{
};

// The cases expect this: the first "part" element that is a direct child of the root, or of an
// "info" element, decides, and its text must be exactly "true" ignoring case, with no blanks.
// Reading stops once an "info" element is finished. A parse error is reported only if it comes
// before the decision.
TEST_P(InfoMarker, MarksADeviceDirectory)
{
    QTemporaryDir dir;
    if (GetParam().content) {
        ASSERT_TRUE(kvtest::writeAll(dir.filePath("info.xml"), GetParam().content));
    }
    // hasInfoFile only checks that the file exists; its content does not matter.
    EXPECT_EQ(hasInfoFile(QDir(dir.path())), GetParam().content != nullptr);
    Messages messages;
    EXPECT_EQ(isDeviceDirectory(QDir(dir.path()), messages.callback()), GetParam().device);
    EXPECT_EQ(messages.texts,
              GetParam().message ? QStringList { GetParam().message } : QStringList());
    // An empty callback must be accepted and must not change the result.
    EXPECT_EQ(isDeviceDirectory(QDir(dir.path()), KvCatalogueMessage()), GetParam().device);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, InfoMarker,
    ::testing::Values(
        MarkerCase { "NoFile", nullptr, false, nullptr },
        MarkerCase { "PartTrue", "<d><part>True</part></d>", true, nullptr },
        MarkerCase { "PartUpperCase", "<d><part>TRUE</part></d>", true, nullptr },
        MarkerCase { "PartInInfo", "<d><info><x/><part>true</part></info></d>", true, nullptr },
        MarkerCase { "RootNamedInfo", "<info><part>true</part></info>", true, nullptr },
        MarkerCase { "AfterSkippedElement", "<d><x><part>false</part></x><part>true</part></d>",
                     true, nullptr },
        MarkerCase { "Yes", "<d><part>yes</part></d>", false, nullptr },
        MarkerCase { "One", "<d><part>1</part></d>", false, nullptr },
        MarkerCase { "Empty", "<d><part/></d>", false, nullptr },
        MarkerCase { "Blanks", "<d><part> true </part></d>", false, nullptr },
        MarkerCase { "FirstPartDecides", "<d><part>false</part><part>true</part></d>", false,
                     nullptr },
        MarkerCase { "DeeperPartSkipped", "<d><x><part>true</part></x></d>", false, nullptr },
        MarkerCase { "RootItselfIsNoPart", "<part>true</part>", false, nullptr },
        // Reading ends with the first "info" element entered.
        MarkerCase { "AfterInfoNotRead", "<d><info/><part>true</part></d>", false, nullptr },
        MarkerCase { "NoRoot", "", false, "Premature end of document." },
        MarkerCase { "MalformedBeforePart", "<d><x></d>", false,
                     "Opening and ending tag mismatch." },
        MarkerCase { "MalformedAfterPart", "<d><part>true</part><x></d>", true, nullptr },
        MarkerCase { "UnclosedRoot", "<d>", false, "Premature end of document." }),
    [](const ::testing::TestParamInfo<MarkerCase> &info) { return info.param.title; });

TEST(InfoMarker, DirectoryNamedInfoIsNoMarker)
{
    QTemporaryDir dir;
    // A directory carrying the marker's name counts as neither a marker nor an unreadable file, so
    // no message is sent.
    ASSERT_TRUE(QDir(dir.path()).mkdir("info.xml"));
    Messages messages;
    EXPECT_FALSE(hasInfoFile(QDir(dir.path())));
    EXPECT_FALSE(isDeviceDirectory(QDir(dir.path()), messages.callback()));
    EXPECT_EQ(messages.texts, QStringList());
}

// Root opens every file, so as root the refused open is tried in a child
// that has dropped to the unprivileged user.
TEST(InfoMarkerDeathTest, UnreadableFileIsReportedAndIsNoDevice)
{
    QTemporaryDir dir;
    const QString info = dir.filePath("info.xml");
    ASSERT_TRUE(kvtest::writeAll(info, "<d><part>true</part></d>"));
    // Others may enter and list the directory, so once dropped to the unprivileged user, the child
    // reaches the file and fails only when opening it.
    ASSERT_TRUE(QFile(dir.path())
                    .setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                    | QFile::ReadOther | QFile::ExeOther));
    // The owner may only write, so opening the file for reading is refused.
    ASSERT_TRUE(QFile(info).setPermissions(QFile::WriteOwner));
    // Unlike the record errors, this message ends with a period.
    const QStringList expected { "Cannot open file '" + info + "'." };
    const auto check = [&dir, &expected] {
        // The group is dropped before the user, because once the effective uid is no longer root,
        // setegid would be refused. Exit code 2 marks a failed drop.
        if (geteuid() == 0 && (setegid(kvtest::nobodyId) != 0 || seteuid(kvtest::nobodyId) != 0))
            _exit(2);
        QStringList texts;
        const bool device = isDeviceDirectory(
            QDir(dir.path()), [&texts](const QString &text) { texts.append(text); });
        const bool silent = !isDeviceDirectory(QDir(dir.path()), KvCatalogueMessage());
        // Printed to stderr so that a failing child shows what it actually received.
        fprintf(stderr, "%s\n", texts.join('|').toUtf8().constData());
        // _exit skips the child's copy of gtest and Qt teardown; the exit code is 0 only if every
        // check held.
        _exit(!device && texts == expected && silent ? 0 : 1);
    };
    // EXPECT_EXIT runs check in a child process, so the privilege drop never reaches the test
    // process. The empty pattern accepts any stderr text.
    EXPECT_EXIT(check(), ::testing::ExitedWithCode(0), "");
}

} // namespace
