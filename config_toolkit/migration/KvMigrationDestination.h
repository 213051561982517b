#pragma once

#include "config_toolkit/KvResultOrError.h"

#include <QHash>
#include <QString>

namespace orvo {
namespace config_toolkit {
namespace migration {

class KvMigrationEvalContext;

// One template version that personalities of a source version may become,
// with the texts of its description exactly as written.
struct KvMigrationDestination
{
    QString id; // destination template key
    bool defaultMapping = false; // old values carry over to unmapped parameters
    QString valid; // condition
    QString message; // shown after a complete migration; may hold marks
    // New parameter id (may hold marks) to value text (may hold marks); for
    // repeated ids the first one read stands.
    QHash<QString, QString> mappings;

    // The expressions see only the migration context: `value` of the old
    // personality, nothing else.
    KvResultOrError<bool> isValid(KvMigrationEvalContext &context) const;
    KvResultOrError<QString> evaluateMessage(KvMigrationEvalContext &context) const;
    // Every mapping substituted, id and value; the first failure is the
    // result. Two mappings that substitute to one id enter one value.
    KvResultOrError<QHash<QString, QString>>
    evaluateParameters(KvMigrationEvalContext &context) const;
};

} // namespace migration
} // namespace config_toolkit
} // namespace orvo
