#pragma once

// Turns the firmware items of one personality instance into C text and tool
// commands, one append operation per item kind, and replicates items for the
// aliases of the instance: an item whose replication condition holds is
// evaluated once more per alias, with INST_NAME naming that alias, and each
// distinct result adds one line.

#include "KvToolCommand.h"

#include "config_toolkit/KvError.h"
#include "config_toolkit/expressions/IKvExprContext.h"
#include "config_toolkit/personalities/KvPersonalityFirmware.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <set>
#include <vector>

namespace orvo {
namespace config_toolkit {
namespace config_hw {
namespace codegen {
namespace personality_utils {

template<typename T>
using KvFirmwareItems = std::vector<personalities::KvConditionalFirmware<T>>;

// Answers INST_NAME with the current alias; knows nothing else. Placed first
// in a chain, every other name resolves in the contexts behind it.
class KvAliasContext : public expressions::IKvExprContext
{
public:
    KvAliasContext() = default;
    ~KvAliasContext() override;

    std::optional<expressions::KvExprItem> lookupIdentifier(const expressions::KvExprTypeMgr &typeMgr,
                                                            const QString &name) override;
    std::optional<expressions::KvExprItem>
    callFunction(const expressions::KvExprTypeMgr &typeMgr, const QString &name,
                 const std::vector<expressions::KvExprItem> &args) override;

    void setAlias(const QString &alias) { m_alias = alias; }
    const QString &alias() const { return m_alias; }

private:
    QString m_alias;
};

// Include lines into `header`; `source` is not used.
KvError appendIncludes(const KvFirmwareItems<personalities::KvPersonalityFwInclude> &items,
                       expressions::IKvExprContext &context, QString &header, QString &source,
                       const QStringList &aliases);
// Public defines into `header`, the others into `source`.
KvError appendDefines(const KvFirmwareItems<personalities::KvPersonalityFwDefine> &items,
                      expressions::IKvExprContext &context, QString &header, QString &source,
                      const QStringList &aliases);
// Declarations of public variables into `header`, every definition into
// `source`.
KvError appendVariables(const KvFirmwareItems<personalities::KvPersonalityFwVariable> &items,
                        expressions::IKvExprContext &context, QString &header, QString &source,
                        const QStringList &aliases);
// Prototypes of public functions into `header`, every definition into
// `source`.
KvError appendFunctions(const KvFirmwareItems<personalities::KvPersonalityFwFunction> &items,
                        expressions::IKvExprContext &context, QString &header, QString &source,
                        const QStringList &aliases);
// Statements of the init function's body into `body`; `header` is not used.
KvError appendInstructions(const KvFirmwareItems<personalities::KvPersonalityFwInstruction> &items,
                           expressions::IKvExprContext &context, QString &header, QString &body,
                           const QStringList &aliases);
// One command per included tool item; tools are never replicated.
KvError appendTools(const KvFirmwareItems<personalities::KvPersonalityFwTool> &items,
                    expressions::IKvExprContext &context, std::vector<KvToolCommand> &commands);

// Calls `replica` once per alias whose substitution of `rawText` is new to
// `emitted` (which it extends). INST_NAME names each alias as a C identifier
// (toCIdentifier), since aliases are design text that replicas turn into
// macro names and statements; an alias whose identifier is empty or the
// instance name is skipped.
KvError forEachAliasReplica(const QString &rawText, std::function<void(const QString &)> replica,
                            expressions::IKvExprContext &context, const QStringList &aliases,
                            std::set<QString> &emitted);

// "init_" followed by the name made a C identifier.
QString initFunctionName(const QString &name);

} // namespace personality_utils
} // namespace codegen
} // namespace config_hw
} // namespace config_toolkit
} // namespace orvo
