/*
 * Turns a device's route walks into header defines for the pins they use. addRoutes gathers two
 * kinds of define into one name-ordered map: fixed pin functions found per port in
 * pinMuxSelections, and one selection per pin reached through a port listed in pinOutputEnableBits
 * or pinInterfaceBits, whose value records which of those kinds reached it. Each call replaces the
 * previous header lines, while includes and source lines stay empty. Different pins that would
 * share a define name stop generation with an exception.
 */
#include "KvPinCodeGen.h"

#include "KvConnectivityGenException.h"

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
// Bit flags OR-ed into a pin's Selection.flags; 1|2 = 3 means both kinds reached the pin, which
// pinSelectValue renders as WOX_WOX.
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
    // Negative and past-the-end types, e.g. -1 or 6, give an empty name; index 5 gives PELRA, the
    // type pinCodeGenPelraType names.
    if (functionType < 0 || functionType >= int(sizeof(names) / sizeof(names[0])))
        return QString();
    return QString::fromLatin1(names[functionType]);
}

QString KvPinCodeGen::pinDefineName(const QString &location, int functionType)
{
    static const QString stem = QStringLiteral("%1_%2");
    // e.g. location "B3" with type 5 is built as "B3_PELRA" before toCIdentifier makes it an
    // identifier.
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
    // e.g. port 1, pin 4, flags 2 give "P1_4_GPIO_WOX".
    return value.arg(QString::number(port), QString::number(pin), kind);
}

void KvPinCodeGen::addRoutes(const KvRouteTreeWalks &walks)
{
    // Cleared first so that a second call replaces, rather than appends to, the lines of the
    // previous one.
    m_headerLines.clear();
    // Name -> value; the first value for a name stays, and every fixed pin
    // function comes before any interconnect selection.
    std::map<QString, QString> defines;

    using PortPin = std::pair<int, int>;
    struct Selection
    {
        // The kinds of connection that reach the pin.
        int flags = 0;
        QString name;
    };
    // Keyed by (port, pin), so the later loops visit pins in numeric order, which fixes which of
    // two clashing pins is named first.
    std::map<PortPin, Selection> selections;
    for (const KvRouteTreeWalk &walk : walks) {
        // Only the first interconnect port met counts for a net.
        bool selected = false;
        // Every port on the route adds its pin-function define, before and after the net's
        // interconnect selection.
        for (const KvRouteTreeWalk::Step &step : walk.steps()) {
            const KvFitChipPort *port = step.port();
            if (!port)
                continue;
            const auto function = m_lookups.pinMuxSelections.find(port);
            if (function != m_lookups.pinMuxSelections.end())
                defines.emplace(
                    pinDefineName(function->second.pinLocation, function->second.functionType),
                    function->second.define);
            // Once the net has selected a pin, its later ports only add pin-function defines.
            if (selected)
                continue;
            PortPin pin;
            int flag;
            const auto outputEnable = m_lookups.pinOutputEnableBits.find(port);
            // Output enable is looked up first, so a port in both tables counts as output enable
            // only.
            if (outputEnable != m_lookups.pinOutputEnableBits.end()) {
                pin = outputEnable->second;
                flag = pinCodeGenPortOeFlag;
            } else {
                const auto portInterface = m_lookups.pinInterfaceBits.find(port);
                if (portInterface == m_lookups.pinInterfaceBits.end())
                    continue;
                pin = portInterface->second;
                flag = pinCodeGenPortIfFlag;
            }
            // Several nets reaching one pin OR their flags together, but the pin keeps the name
            // from the first of them in net name order.
            const auto selection = selections.try_emplace(pin);
            selection.first->second.flags |= flag;
            // Named after the block the net serves, not after the
            // interconnect port that was found.
            if (selection.second)
                selection.first->second.name = pinDefineName(
                    walk.net().sinks.front()->blockLocation().text(), pinCodeGenPelraType);
            selected = true;
        }
    }

    // One block's nets may reach several pins; under one name all but the
    // first would silently go unconfigured.
    std::map<QString, PortPin> pinOfName;
    for (const auto &selection : selections) {
        const PortPin &pin = selection.first;
        const QString &name = selection.second.name;
        // Each pin is a distinct key, so a failed emplace always means two different pins under
        // one name.
        const auto taken = pinOfName.emplace(name, pin);
        if (!taken.second)
            throw KvConnectivityGenException(
                QCoreApplication::translate(
                    "KvPinCodeGen",
                    "Pins P%1_%2 and P%3_%4 would both be selected by the define %5.")
                    .arg(QString::number(taken.first->second.first),
                         QString::number(taken.first->second.second), QString::number(pin.first),
                         QString::number(pin.second), name));
    }

    // Emplaced after the fixed pin functions, so a pin-function define of the same name keeps its
    // value and this selection is dropped.
    for (const auto &selection : selections)
        defines.emplace(
            selection.second.name,
            pinSelectValue(selection.first.first, selection.first.second, selection.second.flags));

    static const QString line = QStringLiteral("#define %1 %2");
    // The map orders the header by define name, not by pin.
    m_headerLines.reserve(defines.size());
    for (const auto &define : defines)
        m_headerLines.push_back(line.arg(define.first, define.second));
}

} // namespace codegen
} // namespace config_hw
} // namespace config_toolkit
} // namespace orvo
