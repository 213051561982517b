#pragma once

#include "config_toolkit/KvNoticeFixup.h"

#include "config/ipc/configurator_backend_types.h"

#include <QString>

#include <functional>

namespace orvo {
namespace config_toolkit {

class KvDesignFileManager;

// A fix-up the backend offers with a notice, applied as an undoable edit
// through the manager that converted the notice. It keeps a plain pointer to
// that manager: the notice lists that hold fix-ups are replaced whenever the
// backend's content changes, long before the manager goes.
class KvDesignFileFixup : public KvNoticeFixup
{
public:
    KvDesignFileFixup(KvDesignFileManager *manager, ::orvo::config::ipc::KvFixup fixup);

    void apply(std::function<void()> callback) override;
    QString description() const override;

    KvDesignFileManager *manager;
    ::orvo::config::ipc::KvFixup fixup;
};

} // namespace config_toolkit
} // namespace orvo
