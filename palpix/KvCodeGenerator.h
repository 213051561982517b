#pragma once

#include "palpix/common/KvTemplateProcessor.h"

namespace orvo {
namespace palpix {

class KvConfiguration;

// Produces the generated header and source of a sensing configuration by
// filling the templates' section variables from the model.
class KvCodeGenerator : public common::KvTemplateProcessor
{
public:
    explicit KvCodeGenerator(KvConfiguration *configuration);
    ~KvCodeGenerator();

    void prepare(const QString &fileBase) override;

private:
    KvConfiguration *m_configuration;
};

} // namespace palpix
} // namespace orvo
