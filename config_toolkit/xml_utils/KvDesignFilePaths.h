#pragma once

#include <QFileInfo>
#include <QString>

namespace orvo {
namespace config_toolkit {
namespace xml_utils {

// A path inside a design made absolute against the design file's directory;
// canonical when the target exists. An empty path stays empty.
QString resolveDesignFilePath(const QFileInfo &designFile, const QString &path);

// The resolved "device_library_hint_path" of a design file on disk, read
// from its root element alone; empty when the file cannot be read, its root
// is not "Design" or the attribute is absent. The library finder calls this
// before anything of the design is loaded, so it lives below the document.
QString readDesignFileLibraryHintPath(const QFileInfo &designFile);

} // namespace xml_utils
} // namespace config_toolkit
} // namespace orvo
