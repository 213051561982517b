// The consistency checks of the sensing configuration. Each broken rule
// gives one error notice about the whole configuration and the same message
// on the properties involved, so that an editor can mark them. The checks
// never change a value.

#include "palpix/model/KvConfiguration.h"

#include "palpix/properties/KvGeneralProperties.h"
#include "palpix/model/KvMcvProperties.h"
#include "palpix/model/KvScvProperties.h"
#include "palpix/model/KvWidget.h"
#include "palpix/model/KvWidgetSet.h"
#include "config_toolkit/KvLocation.h"

#include <memory>

namespace orvo {
namespace palpix {

using common::KvProperty;
using config_toolkit::KvNotice;

namespace {

// Above this the modulator does not work.
const double maxModulatorClockHz = 50000000.0;

} // namespace

// The notice is located at the application as a whole, not at a property. A null property is
// skipped, so its message then appears only in the notice.
void KvConfiguration::addErrorNotice(const QString &message, std::vector<KvNotice> &out,
                                     KvProperty *first, KvProperty *second)
{
    out.emplace_back(config_toolkit::errorNoticeType(),
                     std::make_shared<config_toolkit::KvApplicationLocation>(), message);
    if (first)
        first->addError(message);
    if (second)
        second->addError(message);
}

void KvConfiguration::notices(std::vector<KvNotice> &out)
{
    KvProperty *multiFreqScan = m_generalProperties->multiFreqScanEn();
    KvProperty *autotune = m_scvProperties->scvAutotune();
    KvProperty *chargeTransfer = m_scvProperties->scvChargeTransfer();
    KvProperty *scvAutocal = m_scvProperties->scvIdacAutocalEn();
    KvProperty *shield = m_scvProperties->scvShieldEn();
    KvProperty *shieldTank = m_scvProperties->scvShieldTankEn();
    KvProperty *scvDivider = m_scvProperties->scvModClkDivider();
    KvProperty *mcvDivider = m_mcvProperties->mcvModClkDivider();
    // Clears old marks from the eight properties this method can mark, so a rule that now holds
    // leaves no stale message behind. checkFingerCapacitance clears its own properties.
    for (KvProperty *property : { multiFreqScan, autotune, chargeTransfer, scvAutocal, shield,
                                  shieldTank, scvDivider, mcvDivider })
        property->clearErrors();

    const bool anyScv = m_widgetSet->anyScv();
    const bool anyMcv = m_widgetSet->anyMcv();
    // The SCV rules are checked only when some widget is SCV; the shield tank rule also needs an
    // MCV widget.
    if (anyScv) {
        // The first two rules need full auto-tune, while the auto-calibration rule needs only
        // Tunevo to be enabled.
        if (m_scvProperties->isFullAutoTune()) {
            if (m_generalProperties->multiFreqScanEn()->typedValue()) {
                addErrorNotice(tr("The multi-frequency scan is incompatible with Tunevo"), out,
                               multiFreqScan, autotune);
            }
            if (m_scvProperties->scvChargeTransfer()->typedValue() == KvEnum::IdacConfig::SINKING) {
                addErrorNotice(tr("IDAC sinking mode is incompatible with Tunevo"), out,
                               chargeTransfer, autotune);
            }
        }
        if (m_scvProperties->isTunevoEnabled()
            && !m_scvProperties->scvIdacAutocalEn()->typedValue()) {
            addErrorNotice(
                tr("IDAC auto-calibration should be enabled when Tunevo mode is selected"), out,
                scvAutocal, autotune);
        }
        if (m_scvProperties->scvShieldEn()->typedValue()
            && m_scvProperties->scvShieldTankEn()->typedValue() && anyMcv) {
            addErrorNotice(
                tr("Shield tank electrode cannot be enabled when MCV sensing mode is used"), out,
                shield, shieldTank);
        }
    }

    // The clock is 0 until the sensing block reports it; a divider of 0
    // leaves nothing to compare.
    if (m_peripheralClockHz != 0) {
        const unsigned int scvDividerValue = m_scvProperties->scvModClkDivider()->typedValue();
        // For example, a 100 MHz clock with divider 2 gives exactly 50 MHz, which passes thanks to
        // the tolerance, while divider 1 gives 100 MHz and raises the notice.
        if (anyScv && scvDividerValue != 0
            && double(m_peripheralClockHz) / scvDividerValue > maxModulatorClockHz + m_tolerance) {
            addErrorNotice(tr("SCV Modulator clock frequency should not exceed 50 MHz: increase "
                              "SCV modulator clock divider on SCV Settings tab"),
                           out, scvDivider, nullptr);
        }
        const unsigned int mcvDividerValue = m_mcvProperties->mcvModClkDivider()->typedValue();
        if (anyMcv && mcvDividerValue != 0
            && double(m_peripheralClockHz) / mcvDividerValue > maxModulatorClockHz + m_tolerance) {
            addErrorNotice(tr("MCV Modulator clock frequency should not exceed 50 MHz: increase "
                              "MCV modulator clock divider on MCV Settings tab"),
                           out, mcvDivider, nullptr);
        }
    }

    // Runs even while the peripheral clock is unknown.
    checkFingerCapacitance(out);
}

void KvConfiguration::checkFingerCapacitance(std::vector<KvNotice> &out)
{
    const KvEnum::TuningMode mode = m_scvProperties->scvAutotune()->typedValue();
    for (KvWidget *widget : m_widgetSet->objects()) {
        common::KvPropertyDouble *fingerCp = widget->properties().fingerCp();
        // Cleared for every widget, including non-SCV ones, so a widget that is no longer SCV
        // loses its old mark.
        fingerCp->clearErrors();
        if (!widget->isScv())
            continue;
        double minimum = 0.0;
        double maximum = 0.0;
        if (mode == KvEnum::TuningMode::HWTH) {
            minimum = 0.1;
            maximum = 1.0;
        } else if (mode == KvEnum::TuningMode::HW) {
            minimum = 0.02;
            maximum = 20.48;
        } else {
            continue;
        }
        // Written as "inside the range" so that a value that is not a number
        // fails too.
        const double value = fingerCp->typedValue();
        // For example, in HW mode 25 fails and 20.48 passes, because the bounds are widened by the
        // tolerance.
        if (!(value >= minimum - m_tolerance && value <= maximum + m_tolerance)) {
            addErrorNotice(tr("Finger capacitance value for widget %1 is out of range. The valid "
                              "range is from %2 to %3")
                               .arg(widget->name(), QString::number(minimum, 'g'),
                                    QString::number(maximum, 'g')),
                           out, fingerCp, m_scvProperties->scvAutotune());
        }
    }
}

} // namespace palpix
} // namespace orvo
