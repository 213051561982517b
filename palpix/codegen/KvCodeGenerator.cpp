/*
 * Fills the template variables of the generated sensing code from one configuration. The
 * constructor derives the tuner context and the pointer tables from the configuration. prepare
 * then runs the base template preparation and sets each section variable from its section writer.
 * Each writer is passed the configuration, the tables or the tuner context.
 */
#include "palpix/codegen/KvCodeGenerator.h"

#include "palpix/model/KvConfiguration.h"
#include "palpix/codegen/KvContextSections.h"
#include "palpix/codegen/KvMacroSections.h"
#include "palpix/codegen/KvPinSections.h"
#include "palpix/codegen/KvPointerTables.h"
#include "palpix/codegen/KvSectionEmitters.h"
#include "palpix/codegen/KvTunerContext.h"

namespace orvo {
namespace palpix {

KvCodeGenerator::KvCodeGenerator(KvConfiguration *configuration) : m_configuration(configuration)
{
    // The tuner context is built before the pointer tables; both come from the configuration as it
    // is at this point.
    m_tunerContext = std::make_unique<KvTunerContext>(configuration);
    m_pointerTables = std::make_unique<KvPointerTables>(*configuration);
}

KvCodeGenerator::~KvCodeGenerator() = default;

void KvCodeGenerator::prepare(const QString &fileBase)
{
    KvTemplateProcessor::prepare(fileBase);

    const KvConfiguration &configuration = *m_configuration;
    const KvPointerTables &tables = *m_pointerTables;

    // The version text is major and minor joined by a dot; for example, 2 and 0 give "2.0".
    setVariable("VERSION",
                QStringLiteral("%1.%2")
                    .arg(static_cast<unsigned>(configuration.majorVersion()))
                    .arg(static_cast<unsigned>(configuration.minorVersion())));
    setVariable("PIN_CONFIG", pinConfigText(configuration, tables));
    setVariable("SHIELD_PIN_CONFIG", shieldPinConfigText(configuration, tables));
    setVariable("ELECTRODE_CONFIG", electrodeConfigText(configuration, tables));
    setVariable("WIDGET_CONFIG", writeWidgetConfig(configuration, tables));
    setVariable("COMMON_CONFIG", writeCommonConfig(configuration, tables));
    setVariable("TOUCH_FILTER_HISTORY_CONFIG", touchFilterHistoryText(tables));
    setVariable("MCV_TOUCH_CONFIG", mcvTouchConfigText(tables));
    setVariable("DIPLEX_TABLE", diplexTableText(configuration, tables));
    // Both tuner sections come from the tuner context alone, not from the configuration.
    setVariable("TUNER_STRUCT", tunerStructText(*m_tunerContext));
    setVariable("TUNER_CONTEXT", tunerContextText(*m_tunerContext));
    // CONTEXT uses only the pointer tables.
    setVariable("CONTEXT", contextText(tables));
    setVariable("H_MACROS", writeHMacros(configuration, tables));
    setVariable("C_MACROS", writeCMacros(configuration, tables));
    // The configuration's checks record their findings on its properties,
    // so the notices need the configuration itself, not a read-only view.
    setVariable("DESIGN_MACROS", writeDesignMacros(*m_configuration, tables));
    setVariable("MEMORY_OPTIMIZATION_MACROS", writeMemoryOptimizationMacros(configuration, tables));
}

} // namespace palpix
} // namespace orvo
