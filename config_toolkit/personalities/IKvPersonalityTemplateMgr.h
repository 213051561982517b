/*
 * Declares the interface through which personality templates are listed, checked for availability
 * at a device location and turned into personalities. The availability and instantiation calls
 * take the same four device arguments, and template data reach callers as non-owning pointers in a
 * KvTemplateList.
 */
#pragma once

#include "config_toolkit/KvError.h"
#include "config_toolkit/KvResultOrError.h"
#include "config_toolkit/KvVersion.h"

#include <QHash>
#include <QString>

#include <boost/noncopyable.hpp>

#include <memory>
#include <utility>
#include <vector>

namespace orvo {
namespace config_toolkit {
namespace devicedb {
class KvConnectionCandidateFinder;
struct KvDcDevice;
} // namespace devicedb
namespace fitter {
namespace fitlib {
class KvFitChipLocation;
class KvResourceHierarchy;
} // namespace fitlib
} // namespace fitter
namespace personalities {

class KvPersonality;
class KvPersonalityTemplateData;

using KvParamValues = std::vector<std::pair<QString, QString>>;
using KvTemplateList = std::vector<const KvPersonalityTemplateData *>;

// The personality templates of one device-support library. The device
// arguments of the availability queries are the device's connection
// candidates (which answer whether a port reaches anything), its resource
// hierarchy, its catalogue record and the location asked about.
class IKvPersonalityTemplateMgr : private boost::noncopyable
{
public:
    // Returns a reference to a list held by the manager rather than a fresh copy, and is
    // non-const, unlike the lookups below.
    virtual const KvTemplateList &
    availableTemplates(const devicedb::KvConnectionCandidateFinder &finder,
                       const fitter::fitlib::KvResourceHierarchy &hierarchy,
                       const devicedb::KvDcDevice &device,
                       const fitter::fitlib::KvFitChipLocation &location) = 0;
    virtual const KvTemplateList &
    newestAvailableTemplates(const devicedb::KvConnectionCandidateFinder &finder,
                             const fitter::fitlib::KvResourceHierarchy &hierarchy,
                             const devicedb::KvDcDevice &device,
                             const fitter::fitlib::KvFitChipLocation &location) = 0;
    // Answers by a string key alone, without a device or version.
    virtual bool hasTemplate(const QString &key) const = 0;
    // Returns a fresh list by value and takes no device arguments.
    virtual KvTemplateList allTemplates() const = 0;
    // Failure comes back as the error alternative of the result.
    virtual KvResultOrError<std::shared_ptr<KvPersonality>>
    instantiate(const devicedb::KvConnectionCandidateFinder &finder,
                const fitter::fitlib::KvResourceHierarchy &hierarchy,
                const devicedb::KvDcDevice &device,
                const fitter::fitlib::KvFitChipLocation &location,
                const KvPersonalityTemplateData *personalityTemplate) = 0;
    // Builds from a template id, version and string pairs, with the location given as text, so no
    // device arguments are needed.
    virtual KvResultOrError<std::shared_ptr<KvPersonality>>
    createPersonalityFromTemplate(const QString &id, const KvVersion &version,
                                  const KvParamValues &values, const QString &location,
                                  const QString &lockReason) = 0;
    // Takes the error that stopped creation as its reason and, unlike
    // createPersonalityFromTemplate, has no error result, only a personality pointer.
    virtual std::shared_ptr<KvPersonality>
    createMissingPersonality(const QString &id, const KvVersion &version,
                             const KvParamValues &values, const QString &location,
                             const QString &lockReason, const KvError &reason) = 0;
    virtual const QHash<QString, QString> &templateUpdates() const = 0;
    virtual ~IKvPersonalityTemplateMgr() = default;
};

} // namespace personalities
} // namespace config_toolkit
} // namespace orvo
