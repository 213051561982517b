#include "KvMuxGenContext.h"

#include "config_toolkit/expressions/KvExprException.h"
#include "config_toolkit/expressions/KvExprTypeMgr.h"

#include <QCoreApplication>

namespace orvo {
namespace config_toolkit {
namespace config_hw {
namespace codegen {

using expressions::KvExprItem;

KvMuxGenContext::KvMuxGenContext(const KvDeviceRoutes &routes)
{
    for (const auto &route : routes) {
        const fitter::KvRoutingNet *net = route.first;
        if (!net)
            continue;
        if (net->source)
            m_usedBlocks.insert(net->source->blockLocation().text());
        for (const auto *sink : net->sinks) {
            if (sink)
                m_usedBlocks.insert(sink->blockLocation().text());
        }
    }
}

KvMuxGenContext::~KvMuxGenContext() = default;

std::optional<KvExprItem> KvMuxGenContext::lookupIdentifier(const expressions::KvExprTypeMgr &,
                                                            const QString &)
{
    return std::nullopt;
}

std::optional<KvExprItem> KvMuxGenContext::callFunction(const expressions::KvExprTypeMgr &typeMgr,
                                                        const QString &name,
                                                        const std::vector<KvExprItem> &args)
{
    if (name != QLatin1String("isBlockUsed"))
        return std::nullopt;
    if (args.size() != 1)
        throw expressions::KvExprException(QCoreApplication::translate(
            "KvMuxGenContext", "function 'isBlockUsed' requires exactly 1 arguments."));
    const bool used = m_usedBlocks.contains(args.front().value().toString());
    return KvExprItem(typeMgr.boolType(), used, KvExprItem::Unchecked());
}

} // namespace codegen
} // namespace config_hw
} // namespace config_toolkit
} // namespace orvo
