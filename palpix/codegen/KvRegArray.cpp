/*
 * Models a C array of same-size registers, one per property, with elements named "[0]", "[1]" and
 * so on, and written on a single initialiser line.
 */
#include "palpix/codegen/KvRegArray.h"

#include "palpix/codegen/KvCodeWriter.h"
#include "palpix/codegen/KvRegister.h"

namespace orvo {
namespace palpix {

KvRegArray::KvRegArray(KvConfiguration *configuration,
                       const QVector<common::KvProperty *> &properties, int elementSize,
                       const QString &name)
    : KvRegGroup(configuration), m_properties(properties), m_elementSize(elementSize)
{
    // With an empty separator, the summary names read "name[0]" rather than "name.[0]". It must be
    // set before initialize builds the elements.
    setSeparator(QString());
    setName(name);
    initialize();
}

void KvRegArray::writeInitializer(KvCodeWriter &writer, int indent) const
{
    writer.writeIndented(indent, QStringLiteral(".%1 = { ").arg(name()));
    // For example, values 3 and 7 in array "a" give ".a = { 3, 7, },".
    for (const KvRegister *element : m_registers)
        writer.write(QStringLiteral("%1, ").arg(element->valueText()));
    writer.write(QStringLiteral("},"));
    writer.endLine();
}

void KvRegArray::populate()
{
    for (common::KvProperty *property : qAsConst(m_properties)) {
        KvRegister *element = addItem(std::make_unique<KvRegister>(
            property, m_elementSize, QStringLiteral("[%1]").arg(m_registers.size())));
        // This runs during construction, so each element takes the array's access as it is at that
        // moment.
        element->setHostAccess(hostAccess());
        m_registers.append(element);
    }
}

} // namespace palpix
} // namespace orvo
