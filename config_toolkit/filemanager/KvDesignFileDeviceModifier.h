#pragma once

#include "config_toolkit/filemanager/KvDeviceChangeSet.h"

#include "config/ipc/configurator_backend_types.h"

#include <QObject>
#include <QString>

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace orvo {
namespace config_toolkit {

class KvDesignFileManager;

// The editor's gateway to one device of the open design: what the editor
// reads of the device and every change it makes to it go through here.
//
// This is the part the design-file manager needs: construction, the change
// signals, the reads it asks for, and the edits of fix-ups, which for now
// call the backend at once without an undo command and record each call.
class KvDesignFileDeviceModifier : public QObject
{
    Q_OBJECT

public:
    // One edit as it reached the modifier, for the manager's callers to
    // inspect until edits become undo commands.
    struct RecordedEdit
    {
        QString operation;
        QStringList arguments;
        bool hasCallback = false;
    };

    KvDesignFileDeviceModifier(KvDesignFileManager *manager, ::orvo::config::ipc::KvDcDevice device,
                               QObject *parent = nullptr);

    const ::orvo::config::ipc::KvDcDevice &deviceRecord() const { return device; }

    ::orvo::config::ipc::KvPersonalityResult personality(const std::string &location);
    std::vector<::orvo::config::ipc::KvLocationInfo> locations();
    std::vector<::orvo::config::ipc::KvPersonalityTemplate> availableTemplates(const QString &location);
    void clearPlacementCache();
    // The locations (breadth first over every tree) with a template whose id
    // contains the feature, case aside.
    void resourcesForFeature(const QString &feature,
                             std::vector<::orvo::config::ipc::KvLocationInfo> &resources,
                             bool checkLocks);

    void enablePersonality(std::function<void()> callback, const QString &location,
                           const QString &displayName, const QString &templateId);
    void disablePersonality(std::function<void()> callback, const QString &location,
                            const QString &displayName);
    void changeWithUndo(std::function<void()> callback, const QString &location,
                        const QString &locationDisplayName, const QString &paramId,
                        const QString &paramDisplayName, const QString &value);
    KvDeviceChangeSet applyFixup(const ::orvo::config::ipc::KvFixup &fixup);
    void emitChanges(const KvDeviceChangeSet &changes);

    const std::vector<RecordedEdit> &recordedEdits() const { return edits; }
    int placementCacheClears() const { return cacheClears; }

signals:
    void locationChanged(std::set<QString> ids);
    void paramValueChanged(std::set<QString> paramIds);

private:
    void showException(const char *what);

    KvDesignFileManager *manager;
    ::orvo::config::ipc::KvDcDevice device;
    std::vector<RecordedEdit> edits;
    int cacheClears = 0;
};

} // namespace config_toolkit
} // namespace orvo
