/*
 * Holds what every routing resource shares: the bare name, the full name and the parsed owner
 * location, all fixed at construction.
 */
#include "KvFitChipRoutingResource.h"

namespace orvo {
namespace config_toolkit {
namespace fitter {
namespace fitlib {

namespace {

// Owner a[0] and name w give a[0].w; an empty owner leaves just w.
QString joinedName(const QString &name, const QString &ownerText)
{
    return ownerText.isEmpty() ? name : ownerText + QLatin1Char('.') + name;
}

} // namespace

// An empty owner skips parsing, so it gives the default empty location rather than going through
// the cache.
KvFitChipRoutingResource::KvFitChipRoutingResource(const QString &name, const QString &ownerText)
    : m_name(name), m_fullName(joinedName(name, ownerText)),
      m_location(ownerText.isEmpty() ? KvFitChipLocation()
                                     : KvFitChipLocation::fromString(ownerText))
{ }

KvFitChipRoutingResource::~KvFitChipRoutingResource() = default;

const QString &KvFitChipRoutingResource::name() const { return m_name; }

const QString &KvFitChipRoutingResource::fullName() const { return m_fullName; }

const KvFitChipLocation &KvFitChipRoutingResource::location() const { return m_location; }

} // namespace fitlib
} // namespace fitter
} // namespace config_toolkit
} // namespace orvo
