#pragma once

#include "palpix/codegen/KvRegGroup.h"

namespace orvo {
namespace palpix {

namespace common {
class KvProperty;
}

class KvRegister;

// A C array of registers of one size, one per property, written on a single
// line of the initialiser. Its elements are named "[0]", "[1]", ... and start
// with the array's access, which the builder sets afterwards with setAccess.
class KvRegArray : public KvRegGroup
{
public:
    KvRegArray(KvConfiguration *configuration, const QVector<common::KvProperty *> &properties,
               int elementSize, const QString &name);

    void writeInitializer(KvCodeWriter &writer, int indent) const override;
    void populate() override;

    const QVector<common::KvProperty *> &properties() const { return m_properties; }
    int elementSize() const { return m_elementSize; }

private:
    QVector<common::KvProperty *> m_properties;
    int m_elementSize;
    QVector<KvRegister *> m_registers;
};

} // namespace palpix
} // namespace orvo
