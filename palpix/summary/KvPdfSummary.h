#pragma once

#include <QString>

namespace orvo {
namespace palpix {

class KvConfigManager;

// Prints the register-map summary of the manager's configuration as a PDF
// (A4, landscape) on the path. Reports nothing; the editor offers it, the
// command line never calls it. Needs a graphical application object.
void writePdfSummary(const KvConfigManager &manager, const QString &path);

} // namespace palpix
} // namespace orvo
