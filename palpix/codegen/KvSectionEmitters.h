#pragma once

#include <QString>

namespace orvo {
namespace palpix {

class KvConfiguration;
class KvPointerTables;

// The section texts the code generator places into the templates and that
// are written outside the generator's own files. Each returns the text of
// one section, built in its own code writer.

QString writeHMacros(const KvConfiguration &configuration, const KvPointerTables &tables);
QString writeCMacros(const KvConfiguration &configuration, const KvPointerTables &tables);
// The compile-time checks without the configuration's notices (which only
// the configuration itself can produce, see writeDesignMacros): an empty
// line, then the pin and the required-macro checks.
QString writeDesignMacrosWithoutNotices(const KvConfiguration &configuration,
                                        const KvPointerTables &tables);
QString writeMemoryOptimizationMacros(const KvConfiguration &configuration,
                                      const KvPointerTables &tables);
QString writeCommonConfig(const KvConfiguration &configuration, const KvPointerTables &tables);
QString writeWidgetConfig(const KvConfiguration &configuration, const KvPointerTables &tables);

} // namespace palpix
} // namespace orvo
