/*
 * Tests readMigrationDescription on fixtures under the migration test data and on small files
 * written to temporary directories. Each case reads either with the migration schema, loaded once
 * and shared, or with a null schema, and compares what each read keeps or refuses. With a schema
 * the file is validated before it is parsed, so its failures begin with "schema validation
 * failed"; without one the parser's own texts name the path, line and column. TempDescription
 * wraps a body in one Migration element, and readOk turns a failed read into a test failure plus
 * an empty description.
 */
#include "config_toolkit/migration/KvMigrationDescription.h"
#include "config_toolkit/xml_utils/KvXmlPatternsLeaks.h"
#include "config_toolkit/xml_utils/KvXmlSchema.h"

#include "common/KvTestUtil.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace orvo::config_toolkit;
using namespace orvo::config_toolkit::migration;
using xml_utils::KvXmlSchema;

// The schema processor's own unfreed objects are not ours to report; expanded
// once for the whole suite, here.
KV_SUPPRESS_XMLPATTERNS_LEAKS

namespace {

// Resolves a fixture name against the shared test data, for example "full.kvmigration" to
// migration/full.kvmigration.
QString data(const char *name)
{
    return kvtest::dataPath(QStringLiteral("migration/") + QString::fromUtf8(name));
}

// Loaded once for the suite, as the manager loads it once per scan.
const KvXmlSchema &migrationSchema()
{
    // A function-local static, so the schema is built on first use and every test after that
    // shares it.
    static const KvXmlSchema schema(QStringLiteral(":/dtd/kvmigration_v1.xsd"));
    return schema;
}

// A file in a temporary directory holding one Migration element around `body`.
class TempDescription
{
public:
    explicit TempDescription(const QString &body)
    {
        m_path = m_dir.filePath(QStringLiteral("case.kvmigration"));
        const QByteArray bytes = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Migration>\n"
            + body.toUtf8() + "\n</Migration>\n";
        EXPECT_TRUE(kvtest::writeAll(m_path, bytes));
    }
    const QString &path() const { return m_path; }

private:
    // Removed with the object, so each file lives only as long as its test.
    QTemporaryDir m_dir;
    QString m_path;
};

KvMigrationDescription readOk(const QString &path, const KvXmlSchema *schema)
{
    // On failure the error text is streamed into the test's failure output; a default description
    // is returned so the test can go on and report its other mismatches too.
    const auto read = readMigrationDescription(path, schema);
    EXPECT_TRUE(read.hasValue()) << read.error().message().toStdString();
    return read.hasValue() ? read.value() : KvMigrationDescription();
}

QStringList ids(const QList<KvMigrationDestination> &destinations)
{
    // Keeps the order of the destinations, so comparisons below also check order.
    QStringList out;
    for (const auto &d : destinations)
        out << d.id;
    return out;
}

// The whole fixture reads the same with and without the schema.
class FullDescription : public ::testing::TestWithParam<bool>
{
};

TEST_P(FullDescription, KeepsTextsOrderAndFirstOfRepeats)
{
    // The parameter picks the schema: true validates with the shared schema, false reads
    // unvalidated, and both must give the same description.
    const KvMigrationDescription d =
        readOk(data("full.kvmigration"), GetParam() ? &migrationSchema() : nullptr);

    EXPECT_EQ(d.sources.size(), 2);
    // The second Source "pin-1.0" is dropped whole: no "pin-9.0".
    EXPECT_EQ(ids(d.sources.value("pin-1.0")), QStringList({ "pin-2.0", "pin-1.1" }));
    EXPECT_EQ(ids(d.sources.value("counter-1.0")), QStringList({ "counter-1.1" }));
    // Unlike sources, tools are neither merged nor deduplicated: the repeated "pinTool" stays in
    // file order.
    EXPECT_EQ(d.middlewareTools, QStringList({ "pinTool", "clockTool", "pinTool" }));

    const KvMigrationDestination first = d.sources.value("pin-1.0").at(0);
    // The backtick and ${...} texts are kept as written, not evaluated.
    EXPECT_EQ(first.valid, QString("`${value(\"mode\") eq \"fast\"}`"));
    EXPECT_EQ(first.message, QString("Moved `${value(\"mode\")}` pin"));
    EXPECT_TRUE(first.defaultMapping);
    // The first "drive" stands; texts are kept untrimmed and unevaluated.
    const QHash<QString, QString> mappings { { "drive", "`${value(\"strength\")}`" },
                                             { "pull", " none " } };
    EXPECT_EQ(first.mappings, mappings);

    const KvMigrationDestination second = d.sources.value("pin-1.0").at(1);
    // A second destination with none of the optional parts: empty message, no default mapping, no
    // mappings.
    EXPECT_EQ(second.valid, QString("true"));
    EXPECT_TRUE(second.message.isEmpty());
    EXPECT_FALSE(second.defaultMapping);
    EXPECT_TRUE(second.mappings.isEmpty());

    EXPECT_FALSE(d.sources.value("counter-1.0").at(0).defaultMapping);
}

// Bool gives the two runs, without and with the schema.
INSTANTIATE_TEST_SUITE_P(WithAndWithoutSchema, FullDescription, ::testing::Bool());

TEST(MigrationDescription, EmptyMigrationHasNothing)
{
    // The cast gives the null the element type, so the braced list deduces one pointer type.
    for (const KvXmlSchema *schema : { &migrationSchema(), (const KvXmlSchema *)nullptr }) {
        const KvMigrationDescription d = readOk(data("empty_root.kvmigration"), schema);
        EXPECT_TRUE(d.sources.isEmpty());
        EXPECT_TRUE(d.middlewareTools.isEmpty());
    }
}

// Without the schema, unknown elements and everything inside them are skipped; with it the same
// file is refused.
TEST(MigrationDescription, UnvalidatedReadSkipsUnknownElementsWhole)
{
    const KvMigrationDescription d = readOk(data("unknown_elements.kvmigration"), nullptr);
    EXPECT_EQ(d.sources.keys(), QStringList({ "pin-1.0" }));
    const auto destinations = d.sources.value("pin-1.0");
    ASSERT_EQ(ids(destinations), QStringList({ "pin-2.0" }));
    const QHash<QString, QString> mappings { { "p", "v" } };
    EXPECT_EQ(destinations.at(0).mappings, mappings);
    EXPECT_EQ(d.middlewareTools, QStringList({ "t" }));

    const auto validated =
        readMigrationDescription(data("unknown_elements.kvmigration"), &migrationSchema());
    ASSERT_FALSE(validated.hasValue());
    EXPECT_TRUE(validated.error().message().startsWith("schema validation failed: \n"));
}

// Failures: the exact text, or (for the schema processor's own wording) the
// prefix and the line it names.
struct FailureCase
{
    // A fixture name under the migration test data.
    const char *file;
    bool schema;
    // Builds the expected text from the fixture's full path, since most texts name it.
    QString (*expected)(const QString &path);
};

class MigrationReadFailure : public ::testing::TestWithParam<FailureCase>
{
};

TEST_P(MigrationReadFailure, GivesTheTextAndNoDescription)
{
    const QString path = data(GetParam().file);
    const auto read =
        readMigrationDescription(path, GetParam().schema ? &migrationSchema() : nullptr);
    ASSERT_FALSE(read.hasValue());
    // Every failure carries code -1, whichever stage failed.
    EXPECT_EQ(read.error().code, -1);
    const QString expected = GetParam().expected(path);
    // The schema processor's wording after the line is not pinned, so those cases compare only the
    // prefix through the line number.
    if (expected.startsWith(QLatin1String("schema validation failed")))
        EXPECT_TRUE(read.error().message().startsWith(expected))
            << read.error().message().toStdString();
    else
        EXPECT_EQ(read.error().message(), expected);
}

QString validationPrefix(const QString &path)
{
    return QStringLiteral("schema validation failed: \nIn file file://%1, line ").arg(path);
}

// Each pair shows one fixture read both ways: unvalidated texts give path(line,column), validated
// ones use the schema prefix, and a missing file validated gives the bare system text without its
// path.
INSTANTIATE_TEST_SUITE_P(
    Cases, MigrationReadFailure,
    ::testing::Values(
        FailureCase {
            "wrong_root.kvmigration", false,
            [](const QString &p) { return p + "(2,12): Unrecognized element Migrations"; } },
        FailureCase { "wrong_root.kvmigration", true,
                      [](const QString &p) { return validationPrefix(p) + "2, column 12: "; } },
        FailureCase { "empty.kvmigration", false,
                      [](const QString &p) { return p + "(1,0): Premature end of document."; } },
        FailureCase {
            "malformed.kvmigration", false,
            [](const QString &p) { return p + "(4,11): Opening and ending tag mismatch."; } },
        FailureCase { "missing.kvmigration", false,
                      [](const QString &p) { return p + ": No such file or directory"; } },
        FailureCase { "missing.kvmigration", true,
                      [](const QString &) { return QString("No such file or directory"); } }));

// With a schema, validation runs first, so malformed and empty files fail with the schema prefix,
// not with the parser texts from the unvalidated cases.
TEST(MigrationDescription, MalformedAndEmptyFilesFailValidationFirst)
{
    for (const char *name : { "malformed.kvmigration", "empty.kvmigration" }) {
        const auto read = readMigrationDescription(data(name), &migrationSchema());
        ASSERT_FALSE(read.hasValue()) << name;
        EXPECT_TRUE(read.error().message().startsWith("schema validation failed: \n")) << name;
    }
}

// A schema whose resource does not exist still constructs; its failure surfaces at the read,
// naming the resource path.
TEST(MigrationDescription, SchemaThatDidNotLoadIsReported)
{
    const KvXmlSchema schema(QStringLiteral(":/dtd/no_such_schema.xsd"));
    const auto read = readMigrationDescription(data("full.kvmigration"), &schema);
    ASSERT_FALSE(read.hasValue());
    EXPECT_EQ(read.error().message(),
              QString("Failed to load XML schema :/dtd/no_such_schema.xsd"));
}

// defaultMapping: the schema's boolean, read as true for "true" in any case
// and for "1".
struct DefaultMappingCase
{
    // Null leaves the attribute out of the Destination element altogether.
    const char *attribute; // null: absent
    // Whether the validated read succeeds.
    bool schemaAccepts;
    // What both reads must give for defaultMapping.
    bool value;
};

class DefaultMapping : public ::testing::TestWithParam<DefaultMappingCase>
{
};

TEST_P(DefaultMapping, ReadsAsTheBooleanTheFileMeans)
{
    const DefaultMappingCase c = GetParam();
    // The attribute text carries its own leading space, so the absent case leaves the element
    // unchanged.
    const QString attribute =
        c.attribute ? QStringLiteral(" defaultMapping=\"%1\"").arg(c.attribute) : QString();
    const TempDescription file(
        QStringLiteral("<Source id=\"a-1.0\"><Destination id=\"a-2.0\" valid=\"true\"%1/></Source>")
            .arg(attribute));

    const KvMigrationDescription plain = readOk(file.path(), nullptr);
    // value(0) gives a default destination when the source holds none, so a lost destination shows
    // up as false here instead of crashing.
    EXPECT_EQ(plain.sources.value("a-1.0").value(0).defaultMapping, c.value);

    const auto validated = readMigrationDescription(file.path(), &migrationSchema());
    EXPECT_EQ(validated.hasValue(), c.schemaAccepts) << validated.error().message().toStdString();
    if (validated.hasValue()) {
        EXPECT_EQ(validated.value().sources.value("a-1.0").value(0).defaultMapping, c.value);
    }
}

// "TRUE" shows where the two reads part: the schema refuses it, while the unvalidated reader still
// reads it as true; an absent attribute reads as false both ways.
INSTANTIATE_TEST_SUITE_P(Texts, DefaultMapping,
                         ::testing::Values(DefaultMappingCase { "true", true, true },
                                           DefaultMappingCase { "1", true, true },
                                           DefaultMappingCase { "false", true, false },
                                           DefaultMappingCase { "0", true, false },
                                           DefaultMappingCase { nullptr, true, false },
                                           DefaultMappingCase { "TRUE", false, true }));

// The key pattern: a letter, letters, digits and underscores, a dash, and two
// or three digit groups with any one character between them; the whole text.
class KeyPattern : public ::testing::TestWithParam<std::pair<const char *, bool>>
{
};

TEST_P(KeyPattern, SchemaChecksSourceAndDestinationKeys)
{
    // The same key is tried once as a Source id and once as a Destination id.
    const QString key = QString::fromUtf8(GetParam().first);
    const bool accepted = GetParam().second;
    const TempDescription asSource(
        QStringLiteral("<Source id=\"%1\"><Destination id=\"a-2.0\" valid=\"true\"/></Source>")
            .arg(key));
    const TempDescription asDestination(
        QStringLiteral("<Source id=\"a-1.0\"><Destination id=\"%1\" valid=\"true\"/></Source>")
            .arg(key));
    EXPECT_EQ(readMigrationDescription(asSource.path(), &migrationSchema()).hasValue(), accepted);
    EXPECT_EQ(readMigrationDescription(asDestination.path(), &migrationSchema()).hasValue(),
              accepted);
    // Unvalidated, the key is kept as written, whatever it is.
    EXPECT_TRUE(readOk(asSource.path(), nullptr).sources.contains(key));
}

INSTANTIATE_TEST_SUITE_P(
    Keys, KeyPattern,
    ::testing::Values(std::make_pair("pin-1.2", true), std::make_pair("Pin_2x-10.20.30", true),
                      std::make_pair("pin-1x2", true), std::make_pair("pin-1.2-3", true),
                      std::make_pair("pin-1", false), std::make_pair("pin-1.2.3.4", false),
                      std::make_pair("1pin-1.2", false), std::make_pair("_pin-1.2", false),
                      std::make_pair("pin-1.2 ", false), std::make_pair("pin.1.2", false),
                      std::make_pair("", false)));

// What the schema refuses and the unvalidated reader still reads as written.
class SchemaStructure : public ::testing::TestWithParam<const char *>
{
};

// Each body below is malformed for the schema but well-formed XML, so the unvalidated read still
// gives a value.
TEST_P(SchemaStructure, RefusedWithSchemaReadWithout)
{
    const TempDescription file(QString::fromUtf8(GetParam()));
    const auto validated = readMigrationDescription(file.path(), &migrationSchema());
    ASSERT_FALSE(validated.hasValue());
    EXPECT_TRUE(validated.error().message().startsWith("schema validation failed: \n"));
    EXPECT_TRUE(readMigrationDescription(file.path(), nullptr).hasValue());
}

// The second body puts Middleware before Source, the fourth gives a Parameter without its value,
// and the last gives Middleware no tool.
INSTANTIATE_TEST_SUITE_P(
    Bodies, SchemaStructure,
    ::testing::Values("<Source id=\"a-1.0\"/>", // no destination
                      "<Middleware tool=\"t\"/><Source id=\"a-1.0\"><Destination id=\"a-2.0\" "
                      "valid=\"true\"/></Source>",
                      "<Source id=\"a-1.0\"><Destination id=\"a-2.0\"/></Source>", // no condition
                      "<Source id=\"a-1.0\"><Destination id=\"a-2.0\" valid=\"true\"><Parameter "
                      "param=\"p\"/></Destination></Source>",
                      "<Middleware/>"));

TEST(MigrationDescription, UnvalidatedAbsentAttributesAreEmptyTexts)
{
    // No element has any attribute, so every text the reader takes from one comes back empty.
    const TempDescription file(
        "<Source><Destination><Parameter/></Destination></Source><Middleware/>");
    const KvMigrationDescription d = readOk(file.path(), nullptr);
    // A Source without an id is still kept, keyed by the empty string.
    ASSERT_TRUE(d.sources.contains(QString()));
    const KvMigrationDestination destination = d.sources.value(QString()).value(0);
    EXPECT_TRUE(destination.id.isEmpty());
    EXPECT_TRUE(destination.valid.isEmpty());
    EXPECT_FALSE(destination.defaultMapping);
    // An empty Parameter still adds one mapping, from the empty key to the empty value.
    const QHash<QString, QString> mappings { { QString(), QString() } };
    EXPECT_EQ(destination.mappings, mappings);
    EXPECT_EQ(d.middlewareTools, QStringList({ QString() }));
}

TEST(MigrationDescription, ErrorAfterCompleteSourcesReturnsNoDescription)
{
    // Well-formed sources first, then broken XML: nothing half read comes back.
    const TempDescription file("<Source id=\"a-1.0\"><Destination id=\"a-2.0\" "
                               "valid=\"true\"/></Source><Source id=\"b-1.0\">");
    // The first Source is complete, but the unclosed second one fails the read as a whole.
    const auto read = readMigrationDescription(file.path(), nullptr);
    ASSERT_FALSE(read.hasValue());
    EXPECT_TRUE(read.error().message().startsWith(file.path() + "(4,"))
        << read.error().message().toStdString();
}

} // namespace
