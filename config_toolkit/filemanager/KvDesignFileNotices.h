#pragma once

#include "config_toolkit/filemanager/KvLocationInfoLocation.h"

#include "config_toolkit/KvNotice.h"

#include "config/ipc/configurator_backend_types.h"

#include <QString>

#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

// Turning the backend's notice records into what the editor shows: their
// locations, the summary of code-generation errors, the grouping by device
// and location, and the record equality that tells whether a finding was
// already there at the last code generation.
namespace orvo {
namespace config_toolkit {

// The location of a record's owner path. The first entry names the kind of
// owner and is not kept; entries 2 to 5 are device, location, template and
// detail (empty when the path is shorter); later entries are ignored.
std::shared_ptr<KvLocation> locationFromOwnerPath(const std::vector<std::string> &ownerPath,
                                                  const std::string &ownerPathDisplay);

// A location of the device from a dotted reference: the text before the last
// "." is the location id, the text after it the detail id. Without a dot
// both are the whole reference.
std::unique_ptr<KvLocationInfoLocation> locationFromReference(const QString &deviceId,
                                                              const QString &reference);

// Notices by the first two entries of their location's path (device id, then
// location id); notices whose path is shorter are left out. Every notice
// must carry a location.
std::unordered_map<QString, std::unordered_map<QString, std::vector<KvNotice>>>
groupNoticesByOwner(const std::vector<KvNotice> &notices);

// The root-cause errors of the records as HTML, at most three of them,
// followed by a pointer to the notice list; empty when there is none.
QString codeGenerationErrorsHtml(const std::vector<::orvo::config::ipc::KvNotice> &notices);

// The text under the key of a fix-up's data, empty when the key is absent.
std::string
fixupDataValue(const std::map<::orvo::config::ipc::KvFixupDataKey::type, std::string> &data,
               int key);

// Whether two records report the same finding: owner path, severity,
// message, fix-ups (action, data and description, pairwise), root-cause flag
// and owner path display text all equal.
bool sameNotice(const ::orvo::config::ipc::KvNotice &first,
                const ::orvo::config::ipc::KvNotice &second);

} // namespace config_toolkit
} // namespace orvo
