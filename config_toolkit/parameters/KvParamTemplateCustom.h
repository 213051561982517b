#pragma once

#include "KvParamTemplate.h"

#include <vector>

namespace orvo {
namespace config_toolkit {
namespace parameters {

// A parameter that a custom configuration tool edits: the tool's path, a
// condition telling whether it runs modal, and its arguments, each text
// literal or with expressions.
class KvParamTemplateCustom : public KvParamTemplate
{
public:
    KvParamTemplateCustom(const QString &id, const QString &name, const QString &group,
                          const QString &desc, const QString &defaultValue, const QString &visible,
                          const QString &editable, const QString &inSummary, const QString &path,
                          const QString &modal, std::vector<QString> &&args);
    std::unique_ptr<KvParam> createParam() const override;

    const QString &path() const { return m_path; }
    const QString &modal() const { return m_modal; }
    const std::vector<QString> &args() const { return m_args; }

private:
    QString m_path;
    QString m_modal;
    std::vector<QString> m_args;
};

} // namespace parameters
} // namespace config_toolkit
} // namespace orvo
