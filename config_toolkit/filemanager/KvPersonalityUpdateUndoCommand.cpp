#include "KvPersonalityUpdateUndoCommand.h"

#include "KvDesignFileManager.h"
#include "KvDesignFileUserPrompts.h"

#include <QCoreApplication>

#include <thrift/Thrift.h>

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
    try {
        manager->backend()->migrateDesign(updateReport, false);
    } catch (const apache::thrift::TException &e) {
        // A push must not throw: the report stays empty and the user is told.
        manager->prompts()->showError(QString::fromUtf8(e.what()), QString(), QString());
    }
}

} // namespace config_toolkit
} // namespace orvo
