/*
 * Undoes and redoes a parameter change by handing one of two stored fix-ups to the design file
 * manager. The manager applies the fix-up at once, and the changes it returns are then emitted.
 */
#include "KvFixupUndoCommand.h"

#include "KvBusyCursor.h"
#include "KvDesignFileManager.h"

#include <utility>

namespace orvo {
namespace config_toolkit {

KvFixupUndoCommand::KvFixupUndoCommand(KvDesignFileManager *manager, const QString &title,
                                       std::function<void()> callback,
                                       config::ipc::KvFixup redoFixup, config::ipc::KvFixup undoFixup)
    : manager(manager),
      callback(std::move(callback)),
      redoFixup(std::move(redoFixup)),
      undoFixup(std::move(undoFixup))
{
    setText(title);
}

KvFixupUndoCommand::~KvFixupUndoCommand() = default;

void KvFixupUndoCommand::undo()
{
    apply(undoFixup);
}

void KvFixupUndoCommand::redo()
{
    apply(redoFixup);
}

void KvFixupUndoCommand::apply(const config::ipc::KvFixup &fixup)
{
    // The callback runs before the fix-up, on undo and redo alike; an empty callback is skipped.
    if (callback)
        callback();
    KvBusyCursor busy;
    manager->emitChanges(manager->applyFixupNow(fixup));
}

} // namespace config_toolkit
} // namespace orvo
