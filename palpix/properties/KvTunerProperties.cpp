/*
 * Builds the tuner property table from nine properties, eight integers and one enum, all owned by
 * the table as their QObject parent. Seven are registered with it; update fixes the read-only and
 * hidden flags, and copyFrom copies every one of the nine member by member.
 */
#include "palpix/properties/KvTunerProperties.h"

namespace orvo {
namespace palpix {

using common::KvPropertyEnum;
using common::KvPropertyInt;

// Every display name is empty except the read mode's, which also starts on the synchronous mode;
// all integers start at 0.
KvTunerProperties::KvTunerProperties(QObject *parent)
    : KvBaseProperties("TunerProperties", tr("Tuner Parameters"), parent),
      m_configId(new KvPropertyInt(QStringLiteral("CONFIG_ID"), tr(""), 0, this)),
      m_deviceId(new KvPropertyInt(QStringLiteral("DEVICE_ID"), tr(""), 0, this)),
      m_hwClock(new KvPropertyInt(QStringLiteral("HW_CLOCK"), tr(""), 0, this)),
      m_tunerCmd(new KvPropertyInt(QStringLiteral("TUNER_CMD"), tr(""), 0, this)),
      m_tunerSt(new KvPropertyInt(QStringLiteral("TUNER_ST"), tr(""), 0, this)),
      m_scanCounter(new KvPropertyInt(QStringLiteral("SCAN_COUNTER"), tr(""), 0, this)),
      m_status(new KvPropertyInt(QStringLiteral("STATUS"), tr(""), 0, this)),
      m_readMode(new KvPropertyEnum<KvEnum::ReadMode>(
          QStringLiteral("READ_MODE"), tr("Tuner communication mode"), int(KvEnum::ReadMode::Sync),
          &KvEnum::readModeTable(), this)),
      m_tunerCnt(new KvPropertyInt(QStringLiteral("TUNER_CNT"), tr(""), 0, this))
{
    // TUNER_ST and READ_MODE are reached through their accessors only.
    addProperty(m_configId)
        ->addProperty(m_deviceId)
        ->addProperty(m_hwClock)
        ->addProperty(m_tunerCmd)
        ->addProperty(m_scanCounter)
        ->addProperty(m_status)
        ->addProperty(m_tunerCnt);
}

KvTunerProperties::~KvTunerProperties() = default;

// Both arguments are ignored and the same flags are set on every call, so repeated calls give the
// same result.
void KvTunerProperties::update(KvConfiguration *, bool)
{
    m_configId->setEditable(false);
    m_tunerCmd->setVisible(false);
    // TUNER_ST is locked as well, though it is not registered, so its flag is seen only by code
    // using tunerSt().
    m_tunerSt->setEditable(false);
    m_scanCounter->setEditable(false);
    m_status->setEditable(false);
    m_tunerCnt->setEditable(false);
}

// Covers all nine properties, the two unregistered ones included; other's properties are
// dereferenced, so other must be fully constructed.
void KvTunerProperties::copyFrom(const KvTunerProperties &other)
{
    m_configId->copyFrom(*other.m_configId);
    m_deviceId->copyFrom(*other.m_deviceId);
    m_hwClock->copyFrom(*other.m_hwClock);
    m_tunerCmd->copyFrom(*other.m_tunerCmd);
    m_tunerSt->copyFrom(*other.m_tunerSt);
    m_scanCounter->copyFrom(*other.m_scanCounter);
    m_status->copyFrom(*other.m_status);
    m_readMode->copyFrom(*other.m_readMode);
    m_tunerCnt->copyFrom(*other.m_tunerCnt);
}

} // namespace palpix
} // namespace orvo
