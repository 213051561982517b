#include "KvPinCodeGen.h"

#include "KvConnectivityGenException.h"
#include "KvRouteTreeWalk.h"

#include "config_toolkit/KvGeneratorUtils.h"
#include "config_toolkit/fitter/fitlib/KvFitChipPort.h"

#include <QCoreApplication>

#include <map>
#include <utility>

namespace orvo {
namespace config_toolkit {
namespace config_hw {
namespace codegen {

using fitter::fitlib::KvFitChipPort;

namespace {

// The pad function type that the pin-function matrix selects.
constexpr int pinCodeGenPelraType = 5;
constexpr int pinCodeGenPortIfFlag = 1;
constexpr int pinCodeGenPortOeFlag = 2;

} // namespace

KvPinCodeGen::KvPinCodeGen(const fitter::fitlib::KvFitChipAnnotations &lookups) : m_lookups(lookups)
{ }

KvPinCodeGen::~KvPinCodeGen() = default;

std::vector<QString> KvPinCodeGen::includes() const { return {}; }

std::vector<QString> KvPinCodeGen::headerLines() const { return m_headerLines; }

std::vector<QString> KvPinCodeGen::sourceLines() const { return {}; }

QString KvPinCodeGen::padFunctionName(int functionType)
{
    static const char *const names[] = { "WOX", "ANALOG", "AUX", "HV", "GATEIO", "PELRA" };
    if (functionType < 0 || functionType >= int(sizeof(names) / sizeof(names[0])))
        return QString();
    return QString::fromLatin1(names[functionType]);
}

QString KvPinCodeGen::pinDefineName(const QString &location, int functionType)
{
    static const QString stem = QStringLiteral("%1_%2");
    return toCIdentifier(stem.arg(location, padFunctionName(functionType)));
}

QString KvPinCodeGen::pinSelectValue(int port, int pin, int flags)
{
    static const QString value = QStringLiteral("P%1_%2_%3");
    QString kind;
    if (flags == pinCodeGenPortIfFlag)
        kind = QStringLiteral("WOX_GPIO");
    else if (flags == pinCodeGenPortOeFlag)
        kind = QStringLiteral("GPIO_WOX");
    else
        kind = QStringLiteral("WOX_WOX");
    return value.arg(QString::number(port), QString::number(pin), kind);
}

void KvPinCodeGen::addRoutes(const KvDeviceRoutes &routes)
{
    m_headerLines.clear();
    const std::vector<KvRouteTreeWalk> walks = KvRouteTreeWalk::walkAll(routes);
    // Name -> value; the first value for a name stays.
    std::map<QString, QString> defines;

    for (const KvRouteTreeWalk &walk : walks) {
        for (const KvRouteTreeWalk::Step &step : walk.steps()) {
            const auto *port = dynamic_cast<const KvFitChipPort *>(step.resource);
            if (!port)
                continue;
            const auto function = m_lookups.pinMuxSelections.find(port);
            if (function != m_lookups.pinMuxSelections.end())
                defines.emplace(
                    pinDefineName(function->second.pinLocation, function->second.functionType),
                    function->second.define);
        }
    }

    using PortPin = std::pair<int, int>;
    std::map<PortPin, int> flags;
    std::map<PortPin, QString> names;
    for (const KvRouteTreeWalk &walk : walks) {
        // Only the first interconnect port met counts for a net.
        for (const KvRouteTreeWalk::Step &step : walk.steps()) {
            const auto *port = dynamic_cast<const KvFitChipPort *>(step.resource);
            if (!port)
                continue;
            const auto outputEnable = m_lookups.pinOutputEnableBits.find(port);
            const auto portInterface = m_lookups.pinInterfaceBits.find(port);
            PortPin pin;
            int flag;
            if (outputEnable != m_lookups.pinOutputEnableBits.end()) {
                pin = outputEnable->second;
                flag = pinCodeGenPortOeFlag;
            } else if (portInterface != m_lookups.pinInterfaceBits.end()) {
                pin = portInterface->second;
                flag = pinCodeGenPortIfFlag;
            } else {
                continue;
            }
            flags[pin] |= flag;
            // Named after the block the net serves, not after the
            // interconnect port that was found.
            names.emplace(pin,
                          pinDefineName(walk.net().sinks.front()->blockLocation().text(),
                                        pinCodeGenPelraType));
            break;
        }
    }

    // One block's nets may reach several pins; under one name all but the
    // first would silently go unconfigured.
    std::map<QString, PortPin> pinOfName;
    for (const auto &name : names) {
        const auto taken = pinOfName.emplace(name.second, name.first);
        if (!taken.second)
            throw KvConnectivityGenException(
                QCoreApplication::translate(
                    "KvPinCodeGen",
                    "Pins P%1_%2 and P%3_%4 would both be selected by the define %5.")
                    .arg(QString::number(taken.first->second.first),
                         QString::number(taken.first->second.second),
                         QString::number(name.first.first), QString::number(name.first.second),
                         name.second));
    }

    for (const auto &pin : flags)
        defines.emplace(names[pin.first],
                        pinSelectValue(pin.first.first, pin.first.second, pin.second));

    static const QString line = QStringLiteral("#define %1 %2");
    m_headerLines.reserve(defines.size());
    for (const auto &define : defines)
        m_headerLines.push_back(line.arg(define.first, define.second));
}

} // namespace codegen
} // namespace config_hw
} // namespace config_toolkit
} // namespace orvo
