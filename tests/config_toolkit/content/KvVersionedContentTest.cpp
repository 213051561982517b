/*
 * Tests for versioned content lookup. pickNewestContent is checked on candidate lists, and
 * parseVersionedName on "name-version" texts. KvExplicitLocationPathUtils is checked on temporary
 * directory trees and on test fixtures for library, tool and device database lookup, result
 * caching and root resolution. forEachContentFile walks and contentFolderName are checked last.
 * Most tests build a tree with makeDirs or touch, construct the utils over that tree, then compare
 * returned paths with absolute paths under the tree. Each parameterised suite names its instances
 * from the case's title field.
 */
#include "config_toolkit/content/KvVersionedContent.h"
#include "config_toolkit/content/KvExplicitLocationPathUtils.h"
#include "config_toolkit/devicedb/KvDesignFileContext.h"
#include "config_toolkit/personalities/KvPersonalityTemplateData.h"

#include "common/KvTestUtil.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

using namespace orvo::config_toolkit;
using namespace orvo::config_toolkit::content;

namespace {

// Parses a version text and unwraps the result unchecked, so callers pass only texts that parse,
// such as "1.10" or "1.2.0".
KvVersion v(const char *text) { return KvVersion::fromString(QString::fromUtf8(text)).value(); }

// Makes each directory (and its parents) below `root`.
void makeDirs(const QDir &root, const QStringList &dirs)
{
    // mkpath also creates missing parents and succeeds for an existing path, so an entry like
    // "zuv-2.0/zuv" needs no separate "zuv-2.0" entry.
    for (const QString &d : dirs)
        ASSERT_TRUE(root.mkpath(d)) << d.toStdString();
}

// Creates a one-byte file, making any missing parent directories first.
void touch(const QDir &root, const QString &file)
{
    // The parent is taken from the absolute file path, e.g. "a/pers/t1.kvp" gives root/a/pers.
    ASSERT_TRUE(root.mkpath(QFileInfo(root.absoluteFilePath(file)).absolutePath()));
    ASSERT_TRUE(kvtest::writeAll(root.absoluteFilePath(file), "x"));
}

// --- pickNewestContent ------------------------------------------------------

struct PickCase
{
    const char *title;
    std::vector<const char *> versions;
    // Index into versions of the expected winner; candidate i gets the path "/ci", so 1 means
    // "/c1".
    std::size_t expected;
};

class PickNewest : public ::testing::TestWithParam<PickCase>
{
};

// The candidate paths do not exist on disk, so the choice can rest only on the versions given
// alongside them.
TEST_P(PickNewest, ChoosesTheStrictlyGreatestFirstOfEquals)
{
    std::vector<KvVersionedDir> candidates;
    for (std::size_t i = 0; i < GetParam().versions.size(); ++i)
        candidates.push_back({ QDir(QStringLiteral("/c%1").arg(i)), v(GetParam().versions[i]) });
    const auto result =
        pickNewestContent(QStringLiteral("foo"), QDir(QStringLiteral("/r")), std::move(candidates));
    ASSERT_TRUE(result.hasValue()) << result.error().message().toStdString();
    EXPECT_EQ(result.value().path(), QStringLiteral("/c%1").arg(GetParam().expected));
    // The candidates were moved into the call, and the test requires the moved-from vector to be
    // left empty.
    EXPECT_TRUE(candidates.empty());
}

// "1.10" beats "1.9" and "1.2" because parts compare as numbers. Of equal versions the earlier
// candidate wins. "1.0.0" beats "1.0" in either order.
INSTANTIATE_TEST_SUITE_P(
    Cases, PickNewest,
    ::testing::Values(PickCase { "NumericNotText", { "1.2", "1.10", "1.9" }, 1 },
                      PickCase { "FirstOfEqualWins", { "2.0", "2.0", "1.0" }, 0 },
                      PickCase { "AbsentPatchIsLower", { "1.0.0", "1.0" }, 0 },
                      PickCase { "AbsentPatchIsLowerReversed", { "1.0", "1.0.0" }, 1 },
                      PickCase { "One", { "0.1" }, 0 }),
    [](const auto &info) { return std::string(info.param.title); });

TEST(PickNewestContent, NoCandidateNamesContentAndAbsoluteRoot)
{
    QTemporaryDir tmp;
    // The root is passed relative to the current directory, yet the expected message shows its
    // absolute path.
    const QDir relative(QDir::current().relativeFilePath(tmp.path()));
    const auto result = pickNewestContent(QStringLiteral("zuv"), relative, {});
    ASSERT_FALSE(result.hasValue());
    EXPECT_EQ(result.error().code, -1);
    EXPECT_EQ(result.error().message(),
              QStringLiteral("Did not find any content matching 'zuv' under '%1'")
                  .arg(QDir(tmp.path()).absolutePath()));
}

// --- parseVersionedName -----------------------------------------------------

TEST(ParseVersionedName, SplitsAtTheLastHyphen)
{
    // Only the last hyphen splits, so "my-lib-2.1" keeps "my-lib" as the name and "2.1" as the
    // version.
    const auto r = parseVersionedName(QStringLiteral("my-lib-2.1"));
    ASSERT_TRUE(r.hasValue());
    EXPECT_EQ(r.value().name, QStringLiteral("my-lib"));
    EXPECT_EQ(r.value().version, v("2.1"));
}

class ParseVersionedNameFails : public ::testing::TestWithParam<const char *>
{
};

TEST_P(ParseVersionedNameFails, NamesTheTextAndTheForm)
{
    const QString text = QString::fromUtf8(GetParam());
    const auto r = parseVersionedName(text);
    ASSERT_FALSE(r.hasValue());
    EXPECT_EQ(r.error().code, -1);
    EXPECT_TRUE(r.error().message().contains(text)) << r.error().message().toStdString();
}

// "-2.1" leaves an empty name and "lib" has no hyphen; both must fail with code -1 and echo the
// input.
INSTANTIATE_TEST_SUITE_P(Cases, ParseVersionedNameFails, ::testing::Values("-2.1", "lib"));

TEST(ParseVersionedName, BadVersionGivesTheParserError)
{
    // When the split works but the version does not parse, the version parser's own message is
    // passed through unchanged.
    const auto r = parseVersionedName(QStringLiteral("lib-1.x"));
    ASSERT_FALSE(r.hasValue());
    EXPECT_EQ(r.error().message(), QStringLiteral("Invalid version number: 1.x"));
}

// --- versioned lookup on temporary trees ------------------------------------

struct LookupCase
{
    const char *title;
    const char *name;
    QStringList dirs;
    const char *expected; // nullptr: not found
};

class VersionedLookup : public ::testing::TestWithParam<LookupCase>
{
};

TEST_P(VersionedLookup, FindsTheNewestMatchingDirectory)
{
    QTemporaryDir tmp;
    const QDir root(tmp.path());
    makeDirs(root, GetParam().dirs);
    // One directory serves as both roots, so findLibrary and findTool see the same tree and must
    // give the same answer.
    KvExplicitLocationPathUtils utils(root, root, 2);
    const QString name = QString::fromUtf8(GetParam().name);
    const auto library = utils.findLibrary(name);
    const auto tool = utils.findTool(name);
    for (const auto *r : { &library, &tool }) {
        if (GetParam().expected) {
            ASSERT_TRUE(r->hasValue()) << r->error().message().toStdString();
            EXPECT_EQ(r->value().absolutePath(),
                      root.absoluteFilePath(QString::fromUtf8(GetParam().expected)));
        } else {
            ASSERT_FALSE(r->hasValue());
            EXPECT_EQ(r->error().message(),
                      QStringLiteral("Did not find any content matching '%1' under '%2'")
                          .arg(name, root.absolutePath()));
        }
    }
}

// These cases cover several rules. Only versions of two to four numeric parts count. Names match
// literally and case-sensitively, with "+" and "." taken as plain characters. "x-1.2.0" beats
// "x-1.2". Plain "x" beats "x-0.0" but loses to "x-0.1". A part too large for 32 bits drops only
// that directory.
INSTANTIATE_TEST_SUITE_P(
    Cases, VersionedLookup,
    ::testing::Values(
        LookupCase { "NumbersNotText", "x", { "x", "x-1.2", "x-1.10" }, "x-1.10" },
        LookupCase {
            "OneOrFiveNumbersIgnored", "x", { "x-1", "x-1.2.3.4.5", "x-1.2.3.4" }, "x-1.2.3.4" },
        LookupCase { "OnlyOneOrFiveNumbers", "x", { "x-1", "x-1.2.3.4.5" }, nullptr },
        LookupCase { "ZeroPatchIsNewer", "x", { "x-1.2.0", "x-1.2" }, "x-1.2.0" },
        LookupCase { "EqualVersionsFirstListedWins", "x", { "x-1.2", "x-01.2" }, "x-01.2" },
        LookupCase { "PlainBeatsZeroZero", "x", { "x-0.0", "x" }, "x" },
        LookupCase { "PlainLosesToZeroOne", "x", { "x-0.1", "x" }, "x-0.1" },
        LookupCase { "PlusIsLiteral", "a+b", { "aab-9.0", "a+b-1.0" }, "a+b-1.0" },
        LookupCase { "DotIsLiteral", "c.d", { "cxd-9.0", "c.d-1.0" }, "c.d-1.0" },
        LookupCase { "CaseSensitive", "x", { "X-1.0", "X" }, nullptr },
        LookupCase { "OtherNamesIgnored", "x", { "xy-2.0", "x-y-2.0", "x-2.0-beta" }, nullptr },
        // A version part beyond 32 bits cannot be compared: the directory is
        // skipped instead of failing the whole lookup.
        LookupCase { "OverflowSkipped", "x", { "x-99999999999.0", "x-1.0" }, "x-1.0" },
        LookupCase { "OnlyOverflow", "x", { "x-1.99999999999" }, nullptr },
        LookupCase { "Empty", "x", {}, nullptr }),
    [](const auto &info) { return std::string(info.param.title); });

TEST(VersionedLookup, FilesAreNoCandidates)
{
    QTemporaryDir tmp;
    const QDir root(tmp.path());
    // The file "x-2.0" has the higher version but is not a directory, so "x-1.0" must win.
    touch(root, QStringLiteral("x-2.0"));
    makeDirs(root, { QStringLiteral("x-1.0") });
    KvExplicitLocationPathUtils utils(root, root, 0);
    EXPECT_EQ(utils.findLibrary(QStringLiteral("x")).value().absolutePath(),
              root.absoluteFilePath(QStringLiteral("x-1.0")));
}

// One utils object answers every repeated lookup from its first result, failures included, even
// after the tree changes. Library and tool lookups of the same name are kept apart.
TEST(VersionedLookup, RemembersResultsFailuresIncludedPerRoot)
{
    QTemporaryDir tmp;
    const QDir root(tmp.path());
    makeDirs(root, { QStringLiteral("libs/x-1.0"), QStringLiteral("tools") });
    KvExplicitLocationPathUtils utils(QDir(root.filePath(QStringLiteral("libs"))),
                                      QDir(root.filePath(QStringLiteral("tools"))), 1);
    // The tools root is still empty, so this failure is what later tool lookups of "x" must
    // repeat.
    EXPECT_FALSE(utils.findTool(QStringLiteral("x")).hasValue());
    EXPECT_FALSE(utils.findLibrary(QStringLiteral("y")).hasValue());
    // The library lookup of "x" succeeds even though the tool lookup of the same name failed.
    ASSERT_TRUE(utils.findLibrary(QStringLiteral("x")).hasValue());

    // Creating the missing directories now does not change what this object answers below.
    makeDirs(root,
             { QStringLiteral("libs/y-1.0"), QStringLiteral("tools/x-1.0"),
               QStringLiteral("libs/x-2.0") });
    EXPECT_FALSE(utils.findTool(QStringLiteral("x")).hasValue());
    EXPECT_FALSE(utils.findLibrary(QStringLiteral("y")).hasValue());
    EXPECT_TRUE(
        utils.findLibrary(QStringLiteral("x")).value().path().endsWith(QLatin1String("x-1.0")));

    // A new object over the same roots sees the current tree, including the newer "x-2.0".
    KvExplicitLocationPathUtils fresh(QDir(root.filePath(QStringLiteral("libs"))),
                                      QDir(root.filePath(QStringLiteral("tools"))), 1);
    EXPECT_TRUE(fresh.findTool(QStringLiteral("x")).hasValue());
    EXPECT_TRUE(fresh.findLibrary(QStringLiteral("y")).hasValue());
    EXPECT_TRUE(
        fresh.findLibrary(QStringLiteral("x")).value().path().endsWith(QLatin1String("x-2.0")));
}

TEST(ExplicitLocationPathUtils, RootsAreMadeAbsolute)
{
    // Relative roots are resolved against the current directory, and the third argument comes back
    // from deviceSupportLibrarySource.
    KvExplicitLocationPathUtils utils(QDir(QStringLiteral("libs")), QDir(QStringLiteral("tools")),
                                      1);
    EXPECT_TRUE(utils.librariesDir().isAbsolute());
    EXPECT_EQ(utils.librariesDir().absolutePath(),
              QDir::current().absoluteFilePath(QStringLiteral("libs")));
    EXPECT_EQ(utils.toolsDir().absolutePath(),
              QDir::current().absoluteFilePath(QStringLiteral("tools")));
    EXPECT_EQ(utils.deviceSupportLibrarySource(), 1);
}

// --- device database directory ----------------------------------------------

struct DatabaseCase
{
    const char *title;
    QStringList dirs;
    const char *expected;
};

class DeviceDatabaseDir : public ::testing::TestWithParam<DatabaseCase>
{
};

TEST_P(DeviceDatabaseDir, TakesTheInnerDirectoryWhenThere)
{
    QTemporaryDir tmp;
    const QDir root(tmp.path());
    makeDirs(root, GetParam().dirs);
    // The device database lookup searches for the newest "zuv" directory. The cases show it then
    // steps into an inner "zuv" folder when one exists.
    KvExplicitLocationPathUtils utils(root, root, 0);
    const auto r = utils.deviceDatabaseDir();
    if (!GetParam().expected) {
        ASSERT_FALSE(r.hasValue());
        EXPECT_EQ(r.error().message(),
                  QStringLiteral("Did not find any content matching 'zuv' under '%1'")
                      .arg(root.absolutePath()));
        return;
    }
    ASSERT_TRUE(r.hasValue()) << r.error().message().toStdString();
    EXPECT_TRUE(r.value().isAbsolute());
    EXPECT_EQ(r.value().absolutePath(),
              root.absoluteFilePath(QString::fromUtf8(GetParam().expected)));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DeviceDatabaseDir,
    ::testing::Values(DatabaseCase { "Inner", { "zuv-2.0/zuv", "zuv-1.0" }, "zuv-2.0/zuv" },
                      DatabaseCase { "NoInner", { "zuv-2.0/other" }, "zuv-2.0" },
                      DatabaseCase { "PlainWithInner", { "zuv/zuv" }, "zuv/zuv" },
                      DatabaseCase { "Missing", { "personalities" }, nullptr }),
    [](const auto &info) { return std::string(info.param.title); });

// --- the fixture library in both layouts ------------------------------------

TEST(ExplicitLocationPathUtils, SdkFixture)
{
    const QDir base(kvtest::dataPath(QStringLiteral("devicesupport/sdk")));
    // The one-argument constructor takes "libraries" and "tools" below the base and reports source
    // 3.
    KvExplicitLocationPathUtils utils(base);
    EXPECT_EQ(utils.deviceSupportLibrarySource(), 3);
    EXPECT_EQ(utils.librariesDir().absolutePath(),
              base.absoluteFilePath(QStringLiteral("libraries")));
    EXPECT_EQ(utils.toolsDir().absolutePath(), base.absoluteFilePath(QStringLiteral("tools")));
    EXPECT_EQ(utils.deviceDatabaseDir().value().absolutePath(),
              base.absoluteFilePath(QStringLiteral("libraries/zuv-1.2/zuv")));
    EXPECT_EQ(utils.findLibrary(QStringLiteral("personalities")).value().absolutePath(),
              base.absoluteFilePath(QStringLiteral("libraries/personalities-1.4")));
    EXPECT_EQ(utils.findTool(QStringLiteral("jre")).value().absolutePath(),
              base.absoluteFilePath(QStringLiteral("tools/jre-1.8")));
}

TEST(ExplicitLocationPathUtils, PlainFixture)
{
    const QDir base(kvtest::dataPath(QStringLiteral("devicesupport/plain")));
    // In the plain layout content directories carry no version, e.g. "library/zuv" and
    // "library/personalities".
    KvExplicitLocationPathUtils utils(QDir(base.filePath(QStringLiteral("library"))),
                                      QDir(base.filePath(QStringLiteral("tools"))), 2);
    EXPECT_EQ(utils.deviceDatabaseDir().value().absolutePath(),
              base.absoluteFilePath(QStringLiteral("library/zuv")));
    EXPECT_EQ(utils.findLibrary(QStringLiteral("personalities")).value().absolutePath(),
              base.absoluteFilePath(QStringLiteral("library/personalities")));
    QStringList found;
    // The suffix is given without a dot and matched against file names ending in ".kvpersonality".
    utils.forEachContentFile(QStringLiteral("personalities"), QStringLiteral("kvpersonality"),
                             [&](const QFileInfo &f) { found << f.fileName(); });
    found.sort();
    EXPECT_EQ(
        found,
        (QStringList { QStringLiteral("adc.kvpersonality"), QStringLiteral("pin.kvpersonality") }));
}

// --- forEachContentFile -----------------------------------------------------

QStringList walk(IKvLocalPathUtils &utils, const QString &sub, const QString &suffix)
{
    QStringList found;
    // Paths are made relative to the libraries root so the expected lists do not depend on the
    // temporary location.
    const QDir root = utils.librariesDir();
    utils.forEachContentFile(sub, suffix, [&](const QFileInfo &f) {
        found << root.relativeFilePath(f.absoluteFilePath());
    });
    std::sort(found.begin(), found.end()); // order within a library is the walk's
    return found;
}

struct WalkCase
{
    const char *title;
    QStringList files;
    const char *sub;
    const char *suffix;
    QStringList expected;
};

class ForEachContentFile : public ::testing::TestWithParam<WalkCase>
{
};

TEST_P(ForEachContentFile, ReportsTheFilesOfOneKind)
{
    QTemporaryDir tmp;
    const QDir root(tmp.path());
    // Every listed file is created with its parents, so the tree holds only the directories these
    // paths imply.
    for (const QString &f : GetParam().files)
        touch(root, f);
    KvExplicitLocationPathUtils utils(root, root, 0);
    EXPECT_EQ(walk(utils, QString::fromUtf8(GetParam().sub), QString::fromUtf8(GetParam().suffix)),
              GetParam().expected);
}

// A library that has the named subdirectory is walked only there, deeper levels included. When the
// root itself holds that subdirectory, only it is walked. A library without the subdirectory is
// walked whole. The suffix matches case-insensitively after a dot, so ".kvpx" does not match.
// Hidden files count, and an empty suffix reports every file.
INSTANTIATE_TEST_SUITE_P(
    Cases, ForEachContentFile,
    ::testing::Values(WalkCase { "EachLibrarysSubdirectory",
                                 { "a/pers/t1.kvp", "a/other/t2.kvp", "b/pers/deep/t3.kvp",
                                   "b/pers/t4.txt" },
                                 "pers",
                                 "kvp",
                                 { "a/pers/t1.kvp", "b/pers/deep/t3.kvp" } },
                      WalkCase { "RootHoldsTheSubdirectory",
                                 { "pers/t1.kvp", "a/pers/t2.kvp", "b/t3.kvp" },
                                 "pers",
                                 "kvp",
                                 { "pers/t1.kvp" } },
                      WalkCase { "LibraryWithoutSubdirectoryWalkedWhole",
                                 { "a/x/t1.kvp", "a/t2.kvp", "b/pers/t3.kvp" },
                                 "pers",
                                 "kvp",
                                 { "a/t2.kvp", "a/x/t1.kvp", "b/pers/t3.kvp" } },
                      WalkCase { "SuffixIgnoresCaseAndHiddenFilesCount",
                                 { "a/pers/T1.KVP", "a/pers/.t2.kvp", "a/pers/t3.kvpx" },
                                 "pers",
                                 "kvp",
                                 { "a/pers/.t2.kvp", "a/pers/T1.KVP" } },
                      WalkCase { "EmptySuffixReportsEveryFile",
                                 { "a/pers/t1.kvp", "a/pers/readme" },
                                 "pers",
                                 "",
                                 { "a/pers/readme", "a/pers/t1.kvp" } },
                      WalkCase { "NoLibrary", {}, "pers", "kvp", {} }),
    [](const auto &info) { return std::string(info.param.title); });

TEST(ForEachContentFile, MissingRootReportsNothing)
{
    QTemporaryDir tmp;
    // The libraries root does not exist, and the walk must report nothing rather than fail.
    KvExplicitLocationPathUtils utils(QDir(tmp.filePath(QStringLiteral("none"))), QDir(tmp.path()),
                                      0);
    EXPECT_TRUE(walk(utils, QStringLiteral("pers"), QStringLiteral("kvp")).isEmpty());
}

TEST(ForEachContentFile, LinksToDirectoriesAreNotFollowed)
{
    QTemporaryDir tmp;
    const QDir outside(tmp.path());
    touch(outside, QStringLiteral("elsewhere/t2.kvp"));
    const QDir root(tmp.filePath(QStringLiteral("libs")));
    touch(root, QStringLiteral("a/pers/t1.kvp"));
    // The link inside "a/pers" points at a directory holding a matching file, which must not be
    // reported.
    ASSERT_TRUE(QFile::link(outside.absoluteFilePath(QStringLiteral("elsewhere")),
                            root.absoluteFilePath(QStringLiteral("a/pers/link"))));
    KvExplicitLocationPathUtils utils(root, root, 0);
    EXPECT_EQ(walk(utils, QStringLiteral("pers"), QStringLiteral("kvp")),
              QStringList { QStringLiteral("a/pers/t1.kvp") });
}

// --- contentFolderName --------------------------------------------------------

TEST(ContentFolderName, FirstFolderBelowTheLibrariesRoot)
{
    QTemporaryDir tmp;
    const QDir root(tmp.path());
    touch(root, QStringLiteral("foo-1.2/bar/x.kvpersonality"));
    KvExplicitLocationPathUtils utils(root, root, 3);
    // Only the path utils are supplied, as the folder name is derived from the libraries root.
    KvDesignFileContext context(&utils, nullptr, nullptr, nullptr, nullptr);
    personalities::KvPersonalityTemplateData t(QStringLiteral("x"), QStringLiteral("x"),
                                               QStringLiteral("x"), v("1.0"));
    t.setFile(QFileInfo(root.absoluteFilePath(QStringLiteral("foo-1.2/bar/x.kvpersonality"))));
    // The template file lies at "foo-1.2/bar/x.kvpersonality", so the first folder below the root
    // is "foo-1.2", not "bar".
    EXPECT_EQ(contentFolderName(t, context), QStringLiteral("foo-1.2"));
}

} // namespace
