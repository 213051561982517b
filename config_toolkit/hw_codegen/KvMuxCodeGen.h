#pragma once

#include "IKvConnectivityGenContributor.h"

#include "config_toolkit/fitter/fitlib/KvFitChipAnnotations.h"

#include <unordered_map>

namespace orvo {
namespace config_toolkit {
namespace config_hw {
namespace codegen {

class KvMuxGenContext;

// Register-controlled multiplexers on the routes: per selection a statement
// that writes the selected input's value into the output's register field
// (when the output's code condition holds) and a define naming that value
// (when the output has a define name).
class KvMuxCodeGen : public IKvConnectivityGenContributor
{
public:
    using KvMuxSettingsTable = std::unordered_map<const fitter::fitlib::KvFitChipMux *,
                                                  fitter::fitlib::KvFitChipMuxSettings>;

    // The table is the device's and outlives the generator.
    explicit KvMuxCodeGen(const KvMuxSettingsTable &muxSettings);
    ~KvMuxCodeGen() override;

    // The device driver's registers header when a statement was made;
    // defines alone need none.
    std::vector<QString> includes() const override;
    std::vector<QString> headerLines() const override;
    std::vector<QString> sourceLines() const override;
    void addRoutes(const KvRouteTreeWalks &walks) override;

    // The statement selecting `input` at `output`, or an empty text when
    // either has no setting, the output has no register or its condition is
    // false or cannot be evaluated (a failure is dropped unreported).
    static QString selectStatement(const fitter::fitlib::KvFitChipMuxSettings &settings,
                                   const fitter::fitlib::KvFitChipWire *input,
                                   const fitter::fitlib::KvFitChipWire *output,
                                   KvMuxGenContext &context);
    // The define naming the value of `input` at `output`, or an empty text
    // when either has no setting or the output has no define name.
    static QString selectDefine(const fitter::fitlib::KvFitChipMuxSettings &settings,
                                const fitter::fitlib::KvFitChipWire *input,
                                const fitter::fitlib::KvFitChipWire *output);

private:
    const KvMuxSettingsTable &m_muxSettings;
    std::vector<QString> m_statements;
    std::vector<QString> m_headerLines;
};

} // namespace codegen
} // namespace config_hw
} // namespace config_toolkit
} // namespace orvo
