#pragma once

#include "KvFitChipLocation.h"

#include <QString>

namespace orvo {
namespace config_toolkit {
namespace fitter {
namespace fitlib {

// A routing resource of the chip model: a port, wire, multiplexer or switch.
// Resources are built once, owned by one chip element and never copied; the
// rest of the engine refers to them by address and tells the kinds apart by
// their dynamic type.
class KvFitChipRoutingResource
{
public:
    // A malformed non-empty owner text throws KvFitChipLocationParseException.
    KvFitChipRoutingResource(const QString &name, const QString &ownerText);
    KvFitChipRoutingResource(const KvFitChipRoutingResource &) = delete;
    KvFitChipRoutingResource &operator=(const KvFitChipRoutingResource &) = delete;

    virtual const QString &name() const;
    // The owner's text, ".", the name; the name alone without an owner.
    virtual const QString &fullName() const;
    // The owning element's location; empty without an owner.
    virtual const KvFitChipLocation &location() const;
    // True for a hardware choice of its own (a physical multiplexer or an
    // architecture switch); fixed junctions may be merged by the router.
    virtual bool isPhysical() const = 0;
    // "Kind: name", used in messages and in connection resource names.
    virtual QString toString() const = 0;
    virtual ~KvFitChipRoutingResource();

private:
    QString m_name;
    QString m_fullName;
    KvFitChipLocation m_location;
};

} // namespace fitlib
} // namespace fitter
} // namespace config_toolkit
} // namespace orvo
