#include "KvResourceCategory.h"

#include <QCoreApplication>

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
    other.evalPriority = 1;
    other.displayPriority = 1;
    return other;
}

KvResultOrError<KvResourceCategory> resourceCategoryFor(const KvDcDevice &, const QString &)
{
    return otherResourceCategory();
}

} // namespace devicedb
} // namespace config_toolkit
} // namespace orvo
