#pragma once

#include "KvParam.h"
#include "KvParamTemplateBool.h"

namespace orvo {
namespace config_toolkit {
namespace parameters {

// A parameter holding "true" or "false"; like text, it accepts any value.
class KvParamBool : public KvParam
{
    Q_OBJECT
public:
    explicit KvParamBool(const KvParamTemplateBool &paramTemplate, QObject *parent = nullptr);
    KvParamType type() const override { return KvParamType::BOOL; }
    const KvParamTemplateBool &paramTemplate() const override { return *m_template; }

private:
    const KvParamTemplateBool *m_template;
};

} // namespace parameters
} // namespace config_toolkit
} // namespace orvo
