/*
 * Reads a whole data file into memory. readDataFileContent hands the file on, as a QIODevice, to
 * readDataFile.
 */
#include "KvDataFile.h"

#include <QFile>
#include <QIODevice>

namespace orvo {
namespace config_toolkit {
namespace devicedb {

KvResultOrError<QByteArray> readDataFile(QIODevice &device) { return device.readAll(); }

KvResultOrError<QByteArray> readDataFileContent(QFile &file) { return readDataFile(file); }

} // namespace devicedb
} // namespace config_toolkit
} // namespace orvo
