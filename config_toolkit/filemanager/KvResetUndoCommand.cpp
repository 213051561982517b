/*
 * Resets a location's personality to its template defaults as one undoable step. The constructor
 * copies the current personality into savedState (template, core, lock reason, parameter values)
 * and keeps the raw parameter list in savedParams. Redo removes the personality and recreates it
 * from the saved template with no parameter values. Undo removes it and recreates the saved state.
 * Both directions merge the change sets of their two steps and emit them once.
 */
#include "KvResetUndoCommand.h"

#include "KvBusyCursor.h"
#include "KvDesignFileDeviceModifier.h"

#include <utility>

namespace orvo {
namespace config_toolkit {

KvResetUndoCommand::KvResetUndoCommand(KvDesignFileDeviceModifier *modifier, const QString &title,
                                       std::function<void()> callback, const QString &location,
                                       const QString &displayName)
    : modifier(modifier), callback(std::move(callback)), location(location), displayName(displayName)
{
    setText(title);
    const config::ipc::KvPersonalityResult current = modifier->personality(location.toStdString());
    if (!current.error.success) {
        // Nothing known to restore: the stack deletes the command unrun.
        setObsolete(true);
        return;
    }
    // A location without a personality leaves savedState empty, so both directions end with the
    // location bare.
    if (!current.__isset.personality)
        return;
    savedState.templateId = current.personality.templateData.id;
    savedState.owningCore = current.personality.owningCore;
    savedState.lockReason = current.personality.lockReason;
    savedParams = current.personality.parameters;
    for (const config::ipc::KvParam &param : savedParams)
        savedState.paramValues[param.id] = param.value;
}

KvResetUndoCommand::~KvResetUndoCommand() = default;

bool KvResetUndoCommand::sameParameters(const std::vector<config::ipc::KvParam> &first,
                                        const std::vector<config::ipc::KvParam> &second)
{
    // The generated record equality compares every field in declaration
    // order, optional fields by their set flags and then their values, and
    // doubles with ==, so a NaN bound never compares equal.
    return first == second;
}

void KvResetUndoCommand::undo()
{
    if (callback)
        callback();
    KvBusyCursor busy;
    const std::string where = location.toStdString();
    const std::string name = displayName.toStdString();
    // The empty state removes the personality, so the saved state is then applied to a bare
    // location.
    KvDeviceChangeSet changes = modifier->applyPersonalityState(where, name, KvPersonalityState());
    const KvDeviceChangeSet recreated = modifier->applyPersonalityState(where, name, savedState);
    // Locations and parameter ids touched by either step are united, so listeners hear of both in
    // one emit.
    changes.locations.insert(recreated.locations.begin(), recreated.locations.end());
    changes.paramIds.insert(recreated.paramIds.begin(), recreated.paramIds.end());
    modifier->emitChanges(changes);
}

void KvResetUndoCommand::redo()
{
    KvBusyCursor busy;
    const std::string where = location.toStdString();
    const std::string name = displayName.toStdString();
    KvDeviceChangeSet changes = modifier->applyPersonalityState(where, name, KvPersonalityState());
    // Only the template, core and lock reason are carried over; the empty paramValues lets the
    // recreated personality take its defaults.
    KvPersonalityState defaults;
    defaults.templateId = savedState.templateId;
    defaults.owningCore = savedState.owningCore;
    defaults.lockReason = savedState.lockReason;
    const KvDeviceChangeSet recreated = modifier->applyPersonalityState(where, name, defaults);
    changes.locations.insert(recreated.locations.begin(), recreated.locations.end());
    changes.paramIds.insert(recreated.paramIds.begin(), recreated.paramIds.end());
    // When the defaults equal the saved parameters, the reset changed nothing and the obsolete
    // command is dropped by the stack. Only a real change runs the callback, and here it runs
    // after the work, unlike in undo.
    if (sameParameters(modifier->parameters(location), savedParams))
        setObsolete(true);
    else if (callback)
        callback();
    modifier->emitChanges(changes);
}

} // namespace config_toolkit
} // namespace orvo
