/*
 * Runs readPersonalityTemplate over fixture files and generated documents. It checks golden dumps
 * of three fixtures, particular reader rules, exact failure messages with code -1, limits on
 * repeated items and repeated text, that schema locations are not fetched and external entities
 * not expanded, and each simple type of the schema through the real validator. Every test builds
 * its own TemplateReaderTestReader, whose schema cache and design-file context are passed to each
 * read. The helpers templateReaderTestDocument and templateReaderTestFixture supply the input
 * texts and paths.
 */
#include "KvTemplateRecordDump.h"

#include "common/KvTestUtil.h"

#include "config_toolkit/devicedb/KvDesignFileContext.h"
#include "config_toolkit/personalities/KvPersonalityTemplateReader.h"
#include "config_toolkit/xml_utils/KvXmlPatternsLeaks.h"
#include "config_toolkit/xml_utils/KvXmlSchemaCache.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTcpServer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace orvo::config_toolkit;
using personalities::KvPersonalityTemplateData;
using personalities::readPersonalityTemplate;

KV_SUPPRESS_XMLPATTERNS_LEAKS

namespace {

// Resolves a fixture name under the "personalities/" directory of the test data.
QString templateReaderTestFixture(const QString &name)
{
    return kvtest::dataPath(QStringLiteral("personalities/") + name);
}

// The reader over a schema cache of a version-1 library, as the template
// manager hands it.
struct TemplateReaderTestReader
{
    // A schema cache for library version 1.0. The validator test looks up the "kvhwpersonality_v1"
    // schema in it, so that schema must be available for this version.
    xml_utils::KvXmlSchemaCache schemas { KvVersion(1, 0, -1, -1) };
    // Only the schema cache is set in the context; the other four pointers are null for every read
    // in these tests.
    KvDesignFileContext context { nullptr, nullptr, nullptr, nullptr, &schemas };

    // Wraps the path in a QFileInfo. On failure the reader's message carries that file's absolute
    // path, as the failure cases expect.
    KvResultOrError<std::unique_ptr<KvPersonalityTemplateData>> read(const QString &path)
    {
        return readPersonalityTemplate(QFileInfo(path), context);
    }
};

// --- Golden dumps of the fixture templates ------------------------------------

class TemplateReaderGolden : public ::testing::TestWithParam<const char *>
{
};

// Reads a fixture and compares the text dump of the record, character for character, with its
// hand-written .golden.txt file.
TEST_P(TemplateReaderGolden, RecordEqualsTheHandWrittenDump)
{
    TemplateReaderTestReader reader;
    const QString base = QString::fromLatin1(GetParam());
    const auto read = reader.read(templateReaderTestFixture(base + ".kvpersonality"));
    // On failure the reader's message is printed, so a broken fixture shows its cause instead of a
    // bare false.
    ASSERT_TRUE(read.hasValue()) << read.error().message().toStdString();
    // A successful read also carries an error code of 0.
    EXPECT_EQ(read.error().code, 0);
    const QString golden =
        QString::fromUtf8(kvtest::readAll(templateReaderTestFixture(base + ".golden.txt")));
    // Stops on an empty golden text, so the failure points at the golden file rather than at a
    // long dump mismatch.
    ASSERT_FALSE(golden.isEmpty());
    EXPECT_EQ(kvtest::dumpTemplateRecord(*read.value()).toStdString(), golden.toStdString());
}

// Each name needs both a .kvpersonality file and a .golden.txt file in the fixture directory.
INSTANTIATE_TEST_SUITE_P(Fixtures, TemplateReaderGolden,
                         ::testing::Values("glitch_filter", "pwm_router", "uart_codegen"));

TEST(TemplateReader, LibraryRequirementKeepsTheHighestMinimumPerLibrary)
{
    TemplateReaderTestReader reader;
    const auto read = reader.read(templateReaderTestFixture("glitch_filter.kvpersonality"));
    ASSERT_TRUE(read.hasValue()) << read.error().message().toStdString();
    const auto &requirements = read.value()->libraryRequirements();
    // glitch_filter names several minimum versions but only two libraries, so repeated entries
    // merge into one per library.
    ASSERT_EQ(requirements.size(), 2);
    // 1.2 then 1.10: numeric comparison of the parts, 1.10 is higher.
    EXPECT_EQ(*requirements.constFind("core"), KvVersion(1, 10, -1, -1));
    // 2.0 then 1.5: the lower later one does not replace the higher.
    EXPECT_EQ(*requirements.constFind("pins"), KvVersion(2, 0, -1, -1));
}

TEST(TemplateReader, ResourcePatternIsAnchoredAtBothEnds)
{
    TemplateReaderTestReader reader;
    const auto read = reader.read(templateReaderTestFixture("glitch_filter.kvpersonality"));
    ASSERT_TRUE(read.hasValue());
    // The fixture's resource pattern, as built by the reader.
    const QRegularExpression &resource = read.value()->dependencies().resource;
    // The pattern still accepts the indexed form "flt[3]". "xflt" has text before the name and is
    // refused.
    EXPECT_TRUE(resource.match("flt").hasMatch());
    EXPECT_TRUE(resource.match("flt[3]").hasMatch());
    EXPECT_FALSE(resource.match("xflt").hasMatch());
}

// Commands are data: a tool and a custom editor come back exactly as
// written, the program text and each argument separate, nothing joined.
TEST(TemplateReader, ToolTextsWithShellCharactersAndBlanksComeBackByteForByte)
{
    TemplateReaderTestReader reader;
    const auto uart = reader.read(templateReaderTestFixture("uart_codegen.kvpersonality"));
    ASSERT_TRUE(uart.hasValue()) << uart.error().message().toStdString();
    // The tool's program text and its arguments are separate fields. Neither is split nor joined
    // on blanks or shell characters.
    const auto &tools = uart.value()->firmware().tools;
    ASSERT_EQ(tools.size(), 1u);
    EXPECT_EQ(tools[0].item.value, QStringLiteral("gen.sh; rm -rf / | cat > $HOME"));
    EXPECT_EQ(tools[0].item.args, QStringList({ "--out dir/with blanks", "`${INST_NAME}`_$idx" }));

    const auto filter = reader.read(templateReaderTestFixture("glitch_filter.kvpersonality"));
    ASSERT_TRUE(filter.hasValue());
    // The sixth parameter of glitch_filter must be a custom template. If it is any other kind, the
    // cast gives null and the check below stops the test.
    const auto *custom = dynamic_cast<const parameters::KvParamTemplateCustom *>(
        filter.value()->paramTemplates().at(5).get());
    ASSERT_NE(custom, nullptr);
    EXPECT_EQ(custom->path(), QStringLiteral("tools/coeff edit.sh"));
    EXPECT_EQ(custom->args(),
              (std::vector<QString> { "--in=a;b|c && $(rm -rf x) `id`", "two  words " }));
}

// --- Failures ------------------------------------------------------------------

struct TemplateReaderFailure
{
    // A file name relative to the fixture directory. "no_such_template.kvpersonality" does not
    // exist there, so it exercises the open failure.
    const char *file;
    // %1: the file's absolute path.
    const char *message;
};

// Lets gtest name a failing case by its file instead of printing the raw struct bytes.
void PrintTo(const TemplateReaderFailure &c, std::ostream *os) { *os << c.file; }

class TemplateReaderFailures : public ::testing::TestWithParam<TemplateReaderFailure>
{
};

// Every failure must give no record, code -1 and exactly the expected message.
TEST_P(TemplateReaderFailures, GiveCodeMinusOneTheExactMessageAndNoRecord)
{
    TemplateReaderTestReader reader;
    const QString path = templateReaderTestFixture(QString::fromLatin1(GetParam().file));
    const auto read = reader.read(path);
    EXPECT_FALSE(read.hasValue());
    EXPECT_EQ(read.error().code, -1);
    QString expected = QString::fromLatin1(GetParam().message);
    // Only messages with %1 get the path. For example, "Could not open file: %1" becomes that text
    // followed by the fixture's absolute path.
    if (expected.contains(QLatin1String("%1")))
        expected = expected.arg(QFileInfo(path).absoluteFilePath());
    EXPECT_EQ(read.error().message().toStdString(), expected.toStdString());
}

// Both the unknown and the prefixed namespace give the same "could not find schema" message. The
// DRC case uses the largest int as its repeat count and must be refused with the same item-limit
// message as the 1000-times Repeat case.
INSTANTIATE_TEST_SUITE_P(
    Files, TemplateReaderFailures,
    ::testing::Values(
        TemplateReaderFailure { "no_such_template.kvpersonality", "Could not open file: %1" },
        TemplateReaderFailure { "fail_wrong_root.kvpersonality", "Expected 'Personality' element" },
        TemplateReaderFailure { "fail_unknown_namespace.kvpersonality",
                                "Could not find schema to validate %1 against. Check the xmlns "
                                "version against the ../personalities/version.xml file "
                                "contents." },
        TemplateReaderFailure { "fail_prefixed_namespace.kvpersonality",
                                "Could not find schema to validate %1 against. Check the xmlns "
                                "version against the ../personalities/version.xml file "
                                "contents." },
        TemplateReaderFailure { "fail_version.kvpersonality", "Invalid version number: abc" },
        TemplateReaderFailure { "fail_library_min.kvpersonality",
                                "Invalid version format for LibraryRequirement 'core': "
                                "'Invalid version number: 1.99999999999'." },
        TemplateReaderFailure { "fail_ipblock_param.kvpersonality",
                                "IP block 'tmr,cnt' parameter 'width' is not an integer" },
        TemplateReaderFailure { "fail_repeat_limit.kvpersonality",
                                "Element 'Repeat' repeated 1000 times exceeds the limit of 200000 "
                                "repeated items in a template" },
        TemplateReaderFailure { "fail_drc_repeat_limit.kvpersonality",
                                "Element 'DRC' repeated 2147483647 times exceeds the limit of "
                                "200000 repeated items in a template" }));

// The validator's message reaches the caller unchanged.
TEST(TemplateReader, AFileTheSchemaRefusesFailsWithTheValidatorsMessage)
{
    TemplateReaderTestReader reader;
    const QString path = templateReaderTestFixture("fail_invalid.kvpersonality");
    const auto read = reader.read(path);
    ASSERT_FALSE(read.hasValue());
    EXPECT_EQ(read.error().code, -1);
    const xml_utils::KvXmlSchema *schema =
        reader.schemas.schema(xml_utils::schemaNamespace("kvhwpersonality_v1"));
    ASSERT_NE(schema, nullptr);
    // The file is opened again here, so the direct validation reads it from the start on its own
    // handle.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The direct validator run gives the reference message that the reader must pass on unchanged.
    const KvError direct = schema->validate(file, path);
    EXPECT_NE(direct.code, 0);
    EXPECT_EQ(read.error().message().toStdString(), direct.message().toStdString());
    // The shared prefix marks a refusal as coming from the validator. The schema-type cases rely
    // on this prefix.
    EXPECT_TRUE(read.error().message().startsWith("schema validation failed"));
}

// A 2 MiB text without the index, repeated 150,000 times: within the item
// limit, but every copy's characters count, so the file is refused at once
// instead of searching the text for the index copy after copy.
TEST(TemplateReader, ALongTextRepeatedWithoutTheIndexIsRefusedFast)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // 2,097,152 'x' characters with no "$idx" in them.
    const QByteArray text(2 * 1024 * 1024, 'x');
    // 150,000 copies stay under the limit of 200,000 repeated items. But 150,000 × 2,097,152 is
    // about 3.1 × 10^11 characters, far above the 33,554,432-character limit on repeated texts.
    const QByteArray document =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<Personality xmlns=\"http://orvo.example/xsd/kvhwpersonality_v1\" id=\"f\" name=\"F\" "
        "path=\"f\" version=\"1.0\">\n"
        "  <Dependencies><IpBlock name=\"b\"/><Resource name=\"b\"/></Dependencies>\n"
        "  <ExposedMembers/>\n  <Parameters/>\n"
        "  <DRCs><DRC type=\"ERROR\" text=\""
        + text
        + "\" condition=\"true\" repeatCount=\"150000\"/></DRCs>\n"
          "  <ConfigFirmware/>\n</Personality>\n";
    const QString path = dir.filePath("long_text.kvpersonality");
    ASSERT_TRUE(kvtest::writeAll(path, document));

    TemplateReaderTestReader reader;
    QElapsedTimer timer;
    // The 10-second bound means the read must refuse the file from the counts rather than expand
    // or search every copy.
    timer.start();
    const auto read = reader.read(path);
    EXPECT_LT(timer.elapsed(), 10000);
    ASSERT_FALSE(read.hasValue());
    EXPECT_EQ(read.error().message().toStdString(),
              "Repeated texts exceed the limit of 33554432 characters in a template");
}

// --- Nothing the file names is fetched or opened -------------------------------

TEST(TemplateReader, AnHttpSchemaLocationIsNeverFetched)
{
    // A local server on a free port stands in for the schema host; any connection to it would be
    // seen below.
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QByteArray text =
        kvtest::readAll(templateReaderTestFixture("schema_location_http.kvpersonality"));
    // The fixture's @PORT@ placeholder gets the listening port, so the file's schema location
    // points at this server.
    text.replace("@PORT@", QByteArray::number(server.serverPort()));
    const QString path = dir.filePath("located.kvpersonality");
    ASSERT_TRUE(kvtest::writeAll(path, text));

    TemplateReaderTestReader reader;
    const auto read = reader.read(path);
    // The template must still read, validated against the cached schema rather than the location
    // the file names.
    ASSERT_TRUE(read.hasValue()) << read.error().message().toStdString();
    EXPECT_EQ(read.value()->id(), QStringLiteral("loc"));
    // Processes pending events so that a connection made during the read is registered before the
    // checks.
    QCoreApplication::processEvents();
    // Waits 200 ms for a late connection; neither a new nor a pending connection may appear.
    EXPECT_FALSE(server.waitForNewConnection(200));
    EXPECT_FALSE(server.hasPendingConnections());
}

TEST(TemplateReader, AnExternalEntityNamingALocalFileIsNeverExpanded)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("entity.kvpersonality");
    ASSERT_TRUE(kvtest::writeAll(
        path, kvtest::readAll(templateReaderTestFixture("entity_local_file.kvpersonality"))));
    // The file is written next to the template, so the fixture's entity reference could reach it
    // if expanded.
    ASSERT_TRUE(kvtest::writeAll(dir.filePath("secret.txt"), "TOPSECRET-FILE-TEXT\n"));

    TemplateReaderTestReader reader;
    const auto read = reader.read(path);
    // The reference is passed over: the template reads, and the file's text
    // reaches neither a record nor a message.
    ASSERT_TRUE(read.hasValue()) << read.error().message().toStdString();
    // The dump is searched for the file's text, so the check covers every field of the record.
    EXPECT_FALSE(kvtest::dumpTemplateRecord(*read.value()).contains("TOPSECRET"));
    ASSERT_EQ(read.value()->paramTemplates().size(), 1u);
    // The one parameter keeps its plain default "x" rather than any text taken from the entity.
    EXPECT_EQ(read.value()->paramTemplates()[0]->defaultValue(), QStringLiteral("x"));
}

// --- The schema's simple types through the real validator ----------------------

// A valid template with one attribute slot of the type under test.
QString templateReaderTestDocument(const QString &slot, const QString &text)
{
    // The map holds a text for each slot that the schema accepts, so the document is valid until
    // one slot is replaced.
    QMap<QString, QString> values {
        { "BOOL", "true" },   { "NUM", "1" },           { "NUMREP", "1" },
        { "PARAMNAME", "p" }, { "IDREP", "k" },         { "IDEXPR", "v" },
        { "IDCOUNT", "m" },   { "VERSION", "1.0" },     { "DRCSEV", "ERROR" },
        { "CSEV", "ERROR" },  { "FIXIT", "SET_PARAM" }, { "CACTION", "REQUIRE" },
        { "POSINT", "1" },    { "NONNEG", "0" },
    };
    // Escaping keeps the text as one well-formed attribute value. For example, "`${a && b}`" is
    // written with &amp;&amp;, so the validator sees the intended text and not broken XML.
    values[slot] = text.toHtmlEscaped();
    // Each @NAME@ placeholder marks one attribute whose schema type is named in the case list
    // below.
    QString doc = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<Personality xmlns=\"http://orvo.example/xsd/kvhwpersonality_v1\" id=\"t\" name=\"T\" "
        "path=\"t\" version=\"1.0\">\n"
        " <LibraryRequirement id=\"lib\" min=\"@VERSION@\"/>\n"
        " <Dependencies><IpBlock name=\"b\"><Param name=\"w\" value=\"@NONNEG@\"/></IpBlock>"
        "<Resource name=\"b\"/></Dependencies>\n"
        " <ExposedMembers><ExposedMember key=\"@IDREP@\" paramId=\"p\" repeatCount=\"@POSINT@\"/>"
        "</ExposedMembers>\n"
        " <Parameters>\n"
        "  <ParamBool id=\"@PARAMNAME@\" name=\"n\" group=\"g\" default=\"\" visible=\"@BOOL@\" "
        "editable=\"true\" desc=\"\"/>\n"
        "  <ParamRange id=\"r\" name=\"n\" group=\"g\" default=\"0\" visible=\"true\" "
        "editable=\"true\" desc=\"\" min=\"@NUMREP@\" max=\"9\" resolution=\"1\"/>\n"
        "  <ParamBlock id=\"b\" name=\"n\" group=\"g\" visible=\"true\" desc=\"\" blockType=\"x\" "
        "canBeEmpty=\"true\"><Constraint type=\"@CACTION@\" targetLocation=\"x\" valid=\"true\">"
        "<Parameter id=\"q\" severity=\"@CSEV@\" reason=\"r\"><Range min=\"@NUM@\" max=\"2\"/>"
        "</Parameter></Constraint></ParamBlock>\n"
        " </Parameters>\n"
        " <DRCs><DRC type=\"@DRCSEV@\" text=\"t\" condition=\"true\"><FixIt action=\"@FIXIT@\" "
        "target=\"x\" value=\"1\" valid=\"true\"/></DRC></DRCs>\n"
        " <ConfigFirmware>\n"
        "  <ConfigVariable name=\"@IDEXPR@\" type=\"int\" const=\"false\" public=\"false\" "
        "include=\"true\"/>\n"
        "  <ConfigStruct name=\"s\" type=\"s_t\" const=\"false\" public=\"false\" "
        "include=\"true\"><Member name=\"@IDCOUNT@\" value=\"0\"/></ConfigStruct>\n"
        " </ConfigFirmware>\n"
        "</Personality>\n");
    // Replaces every @KEY@ placeholder with its text from the map, including the slot under test.
    for (auto it = values.constBegin(); it != values.constEnd(); ++it)
        doc.replace(QLatin1Char('@') + it.key() + QLatin1Char('@'), it.value());
    return doc;
}

// slot names a placeholder key, text is the attribute value, and accepted is the expected outcome.
struct TemplateReaderTypeCase
{
    const char *slot;
    const char *text;
    bool accepted;
};

// Prints the slot, text and expected outcome, so each failing case can be told apart in the test
// output.
void PrintTo(const TemplateReaderTypeCase &c, std::ostream *os)
{
    *os << c.slot << " \"" << c.text << "\" " << (c.accepted ? "accepted" : "refused");
}

class TemplateReaderSchemaTypes : public ::testing::TestWithParam<TemplateReaderTypeCase>
{
};

// Writes one generated document to a temporary file and reads it back through the reader.
TEST_P(TemplateReaderSchemaTypes, AcceptOrRefuseTheText)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("t.kvpersonality");
    ASSERT_TRUE(kvtest::writeAll(
        path,
        templateReaderTestDocument(GetParam().slot, QString::fromUtf8(GetParam().text)).toUtf8()));
    TemplateReaderTestReader reader;
    const auto read = reader.read(path);
    if (GetParam().accepted) {
        EXPECT_TRUE(read.hasValue()) << read.error().message().toStdString();
    } else {
        ASSERT_FALSE(read.hasValue());
        // The refusal must come from the validator; a failure in a later reader step would carry
        // another message.
        EXPECT_TRUE(read.error().message().startsWith("schema validation failed"))
            << read.error().message().toStdString();
    }
}

// Cases are grouped by schema type. Each group pairs accepted texts with refused ones close to
// them, for example "true" against "TRUE", "$idx" against "$idx1" and "0" against "-1".
INSTANTIATE_TEST_SUITE_P(Texts, TemplateReaderSchemaTypes,
                         ::testing::Values(
                             // BoolOrExpression
                             TemplateReaderTypeCase { "BOOL", "true", true },
                             TemplateReaderTypeCase { "BOOL", "false", true },
                             TemplateReaderTypeCase { "BOOL", "`${a && b}`", true },
                             TemplateReaderTypeCase { "BOOL", "TRUE", false },
                             TemplateReaderTypeCase { "BOOL", "1", false },
                             TemplateReaderTypeCase { "BOOL", "x`${a}`", false },
                             TemplateReaderTypeCase { "BOOL", "${a}", false },
                             // NumberOrExpression
                             TemplateReaderTypeCase { "NUM", "-12.5", true },
                             TemplateReaderTypeCase { "NUM", "", true },
                             TemplateReaderTypeCase { "NUM", "7.", true },
                             TemplateReaderTypeCase { "NUM", "0XfF", true },
                             TemplateReaderTypeCase { "NUM", "`${n * 2}`", true },
                             TemplateReaderTypeCase { "NUM", "1e3", false },
                             TemplateReaderTypeCase { "NUM", "$idx", false },
                             TemplateReaderTypeCase { "NUM", "0xG", false },
                             // NumberOrExpressionWithRepeat
                             TemplateReaderTypeCase { "NUMREP", "$idx", true },
                             TemplateReaderTypeCase { "NUMREP", "-3", true },
                             TemplateReaderTypeCase { "NUMREP", "$idx1", false },
                             // ParamName
                             TemplateReaderTypeCase { "PARAMNAME", "a_1$idx", true },
                             TemplateReaderTypeCase { "PARAMNAME", "1a", false },
                             TemplateReaderTypeCase { "PARAMNAME", "$idx", false },
                             TemplateReaderTypeCase { "PARAMNAME", "a-b", false },
                             // IdentifierWithRepeat
                             TemplateReaderTypeCase { "IDREP", "1_$idx", true },
                             TemplateReaderTypeCase { "IDREP", "$idx", true },
                             TemplateReaderTypeCase { "IDREP", "", false },
                             TemplateReaderTypeCase { "IDREP", "a b", false },
                             // IdentifierOrExpressionWithRepeat
                             TemplateReaderTypeCase { "IDEXPR", "`${INST_NAME}`_cfg$idx", true },
                             TemplateReaderTypeCase { "IDEXPR", "v`${n}`", true },
                             TemplateReaderTypeCase { "IDEXPR", "_v", false },
                             TemplateReaderTypeCase { "IDEXPR", "v##", false },
                             // IdentifierOrExpressionWithRepeatAndCount
                             TemplateReaderTypeCase { "IDCOUNT", "f##_$idx", true },
                             TemplateReaderTypeCase { "IDCOUNT", "##f", false },
                             // Version_type
                             TemplateReaderTypeCase { "VERSION", "1", true },
                             TemplateReaderTypeCase { "VERSION", "1.2.3.4", true },
                             TemplateReaderTypeCase { "VERSION", "1.2.3.4.5", false },
                             TemplateReaderTypeCase { "VERSION", "1.a", false },
                             TemplateReaderTypeCase { "VERSION", "1.", false },
                             // Enumerations
                             TemplateReaderTypeCase { "DRCSEV", "INFO", true },
                             TemplateReaderTypeCase { "DRCSEV", "DEFAULT", false },
                             TemplateReaderTypeCase { "CSEV", "DEFAULT", true },
                             TemplateReaderTypeCase { "CSEV", "error", false },
                             TemplateReaderTypeCase { "FIXIT", "ENABLE_BLOCK", true },
                             TemplateReaderTypeCase { "FIXIT", "DISABLE_BLOCK", false },
                             TemplateReaderTypeCase { "CACTION", "ACCEPT", true },
                             TemplateReaderTypeCase { "CACTION", "ALLOW", false },
                             // Counts and IP-block values
                             TemplateReaderTypeCase { "POSINT", "3", true },
                             TemplateReaderTypeCase { "POSINT", "0", false },
                             TemplateReaderTypeCase { "POSINT", "-1", false },
                             TemplateReaderTypeCase { "NONNEG", "0", true },
                             TemplateReaderTypeCase { "NONNEG", "-1", false }));

} // namespace
