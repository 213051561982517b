// The device-data container and its loader: what is plain, what is a
// container, what inflates and what fails, and the bound on the document.
#include "config_toolkit/zuv_arch/KvDataFile.h"

#include "common/KvDataFileContainer.h"

#include <QBuffer>

#include <gtest/gtest.h>

#include <zlib.h>

using namespace orvo::config_toolkit::devicedb;

namespace {

const QByteArray xml = QByteArrayLiteral("<?xml version=\"1.0\"?>\n<Pins xml_version=\"1\"/>\n");

orvo::config_toolkit::KvResultOrError<QByteArray> load(const QByteArray &file,
                                                       qint64 limit = maxDataFileDocumentSize)
{
    QByteArray bytes = file;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    return readDataFile(buffer, limit);
}

// A zlib-wrapped or raw deflate stream of the document (window bits 15 or
// -15), which a container must not accept in place of gzip.
QByteArray deflateWith(const QByteArray &document, int windowBits)
{
    z_stream stream {};
    deflateInit2(&stream, 6, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY);
    QByteArray out(int(deflateBound(&stream, uLong(document.size()))), '\0');
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(document.constData()));
    stream.avail_in = uInt(document.size());
    stream.next_out = reinterpret_cast<Bytef *>(out.data());
    stream.avail_out = uInt(out.size());
    deflate(&stream, Z_FINISH);
    out.resize(int(stream.total_out));
    deflateEnd(&stream);
    return out;
}

struct LoadCase
{
    const char *name;
    QByteArray file;
    bool loads;
    QByteArray document; // when it loads
};

class DataFileLoad : public ::testing::TestWithParam<LoadCase>
{
};

TEST_P(DataFileLoad, GivesTheDocumentOrFails)
{
    const auto result = load(GetParam().file);
    if (GetParam().loads) {
        ASSERT_TRUE(result.hasValue()) << result.error().message().toStdString();
        EXPECT_EQ(result.value(), GetParam().document);
    } else {
        ASSERT_FALSE(result.hasValue());
        EXPECT_EQ(result.error().code, -1);
        EXPECT_EQ(result.error().message(), "File failed to decompress.");
    }
}

QByteArray lowerMagic()
{
    return dataFileMagic().toLower() + kvtest::scrambledPayload(kvtest::gzipOf(xml));
}

INSTANTIATE_TEST_SUITE_P(
    Files, DataFileLoad,
    ::testing::Values(
        LoadCase { "PlainIsReadAsStored", xml, true, xml },
        LoadCase { "ShorterThanTheMagicIsPlain", "<a/>", true, "<a/>" },
        LoadCase { "EmptyFileIsAnEmptyPlainDocument", "", true, "" },
        LoadCase { "MagicInOtherCaseIsPlain", lowerMagic(), true, lowerMagic() },
        LoadCase { "MagicAloneIsAnEmptyDocument", dataFileMagic(), true, "" },
        LoadCase { "ContainerInflates", kvtest::containerOf(xml), true, xml },
        LoadCase { "BytesAfterTheGzipMemberAreIgnored", kvtest::containerOf(xml) + "trailing bytes",
                   true, xml },
        LoadCase {
            "ZlibStreamIsRefused", kvtest::containerOfStream(deflateWith(xml, 15)), false, {} },
        LoadCase {
            "RawDeflateIsRefused", kvtest::containerOfStream(deflateWith(xml, -15)), false, {} },
        LoadCase { "TruncatedStreamFails", kvtest::containerOf(xml).chopped(4), false, {} },
        LoadCase { "UnscrambledStreamFails", dataFileMagic() + kvtest::gzipOf(xml), false, {} },
        // Shorter than the key: scrambled over its own length only, and no
        // gzip stream.
        LoadCase { "PayloadShorterThanTheKeyFails", dataFileMagic() + "\x1f\x8b", false, {} }),
    [](const ::testing::TestParamInfo<LoadCase> &info) { return std::string(info.param.name); });

TEST(DataFileLimit, DocumentsPastTheLimitFail)
{
    // 1 MiB of one byte deflates to about a kilobyte: the limit is on what
    // comes out, not on what is stored.
    const QByteArray big(1 << 20, 'x');
    const QByteArray container = kvtest::containerOf(big);
    ASSERT_LT(container.size(), 4096);
    EXPECT_TRUE(load(container, big.size()).hasValue());
    const auto inflated = load(container, big.size() - 1);
    ASSERT_FALSE(inflated.hasValue());
    EXPECT_EQ(inflated.error().message(), "File failed to decompress.");

    EXPECT_TRUE(load(big, big.size()).hasValue());
    const auto plain = load(big, big.size() - 1);
    ASSERT_FALSE(plain.hasValue());
    EXPECT_EQ(plain.error().message(),
              QStringLiteral("The file is larger than %1 bytes.").arg(big.size() - 1));
}

TEST(DataFileLimit, DefaultIs64MiB) { EXPECT_EQ(maxDataFileDocumentSize, 67108864); }

class GzipRoundTrip : public ::testing::TestWithParam<int>
{
};

// Sizes around the 32 KiB chunks of both directions.
TEST_P(GzipRoundTrip, InflatesWhatWasDeflated)
{
    QByteArray input(GetParam(), '\0');
    quint32 state = 12345;
    for (char &c : input) {
        state = state * 1103515245u + 12345u;
        c = char(state >> 24); // incompressible: output chunks fill up
    }
    QByteArray stream;
    ASSERT_TRUE(deflateGzip(input, stream, 99));
    QByteArray output("stale");
    ASSERT_TRUE(inflateGzip(stream, output));
    EXPECT_EQ(output, input);
}

INSTANTIATE_TEST_SUITE_P(Sizes, GzipRoundTrip,
                         ::testing::Values(0, 1, 32767, 32768, 32769, 100000));

TEST(Gzip, EmptyInputInflatesToNothing)
{
    QByteArray output("stale");
    EXPECT_TRUE(inflateGzip(QByteArray(), output));
    EXPECT_TRUE(output.isEmpty());
}

} // namespace
