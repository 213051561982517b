#include "KvPersonality.h"

#include "KvPersonalityTemplateData.h"

#include "config_toolkit/devicedb/zuv_arch/KvHwIpBlocks.h"
#include "config_toolkit/fitter/fitlib/KvResourceHierarchy.h"
#include "config_toolkit/parameters/KvParamTemplate.h"

#include <QCoreApplication>

namespace orvo {
namespace config_toolkit {
namespace personalities {

KvPersonality::KvPersonality(const KvPersonalityTemplateData &personalityTemplate,
                             const fitter::fitlib::KvFitChipLocation &location)
    : m_id(QStringLiteral("%1:%2").arg(location.text(), personalityTemplate.key())),
      m_location(location.text()), m_chipLocation(location), m_template(&personalityTemplate)
{
    for (const auto &paramTemplate : personalityTemplate.paramTemplates()) {
        std::shared_ptr<parameters::KvParam> param = paramTemplate->createParam();
        const QString id = param->id();
        if (m_params.contains(id))
            continue; // the first parameter of an id stays
        connect(param.get(), &parameters::KvParam::modified, this, &KvPersonality::modified);
        m_params.insert(id, std::move(param));
        m_paramOrder.push_back(id);
    }
}

KvPersonality::~KvPersonality() = default;

parameters::KvParam *KvPersonality::param(const QString &id) const
{
    return m_params.value(id).get();
}

void KvPersonality::setLockReason(const QString &text)
{
    m_lockReason = text;
    emit modified();
}

KvError KvPersonality::setParamValue(const QString &reference, const QString &value)
{
    parameters::KvParam *target = param(reference);
    if (!target) {
        return KvError(-1,
                       QCoreApplication::translate(
                           "QObject", "Unable to find parameter '%1' in configuration '%2'")
                           .arg(reference, displayName()));
    }
    return target->setValue(value);
}

namespace {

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
    if (!instance)
        return false;
    for (auto it = dependency.params.cbegin(); it != dependency.params.cend(); ++it) {
        const auto value = instance->parameters.constFind(it.key());
        // Whole values: comparing only some bits would take a block of
        // 65544 channels for one of 8.
        if (value == instance->parameters.constEnd() || value.value() != it.value())
            return false;
    }
    return true;
}

bool pathExists(const fitter::fitlib::KvChipElementSpec &element, const QStringList &names,
                int position)
{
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
                                const fitter::fitlib::KvFitChipLocation &location)
{
    // Nothing is placed at the root of a device.
    if (location.isEmpty())
        return false;
    const int instanceNumber = location.indices().front();
    for (const KvPersonalityIpBlockDependency &dependency : dependencies.ipBlocks) {
        if (!ipBlockDependencyHolds(dependency, ipBlocks, instanceNumber))
            return false;
    }
    if (!dependencies.resource.match(location.namePath()).hasMatch()
        && !dependencies.resource.match(location.text()).hasMatch())
        return false;
    for (const QString &path : dependencies.dependentResources) {
        if (!pathExists(hierarchy.root(), path.split(QLatin1Char('.')), 0))
            return false;
    }
    return true;
}

} // namespace personalities
} // namespace config_toolkit
} // namespace orvo
