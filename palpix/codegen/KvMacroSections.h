#pragma once

#include "palpix/codegen/KvSectionEmitters.h"
#include "config_toolkit/KvNotice.h"

#include <QString>

#include <vector>

namespace orvo {
namespace palpix {

// The preprocessor sections of the generated files: identifier macros of
// widgets, sensors and nodes (header), counts and array sizes (source),
// the compile-time checks (header) and the feature-enable macros (header).
// writeHMacros, writeCMacros, writeMemoryOptimizationMacros and
// writeDesignMacrosWithoutNotices are declared with the other section texts.
//
// The checks that produce the configuration's notices need the
// configuration itself, not a read-only view: they record their messages on
// the properties they test. writeDesignMacros runs them and writes one
// #error line per notice; the read-only writeDesignMacrosWithoutNotices
// writes none. The two carry distinct names so that a read-only view can
// never pick the variant without the #error lines by overload resolution.
QString writeDesignMacros(KvConfiguration &configuration, const KvPointerTables &tables);
// The compile-time checks for notices the caller has collected: one #error
// line per notice, whatever its type, an empty line, then the pin and the
// required-macro checks.
QString writeDesignMacros(const std::vector<config_toolkit::KvNotice> &notices,
                          const KvConfiguration &configuration);

} // namespace palpix
} // namespace orvo
