#pragma once

#include "config/ipc/configurator_backend_types.h"

#include <QString>
#include <QUndoCommand>

#include <functional>

namespace orvo {
namespace config_toolkit {

class KvDesignFileManager;

// A parameter change recorded as two fix-ups, applied through the manager so
// that each step reaches the modifier of the fix-up's device.
class KvFixupUndoCommand : public QUndoCommand
{
public:
    KvFixupUndoCommand(KvDesignFileManager *manager, const QString &title,
                       std::function<void()> callback, ::orvo::config::ipc::KvFixup redoFixup,
                       ::orvo::config::ipc::KvFixup undoFixup);
    ~KvFixupUndoCommand() override;

    void undo() override;
    void redo() override;

private:
    void apply(const ::orvo::config::ipc::KvFixup &fixup);

    KvDesignFileManager *manager;
    std::function<void()> callback;
    ::orvo::config::ipc::KvFixup redoFixup;
    ::orvo::config::ipc::KvFixup undoFixup;
};

} // namespace config_toolkit
} // namespace orvo
