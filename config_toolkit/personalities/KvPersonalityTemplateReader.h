#pragma once

#include "KvPersonalityTemplateData.h"

#include "config_toolkit/KvResultOrError.h"

#include <QFileInfo>

#include <memory>

namespace orvo {
namespace config_toolkit {

struct KvDesignFileContext;

namespace personalities {

// Reads one personality template file. The file is validated first against
// the schema the context's schema cache holds for the root's default
// namespace (nothing the file names is fetched or opened: no schema
// locations, no external entities), then read into the template record.
// Every failure gives code -1 with its message and no record.
KvResultOrError<std::unique_ptr<KvPersonalityTemplateData>>
readPersonalityTemplate(const QFileInfo &file, const KvDesignFileContext &context);

} // namespace personalities
} // namespace config_toolkit
} // namespace orvo
