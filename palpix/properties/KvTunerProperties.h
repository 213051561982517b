#pragma once

#include "palpix/properties/KvBaseProperties.h"
#include "palpix/properties/KvEnum.h"
#include "palpix/common/KvPropertyEnum.h"
#include "palpix/common/KvPropertyInt.h"

namespace orvo {
namespace palpix {

// The tuner's communication registers and its communication mode. Not
// stored in the configuration file and not listed by the editor.
class KvTunerProperties : public KvBaseProperties
{
    Q_OBJECT

public:
    explicit KvTunerProperties(QObject *parent = nullptr);
    ~KvTunerProperties() override;

    // Locks the registers that only the firmware writes and hides the
    // command register. Flags are only ever cleared.
    void update(KvConfiguration *configuration, bool tunerMode) override;

    // Takes over values, project values and defaults without a signal.
    void copyFrom(const KvTunerProperties &other);

    common::KvPropertyInt *configId() const { return m_configId; }
    common::KvPropertyInt *deviceId() const { return m_deviceId; }
    common::KvPropertyInt *hwClock() const { return m_hwClock; }
    common::KvPropertyInt *tunerCmd() const { return m_tunerCmd; }
    common::KvPropertyInt *tunerSt() const { return m_tunerSt; }
    common::KvPropertyInt *scanCounter() const { return m_scanCounter; }
    common::KvPropertyInt *status() const { return m_status; }
    common::KvPropertyEnum<KvEnum::ReadMode> *readMode() const { return m_readMode; }
    common::KvPropertyInt *tunerCnt() const { return m_tunerCnt; }

private:
    common::KvPropertyInt *m_configId;
    common::KvPropertyInt *m_deviceId;
    common::KvPropertyInt *m_hwClock;
    common::KvPropertyInt *m_tunerCmd;
    common::KvPropertyInt *m_tunerSt;
    common::KvPropertyInt *m_scanCounter;
    common::KvPropertyInt *m_status;
    common::KvPropertyEnum<KvEnum::ReadMode> *m_readMode;
    common::KvPropertyInt *m_tunerCnt;
};

} // namespace palpix
} // namespace orvo
