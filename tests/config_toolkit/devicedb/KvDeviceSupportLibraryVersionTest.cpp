/*
 * Checks how version.xml files are read and how the device support library checks compare the
 * personalities and device database versions against their bounds. RecordingPaths puts a temporary
 * "lib" and "tools" tree behind the path-utilities interface and records each folder lookup, so a
 * test can see which reads a check made before it stopped. readVersionFile is driven by a table of
 * file contents. The two checks are driven by a table of folder versions with the expected outcome
 * and lookup order. A last test calls checkNotOlder and checkNotNewer directly to show that
 * version parts given as -1 are left out of the comparison.
 */
#include "config_toolkit/devicedb/KvDeviceSupportLibraryVersion.h"
#include "config_toolkit/devicedb/IKvLocalPathUtils.h"

#include "common/KvTestUtil.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace orvo::config_toolkit;
using namespace orvo::config_toolkit::devicedb;

namespace {

// Parses the text and takes the value without checking, so it is only used with well-formed
// versions to build expected results.
KvVersion v(const char *text) { return KvVersion::fromString(QString::fromUtf8(text)).value(); }

// Wraps the text in a declared version root element, so an empty or blank text still gives a
// well-formed file whose root is empty.
QByteArray versionXml(const char *text)
{
    return QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<version>") + text
        + "</version>\n";
}

// Path utilities over "<tmp>/lib" ("personalities" and "zuv" inside it) and
// "<tmp>/tools" that record which folders were asked for, in order.
class RecordingPaths : public content::IKvLocalPathUtils
{
public:
    // Only "lib" and "tools" are created. "personalities" and "zuv" exist only after writeVersion,
    // so a test that skips them sees the lookup failure from find.
    RecordingPaths()
    {
        QDir(m_tmp.path()).mkpath(QStringLiteral("lib"));
        QDir(m_tmp.path()).mkpath(QStringLiteral("tools"));
    }

    // cleanPath drops the trailing slash, so lib() is the libraries folder itself and
    // lib("v/version.xml") is a file inside it.
    QString lib(const QString &relative = QString()) const
    {
        return QDir::cleanPath(m_tmp.filePath(QStringLiteral("lib/") + relative));
    }
    // An empty folder writes lib/version.xml, the device support library's own file, which is read
    // without any lookup.
    void writeVersion(const QString &folder, const QByteArray &content)
    {
        QDir().mkpath(lib(folder));
        // A failed ASSERT here returns from this helper only, so the calling test carries on.
        ASSERT_TRUE(kvtest::writeAll(lib(folder) + QStringLiteral("/version.xml"), content));
    }

    int deviceSupportLibrarySource() const override { return 2; }
    QDir librariesDir() const override { return QDir(lib()); }
    QDir toolsDir() const override { return QDir(m_tmp.filePath(QStringLiteral("tools"))); }
    // The device database goes through the same find as libraries and tools, so its "zuv" lookup
    // is recorded in asked as well.
    KvResultOrError<QDir> deviceDatabaseDir() override { return find(QStringLiteral("zuv")); }
    KvResultOrError<QDir> findLibrary(const QString &name) override { return find(name); }
    KvResultOrError<QDir> findTool(const QString &name) override { return find(name); }
    void forEachContentFile(const QString &, const QString &,
                            const std::function<void(const QFileInfo &)> &) override
    { }

    // Folder names in the order they were asked for. The check cases compare it to prove where a
    // check stopped.
    QStringList asked;

private:
    // The name is recorded before the existence check, so failed lookups also appear in asked. The
    // error text is the one the folder-failure tests expect to pass through unchanged.
    KvResultOrError<QDir> find(const QString &name)
    {
        asked << name;
        if (!QFileInfo(lib(name)).isDir())
            return KvError(-1,
                           QStringLiteral("Did not find any content matching '%1' under '%2'")
                               .arg(name, lib()));
        return QDir(lib(name));
    }

    QTemporaryDir m_tmp;
};

// Builds the expected refusal text for the newer or older direction, with the absolute libraries
// and tools folders filled in.
QString refusal(const RecordingPaths &paths, bool newer)
{
    const QString pattern = newer
        ? QStringLiteral("The referenced 'device support library' is newer than the supported "
                         "version. Either downgrade the version of the 'device support library' "
                         "referenced or upgrade the version of tools being used.\n\nCurrent "
                         "library:\n%1\n\nCurrent tools:\n%2")
        : QStringLiteral("The referenced 'device support library' is older than the supported "
                         "version. Either upgrade the referenced library or downgrade the tools "
                         "being used.\n\nCurrent library:\n%1\n\nCurrent tools:\n%2");
    return pattern.arg(paths.librariesDir().absolutePath(), paths.toolsDir().absolutePath());
}

// --- readVersionFile ----------------------------------------------------------

struct LibraryVersionReadCase
{
    const char *title;
    QByteArray content;
    // Null means the case expects failure and failure holds the message.
    const char *version; // expected version, or nullptr
    // Messages from version parsing have no placeholder and are compared as they are; file
    // messages get the path.
    const char *failure; // "%1" is the file's path
};

class ReadVersionFile : public ::testing::TestWithParam<LibraryVersionReadCase>
{
};

TEST_P(ReadVersionFile, ReadsTheRootText)
{
    QTemporaryDir tmp;
    const QString path = tmp.filePath(QStringLiteral("version.xml"));
    ASSERT_TRUE(kvtest::writeAll(path, GetParam().content));
    const auto r = readVersionFile(QFileInfo(path));
    if (GetParam().version) {
        ASSERT_TRUE(r.hasValue()) << r.error().message().toStdString();
        EXPECT_EQ(r.value(), v(GetParam().version));
    } else {
        ASSERT_FALSE(r.hasValue());
        EXPECT_EQ(r.error().code, -1);
        const QString failure = QString::fromUtf8(GetParam().failure);
        // arg is applied only when the placeholder is present, because parse messages such as
        // "String version is empty" must match exactly.
        EXPECT_EQ(r.error().message(),
                  failure.contains(QLatin1String("%1")) ? failure.arg(path) : failure);
    }
}

// The cases show that blanks around the text are trimmed, that a nested element ends the text
// ("1.5<b>.7</b>" gives 1.5), that the root name is case-sensitive, and that more than four parts
// or words are refused as invalid version numbers.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReadVersionFile,
    ::testing::Values(
        LibraryVersionReadCase { "Plain", versionXml("1.7"), "1.7", nullptr },
        LibraryVersionReadCase { "BlanksTrimmed", versionXml("  1.2\n "), "1.2", nullptr },
        LibraryVersionReadCase { "FourParts", versionXml("1.1.1.900"), "1.1.1.900", nullptr },
        LibraryVersionReadCase { "NoDeclaration", "<version>3</version>", "3", nullptr },
        LibraryVersionReadCase { "NestedElementEndsTheText", "<version>1.5<b>.7</b></version>",
                                 "1.5", nullptr },
        LibraryVersionReadCase { "OtherCaseRoot", "<Version>1.2</Version>", nullptr,
                                 "Malformed file contents, '%1'." },
        LibraryVersionReadCase { "OtherRoot", "<versions><version>1.2</version></versions>",
                                 nullptr, "Malformed file contents, '%1'." },
        LibraryVersionReadCase { "EmptyFile", "", nullptr, "Malformed file contents, '%1'." },
        LibraryVersionReadCase { "NotXml", "1.2", nullptr, "Malformed file contents, '%1'." },
        LibraryVersionReadCase { "MalformedBeforeRoot",
                                 "<?xml version=\"1.0\"?><<version>1.2</version>", nullptr,
                                 "Malformed file contents, '%1'." },
        LibraryVersionReadCase { "EmptyText", versionXml(""), nullptr, "String version is empty" },
        LibraryVersionReadCase { "BlankText", versionXml("  "), nullptr,
                                 "String version is empty" },
        LibraryVersionReadCase { "FiveParts", versionXml("1.2.3.4.5"), nullptr,
                                 "Invalid version number: 1.2.3.4.5" },
        LibraryVersionReadCase { "Words", versionXml("one"), nullptr,
                                 "Invalid version number: one" }),
    [](const auto &info) { return std::string(info.param.title); });

// A missing parent folder makes the open fail before any parsing, and the message names the full
// path.
TEST(ReadVersionFileMissing, CannotOpen)
{
    QTemporaryDir tmp;
    const QString path = tmp.filePath(QStringLiteral("none/version.xml"));
    const auto r = readVersionFile(QFileInfo(path));
    ASSERT_FALSE(r.hasValue());
    EXPECT_EQ(r.error().message(), QStringLiteral("Cannot open file, '%1'.").arg(path));
}

// The library's own version comes straight from the libraries folder, so asked holds only the
// personalities and "zuv" lookups.
TEST(ReadVersions, EachFileFromItsFolder)
{
    RecordingPaths paths;
    paths.writeVersion(QString(), versionXml("3.0.1"));
    paths.writeVersion(QStringLiteral("personalities"), versionXml("1.4"));
    paths.writeVersion(QStringLiteral("zuv"), versionXml("1.1.2"));
    EXPECT_EQ(readDeviceSupportLibraryVersion(paths).value(), v("3.0.1"));
    EXPECT_EQ(readPersonalitiesVersion(paths).value(), v("1.4"));
    EXPECT_EQ(readDeviceDatabaseVersion(paths).value(), v("1.1.2"));
    EXPECT_EQ(paths.asked, (QStringList { "personalities", "zuv" }));
}

// With no "zuv" folder, the lookup error is returned as the read's error word for word.
TEST(ReadVersions, FolderFailureUnchanged)
{
    RecordingPaths paths;
    const auto r = readDeviceDatabaseVersion(paths);
    ASSERT_FALSE(r.hasValue());
    EXPECT_EQ(
        r.error().message(),
        QStringLiteral("Did not find any content matching 'zuv' under '%1'").arg(paths.lib()));
}

// --- the two checks -------------------------------------------------------------

enum class Check { General, Design };
enum class Expect { Pass, Newer, Older, NoPersonalities, NoDatabase, Malformed };

struct CheckCase
{
    const char *title;
    Check check;
    const char *personalities; // nullptr: no folder
    const char *database; // nullptr: no folder
    Expect expect;
    // The lookups the check is expected to make. "first" means it stopped after personalities.
    QStringList asked;
};

class LibraryCheck : public ::testing::TestWithParam<CheckCase>
{
};

TEST_P(LibraryCheck, RefusesInOneDirectoryOnly)
{
    const CheckCase &c = GetParam();
    RecordingPaths paths;
    if (c.personalities)
        paths.writeVersion(QStringLiteral("personalities"), versionXml(c.personalities));
    if (c.database)
        paths.writeVersion(QStringLiteral("zuv"), versionXml(c.database));
    // The general check refuses versions above its bound and the design check refuses versions
    // below its bound; the case table sets both folders.
    const KvError result = c.check == Check::General ? checkDeviceSupportLibrary(paths)
                                                     : checkDeviceSupportLibraryForDesign(paths);
    switch (c.expect) {
    case Expect::Pass:
        EXPECT_EQ(result, KvError::success()) << result.message().toStdString();
        break;
    case Expect::Newer:
    case Expect::Older:
        EXPECT_EQ(result.code, -1);
        EXPECT_EQ(result.message(), refusal(paths, c.expect == Expect::Newer));
        break;
    case Expect::NoPersonalities:
    // A missing folder surfaces as find's own message for whichever name was missing.
    case Expect::NoDatabase: {
        const QString name = c.expect == Expect::NoDatabase ? QStringLiteral("zuv")
                                                            : QStringLiteral("personalities");
        EXPECT_EQ(result.message(),
                  QStringLiteral("Did not find any content matching '%1' under '%2'")
                      .arg(name, paths.lib()));
        break;
    }
    // Only the "x.1" case expects this, so the message quotes the personalities text.
    case Expect::Malformed:
        EXPECT_EQ(
            result.message(),
            QStringLiteral("Invalid version number: %1").arg(QString::fromUtf8(c.personalities)));
        break;
    }
    EXPECT_EQ(paths.asked, c.asked);
}

const QStringList both { "personalities", "zuv" };
const QStringList first { "personalities" };

INSTANTIATE_TEST_SUITE_P(
    Cases, LibraryCheck,
    ::testing::Values(
        CheckCase { "GeneralPasses", Check::General, "1.7", "1.0.5", Expect::Pass, both },
        CheckCase { "GeneralNewerDatabase", Check::General, "1.7", "2.0", Expect::Newer, both },
        CheckCase { "GeneralNewerPersonalitiesFirst", Check::General, "2.0", "9.0", Expect::Newer,
                    first },
        CheckCase { "GeneralLooksUpOnly", Check::General, "0.1", "0.1", Expect::Pass, both },
        CheckCase { "GeneralIgnoresMinor", Check::General, "1.999", "1.0.0.99", Expect::Pass,
                    both },
        CheckCase { "DesignOlderPersonalitiesStops", Check::Design, "0.9", "0.1", Expect::Older,
                    first },
        CheckCase { "DesignDatabaseWithoutPatch", Check::Design, "1.0", "1.1", Expect::Older,
                    both },
        CheckCase { "DesignDatabaseExact", Check::Design, "1.0", "1.1.2", Expect::Pass, both },
        CheckCase { "DesignDatabasePatchAbove", Check::Design, "1.0", "1.1.3", Expect::Pass, both },
        CheckCase { "DesignDatabaseMinorAbove", Check::Design, "1.0", "1.2", Expect::Pass, both },
        CheckCase { "DesignDatabaseBuildIgnored", Check::Design, "1.0", "1.1.1.900", Expect::Older,
                    both },
        CheckCase { "DesignLooksDownOnly", Check::Design, "5.0", "5.0", Expect::Pass, both },
        CheckCase { "DesignPersonalitiesMajorOnly", Check::Design, "1", "1.1.2", Expect::Pass,
                    both },
        CheckCase { "NoPersonalitiesFolder", Check::General, nullptr, "1.0",
                    Expect::NoPersonalities, first },
        CheckCase { "NoDatabaseFolder", Check::Design, "1.0", nullptr, Expect::NoDatabase, both },
        CheckCase { "UnreadableVersionStops", Check::General, "x.1", "1.0", Expect::Malformed,
                    first }),
    [](const auto &info) { return std::string(info.param.title); });

// The bound's -1 parts are masked out. Parts the file lacks count as lower than any bound value,
// in both directions.
TEST(VersionBounds, MaskedComparisonInBothDirections)
{
    RecordingPaths paths;
    paths.writeVersion(QStringLiteral("v"), versionXml("1.1"));
    const QFileInfo file(paths.lib(QStringLiteral("v/version.xml")));
    // These strings only fill the refusal text, so they need not exist.
    const QString lib = QStringLiteral("/L"), tools = QStringLiteral("/T");
    // The absent patch part of 1.1 is below a bound of 0.
    EXPECT_TRUE(checkNotOlder(v("1.1.0"), file, lib, tools).isError());
    // The file's 1.1 is not above 1.1.0, so the upper check passes even though the lower check
    // failed.
    EXPECT_FALSE(checkNotNewer(v("1.1.0"), file, lib, tools).isError());
    // With patch and build masked, only 1.1 against 1.1 is compared, which is equal.
    EXPECT_FALSE(checkNotOlder(KvVersion(1, 1, -1, -1), file, lib, tools).isError());
    // Masked to two parts, 1.1 is above 1.0, so the upper check refuses it.
    EXPECT_TRUE(checkNotNewer(KvVersion(1, 0, -1, -1), file, lib, tools).isError());
    EXPECT_TRUE(checkNotNewer(KvVersion(1, 0, -1, -1), file, lib, tools)
                    .message()
                    .endsWith(QLatin1String("Current library:\n/L\n\nCurrent tools:\n/T")));
    // A file that cannot be opened fails with the open message before any comparison.
    EXPECT_EQ(checkNotNewer(v("1.0"), QFileInfo(paths.lib(QStringLiteral("none.xml"))), lib, tools)
                  .message(),
              QStringLiteral("Cannot open file, '%1'.").arg(paths.lib(QStringLiteral("none.xml"))));
}

} // namespace
