#pragma once

#include "KvParam.h"

namespace orvo {
namespace config_toolkit {
namespace parameters {

class KvParamTemplateMux;

// A multiplexer parameter. Stand-in: keeps its text like any parameter
// until the arms and the design context that answers them are there.
class KvParamMux : public KvParam
{
    Q_OBJECT
public:
    explicit KvParamMux(const KvParamTemplateMux &paramTemplate, QObject *parent = nullptr);
    KvParamType type() const override { return KvParamType::MUX; }
};

} // namespace parameters
} // namespace config_toolkit
} // namespace orvo
