#pragma once

#include "KvParam.h"

namespace orvo {
namespace config_toolkit {
namespace parameters {

class KvParamTemplateSignal;

// A signal parameter: its value lists the ports the signal is connected to.
// Stand-in: keeps the text like any parameter until the design context that
// answers its connections is there.
class KvParamSignal : public KvParam
{
    Q_OBJECT
public:
    explicit KvParamSignal(const KvParamTemplateSignal &paramTemplate, QObject *parent = nullptr);
    KvParamType type() const override { return KvParamType::SIGNAL; }
};

} // namespace parameters
} // namespace config_toolkit
} // namespace orvo
