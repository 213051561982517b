#pragma once

#include "KvParam.h"

#include <QStringList>

namespace orvo {
namespace config_toolkit {
namespace parameters {

class KvParamTemplateCustom;

// The value a custom configuration tool keeps for a personality. Stand-in:
// literal path, modal flag and arguments; marked texts stay empty (path,
// arguments) or false (modal) until the evaluator fills them.
class KvParamCustom : public KvParam
{
    Q_OBJECT
public:
    explicit KvParamCustom(const KvParamTemplateCustom &paramTemplate, QObject *parent = nullptr);
    KvParamType type() const override { return KvParamType::CUSTOM; }

    const QString &path() const { return m_path; }
    bool isModal() const { return m_modal; }
    const QStringList &arguments() const { return m_arguments; }

private:
    QString m_path;
    bool m_modal = false;
    QStringList m_arguments;
};

} // namespace parameters
} // namespace config_toolkit
} // namespace orvo
