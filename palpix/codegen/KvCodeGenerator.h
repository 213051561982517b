#pragma once

#include "palpix/common/KvTemplateProcessor.h"

#include <memory>

namespace orvo {
namespace palpix {

class KvConfiguration;
class KvPointerTables;
class KvTunerContext;

// Produces the generated header and source of a sensing configuration by
// filling the templates' section variables from the model. The tuner
// context and the pointer tables are derived once, at construction: a
// configuration changed afterwards needs a new generator.
class KvCodeGenerator : public common::KvTemplateProcessor
{
public:
    // The configuration must outlive the generator. Failures while deriving
    // the models (std::runtime_error) pass to the caller.
    explicit KvCodeGenerator(KvConfiguration *configuration);
    ~KvCodeGenerator();

    void prepare(const QString &fileBase) override;

    const KvTunerContext &tunerContext() const { return *m_tunerContext; }
    const KvPointerTables &pointerTables() const { return *m_pointerTables; }

private:
    KvConfiguration *m_configuration;
    // Declared in the reverse of their release order: the tuner context goes
    // first, then the pointer tables.
    std::unique_ptr<KvPointerTables> m_pointerTables;
    std::unique_ptr<KvTunerContext> m_tunerContext;
};

} // namespace palpix
} // namespace orvo
