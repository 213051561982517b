#pragma once

#include <QHash>
#include <QString>

#include <map>

namespace orvo {
namespace config_toolkit {
namespace zuv_arch {

// One instance of an IP block on a die: the version its type has on the die
// (0 when the die lists no version for it) and the named values that the
// type's connectivity expressions read.
struct KvHwIpBlockInstance
{
    QString type;
    int version = 0;
    QHash<QString, int> parameters;
};

// The IP blocks of one die, as its IP-blocks file lists them: type, then
// instance number, both ascending (types by code unit, so upper case before
// lower case). Filled once by devicedb::readIpBlocks and shared read-only.
class KvHwIpBlocks
{
public:
    std::map<QString, std::map<int, KvHwIpBlockInstance>> blocks;
};

} // namespace zuv_arch
} // namespace config_toolkit
} // namespace orvo
