#include "KvFitChipBuilderException.h"

namespace orvo {
namespace config_toolkit {
namespace fitter {
namespace fitlib {
namespace fitchipbuilder {

KvFitChipBuilderException::KvFitChipBuilderException(const KvError &error)
    : std::runtime_error(error.message().toStdString())
{ }

} // namespace fitchipbuilder
} // namespace fitlib
} // namespace fitter
} // namespace config_toolkit
} // namespace orvo
