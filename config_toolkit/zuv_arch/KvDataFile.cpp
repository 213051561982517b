#include "KvDataFile.h"

#include <QCoreApplication>
#include <QFile>
#include <QIODevice>

#include <zlib.h>

#include <algorithm>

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

bool inflateGzip(QByteArray compressed, QByteArray &output, qint64 maxSize)
{
    output.clear();
    if (compressed.isEmpty())
        return true;
    z_stream stream {};
    if (inflateInit2(&stream, 15 + 16) != Z_OK)
        return false;
    char buffer[chunkSize];
    int result = Z_OK;
    for (int offset = 0; offset < compressed.size() && result != Z_STREAM_END;) {
        const int length = std::min(chunkSize, compressed.size() - offset);
        stream.next_in = reinterpret_cast<Bytef *>(compressed.data() + offset);
        stream.avail_in = uInt(length);
        offset += length;
        do {
            stream.next_out = reinterpret_cast<Bytef *>(buffer);
            stream.avail_out = chunkSize;
            result = inflate(&stream, Z_NO_FLUSH);
            if (result == Z_STREAM_ERROR || result == Z_DATA_ERROR || result == Z_MEM_ERROR
                || result == Z_NEED_DICT) {
                inflateEnd(&stream);
                return false;
            }
            const int produced = chunkSize - int(stream.avail_out);
            if (output.size() + qint64(produced) > maxSize) {
                inflateEnd(&stream);
                output.clear();
                return false;
            }
            output.append(buffer, produced);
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
