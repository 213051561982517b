// The design-file manager's queries over the open design: its notices as
// editor notices, where a personality is placed, configurator data, and the
// update of personalities to their newest templates.
#include "KvDesignFileManager.h"

#include "KvDesignFileDeviceModifier.h"
#include "KvDesignFileFixup.h"
#include "KvDesignFileNotices.h"
#include "KvDesignFileUserPrompts.h"
#include "KvPersonalityUpdateUndoCommand.h"

#include "config_toolkit/ipc/impl/KvBackendResults.h"

#include "config_toolkit/KvHashCombine.h"

#include <QUndoStack>

#include <thrift/Thrift.h>

#include <algorithm>
#include <cstdint>
#include <deque>
#include <functional>
#include <unordered_set>

namespace orvo {
namespace config_toolkit {

namespace {

// A design can hold thousands of notices, each compared with every record
// kept from the last generation: the records are looked up by a hash of
// the fields that take part in their equality.
struct NoticeHash
{
    // Every field sameNotice compares must be hashed from the same values, or equal notices would
    // fall into different buckets and never match. Fix-ups count only by their number, so notices
    // that differ only in fix-up contents share a bucket and are told apart by sameNotice.
    std::size_t operator()(const config::ipc::KvNotice *notice) const
    {
        std::uint64_t seed = 0;
        const std::hash<std::string> text;
        for (const std::string &entry : notice->ownerPath)
            hashCombine(seed, text(entry));
        hashCombine(seed, hashWidened(notice->severity));
        hashCombine(seed, text(notice->message));
        hashCombine(seed, notice->isRootCause ? 1 : 0);
        hashCombine(seed, text(notice->ownerPathDisplay));
        hashCombine(seed, notice->fixups.size());
        return std::size_t(seed);
    }
};

struct NoticeEqual
{
    bool operator()(const config::ipc::KvNotice *a, const config::ipc::KvNotice *b) const
    {
        return sameNotice(*a, *b);
    }
};

using NoticeSet = std::unordered_set<const config::ipc::KvNotice *, NoticeHash, NoticeEqual>;

// The set holds pointers into the vector: it is valid only while that vector is neither resized,
// reordered nor destroyed. Buckets are reserved up front for the vector's size.
NoticeSet noticeSet(const std::vector<config::ipc::KvNotice> &notices)
{
    NoticeSet set(notices.size());
    for (const config::ipc::KvNotice &notice : notices)
        set.insert(&notice);
    return set;
}

} // namespace

// Returns an empty list when no design is open or there is no backend, and also after a backend
// failure, which is shown to the user.
std::vector<KvNotice> KvDesignFileManager::notices()
{
    std::vector<KvNotice> result;
    if (fileName().isEmpty() || !backend())
        return result;
    std::vector<config::ipc::KvNotice> records;
    try {
        backend()->getNotices(records);
    } catch (const apache::thrift::TException &e) {
        showBackendError(QString::fromUtf8(e.what()));
        return result;
    }

    {
        // Generation records that the backend no longer reports are dropped, so a notice that went
        // away and later comes back counts as new. This set points into the local records and ends
        // with this block.
        const NoticeSet current = noticeSet(records);
        knownGenerationNotices.erase(
            std::remove_if(knownGenerationNotices.begin(), knownGenerationNotices.end(),
                           [&current](const config::ipc::KvNotice &known) {
                               return current.count(&known) == 0;
                           }),
            knownGenerationNotices.end());
    }
    // Built only after the erase, because remove_if moves elements and pointers taken earlier
    // would point at other records.
    const NoticeSet known = noticeSet(knownGenerationNotices);

    result.reserve(records.size());
    for (const config::ipc::KvNotice &record : records) {
        // Each fix-up is wrapped with this manager, so applying it later goes through applyFixup
        // and its device's modifier.
        std::vector<std::shared_ptr<KvNoticeFixup>> fixups;
        fixups.reserve(record.fixups.size());
        for (const config::ipc::KvFixup &fixup : record.fixups)
            fixups.push_back(std::make_shared<KvDesignFileFixup>(this, fixup));
        const KvNoticeType *type;
        // Root-cause errors not seen at the last generation become tasks. Example: a root-cause
        // ERROR that was also reported right after the last generation becomes an Error notice,
        // while one that appeared since becomes a Task; a WARNING that is not a root cause is
        // always a side effect, whatever its severity.
        if (!record.isRootCause)
            type = &sideEffectNoticeType();
        else if (record.severity == config::ipc::KvNoticeSeverity::ERROR
                 && known.count(&record) == 0)
            type = &taskNoticeType();
        else if (record.severity >= config::ipc::KvNoticeSeverity::ERROR
                 && record.severity <= config::ipc::KvNoticeSeverity::INFO)
            type = &noticeTypeForSeverity(record.severity);
        else
            // A severity this editor does not know still reaches the user.
            type = &infoNoticeType();
        result.emplace_back(*type, locationFromOwnerPath(record.ownerPath, record.ownerPathDisplay),
                            QString::fromStdString(record.message), std::move(fixups));
    }
    return result;
}

std::unique_ptr<KvLocationInfoLocation>
KvDesignFileManager::locationOfPersonality(const QString &identifierName)
{
    const std::string wanted = identifierName.toStdString();
    // Walks each device's location trees breadth-first, devices in designDevices order, roots
    // before their children; the first location whose personality has the wanted identifier name
    // wins. Devices without a modifier are skipped.
    for (const config::ipc::KvDcDevice &device : designDevices()) {
        const auto found = deviceModifiers.find(QString::fromStdString(device.id));
        if (found == deviceModifiers.end())
            continue;
        KvDesignFileDeviceModifier *modifier = found->second.get();
        const std::vector<config::ipc::KvLocationInfo> trees = modifier->locations();
        // Holds pointers into trees, which lives only for this device's iteration; the queue is
        // always emptied, or the function returns, before trees is destroyed.
        std::deque<const config::ipc::KvLocationInfo *> queue;
        for (const config::ipc::KvLocationInfo &root : trees)
            queue.push_back(&root);
        while (!queue.empty()) {
            const config::ipc::KvLocationInfo *location = queue.front();
            queue.pop_front();
            // The identifier name is the personality's own: read it without
            // evaluating the device once per location.
            config::ipc::KvPersonalityResult placed;
            try {
                backend()->getPersonalityInfo(placed, location->id, device.id);
            } catch (const apache::thrift::TException &e) {
                showBackendError(QString::fromUtf8(e.what()));
                // A backend failure ends the whole search, not just this device.
                return nullptr;
            }
            // Locations with no personality or with an error result are not matches, but their
            // children are still searched.
            if (placed.error.success && placed.__isset.personality
                && placed.personality.identifierName == wanted) {
                // The last two fields are left empty: only device, location and template id are
                // known here.
                return std::make_unique<KvLocationInfoLocation>(
                    QString::fromStdString(device.id), QString::fromStdString(location->id),
                    QString::fromStdString(placed.personality.templateData.id), QString(),
                    QString());
            }
            for (const config::ipc::KvLocationInfo &child : location->children)
                queue.push_back(&child);
        }
    }
    return nullptr;
}

// Falls back to the default when there is no backend, when the backend call fails, or when the
// configurator has no block with that name.
QString KvDesignFileManager::configuratorCustomData(const QString &configurator,
                                                    const QString &name,
                                                    const QString &defaultValue)
{
    if (!backend())
        return defaultValue;
    std::map<std::string, std::string> blocks;
    try {
        backend()->getConfiguratorCustomData(blocks, configurator.toStdString());
    } catch (const apache::thrift::TException &e) {
        showBackendError(QString::fromUtf8(e.what()));
        return defaultValue;
    }
    const auto found = blocks.find(name.toStdString());
    return found == blocks.end() ? defaultValue : QString::fromStdString(found->second);
}

void KvDesignFileManager::setConfiguratorCustomData(const QString &configurator,
                                                    const QString &name, const QString &data)
{
    // Without a backend the same error the backend reports for a missing design is shown, so both
    // cases read alike to the user.
    config::ipc::KvErr result;
    if (!backend()) {
        result = config_toolkit::ipc::impl::noDesignFileOpenErr();
    } else {
        try {
            backend()->setConfiguratorCustomData(result, configurator.toStdString(),
                                                 name.toStdString(), data.toStdString());
        } catch (const apache::thrift::TException &e) {
            result.success = false;
            result.message = e.what();
        }
    }
    if (!result.success) {
        showBackendError(QString::fromStdString(result.message));
        return;
    }
    // The data changed the design without a command: without this, closing
    // would not ask to save it.
    undoStack()->resetClean();
}

// A preview only asks the backend to migrate with preview set and returns its report, leaving the
// undo stack untouched.
config::ipc::KvPersonalityUpdateReport KvDesignFileManager::updatePersonalities(bool previewOnly)
{
    config::ipc::KvPersonalityUpdateReport report;
    if (!backend()) {
        // The answer the backend gives without a design.
        config::ipc::KvPersonalityUpdateItem item;
        // A single FAILED item carries the no-design message, in the shape the backend itself
        // would return.
        item.__set_status(config::ipc::KvPersonalityUpdateStatus::FAILED);
        item.__set_message(config_toolkit::ipc::impl::noDesignFileOpenErr().message);
        report.items.push_back(item);
        return report;
    }
    if (previewOnly) {
        backend()->migrateDesign(report, true);
        return report;
    }
    // QUndoStack::push takes ownership of the command and runs its redo, which performs the
    // migration; the report is read while the command is still on the stack, before
    // resetUndoStack.
    auto *command = new KvPersonalityUpdateUndoCommand(this);
    undoStack()->push(command);
    report = command->report();
    // Undo cannot take a migration back, so the history before it is gone;
    // the migrated design is not saved yet.
    resetUndoStack();
    undoStack()->resetClean();
    // Placements may have moved in the migration, so each modifier's cached placements are dropped
    // before the full refresh is requested.
    for (auto &entry : deviceModifiers)
        entry.second->clearPlacementCache();
    emit completeRefreshRequired();
    return report;
}

} // namespace config_toolkit
} // namespace orvo
