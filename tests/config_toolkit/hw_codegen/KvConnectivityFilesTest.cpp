// The connectivity writer: the two files assembled from every device's
// generators, what it registers, and what it leaves alone.
#include "KvConnectivityTestChip.h"

#include "common/KvTestUtil.h"
#include "config_toolkit/KvGeneratorUtils.h"
#include "config_toolkit/hw_codegen/KvConnectivityGenException.h"
#include "config_toolkit/hw_codegen/KvConnectivityGenerators.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

using namespace orvo::config_toolkit;
using config_hw::codegen::IKvConnectivityGenContributor;
using config_hw::codegen::KvCodeGenOutput;
using config_hw::codegen::KvConnectivityDeviceList;
using config_hw::codegen::KvConnectivityGenException;
using config_hw::codegen::KvRoutesByDevice;
using config_hw::codegen::KvRouteTreeWalks;
using config_hw::codegen::writeConnectivityFiles;

namespace {

// Fixed texts; remembers how many walked nets each call was given.
class FilesTestContributor : public IKvConnectivityGenContributor
{
public:
    // A fake contributor that returns fixed include, header and source lines, whatever routes it
    // was given.
    FilesTestContributor(std::vector<QString> includes, std::vector<QString> header,
                         std::vector<QString> source)
        : m_includes(std::move(includes)), m_header(std::move(header)), m_source(std::move(source))
    { }
    std::vector<QString> includes() const override { return m_includes; }
    std::vector<QString> headerLines() const override { return m_header; }
    std::vector<QString> sourceLines() const override { return m_source; }
    void setSource(std::vector<QString> source) { m_source = std::move(source); }
    void setHeader(std::vector<QString> header) { m_header = std::move(header); }
    // Records the walk count before throwing, so a failing call still appears in `given`.
    void addRoutes(const KvRouteTreeWalks &walks) override
    {
        given.push_back(int(walks.size()));
        if (fail)
            throw KvConnectivityGenException(
                QStringLiteral("The route of net 'n' is not a tree: x"));
    }

    std::vector<int> given;
    bool fail = false;

private:
    std::vector<QString> m_includes, m_header, m_source;
};

// Three fakes across two devices: a1 includes "kvcfg_conn", the writer's own header when named
// "conn"; a2 repeats "inc_a"; b1 repeats its statement "c();". This exercises include
// de-duplication and the lack of statement de-duplication.
struct FilesFixture
{
    FilesFixture()
        : a1({ QStringLiteral("inc_a"), QStringLiteral("kvcfg_conn") },
             { QStringLiteral("#define A1 1") }, { QStringLiteral("a();") }),
          a2({ QStringLiteral("inc_b"), QStringLiteral("inc_a") }, {}, { QStringLiteral("b();") }),
          b1({}, { QStringLiteral("#define B1 2"), QStringLiteral("#define B2 3") },
             { QStringLiteral("c();"), QStringLiteral("c();") }),
          output(QDir(dir.filePath(QStringLiteral("gen"))))
    {
        // Device order, then generator order within a device, is the order their lines appear in
        // both files.
        devices = { { "DEV-A", { &a1, &a2 } }, { "DEV-B", { &b1 } } };
        // One net on DEV-A (never read by the fakes); DEV-B has no entry.
        const kvtest::ConnPort *source = chip.port(QStringLiteral("blk[0]"), QStringLiteral("o"));
        const kvtest::ConnPort *sink = chip.port(QStringLiteral("blk[1]"), QStringLiteral("i"));
        // A single direct source-to-sink net on DEV-A. With it, DEV-A's generators are each given
        // 1 walk, and DEV-B's are given 0.
        routes["DEV-A"][chip.net(source, { sink })] =
            kvtest::ConnectivityTestChip::path({ source, sink });
        info.toolName = QStringLiteral("test tool");
    }

    // Uses the same output for every call, so registrations from successive calls accumulate in
    // it.
    KvError write(const QString &name)
    {
        return writeConnectivityFiles(devices, name, QStringLiteral("Routing configuration"),
                                      output, routes, info);
    }
    QString path(const QString &file) const { return output.outputDirectory().filePath(file); }
    QString text(const QString &file) const
    {
        return QString::fromUtf8(kvtest::readAll(path(file)));
    }
    // The comment header every generated file starts with.
    QString banner(const QString &fileName) const
    {
        QString text;
        // Builds the same banner the writer prepends from the file name, description and `info`,
        // so tests can compare whole files byte for byte.
        licenseHeader(text, fileName, QStringLiteral("Routing configuration"), info);
        return text;
    }

    // Declared before `output`, whose initialiser calls `dir.filePath`. Members are built in
    // declaration order, so the temporary directory exists by then.
    QTemporaryDir dir;
    kvtest::ConnectivityTestChip chip;
    FilesTestContributor a1, a2, b1;
    KvConnectivityDeviceList devices;
    KvCodeGenOutput output;
    KvRoutesByDevice routes;
    KvGeneratorInfo info;
};

// Expected header after the banner. The guard comes from the base name "kvcfg_conn", the notices
// header is included, the init prototype is followed by the fixed macro mapped to it, and each
// device's header lines form a block followed by a blank line. a2 adds no lines.
const char *const filesTestHeaderBody = "#if !defined(KVCFG_CONN_H)\n"
                                        "#define KVCFG_CONN_H\n"
                                        "\n"
                                        "#if defined(__cplusplus)\n"
                                        "extern \"C\" {\n"
                                        "#endif\n"
                                        "\n"
                                        "#include \"kvcfg_notices.h\"\n"
                                        "void init_kvcfg_conn(void);\n"
                                        "#define init_kvcfg_connectivity() init_kvcfg_conn()\n"
                                        "#define A1 1\n"
                                        "\n"
                                        "#define B1 2\n"
                                        "#define B2 3\n"
                                        "\n"
                                        "#if defined(__cplusplus)\n"
                                        "}\n"
                                        "#endif\n"
                                        "\n"
                                        "\n"
                                        "#endif /* KVCFG_CONN_H */\n";

// Includes once each at their first place, the file's own header never
// again; statements in device and generator order, not de-duplicated.
const char *const filesTestSourceBody = "#include \"kvcfg_conn.h\"\n"
                                        "\n"
                                        "#include \"inc_a.h\"\n"
                                        "\n"
                                        "#include \"inc_b.h\"\n"
                                        "\n"
                                        "void init_kvcfg_conn(void)\n"
                                        "{\n"
                                        "\ta();\n"
                                        "\tb();\n"
                                        "\tc();\n"
                                        "\tc();\n"
                                        "}\n";

// Checks the full texts, the walk counts given to each generator, the init registration, the write
// order (.c before .h), and that only the header is listed in `headers()`.
TEST(ConnectivityFiles, AssemblesEveryDevicesGeneratorsInOrder)
{
    FilesFixture f;
    ASSERT_EQ(KvError::success(), f.write(QStringLiteral("conn")));

    EXPECT_EQ(f.banner(QStringLiteral("kvcfg_conn.h")) + QString::fromUtf8(filesTestHeaderBody),
              f.text(QStringLiteral("kvcfg_conn.h")));
    EXPECT_EQ(f.banner(QStringLiteral("kvcfg_conn.c")) + QString::fromUtf8(filesTestSourceBody),
              f.text(QStringLiteral("kvcfg_conn.c")));
    // The device without routes was given an empty table.
    EXPECT_EQ(std::vector<int> { 1 }, f.a1.given);
    EXPECT_EQ(std::vector<int> { 1 }, f.a2.given);
    EXPECT_EQ(std::vector<int> { 0 }, f.b1.given);
    // One init function per call, named after the file name, never per device.
    EXPECT_EQ(std::vector<QString> { QStringLiteral("init_kvcfg_conn") }, f.output.initFunctions());
    ASSERT_EQ(2u, f.output.writtenFiles().size());
    EXPECT_EQ(f.path(QStringLiteral("kvcfg_conn.c")), f.output.writtenFiles()[0].filePath());
    EXPECT_EQ(f.path(QStringLiteral("kvcfg_conn.h")), f.output.writtenFiles()[1].filePath());
    EXPECT_EQ(std::vector<QString> { QStringLiteral("kvcfg_conn.h") }, f.output.headers());
}

// With no header lines, no device block or blank line is written, so the macro line is followed
// directly by the C++ closing.
TEST(ConnectivityFiles, WithoutHeaderLinesTheMacroLineMeetsTheClosingText)
{
    FilesFixture f;
    FilesTestContributor quiet({}, {}, {});
    f.devices = { { "DEV-A", { &quiet } } };
    ASSERT_EQ(KvError::success(), f.write(QStringLiteral("conn")));
    EXPECT_TRUE(f.text(QStringLiteral("kvcfg_conn.h"))
                    .contains(QStringLiteral("#define init_kvcfg_connectivity() init_kvcfg_conn()\n"
                                             "#if defined(__cplusplus)\n}\n")));
    EXPECT_TRUE(f.text(QStringLiteral("kvcfg_conn.c"))
                    .endsWith(QStringLiteral("#include \"kvcfg_conn.h\"\n\n"
                                             "void init_kvcfg_conn(void)\n{\n}\n")));
}

// No routed net anywhere: nothing asked, written or registered; the pair of
// an earlier run stays as it is.
TEST(ConnectivityFiles, NoRoutesLeavesEverythingAlone)
{
    FilesFixture f;
    ASSERT_TRUE(QDir().mkpath(f.output.outputDirectory().path()));
    ASSERT_TRUE(kvtest::writeAll(f.path(QStringLiteral("kvcfg_conn.h")), "old"));
    // With no net in any device, the writer returns success before asking the generators or
    // touching the directory.
    f.routes.clear();
    EXPECT_EQ(KvError::success(), f.write(QStringLiteral("conn")));
    // The stale header from an earlier run is neither rewritten nor removed.
    EXPECT_EQ(QStringLiteral("old"), f.text(QStringLiteral("kvcfg_conn.h")));
    EXPECT_FALSE(QFile::exists(f.path(QStringLiteral("kvcfg_conn.c"))));
    EXPECT_TRUE(f.a1.given.empty());
    EXPECT_TRUE(f.output.initFunctions().empty());
    EXPECT_TRUE(f.output.writtenFiles().empty());
}

// With the file name "connectivity" the function has the macro's name; the
// definition keeps it out of the macro's reach (the compile test builds it).
TEST(ConnectivityFiles, FileNamedConnectivity)
{
    // The function is defined as "void (init_kvcfg_connectivity)(void)". A function-like macro
    // name followed by ")" rather than "(" is not expanded, so the definition keeps its name. The
    // prototype comes before the #define, so it is not expanded either.
    FilesFixture f;
    ASSERT_EQ(KvError::success(), f.write(QStringLiteral("connectivity")));
    const QString header = f.text(QStringLiteral("kvcfg_connectivity.h"));
    EXPECT_TRUE(header.contains(QStringLiteral("void init_kvcfg_connectivity(void);\n"
                                               "#define init_kvcfg_connectivity() "
                                               "init_kvcfg_connectivity()\n")));
    EXPECT_TRUE(f.text(QStringLiteral("kvcfg_connectivity.c"))
                    .contains(QStringLiteral("\nvoid (init_kvcfg_connectivity)(void)\n{\n")));
    EXPECT_EQ(std::vector<QString> { QStringLiteral("init_kvcfg_connectivity") },
              f.output.initFunctions());
}

TEST(ConnectivityFiles, UnchangedFilesKeepTheirTimesAndAreRegisteredAgain)
{
    FilesFixture f;
    ASSERT_EQ(KvError::success(), f.write(QStringLiteral("conn")));
    const QDateTime header = QFileInfo(f.path(QStringLiteral("kvcfg_conn.h"))).lastModified();
    const QDateTime source = QFileInfo(f.path(QStringLiteral("kvcfg_conn.c"))).lastModified();
    // Waits so that a rewrite would show a later modification time than the one recorded.
    QThread::msleep(20);
    // A fresh output starts with empty registrations, so the counts below come from the second
    // call alone.
    KvCodeGenOutput again(f.output.outputDirectory());
    ASSERT_EQ(KvError::success(),
              writeConnectivityFiles(f.devices, QStringLiteral("conn"),
                                     QStringLiteral("Routing configuration"), again, f.routes,
                                     f.info));
    // Identical content is not rewritten, which keeps the file times. The files are still
    // registered, as the two written files and the init function show.
    EXPECT_EQ(header, QFileInfo(f.path(QStringLiteral("kvcfg_conn.h"))).lastModified());
    EXPECT_EQ(source, QFileInfo(f.path(QStringLiteral("kvcfg_conn.c"))).lastModified());
    EXPECT_EQ(std::vector<QString> { QStringLiteral("init_kvcfg_conn") }, again.initFunctions());
    EXPECT_EQ(2u, again.writtenFiles().size());
}

// Both pairs are registered in call order, giving two init functions and four files in one output.
TEST(ConnectivityFiles, TwoCallsInOneRunWriteTwoPairs)
{
    FilesFixture f;
    ASSERT_EQ(KvError::success(), f.write(QStringLiteral("conn")));
    ASSERT_EQ(KvError::success(), f.write(QStringLiteral("other")));
    EXPECT_EQ((std::vector<QString> { QStringLiteral("init_kvcfg_conn"),
                                      QStringLiteral("init_kvcfg_other") }),
              f.output.initFunctions());
    EXPECT_EQ(4u, f.output.writtenFiles().size());
    // The same generators under the other name: the first pair's header is
    // now an include like any other.
    EXPECT_TRUE(
        f.text(QStringLiteral("kvcfg_other.c"))
            .endsWith(QStringLiteral("#include \"kvcfg_other.h\"\n\n#include \"inc_a.h\"\n\n"
                                     "#include \"kvcfg_conn.h\"\n\n#include \"inc_b.h\"\n\n"
                                     "void init_kvcfg_other(void)\n{\n\ta();\n\tb();\n"
                                     "\tc();\n\tc();\n}\n")));
}

// A route a generator cannot read is the writer's error; the files of the
// earlier run stay and nothing is registered.
TEST(ConnectivityFiles, GeneratorFailureWritesNothing)
{
    FilesFixture f;
    ASSERT_EQ(KvError::success(), f.write(QStringLiteral("conn")));
    const QByteArray before = kvtest::readAll(f.path(QStringLiteral("kvcfg_conn.c")));
    // Changes a1's source so that any write would alter the file. An unchanged file then proves
    // nothing was written.
    f.a1.setSource({ QStringLiteral("changed();") });
    // DEV-B comes after DEV-A, so the exception is thrown after DEV-A's generators were given
    // their routes. Writing must therefore wait until every device has succeeded.
    f.b1.fail = true;
    KvCodeGenOutput second(f.output.outputDirectory());
    const KvError result = writeConnectivityFiles(f.devices, QStringLiteral("conn"),
                                                  QStringLiteral("d"), second, f.routes, f.info);
    // The exception becomes a -1 error carrying the exception's message unchanged.
    EXPECT_EQ(-1, result.code);
    EXPECT_EQ(QStringLiteral("The route of net 'n' is not a tree: x"), result.message());
    EXPECT_EQ(before, kvtest::readAll(f.path(QStringLiteral("kvcfg_conn.c"))));
    EXPECT_TRUE(second.initFunctions().empty());
    EXPECT_TRUE(second.writtenFiles().empty());
}

// One header holds every device's defines: a name two devices give
// different values is an error naming both, and nothing is written; equal
// repeats (spacing aside) stay.
TEST(ConnectivityFiles, DefineWithTwoValuesAcrossDevicesWritesNothing)
{
    FilesFixture f;
    // "A1  1" differs from DEV-A's "#define A1 1" only in spacing, and B2 repeats b1's own define.
    // Both count as equal, so this first run succeeds.
    f.b1.setHeader({ QStringLiteral("#define A1  1"), QStringLiteral("#define B2 3") });
    ASSERT_EQ(KvError::success(), f.write(QStringLiteral("conn")));
    const QByteArray before = kvtest::readAll(f.path(QStringLiteral("kvcfg_conn.h")));

    // A1 now stands for (2u) on DEV-B against 1 on DEV-A. The message gives the values in device
    // order.
    f.b1.setHeader({ QStringLiteral("#define B2 3"), QStringLiteral("#define A1 (2u)") });
    KvCodeGenOutput second(f.output.outputDirectory());
    const KvError result = writeConnectivityFiles(f.devices, QStringLiteral("conn"),
                                                  QStringLiteral("d"), second, f.routes, f.info);
    EXPECT_EQ(-1, result.code);
    EXPECT_EQ(QStringLiteral("The define A1 stands for 1 on device DEV-A and for (2u) on device "
                             "DEV-B; one connectivity header cannot hold both."),
              result.message());
    EXPECT_EQ(before, kvtest::readAll(f.path(QStringLiteral("kvcfg_conn.h"))));
    EXPECT_TRUE(second.initFunctions().empty());
    EXPECT_TRUE(second.writtenFiles().empty());
}

// The trees are checked once, before any generator is given them: of two
// broken nets the first by name is the one named, whatever the table's
// order, and nothing is written or registered.
TEST(ConnectivityFiles, BrokenTreeFailsBeforeAnyGeneratorNamingTheFirstNetByName)
{
    FilesFixture f;
    // "z[0]" is added before "c[0]", yet the error names c[0]. This shows the check goes by net
    // name, not by insertion order.
    for (const char *block : { "z[0]", "c[0]" }) {
        const kvtest::ConnPort *source =
            f.chip.port(QString::fromLatin1(block), QStringLiteral("o"));
        const kvtest::ConnPort *sink = f.chip.port(QString::fromLatin1(block), QStringLiteral("i"));
        // The sink is fed but has no entry of its own.
        kvtest::ConnTree tree = kvtest::ConnectivityTestChip::path({ source, sink });
        // Removing the sink's own entry leaves a port that is fed but absent from the tree, which
        // the check rejects.
        tree.erase(sink);
        f.routes["DEV-B"][f.chip.net(source, { sink })] = std::move(tree);
    }
    const KvError result = f.write(QStringLiteral("conn"));
    EXPECT_EQ(-1, result.code);
    EXPECT_EQ(QStringLiteral("The route of net 'c[0].o[0]' is not a tree: Port: c[0].i[0] has no "
                             "entry of its own"),
              result.message());
    // The check runs before any generator is given routes. No generator is called, not even
    // DEV-A's, whose net is sound.
    EXPECT_TRUE(f.b1.given.empty());
    EXPECT_FALSE(QFile::exists(f.path(QStringLiteral("kvcfg_conn.h"))));
    EXPECT_FALSE(QFile::exists(f.path(QStringLiteral("kvcfg_conn.c"))));
    EXPECT_TRUE(f.output.initFunctions().empty());
    EXPECT_TRUE(f.output.writtenFiles().empty());
}

// A file that cannot be written is no success: listed by the caller, not
// registered, and its partner is not replaced either.
TEST(ConnectivityFiles, FailedWriteIsAnErrorAndRegistersNothing)
{
    FilesFixture f;
    // A directory at the header's path makes writing the header fail.
    ASSERT_TRUE(QDir().mkpath(f.path(QStringLiteral("kvcfg_conn.h"))));
    const KvError result = f.write(QStringLiteral("conn"));
    EXPECT_EQ(-1, result.code);
    EXPECT_FALSE(result.message().isEmpty());
    // The header write fails, and the source file is not created either, so the pair is never left
    // half replaced.
    EXPECT_FALSE(QFile::exists(f.path(QStringLiteral("kvcfg_conn.c"))));
    EXPECT_TRUE(f.output.initFunctions().empty());
    EXPECT_TRUE(f.output.writtenFiles().empty());
}

TEST(ConnectivityFiles, DirectoryThatCannotBeMade)
{
    FilesFixture f;
    // A plain file at the output directory's path means the directory cannot be created. The
    // writer returns -1 and registers nothing.
    ASSERT_TRUE(kvtest::writeAll(f.output.outputDirectory().path(), "a file"));
    const KvError result = f.write(QStringLiteral("conn"));
    EXPECT_EQ(-1, result.code);
    EXPECT_TRUE(f.output.initFunctions().empty());
    EXPECT_TRUE(f.output.writtenFiles().empty());
}

} // namespace
