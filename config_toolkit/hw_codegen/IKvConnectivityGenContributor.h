#pragma once

#include "config_toolkit/fitter/IKvCodeGen.h"

#include <QString>

#include <boost/noncopyable.hpp>

#include <vector>

namespace orvo {
namespace config_toolkit {
namespace config_hw {
namespace codegen {

// The routes of one device: each routed net with its tree.
using KvDeviceRoutes = KvRoutesByDevice::mapped_type;

// One connectivity generator of one device. The connectivity writer hands it
// the device's routes and then assembles the connectivity header and source
// from its three texts. Generators keep what they computed and are never
// copied.
class IKvConnectivityGenContributor : private boost::noncopyable
{
public:
    // Headers (without ".h") the connectivity source includes.
    virtual std::vector<QString> includes() const = 0;
    // Complete lines of the connectivity header, without line ends.
    virtual std::vector<QString> headerLines() const = 0;
    // Statements of the connectivity init function, without indentation or
    // line ends.
    virtual std::vector<QString> sourceLines() const = 0;
    // Replaces whatever an earlier call left with what these routes need, so
    // the texts always describe the last routes given. A route that is no
    // tree, or routes the device's code cannot be written for, throw
    // KvConnectivityGenException naming the net.
    virtual void addRoutes(const KvDeviceRoutes &routes) = 0;
    virtual ~IKvConnectivityGenContributor() = default;
};

} // namespace codegen
} // namespace config_hw
} // namespace config_toolkit
} // namespace orvo
