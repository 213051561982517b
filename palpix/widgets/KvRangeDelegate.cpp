#include "KvRangeDelegate.h"

namespace orvo {
namespace palpix {
namespace common {

KvRangeDelegate::KvRangeDelegate(QObject *parent) : QStyledItemDelegate(parent) { }

} // namespace common
} // namespace palpix
} // namespace orvo
