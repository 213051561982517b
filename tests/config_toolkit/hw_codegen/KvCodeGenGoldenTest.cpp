// The fixture design of tests/data/hw_codegen generated through the design
// manager: every file equals its golden (derived by hand in the README
// there), a failing expression keeps the group's old pair, the code preview,
// a fresh process writes the same bytes, and the sources compile as C99.

#include "KvCodeGenTestWorld.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace orvo::config_toolkit;

namespace {

// Set in the child process of the fresh-process test: the directory into
// which it copies the fixture and generates.
const char *const goldenChildRootVariable = "KV_CG_CHILD_ROOT";

QString goldenPath(const QString &name)
{
    return kvtest::dataPath(QStringLiteral("hw_codegen/golden/") + name);
}

QStringList goldenListing(const QDir &dir)
{
    return dir.entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

void expectGolden(const QDir &output, const QString &golden, const QString &name)
{
    SCOPED_TRACE(name.toStdString());
    EXPECT_PRED_FORMAT2(kvtest::sameText, kvtest::readAll(output.filePath(name)),
                        kvtest::readAll(goldenPath(golden + QLatin1Char('/') + name)));
}

TEST(CodeGenGolden, TheDesignManagerWritesTheGoldenFiles)
{
    kvtest::KvCodeGenTestWorld world;
    auto manager = world.open();
    ASSERT_TRUE(manager);

    const KvError result = manager->generate(true);

    ASSERT_EQ(0, result.code) << result.message().toStdString();
    const QStringList golden = goldenListing(QDir(goldenPath(QStringLiteral("good"))));
    EXPECT_EQ(golden, goldenListing(world.output()));
    for (const QString &name : golden)
        expectGolden(world.output(), QStringLiteral("good"), name);
}

// cg_bad.orvo has cgbad in place of the second timer: the timers group
// fails, keeps the pair of the earlier run and is neither included nor
// called by the wrapper; the blocks group is unchanged.
TEST(CodeGenGolden, AFailingExpressionKeepsTheGroupsOldFiles)
{
    kvtest::KvCodeGenTestWorld world;
    {
        auto manager = world.open();
        ASSERT_TRUE(manager);
        ASSERT_EQ(0, manager->generate(true).code);
    }
    auto failing = world.open(QStringLiteral("cg_bad.orvo"));
    ASSERT_TRUE(failing);

    const KvError result = failing->generate(true);

    EXPECT_EQ(-1, result.code);
    EXPECT_EQ(QStringLiteral("Code generation errors:\n"
                             "\t- Undefined identifier \"cg_no_such_value\"\n"),
              result.message());
    for (const char *name : { "kvcfg_timers.c", "kvcfg_timers.h", "kvcfg_blocks.c",
                              "kvcfg_blocks.h", "kvcfg_notices.h" })
        expectGolden(world.output(), QStringLiteral("good"), QString::fromLatin1(name));
    for (const char *name : { "kvcfg.h", "kvcfg.c" })
        expectGolden(world.output(), QStringLiteral("bad"), QString::fromLatin1(name));
}

// The preview of a personality carries the init function of its category's
// generated pair.
TEST(CodeGenGolden, CodePreview)
{
    kvtest::KvCodeGenTestWorld world;
    auto manager = world.open();
    ASSERT_TRUE(manager);
    EXPECT_PRED_FORMAT2(
        kvtest::sameText,
        manager->codePreview(QStringLiteral("SYN6-CGA[0]"), QStringLiteral("blk[0]")).toUtf8(),
        kvtest::readAll(goldenPath(QStringLiteral("preview_blk0.txt"))));
}

// Run only as the child of FreshProcessWritesTheSameBytes.
TEST(CodeGenChild, GeneratesIntoTheGivenRoot)
{
    const QString root = qEnvironmentVariable(goldenChildRootVariable);
    if (root.isEmpty())
        GTEST_SKIP() << "only run as a child process";
    kvtest::KvCodeGenTestWorld world(root);
    auto manager = world.open();
    ASSERT_TRUE(manager);
    ASSERT_EQ(0, manager->generate(true).code);
}

// Nothing of one process (hash seeds, addresses, caches) reaches the bytes.
TEST(CodeGenGolden, FreshProcessWritesTheSameBytes)
{
    kvtest::KvCodeGenTestWorld world;
    auto manager = world.open();
    ASSERT_TRUE(manager);
    ASSERT_EQ(0, manager->generate(true).code);

    QTemporaryDir childRoot;
    const kvtest::CliRun child = kvtest::runChecked(
        QCoreApplication::applicationFilePath(),
        { QStringLiteral("--gtest_filter=CodeGenChild.GeneratesIntoTheGivenRoot") },
        { QStringLiteral("%1=%2").arg(QLatin1String(goldenChildRootVariable), childRoot.path()) });
    ASSERT_EQ(0, child.exitCode) << child.out.toStdString() << child.err.toStdString();

    const QDir childOutput(QDir(childRoot.path()).filePath(QStringLiteral("GeneratedSource")));
    const QStringList names = goldenListing(world.output());
    EXPECT_EQ(names, goldenListing(childOutput));
    for (const QString &name : names) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_PRED_FORMAT2(kvtest::sameText, kvtest::readAll(childOutput.filePath(name)),
                            kvtest::readAll(world.output().filePath(name)));
    }
}

// Every generated source compiles as the firmware build compiles it,
// against the stand-in driver headers of tests/data/hw_firmware.
TEST(CodeGenGolden, EveryGeneratedSourceCompiles)
{
    const QString gcc = QStandardPaths::findExecutable(QStringLiteral("gcc"));
    if (gcc.isEmpty())
        GTEST_SKIP() << "no gcc";
    kvtest::KvCodeGenTestWorld world;
    auto manager = world.open();
    ASSERT_TRUE(manager);
    ASSERT_EQ(0, manager->generate(true).code);

    const QStringList sources = world.output().entryList({ QStringLiteral("*.c") }, QDir::Files);
    ASSERT_TRUE(sources.contains(QStringLiteral("kvcfg.c")));
    ASSERT_EQ(3, sources.size());
    QTemporaryDir objects;
    for (const QString &name : sources) {
        QProcess compiler;
        compiler.start(gcc,
                       { QStringLiteral("-std=c99"), QStringLiteral("-Wall"),
                         QStringLiteral("-Wextra"), QStringLiteral("-Werror"), QStringLiteral("-I"),
                         world.output().path(), QStringLiteral("-I"),
                         kvtest::dataPath(QStringLiteral("hw_firmware")), QStringLiteral("-c"),
                         world.output().filePath(name), QStringLiteral("-o"),
                         QDir(objects.path()).filePath(name + QStringLiteral(".o")) });
        ASSERT_TRUE(compiler.waitForFinished(60000));
        EXPECT_EQ(0, compiler.exitCode()) << name.toStdString() << ":\n"
                                          << compiler.readAllStandardError().toStdString();
    }
}

} // namespace
