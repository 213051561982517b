#pragma once

#include "config_toolkit/filemanager/KvPersonalityState.h"

#include <QString>
#include <QUndoCommand>

#include <functional>

namespace orvo {
namespace config_toolkit {

class KvDesignFileDeviceModifier;

// Places one recorded personality state at a location on redo and the other
// on undo; an empty state removes the personality.
class KvUpdateLocationUndoCommand : public QUndoCommand
{
public:
    KvUpdateLocationUndoCommand(KvDesignFileDeviceModifier *modifier, const QString &title,
                                std::function<void()> callback, const QString &location,
                                const QString &displayName, KvPersonalityState newState,
                                KvPersonalityState oldState);
    ~KvUpdateLocationUndoCommand() override;

    void undo() override;
    void redo() override;

    const KvPersonalityState &newState() const { return stateAfter; }
    const KvPersonalityState &oldState() const { return stateBefore; }

private:
    void apply(const KvPersonalityState &state);

    KvDesignFileDeviceModifier *modifier;
    std::function<void()> callback;
    QString location;
    QString displayName;
    KvPersonalityState stateAfter;
    KvPersonalityState stateBefore;
};

} // namespace config_toolkit
} // namespace orvo
