#pragma once

#include <QString>

namespace orvo {
namespace config_toolkit {

// A repair that can be attached to a notice. Notices only carry fix-ups;
// whoever shows the notice decides when to apply one.
class KvNoticeFixup
{
public:
    virtual void apply() = 0;
    virtual QString description() const = 0;
    virtual ~KvNoticeFixup() = default;
};

} // namespace config_toolkit
} // namespace orvo
