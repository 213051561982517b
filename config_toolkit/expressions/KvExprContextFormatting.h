#pragma once

#include "IKvExprContext.h"

namespace orvo {
namespace config_toolkit {
namespace expressions {

// The text functions toLower, toUpper, padLeft, padRight, formatFrequency;
// stateless, shareable.
class KvExprContextFormatting : public IKvExprContext
{
public:
    std::optional<KvExprItem> lookupIdentifier(const KvExprTypeMgr &typeMgr,
                                               const QString &name) override;
    std::optional<KvExprItem> callFunction(const KvExprTypeMgr &typeMgr, const QString &name,
                                           const std::vector<KvExprItem> &args) override;

    static KvExprItem pad(const KvExprTypeMgr &typeMgr, const QString &name, bool atFront,
                          const std::vector<KvExprItem> &args);
    static KvExprItem formatFrequency(const KvExprTypeMgr &typeMgr, const QString &name,
                                      const std::vector<KvExprItem> &args);
};

// A number written with the given count of significant digits.
QString formatSignificant(double value, int digits);

} // namespace expressions
} // namespace config_toolkit
} // namespace orvo
