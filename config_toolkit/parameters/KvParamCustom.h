#pragma once

#include "KvParam.h"
#include "KvParamTemplateCustom.h"

#include <QStringList>

namespace orvo {
namespace config_toolkit {
namespace parameters {

// The value a custom configuration tool keeps for a personality, with the
// tool's path, whether it runs modal, and the arguments it is started with.
class KvParamCustom : public KvParam
{
    Q_OBJECT
public:
    explicit KvParamCustom(const KvParamTemplateCustom &paramTemplate, QObject *parent = nullptr);
    KvParamType type() const override { return KvParamType::CUSTOM; }
    const KvParamTemplateCustom &paramTemplate() const override { return *m_template; }

    const QString &path() const { return m_path; }
    bool isModal() const { return m_modal; }
    const QStringList &arguments() const { return m_arguments; }

private:
    const KvParamTemplateCustom *m_template;
    QString m_path;
    bool m_modal = false;
    QStringList m_arguments;
};

} // namespace parameters
} // namespace config_toolkit
} // namespace orvo
