// clean() removes what generation wrote and nothing else: the directory may
// be any the user chose.

#include "config_toolkit/hw_codegen/KvCodeGen.h"

#include "common/KvTestUtil.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace orvo::config_toolkit;
using config_hw::codegen::KvCodeGen;

namespace {

struct CleanCase
{
    const char *name;
    // Files put into the output directory first; a trailing "/" makes a
    // directory.
    std::vector<const char *> before;
    bool createDirectory;
    bool success;
    // What is left afterwards, sorted; "-" when the directory is gone.
    std::vector<const char *> after;
};

class CodeGenClean : public ::testing::TestWithParam<CleanCase>
{
};

TEST_P(CodeGenClean, RemovesOnlyWhatGenerationWrote)
{
    QTemporaryDir tmp;
    const QDir output(QDir(tmp.path()).filePath(QStringLiteral("out")));
    if (GetParam().createDirectory) {
        ASSERT_TRUE(output.mkpath(QStringLiteral(".")));
    }
    for (const char *entry : GetParam().before) {
        const QString name = QString::fromUtf8(entry);
        if (name.endsWith('/')) {
            ASSERT_TRUE(output.mkpath(name));
        } else {
            ASSERT_TRUE(kvtest::writeAll(output.filePath(name), "x"));
        }
    }
    ASSERT_TRUE(kvtest::writeAll(QDir(tmp.path()).filePath(QStringLiteral("beside.c")), "y"));
    KvCodeGen codeGen({}, nullptr, output);

    const KvError result = codeGen.clean();

    if (GetParam().success) {
        EXPECT_EQ(KvError::success(), result);
    } else {
        EXPECT_EQ(-1, result.code);
        EXPECT_EQ(QStringLiteral("Unable to delete directory: %1.").arg(output.path()),
                  result.message());
    }
    QStringList expected;
    for (const char *entry : GetParam().after)
        expected << QString::fromUtf8(entry);
    if (expected == QStringList { QStringLiteral("-") }) {
        EXPECT_FALSE(QFileInfo::exists(output.path()));
    } else {
        QStringList left;
        QDirIterator it(output.path(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            left << output.relativeFilePath(it.next());
        left.sort();
        EXPECT_EQ(expected, left);
    }
    EXPECT_TRUE(QFile::exists(QDir(tmp.path()).filePath(QStringLiteral("beside.c"))));
}

INSTANTIATE_TEST_SUITE_P(
    Directories, CodeGenClean,
    ::testing::Values(
        CleanCase { "Missing", {}, false, true, { "-" } },
        CleanCase { "OwnAndEmptied",
                    { "kvcfg.timestamp", "kvcfg.h", "kvcfg.c", "kvcfg_notices.h", "kvcfg_blocks.c",
                      "kvcfg_blocks.h", "kvcfg_Clock Tree-1.x.c" },
                    true,
                    true,
                    { "-" } },
        // The user's own files stay, and so does the directory that holds
        // them; so do files that only look like ours.
        CleanCase { "OwnWithUserFiles",
                    { "kvcfg.timestamp", "kvcfg.h", "kvcfg_blocks.c", "main.c", "kvcfg.txt",
                      "KVCFG_X.C", "kvcfg_x.cpp", "kvcfg_dir.h/", "notes/" },
                    true,
                    true,
                    { "KVCFG_X.C", "kvcfg.txt", "kvcfg_dir.h", "kvcfg_x.cpp", "main.c", "notes" } },
        // Without the sentinel the directory is not ours: nothing is
        // touched.
        CleanCase { "Foreign",
                    { "kvcfg.h", "kvcfg_blocks.c", "main.c" },
                    true,
                    false,
                    { "kvcfg.h", "kvcfg_blocks.c", "main.c" } },
        CleanCase { "ForeignAndEmpty", {}, true, false, {} }),
    [](const ::testing::TestParamInfo<CleanCase> &info) { return std::string(info.param.name); });

} // namespace
