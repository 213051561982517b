#pragma once

#include "IKvConnectivityGenContributor.h"

#include "config_toolkit/fitter/fitlib/KvFitChipAnnotations.h"

namespace orvo {
namespace config_toolkit {
namespace config_hw {
namespace codegen {

// The pins the routes use, as header defines only: one per fixed pin
// function on a route, and one per pin a route reaches through the digital
// interconnect, whose value selects that pin's function by the kinds of
// interconnect connection (port interface, output enable) that reach it.
class KvPinCodeGen : public IKvConnectivityGenContributor
{
public:
    // Only the pin tables of the lookups are read; they are the device's
    // and outlive the generator.
    explicit KvPinCodeGen(const fitter::fitlib::KvFitChipAnnotations &lookups);
    ~KvPinCodeGen() override;

    std::vector<QString> includes() const override;
    std::vector<QString> headerLines() const override;
    std::vector<QString> sourceLines() const override;
    // Two different pins that the interconnect would select under one define
    // name throw KvConnectivityGenException naming both: the second define
    // would be dropped and its pin never configured.
    void addRoutes(const KvRouteTreeWalks &walks) override;

    // The key name of a pad function type; empty for a value without one.
    static QString padFunctionName(int functionType);
    // The location and the type's name made one C identifier; without a type
    // name, the location's identifier alone.
    static QString pinDefineName(const QString &location, int functionType);
    // "P<port>_<pin>_<kind>": 1 (port interface only) WOX_GPIO, 2 (output
    // enable only) GPIO_WOX, anything else WOX_WOX.
    static QString pinSelectValue(int port, int pin, int flags);

private:
    const fitter::fitlib::KvFitChipAnnotations &m_lookups;
    std::vector<QString> m_headerLines;
};

} // namespace codegen
} // namespace config_hw
} // namespace config_toolkit
} // namespace orvo
