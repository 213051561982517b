#pragma once

// Shared by the code-generator tests: an expression context the test fills
// (answers, failures, a count of look-ups) and firmware and templates built
// in code.

#include "config_toolkit/KvVersion.h"
#include "config_toolkit/config_hw/codegen/KvToolCommand.h"
#include "config_toolkit/expressions/IKvExprContext.h"
#include "config_toolkit/expressions/KvExprItem.h"
#include "config_toolkit/expressions/KvExprTypeMgr.h"
#include "config_toolkit/personalities/KvPersonalityFirmware.h"
#include "config_toolkit/personalities/KvPersonalityTemplateData.h"

#include <QFileInfo>
#include <QHash>
#include <QString>

#include <memory>
#include <optional>
#include <ostream>
#include <vector>

namespace kvcodegentest {

using namespace orvo::config_toolkit;

// Answers the identifiers in `values` with their text and those in `errors`
// with an ERROR of their message; knows nothing else and no function.
class KvCodeGenTestContext : public expressions::IKvExprContext
{
public:
    std::optional<expressions::KvExprItem>
    lookupIdentifier(const expressions::KvExprTypeMgr &typeMgr, const QString &name) override
    {
        ++lookups;
        if (errors.contains(name))
            return typeMgr.makeError(errors.value(name));
        if (values.contains(name))
            return expressions::KvExprItem(typeMgr.stringType(), values.value(name));
        return std::nullopt;
    }
    std::optional<expressions::KvExprItem>
    callFunction(const expressions::KvExprTypeMgr &, const QString &,
                 const std::vector<expressions::KvExprItem> &) override
    {
        return std::nullopt;
    }

    QHash<QString, QString> values;
    QHash<QString, QString> errors;
    int lookups = 0;
};

inline personalities::KvConditionalFirmware<personalities::KvPersonalityFwDefine>
codeGenDefine(const QString &name, const QString &value, const QString &include = "true")
{
    return { { QString(), "false", name, value, "false", "false" }, include };
}

inline personalities::KvConditionalFirmware<personalities::KvPersonalityFwTool>
codeGenTool(const QString &program, const QStringList &args, const QString &include = "true")
{
    return { { program, args }, include };
}

inline std::unique_ptr<personalities::KvPersonalityTemplateData>
codeGenTemplate(const QString &id, personalities::KvPersonalityFirmware firmware)
{
    return std::make_unique<personalities::KvPersonalityTemplateData>(
        id, id, "lib/" + id, KvVersion(1, 0, -1, -1), QString(), QHash<QString, KvVersion>(),
        personalities::KvPersonalityDependencies(), QHash<QString, QString>(),
        std::vector<std::unique_ptr<parameters::KvParamTemplate>>(),
        std::vector<personalities::KvPersonalityDrc>(), std::move(firmware), QFileInfo());
}

} // namespace kvcodegentest

namespace orvo {
namespace config_toolkit {
namespace config_hw {

inline void PrintTo(const KvToolCommand &command, std::ostream *os)
{
    *os << '{' << command.program;
    for (const std::string &argument : command.arguments)
        *os << " \"" << argument << '"';
    *os << '}';
}

} // namespace config_hw
} // namespace config_toolkit
} // namespace orvo
