// The part of KvDcDevice that fills a device's wounded-resources index.
#include "KvDcDevice.h"

#include "KvDeviceDataValues.h"
#include "KvDieViews.h"
#include "KvPinPackage.h"
#include "KvWoundedResources.h"
#include "KvZuvVantryArchView.h"
#include "KvZuvWoundingResourceMap.h"

#include <QLoggingCategory>

#include <algorithm>
#include <utility>

namespace orvo {
namespace config_toolkit {
namespace devicedb {

namespace {

// Off unless asked for (QT_LOGGING_RULES="orvo.devicedb.woundings.debug=true").
Q_LOGGING_CATEGORY(woundingLog, "orvo.devicedb.woundings", QtInfoMsg)

using fitter::fitlib::KvFitChipLocation;
using zuv_arch::KvHwPad;
using zuv_arch::KvHwPins;
using zuv_arch::KvHwZuvNabroDieView;

bool alwaysWounded(const KvFitChipLocation &) { return true; }

bool listsNumber(const QString &numberList, int number)
{
    const std::vector<int> numbers = parseNumberList(numberList);
    return std::find(numbers.begin(), numbers.end(), number) != numbers.end();
}

// The value is kept as text and parsed at every call.
KvWoundedResources::Filter indexFilter(int resourceIndex, const QString &value)
{
    return [resourceIndex, value](const KvFitChipLocation &) {
        return listsNumber(value, resourceIndex);
    };
}

KvWoundedResources::Filter removeListFilter(const QString &value)
{
    return [value](const KvFitChipLocation &location) {
        return !location.indices().empty() && listsNumber(value, location.indices().back());
    };
}

void addToEach(KvWoundedResources &index, const std::vector<QString> &blocks,
               const KvWoundedResources::Filter &filter)
{
    for (const QString &block : blocks)
        index.addFilter(block, filter);
}

// A pad whose numbers could make the enumeration run away is left out.
bool isEnumerable(const KvHwPad &pad)
{
    if (pad.port <= kMaxEnumeratedPortNumber && pad.portPin <= kMaxEnumeratedPortNumber)
        return true;
    qCDebug(woundingLog, "Pad %s: port %d, pin %d above %d, not enumerated",
            qUtf8Printable(pad.name), pad.port, pad.portPin, kMaxEnumeratedPortNumber);
    return false;
}

// The largest port and port pin that the packages of a die bond: the same
// for every device of the die.
struct KvDiePortExtent
{
    int maxPort = 0;
    int maxPin = 0;
};

KvDiePortExtent computeDiePortExtent(const KvHwPins &pins)
{
    KvDiePortExtent extent;
    for (const auto &package : pins.packages) {
        for (const auto &pin : package.second.pins) {
            for (const QString &padName : pin.pads) {
                const auto pad = pins.pads.find(padName);
                if (pad == pins.pads.end() || !isEnumerable(pad->second))
                    continue;
                extent.maxPort = std::max(extent.maxPort, pad->second.port);
                extent.maxPin = std::max(extent.maxPin, pad->second.portPin);
            }
        }
    }
    return extent;
}

// Worked out once per pins file and kept in the device-data cache: a die's
// packages together bond many more pads than one device's package.
KvDiePortExtent diePortExtent(const KvDcDevice &device, const KvHwPins &pins)
{
    const auto dieView = getOrLoadNabroDieView(device);
    if (!dieView.hasValue() || dieView.value()->pinsPath.isEmpty())
        return computeDiePortExtent(pins);
    // NUL is in no file path: the key cannot be taken for a file's.
    const QChar nul(0);
    const QString key =
        QString(nul) + QLatin1String("port extent") + nul + dieView.value()->pinsPath;
    const auto kept = device.getOrLoad<KvDiePortExtent>(
        key, false,
        [&pins](const QString &, bool) -> KvResultOrError<std::shared_ptr<KvDiePortExtent>> {
            return std::make_shared<KvDiePortExtent>(computeDiePortExtent(pins));
        });
    return kept.hasValue() ? *kept.value() : computeDiePortExtent(pins);
}

} // namespace

void KvDcDevice::addWoundings(KvWoundedResources &index) const
{
    addWoundingMapFilters(index);
    addUnbondedPinFilters(index);
}

void KvDcDevice::addWoundingMapFilters(KvWoundedResources &index) const
{
    const KvResultOrError<const KvZuvWoundingResourceMap *> loaded = woundingResourceMapOf(*this);
    if (!loaded.hasValue())
        return;
    const KvZuvWoundingResourceMap &map = *loaded.value();
    // Rule names are matched against the upper-cased attribute name: a rule
    // written in lower case never applies.
    for (const auto &attribute : attributes) {
        const QString name = attribute.first.toUpper();
        const QString value = attribute.second.toUpper();
        const auto boolean = map.booleanWoundings.constFind(name);
        if (boolean != map.booleanWoundings.constEnd() && isBooleanValue(value)
            && !isTrueValue(value))
            addToEach(index, boolean.value(), alwaysWounded);
        const auto na = map.naWoundings.constFind(name);
        if (na != map.naWoundings.constEnd() && isNaValue(value))
            addToEach(index, na.value(), alwaysWounded);
        const auto indexed = map.indexResourceWoundings.constFind(name);
        if (indexed != map.indexResourceWoundings.constEnd()) {
            for (auto it = indexed->constBegin(); it != indexed->constEnd(); ++it)
                addToEach(index, it.value(), indexFilter(it.key(), value));
        }
        const auto removeList = map.removeListWoundings.constFind(name);
        if (removeList != map.removeListWoundings.constEnd())
            addToEach(index, removeList.value(), removeListFilter(value));
    }
}

void KvDcDevice::addUnbondedPinFilters(KvWoundedResources &index) const
{
    const KvResultOrError<const KvZuvVantryArchView *> archView = archViewOf(*this);
    const KvResultOrError<const KvHwPins *> pins = getOrLoadPins(*this);
    const KvResultOrError<const KvPinPackage *> package = loadPinPackage(*this);
    if (!archView.hasValue() || !pins.hasValue() || !package.hasValue())
        return;
    const auto &pads = pins.value()->pads;
    const KvDiePortExtent extent = diePortExtent(*this, *pins.value());

    // Which port pins the device's package bonds, by port and pin.
    const int pinsPerPort = extent.maxPin + 1;
    std::vector<bool> bonded(size_t(extent.maxPort + 1) * size_t(pinsPerPort), false);
    for (const auto &pin : package.value()->pins()) {
        for (const QString &padName : pin.pads) {
            const auto pad = pads.find(padName);
            // Pins outside the extent are never asked about; the device's
            // package is one of the die's, so none should be.
            if (pad == pads.end() || pad->second.port < 0 || pad->second.portPin < 0
                || pad->second.port > extent.maxPort || pad->second.portPin > extent.maxPin)
                continue;
            bonded[size_t(pad->second.port) * size_t(pinsPerPort) + size_t(pad->second.portPin)] =
                true;
        }
    }

    QString pinPattern = archView.value()->pinResourceType;
    QString portPattern = archView.value()->portResourceType;
    if (portPattern.isEmpty()) {
        const int dot = pinPattern.lastIndexOf(QLatin1Char('.'));
        portPattern = dot < 0 ? pinPattern : pinPattern.left(dot);
    }
    pinPattern.remove(QStringLiteral("$d"));
    portPattern.remove(QStringLiteral("$d"));

    // One key per unbonded pin and per port without a bonded pin.
    int keys = 0;
    for (int port = 0; port <= extent.maxPort; ++port) {
        const auto first = bonded.begin() + ptrdiff_t(port) * pinsPerPort;
        const int bondedPins = int(std::count(first, first + pinsPerPort, true));
        keys += pinsPerPort - bondedPins + (bondedPins == 0 ? 1 : 0);
    }
    index.reserveKeys(keys);
    for (int port = 0; port <= extent.maxPort; ++port) {
        bool anyBonded = false;
        for (int pin = 0; pin <= extent.maxPin; ++pin) {
            if (bonded[size_t(port) * size_t(pinsPerPort) + size_t(pin)]) {
                anyBonded = true;
                continue;
            }
            index.addFilter(pinPattern.arg(QString::number(port), QString::number(pin)),
                            alwaysWounded);
        }
        if (!anyBonded)
            index.addFilter(portPattern.arg(QString::number(port)), alwaysWounded);
    }
}

} // namespace devicedb
} // namespace config_toolkit
} // namespace orvo
