#pragma once

#include <QTreeView>

namespace orvo {
namespace palpix {
namespace common {

class KvPropertyGrid;

// The grid's tree: a right click on a row with something to restore opens
// the model's restore menu instead of the ordinary press handling.
class KvPropertyTreeView : public QTreeView
{
    Q_OBJECT

public:
    explicit KvPropertyTreeView(KvPropertyGrid *grid);

protected:
    void mousePressEvent(QMouseEvent *event) override;

private:
    KvPropertyGrid *m_grid;
};

} // namespace common
} // namespace palpix
} // namespace orvo
