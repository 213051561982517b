#pragma once

#include <QStyledItemDelegate>

namespace orvo {
namespace palpix {
namespace common {

// Paints an item as usual and adds light grid lines: a bottom line under
// every cell and a right-hand line after every column but the last.
class KvBaseDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit KvBaseDelegate(QObject *parent);

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
};

// Hands the combo-box editor that sent a change to the view at once: the
// delegate commits its data and closes it. Nothing when the sender is no
// widget.
void commitAndCloseEditor(QAbstractItemDelegate *delegate, QObject *sender);

} // namespace common
} // namespace palpix
} // namespace orvo
