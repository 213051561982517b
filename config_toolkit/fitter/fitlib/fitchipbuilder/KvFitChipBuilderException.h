#pragma once

#include "config_toolkit/KvError.h"
#include "config_toolkit/KvResultOrError.h"

#include <stdexcept>

namespace orvo {
namespace config_toolkit {
namespace fitter {
namespace fitlib {
namespace fitchipbuilder {

// Device data that cannot be turned into a chip model; what() is the
// error's message in UTF-8. Every stage of a chip build throws it, and the
// device design falls back to an empty chip when it arrives.
class KvFitChipBuilderException : public std::runtime_error
{
public:
    explicit KvFitChipBuilderException(const KvError &error);
    KvFitChipBuilderException(const KvFitChipBuilderException &other) = default;
};

// The value of a result; its error thrown as KvFitChipBuilderException, a
// result with neither value nor error as std::runtime_error.
template<typename T>
T valueOrThrow(const KvResultOrError<T> &result)
{
    if (result.hasValue())
        return result.value();
    if (result.error().isError())
        throw KvFitChipBuilderException(result.error());
    throw std::runtime_error(result.error().message().toStdString());
}

} // namespace fitchipbuilder
} // namespace fitlib
} // namespace fitter
} // namespace config_toolkit
} // namespace orvo
