#pragma once

#include "KvPersonalityTemplateData.h"

#include "config_toolkit/KvResultOrError.h"

#include <QFileInfo>

#include <memory>

namespace orvo {
namespace config_toolkit {

struct KvDesignFileContext;

namespace personalities {

// Reads one personality template file. Stand-in: the root's attributes,
// library requirements, dependencies, exposed members and the string, signal,
// multiplexer and custom parameters; no validation yet (the template schema comes
// with the full reader, which takes it from the context's schema cache).
// A file that cannot be opened or parsed, or whose version does not parse,
// gives code -1 with the message and no record.
KvResultOrError<std::unique_ptr<KvPersonalityTemplateData>>
readPersonalityTemplate(const QFileInfo &file, const KvDesignFileContext &context);

} // namespace personalities
} // namespace config_toolkit
} // namespace orvo
