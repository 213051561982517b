#pragma once

#include <QHash>

#include <cstddef>
#include <stdexcept>
#include <utility>
#include <vector>

namespace orvo {
namespace config_toolkit {
namespace fitter {
namespace fitlib {

// A hash map that iterates in the order its keys were first inserted. The
// chip build keeps its tables in it so that the same device data always
// gives the same chip, element for element and wire for wire. The subset of
// std::unordered_map's interface that the build uses; entries are erased
// only by eraseIf. Keys need qHash (QString, int, pointers).
template<typename Key, typename Value>
class KvInsertionOrderedMap
{
public:
    using value_type = std::pair<Key, Value>;
    using iterator = typename std::vector<value_type>::iterator;
    using const_iterator = typename std::vector<value_type>::const_iterator;

    iterator begin() { return m_entries.begin(); }
    iterator end() { return m_entries.end(); }
    const_iterator begin() const { return m_entries.begin(); }
    const_iterator end() const { return m_entries.end(); }
    std::size_t size() const { return m_entries.size(); }
    bool empty() const { return m_entries.empty(); }
    std::size_t count(const Key &key) const { return m_index.contains(key) ? 1 : 0; }

    iterator find(const Key &key)
    {
        const auto it = m_index.constFind(key);
        return it == m_index.constEnd() ? end() : begin() + *it;
    }
    const_iterator find(const Key &key) const
    {
        const auto it = m_index.constFind(key);
        return it == m_index.constEnd() ? end() : begin() + *it;
    }

    // std::out_of_range for an absent key.
    Value &at(const Key &key) { return entryAt(key).second; }
    const Value &at(const Key &key) const
    {
        return const_cast<KvInsertionOrderedMap *>(this)->entryAt(key).second;
    }

    // Stores the value unless the key is present; the stored entry and
    // whether it is new.
    std::pair<iterator, bool> try_emplace(const Key &key, Value &&value)
    {
        const iterator found = find(key);
        if (found != end())
            return { found, false };
        m_index.insert(key, m_entries.size());
        m_entries.emplace_back(key, std::move(value));
        return { end() - 1, true };
    }

    // The entry of the key, made with a default value when absent.
    Value &operator[](const Key &key)
    {
        const iterator found = find(key);
        if (found != end())
            return found->second;
        return try_emplace(key, Value()).first->second;
    }

    // Drops the entries whose key the predicate accepts; the others keep
    // their order.
    template<typename Predicate>
    void eraseIf(Predicate predicate)
    {
        std::vector<value_type> kept;
        for (value_type &entry : m_entries)
            if (!predicate(entry.first))
                kept.push_back(std::move(entry));
        m_entries.swap(kept);
        m_index.clear();
        for (std::size_t i = 0; i < m_entries.size(); ++i)
            m_index.insert(m_entries[i].first, i);
    }

private:
    value_type &entryAt(const Key &key)
    {
        const auto it = m_index.constFind(key);
        if (it == m_index.constEnd())
            throw std::out_of_range("No table entry for the key");
        return m_entries[*it];
    }

    std::vector<value_type> m_entries;
    QHash<Key, std::size_t> m_index;
};

} // namespace fitlib
} // namespace fitter
} // namespace config_toolkit
} // namespace orvo
