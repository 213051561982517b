#pragma once

#include "config_toolkit/KvError.h"

#include "config/ipc/configurator_backend_types.h"

#include <QUndoCommand>

#include <functional>

namespace orvo {
namespace config_toolkit {

class KvDesignFileDeviceModifier;

// Applies one route update on redo and the route's previous state on undo,
// keeping the outcome of the last step for the pusher to read.
class KvRouteUndoCommand : public QUndoCommand
{
public:
    KvRouteUndoCommand(KvDesignFileDeviceModifier *modifier, std::function<void()> callback,
                       ::orvo::config::ipc::KvRouteUpdate newUpdate,
                       ::orvo::config::ipc::KvRouteUpdate oldUpdate);
    ~KvRouteUndoCommand() override;

    void undo() override;
    void redo() override;

    const KvError &result() const { return outcome; }

private:
    void apply(const ::orvo::config::ipc::KvRouteUpdate &update);

    KvDesignFileDeviceModifier *modifier;
    std::function<void()> callback;
    ::orvo::config::ipc::KvRouteUpdate newUpdate;
    ::orvo::config::ipc::KvRouteUpdate oldUpdate;
    KvError outcome;
};

} // namespace config_toolkit
} // namespace orvo
