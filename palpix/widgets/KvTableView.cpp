#include "KvTableView.h"

namespace orvo {
namespace palpix {
namespace common {

KvTableView::KvTableView(QWidget *parent) : QTableView(parent) { }

} // namespace common
} // namespace palpix
} // namespace orvo
