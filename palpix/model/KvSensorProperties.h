#pragma once

#include "palpix/properties/KvBaseProperties.h"
#include "palpix/common/KvPropertyInt.h"

namespace orvo {
namespace palpix {

class KvSensor;

// The IDAC setting of one sensor for up to three scan channels, and its
// run-time read-outs (raw counts, baselines, difference, status). The
// read-outs stay hidden and read-only; the IDAC values are kept equal to the
// IDAC lists of the widget's electrodes by the sensor set. Sensors are
// derived, so nothing here is stored in the configuration file.
class KvSensorProperties : public KvBaseProperties
{
    Q_OBJECT

public:
    // The sensor's widget must be set already.
    explicit KvSensorProperties(KvSensor *sensor);
    ~KvSensorProperties() override;

    void update(KvConfiguration *configuration, bool tunerMode) override;

    // IDAC0, IDAC1 or IDAC2; null for any other channel.
    common::KvPropertyInt *idacProperty(int channel) const;

    KvSensor *sensor() const { return m_sensor; }
    common::KvPropertyInt *raw(int channel) const { return channelProperty(m_raw, channel); }
    common::KvPropertyInt *bsln(int channel) const { return channelProperty(m_bsln, channel); }
    common::KvPropertyInt *diff() const { return m_diff; }
    common::KvPropertyInt *status() const { return m_status; }
    common::KvPropertyInt *negBslnRstCnt() const { return m_negBslnRstCnt; }
    common::KvPropertyInt *idac0() const { return m_idac0; }
    common::KvPropertyInt *idac1() const { return m_idac1; }
    common::KvPropertyInt *idac2() const { return m_idac2; }
    common::KvPropertyInt *bslnExt() const { return m_bslnExt; }

private:
    static common::KvPropertyInt *channelProperty(common::KvPropertyInt *const (&list)[3],
                                                  int channel)
    {
        return channel >= 0 && channel < 3 ? list[channel] : nullptr;
    }

    KvSensor *m_sensor;
    common::KvPropertyInt *m_raw[3] = {};
    common::KvPropertyInt *m_bsln[3] = {};
    common::KvPropertyInt *m_diff = nullptr;
    common::KvPropertyInt *m_status = nullptr;
    common::KvPropertyInt *m_negBslnRstCnt = nullptr;
    common::KvPropertyInt *m_idac0 = nullptr;
    common::KvPropertyInt *m_idac1 = nullptr;
    common::KvPropertyInt *m_idac2 = nullptr;
    common::KvPropertyInt *m_bslnExt = nullptr;
};

} // namespace palpix
} // namespace orvo
