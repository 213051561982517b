/*
 * Answers the expression evaluator's lookups for a migration description using only the old
 * parameter values copied in at construction. lookupIdentifier resolves no name. callFunction
 * accepts only `value` with exactly one argument: it converts the argument to a string, looks that
 * key up in the stored values, and returns the stored text as a string-typed item or an error
 * item.
 */
#include "KvMigrationEvalContext.h"

#include "config_toolkit/expressions/KvExprTypeMgr.h"

#include <QCoreApplication>

namespace orvo {
namespace config_toolkit {
namespace migration {

using expressions::KvExprItem;
using expressions::KvExprTypeMgr;

namespace {
QString trEvalContext(const char *text)
{
    return QCoreApplication::translate("KvMigrationEvalContext", text);
}
} // namespace

KvMigrationEvalContext::KvMigrationEvalContext(const QHash<QString, QString> &oldValues)
    : m_oldValues(oldValues)
{ }

KvMigrationEvalContext::~KvMigrationEvalContext() = default;

std::optional<KvExprItem> KvMigrationEvalContext::lookupIdentifier(const KvExprTypeMgr &,
                                                                   const QString &)
{
    // No name resolves here, whatever the type manager or the name passed in.
    return std::nullopt;
}

std::optional<KvExprItem> KvMigrationEvalContext::callFunction(const KvExprTypeMgr &typeMgr,
                                                               const QString &name,
                                                               const std::vector<KvExprItem> &args)
{
    // Any other function name returns an empty optional rather than an error item.
    if (name != QLatin1String("value"))
        return std::nullopt;
    if (args.size() != 1)
        return typeMgr.makeError(trEvalContext("%1: Expected 1 argument but got %2")
                                     .arg(name)
                                     .arg(qulonglong(args.size())));
    // The argument is converted to a string first. If the conversion fails, its error item is
    // returned as it is.
    const KvExprItem id = args.front().asString();
    if (id.isError())
        return id;
    const QString key = id.value().toString();
    const auto found = m_oldValues.constFind(key);
    // Only ids recorded from the old personality resolve. For example, value("speed") with no such
    // key gives the error "Parameter 'speed' not found.".
    if (found == m_oldValues.constEnd())
        return typeMgr.makeError(trEvalContext("Parameter '%1' not found.").arg(key));
    // The stored text comes back as a string-typed item, so a stored "12" arrives as the string
    // "12", not as a number.
    return KvExprItem(typeMgr.stringType(), QVariant(found.value()), KvExprItem::Unchecked());
}

} // namespace migration
} // namespace config_toolkit
} // namespace orvo
