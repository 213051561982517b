#pragma once

#include "config_toolkit/fitter/IKvDesignValidator.h"

#include <QHash>
#include <QString>

#include <map>
#include <memory>
#include <set>
#include <vector>

namespace orvo {
namespace config_toolkit {
namespace config_hw {
struct KvDeviceDesignData;
}
namespace expressions {
class IKvExprContext;
}
namespace fitter {
namespace fitlib {
class KvFitChipLocation;
}
} // namespace fitter
namespace parameters {
class KvParam;
class KvParamMux;
class KvParamSignal;
} // namespace parameters
namespace personalities {
class IKvPersonalityEvaluator;
class KvPersonality;
struct KvPersonalityDrc;
struct KvPersonalityFixIt;
} // namespace personalities
namespace projmgmt {
struct KvDesignFileMuxData;
}
namespace validation {

// Which personality first claimed each block of the device in one
// availability run. Blocks are told apart by their parsed location, so two
// spellings of one block (tmr[1], tmr[01]) meet; a location text that does
// not parse is keyed by its text.
struct KvLocationUsage
{
    std::map<fitter::fitlib::KvFitChipLocation, personalities::KvPersonality *> parsed;
    QHash<QString, personalities::KvPersonality *> unparsed;
};

// The validator of one device of an open design: whether each personality
// can sit where it is, the evaluator's own notices, how the personalities
// are wired and the rules of their templates. Notices are computed on
// demand and kept until the device's evaluator announces a change.
class KvDesignDeviceValidator : public IKvDesignValidator
{
    Q_OBJECT

public:
    // Neither pointer is owned. The evaluator's markedDirty() resets the
    // validator.
    KvDesignDeviceValidator(config_hw::KvDeviceDesignData *deviceContext,
                            personalities::IKvPersonalityEvaluator *evaluator);

    std::vector<KvDesignNotice> &notices() override;
    void reset() override;

    config_hw::KvDeviceDesignData *deviceContext() const { return m_deviceContext; }
    personalities::IKvPersonalityEvaluator *evaluator() const { return m_evaluator; }

    // --- availability, updates and over-use ---
    // True when the list then holds no error.
    bool checkPersonalityAvailability(std::vector<KvDesignNotice> &notices);
    void checkAvailabilityOf(std::vector<KvDesignNotice> &notices, KvLocationUsage &usage,
                             personalities::KvPersonality *personality);

    // --- evaluation and connections ---
    void addEvaluationNotices(std::vector<KvDesignNotice> &notices);
    void checkConnectivity(std::vector<KvDesignNotice> &notices);

    // --- template rules ---
    void checkPersonalityRules(std::vector<KvDesignNotice> &notices);
    std::vector<KvDesignNotice> personalityRuleNotices(personalities::KvPersonality *personality);

private:
    QString deviceId() const;
    QString mpn() const;
    QString displayNameOf(const QString &location) const;

    void checkNet(const std::set<fitter::fitlib::KvFitChipLocation> &net,
                  std::vector<KvDesignNotice> &notices);
    void checkMuxConnection(const projmgmt::KvDesignFileMuxData &mux,
                            std::vector<KvDesignNotice> &notices);
    void checkMuxCommonConnection(std::vector<KvDesignNotice> &notices,
                                  personalities::KvPersonality *personality,
                                  const fitter::fitlib::KvFitChipLocation &commonPort,
                                  parameters::KvParamMux *mux,
                                  const std::set<fitter::fitlib::KvFitChipLocation> &net);
    void checkHiddenMuxArms(std::vector<KvDesignNotice> &notices,
                            const fitter::fitlib::KvFitChipLocation &block,
                            personalities::KvPersonality *personality, parameters::KvParamMux *mux);
    KvDesignNotice hiddenSignalNotice(const fitter::fitlib::KvFitChipLocation &block,
                                      personalities::KvPersonality *personality,
                                      parameters::KvParamSignal *signal);
    // The parameter of the personality on the port's block that exposes the
    // port; when there is none, the block without a personality or the port
    // not exposed is reported and null is answered.
    parameters::KvParam *exposingParamOrReport(const fitter::fitlib::KvFitChipLocation &port,
                                               personalities::KvPersonality *&personality,
                                               std::vector<KvDesignNotice> &notices);
    void reportPortNotExposed(personalities::KvPersonality *personality,
                              const fitter::fitlib::KvFitChipLocation &port,
                              std::vector<KvDesignNotice> &notices);
    void reportBlockNotEnabled(const fitter::fitlib::KvFitChipLocation &port,
                               std::vector<KvDesignNotice> &notices);
    QString portLabel(const fitter::fitlib::KvFitChipLocation &port) const;
    QString signalValueText(const QString &value) const;

    KvDesignNotice ruleNotice(personalities::KvPersonality *personality,
                              const personalities::KvPersonalityDrc &rule, const QString &location,
                              expressions::IKvExprContext &chain);
    std::vector<KvFixupSpec>
    ruleFixups(personalities::KvPersonality *personality,
               const std::vector<personalities::KvPersonalityFixIt> &fixIts,
               expressions::IKvExprContext &chain);

    config_hw::KvDeviceDesignData *m_deviceContext;
    personalities::IKvPersonalityEvaluator *m_evaluator;
    bool m_dirty = true;
    std::vector<KvDesignNotice> m_notices;
    // Counts resets: a reset while the notices are computed leaves the
    // validator dirty.
    unsigned m_resets = 0;
};

// The device-validator maker the toolkit services hand the device designs.
std::unique_ptr<IKvDesignValidator>
makeDeviceValidator(config_hw::KvDeviceDesignData *deviceContext,
                    personalities::IKvPersonalityEvaluator *evaluator);

} // namespace validation
} // namespace config_toolkit
} // namespace orvo
