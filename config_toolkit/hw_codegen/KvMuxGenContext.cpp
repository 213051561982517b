/*
 * Evaluates multiplexer output code conditions against one device's routed nets. Identifiers never
 * resolve, and the only known function is isBlockUsed, which reports whether a block location has
 * a port on any walked net. The set of used locations is built from the walks on the first
 * isBlockUsed call and reused by later calls on the same context.
 */
#include "KvMuxGenContext.h"

#include "config_toolkit/expressions/KvExprException.h"
#include "config_toolkit/expressions/KvExprTypeMgr.h"

#include <QCoreApplication>

namespace orvo {
namespace config_toolkit {
namespace config_hw {
namespace codegen {

using expressions::KvExprItem;

KvMuxGenContext::KvMuxGenContext(const KvRouteTreeWalks &walks) : m_walks(walks) { }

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
    // Any other function name yields no value, the same result an unknown identifier gets.
    if (name != QLatin1String("isBlockUsed"))
        return std::nullopt;
    if (args.size() != 1)
        throw expressions::KvExprException(QCoreApplication::translate(
            "KvMuxGenContext", "function 'isBlockUsed' requires exactly 1 arguments."));
    // The flag makes the collection run once per context; both the source and every sink of each
    // net add their block location.
    if (!m_collected) {
        // The walks' nets have been checked: every port is there.
        for (const KvRouteTreeWalk &walk : m_walks) {
            const fitter::KvRoutingNet &net = walk.net();
            m_usedBlocks.insert(net.source->blockLocation().text());
            for (const auto *sink : net.sinks)
                m_usedBlocks.insert(sink->blockLocation().text());
        }
        m_collected = true;
    }
    // The argument is compared as text, so it must equal a port's blockLocation().text() exactly
    // to give true.
    const bool used = m_usedBlocks.contains(args.front().value().toString());
    return KvExprItem(typeMgr.boolType(), used, KvExprItem::Unchecked());
}

} // namespace codegen
} // namespace config_hw
} // namespace config_toolkit
} // namespace orvo
