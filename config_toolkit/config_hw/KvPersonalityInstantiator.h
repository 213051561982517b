#pragma once

#include <QString>
#include <QStringList>

namespace orvo {
namespace config_toolkit {
namespace personalities {
class IKvPersonalityEvaluator;
class KvPersonality;
} // namespace personalities
namespace config_hw {

struct KvDeviceDesignData;

// Places personalities in one device: gives each its design context over
// the device and, for a personality it places, connects the signals and
// mux arms that have exactly one choice.
//
// Stand-in until the per-device design issue: autoInstantiate only records
// the locations it was asked for (autoInstantiateRequests) and creates
// nothing, since choosing the one template that fits a location needs the
// template manager of the device design.
class KvPersonalityInstantiator
{
public:
    // Neither is owned; both outlive the personalities of the device.
    KvPersonalityInstantiator(KvDeviceDesignData *designData,
                              personalities::IKvPersonalityEvaluator *evaluator);
    KvPersonalityInstantiator(const KvPersonalityInstantiator &) = delete;
    KvPersonalityInstantiator &operator=(const KvPersonalityInstantiator &) = delete;

    // Hands the personality a new design context over this device (the
    // personality owns it). For a personality already in the design, e.g.
    // one read from the design file.
    void attachDesignContext(personalities::KvPersonality &personality);
    // attachDesignContext, then, in parameter order, connects every signal
    // that has a single option and applies the single choice of every mux.
    // For a personality newly placed at its location.
    void placePersonality(personalities::KvPersonality &personality);

    // Creates the only personality that fits the location when none is
    // there; see the class comment for what the stand-in does.
    void autoInstantiate(const QString &location);
    // The location texts autoInstantiate was asked for, in call order.
    const QStringList &autoInstantiateRequests() const { return m_autoInstantiateRequests; }

private:
    KvDeviceDesignData *m_designData;
    personalities::IKvPersonalityEvaluator *m_evaluator;
    QStringList m_autoInstantiateRequests;
};

} // namespace config_hw
} // namespace config_toolkit
} // namespace orvo
