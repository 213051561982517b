#pragma once

#include "config_toolkit/KvError.h"
#include "config_toolkit/KvResultOrError.h"

#include <QString>

#include <boost/noncopyable.hpp>

#include <unordered_map>
#include <vector>

namespace orvo {
namespace config_toolkit {
namespace personalities {
class KvPersonality;
}
namespace config_hw {

// Parameter id to value text.
using KvParamValueMap = std::unordered_map<QString, QString>;

// One open design as the backend reaches it. Stand-in: the operations the
// migration manager uses, with the design manager's signatures; it lives
// beside its only user until the design manager, which sits above the
// migration library, takes it over.
class IKvDesignManager : private boost::noncopyable
{
public:
    virtual ~IKvDesignManager();

    // The ids of the design's device entries in file order.
    virtual std::vector<QString> deviceIds() = 0;
    // The location texts of the device's personalities.
    virtual std::vector<QString> personalities(const QString &deviceId) = 0;
    // The personality at the location (borrowed), null when there is none;
    // with reEvaluate the device's personalities are evaluated first.
    virtual KvResultOrError<personalities::KvPersonality *>
    personalityAt(const QString &deviceId, const QString &location, bool reEvaluate) = 0;
    // Keeps a personality of the same template at the location (its lock
    // reason set and the values applied); otherwise replaces whatever stands
    // there by a new one of the template with the values.
    virtual KvError setPersonality(const QString &deviceId, const QString &location,
                                   const QString &lockReason, const QString &templateId,
                                   const KvParamValueMap &values) = 0;
    // Sets one parameter of the personality at the location; code -1 with
    // "Unable to find personality for location: %1" when there is none, or
    // the parameter's own refusal.
    virtual KvError setParamValue(const QString &deviceId, const QString &location,
                                  const QString &paramReference, const QString &value) = 0;
};

} // namespace config_hw
} // namespace config_toolkit
} // namespace orvo
