#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace orvo {
namespace config_toolkit {
namespace personalities {

// The firmware items a personality template asks the code generator to
// write. Every text is kept as the template file gives it: a literal, or
// text holding expression marks that the generator evaluates per
// personality. The flags ("replicateForAliases", "public", ...) are texts
// for the same reason: "true", "false" or an expression.

// A header to include ("ConfigInclude").
struct KvPersonalityFwInclude
{
    QString guard;
    QString replicateForAliases;
    QString value;
};

// A preprocessor definition ("ConfigDefine").
struct KvPersonalityFwDefine
{
    QString guard;
    QString replicateForAliases;
    QString name;
    QString value;
    QString public_;
    QString preventOverride;
};

// One member of a structure variable ("Member").
struct KvPersonalityFwMember
{
    QString name;
    QString value;
    QString include;
};

// A variable or a structure ("ConfigVariable", "ConfigStruct"); a plain
// variable has no members and the array text "false".
struct KvPersonalityFwVariable
{
    QString guard;
    QString replicateForAliases;
    QString name;
    QString type;
    QString value;
    std::vector<KvPersonalityFwMember> members;
    QString isArray;
    QString const_;
    QString public_;
};

// A function ("ConfigFunction").
struct KvPersonalityFwFunction
{
    QString guard;
    QString replicateForAliases;
    QString name;
    QString signature;
    QString body;
    QString public_;
};

// A statement of the generated initialisation ("ConfigInstruction").
struct KvPersonalityFwInstruction
{
    QString guard;
    QString replicateForAliases;
    QString value;
};

// An external tool to run after generation ("ConfigTool"): the program and
// its arguments, kept apart and unevaluated. They are never joined into one
// command line; whoever runs the tool starts it as an argument vector
// without a shell. Never replicated for aliases.
struct KvPersonalityFwTool
{
    QString value;
    QStringList args;
};

// An item and its inclusion condition (the element's "include" text).
template<typename T>
struct KvConditionalFirmware
{
    T item;
    QString include;
};

// The firmware of a template, one list per item kind, each in file order
// ("ConfigVariable" and "ConfigStruct" share the variables list).
struct KvPersonalityFirmware
{
    std::vector<KvConditionalFirmware<KvPersonalityFwInclude>> includes;
    std::vector<KvConditionalFirmware<KvPersonalityFwDefine>> defines;
    std::vector<KvConditionalFirmware<KvPersonalityFwVariable>> variables;
    std::vector<KvConditionalFirmware<KvPersonalityFwFunction>> functions;
    std::vector<KvConditionalFirmware<KvPersonalityFwInstruction>> instructions;
    std::vector<KvConditionalFirmware<KvPersonalityFwTool>> tools;
};

} // namespace personalities
} // namespace config_toolkit
} // namespace orvo
