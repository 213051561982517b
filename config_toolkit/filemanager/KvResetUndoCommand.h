#pragma once

#include "config_toolkit/filemanager/KvPersonalityState.h"

#include "config/ipc/configurator_backend_types.h"

#include <QString>
#include <QUndoCommand>

#include <functional>
#include <vector>

namespace orvo {
namespace config_toolkit {

class KvDesignFileDeviceModifier;

// Resets a personality's parameters by removing it and creating it again
// from the same template with the engine's defaults. The state before is
// read at construction; a reset that changes nothing marks itself obsolete so
// that the stack drops it, and one whose personality cannot be read never runs.
class KvResetUndoCommand : public QUndoCommand
{
public:
    KvResetUndoCommand(KvDesignFileDeviceModifier *modifier, const QString &title,
                       std::function<void()> callback, const QString &location,
                       const QString &displayName);
    ~KvResetUndoCommand() override;

    void undo() override;
    void redo() override;

    // Field-by-field equality of parameter lists, in order.
    static bool sameParameters(const std::vector<::orvo::config::ipc::KvParam> &first,
                               const std::vector<::orvo::config::ipc::KvParam> &second);

private:
    KvDesignFileDeviceModifier *modifier;
    std::function<void()> callback;
    QString location;
    QString displayName;
    KvPersonalityState savedState;
    std::vector<::orvo::config::ipc::KvParam> savedParams;
};

} // namespace config_toolkit
} // namespace orvo
