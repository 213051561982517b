/*
 * Supplies the sensing tool's configuration-file manager: fixed tool, root-element, extension,
 * file-base and marker names, an XML body handled by the configuration, and generated header and
 * source texts. It also registers and unregisters the embedded palpix resources and sets the
 * tool's application info.
 */
#include "palpix/KvConfigManager.h"

#include "config_toolkit/KvApplicationInfo.h"
#include "palpix/codegen/KvCodeGenerator.h"
#include "palpix/model/KvConfiguration.h"

// Q_INIT_RESOURCE and Q_CLEANUP_RESOURCE cannot be used inside a namespace, so these wrappers sit
// at file scope and the namespaced functions below call them.
static void registerPalpixCollection()
{
    Q_INIT_RESOURCE(palpix);
}

static void unregisterPalpixCollection()
{
    Q_CLEANUP_RESOURCE(palpix);
}

namespace orvo {
namespace palpix {

void initPalpixResources()
{
    registerPalpixCollection();
}

void cleanupPalpixResources()
{
    unregisterPalpixCollection();
}

QString initPalpixApplicationInfo()
{
    const QString displayName = QStringLiteral("PalPix Configurator");
    config_toolkit::initApplicationInfo(displayName, 2, 0, 0, 1483);
    return displayName;
}

KvConfigManager::KvConfigManager(KvConfiguration *configuration, QObject *parent)
    : KvConfigFileManager(configuration, parent), m_configuration(configuration)
{
}

void KvConfigManager::generateTexts(QString &xml, QString *header, QString *source)
{
    xml = currentXmlText();
    // The XML text is always filled; the code generator is built only when at least one generated
    // text is requested.
    if (!header && !source)
        return;
    KvCodeGenerator generator(m_configuration);
    // prepare must run before processTemplate so that VERSION and the section variables are set.
    // The template paths are resource paths, so initPalpixResources must have run first.
    generator.prepare(generatedFileBaseName());
    if (header)
        *header = generator.processTemplate(QStringLiteral(":templates/kvcfg_palpix.h"));
    if (source)
        *source = generator.processTemplate(QStringLiteral(":templates/kvcfg_palpix.c"));
}

QString KvConfigManager::toolName() const
{
    return QStringLiteral("Palpix");
}

QString KvConfigManager::rootElementName() const
{
    return QStringLiteral("KvPalpixConfiguration");
}

QString KvConfigManager::fileExtension() const
{
    return QStringLiteral(".kvpalpix");
}

QString KvConfigManager::generatedFileBaseName() const
{
    return QStringLiteral("kvcfg_palpix");
}

QString KvConfigManager::configStartMarker() const
{
    return QStringLiteral("PALPIX_CONFIG_START");
}

QString KvConfigManager::configEndMarker() const
{
    return QStringLiteral("PALPIX_CONFIG_END");
}

void KvConfigManager::writeXml(QXmlStreamWriter &writer)
{
    m_configuration->writeXml(writer);
}

// The format versions are not used: every version so far has the same body.
config_toolkit::KvError KvConfigManager::readXml(QXmlStreamReader &reader, int, int)
{
    return m_configuration->readXml(reader);
}

} // namespace palpix
} // namespace orvo
