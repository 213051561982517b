#pragma once

#include "config/ipc/configurator_backend_types.h"

#include "config_toolkit/parameters/KvParamOption.h"

#include <boost/optional.hpp>

#include <vector>

namespace orvo {
namespace config_toolkit {
namespace parameters {
class KvParam;
class KvParamMux;
} // namespace parameters
namespace personalities {
class KvPersonality;
class KvPersonalityTemplateData;
} // namespace personalities
namespace validation {
class KvConstraintBase;
}
namespace ipc {
namespace impl {

namespace ipc = ::orvo::config::ipc;

// The records the editor builds its personality and parameter views from,
// made from the engine's personalities, templates, parameters and
// constraints. Optional fields are set exactly where a record carries them;
// default fields are assigned directly and keep their flags clear.

// "<id>-<full version>" as id, the version in full as text.
ipc::KvPersonalityTemplate
toIpcPersonalityTemplate(const personalities::KvPersonalityTemplateData &personalityTemplate);

// With parameters: every parameter in the personality's order, a mux as its
// arms. Without: an empty list (the editor's cheap query).
ipc::KvPersonality toIpcPersonality(const personalities::KvPersonality &personality,
                                    bool withParameters);

ipc::KvParamType::type toIpcParamType(int engineKind);

// None for code 3 (the option carries no guidance).
boost::optional<ipc::KvParamChoiceGuidance::type> toIpcChoiceGuidance(int guidance);

ipc::KvParamChoice toIpcParamChoice(const parameters::KvParamOption &option);

// The options in the table's own order, never the hash's.
std::vector<ipc::KvParamChoice> toIpcParamChoices(const parameters::KvParamOptions &options);

// One record for a plain parameter; one SIGNAL record per arm for a mux.
std::vector<ipc::KvParam> toIpcParams(const parameters::KvParam &param);

ipc::KvConstraint toIpcConstraint(const validation::KvConstraintBase &constraint);

} // namespace impl
} // namespace ipc
} // namespace config_toolkit
} // namespace orvo
