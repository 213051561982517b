#pragma once

#include <QAbstractItemModel>

namespace orvo {
namespace palpix {

// Reserved for the tree of widgets and electrodes beside the property grid;
// for now an empty model: no rows, no columns.
class KvWidgetTreeModel : public QAbstractItemModel
{
    Q_OBJECT

public:
    explicit KvWidgetTreeModel(QObject *parent = nullptr);

    QModelIndex index(int row, int column,
                      const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex &index) const override;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
};

} // namespace palpix
} // namespace orvo
