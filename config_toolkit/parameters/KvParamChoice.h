#pragma once

#include "KvParam.h"
#include "KvParamOption.h"
#include "KvParamTemplateChoice.h"

#include <QStringList>

#include <list>
#include <unordered_map>

namespace orvo {
namespace config_toolkit {
namespace parameters {

// A parameter whose value is one option value, or several joined by ";"
// when multi-select. Setting a value never checks it: a value that names no
// visible option is reported by valueErrors. Kinds that compute their
// options from the design override options and reuse the check.
class KvParamChoice : public KvParam
{
    Q_OBJECT
public:
    explicit KvParamChoice(const KvParamTemplateChoice &paramTemplate, QObject *parent = nullptr);

    KvParamType type() const override { return KvParamType::CHOICE; }
    std::vector<KvParamValueError> valueErrors() const override;
    const KvParamTemplateChoice &paramTemplate() const override { return *m_template; }

    // A copy, independent of the parameter.
    virtual KvParamOptions options() const;
    virtual bool isMultiSelect() const;
    // Every item must be the value of a visible option.
    virtual KvParamValueCheck validateValue(const QString &text) const;
    virtual KvError noValidValueError() const;

    // The value's items, empty ones dropped.
    QStringList selectedValues() const;

private:
    bool m_multiSelect;
    const KvParamTemplateChoice *m_template;
    std::unordered_map<QString, KvParamOption, KvQStringHash> m_options;
    std::list<QString> m_optionOrder;
};

} // namespace parameters
} // namespace config_toolkit
} // namespace orvo
