#include "KvDesignFileFixup.h"

#include "KvDesignFileManager.h"

#include <QCoreApplication>

#include <utility>

namespace orvo {
namespace config_toolkit {

KvDesignFileFixup::KvDesignFileFixup(KvDesignFileManager *manager, config::ipc::KvFixup fixup)
    : manager(manager), fixup(std::move(fixup))
{
}

void KvDesignFileFixup::apply(std::function<void()> callback)
{
    // The manager gets its own copy of the callback: the undo command it
    // pushes keeps it for every later undo and redo.
    manager->applyFixup(callback, fixup);
}

QString KvDesignFileFixup::description() const
{
    if (!fixup.description.empty())
        return QString::fromStdString(fixup.description);
    return QCoreApplication::translate("orvo::config_toolkit::KvDesignFileManager",
                                       "[No Description Provided]");
}

} // namespace config_toolkit
} // namespace orvo
