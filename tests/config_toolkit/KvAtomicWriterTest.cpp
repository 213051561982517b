// The shared writer of text files: UTF-8 whatever the locale, whole-file
// replacement that keeps the mode, and files of one commit that change
// together or not at all.
#include "config_toolkit/KvAtomicWriter.h"

#include "common/KvTestUtil.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextCodec>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace orvo::config_toolkit;

namespace {

// Keeps the permission bits together with the set-user-ID, set-group-ID and sticky bits by masking
// with 07777. A path that cannot be stat'ed yields 0, so a missing file simply fails the mode
// comparison.
mode_t modeOf(const QString &path)
{
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return 0;
    return st.st_mode & 07777;
}

// A failed chmod is a fatal assertion, but inside a void helper it only leaves the helper. The
// calling test goes on running.
void setMode(const QString &path, mode_t mode)
{
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0);
}

// Each test gets its own fresh temporary directory, which QTemporaryDir removes by default when
// the fixture is destroyed.
class AtomicWriter : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    QString path(const QString &name) const { return dir.filePath(name); }

    // Lists hidden names too, without "." and "..", sorted by name. Any temporary file the writer
    // leaves behind therefore shows up in the list comparisons.
    QStringList entries() const
    {
        return QDir(dir.path())
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }

    QTemporaryDir dir;
};

TEST_F(AtomicWriter, WritesUtf8WhateverTheLocaleEncoding)
{
    QTextCodec *const previous = QTextCodec::codecForLocale();
    // Latin-1 has one byte for U+00E9 and none for U+2126. A writer that used the locale codec
    // would produce different bytes from the expected UTF-8.
    QTextCodec::setCodecForLocale(QTextCodec::codecForName("ISO-8859-1"));
    const auto status =
        KvAtomicWriter::write(path(QStringLiteral("a.txt")), QStringLiteral("\u00e9\u2126\n"));
    // The locale codec is put back before any check, so later tests never run with Latin-1.
    QTextCodec::setCodecForLocale(previous);
    EXPECT_FALSE(status.isError());
    // The expected bytes are the UTF-8 forms of the two characters: two bytes for U+00E9, three
    // for U+2126, then the newline.
    EXPECT_EQ(kvtest::readAll(path(QStringLiteral("a.txt"))), "\xc3\xa9\xe2\x84\xa6\n");
}

class AtomicWriterMode : public AtomicWriter, public ::testing::WithParamInterface<mode_t>
{
};

TEST_P(AtomicWriterMode, ReplacedFileKeepsItsMode)
{
    const QString file = path(QStringLiteral("a.txt"));
    ASSERT_TRUE(kvtest::writeAll(file, "old\n"));
    setMode(file, GetParam());
    const auto status = KvAtomicWriter::write(file, QStringLiteral("new\n"));
    // Without root, a mode lacking the owner's write bit must end in an Open failure with the old
    // text kept. Root ignores that bit, so the file is replaced. In both branches the mode checked
    // afterwards must equal the one that was set.
    if (geteuid() != 0 && !(GetParam() & S_IWUSR)) {
        // Without root a read-only file is refused, not replaced.
        EXPECT_EQ(status.failure, KvAtomicWriter::Failure::Open);
        EXPECT_EQ(kvtest::readAll(file), "old\n");
    } else {
        EXPECT_FALSE(status.isError()) << status.errorText.toStdString();
        EXPECT_EQ(kvtest::readAll(file), "new\n");
    }
    EXPECT_EQ(modeOf(file), GetParam());
}

// 0444 and 0400 lack S_IWUSR and take the refusal branch for a non-root user. 0604, 0640 and 0755
// are replaced and must keep their bits.
INSTANTIATE_TEST_SUITE_P(Modes, AtomicWriterMode,
                         ::testing::Values(mode_t(0444), mode_t(0400), mode_t(0604), mode_t(0640),
                                           mode_t(0755)));

TEST_F(AtomicWriter, NewFileGetsTheUsualModeOfANewFile)
{
    // With umask 022, the expected 0644 is 0666 with the group and other write bits cleared. The
    // previous mask is restored straight after the write.
    const mode_t mask = ::umask(022);
    const auto status = KvAtomicWriter::write(path(QStringLiteral("new.txt")), QStringLiteral("x"));
    ::umask(mask);
    EXPECT_FALSE(status.isError());
    EXPECT_EQ(modeOf(path(QStringLiteral("new.txt"))), mode_t(0644));
}

// The directory named "second" is the last of three targets. The failure on it must come before
// "first" is changed or "new" is created, so every target is opened before any is replaced.
TEST_F(AtomicWriter, DirectoryInTheWayFailsBeforeAnyFileChanges)
{
    ASSERT_TRUE(kvtest::writeAll(path(QStringLiteral("first")), "old first\n"));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("second")));
    KvAtomicWriter writer;
    writer.add(path(QStringLiteral("first")), QStringLiteral("new first\n"));
    writer.add(path(QStringLiteral("new")), QStringLiteral("new file\n"));
    writer.add(path(QStringLiteral("second")), QStringLiteral("new second\n"));
    const auto status = writer.commit();
    EXPECT_EQ(status.failure, KvAtomicWriter::Failure::Open);
    EXPECT_EQ(status.path, path(QStringLiteral("second")));
    EXPECT_FALSE(status.errorText.isEmpty());
    EXPECT_EQ(kvtest::readAll(path(QStringLiteral("first"))), "old first\n");
    // Neither the new file nor a temporary file is left.
    EXPECT_EQ(entries(), QStringList({ QStringLiteral("first"), QStringLiteral("second") }));
}

TEST_F(AtomicWriter, FailedCommitPutsBackTheFilesAlreadyReplaced)
{
    // Every temporary file is written; then the last target becomes a
    // directory, so its replacement fails after the first two succeeded.
    ASSERT_TRUE(kvtest::writeAll(path(QStringLiteral("first")), "old first\n"));
    setMode(path(QStringLiteral("first")), 0640);
    ASSERT_TRUE(kvtest::writeAll(path(QStringLiteral("last")), "old last\n"));
    KvAtomicWriter writer;
    writer.add(path(QStringLiteral("first")), QStringLiteral("new first\n"));
    writer.add(path(QStringLiteral("created")), QStringLiteral("new file\n"));
    writer.add(path(QStringLiteral("last")), QStringLiteral("new last\n"));
    // prepare() writes all temporary files first. Swapping "last" for a directory afterwards makes
    // only the final replacement fail.
    ASSERT_FALSE(writer.prepare().isError());
    ASSERT_TRUE(QFile::remove(path(QStringLiteral("last"))));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("last")));
    // The file inside keeps the directory non-empty, so the target cannot be treated as an empty
    // directory.
    ASSERT_TRUE(kvtest::writeAll(path(QStringLiteral("last/inside")), "keeps it non-empty"));

    const auto status = writer.commit();
    EXPECT_EQ(status.failure, KvAtomicWriter::Failure::Write);
    EXPECT_EQ(status.path, path(QStringLiteral("last")));
    EXPECT_EQ(kvtest::readAll(path(QStringLiteral("first"))), "old first\n");
    // Rolling back restores the old content of "first" and its 0640 mode. The newly created file
    // is removed as well.
    EXPECT_EQ(modeOf(path(QStringLiteral("first"))), mode_t(0640));
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("created"))));
    // Only the original two names remain: no temporary or backup file survives the rollback.
    EXPECT_EQ(entries(), QStringList({ QStringLiteral("first"), QStringLiteral("last") }));
}

TEST_F(AtomicWriter, WritesInPlaceWhereTheDirectoryTakesNoTemporaryFile)
{
    // Root can create files in a directory without write permission, so the fallback under test
    // would never be taken.
    if (geteuid() == 0)
        GTEST_SKIP() << "root writes into any directory (the end-to-end test covers root)";
    ASSERT_TRUE(kvtest::writeAll(path(QStringLiteral("a")), "old a\n"));
    ASSERT_TRUE(kvtest::writeAll(path(QStringLiteral("b")), "old b\n"));
    // Mode 0555 forbids creating a temporary file beside the targets. The writer must fall back to
    // writing the existing files in place.
    setMode(dir.path(), 0555);
    KvAtomicWriter writer;
    writer.add(path(QStringLiteral("a")), QStringLiteral("new a\n"));
    writer.add(path(QStringLiteral("b")), QStringLiteral("new b\n"));
    const auto status = writer.commit();
    // A file that does not exist cannot be created there.
    const auto missing = KvAtomicWriter::write(path(QStringLiteral("c")), QStringLiteral("c"));
    // Write permission is restored before the checks, so QTemporaryDir can still delete the
    // entries when the fixture ends.
    setMode(dir.path(), 0755);
    EXPECT_FALSE(status.isError()) << status.errorText.toStdString();
    EXPECT_EQ(kvtest::readAll(path(QStringLiteral("a"))), "new a\n");
    EXPECT_EQ(kvtest::readAll(path(QStringLiteral("b"))), "new b\n");
    EXPECT_EQ(missing.failure, KvAtomicWriter::Failure::Open);
    EXPECT_EQ(entries(), QStringList({ QStringLiteral("a"), QStringLiteral("b") }));
}

TEST_F(AtomicWriter, UnchangedFileIsWrittenOverInPlace)
{
    // Same bytes: the file is written (a new modification time) without a
    // temporary file and a rename, so its inode, mode and links stay.
    const QString target = path(QStringLiteral("same"));
    ASSERT_TRUE(kvtest::writeAll(target, "same text\n"));
    setMode(target, 0640);
    // The hard link raises the link count to 2. A replacement by rename would give the target a
    // new inode and leave "link" with the old inode.
    ASSERT_EQ(::link(QFile::encodeName(target).constData(),
                     QFile::encodeName(path(QStringLiteral("link"))).constData()),
              0);
    // Both timestamps are moved back to second 1000000000. The in-place write must then produce a
    // strictly later modification time.
    const timespec past[2] = { { 1000000000, 0 }, { 1000000000, 0 } };
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(target).constData(), past, 0), 0);
    struct stat before;
    ASSERT_EQ(::stat(QFile::encodeName(target).constData(), &before), 0);

    KvAtomicWriter writer;
    writer.add(target, QStringLiteral("same text\n"));
    // A second, changed file makes the commit do a real replacement alongside the in-place one.
    writer.add(path(QStringLiteral("other")), QStringLiteral("new\n"));
    const auto status = writer.commit();
    ASSERT_FALSE(status.isError()) << status.errorText.toStdString();

    struct stat after;
    ASSERT_EQ(::stat(QFile::encodeName(target).constData(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_nlink, nlink_t(2));
    EXPECT_EQ(modeOf(target), mode_t(0640));
    EXPECT_GT(after.st_mtime, before.st_mtime);
    EXPECT_EQ(kvtest::readAll(target), "same text\n");
    EXPECT_EQ(
        entries(),
        QStringList({ QStringLiteral("link"), QStringLiteral("other"), QStringLiteral("same") }));
}

TEST_F(AtomicWriter, FileChangedAfterPreparationIsReplacedWhole)
{
    // Found unchanged when prepared, then changed (here: grown) by someone
    // else: the commit must not write over it in place and leave the tail.
    const QString target = path(QStringLiteral("file"));
    ASSERT_TRUE(kvtest::writeAll(target, "text\n"));
    KvAtomicWriter writer;
    writer.add(target, QStringLiteral("text\n"));
    ASSERT_FALSE(writer.prepare().isError());
    // The file now has 29 bytes. Writing the 5 prepared bytes over it in place would leave "ger
    // text from elsewhere" and its newline after them, so the commit must notice the change and
    // replace the whole file.
    ASSERT_TRUE(kvtest::writeAll(target, "a longer text from elsewhere\n"));
    const auto status = writer.commit();
    ASSERT_FALSE(status.isError()) << status.errorText.toStdString();
    EXPECT_EQ(kvtest::readAll(target), "text\n");
    // The whole replacement leaves no temporary file behind.
    EXPECT_EQ(entries(), QStringList({ QStringLiteral("file") }));
}

} // namespace
