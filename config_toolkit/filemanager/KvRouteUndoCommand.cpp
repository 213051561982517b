/*
 * Records a routing change as two route updates, applying the new one on redo and the old one on
 * undo through the device modifier, after the optional callback.
 */
#include "KvRouteUndoCommand.h"

#include "KvBusyCursor.h"
#include "KvDesignFileDeviceModifier.h"

#include <QCoreApplication>

#include <utility>

namespace orvo {
namespace config_toolkit {

KvRouteUndoCommand::KvRouteUndoCommand(KvDesignFileDeviceModifier *modifier,
                                       std::function<void()> callback,
                                       config::ipc::KvRouteUpdate newUpdate,
                                       config::ipc::KvRouteUpdate oldUpdate)
    : modifier(modifier),
      callback(std::move(callback)),
      newUpdate(std::move(newUpdate)),
      oldUpdate(std::move(oldUpdate)),
      outcome(KvError::success())
{
    setText(QCoreApplication::translate("QObject", "Routing Changed"));
}

KvRouteUndoCommand::~KvRouteUndoCommand() = default;

void KvRouteUndoCommand::undo()
{
    apply(oldUpdate);
}

void KvRouteUndoCommand::redo()
{
    apply(newUpdate);
}

void KvRouteUndoCommand::apply(const config::ipc::KvRouteUpdate &update)
{
    if (callback)
        callback();
    KvBusyCursor busy;
    const config::ipc::KvErr result = modifier->applyRouteUpdate(update);
    // Only the latest step's outcome is kept; a failure becomes code -1 with the backend's
    // message, which result() hands back.
    outcome = result.success ? KvError::success()
                             : KvError(-1, QString::fromStdString(result.message));
}

} // namespace config_toolkit
} // namespace orvo
