/*
 * Tests the chains and single links that locate the device support library file. TempTree builds a
 * directory tree from short entry texts, and its ceiling bounds every upward walk. Each
 * FinderChain case builds one of three chains, runs find once, and checks either the path and
 * source kind or the error. That error is either the shared no-path message or the invalid-path
 * message naming the rejected path. Separate tests cover single links, the identity of the shared
 * error and the display names of source kinds.
 */
#include "config_toolkit/devicedb/KvDeviceSupportLibraryFinderChain.h"
#include "config_toolkit/devicedb/KvDeviceSupportLibraryFinderLinks.h"

#include "common/KvTestUtil.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace orvo::config_toolkit;
using namespace orvo::config_toolkit::devicedb;

namespace {

// Message of the shared no-path error; a case whose failure text equals it expects this message
// rather than the invalid-path one.
const char *const noPath = "No 'device support library' path provided.";

// Expected error when a found path fails the file name rule; the rejected path follows a line
// break.
QString invalidPath(const QString &path)
{
    return QStringLiteral("Invalid library path provided. The path must include the file name, "
                          "devicesupport.xml.\n%1")
        .arg(path);
}

// Design file text whose Design element carries the given hint attribute; an empty hint yields an
// empty attribute, which the chain treats as no hint (MakefileTwoLevelsUp).
QByteArray designWithHint(const char *hint)
{
    return QByteArray("<?xml version=\"1.0\"?>\n<Design version=\"12\" "
                      "device_library_hint_path=\"")
        + hint + "\"/>\n";
}

// A temporary tree under "<tmp>/top"; the walks stop at "<tmp>", so nothing
// outside the test's own directory is ever looked at. "@" in texts stands
// for "<tmp>/top".
class TempTree
{
public:
    // m_tmp is declared before m_top, so the temporary directory exists before the top path is
    // built from it, and mkpath then creates top.
    TempTree() : m_top(m_tmp.filePath(QStringLiteral("top"))) { QDir().mkpath(m_top); }

    // The temporary directory itself, one level above top; walks must not reach it.
    QString ceiling() const { return QDir::cleanPath(m_tmp.path()); }
    QString top() const { return QDir::cleanPath(m_top); }
    // Works on a copy because QString::replace changes the string in place; every "@" is replaced,
    // not just the first.
    QString at(const QString &text) const
    {
        QString t = text;
        return t.replace(QLatin1Char('@'), top());
    }
    // A null pointer gives a null QString, so unused case fields can be passed straight through.
    QString at(const char *text) const { return text ? at(QString::fromUtf8(text)) : QString(); }

    // "dir/" makes a directory, "file" an empty file, "file=text" a file with
    // that text, "link->target" a symbolic link.
    void make(const QStringList &entries) const
    {
        // The arrow is checked first so a link entry is never taken as a file or directory;
        // QFile::link takes the target first, so "@/proj/b->@/elsewhere" makes @/proj/b point at
        // @/elsewhere.
        for (const QString &entry : entries) {
            if (entry.contains(QLatin1String("->"))) {
                const QStringList parts = entry.split(QStringLiteral("->"));
                ASSERT_TRUE(QFile::link(at(parts[1]), at(parts[0]))) << entry.toStdString();
            } else if (entry.endsWith(QLatin1Char('/'))) {
                ASSERT_TRUE(QDir().mkpath(at(entry)));
            } else {
                // Text after the first '=' becomes the file content, and the parent directories
                // are created before the write.
                const int eq = entry.indexOf(QLatin1Char('='));
                const QString path = at(eq < 0 ? entry : entry.left(eq));
                ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
                ASSERT_TRUE(
                    kvtest::writeAll(path, eq < 0 ? QByteArray() : entry.mid(eq + 1).toUtf8()));
            }
        }
    }

    // The ceiling comes first and the application directory second; a null applicationDir gives a
    // null string.
    KvDeviceSupportLibrarySearchBounds bounds(const char *applicationDir) const
    {
        return { ceiling(), at(applicationDir) };
    }

private:
    QTemporaryDir m_tmp;
    QString m_top;
};

// Picks which chain class a case builds.
enum class Chain { OpenExisting, CreateNew, OpenNew };

struct ChainCase
{
    const char *title;
    QStringList tree;
    Chain chain;
    // OpenExisting: override, SDK start, design file. CreateNew: chosen,
    // override, default start. OpenNew: found path, kind (as text).
    const char *first;
    const char *second;
    const char *third;
    // Application directory; the SDK walk starts here when the SDK start is empty
    // (SdkBesideTheApplication).
    const char *applicationDir;
    const char *expectedPath; // nullptr: failure
    int expectedKind; // or the failure text below
    // Expected error text: noPath selects the shared message, and any other text is an "@" path
    // passed to invalidPath.
    const char *failure;
};

class FinderChain : public ::testing::TestWithParam<ChainCase>
{
};

// Builds the chain the case names with every "@" text mapped into the tree, and calls find once.
// On failure the code must be -1 and value() must throw runtime_error.
TEST_P(FinderChain, AnswersWithTheFirstLinkThatFinds)
{
    const ChainCase &c = GetParam();
    TempTree tree;
    tree.make(c.tree);
    std::unique_ptr<KvDeviceSupportLibraryFinderChainBase> chain;
    switch (c.chain) {
    case Chain::OpenExisting:
        // OpenExisting tries the override first, then the design file's hint resolved against the
        // design's directory, so "../lib/devicesupport.xml" from @/d gives
        // @/lib/devicesupport.xml, after which come the Makefile-based search and the SDK search.
        // An override that fails the name rule ends the chain with the invalid-path error even
        // when the hint would find a file (OverrideDirectoryFailsNameRuleAndStops).
        chain = std::make_unique<KvDeviceSupportLibraryOpenExistingFinderChain>(
            tree.at(c.first), tree.at(c.second), tree.at(c.third), tree.bounds(c.applicationDir));
        break;
    // CreateNew puts the override ahead of the chosen path, reports the chosen path under the hint
    // kind, and otherwise searches from the new design's directory; the design file itself is
    // never created.
    case Chain::CreateNew:
        chain = std::make_unique<KvDeviceSupportLibraryCreateNewFinderChain>(
            tree.at(c.first), tree.at(c.second), tree.at(c.third), tree.bounds(c.applicationDir));
        break;
    case Chain::OpenNew:
        // second holds the kind as integer text: "3" must come back as SDK, and an SDK path skips
        // the name rule while a hint or default path such as "@/l" fails it.
        chain = std::make_unique<KvDeviceSupportLibraryOpenNewFinderChain>(
            tree.at(c.first), QString::fromUtf8(c.second).toInt());
        break;
    }
    // One find on the chain; the first link that returns a path decides the result.
    const KvDeviceSupportLibraryFindResult result = chain->find();
    if (c.expectedPath) {
        ASSERT_TRUE(result.hasValue()) << result.error().message().toStdString();
        EXPECT_EQ(result.value().path, tree.at(c.expectedPath));
        EXPECT_EQ(result.value().sourceKind, c.expectedKind);
    } else {
        ASSERT_FALSE(result.hasValue());
        EXPECT_EQ(result.error().code, -1);
        const QString failure = QString::fromUtf8(c.failure);
        // noPath is compared as text and used unchanged; any other failure text is mapped into the
        // tree and wrapped by invalidPath.
        EXPECT_EQ(result.error().message(),
                  failure == QLatin1String(noPath) ? failure : invalidPath(tree.at(c.failure)));
        EXPECT_THROW(result.value(), std::runtime_error);
    }
}

// The SDK root is the first directory holding a tools directory, in any case, found going up from
// the SDK start, which is tried before the application directory. A plain file named tools does
// not count. From @/sdk/bin the walk reaches @/sdk.
const QStringList sdkBesideApp { "@/sdk/bin/", "@/sdk/tools/" };

// The Makefile search walks up from the design's directory to the nearest directory holding a
// Makefile in any case, then searches depth first below it for devicesupport.xml. It skips hidden
// directories, symbolic links, directories with that name and files named in another case, so
// @/proj/c/d/devicesupport.xml is found before @/proj/e/devicesupport.xml. A Makefile with no
// library below it gives the no-path error.
INSTANTIATE_TEST_SUITE_P(
    Cases, FinderChain,
    ::testing::Values(
        ChainCase { "OverrideDirectoryFailsNameRuleAndStops",
                    { "@/lib/devicesupport.xml",
                      "@/d/design.orvo=" + designWithHint("../lib/devicesupport.xml") },
                    Chain::OpenExisting,
                    "@/lib",
                    "",
                    "@/d/design.orvo",
                    "@/none",
                    nullptr,
                    0,
                    "@/lib" },
        ChainCase { "OverrideNameIgnoresCase",
                    {},
                    Chain::OpenExisting,
                    "@/lib/DeviceSupport.XML",
                    "",
                    "@/d/design.orvo",
                    "@/none",
                    "@/lib/DeviceSupport.XML",
                    COMMAND_LINE_OVERRIDE,
                    nullptr },
        ChainCase { "HintResolvedAgainstTheDesign",
                    { "@/lib/devicesupport.xml",
                      "@/d/design.orvo=" + designWithHint("../lib/devicesupport.xml"), "@/Makefile",
                      "@/other/devicesupport.xml" },
                    Chain::OpenExisting,
                    "",
                    "",
                    "@/d/design.orvo",
                    "@/none",
                    "@/lib/devicesupport.xml",
                    CUSTOM_DESIGN_FILE_HINT,
                    nullptr },
        ChainCase { "HintToADirectoryFailsNameRule",
                    { "@/lib/", "@/d/design.orvo=" + designWithHint("../lib") },
                    Chain::OpenExisting,
                    "",
                    "",
                    "@/d/design.orvo",
                    "@/none",
                    nullptr,
                    0,
                    "@/lib" },
        ChainCase { "MakefileTwoLevelsUp",
                    { "@/proj/Makefile", "@/proj/a/b/design.orvo=" + designWithHint(""),
                      "@/proj/x/lib/devicesupport.xml", "@/devicesupport.xml" },
                    Chain::OpenExisting,
                    "",
                    "",
                    "@/proj/a/b/design.orvo",
                    "@/none",
                    "@/proj/x/lib/devicesupport.xml",
                    DEFAULT,
                    nullptr },
        ChainCase { "NearestMakefileAnyCase",
                    { "@/Makefile", "@/lib/devicesupport.xml", "@/proj/makefile",
                      "@/proj/design.orvo", "@/proj/k/devicesupport.xml" },
                    Chain::OpenExisting,
                    "",
                    "",
                    "@/proj/design.orvo",
                    "@/none",
                    "@/proj/k/devicesupport.xml",
                    DEFAULT,
                    nullptr },
        ChainCase { "DepthFirstSkipsHiddenLinksDirectoriesAndOtherCase",
                    { "@/proj/Makefile", "@/proj/design.orvo", "@/proj/.h/devicesupport.xml",
                      "@/proj/a/DeviceSupport.xml", "@/proj/a/devicesupport.xml/",
                      "@/elsewhere/devicesupport.xml", "@/proj/b->@/elsewhere",
                      "@/proj/c/d/devicesupport.xml", "@/proj/e/devicesupport.xml" },
                    Chain::OpenExisting,
                    "",
                    "",
                    "@/proj/design.orvo",
                    "@/none",
                    "@/proj/c/d/devicesupport.xml",
                    DEFAULT,
                    nullptr },
        ChainCase { "SdkBesideTheApplication", sdkBesideApp, Chain::OpenExisting, "", "",
                    "@/d/design.orvo", "@/sdk/bin", "@/sdk", SDK, nullptr },
        ChainCase { "SdkFromTheStartDirectoryToolsAnyCase",
                    { "@/s/Tools/", "@/s/x/y/", "@/sdk/bin/", "@/sdk/tools/" },
                    Chain::OpenExisting,
                    "",
                    "@/s/x/y",
                    "@/d/design.orvo",
                    "@/sdk/bin",
                    "@/s",
                    SDK,
                    nullptr },
        ChainCase { "SdkToolsMustBeADirectory",
                    { "@/s/x/", "@/s/tools" },
                    Chain::OpenExisting,
                    "",
                    "@/s/x",
                    "@/d/design.orvo",
                    "@/none",
                    nullptr,
                    0,
                    noPath },
        // The walks end below the ceiling: neither the Makefile nor the
        // "tools" directory above the test's tree is seen.
        ChainCase { "WalksStopAtTheCeiling",
                    { "@/../Makefile", "@/../tools/", "@/d/" },
                    Chain::OpenExisting,
                    "",
                    "",
                    "@/d/design.orvo",
                    "@/d",
                    nullptr,
                    0,
                    noPath },
        ChainCase { "MakefileWithoutLibrary",
                    { "@/Makefile", "@/d/design.orvo" },
                    Chain::OpenExisting,
                    "",
                    "",
                    "@/d/design.orvo",
                    "@/none",
                    nullptr,
                    0,
                    noPath },
        ChainCase { "CreateNewOverrideFirst",
                    {},
                    Chain::CreateNew,
                    "@/chosen/devicesupport.xml",
                    "@/over/devicesupport.xml",
                    "",
                    "@/none",
                    "@/over/devicesupport.xml",
                    COMMAND_LINE_OVERRIDE,
                    nullptr },
        ChainCase { "CreateNewChosenAsHint",
                    {},
                    Chain::CreateNew,
                    "@/chosen/devicesupport.xml",
                    "",
                    "",
                    "@/none",
                    "@/chosen/devicesupport.xml",
                    CUSTOM_DESIGN_FILE_HINT,
                    nullptr },
        ChainCase { "CreateNewDefault",
                    { "@/p/Makefile", "@/p/l/devicesupport.xml", "@/p/q/" },
                    Chain::CreateNew,
                    "",
                    "",
                    "@/p/q/new.orvo",
                    "@/none",
                    "@/p/l/devicesupport.xml",
                    DEFAULT,
                    nullptr },
        ChainCase { "CreateNewNothing",
                    {},
                    Chain::CreateNew,
                    "",
                    "",
                    "@/new.orvo",
                    "@/none",
                    nullptr,
                    0,
                    noPath },
        ChainCase { "OpenNewKeepsSdkWithoutNameRule",
                    {},
                    Chain::OpenNew,
                    "@/sdk",
                    "3",
                    nullptr,
                    nullptr,
                    "@/sdk",
                    SDK,
                    nullptr },
        ChainCase { "OpenNewKeepsHintKind",
                    {},
                    Chain::OpenNew,
                    "@/l/devicesupport.xml",
                    "1",
                    nullptr,
                    nullptr,
                    "@/l/devicesupport.xml",
                    CUSTOM_DESIGN_FILE_HINT,
                    nullptr },
        ChainCase { "OpenNewAppliesNameRule",
                    {},
                    Chain::OpenNew,
                    "@/l",
                    "2",
                    nullptr,
                    nullptr,
                    nullptr,
                    0,
                    "@/l" },
        ChainCase {
            "OpenNewEmpty", {}, Chain::OpenNew, "", "0", nullptr, nullptr, nullptr, 0, noPath }),
    [](const auto &info) { return std::string(info.param.title); });

// A design whose root element is not Design, a design file that does not exist and an empty
// override each answer with the same error object. The address comparison shows
// noDeviceSupportLibraryPathError returns one shared instance.
TEST(FinderLinks, NoAnswerIsTheSharedError)
{
    TempTree tree;
    tree.make({ "@/d/design.orvo=<Other device_library_hint_path=\"x/devicesupport.xml\"/>" });
    const KvDeviceSupportLibraryHintPathLink hint(tree.at("@/d/design.orvo"));
    const KvDeviceSupportLibraryHintPathLink missing(tree.at("@/d/none.orvo"));
    const KvDeviceSupportLibraryOverrideLink empty(QString(), 0);
    for (const IKvDeviceSupportLibraryFinderLink *link :
         std::initializer_list<const IKvDeviceSupportLibraryFinderLink *> { &hint, &missing,
                                                                            &empty }) {
        const auto r = link->find();
        ASSERT_FALSE(r.hasValue());
        EXPECT_EQ(r.error(), noDeviceSupportLibraryPathError());
    }
    EXPECT_EQ(noDeviceSupportLibraryPathError().code, -1);
    EXPECT_EQ(noDeviceSupportLibraryPathError().message(), QString::fromUtf8(noPath));
    EXPECT_EQ(&noDeviceSupportLibraryPathError(), &noDeviceSupportLibraryPathError());
    EXPECT_EQ(hint.sourceKind(), CUSTOM_DESIGN_FILE_HINT);
}

// The override link returns its path without checking that it exists or passes the name rule, and
// reports whatever kind it was built with, even 7.
TEST(FinderLinks, OverrideAnswersUncheckedUnderItsKind)
{
    const KvDeviceSupportLibraryOverrideLink link(QStringLiteral("/no/such/dir"), 7);
    EXPECT_EQ(link.find().value(), QStringLiteral("/no/such/dir"));
    EXPECT_EQ(link.sourceKind(), 7);
}

// The walk includes the start directory itself, so @/sdk with tools below it answers @/sdk. The
// ceiling is excluded, so a start equal to the ceiling finds nothing.
TEST(FinderLinks, SdkRootIsTheStartDirectoryItself)
{
    TempTree tree;
    tree.make({ "@/sdk/tools/" });
    const KvDeviceSupportLibrarySdkLink link(tree.at("@/sdk"), tree.ceiling());
    EXPECT_EQ(link.find().value(), tree.at("@/sdk"));
    const KvDeviceSupportLibrarySdkLink stopped(tree.at("@/sdk"), tree.at("@/sdk"));
    EXPECT_FALSE(stopped.find().hasValue());
}

class SourceName : public ::testing::TestWithParam<std::pair<int, const char *>>
{
};

// Kinds 0 to 3 have names, and any other value, including a negative one, displays as "Unknown".
TEST_P(SourceName, DisplaysTheKind)
{
    EXPECT_EQ(deviceSupportLibrarySourceName(GetParam().first),
              QString::fromUtf8(GetParam().second));
}

INSTANTIATE_TEST_SUITE_P(Cases, SourceName,
                         ::testing::Values(std::make_pair(0, "Command Line Override"),
                                           std::make_pair(1, "Custom Design File Hint"),
                                           std::make_pair(2, "Default"), std::make_pair(3, "SDK"),
                                           std::make_pair(7, "Unknown"),
                                           std::make_pair(-1, "Unknown")));

} // namespace
