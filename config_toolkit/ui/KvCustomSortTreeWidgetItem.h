#pragma once

#include "config_toolkit/KvNotice.h"

#include <QCollator>
#include <QTreeWidgetItem>

#include <vector>

namespace orvo {
namespace config_toolkit {

// A row of the notice list. Rows compare by the sort text of their notices
// in the sorted column (the kind's order, whether there are fix-ups, the
// message, the location), with runs of digits compared by value; equal
// texts keep the list's order.
class KvCustomSortTreeWidgetItem : public QTreeWidgetItem
{
public:
    KvCustomSortTreeWidgetItem(const std::vector<KvNotice> *notices, QTreeWidget *parent);
    ~KvCustomSortTreeWidgetItem() override;

    bool operator<(const QTreeWidgetItem &other) const override;

private:
    const std::vector<KvNotice> *m_notices;
    QCollator m_collator;
};

} // namespace config_toolkit
} // namespace orvo
