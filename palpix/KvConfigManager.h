#pragma once

#include "config_toolkit/KvConfigFileManager.h"

namespace orvo {
namespace palpix {

class KvConfiguration;

// The sensing tool's configuration-file manager: its names, markers, body
// and generated files.
class KvConfigManager : public config_toolkit::KvConfigFileManager
{
    Q_OBJECT

public:
    KvConfigManager(KvConfiguration *configuration, QObject *parent = nullptr);

    void generateTexts(QString &xml, QString *header, QString *source) override;
    QString toolName() const override;
    QString rootElementName() const override;
    QString fileExtension() const override;
    QString generatedFileBaseName() const override;
    QString configStartMarker() const override;
    QString configEndMarker() const override;
    void writeXml(QXmlStreamWriter &writer) override;
    // The configuration's body reader and its result: a body the generated
    // sources could not carry fails the load.
    config_toolkit::KvError readXml(QXmlStreamReader &reader, int major, int minor) override;

    KvConfiguration *sensingConfiguration() const { return m_configuration; }

private:
    KvConfiguration *m_configuration;
};

// The sensing tool's embedded templates.
void initPalpixResources();
void cleanupPalpixResources();
// The tool's display name and version, the same for every program of it:
// they name the tool in the configurations and generated files it writes,
// which must not differ by the program that wrote them. Returns the display
// name.
QString initPalpixApplicationInfo();

} // namespace palpix
} // namespace orvo
