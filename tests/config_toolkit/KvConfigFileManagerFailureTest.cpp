// Failures of the command-line flow that no configuration file can provoke
// on purpose: whatever a model or a generator throws, at any step, ends as
// the run's "Error:" line and exit code 1, and nothing is written. Also the
// refusal of a document type declaration by the frame reader.
#include "config_toolkit/KvCommandLine.h"
#include "config_toolkit/KvConfigFileManager.h"
#include "config_toolkit/KvTestFileManager.h"

#include "common/KvTestUtil.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <new>
#include <stdexcept>

using namespace orvo::config_toolkit;

namespace {

// Selects where ThrowingModel or ThrowingManager throws during a run. ReadBody is the default.
enum class Step { ReadBody, ConfigLoaded, Checks, GenerateTexts };
enum class Thrown { RuntimeError, BadAlloc, NotAnException };

struct ThrowCase
{
    const char *name;
    Step step;
    Thrown thrown;
    // name becomes each instance's test-name suffix through the lambda given to
    // INSTANTIATE_TEST_SUITE_P, so it must be unique and a valid identifier.
    const char *message; // of the "Error:" line
};

// Throws a standard exception, std::bad_alloc or a plain int. The final throw covers values
// outside the enum, so the function never returns, as [[noreturn]] requires.
[[noreturn]] void throwIt(Thrown thrown)
{
    switch (thrown) {
    case Thrown::RuntimeError:
        throw std::runtime_error("model failure");
    case Thrown::BadAlloc:
        throw std::bad_alloc();
    case Thrown::NotAnException:
        throw 42;
    }
    throw 0;
}

class ThrowingModel : public KvConfigurationBase
{
public:
    ThrowingModel() : KvConfigurationBase(2, 0) { }
    void notices(std::vector<KvNotice> &out) override
    {
        if (throwAt == Step::Checks)
            throwIt(thrown);
        KvConfigurationBase::notices(out);
    }
    void onConfigLoaded() override
    {
        // The throw happens only while the model's loading flag is set, so it fires inside a load
        // and not on a later call.
        if (throwAt == Step::ConfigLoaded && loading)
            throwIt(thrown);
    }
    Step throwAt = Step::ReadBody;
    Thrown thrown = Thrown::RuntimeError;
};

class ThrowingManager : public KvTestFileManager
{
public:
    explicit ThrowingManager(ThrowingModel *model) : KvTestFileManager(model), model(model) { }
    void generateTexts(QString &xml, QString *header, QString *source) override
    {
        // The XML text is produced before any throw at the GenerateTexts step. Header and source
        // are filled only when their pointers are given.
        xml = xmlText();
        if (model->throwAt == Step::GenerateTexts)
            throwIt(model->thrown);
        if (header)
            *header = QStringLiteral("// header");
        if (source)
            *source = QStringLiteral("// source");
    }
    KvError readXml(QXmlStreamReader &, int, int) override
    {
        // At the ReadBody step, the throw comes before anything of the body is consumed.
        if (model->throwAt == Step::ReadBody)
            throwIt(model->thrown);
        return KvError::success();
    }
    ThrowingModel *model;
};

class ThrowingRun : public ::testing::TestWithParam<ThrowCase>
{
protected:
    void SetUp() override
    {
        // Symlinks are resolved in the temporary path, and a trailing slash is added so file names
        // can be appended directly.
        root = QFileInfo(dir.path()).canonicalFilePath() + QLatin1Char('/');
        previousDir = QDir::currentPath();
    }
    // Restores the working directory, in case the run changed it.
    void TearDown() override { QDir::setCurrent(previousDir); }

    QTemporaryDir dir;
    QString root;
    QString previousDir;
};

TEST_P(ThrowingRun, EndsAsTheRunsFailure)
{
    const QString config = root + QStringLiteral("c.cfg");
    const QByteArray xml = "<Configuration app=\"Tool\" major=\"2\" minor=\"0\"/>\n";
    ASSERT_TRUE(kvtest::writeAll(config, xml));

    ThrowingModel model;
    model.throwAt = GetParam().step;
    model.thrown = GetParam().thrown;
    ThrowingManager manager(&model);
    KvCommandLine commandLine(QString(), false, QDir(root));
    commandLine.addConfigOption();
    commandLine.addOutputDirOption();
    // The config path is absolute. The output directory "out/gen" is relative to root, and the run
    // creates it under root.
    ASSERT_TRUE(commandLine.parse({ QStringLiteral("prog"), QStringLiteral("--config"), config,
                                    QStringLiteral("-o"), QStringLiteral("out/gen") }));

    ::testing::internal::CaptureStdout();
    const int exitCode = manager.runCommandLine(commandLine);
    const QString out = QString::fromStdString(::testing::internal::GetCapturedStdout());

    EXPECT_EQ(exitCode, 1);
    // Stdout holds the options first, output directory before config, with "out/gen" as given on
    // the command line. Then comes the single "Error:" line built from the case's message.
    EXPECT_EQ(out,
              QStringLiteral("--output-dir=out/gen\n--config=%1\nError: %2\n")
                  .arg(config, QString::fromLatin1(GetParam().message)));
    // Even a throw in the middle of a load must leave the loading flag cleared.
    EXPECT_FALSE(model.loading);
    // The configuration file keeps its bytes, so nothing was written to it.
    EXPECT_EQ(kvtest::readAll(config), xml);
    // The output directory that the failed run created is gone again.
    EXPECT_FALSE(QFileInfo::exists(root + QStringLiteral("out")));
}

// A std::runtime_error passes its text through, and std::bad_alloc gets a fixed memory message. A
// non-exception gets a message that depends on the step: the reading variant during ReadBody, the
// generic one at Checks and GenerateTexts.
INSTANTIATE_TEST_SUITE_P(
    Cases, ThrowingRun,
    ::testing::Values(
        ThrowCase { "ReadBodyRuntimeError", Step::ReadBody, Thrown::RuntimeError, "model failure" },
        ThrowCase { "ReadBodyBadAlloc", Step::ReadBody, Thrown::BadAlloc,
                    "Not enough memory to complete the operation." },
        ThrowCase { "ReadBodyOther", Step::ReadBody, Thrown::NotAnException,
                    "Unexpected failure while reading the configuration." },
        ThrowCase { "ConfigLoadedRuntimeError", Step::ConfigLoaded, Thrown::RuntimeError,
                    "model failure" },
        ThrowCase { "ConfigLoadedBadAlloc", Step::ConfigLoaded, Thrown::BadAlloc,
                    "Not enough memory to complete the operation." },
        ThrowCase { "ChecksRuntimeError", Step::Checks, Thrown::RuntimeError, "model failure" },
        ThrowCase { "ChecksBadAlloc", Step::Checks, Thrown::BadAlloc,
                    "Not enough memory to complete the operation." },
        ThrowCase { "ChecksOther", Step::Checks, Thrown::NotAnException, "Unexpected failure." },
        ThrowCase { "GenerateRuntimeError", Step::GenerateTexts, Thrown::RuntimeError,
                    "model failure" },
        ThrowCase { "GenerateBadAlloc", Step::GenerateTexts, Thrown::BadAlloc,
                    "Not enough memory to complete the operation." },
        ThrowCase { "GenerateOther", Step::GenerateTexts, Thrown::NotAnException,
                    "Unexpected failure." }),
    [](const ::testing::TestParamInfo<ThrowCase> &info) { return info.param.name; });

// --- Document type declarations ---------------------------------------------

class DoctypeModel : public KvConfigurationBase
{
public:
    DoctypeModel() : KvConfigurationBase(2, 0) { }
};

class DoctypeManager : public KvTestFileManager
{
public:
    explicit DoctypeManager(DoctypeModel *model) : KvTestFileManager(model) { }
    void generateTexts(QString &xml, QString *, QString *) override { xml = xmlText(); }
    KvError readXml(QXmlStreamReader &, int, int) override
    {
        ++bodiesRead;
        return KvError::success();
    }
    int bodiesRead = 0;
};

TEST(FrameReader, RefusesAnyDocumentTypeDeclarationBeforeTheBody)
{
    const QString message = QStringLiteral(
        "The configuration has a document type declaration (<!DOCTYPE ...>), which a "
        "configuration file never has.");
    DoctypeModel model;
    DoctypeManager manager(&model);
    // Three cases: a bare declaration; one after an XML declaration and a comment with a SYSTEM
    // identifier; and one whose internal subset defines an entity built from another. All three
    // must be refused with the same message.
    for (const char *xml :
         { "<!DOCTYPE Configuration><Configuration/>",
           "<?xml version=\"1.0\"?>\n<!-- c -->\n<!DOCTYPE Configuration SYSTEM \"x.dtd\">\n"
           "<Configuration/>",
           "<!DOCTYPE Configuration [<!ENTITY a \"aaaa\"><!ENTITY b \"&a;&a;&a;\">]>"
           "<Configuration app=\"Tool\">&b;&b;</Configuration>" }) {
        const KvError result = manager.parseConfiguration(QString::fromLatin1(xml));
        EXPECT_TRUE(result.isError()) << xml;
        EXPECT_EQ(result.message(), message) << xml;
    }
    // No body was read, so each refusal happens before readXml is reached.
    EXPECT_EQ(manager.bodiesRead, 0);
    // Without one the same document is read.
    EXPECT_FALSE(
        manager.parseConfiguration(QStringLiteral("<Configuration app=\"Tool\"/>")).isError());
    // The same document without a declaration reaches readXml exactly once.
    EXPECT_EQ(manager.bodiesRead, 1);
}

} // namespace
