#pragma once

#include "config_toolkit/filemanager/KvDeviceChangeSet.h"
#include "config_toolkit/filemanager/KvPersonalityState.h"

#include "config_toolkit/KvNotice.h"

#include "config/ipc/configurator_backend_types.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

class QMimeData;

namespace orvo {
namespace config_toolkit {

class KvDesignFileManager;

// The editor's gateway to one device of the open design. Everything the
// editor reads about the device and every change it makes to it goes through
// here to the backend. Two rules hold throughout:
// - no Thrift exception leaves the modifier: its text is shown at once or
//   becomes a failed KvErr;
// - an edit never changes the design itself: it records the state before and
//   after in an undo command and pushes it, and the push runs the change.
//   The direct edits (applyPersonalityState, setParamValue, setAliases,
//   applyFixup) are what the commands replay; they never emit, the commands
//   announce their change sets through emitChanges.
class KvDesignFileDeviceModifier : public QObject
{
    Q_OBJECT

public:
    // Keys of the lock-reason table.
    enum KvLockKind {
        // No personality may be enabled or replaced at the location.
        CANNOT_ENABLE = 1,
        // The configuration at the location may not be changed at all.
        READ_ONLY = 2,
    };
    using LockReasons = std::map<int, QStringList>;

    struct QStringHash
    {
        std::size_t operator()(const QString &text) const { return qHash(text); }
    };
    using SchematicView = std::unordered_map<QString, QString, QStringHash>;

    // The format-name prefix of personality drag data; the template id follows it.
    static const QString mimeFormatPrefix;
    // Bounds on drag data read from outside: anything larger is refused.
    static constexpr int maxMimeEntries = 4096;
    static constexpr int maxMimeBytes = 4 * 1024 * 1024;

    KvDesignFileDeviceModifier(KvDesignFileManager *manager, ::orvo::config::ipc::KvDcDevice device,
                               QObject *parent = nullptr);
    ~KvDesignFileDeviceModifier() override;

    const ::orvo::config::ipc::KvDcDevice &deviceRecord() const { return device; }

    // --- Reads ----------------------------------------------------------------
    ::orvo::config::ipc::KvPersonalityResult personality(const std::string &location);
    bool hasPersonality(const QString &location);
    std::vector<::orvo::config::ipc::KvPersonalityTemplate> availableTemplates(const QString &location);
    std::set<std::string> personalityLocations();
    std::vector<::orvo::config::ipc::KvLocationInfo> locations();
    // Breadth first over every tree; a default record when no location has the id.
    ::orvo::config::ipc::KvLocationInfo locationInfo(const std::string &id);
    QStringList aliases(const QString &location);
    QString codePreview(const QString &location);
    QString defaultName(const QString &location);
    QString schematicJson(int diagramType);
    QString schematicStylesJson(int diagramType);
    SchematicView schematicView(int diagramType);
    std::vector<std::string> locationItems(bool flagA, bool flagB, const std::string &location);
    std::vector<::orvo::config::ipc::KvHwResourceCategory> resourceCategories();
    // Not reported: an exception becomes a failed result carrying its text.
    ::orvo::config::ipc::KvErr applyRouteUpdate(const ::orvo::config::ipc::KvRouteUpdate &update);
    // Notices about the design as a whole, then about this device as a whole.
    std::vector<KvNotice> deviceNotices();

    // --- Templates and drag and drop -------------------------------------------
    // Every template, by name, then newest version first.
    std::vector<::orvo::config::ipc::KvParamChoice> templateChoices(const QString &location);
    // The newest version of each template name.
    std::vector<::orvo::config::ipc::KvParamChoice> latestTemplateChoices(const QString &location);
    bool canAcceptPersonality(const QString &location);
    void clearPlacementCache();
    bool canDropMimeData(const QMimeData *data, const QString &location);
    // A new object the caller owns.
    QMimeData *mimeData(const QString &location);
    static QString templateIdFromMime(const QMimeData *data);
    // The empty state for data that is not well-formed personality drag data.
    static KvPersonalityState personalityStateFromMime(const QMimeData *data);
    // Whether the data carries well-formed personality drag data (the empty
    // form included).
    static bool isWellFormedMime(const QMimeData *data);

    // --- Personality edits with undo --------------------------------------------
    void enablePersonality(std::function<void()> callback, const QString &location,
                           const QString &displayName, const QString &templateId);
    void disablePersonality(std::function<void()> callback, const QString &location,
                            const QString &displayName);
    void changePersonality(std::function<void()> callback, const QString &location,
                           const QString &displayName, const QString &templateId);
    void dropMimeData(std::function<void()> callback, const QString &undoText,
                      const QString &location, const QString &displayName, const QMimeData *data);
    void changeWithUndo(std::function<void()> callback, const QString &location,
                        const QString &locationDisplayName, const QString &paramId,
                        const QString &paramDisplayName, const QString &value);

    // The one direct edit of a location's personality: an empty template id
    // removes it, any other creates or replaces it.
    KvDeviceChangeSet applyPersonalityState(const std::string &location, const std::string &displayName,
                                            const KvPersonalityState &state);
    // --- Parameters, aliases, routes, resources --------------------------------
    KvDeviceChangeSet setParamValue(const std::string &location, const std::string &locationDisplayName,
                                    const std::string &paramId, const std::string &paramDisplayName,
                                    const std::string &value);
    KvDeviceChangeSet setAliases(const std::string &location, const std::string &displayName,
                                 const QStringList &aliases);
    KvDeviceChangeSet applyFixup(const ::orvo::config::ipc::KvFixup &fixup);
    void emitChanges(const KvDeviceChangeSet &changes);

    void updateAliases(std::function<void()> callback, const QString &location,
                       const QString &displayName, QStringList aliases);
    void resetParameters(std::function<void()> callback, const QString &location,
                         const QString &displayName);
    bool updateRoute(std::function<void()> callback, const ::orvo::config::ipc::KvRouteUpdate &update,
                     bool reportErrors);

    std::vector<::orvo::config::ipc::KvParam> parameters(const QString &location);
    QString templateId(const QString &location);
    ::orvo::config::ipc::KvRouteResult routes();
    LockReasons lockReasons(const ::orvo::config::ipc::KvLocationInfo &info);
    LockReasons lockReasons(const QString &location);
    static QString joinedMessages(const LockReasons &reasons, int key);
    void resourcesForFeature(const QString &feature,
                             std::vector<::orvo::config::ipc::KvLocationInfo> &resources,
                             bool checkLocks);
    std::vector<KvNotice> featureNotices(const QString &feature);

signals:
    void locationChanged(std::set<QString> ids);
    void paramValueChanged(std::set<QString> paramIds);

private:
    // The state that re-creates the location's current personality, its lock
    // reason included; the empty state for an empty location.
    KvPersonalityState currentState(const QString &location);
    // Shows a Thrift exception's text with empty informative and detailed texts.
    void showException(const char *what);
    // Adds to the change set every location that carries a personality in
    // exactly one of the two sets.
    static void addPersonalityDifference(const std::set<std::string> &before,
                                         const std::set<std::string> &after,
                                         KvDeviceChangeSet &changes);
    // Notices grouped by the first two entries of their location's path
    // (device id, location id); notices with a shorter path are left out.
    static std::map<std::pair<QString, QString>, std::vector<KvNotice>>
    noticesByOwner(const std::vector<KvNotice> &notices);

    KvDesignFileManager *manager;
    ::orvo::config::ipc::KvDcDevice device;
    std::unordered_map<std::string, bool> placementCache;
};

} // namespace config_toolkit
} // namespace orvo
