#pragma once

#include "config_toolkit/KvResultOrError.h"

#include <QCoreApplication>
#include <QHash>
#include <QString>

#include <boost/any.hpp>

#include <functional>
#include <memory>

namespace orvo {
namespace config_toolkit {
namespace devicedb {

// Reads one device file into its record: (path, validate against the
// embedded schema first).
template<typename T>
using KvDeviceDataLoader =
    std::function<KvResultOrError<std::shared_ptr<T>>(const QString &, bool)>;

// Every device file of one catalogue parsed at most once: the first request
// for a path reads it and keeps the whole result, failures included, for
// the life of the cache (the catalogue). Callers get const pointers that
// stay valid as long as the cache. Keys are the path texts as given, so one
// file reached by one path from several devices is one entry.
class KvDeviceDataCache
{
public:
    KvDeviceDataCache() = default;
    KvDeviceDataCache(const KvDeviceDataCache &) = delete;
    KvDeviceDataCache &operator=(const KvDeviceDataCache &) = delete;

    // The record stored under the path; the loader runs only on the first
    // request. A path first loaded as another kind gives "Incorrect file
    // type while parsing '%1'." and its entry stays.
    template<typename T>
    KvResultOrError<const T *> getOrLoad(const QString &path, bool validate,
                                         const KvDeviceDataLoader<T> &loader)
    {
        using Stored = KvResultOrError<std::shared_ptr<T>>;
        auto it = m_entries.find(path);
        if (it == m_entries.end())
            it = m_entries.insert(path, boost::any(Stored(loader(path, validate))));
        const Stored *stored = boost::any_cast<Stored>(&it.value());
        if (!stored) {
            return KvError(-1,
                           QCoreApplication::translate("KvDeviceDataCache",
                                                       "Incorrect file type while parsing '%1'.")
                               .arg(path));
        }
        if (stored->error().isError())
            return stored->error();
        // A success without a record is a reader's fault: value() throws
        // rather than hand out a success nobody can use.
        return static_cast<const T *>(stored->value().get());
    }

private:
    QHash<QString, boost::any> m_entries;
};

} // namespace devicedb
} // namespace config_toolkit
} // namespace orvo
