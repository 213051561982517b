#pragma once

#include "palpix/codegen/KvSectionEmitters.h"

// writeCommonConfig, declared with the other section texts, writes the
// designated initialisers of the constant common configuration of the
// generated source: clock and supply macros, element counts, the sensing
// methods present, the dedicated capacitor pins, the IDAC gain table and the
// SCV and MCV scanning parameters, one member per line.
