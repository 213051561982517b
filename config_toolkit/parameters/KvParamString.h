#pragma once

#include "KvParam.h"

namespace orvo {
namespace config_toolkit {
namespace parameters {

class KvParamTemplateString;

class KvParamString : public KvParam
{
    Q_OBJECT
public:
    explicit KvParamString(const KvParamTemplateString &paramTemplate, QObject *parent = nullptr);
    KvParamType type() const override { return KvParamType::STRING; }
};

} // namespace parameters
} // namespace config_toolkit
} // namespace orvo
