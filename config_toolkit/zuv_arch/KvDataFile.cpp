#include "KvDataFile.h"

#include <QCoreApplication>
#include <QFile>
#include <QIODevice>

#include <zlib.h>

#include <algorithm>
#include <climits>

namespace orvo {
namespace config_toolkit {
namespace devicedb {

namespace {

constexpr int chunkSize = 32768;

QString failedToDecompress()
{
    return QCoreApplication::translate("KvDataFile", "File failed to decompress.");
}

// At most limit + 1 bytes of what remains (one more than allowed shows that
// there was more), read in pieces: reading the limit in one call would make
// room for all of it first.
QByteArray readAtMost(QIODevice &device, qint64 limit)
{
    QByteArray bytes;
    if (!device.isSequential()) {
        const qint64 remaining = device.size() - device.pos();
        if (remaining > 0 && remaining <= limit)
            bytes.reserve(int(remaining));
    }
    char buffer[chunkSize];
    while (bytes.size() <= limit) {
        const qint64 wanted = std::min<qint64>(chunkSize, limit + 1 - bytes.size());
        const qint64 got = device.read(buffer, wanted);
        if (got <= 0)
            break;
        bytes.append(buffer, int(got));
    }
    return bytes;
}

} // namespace

const QByteArray &dataFileMagic()
{
    static const QByteArray magic = QByteArrayLiteral("TYZATAVRINEDATAFILE");
    return magic;
}

const QByteArray &dataFileKey()
{
    static const QByteArray key = QByteArrayLiteral("\x5a\xc3\x1e\x97\x64\xb2\x0d");
    return key;
}

KvResultOrError<QByteArray> readDataFile(QIODevice &device, qint64 maxDocumentSize)
{
    const QByteArray &magic = dataFileMagic();
    QByteArray head = device.read(magic.size());
    if (head != magic) {
        // Plain: the document itself, read no further than the limit.
        QByteArray bytes =
            head + readAtMost(device, std::max<qint64>(0, maxDocumentSize - head.size()));
        if (bytes.size() > maxDocumentSize) {
            return KvError(
                -1,
                QCoreApplication::translate("KvDataFile", "The file is larger than %1 bytes.")
                    .arg(maxDocumentSize));
        }
        return bytes;
    }
    // A gzip stream never comes out much shorter than its payload, so a
    // payload past the limit cannot inflate within it either.
    QByteArray payload = readAtMost(device, maxDocumentSize);
    if (payload.size() > maxDocumentSize)
        return KvError(-1, failedToDecompress());
    const QByteArray &key = dataFileKey();
    const int scrambled = std::min(key.size(), payload.size());
    for (int i = 0; i < scrambled; ++i)
        payload[i] = char(payload.at(i) ^ key.at(i));
    QByteArray document;
    if (!inflateGzip(std::move(payload), document, maxDocumentSize))
        return KvError(-1, failedToDecompress());
    return document;
}

KvResultOrError<QByteArray> readDataFileContent(QFile &file) { return readDataFile(file); }

// Room for the whole document up front, when the stream tells its size: the
// gzip trailer's last four bytes hold it (modulo 4 GiB). Bytes after the
// stream make that a guess, so it is bounded by what deflate can reach
// (about 1032 to 1) and by the limit; a wrong guess costs only growth.
static qint64 expectedInflatedSize(const QByteArray &compressed, qint64 maxSize)
{
    if (compressed.size() < 18)
        return 0;
    const auto *tail =
        reinterpret_cast<const uchar *>(compressed.constData() + compressed.size() - 4);
    const qint64 stated =
        qint64(tail[0]) | qint64(tail[1]) << 8 | qint64(tail[2]) << 16 | qint64(tail[3]) << 24;
    return std::min({ stated, maxSize, qint64(compressed.size()) * 1032 });
}

bool inflateGzip(QByteArray compressed, QByteArray &output, qint64 maxSize)
{
    output.clear();
    if (compressed.isEmpty())
        return true;
    z_stream stream {};
    if (inflateInit2(&stream, 15 + 16) != Z_OK)
        return false;
    // One chunk more than the document: the call that reads the trailer
    // needs room to answer that the stream ended.
    output.reserve(
        int(std::min<qint64>(expectedInflatedSize(compressed, maxSize) + chunkSize, INT_MAX - 1)));
    int result = Z_OK;
    for (int offset = 0; offset < compressed.size() && result != Z_STREAM_END;) {
        const int length = std::min(chunkSize, compressed.size() - offset);
        stream.next_in = reinterpret_cast<Bytef *>(compressed.data() + offset);
        stream.avail_in = uInt(length);
        offset += length;
        do {
            // The output piece is the array's own tail, so nothing is copied
            // after; it is smaller than a chunk where that fills the room
            // already there, and the array grows only when it is full (a
            // stream whose trailer understated its size), never past the
            // limit and its last chunk.
            const int before = output.size();
            if (output.capacity() == before)
                output.reserve(
                    std::max(before + chunkSize,
                             int(std::min<qint64>(
                                 { qint64(before) * 2, maxSize + chunkSize, INT_MAX - 1 }))));
            const int room = std::min(chunkSize, output.capacity() - before);
            output.resize(before + room);
            stream.next_out = reinterpret_cast<Bytef *>(output.data() + before);
            stream.avail_out = uInt(room);
            result = inflate(&stream, Z_NO_FLUSH);
            output.resize(before + room - int(stream.avail_out));
            if (result == Z_STREAM_ERROR || result == Z_DATA_ERROR || result == Z_MEM_ERROR
                || result == Z_NEED_DICT || output.size() > maxSize) {
                inflateEnd(&stream);
                output.clear();
                return false;
            }
        } while (stream.avail_out == 0);
    }
    inflateEnd(&stream);
    return result == Z_STREAM_END;
}

bool deflateGzip(const QByteArray &input, QByteArray &output, int level)
{
    output.clear();
    if (input.isEmpty())
        return true;
    if (level > 9)
        level = 9;
    else if (level < 0)
        level = Z_DEFAULT_COMPRESSION;
    z_stream stream {};
    if (deflateInit2(&stream, level, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return false;
    char buffer[chunkSize];
    int result = Z_OK;
    for (int offset = 0; offset < input.size();) {
        const int length = std::min(chunkSize, input.size() - offset);
        stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(input.constData() + offset));
        stream.avail_in = uInt(length);
        offset += length;
        const int flush = offset >= input.size() ? Z_FINISH : Z_NO_FLUSH;
        do {
            stream.next_out = reinterpret_cast<Bytef *>(buffer);
            stream.avail_out = chunkSize;
            result = deflate(&stream, flush);
            if (result == Z_STREAM_ERROR) {
                deflateEnd(&stream);
                return false;
            }
            output.append(buffer, chunkSize - int(stream.avail_out));
        } while (stream.avail_out == 0);
    }
    deflateEnd(&stream);
    return result == Z_STREAM_END;
}

} // namespace devicedb
} // namespace config_toolkit
} // namespace orvo
