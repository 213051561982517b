/*
 * Prepares the template processor for the sensing configuration's generated files. After the base
 * preparation it sets VERSION from the configuration's major and minor numbers, then sets every
 * listed section variable to empty text.
 */
#include "KvCodeGenerator.h"

#include "KvConfiguration.h"

namespace orvo {
namespace palpix {

KvCodeGenerator::KvCodeGenerator(KvConfiguration *configuration) : m_configuration(configuration)
{
}

KvCodeGenerator::~KvCodeGenerator() = default;

void KvCodeGenerator::prepare(const QString &fileBase)
{
    KvTemplateProcessor::prepare(fileBase);
    // For major 2 and minor 1 this gives the text "2.1"; each number is cast to unsigned before
    // formatting.
    setVariable("VERSION",
                QStringLiteral("%1.%2")
                        .arg(static_cast<unsigned>(m_configuration->majorVersion()))
                        .arg(static_cast<unsigned>(m_configuration->minorVersion())));
    // The section emitters come with the sensing model; until then every
    // section is empty text.
    static const char *const sections[] = {
        "PIN_CONFIG",       "SHIELD_PIN_CONFIG", "ELECTRODE_CONFIG",
        "WIDGET_CONFIG",    "COMMON_CONFIG",     "TOUCH_FILTER_HISTORY_CONFIG",
        "MCV_TOUCH_CONFIG", "DIPLEX_TABLE",      "TUNER_STRUCT",
        "TUNER_CONTEXT",    "CONTEXT",           "H_MACROS",
        "C_MACROS",         "DESIGN_MACROS",     "MEMORY_OPTIMIZATION_MACROS",
    };
    for (const char *name : sections)
        setVariable(name, QString());
}

} // namespace palpix
} // namespace orvo
