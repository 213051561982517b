#pragma once

#include "KvParamTemplate.h"

#include <vector>

namespace orvo {
namespace config_toolkit {
namespace parameters {

// One "Entry" of a choice: the value stored, its display text and its
// visibility condition (each literal or with expressions).
struct KvParamChoiceEntry
{
    QString value;
    QString name;
    QString visible;
};

// A choice among the template's entries; several at once when multiSelect.
class KvParamTemplateChoice : public KvParamTemplate
{
public:
    KvParamTemplateChoice(const QString &id, const QString &name, const QString &group,
                          const QString &desc, const QString &defaultValue, const QString &visible,
                          const QString &editable, const QString &inSummary, bool multiSelect,
                          std::vector<KvParamChoiceEntry> &&entries);
    std::unique_ptr<KvParam> createParam() const override;

    bool multiSelect() const { return m_multiSelect; }
    const std::vector<KvParamChoiceEntry> &entries() const { return m_entries; }

private:
    bool m_multiSelect;
    std::vector<KvParamChoiceEntry> m_entries;
};

} // namespace parameters
} // namespace config_toolkit
} // namespace orvo
