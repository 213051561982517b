/*
 * Chooses the value-column editor from the property behind the cell. A property without choices
 * falls back to Qt's editor. Choices with no checked items give a single-choice combo box that
 * commits on change, and choices with checked items give a checkable list. setEditorData and
 * setModelData repeat the same test, so a property must keep its kind between creating the editor
 * and committing. Values are written to the property directly, not through the model's setData.
 */
#include "KvPropertyDelegate.h"

#include "KvBaseDelegate.h"

#include "KvPropertyModel.h"
#include "palpix/common/KvProperty.h"

#include <QComboBox>
#include <QStandardItemModel>

namespace orvo {
namespace palpix {
namespace common {

KvPropertyDelegate::KvPropertyDelegate(QObject *parent) : KvBaseDelegate(parent) { }

QWidget *KvPropertyDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                          const QModelIndex &index) const
{
    // propertyOf returns null for cells of another model, which counts as having no choices.
    const KvProperty *property = KvPropertyModel::propertyOf(index);
    const QList<KvEnumItem> items = property ? property->items() : QList<KvEnumItem>();
    if (items.isEmpty())
        return QStyledItemDelegate::createEditor(parent, option, index);

    auto *combo = new QComboBox(parent);
    // The kind is decided by checkedItems at this moment; e.g. a list property with nothing
    // checked yet gets the single-choice box.
    if (property->checkedItems().isEmpty()) {
        for (const KvEnumItem &item : items)
            combo->addItem(item.text, item.value);
        // Only the single-choice box is connected, so ticking entries in the checkable box does
        // not commit by itself.
        connect(combo, &QComboBox::currentTextChanged, this, &KvPropertyDelegate::commitAndClose);
    } else {
        // A plain list view as popup shows the entries' check boxes.
        combo->setStyleSheet(QStringLiteral("QComboBox {combobox-popup : 0; }"));
        // These items carry no data; the checkable path identifies entries by their text.
        for (const KvEnumItem &item : items)
            combo->addItem(item.text);
        // The flags drop selectability, so a click toggles a check box instead of picking an
        // entry; if the combo's model is not a standard item model, no entry becomes checkable.
        if (auto *model = qobject_cast<QStandardItemModel *>(combo->model())) {
            for (int row = 0; row < model->rowCount(); ++row)
                model->item(row)->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
        }
    }
    return combo;
}

void KvPropertyDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    const KvProperty *property = KvPropertyModel::propertyOf(index);
    auto *combo = qobject_cast<QComboBox *>(editor);
    if (!property || !combo || property->items().isEmpty()) {
        QStyledItemDelegate::setEditorData(editor, index);
        return;
    }
    const QString text = property->valueText();
    const QStringList &checked = property->checkedItems();
    if (checked.isEmpty()) {
        // Matches the shown text exactly; a value missing from the choices is inserted at the top
        // with its text as data, e.g. a current "7" not in the list becomes entry 0.
        int found = combo->findData(QVariant(text), Qt::DisplayRole, Qt::MatchExactly);
        if (found < 0) {
            combo->insertItem(0, text, text);
            found = 0;
        }
        combo->setCurrentIndex(found);
    } else {
        QAbstractItemModel *model = combo->model();
        // An entry is ticked when its text is in the checked list, compared case-sensitively;
        // afterwards the current index is cleared so no single entry looks picked.
        for (int row = 0; row < combo->count(); ++row) {
            const bool on = checked.contains(combo->itemText(row), Qt::CaseSensitive);
            model->setData(model->index(row, 0), on ? Qt::Checked : Qt::Unchecked,
                           Qt::CheckStateRole);
        }
        combo->setCurrentIndex(-1);
    }
    combo->showPopup();
}

void KvPropertyDelegate::setModelData(QWidget *editor, QAbstractItemModel *model,
                                      const QModelIndex &index) const
{
    KvProperty *property = KvPropertyModel::propertyOf(index);
    auto *combo = qobject_cast<QComboBox *>(editor);
    // This fallback test mirrors the one in setEditorData.
    if (!property || !combo || property->items().isEmpty()) {
        QStyledItemDelegate::setModelData(editor, model, index);
        return;
    }
    // The model's setData is bypassed, so its deferred refresh does not run; the repaint is
    // requested at the end instead.
    if (property->checkedItems().isEmpty()) {
        // This is the item data; for an inserted unknown value it is the value's text.
        property->setValue(combo->currentData(Qt::UserRole));
    } else {
        QStringList texts;
        const QAbstractItemModel *items = combo->model();
        // Ticked entries are joined in list order, e.g. A and C give "A,C"; with none ticked the
        // value becomes an empty string.
        for (int row = 0; row < combo->count(); ++row) {
            if (items->data(items->index(row, 0), Qt::CheckStateRole).toInt() == Qt::Checked)
                texts.append(combo->itemText(row));
        }
        property->setValue(texts.join(QLatin1Char(',')));
    }
    combo->close();
    // Every view of the model shows the new value at once.
    emit model->dataChanged(QModelIndex(), QModelIndex(), {});
}

// The editor comes from sender(), so this is meant to run from the combo box's signal.
void KvPropertyDelegate::commitAndClose() { commitAndCloseEditor(this, sender()); }

} // namespace common
} // namespace palpix
} // namespace orvo
