#pragma once

#include "KvBaseDelegate.h"

namespace orvo {
namespace palpix {
namespace common {

// Edits the Value column of the property model: a single-choice combo box
// for a property with choices, a combo box of check boxes for a list-valued
// property with choices, Qt's standard editor for everything else.
class KvPropertyDelegate : public KvBaseDelegate
{
    Q_OBJECT

public:
    explicit KvPropertyDelegate(QObject *parent);

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model,
                      const QModelIndex &index) const override;

public slots:
    void commitAndClose();
};

} // namespace common
} // namespace palpix
} // namespace orvo
