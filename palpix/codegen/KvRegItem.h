#pragma once

#include <QString>
#include <QVector>

namespace orvo {
namespace palpix {

class KvCodeWriter;
class KvRegGroup;

// A node of the register model that describes a C structure of the tuning
// data: a register (leaf) or a group (structure or array). Offsets and sizes
// follow the layout a C compiler gives the structure, so the model can write
// the initialiser, the summary rows and the byte image the host exchanges.
class KvRegItem
{
public:
    KvRegItem() = default;
    KvRegItem(const KvRegItem &) = delete;
    KvRegItem &operator=(const KvRegItem &) = delete;
    virtual ~KvRegItem();

    // offset = base + relativeOffset.
    virtual void setBaseOffset(quint64 base);
    virtual int alignment() const = 0;
    // Little-endian image of the value at bytes[index...]; returns the number
    // of bytes written. Never writes past the end of bytes.
    virtual quint64 writeBytes(QVector<quint8> &bytes, quint64 index, quint64 maxLength) const = 0;
    // The inverse of writeBytes; returns the number of bytes read.
    virtual quint64 readBytes(const QVector<quint8> &bytes, quint64 index, quint64 maxLength) = 0;
    virtual void writeToProperty(bool force) = 0;
    virtual void readFromProperty() = 0;
    virtual void storeProjectValue() = 0;
    virtual void restoreProjectValue() = 0;
    virtual void writeInitializer(KvCodeWriter &writer, int indent) const = 0;
    // The summary table row of an item with a C type; nothing for groups.
    virtual void writeHtmlRows(KvCodeWriter &writer, const QString &prefix) const;
    // Marks in map (one entry per byte of the root, by absolute offset) the
    // bytes of a changed value with the access the host has to them; a value
    // equal to its bytes in previous is left alone. Returns true when a
    // permitted change needs a reset of the target.
    virtual bool markChangedBytes(bool allowReset, QVector<int> &map,
                                  const QVector<quint8> &previous) const;

    // For the root: sizes map to cover every byte first.
    bool changedBytes(bool allowReset, QVector<int> &map, const QVector<quint8> &previous) const;

    quint64 offset() const { return m_offset; }
    quint64 relativeOffset() const { return m_relativeOffset; }
    quint64 size() const { return m_size; }

    const QString &name() const { return m_name; }
    void setName(const QString &name) { m_name = name; }

    const QString &type() const { return m_type; }

    int hostAccess() const { return m_hostAccess; }
    void setHostAccess(int access) { m_hostAccess = access; }

    bool resetRequired() const { return m_resetRequired; }
    void setResetRequired(bool required) { m_resetRequired = required; }

    bool isGroup() const { return m_isGroup; }

protected:
    quint64 m_offset = 0;
    quint64 m_relativeOffset = 0;
    quint64 m_size = 0;
    QString m_name;
    QString m_type;
    int m_hostAccess = 0;
    bool m_resetRequired = true;
    bool m_isGroup = false;

    // The group lays its items out.
    friend class KvRegGroup;
};

} // namespace palpix
} // namespace orvo
