/*
 * Implements one integer register, which keeps a 32-bit value and moves it between its property
 * (readFromProperty, writeToProperty) and the little-endian byte image (writeBytes, readBytes). It
 * writes its designated initialiser from valueText. Every property call is skipped when the
 * register has no property.
 */
#include "palpix/codegen/KvRegister.h"

#include "palpix/codegen/KvCodeWriter.h"
#include "palpix/codegen/KvRegUtils.h"

#include "palpix/common/KvProperty.h"

namespace orvo {
namespace palpix {

KvRegister::KvRegister(common::KvProperty *property, int byteSize, const QString &name)
    : m_property(property), m_byteSize(byteSize)
{
    m_type = registerTypeName(byteSize);
    m_size = quint64(byteSize);
    m_name = name;
    m_hostAccess = (property && property->isVisible() && property->isEditable()) ? 1 : 0;
}

quint64 KvRegister::transferLength(int imageSize, quint64 index, quint64 maxLength) const
{
    // A 4-byte register at index 10 of a 12-byte image with maxLength 8 transfers 2 bytes; an
    // index at or past the end transfers none.
    quint64 n = qMin(quint64(m_byteSize), maxLength);
    const quint64 available = index < quint64(imageSize) ? quint64(imageSize) - index : 0;
    return qMin(n, available);
}

quint64 KvRegister::writeBytes(QVector<quint8> &bytes, quint64 index, quint64 maxLength) const
{
    const quint64 n = transferLength(bytes.size(), index, maxLength);
    for (quint64 i = 0; i < n; ++i)
        bytes[int(index + i)] = quint8((m_value >> (i * 8)) & 0xffu);
    return n;
}

quint64 KvRegister::readBytes(const QVector<quint8> &bytes, quint64 index, quint64 maxLength)
{
    const quint64 n = transferLength(bytes.size(), index, maxLength);
    // Bytes that are not transferred stay zero, so a short read leaves no high bytes of the old
    // value.
    quint32 value = 0;
    for (quint64 i = 0; i < n; ++i)
        value |= quint32(bytes.at(int(index + i))) << (i * 8);
    m_value = value;
    return n;
}

void KvRegister::writeToProperty(bool force)
{
    if (m_property && (force || !m_property->isEditable()))
        m_property->setIntValue(int(m_value));
}

void KvRegister::readFromProperty()
{
    if (m_property)
        m_value = quint32(m_property->toInt());
}

void KvRegister::storeProjectValue()
{
    if (m_property)
        m_property->storeProjectValue();
}

void KvRegister::restoreProjectValue()
{
    if (m_property)
        m_property->restoreProjectValue();
}

void KvRegister::writeInitializer(KvCodeWriter &writer, int indent) const
{
    // One line of the form .name = text, at the given indent.
    writer.writeIndentedLine(indent, ".%1 = %2,", m_name, valueText());
}

QString KvRegister::valueText() const
{
    if (!m_valueText.isEmpty())
        return m_valueText;
    // A value of 300 gives 300u.
    return QStringLiteral("%1u").arg(m_value);
}

} // namespace palpix
} // namespace orvo
