/*
 * Sorts a device's hardware blocks into the resource categories of its architecture view.
 * collectResourceCategories merges categories across devices and drops duplicates through
 * field-wise equality. The two ordering functions sort a copy by display or evaluation priority.
 * resourceCategoryFor and matchResourceCategory give a location the first category, in file order,
 * whose pattern matches, and fall back to "Other".
 */
#include "KvResourceCategory.h"

#include "KvZuvVantryArchView.h"

#include <QCoreApplication>

#include <algorithm>

namespace orvo {
namespace config_toolkit {
namespace devicedb {

KvResourceCategory otherResourceCategory()
{
    KvResourceCategory other;
    other.purpose = 0;
    other.fileName = QStringLiteral("other");
    other.displayName = QCoreApplication::translate("KvResourceCategory", "Other");
    other.description =
        QCoreApplication::translate("KvResourceCategory", "Other Hardware Block configuration");
    // With both priorities at 1, categories whose priority parses to 0 sort before "Other" and
    // those with higher priorities sort after it.
    other.evalPriority = 1;
    other.displayPriority = 1;
    return other;
}

void collectResourceCategories(QList<KvResourceCategory> &categories, const KvDcDevice &device)
{
    const KvResultOrError<const KvZuvVantryArchView *> view = archViewOf(device);
    if (!view.hasValue())
        return;
    for (const auto &entry : view.value()->categories) {
        // Containment uses the field-wise operator==, so two categories with the same file name
        // but different display names are both appended.
        if (!categories.contains(entry.first))
            categories.append(entry.first);
    }
}

namespace {
QList<KvResourceCategory> sortedBy(const QList<KvResourceCategory> &categories,
                                   int KvResourceCategory::*key)
{
    QList<KvResourceCategory> sorted = categories;
    // A stable sort keeps categories of equal priority in their collected order.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [key](const KvResourceCategory &a, const KvResourceCategory &b) {
                         return a.*key < b.*key;
                     });
    return sorted;
}
} // namespace

QList<KvResourceCategory> categoriesInDisplayOrder(const QList<KvResourceCategory> &categories)
{
    return sortedBy(categories, &KvResourceCategory::displayPriority);
}

QList<KvResourceCategory> categoriesInEvaluationOrder(const QList<KvResourceCategory> &categories)
{
    return sortedBy(categories, &KvResourceCategory::evalPriority);
}

KvResultOrError<KvResourceCategory> resourceCategoryFor(const KvDcDevice &device,
                                                        const QString &location)
{
    const KvResultOrError<const KvZuvVantryArchView *> view = archViewOf(device);
    // Unlike collectResourceCategories, which adds nothing, an unreadable view is reported as an
    // error rather than mapped to "Other".
    if (!view.hasValue())
        return view.error();
    return matchResourceCategory(view.value()->categories, location);
}

KvResourceCategory matchResourceCategory(const KvResourceCategoryPatterns &patterns,
                                         const QString &location)
{
    // An invalid pattern never matches, so a broken Profile only loses its
    // own blocks to "Other".
    for (const auto &entry : patterns) {
        // Entries are tried in file order, so when two patterns both match, the earlier Profile
        // wins.
        if (entry.second.isValid() && entry.second.match(location).hasMatch())
            return entry.first;
    }
    return otherResourceCategory();
}

} // namespace devicedb
} // namespace config_toolkit
} // namespace orvo
