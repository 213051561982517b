#pragma once

#include "KvModelRevision.h"
#include "KvProperty.h"

namespace orvo {
namespace palpix {
namespace common {

// Stores the value, the project value and the default value of a property
// as T and implements what does not depend on the kind: change detection,
// project and default handling.
template<typename T>
class KvPropertyImpl : public KvProperty
{
public:
    KvPropertyImpl(const QString &name, const QString &displayName, const T &initial,
                   QObject *parent)
        : KvProperty(name, displayName, parent), m_value(initial), m_projectValue(initial),
          m_defaultValue(initial)
    { }

    // Emits valueChanged only when the value really changes; for doubles a
    // NaN always counts as a change.
    virtual void setTypedValue(T value)
    {
        const T old = m_value;
        m_value = value;
        if (differs(old, m_value)) {
            KvModelRevision::advance();
            emit valueChanged();
        }
    }

    const T &typedValue() const { return m_value; }
    const T &typedProjectValue() const { return m_projectValue; }
    const T &typedDefaultValue() const { return m_defaultValue; }

    bool differsFromProject() const override { return differs(m_value, m_projectValue); }
    bool differsFromDefault() const override { return differs(m_value, m_defaultValue); }
    void storeProjectValue() override { m_projectValue = m_value; }
    void restoreProjectValue() override { setTypedValue(m_projectValue); }
    void restoreDefaultValue() override { setTypedValue(m_defaultValue); }

    // Copies the three values besides the base's fields, without a signal
    // (the model's revision moves on all the same).
    void copyFrom(const KvPropertyImpl<T> &other)
    {
        KvModelRevision::advance();
        KvProperty::copyFrom(other);
        m_value = other.m_value;
        m_projectValue = other.m_projectValue;
        m_defaultValue = other.m_defaultValue;
    }

protected:
    static bool differs(const T &a, const T &b) { return !(a == b); }

    T m_value;
    T m_projectValue;
    T m_defaultValue;
};

} // namespace common
} // namespace palpix
} // namespace orvo
