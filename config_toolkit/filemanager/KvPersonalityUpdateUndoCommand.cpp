#include "KvPersonalityUpdateUndoCommand.h"

#include "KvDesignFileManager.h"

#include <QCoreApplication>

namespace orvo {
namespace config_toolkit {

KvPersonalityUpdateUndoCommand::KvPersonalityUpdateUndoCommand(KvDesignFileManager *manager)
    : manager(manager)
{
    setText(QCoreApplication::translate("QObject", "Update Personalities"));
}

KvPersonalityUpdateUndoCommand::~KvPersonalityUpdateUndoCommand() = default;

void KvPersonalityUpdateUndoCommand::undo()
{
}

void KvPersonalityUpdateUndoCommand::redo()
{
    updateReport = ::orvo::config::ipc::KvPersonalityUpdateReport();
    manager->backend()->migrateDesign(updateReport, false);
}

} // namespace config_toolkit
} // namespace orvo
