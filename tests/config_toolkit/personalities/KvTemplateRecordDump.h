/*
 * Turns a personality template record into stable text, one line per item, for comparison with the
 * hand-written golden files. dumpTemplateRecord walks the record in a fixed order (header, library
 * requirements, dependencies, exposed members, parameter templates, DRCs, firmware items, file)
 * and appends each line to one shared QStringList. recordDumpParam chooses a kind label by
 * dynamic_cast, adds indented lines for the fields of each kind it matches, and hands constraint
 * lists to recordDumpConstraints. Every line is a label followed by fragments from recordDumpValue
 * or recordDumpBool, so the whole format rests on those two helpers.
 */
#pragma once

// A text dump of a personality template record: every field, in member
// order, one record per line; maps sorted by key. Values are bracketed so
// that blanks and empty texts show. The golden files beside the fixture
// templates are written by hand against it.

#include "config_toolkit/parameters/KvParamConstraintTemplateChoice.h"
#include "config_toolkit/parameters/KvParamTemplateBlock.h"
#include "config_toolkit/parameters/KvParamTemplateBool.h"
#include "config_toolkit/parameters/KvParamTemplateCustom.h"
#include "config_toolkit/parameters/KvParamTemplateDoc.h"
#include "config_toolkit/parameters/KvParamTemplateMux.h"
#include "config_toolkit/parameters/KvParamTemplateRange.h"
#include "config_toolkit/parameters/KvParamTemplateSignal.h"
#include "config_toolkit/parameters/KvParamTemplateString.h"
#include "config_toolkit/personalities/KvPersonalityTemplateData.h"

#include <QStringList>

namespace kvtest {

// Formats one text field as a space, the name, '=' and the value in square brackets: field "id"
// with value "a b" gives " id=[a b]", and an empty value gives " id=[]", so an empty text still
// shows in the golden.
inline QString recordDumpValue(const char *field, const QString &value)
{
    return QStringLiteral(" %1=[%2]").arg(QLatin1String(field), value);
}

// Unlike recordDumpValue, the value is not bracketed: false gives " multiSelect=false". Golden
// lines therefore show which fields are real booleans.
inline QString recordDumpBool(const char *field, bool value)
{
    return QStringLiteral(" %1=%2").arg(QLatin1String(field),
                                        value ? QStringLiteral("true") : QStringLiteral("false"));
}

// Appends one line per constraint, indented by two spaces, and under it one line per parameter
// constraint, indented by four, in stored order. An empty vector adds nothing.
inline void recordDumpConstraints(
    QStringList &out,
    const std::vector<orvo::config_toolkit::validation::KvConstraintTemplate> &constraints)
{
    using namespace orvo::config_toolkit::validation;
    for (const KvConstraintTemplate &c : constraints) {
        // The constraint type is printed as its integer value, so renumbering that enumeration
        // changes the expected text.
        out << QStringLiteral("  Constraint type=%1").arg(int(c.type()))
                + recordDumpValue("targetLocation", c.targetLocation())
                + recordDumpValue("valid", c.valid());
        for (const auto &p : c.paramTemplates()) {
            QString line;
            // The label is the first match in the order Fixed, Range, Choice; any other parameter
            // constraint, the base type included, is labelled Plain.
            if (dynamic_cast<const KvParamConstraintTemplateFixed *>(p.get()))
                line = QStringLiteral("    Fixed");
            else if (dynamic_cast<const KvParamConstraintTemplateRange *>(p.get()))
                line = QStringLiteral("    Range");
            else if (dynamic_cast<const KvParamConstraintTemplateChoice *>(p.get()))
                line = QStringLiteral("    Choice");
            else
                line = QStringLiteral("    Plain");
            line += recordDumpValue("id", p->paramId());
            // An absent severity prints as "none" and a present one as its number, so severity=0
            // and severity=none stay distinct.
            line +=
                QStringLiteral(" severity=%1")
                    .arg(p->severity() ? QString::number(*p->severity()) : QStringLiteral("none"));
            line += recordDumpValue("reason", p->reason()) + recordDumpValue("valid", p->valid());
            // Kind-specific values follow the common fields. Each cast is tested on its own, so
            // only the values of the matching kind are added.
            if (const auto *f = dynamic_cast<const KvParamConstraintTemplateFixed *>(p.get()))
                line += recordDumpValue("value", f->value());
            if (const auto *r = dynamic_cast<const KvParamConstraintTemplateRange *>(p.get())) {
                line += recordDumpValue("min", r->minText()) + recordDumpValue("max", r->maxText())
                    + recordDumpValue("preferred", r->preferredText());
            }
            if (const auto *ch = dynamic_cast<const KvParamConstraintTemplateChoice *>(p.get())) {
                // Each option is a fragment of its own, in stored order: options a and b end the
                // line in " option=[a] option=[b]".
                for (const QString &option : ch->options())
                    line += recordDumpValue("option", option);
            }
            out << line;
        }
    }
}

// Writes a "Param <kind>" line with the fields every template has, then a line of kind fields for
// each kind it matches, then entries, constraints, arguments, ports and arms on lines of their
// own.
inline void recordDumpParam(QStringList &out,
                            const orvo::config_toolkit::parameters::KvParamTemplate &t)
{
    using namespace orvo::config_toolkit::parameters;
    // The casts are done once here because both the label chain and the blocks below use them.
    const auto *signal = dynamic_cast<const KvParamTemplateSignal *>(&t);
    const auto *block = dynamic_cast<const KvParamTemplateBlock *>(&t);
    const auto *choice = dynamic_cast<const KvParamTemplateChoice *>(&t);
    const auto *range = dynamic_cast<const KvParamTemplateRange *>(&t);
    const auto *custom = dynamic_cast<const KvParamTemplateCustom *>(&t);
    const auto *doc = dynamic_cast<const KvParamTemplateDoc *>(&t);
    const auto *mux = dynamic_cast<const KvParamTemplateMux *>(&t);
    // The label is the first match in this chain. Signal and Block are tested before Choice, so a
    // template that also matches Choice is still labelled Signal or Block. Bool and String
    // templates get a label but no extra lines.
    QString kind = signal                                 ? QStringLiteral("Signal")
        : block                                           ? QStringLiteral("Block")
        : choice                                          ? QStringLiteral("Choice")
        : dynamic_cast<const KvParamTemplateBool *>(&t)   ? QStringLiteral("Bool")
        : dynamic_cast<const KvParamTemplateString *>(&t) ? QStringLiteral("String")
        : range                                           ? QStringLiteral("Range")
        : custom                                          ? QStringLiteral("Custom")
        : doc                                             ? QStringLiteral("Doc")
        : mux                                             ? QStringLiteral("Mux")
                                                          : QStringLiteral("Other");
    // The shared fields keep this fixed order. visible, editable and inSummary go through
    // recordDumpValue, so they print bracketed, as texts.
    out << QStringLiteral("Param ") + kind + recordDumpValue("id", t.id())
            + recordDumpValue("name", t.name()) + recordDumpValue("group", t.group())
            + recordDumpValue("desc", t.desc()) + recordDumpValue("default", t.defaultValue())
            + recordDumpValue("visible", t.visible()) + recordDumpValue("editable", t.editable())
            + recordDumpValue("inSummary", t.inSummary());
    // The leading space together with the one recordDumpValue puts first indents field lines by
    // two, e.g. "  canBeEmpty=[true] allowedIp=[...]".
    if (signal) {
        out << QStringLiteral(" ") + recordDumpValue("canBeEmpty", signal->canBeEmpty())
                + recordDumpValue("allowedIp", signal->allowedIp())
                + recordDumpValue("requirePreferred", signal->requirePreferred())
                + recordDumpBool("multiSelect", signal->multiSelect())
                + recordDumpBool("isDependency", signal->isDependency());
    }
    if (block) {
        out << QStringLiteral(" ") + recordDumpValue("blockType", block->blockType())
                + recordDumpValue("canBeEmpty", block->canBeEmpty())
                + recordDumpBool("multiSelect", block->multiSelect());
    }
    // Signal and block lines already carry multiSelect. Without this check a template that is also
    // a Choice would print it twice.
    if (choice && !signal && !block)
        out << QStringLiteral(" ") + recordDumpBool("multiSelect", choice->multiSelect());
    // Entries come for every Choice match, signals and blocks included, and they come before any
    // constraints.
    if (choice) {
        for (const KvParamChoiceEntry &e : choice->entries()) {
            out << QStringLiteral("  Entry") + recordDumpValue("value", e.value)
                    + recordDumpValue("name", e.name) + recordDumpValue("visible", e.visible);
        }
    }
    // Signals, blocks and muxes each supply their own constraint list, and it is dumped after
    // their other lines.
    if (signal)
        recordDumpConstraints(out, signal->constraints());
    if (block)
        recordDumpConstraints(out, block->constraints());
    // min, max and resolution go through recordDumpValue, so they print bracketed as texts.
    if (range) {
        out << QStringLiteral(" ") + recordDumpValue("min", range->min())
                + recordDumpValue("max", range->max())
                + recordDumpValue("resolution", range->resolution());
    }
    if (custom) {
        out << QStringLiteral(" ") + recordDumpValue("path", custom->path())
                + recordDumpValue("modal", custom->modal());
        // One "  Arg" line per argument follows the path line, in stored order.
        for (const QString &arg : custom->args())
            out << QStringLiteral("  Arg") + recordDumpValue("value", arg);
    }
    if (doc)
        out << QStringLiteral(" ") + recordDumpValue("linkText", doc->linkText());
    // For a mux the order is: field line, one "  Common" line per port, one "  Arm" line per arm,
    // then constraints last.
    if (mux) {
        out << QStringLiteral(" ") + recordDumpValue("allowedIp", mux->allowedIp())
                + recordDumpValue("requirePreferred", mux->requirePreferred());
        for (const QString &port : mux->ports())
            out << QStringLiteral("  Common") + recordDumpValue("port", port);
        for (const KvParamMuxArmTemplate &a : mux->arms()) {
            out << QStringLiteral("  Arm") + recordDumpValue("name", a.name)
                    + recordDumpValue("desc", a.desc) + recordDumpValue("group", a.group)
                    + recordDumpValue("visible", a.visible)
                    + recordDumpValue("inSummary", a.inSummary)
                    + recordDumpValue("canBeEmpty", a.canBeEmpty);
        }
        recordDumpConstraints(out, mux->constraints());
    }
}

// Starts a firmware item line with its label and the two fields that Include, Define, Variable,
// Function and Instruction lines share. Tool lines do not use it.
inline QString recordDumpHead(const char *kind, const QString &guard,
                              const QString &replicateForAliases)
{
    return QLatin1String(kind) + recordDumpValue("guard", guard)
        + recordDumpValue("replicateForAliases", replicateForAliases);
}

// The whole record as text, one line each, ending in a line break.
inline QString
dumpTemplateRecord(const orvo::config_toolkit::personalities::KvPersonalityTemplateData &d)
{
    using namespace orvo::config_toolkit::personalities;
    QStringList out;
    out << QStringLiteral("Personality") + recordDumpValue("id", d.id())
            + recordDumpValue("name", d.name()) + recordDumpValue("path", d.path())
            + recordDumpValue("version", d.version().toString(true))
            + recordDumpValue("documentation", d.documentation()) + recordDumpValue("key", d.key());
    // Keys are sorted before printing, so the line order does not depend on the container's
    // iteration order.
    QStringList libraries = d.libraryRequirements().keys();
    libraries.sort();
    for (const QString &id : libraries) {
        // constFind always hits here because id was taken from the keys of this same map.
        out << QStringLiteral("LibraryRequirement") + recordDumpValue("id", id)
                + recordDumpValue("min", d.libraryRequirements().constFind(id)->toString(true));
    }
    const KvPersonalityDependencies &deps = d.dependencies();
    // Writes one line per IP block: its names in stored order, then its params sorted by key and
    // unbracketed, e.g. key "w" with value 8 gives " param[w]=8".
    for (const KvPersonalityIpBlockDependency &block : deps.ipBlocks) {
        QString line = QStringLiteral("IpBlock");
        for (const QString &name : block.names)
            line += recordDumpValue("name", name);
        QStringList params = block.params.keys();
        params.sort();
        for (const QString &p : params)
            line += QStringLiteral(" param[%1]=%2").arg(p).arg(block.params.value(p));
        out << line;
    }
    // The Resource line is written even when there is no pattern, as " pattern=[]".
    out << QStringLiteral("Resource") + recordDumpValue("pattern", deps.resource.pattern());
    for (const QString &r : deps.dependentResources)
        out << QStringLiteral("DependentResource") + recordDumpValue("name", r);
    QStringList keys = d.exposedMembers().keys();
    keys.sort();
    for (const QString &key : keys) {
        out << QStringLiteral("ExposedMember") + recordDumpValue("key", key)
                + recordDumpValue("paramId", d.exposedMembers().value(key));
    }
    // Parameter templates keep the record's order; only maps are sorted.
    for (const auto &t : d.paramTemplates())
        recordDumpParam(out, *t);
    for (const KvPersonalityDrc &drc : d.drcs()) {
        // Severity is printed unbracketed. Each fix-it follows its DRC on a line indented by two
        // spaces.
        out << QStringLiteral("DRC severity=%1").arg(drc.severity)
                + recordDumpValue("condition", drc.condition) + recordDumpValue("text", drc.text)
                + recordDumpValue("paramId", drc.paramId)
                + recordDumpValue("location", drc.location);
        for (const KvPersonalityFixIt &f : drc.fixIts) {
            out << QStringLiteral("  FixIt action=%1").arg(f.action)
                    + recordDumpValue("target", f.target) + recordDumpValue("value", f.value)
                    + recordDumpValue("valid", f.valid);
        }
    }
    // Firmware items are grouped by kind in a fixed order: includes, defines, variables,
    // functions, instructions, tools. Each item carries its own include value.
    const KvPersonalityFirmware &fw = d.firmware();
    for (const auto &c : fw.includes) {
        out << recordDumpHead("Include", c.item.guard, c.item.replicateForAliases)
                + recordDumpValue("value", c.item.value) + recordDumpValue("include", c.include);
    }
    for (const auto &c : fw.defines) {
        out << recordDumpHead("Define", c.item.guard, c.item.replicateForAliases)
                + recordDumpValue("name", c.item.name) + recordDumpValue("value", c.item.value)
                + recordDumpValue("public", c.item.public_)
                + recordDumpValue("preventOverride", c.item.preventOverride)
                + recordDumpValue("include", c.include);
    }
    for (const auto &c : fw.variables) {
        out << recordDumpHead("Variable", c.item.guard, c.item.replicateForAliases)
                + recordDumpValue("name", c.item.name) + recordDumpValue("type", c.item.type)
                + recordDumpValue("value", c.item.value)
                + recordDumpValue("isArray", c.item.isArray)
                + recordDumpValue("const", c.item.const_)
                + recordDumpValue("public", c.item.public_) + recordDumpValue("include", c.include);
        // Members of a variable follow it on indented lines, in stored order.
        for (const KvPersonalityFwMember &m : c.item.members) {
            out << QStringLiteral("  Member") + recordDumpValue("name", m.name)
                    + recordDumpValue("value", m.value) + recordDumpValue("include", m.include);
        }
    }
    for (const auto &c : fw.functions) {
        out << recordDumpHead("Function", c.item.guard, c.item.replicateForAliases)
                + recordDumpValue("name", c.item.name)
                + recordDumpValue("signature", c.item.signature)
                + recordDumpValue("body", c.item.body) + recordDumpValue("public", c.item.public_)
                + recordDumpValue("include", c.include);
    }
    for (const auto &c : fw.instructions) {
        out << recordDumpHead("Instruction", c.item.guard, c.item.replicateForAliases)
                + recordDumpValue("value", c.item.value) + recordDumpValue("include", c.include);
    }
    // Tool lines carry no guard or replicateForAliases, so they start with their label directly.
    for (const auto &c : fw.tools) {
        out << QStringLiteral("Tool") + recordDumpValue("value", c.item.value)
                + recordDumpValue("include", c.include);
        for (const QString &arg : c.item.args)
            out << QStringLiteral("  Arg") + recordDumpValue("value", arg);
    }
    // Only the file name and the absolute flag are printed, so the golden does not depend on where
    // the fixture lies.
    out << QStringLiteral("File") + recordDumpValue("name", d.file().fileName())
            + recordDumpBool("absolute", d.file().isAbsolute());
    // The lines are joined by line feeds and one more is added, so a record of three lines ends in
    // exactly one line break.
    return out.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

} // namespace kvtest
