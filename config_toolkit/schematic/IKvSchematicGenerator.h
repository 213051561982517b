#pragma once

#include "config_toolkit/schematic/KvSchematicContent.h"
#include "config_toolkit/schematic/KvSchematicStyle.h"

#include <boost/noncopyable.hpp>

#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace orvo::config_toolkit::schematic {

// One diagram of one device as the design manager asks about it: the
// drawing, its numbered styles, and which style each shape takes for the
// resources in use. Built once and never changed, so every query is const.
class IKvSchematicGenerator : private boost::noncopyable
{
public:
    virtual const KvSchematicContent &schematicData() const = 0;
    // Ascending KvStyle order.
    virtual std::vector<KvSchematicStyle> styles() const = 0;
    // `usedNames` holds lower-case resource names; the result maps shape id
    // to style id.
    virtual std::unordered_map<std::string, std::string>
    shapeStyles(const std::unordered_set<std::string> &usedNames) const = 0;
    virtual ~IKvSchematicGenerator() = default;
};

} // namespace orvo::config_toolkit::schematic
