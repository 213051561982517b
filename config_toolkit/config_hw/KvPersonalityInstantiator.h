#pragma once

#include "config_toolkit/KvError.h"
#include "config_toolkit/KvResultOrError.h"

#include <QString>

#include <memory>
#include <unordered_map>

namespace orvo {
namespace config_toolkit {
namespace personalities {
class IKvPersonalityEvaluator;
class IKvPersonalityTemplateMgr;
class KvPersonality;
class KvPersonalityTemplateData;
} // namespace personalities
namespace projmgmt {
class KvDesignFileElementPersonalities;
}
namespace parameters {
class KvPersonalityDesignContext;
}
namespace config_hw {

struct KvDeviceDesignData;

// Parameter id -> value text that a caller wants set on a personality.
using KvParamValueMap = std::unordered_map<QString, QString>;

// The one place where personalities of one device come into being and
// leave its design: creates a personality at a location from a template,
// adds it to the device's BlockConfig section and brings its parameters
// into a consistent state (given values, constraints other personalities
// impose, single-choice connections); replaces a personality by one of
// another template; removes one with its connections; and creates the
// personality of a block a signal is connected to when exactly one
// template fits it. It also gives every personality its design context.
//
// Holds four borrowed pointers and nothing else. Template queries need the
// template manager and the device context's hierarchy, device record and
// candidate finder, and placing a personality needs the section; a holder
// that lacks any of them (a design without a device library) is treated as
// having no applicable template.
class KvPersonalityInstantiator
{
public:
    // Gives every personality of the section its design context, builds the
    // device's connectivity from the design file (which needs those
    // contexts) and evaluates the device. None of the pointers is owned; the
    // section may be null for holders without a design file.
    KvPersonalityInstantiator(personalities::IKvPersonalityTemplateMgr *templateManager,
                              KvDeviceDesignData *deviceContext,
                              projmgmt::KvDesignFileElementPersonalities *section,
                              personalities::IKvPersonalityEvaluator *evaluator);
    KvPersonalityInstantiator(const KvPersonalityInstantiator &) = delete;
    KvPersonalityInstantiator &operator=(const KvPersonalityInstantiator &) = delete;

    // A new design context of the personality over this device.
    std::unique_ptr<parameters::KvPersonalityDesignContext>
    makeDesignContext(personalities::KvPersonality &personality);
    // Hands the personality a new design context (it owns it and drops its
    // previous one).
    void attachDesignContext(personalities::KvPersonality &personality);

    // Creates, without adding it to the section, the personality of the
    // template the text names among those applicable at the location, with
    // the lock reason and a design context. The text is a template key
    // ("counter-2.0": that version) or a bare id ("counter"): the first
    // applicable record whose key equals it is taken, and only when none
    // does, the first whose id equals it (personalities::findTemplateByKeyOrId).
    // A key of a version not offered at the location, an id not offered
    // there and an empty text find nothing. The same rule holds for every
    // operation below that takes a template id, as they all come here.
    KvResultOrError<std::shared_ptr<personalities::KvPersonality>>
    createAt(const QString &location, const QString &templateId, const QString &lockReason);
    // createAt, then adds the personality to the section and settles its
    // parameters: the given values, the connections of previous that the new
    // one has no signal or mux for are cleared, constraints, single-choice
    // connections. Any refusal (creation, or the section's) is returned and
    // nothing after it runs.
    KvError addNewPersonality(const QString &lockReason, const QString &templateId,
                              const QString &location, personalities::KvPersonality *previous,
                              const KvParamValueMap &values);
    // Creates the block's personality when it has none and exactly one
    // template id applies there. Reports nothing.
    void autoInstantiate(const QString &location);
    // Keeps (same template: lock reason and values only), replaces (another
    // template) or, with an empty template id, removes the personality at
    // the location together with its connections. A replacement that fails
    // changes nothing. The personality in place counts as the same template
    // when the text is its key, or its id whatever its version; a key of
    // another version replaces it by that version.
    KvError setPersonality(const QString &location, const QString &lockReason,
                           const QString &templateId, const KvParamValueMap &values);

    // Sets, in parameter order, each editable parameter whose value differs
    // from the one given; others are ignored. Evaluates after each change.
    void applyParamValues(personalities::KvPersonality &personality, const KvParamValueMap &values);
    // Clears every signal and mux arm of personality whose id is not a
    // signal or mux of other (all of them when other is null).
    void clearDroppedConnections(personalities::KvPersonality &personality,
                                 const personalities::KvPersonality *other);
    // Moves each parameter that another personality constrains, where the
    // constraint is unmet but can be met, to the constraint's suggestion.
    void applyConstraints(personalities::KvPersonality &personality);
    // Connects each signal and mux arm that has exactly one option.
    void autoConnect(personalities::KvPersonality &personality);
    // autoConnect for every personality of the section.
    void autoConnectAll();
    // Block parameters whose value is oldValue take newValue.
    void replaceBlockReferences(const QString &oldValue, const QString &newValue);

private:
    // The section's refusal or the rest of addNewPersonality's steps for a
    // personality createAt made.
    KvError placeNew(const std::shared_ptr<personalities::KvPersonality> &created,
                     personalities::KvPersonality *previous, const KvParamValueMap &values);
    void removeWithConnections(const std::shared_ptr<personalities::KvPersonality> &removed);
    void evaluateAll();

    KvDeviceDesignData *m_deviceContext;
    projmgmt::KvDesignFileElementPersonalities *m_section;
    personalities::IKvPersonalityEvaluator *m_evaluator;
    personalities::IKvPersonalityTemplateMgr *m_templateManager;
};

} // namespace config_hw
} // namespace config_toolkit
} // namespace orvo
