#pragma once

#include "config_toolkit/KvResultOrError.h"

#include <QByteArray>

class QIODevice;
class QFile;

namespace orvo {
namespace config_toolkit {
namespace devicedb {

// The whole content of an open device-data file as plain XML bytes. Files
// stored in the data-file container are unpacked here once the container
// reader exists; until then every file is taken as plain XML and returned
// unchanged. A failure to unpack carries "File failed to decompress.".
KvResultOrError<QByteArray> readDataFile(QIODevice &device);

// The same, in the form the device-file reader skeleton takes as its content
// loader.
KvResultOrError<QByteArray> readDataFileContent(QFile &file);

} // namespace devicedb
} // namespace config_toolkit
} // namespace orvo
