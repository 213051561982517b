/*
 * Builds the register group of one widget's tuning context and the list of those groups.
 * KvWidgetContext::populate adds the registers, two three-element IDAC arrays and the touch
 * read-out, and overrides each register's host access from the auto-tune and auto-calibration
 * state. KvWidgetContextList::populate appends one context per widget, then points each touch
 * read-out at that widget's slice of the position array.
 */
#include "palpix/codegen/KvWidgetContext.h"

#include "palpix/model/KvConfiguration.h"
#include "palpix/properties/KvGeneralProperties.h"
#include "palpix/model/KvMcvProperties.h"
#include "palpix/codegen/KvRegArray.h"
#include "palpix/model/KvScvProperties.h"
#include "palpix/codegen/KvTouchStruct.h"
#include "palpix/codegen/KvTunerRegisters.h"
#include "palpix/model/KvWidget.h"
#include "palpix/model/KvWidgetSet.h"

#include <utility>

namespace orvo {
namespace palpix {

KvWidgetContext::KvWidgetContext(KvConfiguration *configuration, KvWidget *widget)
    : KvRegGroup(configuration), m_widget(widget)
{
    initialize();
}

void KvWidgetContext::populate()
{
    KvConfiguration *config = configuration();
    const KvScvProperties *scvGroup = config->scvProperties();
    const KvWidgetProperties &p = m_widget->properties();
    const bool scv = m_widget->isScv();
    const bool matrixOrTouchpad = m_widget->isMatrixOrTouchpad();

    // With full auto-tune the firmware sets the thresholds, with either
    // auto-tune mode the clocks and IDACs; the host only reads them then.
    const int thresholdAccess = scv && scvGroup->isFullAutoTune() ? 0 : 1;
    // clockAccess also governs the resolution, the sense clocks, the clock source and the
    // modulator IDACs below.
    const int clockAccess = scv && scvGroup->isTunevoEnabled() ? 0 : 1;
    // Auto-calibration is checked for the widget's own sensing mode.
    const bool autoCal = config->isIdacAutoCalibrationEnabled(m_widget->sensingMode());

    // fingerCap has the opposite rule: it is writable only for an scv widget with tunevo enabled.
    addRegister(*this, p.fingerCp(), 2, "fingerCap")
        ->setHostAccess(scv && scvGroup->isTunevoEnabled() ? 1 : 0);
    // A register without a property keeps value 0 and read-only access.
    addRegister(*this, nullptr, 2, "sigPFC");
    // scv widgets map resolution to their resolution property, others to numConv; the cast gives
    // both branches one pointer type.
    addRegister(*this, scv ? static_cast<common::KvProperty *>(p.resolution()) : p.numConv(), 2,
                "resolution")
        ->setHostAccess(clockAccess);
    addRegister(*this, nullptr, 2, "maxRawCount");

    KvRegister *reg = addRegister(*this, p.fingerTh(), 2, "fingerTh");
    reg->setHostAccess(thresholdAccess);
    // Not requiring a reset lets markChangedBytes keep the host's access to the threshold even
    // when resets are not allowed.
    reg->setResetRequired(false);
    reg = addRegister(*this, p.proxTouchTh(), 2, "proxTh");
    reg->setHostAccess(thresholdAccess);
    reg->setResetRequired(false);
    reg = addRegister(*this, p.lowBslnRst(), 2, "lowBslnRst");
    reg->setHostAccess(thresholdAccess);
    reg->setResetRequired(false);

    // scv widgets use the sense clock, others the transmit clock, for the same member.
    addRegister(*this, scv ? p.snsClk() : p.txClk(), 2, "snsClk")->setHostAccess(clockAccess);
    // The row sense clock is host-writable only on matrix or touchpad widgets.
    addRegister(*this, p.rowSnsClk(), 2, "rowSnsClk")
        ->setHostAccess(matrixOrTouchpad ? clockAccess : 0);
    addRegister(*this, p.gestureDetected(), 2, "gestureDetected");
    addRegister(*this, p.gestureDirection(), 2, "gestureDirection");
    addRegister(*this, nullptr, 2, "xDelta");
    addRegister(*this, nullptr, 2, "yDelta");

    // The three one-byte thresholds share one access rule and need no reset.
    for (const auto &threshold :
         { std::make_pair(p.noiseTh(), "noiseTh"), std::make_pair(p.nNoiseTh(), "nNoiseTh"),
           std::make_pair(p.hysteresis(), "hysteresis") }) {
        reg = addRegister(*this, threshold.first, 1, threshold.second);
        reg->setHostAccess(thresholdAccess);
        reg->setResetRequired(false);
    }
    // onDebounce keeps its reset requirement, unlike the thresholds around it.
    addRegister(*this, p.onDebounce(), 1, "onDebounce")->setHostAccess(thresholdAccess);

    KvPropertyClockSource *clockSource = scv ? p.snsClkSource() : p.txClkSource();
    reg = addRegister(*this, clockSource, 1, "snsClkSource");
    // The initialiser writes the clock source's code text instead of the number.
    reg->setValueText(clockSource->codeText());
    // An automatic clock source is read-only to the host whatever clockAccess is.
    reg->setHostAccess(clockSource->typedValue() == KvEnum::ClockSource::AUTO ? 0 : clockAccess);

    KvRegArray *idacMod = addItem(std::make_unique<KvRegArray>(
        config, QVector<common::KvProperty *> { p.idacMod0(), p.idacMod1(), p.idacMod2() }, 1,
        QStringLiteral("idacMod")));
    // Auto-calibration makes the modulator IDACs read-only; otherwise clockAccess decides.
    idacMod->setAccess(autoCal ? 0 : clockAccess);

    addRegister(*this, p.idacGainIndex(), 1, "idacGainIndex");

    KvRegArray *rowIdacMod = addItem(std::make_unique<KvRegArray>(
        config, QVector<common::KvProperty *> { p.rowIdacMod0(), p.rowIdacMod1(), p.rowIdacMod2() },
        1, QStringLiteral("rowIdacMod")));
    // The row IDACs are also read-only for widgets that are neither matrix nor touchpad.
    rowIdacMod->setAccess(autoCal || !matrixOrTouchpad ? 0 : clockAccess);

    const KvGeneralProperties *general = config->generalProperties();
    // bslnCoeff has no property; its value text is the proximity or the regular IIR baseline
    // coefficient.
    addRegister(*this, nullptr, 1, "bslnCoeff")
        ->setValueText(m_widget->isProximity() ? general->proxIirBlN()->codeText()
                                               : general->regularIirBlN()->codeText());
    addRegister(*this, p.status(), 1, "status");

    // The touch read-out's value texts are filled in by the list once all widgets are appended.
    m_wdTouch = addItem(std::make_unique<KvTouchStruct>(config, m_widget));
    m_wdTouch->setName(QStringLiteral("wdTouch"));
}

KvWidgetContextList::KvWidgetContextList(KvConfiguration *configuration)
    : KvRegGroupList(configuration)
{
    initialize();
}

void KvWidgetContextList::populate()
{
    for (KvWidget *widget : configuration()->widgetSet()->objects())
        append(std::make_unique<KvWidgetContext>(configuration(), widget));

    // Each widget's positions follow those of the widgets before it in the
    // tuner's position array, which the position list lays out in the same
    // order.
    int next = 0;
    // Counts of 2, 0 and 3 give position[0u], NULL and position[2u], since next advances by each
    // count.
    for (const KvWidgetContext *element : elements()) {
        const int count = int(element->widget()->properties().positions().size());
        KvTouchStruct *touch = element->wdTouch();
        touch->ptrPosition()->setValueText(
            count > 0 ? QStringLiteral("&kv_palpix_tuner.position[%1u]").arg(next)
                      : QStringLiteral("NULL"));
        // The count is written as a plain decimal without a u suffix.
        touch->numPosition()->setValueText(QString::number(count));
        next += count;
    }
}

} // namespace palpix
} // namespace orvo
