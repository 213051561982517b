/*
 * Expression context bound to one IP block instance record. Each parameter of the block is an
 * identifier with an int64 value, getVersion returns the block's version, and lookupExpression
 * reads a parameter by name, with an optional fallback value. A null record is tolerated: no
 * identifier is then known and the version reads as 0. lookupExpression goes through
 * lookupIdentifier, so both give one answer for a name.
 */
#include "KvExprContextIpBlock.h"

#include "config_toolkit/zuv_arch/KvHwIpBlocks.h"
#include "config_toolkit/expressions/KvExprTypeMgr.h"

#include <QCoreApplication>

namespace orvo {
namespace config_toolkit {
namespace config_hw {
namespace eval {

using expressions::KvExprItem;
using expressions::KvExprTypeMgr;

namespace {

QString trIpBlockContext(const char *text)
{
    return QCoreApplication::translate("KvExprContextIpBlock", text);
}

} // namespace

KvExprContextIpBlock::KvExprContextIpBlock(const zuv_arch::KvHwIpBlockInstance *ipBlock)
    : m_ipBlock(ipBlock)
{ }

KvExprContextIpBlock::~KvExprContextIpBlock() = default;

std::optional<KvExprItem> KvExprContextIpBlock::lookupIdentifier(const KvExprTypeMgr &typeMgr,
                                                                 const QString &name)
{
    // Without a record every name stays unresolved here, rather than becoming an error.
    if (!m_ipBlock)
        return std::nullopt;
    const auto found = m_ipBlock->parameters.constFind(name);
    if (found == m_ipBlock->parameters.constEnd())
        return std::nullopt;
    // The stored parameter value is converted to qint64 and typed int64.
    return KvExprItem(typeMgr.int64Type(), qint64(found.value()), KvExprItem::Unchecked());
}

std::optional<KvExprItem> KvExprContextIpBlock::callFunction(const KvExprTypeMgr &typeMgr,
                                                             const QString &name,
                                                             const std::vector<KvExprItem> &args)
{
    if (name == QLatin1String("getVersion"))
        return getVersion(typeMgr, name, args);
    if (name == QLatin1String("lookupExpression"))
        return lookupExpression(typeMgr, name, args);
    // Any other function name is left unanswered.
    return std::nullopt;
}

KvExprItem KvExprContextIpBlock::getVersion(const KvExprTypeMgr &typeMgr, const QString &name,
                                            const std::vector<KvExprItem> &args) const
{
    // getVersion takes no arguments; passing any gives an error that states the count.
    if (!args.empty())
        return typeMgr.makeError(trIpBlockContext("%1: Expected 0 arguments but got %2")
                                     .arg(name, QString::number(args.size())));
    // Without a record the version reads 0 rather than an error.
    const qint64 version = m_ipBlock ? m_ipBlock->version : 0;
    return KvExprItem(typeMgr.int64Type(), version, KvExprItem::Unchecked());
}

KvExprItem KvExprContextIpBlock::lookupExpression(const KvExprTypeMgr &typeMgr, const QString &name,
                                                  const std::vector<KvExprItem> &args)
{
    if (args.size() != 1 && args.size() != 2)
        return typeMgr.makeError(trIpBlockContext("%1: Expected 1 or 2 arguments but got %2")
                                     .arg(name, QString::number(args.size())));
    // Only the first argument must be a string; the optional second one is returned exactly as
    // given, of whatever type.
    const KvExprItem parameter = args[0].asString();
    if (parameter.isError())
        return parameter;
    const QString parameterName = parameter.value().toString();
    // Through the virtual operation, so that what answers identifiers also
    // answers here.
    std::optional<KvExprItem> value = lookupIdentifier(typeMgr, parameterName);
    if (value)
        return *value;
    // lookupExpression("X", 5) with no parameter X yields 5; lookupExpression("X") with no X
    // yields the not-found error.
    if (args.size() == 2)
        return args[1];
    return typeMgr.makeError(
        trIpBlockContext("%1: Parameter \"%2\" not found").arg(name, parameterName));
}

} // namespace eval
} // namespace config_hw
} // namespace config_toolkit
} // namespace orvo
