#pragma once

#include "KvParamTemplate.h"

#include <QStringList>

namespace orvo {
namespace config_toolkit {
namespace parameters {

// A parameter that a custom configuration tool edits: the tool's path, whether
// it runs modal, and its arguments. Stand-in: the texts as written; the
// evaluation of marked texts comes with the evaluator.
class KvParamTemplateCustom : public KvParamTemplate
{
public:
    KvParamTemplateCustom(const QString &id, const QString &name, const QString &group,
                          const QString &desc, const QString &defaultValue, const QString &visible,
                          const QString &editable, const QString &inSummary, const QString &path,
                          const QString &modal, const QStringList &arguments);
    std::unique_ptr<KvParam> createParam() const override;

    const QString &path() const { return m_path; }
    const QString &modal() const { return m_modal; }
    const QStringList &arguments() const { return m_arguments; }

private:
    QString m_path;
    QString m_modal;
    QStringList m_arguments;
};

} // namespace parameters
} // namespace config_toolkit
} // namespace orvo
