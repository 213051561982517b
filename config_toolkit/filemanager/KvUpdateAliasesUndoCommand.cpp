/*
 * Changes the aliases of one location as an undoable step. Redo sets the new list and undo the old
 * one, each time through the device modifier. The changes the modifier returns are emitted at
 * once.
 */
#include "KvUpdateAliasesUndoCommand.h"

#include "KvBusyCursor.h"
#include "KvDesignFileDeviceModifier.h"

#include <QCoreApplication>

#include <utility>

namespace orvo {
namespace config_toolkit {

KvUpdateAliasesUndoCommand::KvUpdateAliasesUndoCommand(KvDesignFileDeviceModifier *modifier,
                                                       std::function<void()> callback,
                                                       const QString &location,
                                                       const QString &displayName,
                                                       QStringList newAliases, QStringList oldAliases)
    : modifier(modifier),
      callback(std::move(callback)),
      location(location),
      displayName(displayName),
      newAliases(std::move(newAliases)),
      oldAliases(std::move(oldAliases))
{
    // The title names the location by its display name, filled into the %1 of the translated text.
    setText(QCoreApplication::translate("QObject", "'%1' Alias Changed").arg(displayName));
}

KvUpdateAliasesUndoCommand::~KvUpdateAliasesUndoCommand() = default;

void KvUpdateAliasesUndoCommand::undo()
{
    apply(oldAliases);
}

void KvUpdateAliasesUndoCommand::redo()
{
    apply(newAliases);
}

void KvUpdateAliasesUndoCommand::apply(const QStringList &aliases)
{
    // The callback runs before the aliases are set, in both directions; an empty callback is
    // skipped.
    if (callback)
        callback();
    KvBusyCursor busy;
    modifier->emitChanges(
        modifier->setAliases(location.toStdString(), displayName.toStdString(), aliases));
}

} // namespace config_toolkit
} // namespace orvo
