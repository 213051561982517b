// The mini library's migration descriptions, found the way the migration
// manager finds them (the content file search over "personalities") and read
// with one schema loaded for the whole scan.
#include "config_toolkit/content/KvExplicitLocationPathUtils.h"
#include "config_toolkit/migration/KvMigrationDescription.h"
#include "config_toolkit/xml_utils/KvXmlSchema.h"

#include "common/KvTestUtil.h"

#include <QDir>

#include <gtest/gtest.h>

#include <map>

using namespace orvo::config_toolkit;
using namespace orvo::config_toolkit::migration;

namespace {

// Each found file is read against the one shared schema. The results are keyed by file name so the
// checks do not depend on the order of the search.
TEST(MigrationLibraryFixture, ContentSearchFindsEachFileAndOnlyTheBrokenOnesFail)
{
    content::KvExplicitLocationPathUtils paths(QDir(kvtest::dataPath("devicesupport/sdk")));
    const xml_utils::KvXmlSchema schema(QStringLiteral(":/dtd/kvmigration_v1.xsd"));
    ASSERT_TRUE(schema.isLoaded());

    // std::map keeps the names sorted, so the name list below is in alphabetical order whatever
    // order forEachContentFile reports.
    std::map<QString, KvResultOrError<KvMigrationDescription>> read;
    paths.forEachContentFile("personalities", "kvmigration", [&](const QFileInfo &file) {
        // emplace keeps the first result if two found files share a file name.
        read.emplace(file.fileName(), readMigrationDescription(file.filePath(), &schema));
    });
    QStringList names;
    for (const auto &entry : read)
        names << entry.first;
    ASSERT_EQ(
        names,
        QStringList({ "counter.kvmigration", "counter_later.kvmigration", "malformed.kvmigration",
                      "meter.kvmigration", "refused.kvmigration", "tuner.kvmigration" }));

    // Both broken files fail schema validation, and their messages start with the validator's
    // fixed prefix.
    for (const char *broken : { "malformed.kvmigration", "refused.kvmigration" }) {
        ASSERT_FALSE(read.at(broken).hasValue()) << broken;
        EXPECT_TRUE(read.at(broken).error().message().startsWith("schema validation failed: \n"));
    }

    const KvMigrationDescription &counter = read.at("counter.kvmigration").value();
    // A source key maps to its destinations as a list; counter-1.0 has counter-1.1 first and
    // counter-2.0 second.
    const auto destinations = counter.sources.value("counter-1.0");
    ASSERT_EQ(destinations.size(), 2);
    EXPECT_EQ(destinations.at(0).id, QString("counter-1.1"));
    EXPECT_FALSE(destinations.at(0).defaultMapping);
    EXPECT_EQ(destinations.at(1).id, QString("counter-2.0"));
    EXPECT_TRUE(destinations.at(1).defaultMapping);
    // Mapping values are read as raw text: "not a number" is stored without any number check.
    EXPECT_EQ(destinations.at(1).mappings.value("ticks"), QString("not a number"));
    EXPECT_EQ(counter.middlewareTools, QStringList({ "counterTool" }));

    // One source in two files: each file keeps its own destinations.
    const KvMigrationDescription &later = read.at("counter_later.kvmigration").value();
    ASSERT_EQ(later.sources.value("counter-1.0").size(), 1);
    EXPECT_EQ(later.sources.value("counter-1.0").at(0).id, QString("counter-9.0"));
    // Each source in the later file is read on its own; its counter-2.0 source has a
    // default-mapping destination.
    EXPECT_TRUE(later.sources.value("counter-2.0").at(0).defaultMapping);
}

} // namespace
