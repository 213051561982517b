#pragma once

#include "config_toolkit/KvResultOrError.h"

#include <QHash>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <vector>

namespace orvo {
namespace config_toolkit {
namespace fitter {
namespace fitlib {

// Thrown where a location text must be well formed and is not.
class KvFitChipLocationParseException : public std::runtime_error
{
public:
    explicit KvFitChipLocationParseException(const QString &message);
};

// A hardware location: parts "name[index]" joined by ".", outermost first.
// The text is kept exactly as parsed; ordering looks only at the parts.
class KvFitChipLocation
{
public:
    KvFitChipLocation() = default;
    explicit KvFitChipLocation(const QString &text);
    KvFitChipLocation(const QString &text, std::vector<QString> &&names,
                      std::vector<int> &&indices);
    KvFitChipLocation(const QString &name, int index);
    KvFitChipLocation(const QString &name, int index, const KvFitChipLocation &parent);

    static KvResultOrError<KvFitChipLocation> parse(const QString &text);
    // Through the process-wide cache: each distinct text is parsed once.
    static KvFitChipLocation fromString(const QString &text);
    // How many times parse() ran in this process; lets the cache's promise
    // (one parse per distinct text) be measured.
    static std::uint64_t parseCount();

    KvFitChipLocation parent() const;
    QString namePath() const;

    const QString &text() const { return m_text; }
    const std::vector<QString> &names() const { return m_names; }
    const std::vector<int> &indices() const { return m_indices; }
    bool isEmpty() const { return m_names.empty(); }

    friend bool operator<(const KvFitChipLocation &a, const KvFitChipLocation &b);
    friend bool operator==(const KvFitChipLocation &a, const KvFitChipLocation &b)
    {
        return a.m_text == b.m_text;
    }
    friend bool operator!=(const KvFitChipLocation &a, const KvFitChipLocation &b)
    {
        return !(a == b);
    }

private:
    QString m_text;
    std::vector<QString> m_names;
    std::vector<int> m_indices;
};

// Hash containers key on the exact text (a[1] and a[01] are two keys).
uint qHash(const KvFitChipLocation &location, uint seed = 0);

// The same hash for standard unordered containers keyed by locations.
struct KvFitChipLocationHash
{
    std::size_t operator()(const KvFitChipLocation &location) const { return qHash(location); }
};

} // namespace fitlib
} // namespace fitter
} // namespace config_toolkit
} // namespace orvo
