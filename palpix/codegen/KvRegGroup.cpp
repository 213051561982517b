/*
 * Base of the register structures. It owns its items in declaration order and lays them out with
 * per-item alignment and trailing padding. It forwards each byte, property, summary and
 * initialiser operation to its items. A concrete constructor ends with initialize, which runs in
 * this order: populate adds the items, computeAlignment takes the largest item alignment, layout
 * assigns the relative offsets and the size, and readOwnRegisters loads the values of the direct
 * registers.
 */
#include "palpix/codegen/KvRegGroup.h"

#include "palpix/codegen/KvCodeWriter.h"
#include "palpix/codegen/KvRegUtils.h"

#include <memory>

namespace orvo {
namespace palpix {

KvRegGroup::KvRegGroup(KvConfiguration *configuration) : m_configuration(configuration)
{
    // A parent's readOwnRegisters checks this flag to skip nested groups, which read their values
    // in their own initialize.
    m_isGroup = true;
    m_resetRequired = false;
}

KvRegGroup::~KvRegGroup()
{
    // Explicitly first to last: the vector leaves its destruction order open.
    for (auto &item : m_items)
        item.reset();
}

void KvRegGroup::setBaseOffset(quint64 base)
{
    // The base call sets this group's absolute offset, and each item then receives it as the base
    // for its own relative offset.
    KvRegItem::setBaseOffset(base);
    for (const auto &item : m_items)
        item->setBaseOffset(m_offset);
}

quint64 KvRegGroup::writeBytes(QVector<quint8> &bytes, quint64 index, quint64 maxLength) const
{
    Q_UNUSED(maxLength)
    for (const auto &item : m_items)
        item->writeBytes(bytes, index + item->relativeOffset(), item->size());
    // Returns the group size, clipped to the bytes left after index, or 0 when index is at or past
    // the end.
    const quint64 available = index < quint64(bytes.size()) ? quint64(bytes.size()) - index : 0;
    return qMin(m_size, available);
}

quint64 KvRegGroup::readBytes(const QVector<quint8> &bytes, quint64 index, quint64 maxLength)
{
    Q_UNUSED(maxLength)
    for (const auto &item : m_items)
        item->readBytes(bytes, index + item->relativeOffset(), item->size());
    const quint64 available = index < quint64(bytes.size()) ? quint64(bytes.size()) - index : 0;
    return qMin(m_size, available);
}

void KvRegGroup::writeToProperty(bool force)
{
    for (const auto &item : m_items)
        item->writeToProperty(force);
}

void KvRegGroup::readFromProperty()
{
    for (const auto &item : m_items)
        item->readFromProperty();
}

void KvRegGroup::storeProjectValue()
{
    for (const auto &item : m_items)
        item->storeProjectValue();
}

void KvRegGroup::restoreProjectValue()
{
    for (const auto &item : m_items)
        item->restoreProjectValue();
}

void KvRegGroup::writeInitializer(KvCodeWriter &writer, int indent) const
{
    // An unnamed group opens with a bare brace, as an element of an array of structures would.
    if (m_name.isEmpty())
        writer.writeIndentedLine(indent, QStringLiteral("{"));
    else
        writer.writeIndentedLine(indent, QStringLiteral(".%1 = {").arg(m_name));
    writeChildInitializers(writer, indent + 4);
    writer.writeIndentedLine(indent, QStringLiteral("},"));
}

void KvRegGroup::writeHtmlRows(KvCodeWriter &writer, const QString &prefix) const
{
    KvRegItem::writeHtmlRows(writer, prefix);
    // Prefixes accumulate: group "a" with separator "." gives item "x" the name "a.x", and an
    // empty separator gives "a[0]".
    const QString itemPrefix = prefix + m_name + m_separator;
    for (const auto &item : m_items)
        item->writeHtmlRows(writer, itemPrefix);
}

bool KvRegGroup::markChangedBytes(bool allowReset, QVector<int> &map,
                                  const QVector<quint8> &previous) const
{
    bool resetNeeded = false;
    for (const auto &item : m_items) {
        // The loop does not stop early, so every item marks its changed bytes even after one has
        // asked for a reset.
        if (item->markChangedBytes(allowReset, map, previous))
            resetNeeded = true;
    }
    return resetNeeded;
}

void KvRegGroup::adoptItem(std::unique_ptr<KvRegItem> item)
{
    // Should the vector fail to grow, the item dies with the argument.
    m_items.push_back(std::move(item));
}

void KvRegGroup::initialize()
{
    // The order is required: alignment needs the items populate adds, layout needs that alignment
    // for the trailing padding, and values are read only once offsets exist.
    populate();
    computeAlignment();
    layout();
    readOwnRegisters();
}

void KvRegGroup::computeAlignment()
{
    int alignment = 1;
    for (const auto &item : m_items)
        alignment = qMax(alignment, item->alignment());
    m_alignment = alignment;
}

void KvRegGroup::layout()
{
    quint64 offset = 0;
    for (const auto &item : m_items) {
        // For example, an item of size 1 and then an item of size 4 with alignment 4 sit at
        // offsets 0 and 4, and the group size is 8. With the order reversed they sit at 0 and 4,
        // the end at 5 is padded to 8.
        alignOffset(offset, item->alignment());
        item->m_relativeOffset = offset;
        offset += item->size();
    }
    alignOffset(offset, m_alignment);
    m_size = offset;
}

void KvRegGroup::readOwnRegisters()
{
    for (const auto &item : m_items) {
        if (!item->isGroup())
            item->readFromProperty();
    }
}

void KvRegGroup::writeChildInitializers(KvCodeWriter &writer, int indent) const
{
    for (const auto &item : m_items)
        item->writeInitializer(writer, indent);
}

void KvRegGroup::setAccess(int access)
{
    // Only the direct items are reached through their setHostAccess.
    m_hostAccess = access;
    for (const auto &item : m_items)
        item->setHostAccess(access);
}

} // namespace palpix
} // namespace orvo
