#include "KvNoticeSetView.h"

#include <QCoreApplication>

#include <map>

namespace orvo {
namespace config_toolkit {

QString KvNoticeSetView::noticesToHtml(const std::vector<KvNotice> &notices, int limit)
{
    // Kinds of one order share a group; a group keeps the list's order.
    std::map<int, std::vector<const KvNotice *>> groups;
    for (const KvNotice &notice : notices)
        groups[notice.type.order].push_back(&notice);

    // Side effects follow from the other findings; they are only worth
    // listing when there is nothing else.
    const int sideEffectOrder = sideEffectNoticeType().order;
    QString html;
    int listed = 0;
    for (const auto &group : groups) {
        if (group.first == sideEffectOrder && groups.size() > 1)
            continue;
        for (const KvNotice *notice : group.second) {
            if (limit >= 0 && listed == limit) {
                const QString kind = groups.size() == 1
                    ? notice->type.pluralName.toLower()
                    : QCoreApplication::translate("QObject", "notices");
                // One pass over the pattern, so that a "%" in a title or
                // message is never taken for a placeholder.
                html += QCoreApplication::translate("QObject", "<p>...(%1 of %2 %3 displayed)</p>")
                            .arg(QString::number(limit),
                                 QString::number(static_cast<qulonglong>(notices.size())), kind);
                return html;
            }
            html += QCoreApplication::translate("QObject", "<p>%1: %2</p>")
                        .arg(notice->type.name, notice->message);
            ++listed;
        }
    }
    return html;
}

} // namespace config_toolkit
} // namespace orvo
