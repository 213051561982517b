// Migration descriptions as the manager reads them, validated against the
// embedded schema (loaded once, as the manager loads it once per scan):
// whatever a file holds, the result is a description or a failure, never a
// crash; and a file the schema accepts reads exactly as it reads without the
// schema, with at least one destination per source.
#include "KvFuzzInputFile.h"

#include "config_toolkit/migration/KvMigrationDescription.h"
#include "config_toolkit/xml_utils/KvXmlPatternsLeaks.h"
#include "config_toolkit/xml_utils/KvXmlSchema.h"

#include <cstdint>
#include <cstdlib>

using namespace orvo::config_toolkit;
using namespace orvo::config_toolkit::migration;

KV_SUPPRESS_XMLPATTERNS_LEAKS

namespace {
xml_utils::KvXmlSchema *schema = nullptr;

bool sameDestinations(const QList<KvMigrationDestination> &a,
                      const QList<KvMigrationDestination> &b)
{
    if (a.size() != b.size())
        return false;
    for (int i = 0; i < a.size(); ++i) {
        if (a[i].id != b[i].id || a[i].defaultMapping != b[i].defaultMapping
            || a[i].valid != b[i].valid || a[i].message != b[i].message
            || a[i].mappings != b[i].mappings)
            return false;
    }
    return true;
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    kvfuzz::initInputFile(argc, argv, QStringLiteral("input.kvmigration"));
    // Validation messages of thousands of inputs are noise only.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    static xml_utils::KvXmlSchema loaded(QStringLiteral(":/dtd/kvmigration_v1.xsd"));
    if (!loaded.isLoaded())
        abort();
    schema = &loaded;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString &path = kvfuzz::writeInputFile(data, size);
    const KvResultOrError<KvMigrationDescription> validated =
        readMigrationDescription(path, schema);
    if (!validated.hasValue()) {
        if (!validated.error().isError())
            abort();
        return 0;
    }
    const KvResultOrError<KvMigrationDescription> plain = readMigrationDescription(path, nullptr);
    if (!plain.hasValue())
        abort(); // the schema accepted what the reader refuses
    const KvMigrationDescription &a = validated.value();
    const KvMigrationDescription &b = plain.value();
    if (a.middlewareTools != b.middlewareTools || a.sources.size() != b.sources.size())
        abort();
    for (auto it = a.sources.constBegin(); it != a.sources.constEnd(); ++it) {
        if (it.value().isEmpty() || !sameDestinations(it.value(), b.sources.value(it.key())))
            abort();
    }
    return 0;
}
