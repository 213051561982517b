// The generate sequence over the two-device fixture of tests/data/hw_codegen
// (README.md there): groups, their order, what a run writes, removes and
// returns, and how failures are collected.

#include "KvCodeGenTestWorld.h"

#include "config_toolkit/config_hw/KvDeviceDesign.h"
#include "config_toolkit/hw_codegen/KvCodeGen.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <map>

using namespace orvo::config_toolkit;
using config_hw::codegen::KvCodeGen;

namespace {

QStringList sequenceFileNames(const std::vector<QFileInfo> &files)
{
    QStringList names;
    for (const QFileInfo &file : files)
        names << file.fileName();
    return names;
}

QStringList sequenceDirectoryListing(const QDir &dir)
{
    return dir.entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// The functions that init_kvcfg_all in kvcfg.c calls.
QStringList wrapperCalls(const QDir &output)
{
    const QString source = QString::fromUtf8(kvtest::readAll(output.filePath("kvcfg.c")));
    const QRegularExpression body(
        QStringLiteral("\\nvoid init_kvcfg_all\\(void\\)\\n\\{\\n(.*)\\}\\n"),
        QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch found = body.match(source);
    if (!found.hasMatch())
        return { QStringLiteral("<no init_kvcfg_all in kvcfg.c>") };
    static const QRegularExpression call(QStringLiteral("^\\t(\\w+)\\(\\);$"),
                                         QRegularExpression::MultilineOption);
    QStringList calls;
    for (auto it = call.globalMatch(found.captured(1)); it.hasNext();)
        calls << it.next().captured(1);
    return calls;
}

// The functions that the headers kvcfg.h includes declare, as far as those
// headers are there to be read: a compiler of the generated code sees no
// more.
QStringList wrapperDeclarations(const QDir &output)
{
    const QString wrapper = QString::fromUtf8(kvtest::readAll(output.filePath("kvcfg.h")));
    static const QRegularExpression include(QStringLiteral("^#include \"([^\"]+)\"$"),
                                            QRegularExpression::MultilineOption);
    static const QRegularExpression prototype(
        QStringLiteral("^\\s*void\\s+(\\w+)\\s*\\(\\s*void\\s*\\)\\s*;"),
        QRegularExpression::MultilineOption);
    QStringList declared;
    for (auto it = include.globalMatch(wrapper); it.hasNext();) {
        const QString path = output.filePath(it.next().captured(1));
        if (!QFileInfo(path).isFile())
            continue;
        const QString header = QString::fromUtf8(kvtest::readAll(path));
        for (auto p = prototype.globalMatch(header); p.hasNext();)
            declared << p.next().captured(1);
    }
    return declared;
}

// Calls of kvcfg.c that no header of kvcfg.h declares.
QStringList undeclaredWrapperCalls(const QDir &output)
{
    const QStringList declared = wrapperDeclarations(output);
    QStringList undeclared;
    for (const QString &call : wrapperCalls(output)) {
        if (!declared.contains(call))
            undeclared << call;
    }
    return undeclared;
}

// Debug lines of the run, for the one that names a skipped routing group.
QStringList *sequenceDebugLines = nullptr;
void sequenceMessageHandler(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type == QtDebugMsg && sequenceDebugLines)
        *sequenceDebugLines << message;
}

class CodeGenSequence : public ::testing::Test
{
protected:
    void SetUp() override
    {
        manager = world.open();
        ASSERT_TRUE(manager);
        output = QDir(world.root.filePath(QStringLiteral("out")));
    }

    std::unique_ptr<KvCodeGen> generator(const QDir &dir)
    {
        return std::make_unique<KvCodeGen>(manager->orderedDeviceDesigns(), &world.paths, dir);
    }

    kvtest::KvCodeGenTestWorld world;
    std::unique_ptr<config_hw::KvDesignManager> manager;
    QDir output;
};

// Groups in evaluation order (routing first, then "timers" before "blocks":
// equal priority, the view lists timers first); the routing groups add no
// file without a routed net, "unused" has no personality; within a pair the
// source comes first.
TEST_F(CodeGenSequence, ReturnsTheWrittenFilesInRegistrationOrder)
{
    const auto result = generator(output)->generate({}, {});
    ASSERT_EQ(0, result.error().code);
    EXPECT_EQ(QStringLiteral("Success!"), result.error().message());
    EXPECT_EQ((QStringList { "kvcfg_notices.h", "kvcfg_timers.c", "kvcfg_timers.h",
                             "kvcfg_blocks.c", "kvcfg_blocks.h", "kvcfg.h", "kvcfg.c" }),
              sequenceFileNames(result.value()));
    for (const QFileInfo &file : result.value())
        EXPECT_EQ(output.absolutePath(), file.absolutePath());
    // The sentinel is written but never listed.
    EXPECT_EQ(
        (QStringList { "kvcfg.c", "kvcfg.h", "kvcfg.timestamp", "kvcfg_blocks.c", "kvcfg_blocks.h",
                       "kvcfg_notices.h", "kvcfg_timers.c", "kvcfg_timers.h" }),
        sequenceDirectoryListing(output));
}

// Only the first routing group gets connectivity files; the second would
// define init_kvcfg_connectivity once more and is only named on the debug
// log.
TEST_F(CodeGenSequence, ASecondRoutingGroupIsSkippedWithADebugLine)
{
    QStringList lines;
    sequenceDebugLines = &lines;
    const QtMessageHandler previous = qInstallMessageHandler(sequenceMessageHandler);
    const auto result = generator(output)->generate({}, {});
    qInstallMessageHandler(previous);
    sequenceDebugLines = nullptr;

    ASSERT_EQ(0, result.error().code);
    const QStringList skipped = lines.filter(QStringLiteral("routing category group"));
    ASSERT_EQ(1, skipped.size()) << lines.join('\n').toStdString();
    EXPECT_TRUE(skipped.front().contains(QStringLiteral("\"routing2\"")))
        << skipped.front().toStdString();
}

TEST_F(CodeGenSequence, AnUncreatableDirectoryIsReportedTwiceAndNothingIsWritten)
{
    const QString blocker = world.root.filePath(QStringLiteral("plain-file"));
    ASSERT_TRUE(kvtest::writeAll(blocker, "not a directory"));
    const QDir dir(blocker + QStringLiteral("/out"));

    const auto result = generator(dir)->generate({}, {});

    EXPECT_EQ(-1, result.error().code);
    EXPECT_EQ(QStringLiteral("Code generation errors:\n"
                             "\t- Unable to create directory.\n"
                             "\t- Unable to create directory.\n"),
              result.error().message());
    EXPECT_FALSE(result.hasValue());
    EXPECT_EQ(QByteArray("not a directory"), kvtest::readAll(blocker));
}

// A sentinel that cannot be written stops the run: nothing else is written
// or removed.
TEST_F(CodeGenSequence, ASentinelThatCannotBeWrittenStopsTheRun)
{
    ASSERT_TRUE(output.mkpath(QStringLiteral("kvcfg.timestamp")));
    ASSERT_TRUE(kvtest::writeAll(output.filePath(QStringLiteral("kvcfg_unused.c")), "old"));

    const auto result = generator(output)->generate({}, {});

    EXPECT_EQ(-1, result.error().code);
    const QStringList lines = result.error().message().split(QLatin1Char('\n'));
    ASSERT_EQ(3, lines.size()) << result.error().message().toStdString();
    EXPECT_EQ(QStringLiteral("Code generation errors:"), lines[0]);
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("\t- "))) << lines[1].toStdString();
    EXPECT_TRUE(lines[2].isEmpty());
    EXPECT_EQ(QStringList { QStringLiteral("kvcfg_unused.c") }, sequenceDirectoryListing(output));
}

// A second run with nothing changed rewrites the sentinel only.
TEST_F(CodeGenSequence, ASecondRunChangesOnlyTheSentinelsTime)
{
    auto codeGen = generator(output);
    ASSERT_EQ(0, codeGen->generate({}, {}).error().code);
    const QDateTime old(QDate(2001, 2, 3), QTime(4, 5, 6), Qt::UTC);
    std::map<QString, QByteArray> contents;
    for (const QString &name : sequenceDirectoryListing(output)) {
        QFile file(output.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(old, QFileDevice::FileModificationTime));
        contents[name] = file.readAll();
    }

    const auto second = codeGen->generate({}, {});
    ASSERT_EQ(0, second.error().code);
    EXPECT_EQ(7u, second.value().size());

    QStringList changed;
    for (const QString &name : sequenceDirectoryListing(output)) {
        if (QFileInfo(output.filePath(name)).lastModified() != old)
            changed << name;
        EXPECT_EQ(contents[name], kvtest::readAll(output.filePath(name))) << name.toStdString();
    }
    EXPECT_EQ(QStringList { QStringLiteral("kvcfg.timestamp") }, changed);
}

// The pair of a group without personalities goes; a group whose files never
// existed changes nothing.
TEST_F(CodeGenSequence, TheFilesOfAGroupWithoutPersonalitiesAreRemoved)
{
    ASSERT_TRUE(output.mkpath(QStringLiteral(".")));
    ASSERT_TRUE(kvtest::writeAll(output.filePath(QStringLiteral("kvcfg_unused.c")), "old"));
    ASSERT_TRUE(kvtest::writeAll(output.filePath(QStringLiteral("kvcfg_unused.h")), "old"));
    // The routing groups' names are the connectivity writer's: without a
    // routed net it leaves them alone.
    ASSERT_TRUE(kvtest::writeAll(output.filePath(QStringLiteral("kvcfg_routing2.c")), "old"));

    const auto result = generator(output)->generate({}, {});

    ASSERT_EQ(0, result.error().code);
    EXPECT_FALSE(QFile::exists(output.filePath(QStringLiteral("kvcfg_unused.c"))));
    EXPECT_FALSE(QFile::exists(output.filePath(QStringLiteral("kvcfg_unused.h"))));
    EXPECT_TRUE(QFile::exists(output.filePath(QStringLiteral("kvcfg_routing2.c"))));
    EXPECT_FALSE(sequenceFileNames(result.value()).join(' ').contains(QStringLiteral("unused")));
}

// A device without any category: the sentinel, the notices header and the
// wrapper files.
TEST(CodeGenWithoutCategories, WritesTheNoticesHeaderAndTheWrapperFiles)
{
    kvtest::KvCodeGenTestWorld world;
    ASSERT_TRUE(kvtest::writeAll(
        world.root.filePath(QStringLiteral("plain.orvo")),
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<Design version=\"12\" xmlns=\"http://orvo.example/xsd/kvdesignfile_v3\">\n"
        "    <ToolInfo version=\"2.1.0\"/>\n    <Devices>\n"
        "        <Device mpn=\"SYN-1\">\n            <BlockConfig>\n"
        "                <Block location=\"blk[0]\">\n"
        "                    <Personality template=\"cgsub\" version=\"1.0\"/>\n"
        "                </Block>\n            </BlockConfig>\n            <Netlist/>\n"
        "        </Device>\n    </Devices>\n    <Libraries/>\n</Design>\n"));
    auto manager = world.open(QStringLiteral("plain.orvo"));
    ASSERT_TRUE(manager);
    const QDir output(world.root.filePath(QStringLiteral("out")));
    KvCodeGen codeGen(manager->orderedDeviceDesigns(), &world.paths, output);

    const auto result = codeGen.generate({}, {});

    ASSERT_EQ(0, result.error().code) << result.error().message().toStdString();
    EXPECT_EQ((QStringList { "kvcfg_notices.h", "kvcfg.h", "kvcfg.c" }),
              sequenceFileNames(result.value()));
    EXPECT_EQ((QStringList { "kvcfg.c", "kvcfg.h", "kvcfg.timestamp", "kvcfg_notices.h" }),
              sequenceDirectoryListing(output));
}

// A file that cannot be replaced is an error of the run, the pair is not
// registered (the wrapper neither includes nor calls it), and its other file
// keeps what it held: the two are replaced together or not at all.
TEST_F(CodeGenSequence, APairThatCannotBeWrittenIsAnErrorAndKeepsItsOldFiles)
{
    auto codeGen = generator(output);
    ASSERT_EQ(0, codeGen->generate({}, {}).error().code);
    const QString source = output.filePath(QStringLiteral("kvcfg_blocks.c"));
    const QString header = output.filePath(QStringLiteral("kvcfg_blocks.h"));
    ASSERT_TRUE(kvtest::writeAll(source, "old source"));
    // A directory in the header's place: the header can never be put there.
    ASSERT_TRUE(QFile::remove(header));
    ASSERT_TRUE(output.mkdir(QStringLiteral("kvcfg_blocks.h")));

    const auto result = codeGen->generate({}, {});

    ASSERT_EQ(-1, result.error().code);
    const QString prefix =
        QStringLiteral("Code generation errors:\n\t- Unable to write the file %1: ").arg(header);
    EXPECT_TRUE(result.error().message().startsWith(prefix))
        << result.error().message().toStdString();
    EXPECT_EQ(2, result.error().message().count(QLatin1Char('\n')));
    EXPECT_EQ(QByteArray("old source"), kvtest::readAll(source));
    const QByteArray wrapper = kvtest::readAll(output.filePath(QStringLiteral("kvcfg.h")));
    EXPECT_TRUE(wrapper.contains("#include \"kvcfg_timers.h\"")) << wrapper.constData();
    EXPECT_FALSE(wrapper.contains("kvcfg_blocks.h")) << wrapper.constData();
    // Nor does the wrapper source call the pair: kvcfg.c compiles against
    // what kvcfg.h declares.
    EXPECT_EQ(QStringList { QStringLiteral("init_kvcfg_timers") }, wrapperCalls(output));
    EXPECT_EQ(QStringList(), undeclaredWrapperCalls(output));
}

// A personality whose init statement fails leaves its group's pair unwritten
// after the init function's body was begun by the personalities before it:
// the wrapper neither includes nor calls that pair.
TEST_F(CodeGenSequence, APairWhoseInitStatementFailsIsNeitherIncludedNorCalled)
{
    QByteArray design = kvtest::readAll(world.root.filePath(QStringLiteral("cg_bad.orvo")));
    ASSERT_EQ(1, design.count("\"cgbad\""));
    design.replace("\"cgbad\"", "\"cgbadinit\"");
    ASSERT_TRUE(kvtest::writeAll(world.root.filePath(QStringLiteral("cg_badinit.orvo")), design));
    auto badManager = world.open(QStringLiteral("cg_badinit.orvo"));
    ASSERT_TRUE(badManager);
    KvCodeGen codeGen(badManager->orderedDeviceDesigns(), &world.paths, output);

    const auto result = codeGen.generate({}, {});

    ASSERT_EQ(-1, result.error().code);
    EXPECT_TRUE(result.error().message().contains(QStringLiteral("cg_no_such_init")))
        << result.error().message().toStdString();
    EXPECT_FALSE(QFile::exists(output.filePath(QStringLiteral("kvcfg_timers.h"))));
    const QByteArray wrapper = kvtest::readAll(output.filePath(QStringLiteral("kvcfg.h")));
    EXPECT_FALSE(wrapper.contains("kvcfg_timers.h")) << wrapper.constData();
    EXPECT_EQ(QStringList { QStringLiteral("init_kvcfg_blocks") }, wrapperCalls(output));
    EXPECT_EQ(QStringList(), undeclaredWrapperCalls(output));
}

// The library as the output directory sees it; a version that cannot be
// read only leaves the version empty (and so drops the library line).
TEST_F(CodeGenSequence, TheHeaderInformationNamesTheLibraryRelativeToTheOutput)
{
    const KvGeneratorInfo info = generator(output)->headerInfo();
    EXPECT_EQ(QStringLiteral("../lib"), info.libraryLocation);
    EXPECT_EQ(QStringLiteral("3.4.5"), info.libraryVersion);
    EXPECT_EQ(QCoreApplication::applicationName(), info.toolName);

    ASSERT_TRUE(QFile::remove(world.root.filePath(QStringLiteral("lib/version.xml"))));
    const KvGeneratorInfo unread = generator(output)->headerInfo();
    EXPECT_EQ(QStringLiteral("../lib"), unread.libraryLocation);
    EXPECT_TRUE(unread.libraryVersion.isEmpty());
}

} // namespace
