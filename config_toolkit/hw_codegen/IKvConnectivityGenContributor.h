#pragma once

#include "KvRouteTreeWalk.h"

#include <QString>

#include <boost/noncopyable.hpp>

#include <vector>

namespace orvo {
namespace config_toolkit {
namespace config_hw {
namespace codegen {

// One connectivity generator of one device. The connectivity writer checks
// and walks the device's route trees once, hands the walks to each of the
// device's generators and then assembles the connectivity header and source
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
    // the texts always describe the last routes given. The walks are every
    // routed net of the device, in name order (KvRouteTreeWalk::walkAll);
    // they and the routes they point into outlive the call, not the
    // generator. Routes the device's code cannot be written for throw
    // KvConnectivityGenException naming the net.
    virtual void addRoutes(const KvRouteTreeWalks &walks) = 0;
    virtual ~IKvConnectivityGenContributor() = default;
};

} // namespace codegen
} // namespace config_hw
} // namespace config_toolkit
} // namespace orvo
