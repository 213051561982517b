#pragma once

#include "KvDcDevice.h"

#include "config_toolkit/KvResultOrError.h"

#include <QString>

#include <optional>

namespace orvo {
namespace config_toolkit {
namespace devicedb {

enum class KvDiagramType { ANALOG = 0, PACKAGE = 1, CLOCKS = 2, GATEIO = 3 };

// A hardware-resource category; equal when every field is equal.
struct KvResourceCategory
{
    int purpose = 0;
    QString fileName;
    QString displayName;
    QString description;
    int evalPriority = 0;
    int displayPriority = 0;
    std::optional<KvDiagramType> diagramType;

    bool operator==(const KvResourceCategory &o) const
    {
        return purpose == o.purpose && fileName == o.fileName && displayName == o.displayName
            && description == o.description && evalPriority == o.evalPriority
            && displayPriority == o.displayPriority && diagramType == o.diagramType;
    }
    bool operator!=(const KvResourceCategory &o) const { return !(*this == o); }
};

// The fallback category of blocks no category of the architecture matches.
KvResourceCategory otherResourceCategory();

// The category of a location's block. Until the architecture views are read,
// every location falls in "Other".
KvResultOrError<KvResourceCategory> resourceCategoryFor(const KvDcDevice &device,
                                                        const QString &location);

} // namespace devicedb
} // namespace config_toolkit
} // namespace orvo
