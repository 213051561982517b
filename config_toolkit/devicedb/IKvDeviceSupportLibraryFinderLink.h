#pragma once

#include "config_toolkit/KvResultOrError.h"

#include <QString>

namespace orvo {
namespace config_toolkit {
namespace devicedb {

// One way of locating the device-support library.
class IKvDeviceSupportLibraryFinderLink
{
public:
    IKvDeviceSupportLibraryFinderLink() = default;
    IKvDeviceSupportLibraryFinderLink(const IKvDeviceSupportLibraryFinderLink &) = delete;
    IKvDeviceSupportLibraryFinderLink &
    operator=(const IKvDeviceSupportLibraryFinderLink &) = delete;
    virtual ~IKvDeviceSupportLibraryFinderLink() = default;

    // A KvDeviceSupportLibrarySource.
    virtual const int &sourceKind() const = 0;
    // The located path; noDeviceSupportLibraryPathError() when there is none.
    virtual KvResultOrError<QString> find() const = 0;
};

} // namespace devicedb
} // namespace config_toolkit
} // namespace orvo
