#pragma once

#include <QString>

namespace orvo {
namespace palpix {

class KvConfiguration;
class KvPointerTables;
class KvTunerContext;

// The smaller data blocks of the generated files: touch filter and MCV touch
// histories, the diplex table, the members and initialiser of the tuner
// structure, and the initialiser of the top context.

QString touchFilterHistoryText(const KvPointerTables &tables);
QString mcvTouchConfigText(const KvPointerTables &tables);
QString diplexTableText(const KvConfiguration &configuration, const KvPointerTables &tables);
QString tunerStructText(const KvTunerContext &tunerContext);
QString tunerContextText(const KvTunerContext &tunerContext);
QString contextText(const KvPointerTables &tables);

} // namespace palpix
} // namespace orvo
