#pragma once

#include "KvPersonalityFirmware.h"

#include <QXmlStreamReader>

namespace orvo {
namespace config_toolkit {
namespace personalities {

// Reads the "ConfigFirmware" section of a personality template file: the
// stream reader stands on its start tag and is left on the matching end
// tag. Every text is stored unevaluated; repeated items are expanded while
// reading (past the expansion limit: xml_utils::KvXmlParseException).
// Tools are kept as a program text and a separate argument list: nothing
// here joins, runs or opens them.
KvPersonalityFirmware readPersonalityFirmware(QXmlStreamReader &reader);

} // namespace personalities
} // namespace config_toolkit
} // namespace orvo
