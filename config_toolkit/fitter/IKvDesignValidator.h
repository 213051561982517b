#pragma once

#include "config_toolkit/KvDesignNotice.h"

#include <QObject>

#include <boost/noncopyable.hpp>

#include <vector>

namespace orvo {
namespace config_toolkit {
namespace validation {

// A validator of an open design or of one of its devices. It computes its
// notices on demand and keeps them until reset. Declared with the fitter,
// the lowest library that reads a validator; the validators themselves read
// the per-device designs and live above them.
class IKvDesignValidator : public QObject, private boost::noncopyable
{
    Q_OBJECT

public:
    IKvDesignValidator() : QObject(nullptr) { }

    // The notices, computed first when the validator is dirty. While it
    // collects them it clears isRootCause on the notices that follow from
    // earlier ones.
    virtual std::vector<KvDesignNotice> &notices() = 0;

public slots:
    // Drops what the validator has cached.
    virtual void reset() = 0;
};

} // namespace validation
} // namespace config_toolkit
} // namespace orvo
