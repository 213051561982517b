/*
 * Tests the XML helpers: true-text parsing, schema loading and validation with their exact error
 * texts, the message handler that gathers validator output, the version-gated schema cache, and
 * parse-exception position text. The second half drives the generic document reader,
 * `readXmlDocument`, through a small document kind of its own. `itemsKind` supplies the schema,
 * the root name and the policy for a foreign root. `readItems` passes a callback that collects
 * `Item` names and the document's folder into an `Items` record. Fixtures come from the
 * `xml_utils` test data folder, and ad-hoc documents are written into temporary directories.
 */
#include "config_toolkit/xml_utils/KvXmlUtils.h"
#include "config_toolkit/xml_utils/KvXmlDocumentReader.h"
#include "config_toolkit/xml_utils/KvXmlMessageHandler.h"
#include "config_toolkit/xml_utils/KvXmlParseException.h"
#include "config_toolkit/xml_utils/KvXmlPatternsLeaks.h"
#include "config_toolkit/xml_utils/KvXmlSchema.h"
#include "config_toolkit/xml_utils/KvXmlSchemaCache.h"

#include "common/KvTestUtil.h"

#include <QBuffer>
#include <QFile>
#include <QSourceLocation>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

using namespace orvo::config_toolkit;
using namespace orvo::config_toolkit::xml_utils;

KV_SUPPRESS_XMLPATTERNS_LEAKS

namespace {

// Resolves a fixture name inside the `xml_utils` folder of the test data, so each test names only
// the file.
QString data(const char *name)
{
    return kvtest::dataPath(QStringLiteral("xml_utils/") + QString::fromUtf8(name));
}

// Each parameter pairs a text with the result `isTrueText` must give for it.
class TrueText : public ::testing::TestWithParam<std::pair<const char *, bool>>
{
};

TEST_P(TrueText, ReadsOnlyTrueInAnyCaseAndOne)
{
    const QString text = QString::fromUtf8(GetParam().first);
    EXPECT_EQ(isTrueText(text), GetParam().second);
    // The same string goes through the `QStringRef` overload too, so both overloads must agree on
    // every case.
    EXPECT_EQ(isTrueText(QStringRef(&text)), GetParam().second);
}

// Only the three spellings of "true" and "1" are true: "yes" and "0" are refused, "01" is not read
// as a number, a leading space is not trimmed, and the empty text is false.
INSTANTIATE_TEST_SUITE_P(Texts, TrueText,
                         ::testing::Values(std::make_pair("TRUE", true),
                                           std::make_pair("True", true),
                                           std::make_pair("true", true), std::make_pair("1", true),
                                           std::make_pair("yes", false), std::make_pair("0", false),
                                           std::make_pair("01", false),
                                           std::make_pair(" true", false),
                                           std::make_pair("", false)));

// The schema's pattern holds a dollar sign, and the ok document must pass while the bad one fails,
// which pins how the character is matched.
TEST(KvXmlSchema, DollarSignInAPatternStandsForItself)
{
    const KvXmlSchema schema(data("dollar.xsd"));
    ASSERT_TRUE(schema.isLoaded());
    EXPECT_EQ(schema.validateFile(data("price_ok.xml")), KvError::success());
    EXPECT_TRUE(schema.validateFile(data("price_bad.xml")).isError());
}

// A schema that fails to load can still be used: every call answers with code -1 and the same
// message naming the schema path.
TEST(KvXmlSchema, MissingSchemaIsReportedAtEachUse)
{
    const QString path = data("no-such.xsd");
    const KvXmlSchema schema(path);
    EXPECT_FALSE(schema.isLoaded());
    // The check runs twice, so the load failure is reported again on the second call rather than
    // only on the first.
    for (int i = 0; i < 2; ++i) {
        const KvError e = schema.validateFile(data("kind_ok.xml"));
        EXPECT_EQ(e.code, -1);
        EXPECT_EQ(e.message(), "Failed to load XML schema " + path);
    }
    // The free function loads the schema itself and gives the identical message.
    EXPECT_EQ(validateXmlFile(data("kind_ok.xml"), path).message(),
              "Failed to load XML schema " + path);
}

TEST(KvXmlSchema, DeviceNotOpenAndFileNotFound)
{
    const KvXmlSchema schema(data("kind.xsd"));
    // A `QBuffer` that was never opened fails with the name passed in as prefix.
    QBuffer closed;
    EXPECT_EQ(schema.validate(closed, "doc").message(), "doc: file is not open");

    const QString missing = data("missing.xml");
    // Opening the missing file here captures the platform's own error text, so the expected
    // messages need no hard-coded wording.
    QFile probe(missing);
    probe.open(QIODevice::ReadOnly);
    EXPECT_EQ(validateXmlFile(missing, data("kind.xsd")).message(),
              missing + ": " + probe.errorString());
    // Unlike `validateXmlFile`, the schema's `validateFile` returns the open error without the
    // path prefix.
    EXPECT_EQ(schema.validateFile(missing).message(), probe.errorString());
}

TEST(KvXmlSchema, ValidationFailureNamesFileLineAndColumn)
{
    const KvError e = validateXmlFile(data("kind_two_problems.xml"), data("kind.xsd"));
    ASSERT_TRUE(e.isError());
    // Asserted first so that the prefix check below never runs on an unrelated message.
    ASSERT_TRUE(e.message().startsWith("schema validation failed: \n"))
        << e.message().toStdString();
    // The validator reports the document as a file URL of the name.
    const QString prefix = "In file "
        + QUrl::fromLocalFile(data("kind_two_problems.xml")).toString() + ", line 3, column ";
    // Only the file URL and line are fixed; the column is left open.
    EXPECT_TRUE(
        e.message().mid(QStringLiteral("schema validation failed: \n").size()).startsWith(prefix))
        << e.message().toStdString();
}

// The handler starts out successful, and only warning and fatal messages are kept; debug, info and
// critical messages leave no trace in the result.
TEST(KvXmlMessageHandler, KeepsWarningsAndFatalsInOrder)
{
    KvXmlMessageHandler handler;
    EXPECT_EQ(handler.result(), KvError::success());
    handler.message(QtWarningMsg, "first", QUrl(), QSourceLocation(QUrl("doc.xml"), 3, 7));
    handler.message(QtDebugMsg, "dropped", QUrl(), QSourceLocation(QUrl("doc.xml"), 1, 1));
    handler.message(QtInfoMsg, "dropped", QUrl(), QSourceLocation(QUrl("doc.xml"), 1, 1));
    handler.message(QtCriticalMsg, "dropped", QUrl(), QSourceLocation(QUrl("doc.xml"), 1, 1));
    handler.message(QtFatalMsg, "second", QUrl(), QSourceLocation(QUrl("doc.xml"), 4, 1));
    const KvError e = handler.result();
    EXPECT_EQ(e.code, -1);
    // Kept messages are joined by newlines in arrival order, each as "In file <url>, line L,
    // column C: text", and the code becomes -1.
    EXPECT_EQ(e.message(),
              "In file doc.xml, line 3, column 7: first\n"
              "In file doc.xml, line 4, column 1: second");
}

// The device is already open; validation must succeed against `kind.xsd` without reopening it.
TEST(KvXmlSchema, ValidatesAnOpenDeviceUnderItsFileName)
{
    QFile file(data("kind_ok.xml"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(validateXmlDevice(file, data("kind.xsd")), KvError::success());
}

// A move-constructed schema and a schema move-assigned over one that failed to load must both
// validate as the original would.
TEST(KvXmlSchema, IsMovable)
{
    KvXmlSchema first(data("kind.xsd"));
    KvXmlSchema second(std::move(first));
    EXPECT_EQ(second.validateFile(data("kind_ok.xml")), KvError::success());
    KvXmlSchema third(data("no-such.xsd"));
    third = std::move(second);
    EXPECT_EQ(third.validateFile(data("kind_ok.xml")), KvError::success());
}

// What a schema or a document names must never be read or fetched.
TEST(KvXmlSchema, NeverReadsWhatTheDocumentsName)
{
    // A schema that includes a file by absolute URL: were the file read,
    // the document below would be valid.
    QTemporaryDir dir;
    // The includer is written to a temporary folder, so it shares no folder with `kind.xsd`.
    const QString includer = dir.filePath("includer.xsd");
    kvtest::writeAll(includer,
                     "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\">\n"
                     "  <xs:include schemaLocation=\""
                         + QUrl::fromLocalFile(data("kind.xsd")).toEncoded()
                         + "\"/>\n"
                           "</xs:schema>\n");
    // Any error is accepted here; the check is only that validation does not succeed.
    EXPECT_NE(validateXmlFile(data("kind_ok.xml"), includer), KvError::success());

    // A document's schema-location hint naming a remote schema is not fetched.
    const KvError e = validateXmlFile(data("kind_schema_location.xml"), data("kind.xsd"));
    // The message is printed on failure to show what was fetched or refused.
    EXPECT_EQ(e, KvError::success()) << e.message().toStdString();
}

// `schemaNamespace` joins a schema base name onto a fixed namespace prefix; the cache knows that
// namespace only from version 1.0 on.
TEST(KvXmlSchemaCache, OnlyVersionOneAndLaterKnowTheNamespace)
{
    const QString ns = QStringLiteral("http://orvo.example/xsd/kvhwpersonality_v1");
    EXPECT_EQ(schemaNamespace("kvhwpersonality_v1"), ns);

    // Below 1.0, lookups give null and there are no hardware personality schemas.
    KvXmlSchemaCache none(KvVersion(0, 9, -1, -1));
    EXPECT_EQ(none.schema(ns), nullptr);
    EXPECT_TRUE(none.hardwarePersonalitySchemas().isEmpty());

    // Both 1.0 and a later three-part version list exactly one hardware personality schema and
    // refuse an unrelated namespace.
    for (const KvVersion &v : { KvVersion(1, 0, -1, -1), KvVersion(2, 3, 1, -1) }) {
        KvXmlSchemaCache cache(v);
        EXPECT_EQ(cache.hardwarePersonalitySchemas().size(), 1);
        EXPECT_EQ(cache.schema("http://orvo.example/xsd/other"), nullptr);
        const KvXmlSchema *schema = cache.schema(ns);
        ASSERT_NE(schema, nullptr);
        // A second lookup must return the same pointer, so the schema is loaded once and kept in
        // the cache.
        EXPECT_EQ(cache.schema(ns), schema); // loaded once, kept
        // The schema comes from a Qt resource path, not from the file system.
        EXPECT_EQ(schema->path(), ":/dtd/kvhwpersonality_v1.xsd");
    }
}

// With a position the text is "file(line,col): message"; without one it is the message alone.
TEST(KvXmlParseException, PositionTexts)
{
    EXPECT_STREQ(KvXmlParseException("f.xml", 3, 7, "bad").what(), "f.xml(3,7): bad");
    EXPECT_STREQ(KvXmlParseException("plain").what(), "plain");

    // The reader form takes the file name from the reader's `QFile` and the line and column where
    // the reader stands when the exception is built.
    QFile file(data("kind_ok.xml"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QXmlStreamReader reader(&file);
    reader.readNextStartElement();
    const KvXmlParseException e(reader, "oops");
    EXPECT_EQ(QString::fromUtf8(e.what()),
              QStringLiteral("%1(%2,%3): oops")
                  .arg(file.fileName())
                  .arg(reader.lineNumber())
                  .arg(reader.columnNumber()));
    // A copy must carry the same `what()` text.
    const KvXmlParseException copy = e;
    EXPECT_STREQ(copy.what(), e.what());
}

// --- The reader skeleton, with a small kind of our own ----------------------

struct Items
{
    // Item names in document order; a missing `name` attribute adds an empty string.
    QStringList names;
    // The folder argument the reader passes to the callback; the test below expects the document's
    // absolute folder.
    QString directory;
};

// A kind validated against `kind.xsd`, with root `Kind`, whose foreign-root policy is chosen by
// the caller.
KvXmlDocumentKind itemsKind(KvUnknownElement unknown = KvUnknownElement::Skip)
{
    KvXmlDocumentKind kind;
    kind.schemaResource = data("kind.xsd");
    kind.rootElement = QStringLiteral("Kind");
    kind.unknownRoot = unknown;
    return kind;
}

// Runs the generic reader with a callback that loops over the root's child elements. `Item`
// children add their name; any other child goes to `handleUnknownElement` with the `unknownChild`
// policy.
KvResultOrError<std::shared_ptr<Items>>
readItems(const QString &path, bool validate, const KvXmlDocumentKind &kind,
          KvUnknownElement unknownChild = KvUnknownElement::Skip)
{
    return readXmlDocument<Items>(
        path, validate, kind,
        [unknownChild](QXmlStreamReader &reader, Items &items, const QString &dir) {
            items.directory = dir;
            while (reader.readNextStartElement()) {
                if (reader.name() == QLatin1String("Item")) {
                    items.names << reader.attributes().value("name").toString();
                    // Skipping to the element's end keeps any nested content of an `Item` from
                    // being read as siblings.
                    reader.skipCurrentElement();
                } else {
                    // With `Refuse`, this is where the reader's "Unrecognized element" error
                    // starts.
                    handleUnknownElement(reader, unknownChild);
                }
            }
        });
}

// Every call writes to `doc.xml`, so each temporary folder holds one document.
QString writeTemp(QTemporaryDir &dir, const QByteArray &content)
{
    const QString path = dir.filePath("doc.xml");
    kvtest::writeAll(path, content);
    return path;
}

// Each parameter pairs an `xml_version` value with whether the read succeeds; a null pointer means
// the attribute is left out.
class XmlVersion : public ::testing::TestWithParam<std::pair<const char *, bool>>
{
};

TEST_P(XmlVersion, OneOrLessPasses)
{
    QTemporaryDir dir;
    // The attribute text is built only when a value is given; otherwise the root tag is bare.
    const QByteArray attr =
        GetParam().first ? QByteArray(" xml_version=\"") + GetParam().first + "\"" : QByteArray();
    const QString path = writeTemp(dir, "<Kind" + attr + "><Item name=\"a\"/></Kind>");
    const auto result = readItems(path, false, itemsKind());
    if (GetParam().second) {
        ASSERT_TRUE(result.hasValue()) << result.error().message().toStdString();
        EXPECT_EQ(result.value()->names, QStringList { "a" });
    } else {
        ASSERT_FALSE(result.hasValue());
        // The column is the end of the root start tag: 5 for `<Kind`, plus the attribute, plus 1
        // for `>`. For "2" the attribute ` xml_version="2"` is 16 characters, giving column 22;
        // with no attribute it is 6.
        EXPECT_EQ(result.error().message(),
                  QStringLiteral("%1(1,%2): Unsupported version %3")
                      .arg(path)
                      .arg(5 + attr.size() + 1)
                      .arg(GetParam().first ? GetParam().first : ""));
    }
}

// Whole numbers up to 1 pass, negatives included; 2, "1.0", an empty value and a missing attribute
// all fail.
INSTANTIATE_TEST_SUITE_P(Values, XmlVersion,
                         ::testing::Values(std::make_pair("0", true), std::make_pair("1", true),
                                           std::make_pair("-3", true), std::make_pair("2", false),
                                           std::make_pair("1.0", false), std::make_pair("", false),
                                           std::make_pair(nullptr, false)));

// Under `Skip` a foreign root gives an empty record rather than an error.
TEST(KvXmlDocumentReader, RootElementSkippedOrRefused)
{
    QTemporaryDir dir;
    const QString path = writeTemp(dir, "<Other xml_version=\"1\"><Item name=\"a\"/></Other>");
    const auto skipped = readItems(path, false, itemsKind(KvUnknownElement::Skip));
    ASSERT_TRUE(skipped.hasValue());
    EXPECT_TRUE(skipped.value()->names.isEmpty());

    const auto refused = readItems(path, false, itemsKind(KvUnknownElement::Refuse));
    ASSERT_FALSE(refused.hasValue());
    // Column 23 is the end of `<Other xml_version="1">`: 6 for `<Other`, 1 for the space, 15 for
    // the attribute and 1 for `>`.
    EXPECT_EQ(refused.error().message(), path + "(1,23): Unrecognized element Other");
}

// Refusing unknown children turns the fixture's line-4 element into an error, and no partly filled
// record comes back.
TEST(KvXmlDocumentReader, FirstErrorStopsAndNothingHalfReadIsReturned)
{
    const auto refused =
        readItems(data("kind_lenient.xml"), false, itemsKind(), KvUnknownElement::Refuse);
    ASSERT_FALSE(refused.hasValue());
    EXPECT_EQ(refused.error().message(),
              data("kind_lenient.xml") + "(4,12): Unrecognized element Unknown");
}

// With validation off the lenient fixture yields only its `Item` names. With validation on, the
// same file fails with the validator's header.
TEST(KvXmlDocumentReader, ValidationOffReadsWhatTheSchemaRefuses)
{
    const auto lenient = readItems(data("kind_lenient.xml"), false, itemsKind());
    ASSERT_TRUE(lenient.hasValue());
    EXPECT_EQ(lenient.value()->names, (QStringList { "a", "c" }));
    // Both fixtures live in the same folder, so the directory must be that folder's absolute path.
    EXPECT_EQ(lenient.value()->directory, QFileInfo(data("kind_ok.xml")).absolutePath());

    const auto strict = readItems(data("kind_lenient.xml"), true, itemsKind());
    ASSERT_FALSE(strict.hasValue());
    EXPECT_TRUE(strict.error().message().startsWith("schema validation failed: \n"));

    const auto valid = readItems(data("kind_ok.xml"), true, itemsKind());
    ASSERT_TRUE(valid.hasValue());
    EXPECT_EQ(valid.value()->names, (QStringList { "a", "b" }));
}

TEST(KvXmlDocumentReader, EmptyFileFailsWithThePrematureEnd)
{
    QTemporaryDir dir;
    const QString path = writeTemp(dir, QByteArray());
    const auto result = readItems(path, false, itemsKind());
    ASSERT_FALSE(result.hasValue());
    EXPECT_TRUE(result.error().message().startsWith(path + "(1,0): "))
        << result.error().message().toStdString();
}

TEST(KvXmlDocumentReader, OpeningEmptyPathAndContentLoaderFailures)
{
    KvXmlDocumentKind kind = itemsKind();
    kind.refuseEmptyPath = true;
    // The empty-path refusal is the only error here without a path prefix.
    EXPECT_EQ(readItems(QString(), false, kind).error().message(), "No file name specified.");

    const QString missing = data("missing.xml");
    QFile probe(missing);
    // As with validation, the opening error is prefixed with the path and uses the platform's own
    // text.
    probe.open(QIODevice::ReadOnly);
    EXPECT_EQ(readItems(missing, false, itemsKind()).error().message(),
              missing + ": " + probe.errorString());

    // The data-file loading step is a hook: its XML is what gets parsed, its
    // failure is returned with the path.
    kind = itemsKind();
    // The loader's bytes replace the file's content, so the fixture's own items never appear.
    kind.contentLoader = [](QFile &) -> KvResultOrError<QByteArray> {
        return QByteArray("<Kind xml_version=\"1\"><Item name=\"unpacked\"/></Kind>");
    };
    const auto unpacked = readItems(data("kind_ok.xml"), false, kind);
    ASSERT_TRUE(unpacked.hasValue());
    EXPECT_EQ(unpacked.value()->names, QStringList { "unpacked" });

    kind.contentLoader = [](QFile &) -> KvResultOrError<QByteArray> {
        // A loader error reaches the caller with the path prefixed to its message.
        return KvError(-1, "not a container");
    };
    EXPECT_EQ(readItems(data("kind_ok.xml"), false, kind).error().message(),
              data("kind_ok.xml") + ": not a container");
}

// A null device has no name, and a `QBuffer` is named by its object name.
TEST(KvXmlUtils, DeviceNames)
{
    EXPECT_EQ(deviceName(nullptr), QString());
    QBuffer buffer;
    buffer.setObjectName("memory");
    EXPECT_EQ(deviceName(&buffer), "memory");
    // A `QFile` is named by the file name it was constructed with, even when it has not been
    // opened.
    QFile file("/tmp/x.xml");
    EXPECT_EQ(deviceName(&file), "/tmp/x.xml");
}

} // namespace
