#pragma once

#include "palpix/codegen/KvSectionEmitters.h"

// writeWidgetConfig, declared with the other section texts, writes one
// brace-enclosed block of designated initialisers per widget, in widget-set
// order, for the constant widget configuration array of the generated
// source: the pointers that tie the widget to its elements of the other
// generated arrays, and its scanning, centroid and filter settings packed
// into the bit fields the firmware library reads.
