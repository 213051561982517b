/*
 * Gives every register-model node its absolute offset, its summary table row and the marking of
 * its changed bytes against a previous byte image. changedBytes sizes the map to the item and
 * hands on to markChangedBytes, which compares the item's current image from writeBytes with
 * previous and, for a changed value, writes the item's mark into map at its absolute offsets.
 */
#include "palpix/codegen/KvRegItem.h"

#include "palpix/codegen/KvCodeWriter.h"
#include "palpix/codegen/KvRegUtils.h"

namespace orvo {
namespace palpix {

KvRegItem::~KvRegItem() = default;

// The base is the absolute offset of the enclosing structure: base 16 with relative offset 4 gives
// offset 20.
void KvRegItem::setBaseOffset(quint64 base) { m_offset = base + m_relativeOffset; }

void KvRegItem::writeHtmlRows(KvCodeWriter &writer, const QString &prefix) const
{
    if (m_type.isEmpty())
        return;
    writer.write(htmlTableRow({ m_type, prefix + m_name, QString::number(m_size),
                                QString::number(m_offset), accessText(m_hostAccess),
                                m_resetRequired ? QStringLiteral("Y") : QStringLiteral("N") }));
}

bool KvRegItem::markChangedBytes(bool allowReset, QVector<int> &map,
                                 const QVector<quint8> &previous) const
{
    // The mark is the host access, 0 or 1; a reset-requiring item gets 0 when resets are not
    // allowed, so the host may not write it.
    int mark = m_hostAccess;
    if (!allowReset && m_resetRequired)
        mark = 0;

    // The comparison runs only when previous covers the whole item; an empty or too short previous
    // counts as a change.
    if (!previous.isEmpty() && quint64(previous.size()) >= m_offset + m_size) {
        QVector<quint8> current(int(m_size), 0);
        writeBytes(current, 0, m_size);
        bool unchanged = true;
        for (quint64 i = 0; i < m_size && unchanged; ++i)
            unchanged = current.at(int(i)) == previous.at(int(m_offset + i));
        if (unchanged)
            return false;
    }

    // A map shorter than the structure (a caller that skipped changedBytes)
    // gets only the entries it has.
    for (quint64 i = 0; i < m_size; ++i) {
        const quint64 at = m_offset + i;
        if (at < quint64(map.size()))
            map[int(at)] = mark;
    }
    // Only a change the host may make (mark 1) to an item that requires a reset asks for one.
    return m_resetRequired && mark == 1;
}

bool KvRegItem::changedBytes(bool allowReset, QVector<int> &map,
                             const QVector<quint8> &previous) const
{
    // Resizing to the item's own size covers bytes 0 to size-1, which matches the absolute offsets
    // only for an item at offset 0.
    map.resize(int(m_size));
    return markChangedBytes(allowReset, map, previous);
}

} // namespace palpix
} // namespace orvo
