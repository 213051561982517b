/*
 * Swaps a location between two recorded personality states: redo applies the new state and undo
 * the old one, each through the device modifier. The changes the modifier returns are emitted at
 * once. An empty template id means no personality, so the same command covers adding, removing and
 * changing a personality.
 */
#include "KvUpdateLocationUndoCommand.h"

#include "KvBusyCursor.h"
#include "KvDesignFileDeviceModifier.h"

#include <utility>

namespace orvo {
namespace config_toolkit {

KvUpdateLocationUndoCommand::KvUpdateLocationUndoCommand(KvDesignFileDeviceModifier *modifier,
                                                         const QString &title,
                                                         std::function<void()> callback,
                                                         const QString &location,
                                                         const QString &displayName,
                                                         KvPersonalityState newState,
                                                         KvPersonalityState oldState)
    : modifier(modifier),
      callback(std::move(callback)),
      location(location),
      displayName(displayName),
      stateAfter(std::move(newState)),
      stateBefore(std::move(oldState))
{
    setText(title);
}

KvUpdateLocationUndoCommand::~KvUpdateLocationUndoCommand() = default;

void KvUpdateLocationUndoCommand::undo()
{
    apply(stateBefore);
}

void KvUpdateLocationUndoCommand::redo()
{
    apply(stateAfter);
}

void KvUpdateLocationUndoCommand::apply(const KvPersonalityState &state)
{
    // The callback runs first in both directions; an empty one is skipped.
    if (callback)
        callback();
    // The busy cursor lasts until apply returns, covering both the state change and the emit.
    KvBusyCursor busy;
    modifier->emitChanges(
        modifier->applyPersonalityState(location.toStdString(), displayName.toStdString(), state));
}

} // namespace config_toolkit
} // namespace orvo
