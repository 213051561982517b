/*
 * Answers every query with nothing: an invalid index for any row, column or parent, zero rows and
 * columns, and an empty QVariant for any data role. Attached views therefore show no items.
 */
#include "KvWidgetTreeModel.h"

namespace orvo {
namespace palpix {

KvWidgetTreeModel::KvWidgetTreeModel(QObject *parent) : QAbstractItemModel(parent) { }

QModelIndex KvWidgetTreeModel::index(int, int, const QModelIndex &) const { return QModelIndex(); }

QModelIndex KvWidgetTreeModel::parent(const QModelIndex &) const { return QModelIndex(); }

int KvWidgetTreeModel::rowCount(const QModelIndex &) const { return 0; }

int KvWidgetTreeModel::columnCount(const QModelIndex &) const { return 0; }

QVariant KvWidgetTreeModel::data(const QModelIndex &, int) const { return QVariant(); }

} // namespace palpix
} // namespace orvo
