/*
 * Assembles the property page: a two-column tree view over a KvPropertyModel, with the grid-line
 * delegate on names and the property delegate on values, stacked with a placeholder label.
 * setProperties hands the table to the model and picks the page, and every dataChanged from the
 * model is re-emitted as propertyValueChanged.
 */
#include "KvPropertyGrid.h"

#include "KvBaseDelegate.h"
#include "KvPropertyDelegate.h"
#include "KvPropertyModel.h"
#include "KvPropertyTreeView.h"

#include <QHeaderView>
#include <QLabel>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace orvo {
namespace palpix {
namespace common {

KvPropertyGrid::KvPropertyGrid(QWidget *parent) : QWidget(parent)
{
    m_view = new KvPropertyTreeView(this);
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    // Sorting stays off so rows keep the table's group and property order.
    m_view->setSortingEnabled(false);
    // Both delegates are parented to the grid, which deletes them.
    m_view->setItemDelegateForColumn(0, new KvBaseDelegate(this));
    m_view->setItemDelegateForColumn(1, new KvPropertyDelegate(this));
    // A value opens its editor as soon as its cell becomes current.
    m_view->setEditTriggers(QAbstractItemView::CurrentChanged);

    // The model takes the grid's palette now, so group-row colours follow this palette, not later
    // palette changes.
    m_model = new KvPropertyModel(palette(), this);
    m_view->setModel(m_model);
    // Names are sized to their widest entry and values take the remaining width.
    m_view->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    m_view->header()->setSectionResizeMode(1, QHeaderView::Stretch);

    auto *treePage = new QWidget(this);
    auto *treeLayout = new QVBoxLayout(treePage);
    treeLayout->setSpacing(0);
    treeLayout->setContentsMargins(0, 0, 0, 0);
    treeLayout->addWidget(m_view);

    auto *placeholder = new QLabel(tr("Select a widget or electrode from the tree."), this);
    placeholder->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    placeholder->setFrameStyle(QFrame::StyledPanel);

    m_pages = new QStackedLayout(this);
    m_pages->addWidget(placeholder);
    m_pages->addWidget(treePage);
    // The placeholder shows until setProperties receives a table.
    m_pages->setCurrentIndex(0);

    // Connected signal to signal; the model's arguments are dropped.
    connect(m_model, &QAbstractItemModel::dataChanged, this, &KvPropertyGrid::propertyValueChanged);
}

KvPropertyGrid::~KvPropertyGrid() = default;

void KvPropertyGrid::setProperties(KvProperties *properties)
{
    // The model is reset even for null, so an old table's rows are gone before the placeholder
    // shows.
    m_model->setProperties(properties);
    if (!properties) {
        m_pages->setCurrentIndex(0);
        return;
    }
    m_pages->setCurrentIndex(1);
    // Expanding after the reset opens every group of the new tree.
    expandAll();
}

void KvPropertyGrid::collapseAll() { m_view->collapseAll(); }

void KvPropertyGrid::expandAll() { m_view->expandAll(); }

// This repaints without rebuilding, so properties shown or hidden since setProperties keep their
// old rows.
void KvPropertyGrid::refreshProperties() { m_model->refreshData(); }

} // namespace common
} // namespace palpix
} // namespace orvo
