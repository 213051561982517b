#include "KvTabWrapper.h"

namespace orvo {
namespace palpix {
namespace common {

KvTabWrapper::KvTabWrapper(QWidget *parent) : QWidget(parent) { }

} // namespace common
} // namespace palpix
} // namespace orvo
