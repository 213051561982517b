/*
 * Provides the grid-line painting shared by the property views' delegates, and a helper that both
 * combo-box delegates use to commit and close an editor in one step.
 */
#include "KvBaseDelegate.h"

#include <QPainter>
#include <QPen>

namespace orvo {
namespace palpix {
namespace common {

KvBaseDelegate::KvBaseDelegate(QObject *parent) : QStyledItemDelegate(parent) { }

void KvBaseDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                           const QModelIndex &index) const
{
    // The standard item is painted first so the lines lie on top of its background.
    QStyledItemDelegate::paint(painter, option, index);
    // save and restore keep the pen change out of the view's later painting.
    painter->save();
    // Width 0 gives a cosmetic one-pixel pen whatever the painter's transform.
    painter->setPen(QPen(QBrush(Qt::lightGray, Qt::SolidPattern), 0, Qt::SolidLine, Qt::SquareCap,
                         Qt::BevelJoin));
    const QRect &rect = option.rect;
    painter->drawLine(rect.bottomLeft(), rect.bottomRight());
    // With two columns only column 0 gets the right-hand line; an index without a model gets none.
    if (index.model() && index.column() < index.model()->columnCount(QModelIndex()) - 1)
        painter->drawLine(rect.topRight(), rect.bottomRight());
    painter->restore();
}

void commitAndCloseEditor(QAbstractItemDelegate *delegate, QObject *sender)
{
    auto *editor = qobject_cast<QWidget *>(sender);
    if (!editor)
        return;
    // Commit comes before close so the chosen value reaches the model before the view lets go of
    // the editor.
    emit delegate->commitData(editor);
    emit delegate->closeEditor(editor, QAbstractItemDelegate::NoHint);
}

} // namespace common
} // namespace palpix
} // namespace orvo
