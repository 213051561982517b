#pragma once

#include "KvExprItem.h"

#include <QString>

#include <boost/noncopyable.hpp>

#include <optional>
#include <vector>

namespace orvo {
namespace config_toolkit {
namespace expressions {

class KvExprTypeMgr;

// Answers the names an expression does not define. An empty answer means "not
// mine" (a chain asks the next context); an ERROR item is an answer.
class IKvExprContext : private boost::noncopyable
{
public:
    virtual ~IKvExprContext() { }

    virtual std::optional<KvExprItem> lookupIdentifier(const KvExprTypeMgr &typeMgr,
                                                       const QString &name) = 0;
    virtual std::optional<KvExprItem> callFunction(const KvExprTypeMgr &typeMgr,
                                                   const QString &name,
                                                   const std::vector<KvExprItem> &args) = 0;
};

} // namespace expressions
} // namespace config_toolkit
} // namespace orvo
