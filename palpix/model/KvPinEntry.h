#pragma once

#include "palpix/model/KvPortPin.h"

#include <QString>

namespace orvo {
namespace palpix {

// Kinds of rows of the pin table.
enum KvPinKind : int {
    SensorPin = 0, // the own pin of an electrode, named by its full name
    ShieldPin = 1, // Shield0, Shield1, ...
    DedicatedPin = 2 // an external capacitor: Cmod, Csh, CintA, CintB
};

// One row of the pin table: a pin the configuration needs and the port pin
// assigned to it.
class KvPinEntry
{
public:
    KvPinEntry() = default;
    KvPinEntry(const QString &name, int kind);

    // The dedicated rows, unassigned.
    static const KvPinEntry &cmodPinEntry();
    static const KvPinEntry &cshPinEntry();
    static const KvPinEntry &cintAPinEntry();
    static const KvPinEntry &cintBPinEntry();

    const QString &name() const { return m_name; }
    int kind() const { return m_kind; }
    const KvPortPin &portPin() const { return m_portPin; }

    void setPortPin(const KvPortPin &portPin) { m_portPin = portPin; }
    void clearPortPin() { m_portPin = KvPortPin::unassigned(); }

private:
    QString m_name;
    int m_kind = SensorPin;
    KvPortPin m_portPin = KvPortPin::unassigned();
};

} // namespace palpix
} // namespace orvo
