#pragma once

#include "config_toolkit/KvDesignNotice.h"
#include "config_toolkit/KvFixupSpec.h"

#include <QString>

#include <cstddef>
#include <vector>

namespace orvo {
namespace config_toolkit {
namespace config_hw {
struct KvDeviceDesignData;
}
namespace personalities {
class KvPersonality;
class KvPersonalityTemplateData;
} // namespace personalities
namespace validation {

// Whether a notice with the message, about the device, is a root cause in
// the list being built. A message naming an undefined identifier or a failed
// parameter evaluation usually follows from another problem, but only when
// such a problem of the same device is already listed: otherwise it is the
// first sign of a fault (a template rule naming something that does not
// exist) and must stop the fitter itself.
bool isRootCause(const std::vector<KvDesignNotice> &notices, const QString &deviceId,
                 const QString &message);
// The device a notice's owner path names ("hw", device id, ...), else empty.
QString noticeDeviceId(const KvDesignNotice &notice);
// Appends the notice with its root-cause flag decided against the list.
void appendNotice(std::vector<KvDesignNotice> &notices, KvDesignNotice notice);
// Drops every notice equal to an earlier one; the rest keep their order.
void removeDuplicateNotices(std::vector<KvDesignNotice> &notices);

// The texts of the range joined with the separator between neighbours.
template<typename Iterator>
QString joinStrings(Iterator first, Iterator last, const QString &separator)
{
    QString joined;
    for (Iterator it = first; it != last; ++it) {
        if (it != first)
            joined += separator;
        joined += *it;
    }
    return joined;
}

// "name-version" of a template, the version in full.
QString templateNameVersion(const personalities::KvPersonalityTemplateData &personalityTemplate);
// Whether the personality carries the placeholder of a template that was not
// found when the design was read.
bool isMissingTemplate(const personalities::KvPersonality *personality);
// The owner path of a personality's notices as the notice takes it.
std::vector<QString> personalityOwnerPath(const personalities::KvPersonality &personality,
                                          const QString &deviceId, const QString &item = QString());
// makeOwnerPath as the notice takes it.
std::vector<QString> locationOwnerPath(const QString &deviceId, const QString &location);

// The enable fix-ups for the location of the device: one per newest
// template available there that has the parameter (or lists it as a mux
// common port); every such template when the id is empty.
std::vector<KvFixupSpec> enableBlockFixups(const config_hw::KvDeviceDesignData *device,
                                           const QString &location, const QString &paramId);
// The newest templates available at the parsed location of the device, in
// template order; none when the device has no template manager or
// candidates.
std::vector<const personalities::KvPersonalityTemplateData *>
newestTemplatesAt(const config_hw::KvDeviceDesignData *device, const QString &location);

} // namespace validation
} // namespace config_toolkit
} // namespace orvo
