/*
 * Holds the editable settings of one electrode: compensation IDAC values for up to three scan
 * channels, and the comma-separated list of pins the electrode connects to. update reads the
 * sensing mode, the auto-calibration flags and the multi-frequency flag from the configuration.
 * From them it sets which IDAC rows show and whether they can be edited, and it rebuilds the pin
 * choices from the configuration's pin model. Any value change makes the owning widget derive its
 * sensors again.
 */
#include "KvElectrodeProperties.h"

#include "KvConfiguration.h"
#include "KvElectrode.h"
#include "KvGeneralProperties.h"
#include "KvMcvProperties.h"
#include "KvPinModel.h"
#include "KvScvProperties.h"
#include "KvSensorSet.h"
#include "KvWidget.h"
#include "palpix/common/KvPropertyGroup.h"

namespace orvo {
namespace palpix {

using common::KvEnumItem;
using common::KvPropertyGroup;
using common::KvPropertyStringList;

// Marker entry in the pin list that stands for the electrode's own pin; pins() swaps it for the
// electrode's full name.
QString KvElectrodeProperties::dedicatedPinText() { return QStringLiteral("Dedicated pin"); }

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
    // Every IDAC row gets the same read-only text; update decides from the auto-calibration flags
    // whether a row can be edited.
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
    // Channels 0 to 2 map to their rows; any other channel gives nullptr, so callers must check
    // the result.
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
    // Matches the marker only as a whole comma-separated entry: "Dedicated pin,P2" gives true,
    // "Dedicated pin2" gives false.
    return m_pins->value()
        .toString()
        .split(QLatin1Char(','), Qt::KeepEmptyParts)
        .contains(dedicatedPinText());
}

QStringList KvElectrodeProperties::pins() const
{
    // An empty value splits into one empty entry, so the list is never empty.
    QStringList list = m_pins->value().toString().split(QLatin1Char(','), Qt::KeepEmptyParts);
    const QString own = m_electrode->fullName();
    // Example: value "Dedicated pin,P2" for electrode "B0" gives ["B0", "P2"].
    for (QString &entry : list) {
        if (entry == dedicatedPinText())
            entry = own;
    }
    return list;
}

void KvElectrodeProperties::update(KvConfiguration *configuration, bool)
{
    const KvWidget *widget = m_electrode->widget();
    const bool scv = widget->isScv();
    const bool mcv = widget->isMcv();
    // SCV widgets show the IDAC rows only when SCV IDAC compensation is on; other widgets show
    // them only for column electrodes.
    const bool shown = scv ? configuration->scvProperties()->scvIdacCompEn()->typedValue()
                           : m_electrode->kind() == KvEnum::ElectrodeKind::Column;
    bool editable = true;
    // Each sensing mode checks its own auto-calibration flag; a widget that is neither SCV nor MCV
    // stays editable.
    if (scv && configuration->scvProperties()->scvIdacAutocalEn()->typedValue())
        editable = false;
    if (mcv && configuration->mcvProperties()->mcvIdacAutocalEn()->typedValue())
        editable = false;

    updateIdacRows({ m_idac0, m_idac1, m_idac2 },
                   configuration->generalProperties()->multiFreqScanEn()->typedValue(),
                   scv ? tr("Compensation IDAC") : tr("IDAC values"), shown, editable);
    m_pins->setVisible(true);
    m_pins->setEditable(true);

    // The current items are fetched only to be cleared and refilled by refreshPinChoices.
    QList<KvEnumItem> choices = m_pins->items();
    refreshPinChoices(m_electrode->fullName(), configuration, choices);
    m_pins->setItems(choices);
}

void KvElectrodeProperties::refreshPinChoices(const QString &fullName,
                                              KvConfiguration *configuration,
                                              QList<KvEnumItem> &choices) const
{
    // The dedicated-pin marker always comes first, followed by every sensor pin of the pin model
    // except the electrode's own name, in model row order.
    choices.clear();
    choices.append(KvEnumItem(QVariant(dedicatedPinText())));
    const KvPinModel *pinModel = configuration->pinModel();
    for (int row = 0; row < pinModel->rowCount(); ++row) {
        const KvPinEntry &entry = pinModel->entryAt(row);
        if (entry.name() == fullName || entry.kind() != SensorPin)
            continue;
        choices.append(KvEnumItem(QVariant(entry.name())));
    }
}

} // namespace palpix
} // namespace orvo
