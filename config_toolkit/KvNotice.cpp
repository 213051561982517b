#include "KvNotice.h"

#include "KvApplicationInfo.h"

#include <QCoreApplication>

namespace orvo {
namespace config_toolkit {

const KvNoticeType &errorNoticeType()
{
    // The titles keep the translation context they have always had.
    static const KvNoticeType type = isWidgetApplication()
        ? KvNoticeType(10, QCoreApplication::translate("QApplication", "Error"),
                       QCoreApplication::translate("QApplication", "Errors"),
                       QStringLiteral("dialog-error"), QStringLiteral(":/images/error"))
        : KvNoticeType(10, QCoreApplication::translate("QApplication", "Error"),
                       QCoreApplication::translate("QApplication", "Errors"));
    return type;
}

} // namespace config_toolkit
} // namespace orvo
