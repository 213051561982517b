#pragma once

#include "KvEnum.h"
#include "config_toolkit/KvConfigurationBase.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace orvo {
namespace palpix {

class KvGeneralProperties;
class KvMcvProperties;
class KvScvProperties;
class KvTunerProperties;

// Root of the sensing model: one object holds every setting of a sensing
// design. The program builds exactly one, with format version 2.0.
class KvConfiguration : public config_toolkit::KvConfigurationBase
{
    Q_OBJECT

public:
    KvConfiguration(int majorVersion, int minorVersion, QObject *parent = nullptr);
    ~KvConfiguration() override;

    bool isEmpty() const override;
    void storeProjectValues() override;
    void notices(std::vector<config_toolkit::KvNotice> &out) override;
    void resetToDefaults() override;

    // Body of the configuration file (inside the root element).
    void writeXml(QXmlStreamWriter &writer) const;
    void readXml(QXmlStreamReader &reader);

    KvGeneralProperties *generalProperties() const { return m_generalProperties; }
    KvScvProperties *scvProperties() const { return m_scvProperties; }
    KvMcvProperties *mcvProperties() const { return m_mcvProperties; }
    KvTunerProperties *tunerProperties() const { return m_tunerProperties; }

    // Peripheral clock in Hz; 0 until the sensing block reports it.
    quint32 peripheralClockHz() const { return m_peripheralClockHz; }
    void setPeripheralClockHz(quint32 hz) { m_peripheralClockHz = hz; }

    // Added to the bounds of every range check of the configuration.
    double tolerance() const { return m_tolerance; }

    // Scan channels: 3 with multi-frequency scan, else 1.
    int channelCount() const;
    // "N/A" while the peripheral clock is unknown or the divider is 0, else
    // the divided clock in whole kHz.
    QString clockFrequencyText(unsigned int divider) const;
    // Throws std::runtime_error for a value that is no sensing mode.
    bool isIdacAutoCalibrationEnabled(KvEnum::SensingMode mode) const;
    int centroidMultiplierFor(KvEnum::WidgetType type) const;
    bool anyRawFilterEnabled(bool proximity) const;
    // Brings the flags, read-only texts and ranges of every table up to date.
    void updateAllProperties(bool tunerMode);

signals:
    void designLoaded();

public slots:
    void onConfigLoaded() override;
    void onPropertyValueChanged();

private:
    KvGeneralProperties *m_generalProperties;
    KvScvProperties *m_scvProperties;
    KvMcvProperties *m_mcvProperties;
    KvTunerProperties *m_tunerProperties;
    quint32 m_peripheralClockHz = 0;
    double m_tolerance = 0.00001;
};

} // namespace palpix
} // namespace orvo
