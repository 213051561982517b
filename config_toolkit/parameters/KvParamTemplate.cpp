/*
 * Stores the eight common texts of a parameter template and gives the default availability answer
 * that kinds without device-dependent resources inherit.
 */
#include "KvParamTemplate.h"

namespace orvo {
namespace config_toolkit {
namespace parameters {

KvParamTemplate::KvParamTemplate(const QString &id, const QString &name, const QString &group,
                                 const QString &desc, const QString &defaultValue,
                                 const QString &visible, const QString &editable,
                                 const QString &inSummary)
    : m_id(id), m_name(name), m_group(group), m_desc(desc), m_default(defaultValue),
      m_visible(visible), m_editable(editable), m_inSummary(inSummary)
{ }

KvParamTemplate::~KvParamTemplate() = default;

bool KvParamTemplate::isAvailable(const IKvResourceChecker &,
                                  const fitter::fitlib::KvFitChipLocation &) const
{
    // Both arguments are ignored; the signal template overrides this for its dependencies.
    return true;
}

} // namespace parameters
} // namespace config_toolkit
} // namespace orvo
