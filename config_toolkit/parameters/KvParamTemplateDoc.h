#pragma once

#include "KvParamTemplate.h"

namespace orvo {
namespace config_toolkit {
namespace parameters {

// A documentation link shown among the parameters; never editable.
class KvParamTemplateDoc : public KvParamTemplate
{
public:
    KvParamTemplateDoc(const QString &id, const QString &name, const QString &group,
                       const QString &desc, const QString &defaultValue, const QString &visible,
                       const QString &inSummary, const QString &linkText);
    std::unique_ptr<KvParam> createParam() const override;

    const QString &linkText() const { return m_linkText; }

private:
    QString m_linkText;
};

} // namespace parameters
} // namespace config_toolkit
} // namespace orvo
