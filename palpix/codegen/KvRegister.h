#pragma once

#include "palpix/codegen/KvRegItem.h"

namespace orvo {
namespace palpix {

namespace common {
class KvProperty;
}

// One unsigned integer member (1, 2 or 4 bytes) of a tuning structure,
// mirroring at most one configuration property.
class KvRegister : public KvRegItem
{
public:
    // Throws std::runtime_error "Unhandled register byte size" for a size
    // other than 1, 2 or 4. The host may write the register only when it has
    // a property that is visible and editable.
    KvRegister(common::KvProperty *property, int byteSize, const QString &name);

    int alignment() const override { return m_byteSize; }
    quint64 writeBytes(QVector<quint8> &bytes, quint64 index, quint64 maxLength) const override;
    quint64 readBytes(const QVector<quint8> &bytes, quint64 index, quint64 maxLength) override;
    // Without force only a property that is not editable takes the value: the
    // editable ones belong to the user, the others report the target's state.
    void writeToProperty(bool force) override;
    void readFromProperty() override;
    void storeProjectValue() override;
    void restoreProjectValue() override;
    void writeInitializer(KvCodeWriter &writer, int indent) const override;

    // The C text of the value: the value text when one is set, else the
    // value in decimal with a u suffix.
    QString valueText() const;
    void setValueText(const QString &text) { m_valueText = text; }

    common::KvProperty *property() const { return m_property; }
    int byteSize() const { return m_byteSize; }
    quint32 value() const { return m_value; }

private:
    // Bytes a transfer at index may touch: at most the register's size, the
    // requested length and what the image holds from index on.
    quint64 transferLength(int imageSize, quint64 index, quint64 maxLength) const;

    common::KvProperty *m_property;
    int m_byteSize;
    quint32 m_value = 0;
    QString m_valueText;
};

} // namespace palpix
} // namespace orvo
