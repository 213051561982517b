/*
 * Sends each mouse press to the grid's model first and falls back to the ordinary tree-view
 * handling.
 */
#include "KvPropertyTreeView.h"

#include "KvPropertyGrid.h"
#include "KvPropertyModel.h"

namespace orvo {
namespace palpix {
namespace common {

KvPropertyTreeView::KvPropertyTreeView(KvPropertyGrid *grid) : QTreeView(grid), m_grid(grid) { }

void KvPropertyTreeView::mousePressEvent(QMouseEvent *event)
{
    KvPropertyModel *model = m_grid->model();
    // If the grid has no model, or the model declines the press, the press reaches QTreeView
    // unchanged.
    if (model && model->handleMousePress(this, event))
        return;
    QTreeView::mousePressEvent(event);
}

} // namespace common
} // namespace palpix
} // namespace orvo
