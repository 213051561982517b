#pragma once

#include "KvError.h"

#include <optional>
#include <stdexcept>
#include <utility>

namespace orvo {
namespace config_toolkit {

// A KvError together with a value that is present only on success. An object
// built from a KvError never holds a value, whatever that error's code is.
template<typename T>
class KvResultOrError
{
public:
    KvResultOrError(const T &value) : m_error(KvError::success()), m_value(value) { }
    KvResultOrError(T &&value) : m_error(KvError::success()), m_value(std::move(value)) { }
    KvResultOrError(KvError &&error) : m_error(std::move(error)) { }
    KvResultOrError(const KvError &error) : m_error(error) { }

    const KvError &error() const { return m_error; }
    KvError &error() { return m_error; }
    bool hasValue() const { return m_value.has_value(); }

    T &value()
    {
        if (!m_value)
            throw std::runtime_error(m_error.message().toStdString());
        return *m_value;
    }
    const T &value() const
    {
        if (!m_value)
            throw std::runtime_error(m_error.message().toStdString());
        return *m_value;
    }

private:
    KvError m_error;
    std::optional<T> m_value;
};

} // namespace config_toolkit
} // namespace orvo
