#pragma once

#include "KvParam.h"
#include "KvParamTemplateDoc.h"

namespace orvo {
namespace config_toolkit {
namespace parameters {

// A documentation link among the parameters; read-only whatever the file says.
class KvParamDoc : public KvParam
{
    Q_OBJECT
public:
    explicit KvParamDoc(const KvParamTemplateDoc &paramTemplate, QObject *parent = nullptr);
    KvParamType type() const override { return KvParamType::DOC; }
    const KvParamTemplateDoc &paramTemplate() const override { return *m_template; }

    const QString &linkText() const { return m_linkText; }

private:
    const KvParamTemplateDoc *m_template;
    QString m_linkText;
};

} // namespace parameters
} // namespace config_toolkit
} // namespace orvo
