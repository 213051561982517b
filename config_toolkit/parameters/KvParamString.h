#pragma once

#include "KvParam.h"
#include "KvParamTemplateString.h"

namespace orvo {
namespace config_toolkit {
namespace parameters {

// A parameter holding free text; any text is accepted.
class KvParamString : public KvParam
{
    Q_OBJECT
public:
    explicit KvParamString(const KvParamTemplateString &paramTemplate, QObject *parent = nullptr);
    KvParamType type() const override { return KvParamType::STRING; }
    const KvParamTemplateString &paramTemplate() const override { return *m_template; }

private:
    const KvParamTemplateString *m_template;
};

} // namespace parameters
} // namespace config_toolkit
} // namespace orvo
