// What may be opened as a file from outside: regular files, through links
// too, up to a bound; links to devices, FIFOs and directories are refused
// before anything is opened, so that nothing blocks or reads without end.
#include "config_toolkit/KvRegularFile.h"

#include "common/KvTestUtil.h"

#include <QElapsedTimer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

using orvo::config_toolkit::KvRegularFile;

namespace {

// One kind of path to create, the size bound to open it with, and the expected error text.
struct RegularFileCase
{
    const char *title;
    // Makes the path in the directory.
    void (*make)(const QString &path);
    qint64 maxSize;
    const char *error; // nullptr: opened
};

void PrintTo(const RegularFileCase &c, std::ostream *os) { *os << c.title; }

// Four bytes, so a bound of 4 opens the file and a bound of 3 refuses it.
void makeFile(const QString &path) { ASSERT_TRUE(kvtest::writeAll(path, "<a/>")); }

class RegularFile : public ::testing::TestWithParam<RegularFileCase>
{
};

TEST_P(RegularFile, OpensOnlyRegularFilesWithinTheBound)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("file"));
    GetParam().make(path);

    QElapsedTimer timer;
    timer.start();
    KvRegularFile file(path);
    const bool opened = file.openRegular(GetParam().maxSize);
    // The two-second limit would catch an open that waits on a FIFO or keeps reading a device.
    EXPECT_LT(timer.elapsed(), 2000);
    if (!GetParam().error) {
        ASSERT_TRUE(opened) << file.errorString().toStdString();
        EXPECT_EQ(file.readAll(), QByteArray("<a/>"));
        // fileName keeps the link's path, not the path of its target.
        EXPECT_EQ(file.fileName(), path);
        return;
    }
    EXPECT_FALSE(opened);
    EXPECT_FALSE(file.isOpen());
    // The error text is compared whole: the bound's message names the limit in bytes, and the
    // other cases expect a type or system message.
    EXPECT_EQ(file.errorString().toStdString(), GetParam().error);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, RegularFile,
    ::testing::Values(
        RegularFileCase { "Regular", makeFile, 4, nullptr },
        RegularFileCase { "LinkToRegular",
                          [](const QString &path) {
                              // The target sits beside the link, so both go away with the
                              // temporary directory.
                              makeFile(path + ".target");
                              ASSERT_TRUE(QFile::link(path + ".target", path));
                          },
                          4, nullptr },
        RegularFileCase { "LargerThanTheBound", makeFile, 3, "The file is larger than 3 bytes." },
        RegularFileCase { "LinkToDevZero",
                          [](const QString &path) { ASSERT_TRUE(QFile::link("/dev/zero", path)); },
                          KvRegularFile::defaultMaxSize, "Not a regular file" },
        RegularFileCase {
            "LinkToDevUrandom",
            [](const QString &path) { ASSERT_TRUE(QFile::link("/dev/urandom", path)); },
            KvRegularFile::defaultMaxSize, "Not a regular file" },
        // Opening it for reading would wait for a writer forever.
        RegularFileCase { "Fifo",
                          [](const QString &path) {
                              // mkfifo returns 0 on success; mode 0600 limits the FIFO to its
                              // owner.
                              ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
                          },
                          KvRegularFile::defaultMaxSize, "Not a regular file" },
        RegularFileCase { "Directory", [](const QString &path) { ASSERT_TRUE(QDir().mkdir(path)); },
                          KvRegularFile::defaultMaxSize, "Not a regular file" },
        RegularFileCase { "Missing", [](const QString &) {}, KvRegularFile::defaultMaxSize,
                          "No such file or directory" }),
    [](const ::testing::TestParamInfo<RegularFileCase> &info) { return info.param.title; });

} // namespace
