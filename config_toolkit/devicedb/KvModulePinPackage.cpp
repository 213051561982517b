#include "KvModulePinPackage.h"

#include <QHash>
#include <QSet>
#include <QStringList>

#include <algorithm>

namespace orvo {
namespace config_toolkit {
namespace devicedb {

using zuv_arch::KvHwPackagePin;
using zuv_arch::KvHwPinPackage;
using zuv_orvo::KvHwModuleExternalPin;
using zuv_orvo::KvHwModulePinPackage;

namespace {

// The external pins in the module file's order. A record that lists no such
// order (one not made by the reader) falls back to the order of positions,
// so that the pins never follow the hash table's per-process order.
std::vector<const KvHwModuleExternalPin *> externalPinsInOrder(const KvHwModulePinPackage &module)
{
    std::vector<const KvHwModuleExternalPin *> ordered;
    QSet<QString> taken;
    for (const QString &position : module.externalPinOrder) {
        const auto pin = module.externalPins.constFind(position);
        if (pin != module.externalPins.constEnd() && !taken.contains(position)) {
            taken.insert(position);
            ordered.push_back(&pin.value());
        }
    }
    QStringList rest;
    for (auto it = module.externalPins.constBegin(); it != module.externalPins.constEnd(); ++it) {
        if (!taken.contains(it.key()))
            rest << it.key();
    }
    std::sort(rest.begin(), rest.end());
    for (const QString &position : rest)
        ordered.push_back(&module.externalPins.find(position).value());
    return ordered;
}

} // namespace

KvModulePinPackage::KvModulePinPackage(const KvHwPinPackage *innerPackage, Pads pads,
                                       const KvHwModulePinPackage *module)
    : KvPinPackage(innerPackage, std::move(pads)), m_module(module)
{
    // Inner pins by position; of two pins at one position the later one
    // counts.
    QHash<QString, const KvHwPackagePin *> innerPins;
    for (const KvHwPackagePin &pin : innerPackage->pins) {
        if (!pin.position.isEmpty())
            innerPins.insert(pin.position, &pin);
    }
    for (const KvHwModuleExternalPin *external : externalPinsInOrder(*module)) {
        KvHwPackagePin pin;
        pin.position = external->position;
        pin.name = external->name;
        pin.label = external->position;
        for (const QString &position : external->innerPins) {
            const KvHwPackagePin *inner = position.isEmpty() ? nullptr : innerPins.value(position);
            if (inner)
                pin.pads.insert(pin.pads.end(), inner->pads.begin(), inner->pads.end());
        }
        m_pins.push_back(std::move(pin));
    }
}

KvModulePinPackage::~KvModulePinPackage() = default;

const std::vector<KvHwPackagePin> &KvModulePinPackage::pins() const { return m_pins; }

QString KvModulePinPackage::name() const { return m_module->name; }

int KvModulePinPackage::layout() const { return m_module->layout; }

std::pair<int, int> KvModulePinPackage::dimensions() const { return { m_module->x, m_module->y }; }

std::set<int> KvModulePinPackage::padTypes(const KvHwPackagePin &pin) const
{
    std::set<int> types = KvPinPackage::padTypes(pin);
    const auto external = m_module->externalPins.constFind(pin.label);
    if (external != m_module->externalPins.constEnd() && external->hasModuleConnection)
        types.insert(external->moduleConnection);
    return types;
}

} // namespace devicedb
} // namespace config_toolkit
} // namespace orvo
