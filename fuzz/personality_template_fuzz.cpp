// A personality template file comes from a device-support library: whatever
// it holds, reading it (schema validation included) gives the template
// record or one of the reader's failures, never a crash, and however its
// repeat counts multiply, memory stays bounded.
#include "config_toolkit/devicedb/KvDesignFileContext.h"
#include "config_toolkit/personalities/KvPersonalityTemplateReader.h"
#include "config_toolkit/xml_utils/KvXmlPatternsLeaks.h"
#include "config_toolkit/xml_utils/KvXmlSchemaCache.h"

#include "KvFuzzInputFile.h"

#include <QFileInfo>

#include <cstdint>
#include <cstdlib>

using namespace orvo::config_toolkit;

// The schema processor keeps allocations until exit.
KV_SUPPRESS_XMLPATTERNS_LEAKS

namespace {

void check(bool condition)
{
    if (!condition)
        abort();
}

struct Harness
{
    xml_utils::KvXmlSchemaCache schemas { KvVersion(1, 0, -1, -1) };
    KvDesignFileContext context { nullptr, nullptr, nullptr, nullptr, &schemas };
};

Harness *harness = nullptr;

// Touches every record and checks what every record must hold.
void walk(const personalities::KvPersonalityTemplateData &t)
{
    check(t.key() == t.id() + QLatin1Char('-') + t.version().toString(true));
    check(t.file().isAbsolute());
    for (const auto &p : t.paramTemplates())
        check(p != nullptr);
    for (const auto &drc : t.drcs()) {
        check(drc.severity >= 0 && drc.severity <= 2);
        for (const auto &f : drc.fixIts)
            check(f.action == 0 || f.action == 1);
    }
}

void failure(const KvError &error)
{
    static const char *const prefixes[] = {
        "Expected 'Personality' element",
        "Could not find schema to validate ",
        "schema validation failed",
        "Error encountered during parsing: ",
        "Invalid version number: ",
        "String version is empty",
        "Invalid version format for LibraryRequirement '",
        "IP block '",
        "Element '",
        "Repeated texts exceed the limit of ",
    };
    check(error.code == -1);
    bool known = false;
    for (const char *prefix : prefixes)
        known = known || error.message().startsWith(QLatin1String(prefix));
    check(known);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    kvfuzz::initInputFile(argc, argv, QStringLiteral("template.kvpersonality"));
    static Harness instance; // after the application: destroyed before it
    harness = &instance;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString &path = kvfuzz::writeInputFile(data, size);
    const auto read = personalities::readPersonalityTemplate(QFileInfo(path), harness->context);
    if (read.hasValue()) {
        check(read.error().code == 0);
        check(read.value() != nullptr);
        walk(*read.value());
    } else {
        failure(read.error());
    }
    return 0;
}
