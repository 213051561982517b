#pragma once

#include <QString>
#include <QStringList>
#include <QUndoCommand>

#include <functional>

namespace orvo {
namespace config_toolkit {

class KvDesignFileDeviceModifier;

// Sets the new aliases of a location on redo and the old ones on undo.
class KvUpdateAliasesUndoCommand : public QUndoCommand
{
public:
    KvUpdateAliasesUndoCommand(KvDesignFileDeviceModifier *modifier, std::function<void()> callback,
                               const QString &location, const QString &displayName,
                               QStringList newAliases, QStringList oldAliases);
    ~KvUpdateAliasesUndoCommand() override;

    void undo() override;
    void redo() override;

private:
    void apply(const QStringList &aliases);

    KvDesignFileDeviceModifier *modifier;
    std::function<void()> callback;
    QString location;
    QString displayName;
    QStringList newAliases;
    QStringList oldAliases;
};

} // namespace config_toolkit
} // namespace orvo
