#pragma once

#include "palpix/model/KvElectrodeProperties.h"
#include "palpix/properties/KvEnum.h"
#include "config_toolkit/KvError.h"

#include <QObject>
#include <QString>

namespace orvo {
namespace palpix {

class KvWidget;

// One conductive pad of a widget. Its kind (sensor, column, row) is its role
// in the widget; its type follows from the kind and the widget's sensing
// method. Kind, type, widget and name never change.
class KvElectrode : public QObject
{
    Q_OBJECT

public:
    // Throws std::runtime_error for a kind the widget's method cannot have.
    KvElectrode(KvEnum::ElectrodeKind kind, KvWidget *widget, const QString &name, QObject *parent);
    ~KvElectrode() override;

    // SELF for every SCV electrode, MUT_RX for MCV columns and MUT_TX for MCV
    // rows. Throws std::runtime_error for a Sensor electrode under MCV and
    // for an unknown sensing mode.
    static KvEnum::ElectrodeType typeFor(KvEnum::ElectrodeKind kind, KvEnum::SensingMode mode);

    // Electrode names become part of C identifiers (the full name), so a
    // name read from a file must pass the same rules as a widget name.
    static config_toolkit::KvError validateName(const QString &name);

    KvEnum::ElectrodeKind kind() const { return m_kind; }
    KvEnum::ElectrodeType type() const { return m_type; }
    KvWidget *widget() const { return m_widget; }
    const QString &name() const { return m_name; }
    KvElectrodeProperties &properties() { return m_properties; }
    const KvElectrodeProperties &properties() const { return m_properties; }

    // "<widget name>_<electrode name>", the electrode's identifier in the
    // pin table and the generated sources.
    QString fullName() const;

private:
    KvEnum::ElectrodeKind m_kind;
    KvEnum::ElectrodeType m_type;
    KvWidget *m_widget;
    QString m_name;
    KvElectrodeProperties m_properties;
};

} // namespace palpix
} // namespace orvo
