#pragma once

#include "palpix/codegen/KvRegGroupList.h"

namespace orvo {
namespace palpix {

class KvSensor;

// The tuning data of one sensor on one scan channel (0, 1 or 2). The
// difference, status and baseline extension exist once per sensor and are
// carried on channel 0 only.
class KvSensorContext : public KvRegGroup
{
public:
    KvSensorContext(KvConfiguration *configuration, KvSensor *sensor, int channel);

    void populate() override;

    KvSensor *sensor() const { return m_sensor; }
    int channel() const { return m_channel; }
    QString sensorName() const;

private:
    KvSensor *m_sensor;
    int m_channel;
};

// Every sensor of every widget on channel 0, then, with the multi-frequency
// scan, all of them again on channel 1 and on channel 2.
class KvSensorContextList : public KvRegGroupList<KvSensorContext *>
{
public:
    explicit KvSensorContextList(KvConfiguration *configuration);

    void populate() override;

private:
    void appendChannel(int channel);
};

} // namespace palpix
} // namespace orvo
