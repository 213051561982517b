#pragma once

#include "KvHwLocationName.h"

#include <QMetaEnum>
#include <QObject>

#include <map>
#include <ostream>
#include <utility>
#include <vector>

namespace orvo {
namespace config_toolkit {
namespace zuv_arch {

// One WOX, a channel of the digital interconnect: which block signals are
// wired to which of its terminals.
struct KvHwWox
{
    Q_GADGET
public:
    // The group of interconnect terminals a connection belongs to. The data
    // files spell it by key name.
    enum ConnectionType { IN_P = 0, OUT_P = 1, OUT_T = 2, PORT_OE = 3, PORT_IF = 4 };
    Q_ENUM(ConnectionType)

    // The terminal: its group, then its bit within this WOX's part of the
    // group. Ordered by group value first, then bit.
    using Terminal = std::pair<ConnectionType, int>;

    int number = 0;
    // Every signal wired to a terminal, in file order.
    std::map<Terminal, std::vector<KvHwLocationName>> connections;

    static const QMetaEnum &connectionTypeMetaEnum();
};

// Key name, or the decimal number of a value without one.
std::ostream &operator<<(std::ostream &out, KvHwWox::ConnectionType type);

// The digital-interconnect layout of a die: one WOX per number, ascending.
// Filled once by devicedb::readWoxLayout and shared read-only.
struct KvHwZafArray
{
    std::map<int, KvHwWox> woxs;
};

} // namespace zuv_arch
} // namespace config_toolkit
} // namespace orvo
