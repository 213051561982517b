#pragma once

#include <QString>

#include <functional>

namespace orvo {
namespace config_toolkit {

// A repair that can be attached to a notice. Notices only carry fix-ups;
// whoever shows the notice decides when to apply one.
class KvNoticeFixup
{
public:
    // The callback runs whenever the change the fix-up makes is done (and,
    // where the change can be undone, each time it is undone or redone), so
    // that the caller can refresh what it shows; it may be empty.
    virtual void apply(std::function<void()> callback) = 0;
    virtual QString description() const = 0;
    virtual ~KvNoticeFixup() = default;
};

} // namespace config_toolkit
} // namespace orvo
