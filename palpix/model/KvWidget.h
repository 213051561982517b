#pragma once

#include "palpix/model/KvElectrodeSet.h"
#include "palpix/properties/KvEnum.h"
#include "palpix/model/KvSensorSet.h"
#include "palpix/model/KvWidgetProperties.h"
#include "config_toolkit/KvError.h"

#include <QObject>
#include <QString>

#include <memory>

namespace orvo {
namespace palpix {

class KvConfiguration;
class KvGeneralProperties;

// One touch-sensing element of the configuration: a button, slider, block of
// matrix buttons, touchpad or proximity sensor. The type is fixed at
// construction and implies the sensing method; a widget of the other method
// is a new object (convertSensingMode). Besides its settings, electrodes and
// derived sensors it answers the type questions and computes the values the
// code generator writes into the widget's entry of the generated sources.
class KvWidget : public QObject
{
    Q_OBJECT

public:
    // Whether a new widget starts with its type's default electrodes (and
    // their sensors) or with none, for a reader that brings its own.
    enum class Electrodes { Default, None };

    // Throws std::runtime_error "Unhandled widget type" for a type outside
    // the enumeration; no widget results then.
    KvWidget(KvEnum::WidgetType type, QObject *parent = nullptr,
             Electrodes electrodes = Electrodes::Default);
    ~KvWidget() override;

    // Adds the type's default electrodes and derives the sensors again.
    void addDefaultElectrodes();

    KvEnum::WidgetType type() const { return m_type; }
    KvEnum::SensingMode sensingMode() const { return m_sensingMode; }
    const QString &name() const { return m_name; }
    KvWidgetProperties &properties() { return m_properties; }
    const KvWidgetProperties &properties() const { return m_properties; }
    KvElectrodeSet &electrodes() { return m_electrodes; }
    const KvElectrodeSet &electrodes() const { return m_electrodes; }
    KvSensorSet &sensors() { return m_sensors; }
    const KvSensorSet &sensors() const { return m_sensors; }

    // Stores the name when it keeps to the naming rules; otherwise returns
    // the rule's error and keeps the old name.
    config_toolkit::KvError setName(const QString &name);
    // ASCII letters, digits and underscores, not starting with a digit, at
    // most 256 characters; the empty name passes. Uniqueness is the widget
    // set's business.
    static config_toolkit::KvError validateName(const QString &name);

    // The helpers below throw std::runtime_error "Unhandled widget type" for
    // a type outside the enumeration.
    static KvEnum::SensingMode sensingModeForType(KvEnum::WidgetType type);
    static int defaultElectrodeCount(KvEnum::WidgetType type, KvEnum::ElectrodeKind kind);
    static bool isValidElectrodeCount(KvEnum::WidgetType type, int count);

    bool isScv() const { return m_sensingMode == KvEnum::SensingMode::SCV; }
    bool isMcv() const { return m_sensingMode == KvEnum::SensingMode::MCV; }
    bool isScvButton() const { return m_type == KvEnum::WidgetType::SCV_BUTTON; }
    bool isMcvButton() const { return m_type == KvEnum::WidgetType::MCV_BUTTON; }
    bool isLinearSlider() const { return m_type == KvEnum::WidgetType::LINEAR_SLIDER; }
    bool isRadialSlider() const { return m_type == KvEnum::WidgetType::RADIAL_SLIDER; }
    bool isSlider() const { return isLinearSlider() || isRadialSlider(); }
    bool isScvMatrixButtons() const { return m_type == KvEnum::WidgetType::SCV_MATRIX_BUTTONS; }
    bool isMcvMatrixButtons() const { return m_type == KvEnum::WidgetType::MCV_MATRIX_BUTTONS; }
    bool isMatrixButtons() const { return isScvMatrixButtons() || isMcvMatrixButtons(); }
    bool isScvTouchpad() const { return m_type == KvEnum::WidgetType::SCV_TOUCHPAD; }
    bool isMcvTouchpad() const { return m_type == KvEnum::WidgetType::MCV_TOUCHPAD; }
    bool isTouchpad() const { return isScvTouchpad() || isMcvTouchpad(); }
    bool isMatrixOrTouchpad() const { return isMatrixButtons() || isTouchpad(); }
    bool isProximity() const { return m_type == KvEnum::WidgetType::PROXIMITY; }
    bool reportsPosition() const { return isSlider() || isTouchpad(); }
    bool hasPositionOrMatrix() const { return reportsPosition() || isMatrixButtons(); }
    // The electrodes are split into columns and rows.
    bool hasColumnsAndRows() const { return isMatrixOrTouchpad() || isMcvButton(); }
    // A linear slider with diplexing on.
    bool isLinearSliderWith() const;
    // An SCV touchpad with the 5x5 centroid.
    bool isScvTouchpadWith() const;
    // Gestures are on and at least one gesture is switched on.
    bool gesturesEnabled() const;
    // A raw-count filter of the widget's kind (proximity or regular) is on.
    bool rawFilterEnabled(const KvGeneralProperties *general) const;
    bool canConvertSensingMode() const;

    // Columns (or sensor electrodes when the widget has no rows) and rows.
    unsigned int columnCount() const;
    unsigned int rowCount() const;
    // Neither setter rebuilds the sensors; the caller does.
    void setColumnCount(int count);
    void setRowCount(int count);

    // A new, parentless widget of the twin type in the target method with
    // this name, column count and (matrix buttons, touchpads) row count.
    // Throws std::runtime_error for sliders and proximity sensors and for a
    // target that is not the other method.
    std::unique_ptr<KvWidget> convertSensingMode(KvEnum::SensingMode target) const;

    // Values of the widget's entry in the generated sources.
    unsigned int positionCount(const KvConfiguration *configuration) const;
    unsigned int centroidMultiplier(const KvConfiguration *configuration) const;
    unsigned int centroidConfig(const KvConfiguration *configuration) const;
    unsigned int posFilterConfig() const;
    unsigned int posFilterHistorySize() const;
    unsigned int rawFilterConfig(const KvGeneralProperties *general) const;
    unsigned int rawFilterHistorySize(const KvGeneralProperties *general) const;
    unsigned int iirHistoryLowCount(const KvGeneralProperties *general) const;
    unsigned int debounceCount() const;
    unsigned int xResolution() const;
    unsigned int yResolution() const;

private:
    // History entries per sensor of the raw-count filters that are on.
    unsigned int rawFilterHistoryPerSensor(const KvGeneralProperties *general) const;

    KvEnum::WidgetType m_type;
    KvEnum::SensingMode m_sensingMode;
    KvWidgetProperties m_properties;
    KvElectrodeSet m_electrodes;
    KvSensorSet m_sensors;
    QString m_name;
};

} // namespace palpix
} // namespace orvo
