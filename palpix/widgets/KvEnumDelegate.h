#pragma once

#include <QStyledItemDelegate>

namespace orvo {
namespace palpix {
namespace common {

// Edits a cell of any item model that answers the edit role with the
// current value and the user role with its choices (KvEnumItem values), such
// as the pin column of the pin table: a combo box that commits as soon as
// another choice is made.
class KvEnumDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit KvEnumDelegate(QObject *parent);

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model,
                      const QModelIndex &index) const override;

signals:
    void editingFinished();

public slots:
    void commitAndClose();
};

} // namespace common
} // namespace palpix
} // namespace orvo
