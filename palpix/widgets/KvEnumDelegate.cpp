/*
 * Provides a combo-box editor whose items come from the cell's user-role list. A change of text
 * commits through commitAndClose, and setModelData writes the chosen item's data back under the
 * edit role.
 */
#include "KvEnumDelegate.h"

#include "KvBaseDelegate.h"

#include "palpix/common/KvEnumItem.h"

#include <QComboBox>

namespace orvo {
namespace palpix {
namespace common {

KvEnumDelegate::KvEnumDelegate(QObject *parent) : QStyledItemDelegate(parent) { }

QWidget *KvEnumDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &,
                                      const QModelIndex &) const
{
    auto *combo = new QComboBox(parent);
    // Any change of the current text commits and closes at once.
    connect(combo, &QComboBox::currentTextChanged, this, &KvEnumDelegate::commitAndClose);
    return combo;
}

void KvEnumDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    auto *combo = qobject_cast<QComboBox *>(editor);
    if (!combo)
        return;
    // The choices are rebuilt on every call; each entry must hold a KvEnumItem.
    const QVariant current = index.data(Qt::EditRole);
    const QVariantList choices = index.data(Qt::UserRole).toList();
    combo->clear();
    for (const QVariant &choice : choices) {
        const KvEnumItem item = choice.value<KvEnumItem>();
        combo->addItem(item.text, item.value);
    }
    // findData compares item data with the edit-role value; with no match the index is -1 and
    // nothing is selected.
    combo->setCurrentIndex(combo->findData(current));
    // The popup opens at once so the choices show without a second click.
    combo->showPopup();
}

void KvEnumDelegate::setModelData(QWidget *editor, QAbstractItemModel *model,
                                  const QModelIndex &index) const
{
    auto *combo = qobject_cast<QComboBox *>(editor);
    if (!combo)
        return;
    // This is the value addItem stored; with nothing selected it is an invalid QVariant.
    model->setData(index, combo->currentData(Qt::UserRole), Qt::EditRole);
}

// The editor is taken from sender(), so this works only when invoked through the combo box's
// signal.
void KvEnumDelegate::commitAndClose() { commitAndCloseEditor(this, sender()); }

} // namespace common
} // namespace palpix
} // namespace orvo
