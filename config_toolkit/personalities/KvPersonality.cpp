/*
 * Holds one personality template placed at one chip location, plus the free helpers around it. The
 * constructor turns each parameter template into an owned parameter, stored by id in a hash map
 * and also kept in template order as an id list and a vector of raw pointers, and forwards each
 * parameter's modified signal. Lookups and setParamValue go through the map, while
 * setDesignContext, paramConstraints and clone walk the ordered pointers. The naming methods
 * consult the design context when one is set, else the location text. The free functions build
 * owner paths and display texts, test a template's dependencies against a device, and tidy
 * identifiers.
 */
#include "KvPersonality.h"

#include "KvPersonalityTemplateData.h"

#include "config_toolkit/KvGeneratorUtils.h"
#include "config_toolkit/zuv_arch/KvHwIpBlocks.h"
#include "config_toolkit/fitter/fitlib/KvResourceHierarchy.h"
#include "config_toolkit/parameters/KvConstraintBase.h"
#include "config_toolkit/parameters/KvEmptyDesignContext.h"
#include "config_toolkit/parameters/KvParamMux.h"
#include "config_toolkit/parameters/KvParamTemplate.h"

#include <QCoreApplication>
#include <QRegularExpression>

namespace orvo {
namespace config_toolkit {
namespace personalities {

using fitter::fitlib::KvFitChipLocation;

namespace {

// Translates under the fixed "QObject" context, so the free functions and setParamValue's error
// messages share one translation context instead of KvPersonality's own tr().
QString globalTr(const char *text) { return QCoreApplication::translate("QObject", text); }

const QString &muxMarker()
{
    // A function-local static, built once on first use and then shared by every call to
    // setParamValue.
    static const QString marker = QStringLiteral("#MUX#");
    return marker;
}

} // namespace

// The id joins location text and template key, e.g. location "ovak[0]" with key "uart" gives
// "ovak[0]:uart". Only a pointer to the template is kept, so the template must outlive this
// object.
KvPersonality::KvPersonality(const KvPersonalityTemplateData &personalityTemplate,
                             const KvFitChipLocation &location)
    : m_id(QStringLiteral("%1:%2").arg(location.text(), personalityTemplate.key())),
      m_location(location.text()), m_chipLocation(location), m_template(&personalityTemplate)
{
    for (const auto &paramTemplate : personalityTemplate.paramTemplates()) {
        std::unique_ptr<parameters::KvParam> param = paramTemplate->createParam();
        const QString id = param->id();
        // Of two parameters with one id the first stays, at its position.
        if (m_params.count(id))
            continue;
        connect(param.get(), &parameters::KvParam::modified, this, &KvPersonality::modified);
        // param.get() names the KvParam object itself, which stays at its address when the
        // unique_ptr moves into the map below, so both the connection above and this raw pointer
        // remain valid.
        m_ordered.push_back(param.get());
        m_params.emplace(id, std::move(param));
        // The map, the id list and the pointer vector gain entries together, so m_ordered[i] and
        // the i-th id of m_paramOrder name the same parameter; clone depends on that index match.
        m_paramOrder.push_back(id);
    }
}

KvPersonality::~KvPersonality() = default;

// Uses find rather than operator[], so asking for a missing id returns null without inserting an
// empty entry into the map.
parameters::KvParam *KvPersonality::param(const QString &id) const
{
    const auto found = m_params.find(id);
    return found == m_params.end() ? nullptr : found->second.get();
}

void KvPersonality::setLockReason(const QString &text)
{
    m_lockReason = text;
    emit modified();
}

// Built from the chip location alone, so it ignores aliases and the design context.
QString KvPersonality::defaultName() const { return toCIdentifier(m_chipLocation.text()); }

QString KvPersonality::identifierName() const
{
    // Before any setDesignContext call the context is null and the alias lookup is skipped.
    if (m_designContext) {
        const QStringList aliases = m_designContext->aliasesOf(m_chipLocation);
        if (!aliases.isEmpty())
            return toCIdentifier(aliases.first());
    }
    return defaultName();
}

QString KvPersonality::displayName() const
{
    // With no context yet, the raw location text stands as the display name.
    if (!m_designContext)
        return m_location;
    const QString base = m_designContext->displayNameOf(m_location);
    const QStringList aliases = m_designContext->aliasesOf(m_chipLocation);
    if (aliases.isEmpty())
        return base;
    // E.g. base "Port 3" with aliases "uartA" and "uartB" gives "Port 3 (uartA, uartB)"; both the
    // pattern and the separator go through translation.
    return tr("%1 (%2)").arg(base, aliases.join(tr(", ")));
}

QStringList KvPersonality::ownerPath(const QString &prefix) const
{
    // E.g. prefix "dev0" gives {"hw", "dev0", location, key}; makeOwnerPath would drop the key if
    // it were empty.
    return makeOwnerPath(prefix, m_location, m_template->key());
}

KvError KvPersonality::setParamValue(const QString &reference, const QString &value)
{
    // A reference without the marker is a plain parameter id and is looked up directly.
    if (!reference.contains(muxMarker())) {
        parameters::KvParam *target = param(reference);
        if (!target) {
            return KvError(-1,
                           globalTr("Unable to find parameter '%1' in configuration '%2'")
                               .arg(reference, displayName()));
        }
        // Returns the parameter's own KvError, so its result reaches the caller as the parameter
        // reported it.
        return target->setValue(value);
    }

    // E.g. "mux1#MUX#2" splits into "mux1" and "2"; text after a second marker lands in parts
    // beyond index 1 and is not read.
    const QStringList parts = reference.split(muxMarker());
    const QString &muxId = parts.at(0);
    parameters::KvParam *target = param(muxId);
    if (!target) {
        return KvError(-1,
                       globalTr("Unable to find mux parameter '%1' in configuration '%2'")
                           .arg(muxId, displayName()));
    }
    // qobject_cast yields null when the parameter under that id is not a KvParamMux, which leads
    // to the third error rather than treating it as a mux.
    auto *mux = qobject_cast<parameters::KvParamMux *>(target);
    if (!mux) {
        return KvError(-1,
                       globalTr("Parameter '%1' in configuration '%2' is not a mux parameter")
                           .arg(muxId, displayName()));
    }
    bool readable = false;
    // toInt sets readable to false and returns 0 for text that is not a base-10 number, e.g. "x"
    // or an empty tail.
    const int index = parts.at(1).toInt(&readable, 10);
    const auto &arms = mux->arms();
    // The cast to std::size_t happens only after index >= 0 holds, so a negative index cannot wrap
    // to a huge unsigned value; with three arms, indices 0 to 2 pass and 3 falls through to the
    // error.
    if (readable && index >= 0 && std::size_t(index) < arms.size())
        return arms[std::size_t(index)]->setValue(value);
    return KvError(
        -1, globalTr("Arm index %1 is greater than mux arm count %2").arg(index).arg(arms.size()));
}

void KvPersonality::setDesignContext(
    std::unique_ptr<parameters::IKvPersonalityDesignContext> context)
{
    // A null context is replaced here, so m_designContext is never null once this has run.
    if (!context)
        context = std::make_unique<parameters::KvEmptyDesignContext>();
    if (context.get() == m_designContext.get())
        context.release(); // already ours: a second owner would destroy it twice
    else
        m_designContext = std::move(context);
    // Every parameter receives the raw pointer while ownership stays in m_designContext; this pass
    // repeats even when the same context was handed in again.
    for (parameters::KvParam *param : m_ordered)
        param->setDesignContext(m_designContext.get());
}

std::vector<std::shared_ptr<validation::KvConstraintBase>> KvPersonality::paramConstraints() const
{
    std::vector<std::shared_ptr<validation::KvConstraintBase>> all;
    for (const parameters::KvParam *param : m_ordered) {
        std::vector<std::shared_ptr<validation::KvConstraintBase>> own = param->constraints();
        // Move iterators hand over each shared_ptr without extra reference counting; the result
        // follows m_ordered order and keeps each parameter's own constraint order.
        all.insert(all.end(), std::make_move_iterator(own.begin()),
                   std::make_move_iterator(own.end()));
    }
    return all;
}

std::unique_ptr<KvPersonality> KvPersonality::clone() const
{
    // The constructor rebuilds the parameters from the same template, so the m_ordered vectors of
    // both objects line up index by index.
    auto copy = std::make_unique<KvPersonality>(*m_template, m_chipLocation);
    for (std::size_t i = 0; i < m_ordered.size(); ++i) {
        // Non-editable parameters keep in the copy the values createParam gave them.
        if (m_ordered[i]->isEditable())
            copy->m_ordered[i]->setValue(m_ordered[i]->value());
    }
    return copy;
}

QStringList makeOwnerPath(const QString &prefix, const QString &location, const QString &item)
{
    // E.g. prefix "dev0", location "ovak[0]", item "uart" gives {"hw", "dev0", "ovak[0]", "uart"}.
    QStringList path { QStringLiteral("hw"), prefix, location };
    if (!item.isEmpty())
        path << item;
    return path;
}

QString formatOwnerDisplay(const QString &owner, const QString &name, const QString &detail)
{
    // One arg() call per pattern: chained calls would fill a "%1" that a
    // display name itself holds.
    if (!owner.isEmpty() && !detail.isEmpty())
        return globalTr("%1: %2 [%3]").arg(owner, name, detail);
    // E.g. owner "Device", name "Port 3" and an empty detail give "Device: Port 3".
    if (!owner.isEmpty())
        return globalTr("%1: %2").arg(owner, name);
    if (!detail.isEmpty())
        return globalTr("%1 [%2]").arg(name, detail);
    // Even with no owner or detail, the name still goes through a translated "%1" pattern.
    return globalTr("%1").arg(name);
}

QString formatPersonalityOwnerDisplay(const QString &owner, const KvPersonality &personality,
                                      const QString &detail)
{
    return formatOwnerDisplay(owner, personality.displayName(), detail);
}

QString formatPersonalityItemOwnerDisplay(const QString &owner, const KvPersonality &personality,
                                          const parameters::KvParam *param)
{
    // A null parameter gives an empty detail, which formatOwnerDisplay leaves out together with
    // its brackets.
    return formatOwnerDisplay(owner, personality.displayName(),
                              param ? param->displayName() : QString());
}

namespace {

// Block names are tried in list order; the first block that has an instance with this number is
// the one checked, and later names are not tried even if its parameters fail.
bool ipBlockDependencyHolds(const KvPersonalityIpBlockDependency &dependency,
                            const zuv_arch::KvHwIpBlocks &ipBlocks, int instanceNumber)
{
    const zuv_arch::KvHwIpBlockInstance *instance = nullptr;
    for (const QString &name : dependency.names) {
        const auto block = ipBlocks.blocks.find(name);
        if (block == ipBlocks.blocks.end())
            continue;
        const auto found = block->second.find(instanceNumber);
        if (found != block->second.end()) {
            instance = &found->second;
            break;
        }
    }
    // No listed block has an instance at this number, so the dependency fails.
    if (!instance)
        return false;
    // Each required parameter must be present with an equal value; extra instance parameters are
    // ignored, and an empty list passes once an instance was found.
    for (auto it = dependency.params.cbegin(); it != dependency.params.cend(); ++it) {
        const auto value = instance->parameters.constFind(it.key());
        // Whole values: comparing only some bits would take a block of
        // 65544 channels for one of 8.
        if (value == instance->parameters.constEnd() || value.value() != it.value())
            return false;
    }
    return true;
}

// Depth-first: names[position] must be the name of a child of element, so the element's own name
// is never compared; e.g. "a.b" needs a root child "a" that has a child "b".
bool pathExists(const fitter::fitlib::KvChipElementSpec &element, const QStringList &names,
                int position)
{
    // Every name has been matched along one branch.
    if (position == names.size())
        return true;
    for (const auto &child : element.children) {
        if (child->name == names.at(position) && pathExists(*child, names, position + 1))
            return true;
    }
    return false;
}

} // namespace

bool personalityTemplateMatches(const KvPersonalityDependencies &dependencies,
                                const fitter::fitlib::KvResourceHierarchy &hierarchy,
                                const zuv_arch::KvHwIpBlocks &ipBlocks,
                                const KvFitChipLocation &location)
{
    // Nothing is placed at the root of a device.
    if (location.isEmpty())
        return false;
    // The die instance is the location's first index, e.g. 0 for ovak[0].port[3].
    const int instanceNumber = location.indices().front();
    // The checks run in this order, and the first failure returns false.
    for (const KvPersonalityIpBlockDependency &dependency : dependencies.ipBlocks) {
        if (!ipBlockDependencyHolds(dependency, ipBlocks, instanceNumber))
            return false;
    }
    // The pattern is tried on the name path first, then on the full text; a match in either is
    // enough, and an empty pattern matches any text.
    if (!dependencies.resource.match(location.namePath()).hasMatch()
        && !dependencies.resource.match(location.text()).hasMatch())
        return false;
    for (const QString &path : dependencies.dependentResources) {
        // Each dotted path is searched from the hierarchy root; a path whose names match on no
        // single branch rejects the template.
        if (!pathExists(hierarchy.root(), path.split(QLatin1Char('.')), 0))
            return false;
    }
    return true;
}

QString cleanIdentifier(const QString &text)
{
    // Static, so each pattern is compiled once and reused by later calls.
    static const QRegularExpression runs(QStringLiteral("_+"));
    static const QRegularExpression ends(QStringLiteral("^_|_$"));
    QString identifier = toCIdentifier(text);
    // Runs collapse first, so the end pattern has at most one underscore to strip at each end:
    // "__a__b__" becomes "_a_b_" and then "a_b".
    identifier.replace(runs, QStringLiteral("_"));
    identifier.replace(ends, QString());
    return identifier;
}

} // namespace personalities
} // namespace config_toolkit
} // namespace orvo
