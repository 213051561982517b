#pragma once

#include <QString>

namespace orvo {
namespace palpix {

// What the naming rule of widgets and electrodes finds wrong with a name.
// Both names end up in identifiers of the generated C sources, so they keep
// to ASCII letters, digits and underscores and do not start with a digit.
enum class KvNameFault { None, TooLong, NotAscii, NotLetterOrDigit, LeadingDigit };

// Longest accepted name.
constexpr int kvMaxNameLength = 256;

// The first fault of the name: the length first, then its characters from
// the first to the last. The empty name has none.
KvNameFault nameFault(const QString &name);

} // namespace palpix
} // namespace orvo
