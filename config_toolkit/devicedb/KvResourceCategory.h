#pragma once

#include "KvDcDevice.h"

#include "config_toolkit/KvResultOrError.h"

#include <QList>
#include <QRegularExpression>
#include <QString>

#include <optional>
#include <utility>
#include <vector>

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

// The categories of an architecture view in file order, each with the
// pattern its locations match as a whole.
using KvResourceCategoryPatterns = std::vector<std::pair<KvResourceCategory, QRegularExpression>>;

// The fallback category of blocks no category of the architecture matches.
KvResourceCategory otherResourceCategory();

// Appends the device's categories that the list does not hold yet, in the
// order of its architecture view. A view that cannot be read adds nothing.
void collectResourceCategories(QList<KvResourceCategory> &categories, const KvDcDevice &device);

// Stable sorts: equal keys keep the order of the input.
QList<KvResourceCategory> categoriesInDisplayOrder(const QList<KvResourceCategory> &categories);
QList<KvResourceCategory> categoriesInEvaluationOrder(const QList<KvResourceCategory> &categories);

// The category of a location's block by the device's architecture view; the
// view's error when it cannot be read.
KvResultOrError<KvResourceCategory> resourceCategoryFor(const KvDcDevice &device,
                                                        const QString &location);

// The first category whose pattern matches the location, else "Other".
KvResourceCategory matchResourceCategory(const KvResourceCategoryPatterns &patterns,
                                         const QString &location);

} // namespace devicedb
} // namespace config_toolkit
} // namespace orvo
