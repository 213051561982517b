/*
 * Supplies the summary template with its variables. prepare lets the base processor set its own
 * first, escapes USER and then adds the version, configuration id and tuner rows, each built by
 * one helper from the configuration.
 */
#include "KvPdfGenerator.h"

#include "palpix/codegen/KvCodeWriter.h"
#include "palpix/model/KvConfiguration.h"
#include "palpix/codegen/KvTunerContext.h"

namespace orvo {
namespace palpix {

// The tuner context is built over the same configuration and owned by the generator.
KvPdfGenerator::KvPdfGenerator(KvConfiguration *configuration)
    : m_configuration(configuration),
      m_tunerContext(std::make_unique<KvTunerContext>(configuration))
{
}

KvPdfGenerator::~KvPdfGenerator() = default;

void KvPdfGenerator::prepare(const QString &fileBase)
{
    // The base call runs first because the USER value escaped next is read back after it.
    KvTemplateProcessor::prepare(fileBase);
    // The user name comes from the environment and lands in HTML.
    setVariable("USER", variable("USER").toHtmlEscaped());
    setVariable("VERSION", versionText());
    setVariable("CONFIG_ID", configIdText());
    setVariable("TUNER_CONTEXT", tunerContextHtml());
}

QString KvPdfGenerator::versionText() const
{
    // Major 2 and minor 5 give "2.5", with no padding.
    return QStringLiteral("%1.%2")
            .arg(m_configuration->majorVersion())
            .arg(m_configuration->minorVersion());
}

QString KvPdfGenerator::configIdText() const
{
    // Hex, zero-padded to at least four digits: id 42 gives "0x002a", and wider ids keep all their
    // digits.
    return QStringLiteral("0x%1").arg(m_configuration->configId(), 4, 16, QLatin1Char('0'));
}

QString KvPdfGenerator::tunerContextHtml() const
{
    // The rows are rendered into a local writer and its text returned, so each call rebuilds the
    // HTML.
    KvCodeWriter writer(1000);
    m_tunerContext->writeHtmlRows(writer, QString());
    return writer.text();
}

} // namespace palpix
} // namespace orvo
