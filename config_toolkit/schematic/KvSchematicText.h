#pragma once

#include <QString>

#include <string>

namespace orvo::config_toolkit::schematic {

// Lower case for names that key the diagram's maps. Only ASCII letters are
// folded: the instance names, resource names and tag texts that must meet
// in one map are lowered by several readers, and a locale-dependent or
// Unicode fold in one of them would let the same name miss itself.
std::string asciiLower(std::string text);
QString asciiLower(const QString &text);

} // namespace orvo::config_toolkit::schematic
