#pragma once

#include "config_toolkit/filemanager/KvOpenNewFileData.h"

#include <utility>
#include <vector>

namespace orvo {
namespace config_toolkit {

// What a new design is made of, as the new-design dialog answered.
class KvNewDesignData : public KvOpenNewFileData
{
public:
    KvNewDesignData(int result, const QString &filePath, std::vector<QString> devices,
                    const QString &libraryPath, int librarySource)
        : KvOpenNewFileData(result, filePath), devices(std::move(devices)),
          libraryPath(libraryPath), librarySource(librarySource)
    { }

    // The MCU first, then the checked companions in the dialog's order.
    std::vector<QString> devices;
    QString libraryPath;
    // 0 command-line override, 1 design-file hint, 2 default location, 3 SDK.
    int librarySource;
};

} // namespace config_toolkit
} // namespace orvo
