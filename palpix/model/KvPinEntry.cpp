/*
 * Provides the four dedicated pin-table rows as shared constant entries, each with no port pin
 * assigned.
 */
#include "palpix/model/KvPinEntry.h"

namespace orvo {
namespace palpix {

KvPinEntry::KvPinEntry(const QString &name, int kind) : m_name(name), m_kind(kind) { }

const KvPinEntry &KvPinEntry::cmodPinEntry()
{
    // A function-local static is built once, on the first call, and lives until program end, so
    // the returned reference stays valid.
    static const KvPinEntry entry(QStringLiteral("Cmod"), DedicatedPin);
    return entry;
}

const KvPinEntry &KvPinEntry::cshPinEntry()
{
    static const KvPinEntry entry(QStringLiteral("Csh"), DedicatedPin);
    return entry;
}

const KvPinEntry &KvPinEntry::cintAPinEntry()
{
    static const KvPinEntry entry(QStringLiteral("CintA"), DedicatedPin);
    return entry;
}

const KvPinEntry &KvPinEntry::cintBPinEntry()
{
    static const KvPinEntry entry(QStringLiteral("CintB"), DedicatedPin);
    return entry;
}

} // namespace palpix
} // namespace orvo
