/*
 * Converts the backend's notice records for the editor. Owner paths and dotted references become
 * locations built from entries picked by position, and root-cause errors are wrapped as editor
 * notices and rendered through the notice set view. Editor notices are bucketed by the device id
 * and location id of their path. Record equality walks every field, fix-ups included, so two lists
 * of records can be compared finding by finding.
 */
#include "KvDesignFileNotices.h"

#include "config_toolkit/ui/KvNoticeSetView.h"

#include <QCoreApplication>
#include <QStringList>

#include <algorithm>

namespace orvo {
namespace config_toolkit {

namespace {

QString ownerPathEntry(const std::vector<std::string> &ownerPath, std::size_t index)
{
    // Positions past the end give an empty string, so a path of three entries yields a device and
    // a location but an empty template and detail.
    return index < ownerPath.size() ? QString::fromStdString(ownerPath[index]) : QString();
}

bool sameFixupRecord(const config::ipc::KvFixup &first, const config::ipc::KvFixup &second)
{
    return first.action == second.action && first.fixupData == second.fixupData
        && first.description == second.description;
}

} // namespace

std::shared_ptr<KvLocation> locationFromOwnerPath(const std::vector<std::string> &ownerPath,
                                                  const std::string &ownerPathDisplay)
{
    // Entry 0 only says what kind of owner the path starts from.
    return std::make_shared<KvLocationInfoLocation>(
        ownerPathEntry(ownerPath, 1), ownerPathEntry(ownerPath, 2), ownerPathEntry(ownerPath, 3),
        ownerPathEntry(ownerPath, 4), QString::fromStdString(ownerPathDisplay));
}

std::unique_ptr<KvLocationInfoLocation> locationFromReference(const QString &deviceId,
                                                              const QString &reference)
{
    // Only the last dot splits: "a.b.c" gives location "a.b" and detail "c", and "a." gives
    // location "a" with an empty detail.
    const int dot = reference.lastIndexOf(QLatin1Char('.'));
    const QString locationId = dot < 0 ? reference : reference.left(dot);
    const QString detailId = dot < 0 ? reference : reference.mid(dot + 1);
    return std::make_unique<KvLocationInfoLocation>(deviceId, locationId, QString(), detailId,
                                                    QString());
}

std::unordered_map<QString, std::unordered_map<QString, std::vector<KvNotice>>>
groupNoticesByOwner(const std::vector<KvNotice> &notices)
{
    std::unordered_map<QString, std::unordered_map<QString, std::vector<KvNotice>>> grouped;
    for (const KvNotice &notice : notices) {
        const QStringList path = notice.location->path();
        // Application-wide notices have no device and no location.
        if (path.size() < 2)
            continue;
        // operator[] creates the inner map and vector on first use, so each device and location
        // present gets one bucket, with its notices in input order.
        grouped[path.at(0)][path.at(1)].push_back(notice);
    }
    return grouped;
}

QString codeGenerationErrorsHtml(const std::vector<config::ipc::KvNotice> &notices)
{
    std::vector<KvNotice> errors;
    for (const config::ipc::KvNotice &record : notices) {
        // Records of any other severity, and errors that are not root causes, are dropped; the
        // notices built here carry no location.
        if (record.severity == config::ipc::KvNoticeSeverity::ERROR && record.isRootCause)
            errors.emplace_back(errorNoticeType(), nullptr, QString::fromStdString(record.message));
    }
    if (errors.empty())
        return QString();
    // The closing sentence is looked up under the KvDesignFileManager translation context, so it
    // shares that class's translations.
    return KvNoticeSetView::noticesToHtml(errors, 3)
        + QCoreApplication::translate("orvo::config_toolkit::KvDesignFileManager",
                                      "See the 'Notice List' for a detailed list.");
}

std::string fixupDataValue(const std::map<config::ipc::KvFixupDataKey::type, std::string> &data,
                           int key)
{
    // The integer key is cast to the map's key type, so callers may pass a plain enum value.
    const auto found = data.find(static_cast<config::ipc::KvFixupDataKey::type>(key));
    return found == data.end() ? std::string() : found->second;
}

bool sameNotice(const config::ipc::KvNotice &first, const config::ipc::KvNotice &second)
{
    // The four-iterator form of std::equal also requires equal fix-up counts and compares fix-ups
    // in order, so the same fix-ups in another order count as different.
    return first.ownerPath == second.ownerPath && first.severity == second.severity
        && first.message == second.message
        && std::equal(first.fixups.begin(), first.fixups.end(), second.fixups.begin(),
                      second.fixups.end(), sameFixupRecord)
        && first.isRootCause == second.isRootCause
        && first.ownerPathDisplay == second.ownerPathDisplay;
}

} // namespace config_toolkit
} // namespace orvo
