// What the core asks of the user goes through IKvUserPrompt: the console's
// answer by default, any other when handed down.
#include "config_toolkit/IKvUserPrompt.h"
#include "config_toolkit/KvApplicationInfo.h"
#include "config_toolkit/KvCommandLine.h"
#include "config_toolkit/KvConfigFileManager.h"
#include "config_toolkit/KvTestFileManager.h"

#include <QDir>

#include <gtest/gtest.h>

#include <iostream>
#include <sstream>

using namespace orvo::config_toolkit;

namespace {

// Stands in for the console: each call's text goes into its own list, commitPendingInput only
// counts, and acceptNewerFormat answers with whatever `accept` holds, so a test can choose the
// answer and then check what reached the prompt.
class RecordingPrompt : public IKvUserPrompt
{
public:
    void showArgumentErrors(const KvCommandLine &, const QString &errorText) override
    {
        argumentErrors << errorText;
    }
    void showReadFailure(const QString &message) override { readFailures << message; }
    // Joins the three arguments with spaces; the expected "PalPix Configurator 2.0.0.1483 2 3"
    // shows that the generator text is the application name followed by its full four-part
    // version.
    bool acceptNewerFormat(const QString &generator, int supportedMajor, int loadedMajor) override
    {
        newerFormat
            << QStringLiteral("%1 %2 %3").arg(generator).arg(supportedMajor).arg(loadedMajor);
        return accept;
    }
    void commitPendingInput() override { ++commits; }

    bool accept = false;
    QStringList argumentErrors;
    QStringList readFailures;
    QStringList newerFormat;
    int commits = 0;
};

class PromptValueModel : public KvConfigurationBase
{
public:
    PromptValueModel() : KvConfigurationBase(2, 0) { }
    void resetToDefaults() override { value.clear(); }
    QString value;
};

class PromptValueManager : public KvTestFileManager
{
public:
    explicit PromptValueManager(PromptValueModel *model)
        : KvTestFileManager(model), model(model) { }
    void generateTexts(QString &xml, QString *, QString *) override { xml = xmlText(); }
    // Reads only the Value children of the root and skips every other element, so the model's
    // value changes only when a Value element is present.
    KvError readXml(QXmlStreamReader &reader, int, int) override
    {
        while (reader.readNextStartElement()) {
            if (reader.name() == QLatin1String("Value"))
                model->value = reader.readElementText();
            else
                reader.skipCurrentElement();
        }
        return KvError::success();
    }
    PromptValueModel *model;
};

const QString newerConfiguration = QStringLiteral(
    "<Configuration app=\"Tool\" major=\"3\" minor=\"0\"><Value>v</Value></Configuration>");

// SetUp runs before every test, so each test starts with the same application info and with the
// recording prompt installed in a fresh manager.
class Prompted : public ::testing::Test
{
protected:
    void SetUp() override
    {
        initApplicationInfo(QStringLiteral("PalPix Configurator"), 2, 0, 0, 1483);
        manager.setUserPrompt(&prompt);
    }

    RecordingPrompt prompt;
    PromptValueModel model;
    PromptValueManager manager { &model };
};

// The configuration declares major 3. When the prompt refuses, the result is an error with an
// empty message and the model is left untouched; once the prompt accepts, the same text is read
// and value becomes "v".
TEST_F(Prompted, NewerFormatIsReadOnlyWhenAccepted)
{
    const KvError refused = manager.parseConfiguration(newerConfiguration);
    EXPECT_TRUE(refused.isError());
    EXPECT_TRUE(refused.message().isEmpty());
    EXPECT_EQ(model.value, "");
    EXPECT_EQ(prompt.newerFormat, QStringList { "PalPix Configurator 2.0.0.1483 2 3" });

    prompt.accept = true;
    EXPECT_FALSE(manager.parseConfiguration(newerConfiguration).isError());
    EXPECT_EQ(model.value, "v");
}

// A wrong root element does not fail the call: the message goes to showReadFailure and the read
// still succeeds.
TEST_F(Prompted, EditorIsShownAReadFailureAndGoesOnWithDefaults)
{
    EXPECT_FALSE(manager.parseXmlText(QStringLiteral("<Other/>")).isError());
    EXPECT_EQ(prompt.readFailures, QStringList { "Root element 'Configuration' is missing" });
}

// Each xmlText call commits pending input once; after setCommitFocusedEditor(false) no further
// commit is counted.
TEST_F(Prompted, PendingInputIsCommittedBeforeTheXmlIsBuilt)
{
    manager.xmlText();
    EXPECT_EQ(prompt.commits, 1);
    manager.setCommitFocusedEditor(false);
    manager.xmlText();
    EXPECT_EQ(prompt.commits, 1);
}

// With no prompt set, userPrompt() returns the console prompt, which prints its warning to stdout
// and accepts the newer format; the recording prompt is never asked.
TEST_F(Prompted, NoPromptMeansTheConsoleAnswer)
{
    manager.setUserPrompt(nullptr);
    EXPECT_EQ(&manager.userPrompt(), &consoleUserPrompt());
    std::ostringstream captured;
    std::streambuf *old = std::cout.rdbuf(captured.rdbuf());
    const KvError result = manager.parseConfiguration(newerConfiguration);
    std::cout.rdbuf(old);
    EXPECT_FALSE(result.isError());
    EXPECT_EQ(captured.str(),
              "Warning: PalPix Configurator 2.0.0.1483 expect configuration version 2 or less "
              "but 3 is loaded.\n");
    EXPECT_TRUE(prompt.newerFormat.isEmpty());
}

// An unknown option is written to cerr and also passed to the prompt; the valid "-c a" call that
// follows adds nothing to either.
TEST(KvCommandLinePrompt, UnusableArgumentsReachThePrompt)
{
    RecordingPrompt prompt;
    KvCommandLine line(QStringLiteral("d"), false, QDir(QStringLiteral("/work")));
    EXPECT_EQ(&line.userPrompt(), &consoleUserPrompt());
    line.setUserPrompt(&prompt);
    line.addConfigOption();
    std::ostringstream captured;
    std::streambuf *old = std::cerr.rdbuf(captured.rdbuf());
    line.processArguments({ QStringLiteral("prog"), QStringLiteral("--bogus") }, true);
    line.processArguments({ QStringLiteral("prog"), QStringLiteral("-c"), QStringLiteral("a") },
                          true);
    std::cerr.rdbuf(old);
    EXPECT_EQ(captured.str(), "Unknown option 'bogus'.\n");
    EXPECT_EQ(prompt.argumentErrors, QStringList { "Unknown option 'bogus'.\n" });
}

} // namespace
