#pragma once

#include "palpix/properties/KvEnum.h"
#include "config_toolkit/KvConfigurationBase.h"
#include "config_toolkit/KvError.h"
#include "config_toolkit/KvNotice.h"

#include <QPair>
#include <QVector>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <memory>
#include <vector>

namespace orvo {
namespace palpix {

namespace common {
class KvProperty;
}

class KvGeneralProperties;
class KvMcvProperties;
class KvPinModel;
class KvScvProperties;
class KvTunerProperties;
class KvWidgetSet;

// True when the application object is not a QApplication: a run of the
// command-line program, without windows.
bool runsWithoutGui();

// Root of the sensing model: one object holds every setting of a sensing
// design. The program builds exactly one, with format version 2.0.
class KvConfiguration : public config_toolkit::KvConfigurationBase
{
    Q_OBJECT

public:
    // Mixing constants of configId. The generated tuner data and the summary
    // both carry the id, so the constants live here once and must not change
    // between releases.
    static constexpr quint16 configIdInitial = 0x4b56;
    static constexpr quint16 configIdSeed = 0x9e37;
    static constexpr quint16 configIdStep = 0x79b9;

    // Largest counts the generated sources can carry. The number of positions
    // of a widget sits in the two low bits of its centroid configuration (bit
    // 2 is the diplexing flag); the shield pin count is kept to one byte, like
    // the other pin numbers of the common configuration.
    static constexpr int maxPositionCount = 3;
    static constexpr int maxShieldCount = 255;
    // Columns and rows of electrodes of one widget: the generated widget
    // configuration carries each count in one byte, and an MCV widget has
    // columns x rows sensors.
    static constexpr unsigned int maxElectrodeLines = 255;
    // Pins of one electrode: the generated electrode configuration carries
    // the count in one byte.
    static constexpr int maxElectrodePins = 255;
    // Entries of the generated pin array: its count is a 16-bit member of
    // the common configuration.
    static constexpr int maxPinCount = 65535;
    // Sensors and electrodes of the whole configuration. The widget and the
    // common configuration carry sensor counts in 16 bits; the bound is
    // lower so that the model of any file stays within a few hundred
    // megabytes (each sensor and electrode holds its own property tables).
    static constexpr int maxSensorCount = 4096;
    static constexpr int maxElectrodeCount = 4096;
    // Widgets of the configuration: the firmware keeps the index of the
    // widget being scanned in one byte.
    static constexpr int maxWidgetCount = 256;

    KvConfiguration(int majorVersion, int minorVersion, QObject *parent = nullptr);
    ~KvConfiguration() override;

    bool isEmpty() const override;
    void storeProjectValues() override;
    void notices(std::vector<config_toolkit::KvNotice> &out) override;
    void resetToDefaults() override;
    // Every value, name and set the file holds is counted by the sensing
    // models' common revision.
    std::optional<quint64> contentRevision() const override;

    // Body of the configuration file (inside the root element): the
    // general, SCV and MCV tables and the widgets with their electrodes.
    void writeXml(QXmlStreamWriter &writer) const;
    // Starts from the defaults and reads the children of the reader's
    // current element. Malformed XML stops the reading and is left to the
    // reader's error state. A file that asks for what the generated sources
    // cannot carry (a refused enumeration key, a widget or electrode name
    // that breaks the naming rules or is taken, an electrode kind the
    // widget's method cannot have, an oversized count) ends the reading with
    // an error naming the object and the offending text.
    config_toolkit::KvError readXml(QXmlStreamReader &reader);

    // Appends one error notice about the whole configuration and adds its
    // message to the error text of each given property.
    static void addErrorNotice(const QString &message, std::vector<config_toolkit::KvNotice> &out,
                               common::KvProperty *first, common::KvProperty *second);
    // Finger capacitance of every SCV widget against the range of the
    // current tuning mode.
    void checkFingerCapacitance(std::vector<config_toolkit::KvNotice> &out);

    KvGeneralProperties *generalProperties() const { return m_generalProperties; }
    KvScvProperties *scvProperties() const { return m_scvProperties; }
    KvMcvProperties *mcvProperties() const { return m_mcvProperties; }
    KvTunerProperties *tunerProperties() const { return m_tunerProperties; }
    KvWidgetSet *widgetSet() const { return m_widgetSet; }
    KvPinModel *pinModel() const { return m_pinModel; }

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

    // Identity of the widget layout, written into the generated tuner data.
    quint16 configId() const;
    // Position groups of a widget of the type; throws std::runtime_error for
    // a type outside the enumeration. Never fewer than the positions the
    // widget's centroid configuration reports (KvWidget::positionCount): the
    // firmware writes that many into the widget's slots of the tuner's
    // position array.
    int positionGroupCount(KvEnum::WidgetType type) const;
    // Counts that drive loops here and in the generated sources and exceed
    // what those can carry (centroids, fingers, shield pins, the pin
    // entries of all electrodes), and numbers wider than their member of
    // the generated sources (SCV_VREF), one error each. Nothing is allocated
    // for such a count.
    std::vector<config_toolkit::KvError> checkCountLimits() const;
    // Every identifier the generated header defines from the names of the
    // widgets, electrodes and sensors, with a text naming what it stands
    // for.
    QVector<QPair<QString, QString>> generatedIdentifiers() const;
    // The first identifier the generated header would define twice, as an
    // error naming the identifier and the two objects it stands for.
    config_toolkit::KvError checkIdentifierClashes() const;

    // Rebuilds the pin table, drops pin assignments that name no pin any
    // more and rebuilds the pin table again.
    void prunePinAssignments();
    // prunePinAssignments, then the position groups.
    void refreshWidgets();

signals:
    void designLoaded();

public slots:
    void onConfigLoaded() override;
    void onPropertyValueChanged();
    void onPositionCountChanged();
    void onWidgetLayoutChanged();

private:
    KvGeneralProperties *m_generalProperties;
    KvScvProperties *m_scvProperties;
    KvMcvProperties *m_mcvProperties;
    KvTunerProperties *m_tunerProperties;
    KvWidgetSet *m_widgetSet;
    KvPinModel *m_pinModel;
    // The tables as a new configuration has them, built at the first reset
    // and copied from at every later one.
    std::unique_ptr<const KvGeneralProperties> m_defaultGeneralProperties;
    std::unique_ptr<const KvScvProperties> m_defaultScvProperties;
    std::unique_ptr<const KvMcvProperties> m_defaultMcvProperties;
    std::unique_ptr<const KvTunerProperties> m_defaultTunerProperties;
    quint32 m_peripheralClockHz = 0;
    double m_tolerance = 0.00001;
};

} // namespace palpix
} // namespace orvo
