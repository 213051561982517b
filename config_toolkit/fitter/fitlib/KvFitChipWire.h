#pragma once

#include "KvFitChipRoutingResource.h"

namespace orvo {
namespace config_toolkit {
namespace fitter {
namespace fitlib {

// A wire of a chip element: a named net inside the element.
class KvFitChipWire : public KvFitChipRoutingResource
{
public:
    KvFitChipWire(const QString &name, const QString &ownerText);

    bool isPhysical() const override;
    QString toString() const override;
};

} // namespace fitlib
} // namespace fitter
} // namespace config_toolkit
} // namespace orvo
