/*
 * Holds one electrode's three compensation-IDAC lists and its pin list, grouped for display, and
 * keeps them in step with the configuration. update() decides from the SCV, MCV and general
 * settings whether the IDAC rows are shown and editable, and gives the pin list choices drawn from
 * the pin model's sensor rows. pins() and usesDedicatedPin() read the comma-separated pin text,
 * where the dedicated-pin entry stands for the electrode's own full name. Any property change
 * makes the widget derive its sensors again.
 */
#include "palpix/model/KvElectrodeProperties.h"

#include "palpix/model/KvConfiguration.h"
#include "palpix/model/KvElectrode.h"
#include "palpix/properties/KvGeneralProperties.h"
#include "palpix/model/KvMcvProperties.h"
#include "palpix/model/KvPinModel.h"
#include "palpix/model/KvScvProperties.h"
#include "palpix/model/KvSensorSet.h"
#include "palpix/model/KvWidget.h"
#include "palpix/common/KvPropertyGroup.h"

namespace orvo {
namespace palpix {

using common::KvEnumItem;
using common::KvPropertyGroup;
using common::KvPropertyStringList;

QString KvElectrodeProperties::dedicatedPinText() { return QStringLiteral("Dedicated pin"); }

// The electrode must already know its widget, because the constructor connects to that widget's
// sensor set.
KvElectrodeProperties::KvElectrodeProperties(KvElectrode *electrode, QObject *parent)
    : KvBaseProperties("ElectrodeProperties", tr("Electrode parameters"), parent),
      m_electrode(electrode),
      m_idac0(new KvPropertyStringList(QStringLiteral("IDAC0"), tr("Compensation IDAC (Channel 0)"),
                                       QStringLiteral("32"), this)),
      m_idac1(new KvPropertyStringList(QStringLiteral("IDAC1"), tr("Compensation IDAC (Channel 1)"),
                                       QStringLiteral("32"), this)),
      m_idac2(new KvPropertyStringList(QStringLiteral("IDAC2"), tr("Compensation IDAC (Channel 2)"),
                                       QStringLiteral("32"), this)),
      m_pins(new KvPropertyStringList(QStringLiteral("PINS"), tr("Selected pins"),
                                      dedicatedPinText(), this))
{
    for (KvPropertyStringList *p : { m_idac0, m_idac1, m_idac2 })
        p->setReadOnlyText(tr("Auto-calibrated"));
    (new KvPropertyGroup(this, tr("Sensing parameters")))
        ->addProperty(m_idac0)
        ->addProperty(m_idac1)
        ->addProperty(m_idac2);
    (new KvPropertyGroup(this, tr("Sensor connections")))->addProperty(m_pins);

    // Any change of an electrode setting derives the widget's sensors again.
    connect(this, &KvElectrodeProperties::propertyValueChanged, &electrode->widget()->sensors(),
            &KvSensorSet::fromElectrodes);
}

KvElectrodeProperties::~KvElectrodeProperties() = default;

KvPropertyStringList *KvElectrodeProperties::idacProperty(int channel) const
{
    switch (channel) {
    case 0:
        return m_idac0;
    case 1:
        return m_idac1;
    case 2:
        return m_idac2;
    default:
        return nullptr;
    }
}

bool KvElectrodeProperties::usesDedicatedPin() const
{
    // Only an exact entry counts, so " Dedicated pin" with a leading space does not. Empty entries
    // are kept, but they never match.
    return m_pins->value()
        .toString()
        .split(QLatin1Char(','), Qt::KeepEmptyParts)
        .contains(dedicatedPinText());
}

QStringList KvElectrodeProperties::pins() const
{
    // In widget "Btn0", electrode "E1" with the text "Dedicated pin,Btn1_E0" gives ["Btn0_E1",
    // "Btn1_E0"]. An empty text gives a single empty entry.
    QStringList list = m_pins->value().toString().split(QLatin1Char(','), Qt::KeepEmptyParts);
    const QString own = m_electrode->fullName();
    for (QString &entry : list) {
        if (entry == dedicatedPinText())
            entry = own;
    }
    return list;
}

// The tuner-mode flag is not used.
void KvElectrodeProperties::update(KvConfiguration *configuration, bool)
{
    const KvWidget *widget = m_electrode->widget();
    const bool scv = widget->isScv();
    const bool mcv = widget->isMcv();
    // Under SCV the IDAC rows show only when compensation IDAC is enabled. Under MCV they show
    // only for column electrodes.
    const bool shown = scv ? configuration->scvProperties()->scvIdacCompEn()->typedValue()
                           : m_electrode->kind() == KvEnum::ElectrodeKind::Column;
    bool editable = true;
    // Auto-calibration of the widget's own sensing method makes the IDAC rows read-only.
    if (scv && configuration->scvProperties()->scvIdacAutocalEn()->typedValue())
        editable = false;
    if (mcv && configuration->mcvProperties()->mcvIdacAutocalEn()->typedValue())
        editable = false;

    updateIdacRows({ m_idac0, m_idac1, m_idac2 },
                   configuration->generalProperties()->multiFreqScanEn()->typedValue(),
                   scv ? tr("Compensation IDAC") : tr("IDAC values"), shown, editable);
    // The pin list stays visible and editable whatever the sensing method.
    m_pins->setVisible(true);
    m_pins->setEditable(true);

    // The choices are the sensor-pin rows as they stand now; the list is
    // built only when someone reads it.
    const QSharedPointer<const QStringList> rows = configuration->pinModel()->sensorRowNames();
    const QString fullName = m_electrode->fullName();
    // The rows and the full name are captured by value. The choices therefore reflect the state at
    // this update until update runs again.
    m_pins->setItemsSource([rows, fullName]() { return pinChoices(fullName, *rows); });
}

QList<KvEnumItem> KvElectrodeProperties::pinChoices(const QString &fullName,
                                                    const QStringList &sensorRows)
{
    QList<KvEnumItem> choices;
    choices.reserve(sensorRows.size() + 1);
    // The dedicated pin always comes first, and the own row is left out because that entry already
    // stands for it. For example, rows ["B_E0", "B_E1"] with fullName "B_E0" give ["Dedicated
    // pin", "B_E1"].
    choices.append(KvEnumItem(QVariant(dedicatedPinText())));
    for (const QString &row : sensorRows) {
        if (row != fullName)
            choices.append(KvEnumItem(QVariant(row)));
    }
    return choices;
}

} // namespace palpix
} // namespace orvo
