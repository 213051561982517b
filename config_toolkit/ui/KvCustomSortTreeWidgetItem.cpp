/*
 * Orders notice rows by the sort text that KvNoticeSetView gives their notices in the sorted
 * column, each row holding its notice's index as UserRole data.
 */
#include "KvCustomSortTreeWidgetItem.h"

#include "KvNoticeSetView.h"

#include <QLocale>
#include <QTreeWidget>

namespace orvo {
namespace config_toolkit {

namespace {

QCollator noticeRowCollator()
{
    QCollator collator { QLocale() };
    // Numeric mode sorts "item2" before "item10".
    collator.setNumericMode(true);
    return collator;
}

} // namespace

KvCustomSortTreeWidgetItem::KvCustomSortTreeWidgetItem(const std::vector<KvNotice> *notices,
                                                       QTreeWidget *parent)
    : QTreeWidgetItem(parent, QTreeWidgetItem::Type), m_notices(notices),
      m_collator(noticeRowCollator())
{ }

KvCustomSortTreeWidgetItem::~KvCustomSortTreeWidgetItem() = default;

bool KvCustomSortTreeWidgetItem::operator<(const QTreeWidgetItem &other) const
{
    const QTreeWidget *tree = treeWidget();
    // A row not yet in a tree compares by column 0.
    const int column = tree ? tree->sortColumn() : 0;
    // Data that is missing or not a number reads as index 0.
    const int a = data(column, Qt::UserRole).toInt();
    const int b = other.data(column, Qt::UserRole).toInt();
    const QString ta = KvNoticeSetView::noticeData(*m_notices, a, column, Qt::UserRole).toString();
    const QString tb = KvNoticeSetView::noticeData(*m_notices, b, column, Qt::UserRole).toString();
    const int r = m_collator.compare(ta, tb);
    if (r != 0)
        return r < 0;
    // Ties fall back to the indices: equal texts at indices 3 and 7 sort 3 before 7.
    return a < b;
}

} // namespace config_toolkit
} // namespace orvo
