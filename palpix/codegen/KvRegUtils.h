#pragma once

#include <QString>
#include <QStringList>

namespace orvo {
namespace palpix {

// Helpers of the register model of the tuner structures. The size checks
// throw std::runtime_error: a register the model cannot lay out is a fault of
// the structure description, not of the configuration.

// "uint8_t", "uint16_t" or "uint32_t" for 1, 2 or 4 bytes; throws
// "Unhandled register byte size" for any other size.
QString registerTypeName(int byteSize);

// Rounds offset up to the next multiple of alignment (1, 2 or 4); throws
// "Unhandled register size" for any other alignment.
void alignOffset(quint64 &offset, int alignment);

// n when it is 1, 2 or 4; else throws "Unhandled register size".
int checkedRegisterSize(int n);
// n when it is 1, 2 or 4; else throws "Unhandled register byte size".
int checkedByteSize(quint64 n);

quint64 bitsToBytes(quint64 bits);

// "RO", "RW" or "[Unknown value]".
QString accessText(int access);

// One row of an HTML table: "<tr>", a "<td>%1</td>" per cell, "</tr>".
QString htmlTableRow(const QStringList &cells);

} // namespace palpix
} // namespace orvo
