#pragma once

#include "config/ipc/configurator_backend_types.h"

#include <QUndoCommand>

namespace orvo {
namespace config_toolkit {

class KvDesignFileManager;

// Gives the migration of a design's personalities to their newest templates
// a place in the undo history. Its redo migrates through the backend and
// keeps the report; undo cannot take a migration back and does nothing, so
// the manager empties the history after the push (see updatePersonalities).
class KvPersonalityUpdateUndoCommand : public QUndoCommand
{
public:
    explicit KvPersonalityUpdateUndoCommand(KvDesignFileManager *manager);
    ~KvPersonalityUpdateUndoCommand() override;

    void undo() override;
    void redo() override;

    const ::orvo::config::ipc::KvPersonalityUpdateReport &report() const { return updateReport; }

private:
    KvDesignFileManager *manager;
    ::orvo::config::ipc::KvPersonalityUpdateReport updateReport;
};

} // namespace config_toolkit
} // namespace orvo
