#pragma once

#include "config_toolkit/KvResultOrError.h"

#include <QByteArray>

class QIODevice;
class QFile;

namespace orvo {
namespace config_toolkit {
namespace devicedb {

// A device-data file is plain XML or a container: the magic text, then a
// gzip stream of the XML whose first bytes are XORed with the container key.
// The scrambling only obscures the stream: it neither protects nor
// authenticates anything, and the key is a format constant, not a secret.
const QByteArray &dataFileMagic();
const QByteArray &dataFileKey();

// The largest document a data file may hold, plain or inflated: past it the
// read fails instead of growing without bound (a few kilobytes of gzip
// inflate to gigabytes). The largest data file of a die (its pins or its
// interconnect layout: hundreds of pads, a few thousand terminal
// connections) takes a few megabytes; the bound leaves ten times that and
// more, and keeps the memory of any read (the document, the longest text of
// it as UTF-16, the records) well under half a gigabyte.
constexpr qint64 maxDataFileDocumentSize = qint64(64) * 1024 * 1024;

// The whole document of an open data file (positioned at its start) as XML
// bytes: a container is unscrambled and inflated, a plain file returned as
// it is. Fails with "File failed to decompress." for a container that does
// not inflate to the end of its gzip stream or inflates past the limit, and
// with a message of its own for a plain file longer than the limit.
KvResultOrError<QByteArray> readDataFile(QIODevice &device,
                                         qint64 maxDocumentSize = maxDataFileDocumentSize);

// The same, in the form the device-file reader skeleton takes as its content
// loader.
KvResultOrError<QByteArray> readDataFileContent(QFile &file);

// Inflates one gzip stream (a zlib or raw deflate stream is refused); true
// when the stream's end was reached. Output beyond maxSize bytes fails.
bool inflateGzip(QByteArray compressed, QByteArray &output,
                 qint64 maxSize = maxDataFileDocumentSize);

// Compresses into one gzip stream at the given level (clamped to 9; below 0
// the zlib default). Only tests and tools that make containers call it.
bool deflateGzip(const QByteArray &input, QByteArray &output, int level);

} // namespace devicedb
} // namespace config_toolkit
} // namespace orvo
