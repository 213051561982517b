// Migration descriptions come with the content libraries: whatever a file
// holds, the unvalidated reader gives a description or a positioned failure,
// never a crash, and every expression a description carries evaluates to a
// value or an error in the migration context.
#include "KvFuzzInputFile.h"

#include "config_toolkit/expressions/KvExprEval.h"
#include "config_toolkit/migration/KvMigrationDescription.h"
#include "config_toolkit/migration/KvMigrationEvalContext.h"

#include <cstdint>
#include <cstdlib>

using namespace orvo::config_toolkit;
using namespace orvo::config_toolkit::migration;

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    kvfuzz::initInputFile(argc, argv, QStringLiteral("input.kvmigration"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString &path = kvfuzz::writeInputFile(data, size);
    const KvResultOrError<KvMigrationDescription> read = readMigrationDescription(path, nullptr);
    if (!read.hasValue()) {
        // Every failure names the file and its position.
        if (!read.error().isError() || !read.error().message().startsWith(path + QLatin1Char('(')))
            abort();
        return 0;
    }

    // A fresh evaluator per input keeps memory flat (its cache only grows).
    expressions::KvExprEval evaluator;
    expressions::KvExprEval::ScopedInstance scoped(evaluator);
    KvMigrationEvalContext context({ { QStringLiteral("mode"), QStringLiteral("fast") },
                                     { QStringLiteral("3"), QStringLiteral("a;b") } });
    for (const auto &destinations : read.value().sources) {
        for (const KvMigrationDestination &destination : destinations) {
            destination.isValid(context);
            destination.evaluateMessage(context);
            const auto values = destination.evaluateParameters(context);
            if (values.hasValue() && values.value().size() > destination.mappings.size())
                abort();
        }
    }
    return 0;
}
