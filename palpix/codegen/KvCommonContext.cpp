/*
 * Fills the common context register group. Each addRegister call adds a register of the given byte
 * width, backed by a tuner or scan property, or by none when the property is nullptr. Registers
 * without a property either have no value text or get a fixed one such as NULL or 1u.
 */
#include "palpix/codegen/KvCommonContext.h"

#include "palpix/model/KvConfiguration.h"
#include "palpix/model/KvMcvProperties.h"
#include "palpix/model/KvScvProperties.h"
#include "palpix/properties/KvTunerProperties.h"
#include "palpix/codegen/KvTunerRegisters.h"

namespace orvo {
namespace palpix {

KvCommonContext::KvCommonContext(KvConfiguration *configuration) : KvRegGroup(configuration)
{
    initialize();
}

void KvCommonContext::populate()
{
    const KvConfiguration *config = configuration();
    const KvTunerProperties *tuner = config->tunerProperties();

    // The register is kept so configId() can return it. Its value text is the configuration's id
    // as four lowercase hex digits, so an id of 42 becomes 0x002a.
    m_configId = addRegister(*this, tuner->configId(), 2, "configId");
    // The id the host compares with its own is the one computed from the
    // widget layout, not whatever the tuner property last held.
    m_configId->setValueText(
        QStringLiteral("0x%1").arg(uint(config->configId()), 4, 16, QLatin1Char('0')));
    addRegister(*this, tuner->tunerCmd(), 2, "tunerCmd");
    addRegister(*this, tuner->scanCounter(), 2, "scanCounter");
    addRegister(*this, tuner->tunerSt(), 1, "tunerSt");
    addRegister(*this, nullptr, 1, "initDone");
    // Each callback pointer is a four-byte register whose value is NULL.
    for (const char *callback :
         { "ptrSSCallback", "ptrEOSCallback", "ptrTunerSendCallback", "ptrTunerReceiveCallback" })
        addRegister(*this, nullptr, 4, callback)->setValueText(QStringLiteral("NULL"));
    addRegister(*this, tuner->status(), 4, "status");
    addRegister(*this, nullptr, 4, "timestampInterval")->setValueText(QStringLiteral("1u"));
    addRegister(*this, nullptr, 4, "timestamp");
    addRegister(*this, config->scvProperties()->scvModClkDivider(), 1, "modScvClk");
    addRegister(*this, config->mcvProperties()->mcvModClkDivider(), 1, "modMcvClk");
    addRegister(*this, tuner->tunerCnt(), 1, "tunerCnt");
}

} // namespace palpix
} // namespace orvo
