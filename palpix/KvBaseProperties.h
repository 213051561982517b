#pragma once

#include "palpix/common/KvProperties.h"

namespace orvo {
namespace palpix {

class KvConfiguration;

// A property table whose flags, read-only texts, ranges and choices depend
// on the rest of the configuration and are brought up to date by update.
class KvBaseProperties : public common::KvProperties
{
public:
    KvBaseProperties(const char *name, const QString &displayName, QObject *parent);
    ~KvBaseProperties() override;

    // tunerMode is true while the configuration is shown in tuner mode.
    virtual void update(KvConfiguration *configuration, bool tunerMode) = 0;
};

} // namespace palpix
} // namespace orvo
