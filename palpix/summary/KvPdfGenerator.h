#pragma once

#include "palpix/common/KvTemplateProcessor.h"

#include <memory>

namespace orvo {
namespace palpix {

class KvConfiguration;
class KvTunerContext;

// Fills the summary template: the register map of the tuner structure with
// the creation time, user, format version and configuration id.
class KvPdfGenerator : public common::KvTemplateProcessor
{
public:
    // The configuration must outlive the generator.
    explicit KvPdfGenerator(KvConfiguration *configuration);
    ~KvPdfGenerator();

    void prepare(const QString &fileBase) override;

    QString versionText() const;
    QString configIdText() const;
    QString tunerContextHtml() const;

private:
    KvConfiguration *m_configuration;
    std::unique_ptr<KvTunerContext> m_tunerContext;
};

} // namespace palpix
} // namespace orvo
