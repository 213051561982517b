// The routed design of tests/data/hw_connectivity generated through the
// design manager: the fitter routes its nets on SYN-1's chip, and the
// connectivity pair and the wrapper equal their goldens (routes and texts
// derived by hand in the README there); the routing description's comment
// end does not end the file comment; a fresh process writes the same bytes;
// the sources compile as C99 against the driver stand-ins.

#include "KvCodeGenTestWorld.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace orvo::config_toolkit;

namespace {

const char *const connectivityFixture = "hw_connectivity";
// Set in the child process of the fresh-process test: the directory into
// which it copies the fixture and generates.
const char *const connectivityChildRootVariable = "KV_CONN_CHILD_ROOT";

QString connectivityGolden(const QString &name)
{
    return kvtest::dataPath(QStringLiteral("hw_connectivity/golden/") + name);
}

QStringList connectivityListing(const QDir &dir)
{
    return dir.entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// A copy of the fixture whose design has been generated once.
struct GeneratedDesign
{
    explicit GeneratedDesign(const QString &root = QString())
        : world(root, QString::fromLatin1(connectivityFixture))
    {
        manager = world.open(QStringLiteral("conn.orvo"));
        if (manager)
            result = manager->generate(true);
    }

    kvtest::KvCodeGenTestWorld world;
    std::unique_ptr<config_hw::KvDesignManager> manager;
    KvError result { -1, QStringLiteral("not opened") };
};

TEST(ConnectivityDesign, TheFittersRoutesGiveTheGoldenFiles)
{
    GeneratedDesign design;
    ASSERT_TRUE(design.manager);
    ASSERT_EQ(0, design.result.code) << design.result.message().toStdString();

    const QStringList golden = connectivityListing(QDir(connectivityGolden(QString())));
    EXPECT_EQ(golden, connectivityListing(design.world.output()));
    for (const QString &name : golden) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_PRED_FORMAT2(kvtest::sameText, kvtest::readAll(design.world.output().filePath(name)),
                            kvtest::readAll(connectivityGolden(name)));
    }
}

// The description holds "*/": the first comment end of each connectivity
// file is the last line of its comment header.
TEST(ConnectivityDesign, TheDescriptionsCommentClosesOnce)
{
    GeneratedDesign design;
    ASSERT_EQ(0, design.result.code) << design.result.message().toStdString();
    for (const char *name : { "kvcfg_connectivity.h", "kvcfg_connectivity.c" }) {
        SCOPED_TRACE(name);
        const QString text = QString::fromUtf8(
            kvtest::readAll(design.world.output().filePath(QString::fromLatin1(name))));
        EXPECT_EQ(text.indexOf(QStringLiteral("**/\n")) + 1, text.indexOf(QStringLiteral("*/")));
        EXPECT_TRUE(text.contains(QStringLiteral("\n* Routing * / of every device\n")));
    }
}

// Run only as the child of FreshProcessWritesTheSameBytes.
TEST(ConnectivityDesignChild, GeneratesIntoTheGivenRoot)
{
    const QString root = qEnvironmentVariable(connectivityChildRootVariable);
    if (root.isEmpty())
        GTEST_SKIP() << "only run as a child process";
    GeneratedDesign design(root);
    ASSERT_TRUE(design.manager);
    ASSERT_EQ(0, design.result.code) << design.result.message().toStdString();
}

// Nothing of one process (hash seeds, addresses, the order the router and
// the generators meet nets and resources in) reaches the bytes.
TEST(ConnectivityDesign, FreshProcessWritesTheSameBytes)
{
    GeneratedDesign design;
    ASSERT_EQ(0, design.result.code) << design.result.message().toStdString();

    QTemporaryDir childRoot;
    const kvtest::CliRun child = kvtest::runChecked(
        QCoreApplication::applicationFilePath(),
        { QStringLiteral("--gtest_filter=ConnectivityDesignChild.GeneratesIntoTheGivenRoot") },
        { QStringLiteral("%1=%2").arg(QLatin1String(connectivityChildRootVariable),
                                      childRoot.path()) });
    ASSERT_EQ(0, child.exitCode) << child.out.toStdString() << child.err.toStdString();

    const QDir childOutput(QDir(childRoot.path()).filePath(QStringLiteral("GeneratedSource")));
    const QStringList names = connectivityListing(design.world.output());
    EXPECT_EQ(names, connectivityListing(childOutput));
    for (const QString &name : names) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(kvtest::readAll(design.world.output().filePath(name)),
                  kvtest::readAll(childOutput.filePath(name)));
    }
}

// The pair and the wrapper that calls its init function compile as the
// firmware build compiles them, against the stand-ins of tests/data/hw_firmware.
TEST(ConnectivityDesign, EveryGeneratedSourceCompiles)
{
    const QString gcc = QStandardPaths::findExecutable(QStringLiteral("gcc"));
    if (gcc.isEmpty())
        GTEST_SKIP() << "no gcc";
    GeneratedDesign design;
    ASSERT_EQ(0, design.result.code) << design.result.message().toStdString();

    const QDir output = design.world.output();
    QTemporaryDir objects;
    for (const char *name : { "kvcfg_connectivity.c", "kvcfg.c" }) {
        const QString file = QString::fromLatin1(name);
        QProcess compiler;
        compiler.setProcessChannelMode(QProcess::MergedChannels);
        compiler.start(gcc,
                       { QStringLiteral("-std=c99"), QStringLiteral("-Wall"),
                         QStringLiteral("-Wextra"), QStringLiteral("-Werror"), QStringLiteral("-I"),
                         output.path(), QStringLiteral("-I"),
                         kvtest::dataPath(QStringLiteral("hw_firmware")), QStringLiteral("-c"),
                         output.filePath(file), QStringLiteral("-o"),
                         QDir(objects.path()).filePath(file + QStringLiteral(".o")) });
        ASSERT_TRUE(compiler.waitForFinished(60000));
        const QByteArray diagnostics = compiler.readAll();
        EXPECT_EQ(0, compiler.exitCode()) << name << ":\n" << diagnostics.toStdString();
        EXPECT_TRUE(diagnostics.isEmpty()) << diagnostics.toStdString();
    }
}

} // namespace
