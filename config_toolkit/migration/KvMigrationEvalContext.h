#pragma once

#include "config_toolkit/expressions/IKvExprContext.h"

#include <QHash>
#include <QString>

namespace orvo {
namespace config_toolkit {
namespace migration {

// The only context a migration description's expressions see: the old
// personality's parameter values through `value("id")`. No identifier
// resolves and no other function exists, so a library's description cannot
// reach the math, formatting or tool functions of the expression language.
class KvMigrationEvalContext : public expressions::IKvExprContext
{
public:
    explicit KvMigrationEvalContext(const QHash<QString, QString> &oldValues);
    ~KvMigrationEvalContext() override;

    std::optional<expressions::KvExprItem>
    lookupIdentifier(const expressions::KvExprTypeMgr &typeMgr, const QString &name) override;
    std::optional<expressions::KvExprItem>
    callFunction(const expressions::KvExprTypeMgr &typeMgr, const QString &name,
                 const std::vector<expressions::KvExprItem> &args) override;

private:
    const QHash<QString, QString> m_oldValues;
};

} // namespace migration
} // namespace config_toolkit
} // namespace orvo
