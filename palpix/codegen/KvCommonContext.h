#pragma once

#include "palpix/codegen/KvRegGroup.h"

namespace orvo {
namespace palpix {

class KvRegister;

// The common part of the tuning data: configuration id, tuner command and
// status, callbacks (NULL in the generated data), time stamps and the
// modulator clock dividers.
class KvCommonContext : public KvRegGroup
{
public:
    explicit KvCommonContext(KvConfiguration *configuration);

    void populate() override;

    KvRegister *configId() const { return m_configId; }

private:
    KvRegister *m_configId = nullptr;
};

} // namespace palpix
} // namespace orvo
