#pragma once

// What every device-data reader does alike with the file around the XML:
// a fixture packed into a container reads like the plain file (and fails
// validation, which reads the file as stored), a container
// whose stream is cut fails to decompress, a missing file gives its path and
// the system's reason, and positioned failures read "%1(%2,%3): %4".

#include "common/KvDataFileContainer.h"
#include "common/KvTestUtil.h"

#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace kvtest {

inline QString writeTempFile(const QTemporaryDir &tmp, const QString &name,
                             const QByteArray &content)
{
    const QString path = tmp.filePath(name);
    EXPECT_TRUE(writeAll(path, content));
    return path;
}

inline QString positionedError(const QString &path, int line, int column, const QString &text)
{
    return QStringLiteral("%1(%2,%3): %4").arg(path).arg(line).arg(column).arg(text);
}

// `read` is the reader (path, validate); `dump` turns its record into text.
template<typename Read, typename Dump>
void expectFileFrameOfReader(Read read, Dump dump, const QByteArray &plain, const QString &fileName)
{
    QTemporaryDir tmp;
    const auto fromPlain =
        read(writeTempFile(tmp, QStringLiteral("plain.") + fileName, plain), false);
    ASSERT_TRUE(fromPlain.hasValue()) << fromPlain.error().message().toStdString();
    const QString packedPath = writeTempFile(tmp, fileName, containerOf(plain));
    const auto packed = read(packedPath, false);
    ASSERT_TRUE(packed.hasValue()) << packed.error().message().toStdString();
    EXPECT_EQ(dump(*packed.value()), dump(*fromPlain.value()));
    // The schema check reads the file as it lies on disk.
    const auto validated = read(packedPath, true);
    ASSERT_FALSE(validated.hasValue());
    EXPECT_EQ(validated.error().code, -1);
    EXPECT_TRUE(
        validated.error().message().startsWith(QStringLiteral("schema validation failed: \n")))
        << validated.error().message().toStdString();

    QByteArray cut = gzipOf(plain);
    cut.chop(cut.size() / 2);
    const QString cutPath =
        writeTempFile(tmp, QStringLiteral("cut.") + fileName, containerOfStream(cut));
    const auto broken = read(cutPath, false);
    ASSERT_FALSE(broken.hasValue());
    EXPECT_EQ(broken.error().code, -1);
    EXPECT_EQ(broken.error().message(),
              QStringLiteral("%1: File failed to decompress.").arg(cutPath));

    const QString missing = tmp.filePath(QStringLiteral("missing.") + fileName);
    const auto none = read(missing, false);
    ASSERT_FALSE(none.hasValue());
    EXPECT_EQ(none.error().code, -1);
    EXPECT_EQ(none.error().message(), QStringLiteral("%1: No such file or directory").arg(missing));
}

// One failure row of a reader: the fixture, where the read stopped and the
// message. A line of 0 means a message that stands alone, without the path
// and position in front.
struct ReaderFailureCase
{
    const char *file;
    int line;
    int column;
    const char *text;
};

// A failed read: no record, code -1 and exactly the row's message.
template<typename Result, typename Dump>
void expectReadFailure(const Result &result, Dump dump, const QString &path,
                       const ReaderFailureCase &row)
{
    ASSERT_FALSE(result.hasValue()) << dump(*result.value()).toStdString();
    EXPECT_EQ(result.error().code, -1);
    const QString text = QString::fromUtf8(row.text);
    EXPECT_EQ(result.error().message(),
              row.line == 0 ? text : positionedError(path, row.line, row.column, text));
}

} // namespace kvtest
