/*
 * Tests for KvBackendAdapter's static helpers and for creating an adapter from a device support
 * library finder chain. The tools directory search is checked two ways: which directory names
 * match, and how the walk climbs from a start path and where it stops. Creation is checked for
 * each finder kind, 0 to 3, both when it succeeds and, through the BackendAdapterFailure fixture,
 * for each failure's code and exact message. The personality schema version tests share
 * g_debugLines, which collectDebugLines fills only while a ScopedDebugCapture is alive.
 */
#include "KvBackendTestSupport.h"

#include "config_toolkit/KvVersion.h"
#include "config_toolkit/content/KvExplicitLocationPathUtils.h"
#include "config_toolkit/devicedb/IKvDeviceSupportLibraryFinderLink.h"
#include "config_toolkit/devicedb/KvDeviceSupportLibrarySource.h"
#include "config_toolkit/ipc/KvBackendAdapter.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

namespace {

using orvo::config_toolkit::KvBackendAdapter;
using orvo::config_toolkit::KvVersion;

// --- The tools directory --------------------------------------------------

struct ToolsNameCase
{
    // Name of the directory made below the temporary directory, and whether findToolsDirectory
    // should return it.
    const char *name;
    bool matches;
};

class ToolsDirectoryName : public ::testing::TestWithParam<ToolsNameCase>
{
};

// A directory of the name with a subdirectory to start from; the walk stops
// at the temporary directory, so only the name itself can match.
TEST_P(ToolsDirectoryName, MatchesOnlyToolsMajorMinor)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QDir root(tmp.path());
    const QString named = root.filePath(QString::fromUtf8(GetParam().name));
    ASSERT_TRUE(QDir().mkpath(named + QStringLiteral("/sub")));
    // The walk goes from sub to the named directory and then reaches the temporary directory,
    // which is the stop path, so only the named directory can match; a mismatch must give a null
    // QString.
    EXPECT_EQ(
        KvBackendAdapter::findToolsDirectory(named + QStringLiteral("/sub"), root.absolutePath()),
        GetParam().matches ? named : QString());
}

// The accepted form is lowercase "tools_" followed by digits, a dot and digits, and multi-digit
// parts such as 10.25 are fine. Names are rejected if the minor part is missing, a third part is
// present, a part is not digits, the case differs, or anything comes before or after.
INSTANTIATE_TEST_SUITE_P(
    Names, ToolsDirectoryName,
    ::testing::Values(ToolsNameCase { "tools_1.0", true }, ToolsNameCase { "tools_2.3", true },
                      ToolsNameCase { "tools_10.25", true }, ToolsNameCase { "tools_2", false },
                      ToolsNameCase { "tools_2.3.1", false }, ToolsNameCase { "tools_2.x", false },
                      ToolsNameCase { "Tools_2.3", false },
                      ToolsNameCase { "tools_2.3_old", false },
                      ToolsNameCase { "mytools_2.3", false }));

struct ToolsWalkCase
{
    // Both paths are relative to the temporary directory.
    const char *start; // below the temporary directory
    const char *expected; // below the temporary directory; empty: none
    // When true, the stop path is the start itself rather than the temporary directory.
    bool stopAtStart;
};

class ToolsDirectoryWalk : public ::testing::TestWithParam<ToolsWalkCase>
{
};

TEST_P(ToolsDirectoryWalk, NearestMatchAtOrAboveTheStart)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QDir root(tmp.path());
    const QString start = root.filePath(QString::fromUtf8(GetParam().start));
    ASSERT_TRUE(QDir().mkpath(start));
    // If the stop equals the start, the walk ends before the start's own name is tested, so the
    // fourth case finds nothing even though it starts at tools_2.3.
    const QString stop = GetParam().stopAtStart ? start : root.absolutePath();
    const QString expected =
        *GetParam().expected ? root.filePath(QString::fromUtf8(GetParam().expected)) : QString();
    EXPECT_EQ(KvBackendAdapter::findToolsDirectory(start, stop), expected);
}

// The third case shows that the nearest match wins: starting in tools_1.0/x/tools_2.0/y returns
// the inner tools_2.0, not the outer tools_1.0.
INSTANTIATE_TEST_SUITE_P(
    Trees, ToolsDirectoryWalk,
    ::testing::Values(ToolsWalkCase { "tools_2.3", "tools_2.3", false },
                      ToolsWalkCase { "tools_2.3/library/bin", "tools_2.3", false },
                      ToolsWalkCase { "tools_1.0/x/tools_2.0/y", "tools_1.0/x/tools_2.0", false },
                      // The stop path ends the walk before the name is looked at.
                      ToolsWalkCase { "tools_2.3", "", true },
                      ToolsWalkCase { "plain/a/b", "", false }));

TEST(ToolsDirectory, WithoutStopPathTheWalkEndsAtTheRoot)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QString start = tmp.filePath(QStringLiteral("a/b"));
    ASSERT_TRUE(QDir().mkpath(start));
    // Precondition: with no stop path, walking up from the file system root must find nothing. The
    // next check also relies on no ancestor of the temporary directory being named tools_#.#.
    ASSERT_TRUE(KvBackendAdapter::findToolsDirectory(QDir::rootPath(), QString()).isEmpty());
    EXPECT_EQ(KvBackendAdapter::findToolsDirectory(start, QString()), QString());
}

TEST(ToolsDirectory, NotFoundMessageNamesTheApplicationDirectory)
{
    // The application directory sits between the fixed text and the install hint, on its own line.
    EXPECT_EQ(KvBackendAdapter::toolsDirectoryNotFoundMessage(),
              QStringLiteral("The current executing tool is expected to be run from a "
                             "sub-directory of 'tools_#.#'. The tools folder was not found above "
                             "the currently executing path:\n")
                  + QCoreApplication::applicationDirPath()
                  + QStringLiteral("\n\nThe most likely cause is a corrupt install. Either "
                                   "reinstall the tools or specify a custom path on the command "
                                   "line."));
}

// --- Creating an adapter -------------------------------------------------

TEST(BackendAdapterCreate, SdkIsAcceptedForItsDeviceDataWhateverItsVersions)
{
    // The shared SDK's device database is 1.3.0 and its libraries 3.0.1:
    // versions a design check would not look at here.
    const QString sdk = kvtest::dataPath(QStringLiteral("devicesupport/sdk"));
    auto server = kvtest::adapterFor(sdk, orvo::config_toolkit::devicedb::SDK,
                                     QStringLiteral("/no/such/tools"));
    ASSERT_TRUE(server);
    EXPECT_NE(server->backend(), nullptr);
    EXPECT_EQ(server->deviceSupportLibraryPath(), sdk);
    EXPECT_EQ(server->deviceSupportLibrarySource(), 3);
}

class PlainLibrarySource : public ::testing::TestWithParam<int>
{
};

// Kinds 0, 1 and 2 over the same devicesupport.xml each come back unchanged as the adapter's
// library source.
TEST_P(PlainLibrarySource, KeepsTheFindersKind)
{
    const QString library =
        kvtest::dataPath(QStringLiteral("devicesupport/plain/library/devicesupport.xml"));
    auto server = kvtest::adapterFor(library, GetParam(),
                                     kvtest::dataPath(QStringLiteral("devicesupport/plain/tools")));
    ASSERT_TRUE(server);
    EXPECT_NE(server->backend(), nullptr);
    EXPECT_EQ(server->deviceSupportLibraryPath(), library);
    EXPECT_EQ(server->deviceSupportLibrarySource(), GetParam());
}

INSTANTIATE_TEST_SUITE_P(Kinds, PlainLibrarySource, ::testing::Values(0, 1, 2));

// Each failure comes back with the code and message of the step that made
// it, and no adapter.
class BackendAdapterFailure : public ::testing::Test
{
protected:
    // The plain library is copied into the temporary directory so that each test can damage its
    // copy without touching the shared test data.
    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        plain = QDir(tmp.filePath(QStringLiteral("plain")));
        ASSERT_TRUE(kvtest::copyDirectory(kvtest::dataPath(QStringLiteral("devicesupport/plain")),
                                     plain.path()));
    }

    void expectFailure(const QString &path, int kind, const QString &toolsDirectory,
                       const QString &message)
    {
        // The false third argument is passed the same way in every failure case. Only EXPECT
        // macros are used here, so a caller's later steps still run when this check fails.
        auto made = KvBackendAdapter::createForLibrary(*kvtest::chainFor(path, kind),
                                                       toolsDirectory, false);
        EXPECT_FALSE(made.hasValue());
        EXPECT_EQ(made.error().code, -1);
        EXPECT_EQ(made.error().message(), message);
    }

    QString library() const { return plain.filePath(QStringLiteral("library")); }
    QString libraryFile() const { return library() + QStringLiteral("/devicesupport.xml"); }
    // The device database's version below the 1.1.2 a design needs.
    void makeDatabaseOld()
    {
        // 1.1.1 is one patch level below the 1.1.2 that a design needs.
        ASSERT_TRUE(kvtest::writeAll(library() + QStringLiteral("/zuv/version.xml"),
                                     "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                     "<version>1.1.1</version>\n"));
    }
    QString olderMessage(const QString &tools) const
    {
        // %1 is always the library directory. %2 is whatever is passed in as the tools path.
        return QStringLiteral("The referenced 'device support library' is older than the "
                              "supported version. Either upgrade the referenced library or "
                              "downgrade the tools being used.\n\nCurrent library:\n%1\n\n"
                              "Current tools:\n%2")
            .arg(library(), tools);
    }

    // Declared before plain so that plain, set in SetUp, can point into it.
    QTemporaryDir tmp;
    QDir plain;
};

TEST_F(BackendAdapterFailure, FinderFindsNoPath)
{
    // Kind 0 with an empty path means the finder has nothing to offer.
    expectFailure(QString(), 0, QString(),
                  QStringLiteral("No 'device support library' path provided."));
}

TEST_F(BackendAdapterFailure, FinderRefusesAPathWithoutTheLibraryFile)
{
    // Kind 1 rejects a directory path; the message ends with the rejected path after a newline.
    expectFailure(library(), 1, QString(),
                  QStringLiteral("Invalid library path provided. The path must include the file "
                                 "name, devicesupport.xml.\n")
                      + library());
}

TEST_F(BackendAdapterFailure, SdkWithoutDeviceData)
{
    const QString sdk = tmp.filePath(QStringLiteral("sdk"));
    ASSERT_TRUE(QDir().mkpath(sdk + QStringLiteral("/libraries/personalities")));
    ASSERT_TRUE(QDir().mkpath(sdk + QStringLiteral("/tools")));
    // The personalities and tools directories exist, but there is no zuv content under libraries,
    // so the failure names that libraries directory.
    expectFailure(
        sdk, 3, QString(),
        QStringLiteral("Did not find any content matching 'zuv' under '%1/libraries'").arg(sdk));
}

TEST_F(BackendAdapterFailure, LibraryWithoutPersonalitiesFailsTheDesignCheck)
{
    ASSERT_TRUE(QDir(library() + QStringLiteral("/personalities")).removeRecursively());
    // With personalities removed from a kind 2 library, creation fails at the design check, and
    // the message names the library directory.
    expectFailure(libraryFile(), 2, plain.filePath(QStringLiteral("tools")),
                  QStringLiteral("Did not find any content matching 'personalities' under '%1'")
                      .arg(library()));
}

TEST_F(BackendAdapterFailure, OldLibraryNamesTheToolsDirectoryAsItsSecondRoot)
{
    makeDatabaseOld();
    const QString tools = plain.filePath(QStringLiteral("tools"));
    // With an outdated database, the tools directory given by the caller appears as the "Current
    // tools" root.
    expectFailure(libraryFile(), 0, tools, olderMessage(tools));
}

// An empty tools directory must not make the current directory a root that
// programs may be started from: the library's directory stands in for it.
TEST_F(BackendAdapterFailure, EmptyToolsDirectoryIsNeverTheCurrentDirectory)
{
    makeDatabaseOld();
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(plain.path()));
    expectFailure(libraryFile(), 1, QString(), olderMessage(library()));
    QDir::setCurrent(previous);
}

// A link that fails by throwing, as a component may.
class ThrowingLink : public orvo::config_toolkit::devicedb::IKvDeviceSupportLibraryFinderLink
{
public:
    // Kind 0; the reference stays valid because it points at the member itself.
    const int &sourceKind() const override { return m_kind; }
    orvo::config_toolkit::KvResultOrError<QString> find() const override
    {
        // Thrown from find, so the exception escapes from inside the finder chain during creation.
        throw std::runtime_error("link broke");
    }

private:
    int m_kind = 0;
};

class ThrowingChain : public orvo::config_toolkit::devicedb::KvDeviceSupportLibraryFinderChainBase
{
public:
    // A chain of just this one link, so its find is the first one tried.
    ThrowingChain() { append(std::make_unique<ThrowingLink>()); }
};

// The caller guards against Thrift exceptions only: an exception of a
// component comes back as a failure with its text.
TEST(BackendAdapterCreate, ExceptionOfAComponentIsAFailure)
{
    auto made = KvBackendAdapter::createForLibrary(ThrowingChain(), QString(), false);
    EXPECT_FALSE(made.hasValue());
    EXPECT_EQ(made.error().code, -1);
    // The failure message is exactly the text of the exception.
    EXPECT_EQ(made.error().message(), QStringLiteral("link broke"));
}

// --- The personality schema version --------------------------------------

QStringList g_debugLines;

void collectDebugLines(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    // Only debug-level messages are recorded. Other types are dropped and not passed on to the
    // previous handler.
    if (type == QtDebugMsg)
        g_debugLines << message;
}

class ScopedDebugCapture
{
public:
    ScopedDebugCapture()
    {
        // Cleared before installing, so each capture sees only its own messages.
        g_debugLines.clear();
        m_previous = qInstallMessageHandler(collectDebugLines);
    }
    // Puts back whichever handler was active before, so captures may nest.
    ~ScopedDebugCapture() { qInstallMessageHandler(m_previous); }

private:
    QtMessageHandler m_previous;
};

TEST(PersonalitySchemaVersion, ReadFromThePersonalitiesFolder)
{
    orvo::config_toolkit::content::KvExplicitLocationPathUtils paths(
        QDir(kvtest::dataPath(QStringLiteral("devicesupport/sdk"))));
    // personalities-1.4 yields major 1 and minor 4, with -1 for the parts that are not set.
    EXPECT_EQ(KvBackendAdapter::personalitySchemaVersion(paths), KvVersion(1, 4, -1, -1));
}

// An unreadable version is no error: the adapter is made over the schemas of
// version 1 and says why at debug level.
TEST(PersonalitySchemaVersion, UnreadableVersionIsOneAndTheAdapterIsMade)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    ASSERT_TRUE(kvtest::makeMiniSdk(tmp.path()));
    const QString versionFile =
        tmp.filePath(QStringLiteral("libraries/personalities-1.4/version.xml"));
    // Removing the version file is what makes the schema version unreadable.
    ASSERT_TRUE(QFile::remove(versionFile));
    const QString line =
        QStringLiteral("Error reading personality schema version. Cannot open file, '%1'.")
            .arg(versionFile);

    orvo::config_toolkit::content::KvExplicitLocationPathUtils paths { QDir(tmp.path()) };
    {
        ScopedDebugCapture capture;
        // The fallback is version 1 with every other part unset.
        EXPECT_EQ(KvBackendAdapter::personalitySchemaVersion(paths), KvVersion(1, -1, -1, -1));
        // Reading the version alone produces exactly this one debug line.
        EXPECT_EQ(g_debugLines, QStringList { line });
    }
    {
        ScopedDebugCapture capture;
        auto server = kvtest::adapterFor(tmp.path(), 3);
        EXPECT_TRUE(server);
        // Creating the adapter may log other debug lines, so the check only requires that this
        // line appears somewhere.
        EXPECT_TRUE(g_debugLines.contains(line)) << g_debugLines.join('\n').toStdString();
    }
}

} // namespace
