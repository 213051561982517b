/*
 * Size, alignment and text helpers of the register model: C type names for register widths, offset
 * rounding, bit-to-byte conversion, access text and HTML table rows.
 */
#include "palpix/codegen/KvRegUtils.h"

#include <stdexcept>

namespace orvo {
namespace palpix {

namespace {

// The widths a register may have; alignments are checked against the same set.
bool isRegisterSize(quint64 n) { return n == 1 || n == 2 || n == 4; }

} // namespace

QString registerTypeName(int byteSize)
{
    switch (byteSize) {
    case 1:
        return QStringLiteral("uint8_t");
    case 2:
        return QStringLiteral("uint16_t");
    case 4:
        return QStringLiteral("uint32_t");
    default:
        throw std::runtime_error("Unhandled register byte size");
    }
}

void alignOffset(quint64 &offset, int alignment)
{
    switch (checkedRegisterSize(alignment)) {
    case 2:
        // Adding alignment-1 and then clearing the low bits rounds up: offset 5 gives 6 for
        // alignment 2 and 8 for alignment 4.
        offset = (offset + 1) & ~quint64(1);
        break;
    case 4:
        offset = (offset + 3) & ~quint64(3);
        break;
    // Alignment 1 leaves the offset as it is; every other value has already thrown in
    // checkedRegisterSize.
    default:
        break;
    }
}

int checkedRegisterSize(int n)
{
    // A negative n is rejected before the conversion to quint64.
    if (n < 0 || !isRegisterSize(quint64(n)))
        throw std::runtime_error("Unhandled register size");
    return n;
}

int checkedByteSize(quint64 n)
{
    if (!isRegisterSize(n))
        throw std::runtime_error("Unhandled register byte size");
    return int(n);
}

// Rounds up to whole bytes: 9 bits give 2 bytes, 8 give 1, 0 give 0.
quint64 bitsToBytes(quint64 bits) { return (bits + 7) / 8; }

QString accessText(int access)
{
    switch (access) {
    case 0:
        return QStringLiteral("RO");
    case 1:
        return QStringLiteral("RW");
    default:
        return QStringLiteral("[Unknown value]");
    }
}

QString htmlTableRow(const QStringList &cells)
{
    QString row = QStringLiteral("<tr>");
    for (const QString &cell : cells)
        row += QStringLiteral("<td>%1</td>").arg(cell);
    row += QStringLiteral("</tr>");
    return row;
}

} // namespace palpix
} // namespace orvo
